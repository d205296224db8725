// An older edition's unit work converted on the shipped reference set through the real project
// manager (start-up's hook): the new unit work is made, opened and priced; saved, closed and opened
// again from the project manager's tree, it holds the same rows, quantities and prices.
#include "EditorAppTest.h"
#include "imports/OldEditionFixture.h"

#include "app/MDIfrmMain.h"
#include "app/MainCommandTable.h"
#include "app/WindowCatalog.h"
#include "app/modStart.h"
#include "editor/sheets/EditorGlobals.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/window/EditorParts.h"
#include "editor/window/frmEdit.h"
#include "foundation/modFuction.h"
#include "imports/oldedition/OldEditionConversion.h"
#include "imports/oldedition/frmEdit_ChangeOldGC.h"
#include "platform/grid/GridModel.h"
#include "platform/system/Registry.h"
#include "platform/ui/RecordingResponder.h"
#include "projects/ProjectManager.h"
#include "projects/ProjectManagerContext.h"
#include "storage/PrjWindowInfo.h"

#include <QMdiArea>
#include <QMdiSubWindow>

// Opens a unit work as the user does from the project manager's Open tab after 刷新
// (ProjectTreeOpen.cpp).
bool openFromProjectTree(qint32 pricingMode, const QString& unitWorkName);

namespace {

namespace C = SheetColumns;
using imports::oldedition::Edition;

class OldEditionRoundTripTest : public EditorAppTest {
protected:
    void TearDown() override
    {
        imports::oldedition::setProjectManagerHook({});
        ProjectManager::Unload();
        EditorAppTest::TearDown();
    }
    void connect(MDIfrmMain& w)
    {
        auto context = projects::ProjectManagerContext::FromStartup();
        context.openPro = [&w](const QString& p) { return w.OpenPro(p); };
        ProjectManager::SetContext(context);
        modStart::ConnectOldEditionConversion();
    }

    struct Row {
        QString code, name, baseQuantity, quantity, price, amount, kind;
        bool operator==(const Row&) const = default;
    };
    static std::vector<Row> rowsOf(const grid::GridModel& g)
    {
        std::vector<Row> rows;
        for (int r = 1; r < g.rows(); ++r)
            if (!g.text(r, C::Code).isEmpty() || !g.text(r, C::Name).isEmpty())
                rows.push_back({g.text(r, C::Code), g.text(r, C::Name), g.text(r, C::BaseQuantity), g.text(r, C::Quantity), g.text(r, C::UnitPrice),
                                g.text(r, C::Amount), g.text(r, C::RowKind)});
        return rows;
    }
};

TEST_F(OldEditionRoundTripTest, AConvertedUnitWorkIsSavedClosedAndOpenedAgainWithTheSameRows)
{
    const QString install = temp() + QStringLiteral("/MVPX03");
    sys::registry::writeString(sys::registry::RootKey::LocalMachine, QStringLiteral("Software\\MVPX02\\Path"),
                               QStringLiteral("SystemPath"), install);
    otest::write2003Project(install, QStringLiteral("1"), QStringLiteral("教学楼"),
                            otest::gclBytes(Edition::MVPX03, 0, QStringLiteral("JN"), 5,
                                            {otest::title("土石方工程"), otest::item("1-1-1", "人工挖土", 12.5, 0, "HJ01"),
                                             otest::item("1-1-2", "人工挖坚土", 3.456, 0, "HJ01"),
                                             otest::supplementary("补1", "补充项", 2, 12.5), otest::subtotal()}));
    ui::RecordingResponder boxes;
    MDIfrmMain w;
    connect(w);
    frmEdit_ChangeOldGC d;
    ASSERT_EQ(d.vsfGC().rows(), 2);
    d.cmdSure_Click();
    auto* editor = qobject_cast<frmEdit*>(w.ActiveForm());
    ASSERT_NE(editor, nullptr) << boxes.lastText().toStdString();
    EXPECT_EQ(editor->slotRecord().PricingMode, kNormPricing);
    EXPECT_EQ(editor->slotRecord().UnitName, QStringLiteral("建筑工程"));
    EXPECT_EQ(editor->slotRecord().RegionCode, QStringLiteral("JN"));
    EXPECT_EQ(editor->Tab(), frmEdit::SubItemTab);
    const QString file = editor->slotRecord().FilePath();
    EXPECT_TRUE(file.endsWith(QStringLiteral("/定额文件/教学楼/单项工程/建筑工程.ZDWJ"))) << file.toStdString();

    const std::vector<Row> converted = rowsOf(*editor->vsfEdit(EditorGrid::SubItems));
    ASSERT_EQ(converted.size(), 5u);
    EXPECT_EQ(converted[0].name, QStringLiteral("土石方工程"));
    EXPECT_EQ(converted[1].code, QStringLiteral("1-1-1"));
    EXPECT_GT(modFuction::LeadingNumber(converted[1].price), 0);
    EXPECT_DOUBLE_EQ(modFuction::LeadingNumber(converted[2].baseQuantity), 3.456);  // base units, as the old header said
    EXPECT_EQ(converted[3].amount, QStringLiteral("25.00"));
    EXPECT_EQ(converted[4].kind, QStringLiteral("8"));
    EXPECT_FALSE(converted[4].amount.isEmpty());  // the subtotal is priced
    EXPECT_TRUE(InteractiveEntry);

    // Closed as the user closes it: the question whether to save answered Yes.
    EXPECT_EQ(editor->slotRecord().NeedSave, -1);
    boxes.clear();
    boxes.queueAnswers({ui::Answer::Yes});
    w.mdiArea()->currentSubWindow()->close();
    flushEvents();
    ASSERT_EQ(w.ActiveForm(), nullptr);

    ASSERT_TRUE(openFromProjectTree(kNormPricing, QStringLiteral("建筑工程")));
    auto* reopened = qobject_cast<frmEdit*>(w.ActiveForm());
    ASSERT_NE(reopened, nullptr) << boxes.lastText().toStdString();
    reopened->setTab(frmEdit::SubItemTab);
    // The save closed the sheet as the fee step does: the converted rows, then the summary rows
    // of its fee classes.
    const grid::GridModel& sheet = *reopened->vsfEdit(EditorGrid::SubItems);
    const std::vector<Row> saved = rowsOf(sheet);
    ASSERT_GT(saved.size(), converted.size());
    EXPECT_EQ(std::vector<Row>(saved.begin(), saved.begin() + std::ptrdiff_t(converted.size())), converted);
    int summaries = 0;
    for (int r = 1; r < sheet.rows(); ++r)
        if (sheet.text(r, C::RecordId) == QString::number(static_cast<int>(RowMarker::FeeSummary)))
            ++summaries;
    EXPECT_EQ(size_t(summaries), saved.size() - converted.size());

    // The same unit work again: asked first, then a second copy beside the first.
    boxes.queueAnswers({ui::Answer::Yes});
    d.cmdSure_Click();
    EXPECT_TRUE(boxes.texts().join(QLatin1Char('|')).contains(QStringLiteral("建筑工程(2)")));
    auto* second = qobject_cast<frmEdit*>(w.ActiveForm());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->slotRecord().UnitName, QStringLiteral("建筑工程(2)"));
}

}  // namespace
