// A Jinan tender package imported through the real project manager that start-up hands to the
// e-bid windows: the unit work is made, filled, saved and closed, and opens again from the
// project manager's tree with the tender's bills.
#include "EditorAppTest.h"
#include "ebid/EbidFixture.h"

#include "app/EbidWindowCatalog.h"
#include "app/MDIfrmMain.h"
#include "app/modStart.h"
#include "ebid/common/EbidHooks.h"
#include "ebid/jinan/JinanExport.h"
#include "ebid/jinan/JinanTender.h"
#include "ebid/jinan/JinanTenderImport.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/ui/RecordingResponder.h"
#include "projects/ProjectManager.h"
#include "projects/ProjectManagerContext.h"
#include "storage/PrjWindowInfo.h"

#include <QApplication>
#include <QMdiArea>

bool openFromProjectTree(qint32 pricingMode, const QString& unitWorkName);

namespace {

namespace C = SheetColumns;

class JinanTenderRoundTripTest : public EditorAppTest {
protected:
    void TearDown() override
    {
        ebid::setHooks({});
        ProjectManager::Unload();
        EditorAppTest::TearDown();
    }
};

TEST_F(JinanTenderRoundTripTest, TheImportedUnitWorkIsSavedAndOpensAgain)
{
    ui::RecordingResponder boxes;
    MDIfrmMain w;
    auto context = projects::ProjectManagerContext::FromStartup();
    context.openPro = [&w](const QString& p) { return w.OpenPro(p); };
    ProjectManager::SetContext(context);
    app::registerEbidWindows();
    // The main window shown and active, as the user has it: a unit work opened in it is the
    // active sub-window.
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    flushEvents();

    // The tender: 办公楼 / 主楼 / 土建 with one bill and one measure item, made by our export.
    ebidtest::UnitWork uw = ebidtest::sampleUnitWork(QStringLiteral("土建"));
    uw.fb = {{{C::Code, QStringLiteral("010101001001")}, {C::Name, QStringLiteral("平整场地")}, {C::Unit, QStringLiteral("m2")},
              {C::Quantity, QStringLiteral("150")}, {C::Level, QStringLiteral("0")}}};
    uw.cs = {{{C::Code, QStringLiteral("011701001001")}, {C::Name, QStringLiteral("综合脚手架")}, {C::Unit, QStringLiteral("m2")},
              {C::Quantity, QStringLiteral("1200")}, {C::Level, QStringLiteral("0")}}};
    const grid::GridModel tree = ebidtest::makeProjectTree(temp() + QStringLiteral("/出标"), QStringLiteral("办公楼"),
                                                           {{QStringLiteral("主楼"), {uw}}});
    jinan::ExportRequest request;
    request.tree = &tree;
    request.selectedRow = 1;
    request.kind = jinan::ExportKind::Tender;
    request.programFolder = home();
    const jinan::ExportResult made = jinan::CreatJNData(request);
    ASSERT_TRUE(made.ok) << made.error.toStdString();

    jinan::TenderSource tender;
    jinan::TenderListing listing;
    QString error;
    ASSERT_TRUE(tender.open(made.packagePath, &error)) << error.toStdString();
    ASSERT_TRUE(jinan::LoadZBGC(tender.singleItemPath(), &listing, &error)) << error.toStdString();
    jinan::TenderImportRequest import;
    import.tender = &tender;
    import.projectName = listing.projectName;
    import.unitWorks = listing.unitWorks;
    import.library = &editor::mainConnection();
    jinan::HookedImportHost host;
    const jinan::TenderImportResult r = jinan::ImportJNZB(import, host);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The import window's progress keeps the events running while the closed editor still
    // waits for its deletion: its late activation must not save it again.
    QCoreApplication::processEvents();
    flushEvents();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(r.created.size(), 1);
    EXPECT_EQ(w.ActiveForm(), nullptr);

    ASSERT_TRUE(openFromProjectTree(kBillPricing, QStringLiteral("土建")));
    auto* editor = qobject_cast<frmEdit*>(w.ActiveForm());
    ASSERT_NE(editor, nullptr) << boxes.lastText().toStdString();
    EXPECT_EQ(editor->slotRecord().ProjectName(), QStringLiteral("办公楼"));
    const grid::GridModel& fb = *editor->vsfEdit(EditorGrid::SubItems);
    EXPECT_EQ(fb.text(1, C::Code), QStringLiteral("010101001001"));
    EXPECT_EQ(fb.text(1, C::Name).section(u'\n', 0, 0), QStringLiteral("平整场地"));
    w.mdiArea()->closeAllSubWindows();
    flushEvents();

    // The same tender again under another unit-work name, after the tree was walked: a second
    // unit work beside the first.
    boxes.clear();
    import.unitWorks[0].dwmc = QStringLiteral("土建二");
    const jinan::TenderImportResult again = jinan::ImportJNZB(import, host);
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    QCoreApplication::processEvents();
    flushEvents();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    ASSERT_TRUE(openFromProjectTree(kBillPricing, QStringLiteral("土建二")));
    auto* second = qobject_cast<frmEdit*>(w.ActiveForm());
    ASSERT_NE(second, nullptr) << boxes.lastText().toStdString();
    EXPECT_EQ(second->slotRecord().UnitName, QStringLiteral("土建二"));
    EXPECT_EQ(second->vsfEdit(EditorGrid::SubItems)->text(1, C::Code), QStringLiteral("010101001001"));
}

}  // namespace
