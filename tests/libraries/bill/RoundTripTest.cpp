// What the manager writes is what the editor and the guides read: a user item of the 2013 edition,
// with its name, unit, work content, norm and characteristics, is found by the bill guide and
// filled into a bill row of a 2013 unit work by its code; once deleted, its code fills nothing.
#include "../../editor/entry/EntryTestSupport.h"

#include "editor/lookup/BillGuide.h"
#include "libraries/bill/BillChoosers.h"
#include "libraries/bill/BillManager.h"

namespace {

using namespace entrytest;

class ManagerRoundTrip : public EntryFixture {};

TEST_F(ManagerRoundTrip, AUserItemIsFoundByTheGuideAndFilledByItsCodeUntilItIsDeleted)
{
    if (!ready())
        return;
    billmgr::Session() = billmgr::SessionState();
    billmgr::BillLibraryManager m({path(QStringLiteral("SysData")), {}});
    m.open();
    m.setEdition(billmgr::Edition::Spec2013);
    ui::RecordingResponder boxes;
    const auto added = m.AddBill(QStringLiteral("010101"));
    ASSERT_EQ(added.code, QStringLiteral("010101008"));
    ASSERT_TRUE(m.SaveNameUnit(added.id, QStringLiteral("自编平整"), QStringLiteral("m2")));

    billmgr::BillListChooser work(billmgr::BillListChooser::Kind::WorkContents);
    work.bind(m.library(), m.tables(), added.id);
    work.load();
    ASSERT_TRUE(work.AddText(QStringLiteral("自编工作内容")));
    ASSERT_TRUE(work.SelectSourceRow());
    ASSERT_TRUE(work.Write());

    grid::GridModel outline, workGrid, writeGrid;
    billmgr::BillLibraryManager::InitOutlineGrid(outline);
    billmgr::BillLibraryManager::InitWorkGrid(workGrid);
    billmgr::BillLibraryManager::InitWriteGrid(writeGrid);
    m.FillBillToVsg(outline);
    int row = -1;
    for (int r = 1; r < outline.rows(); ++r)
        if (outline.text(r, billmgr::OutlineCol::Code) == added.code)
            row = r;
    ASSERT_TRUE(m.ShowBill(outline, row, workGrid, writeGrid, nullptr));
    workGrid.setCurrentCell(1, billmgr::WorkCol::Text);
    ASSERT_TRUE(m.AddDM(workGrid, QStringLiteral("1-1-1")));
    ASSERT_TRUE(m.SaveWorkDM(workGrid));

    billmgr::BillListChooser features(billmgr::BillListChooser::Kind::Characteristics);
    features.bind(m.library(), m.tables(), added.id, QStringLiteral(" "));
    features.load();
    for (const char* name : {"土壤类别", "弃土运距"}) {
        features.FillSourceList(QString::fromUtf8(name));
        ASSERT_TRUE(features.SelectSourceRow());
    }
    ASSERT_TRUE(features.Write());
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.texts().join(u'|').toStdString();

    // The bill guide of the 2013 edition lists it with its norm.
    grid::GridModel guide, guideNorms;
    lookup::FillBilltoVsf(guide, mainConn, 2);
    const int guideRow = lookup::SetBill(guide, added.code);
    ASSERT_GT(guideRow, 0);
    EXPECT_EQ(guide.text(guideRow, lookup::BillOutlineColumns::Name), QStringLiteral("自编平整"));
    lookup::FillToBillDE(guideNorms, mainConn, 2, added.id, lookup::BillCaption(guide, guideRow));
    QStringList refs;
    for (int r = 0; r < guideNorms.rows(); ++r)
        refs << guideNorms.text(r, 1);
    EXPECT_TRUE(refs.contains(QStringLiteral("A1-1-1"))) << refs.join(u'|').toStdString();

    // Typed into a bill row of a 2013 unit work.
    if (sheet().rows() < 3)
        sheet().setRows(3);
    select(1);
    EXPECT_EQ(core->FillOneBill(added.code), 0);
    EXPECT_EQ(cell(1, C::Code), added.code + QStringLiteral("001"));
    EXPECT_EQ(cell(1, C::Name), QStringLiteral("自编平整"));
    EXPECT_EQ(cell(1, C::Unit), QStringLiteral("m2"));
    EXPECT_EQ(cell(1, C::Features), QStringLiteral("土壤类别:$弃土运距:$"));
    EXPECT_EQ(cell(1, C::RecordId), QString::number(added.id));

    // Deleted, its code fills nothing.
    ASSERT_TRUE(m.DeleteBill(added.id, [](const QString&) { return true; }));
    select(2);
    core->FillOneBill(added.code);
    EXPECT_TRUE(cell(2, C::Name).isEmpty());
}

}  // namespace
