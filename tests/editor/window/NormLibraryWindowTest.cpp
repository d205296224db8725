// The norm library written from the item pane and the dialogs after a norm's entry, on the
// shipped sample as the user meets them: a conversion stored with 存入换算库 is entered priced in
// another unit work of the region; 倍数换算 puts the step norm below the norm; 自动套用关联定额
// puts the ticked norms below it.
#include "SampleWindowFixture.h"

#include "editor/entry/CodeEntry.h"
#include "editor/iteminfo/NormDialogsEditor.h"
#include "editor/iteminfo/NormEntryDialogs.h"
#include "editor/iteminfo/frmEdit_info.h"
#include "editor/materials/InfoCJColumns.h"
#include "editor/window/CodeEditorPart.h"
#include "editor/window/PricingPart.h"
#include "platform/grid/GridWidget.h"
#include "editor/window/RowEntryPart.h"
#include "foundation/modFuction.h"
#include "editor/window/TabToolsPart.h"
#include "platform/ui/RecordingResponder.h"

#include <QApplication>
#include <QLineEdit>

#include <memory>

using namespace wintest;

namespace {

namespace CJ = InfoCJColumns;
namespace S = SheetColumns;

class NormLibraryWindowTest : public SampleWindowFixture {
protected:
    void SetUp() override
    {
        SampleWindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        info = std::make_unique<frmEdit_info>();
        editor::Environment env = editor::environment();
        env.loadedWindow = [this](const QString& name) -> QWidget* {
            return name == QLatin1String("frmEdit_info") ? info.get() : nullptr;
        };
        // The dialogs after a norm's entry, answered as the user would: 倍数换算 with `typed`,
        // 自动套用关联定额 with `ticked`.
        env.hasWindow = [](const QString& name) {
            return name == QLatin1String("frmEdit_BS") || name == QLatin1String("frmEditMsgB");
        };
        env.showWindow = [this](const QString& name, bool, QWidget*, const QVariantMap& properties) -> QWidget* {
            shown << name;
            if (name == QLatin1String("frmEdit_BS")) {
                frmEdit_BS dialog(editor::AreaEditor<iteminfo::NormDialogsEditor>(current));
                for (auto it = properties.begin(); it != properties.end(); ++it)
                    dialog.setProperty(it.key().toLatin1().constData(), it.value());
                dialog.load();
                if (typed.isEmpty())
                    return nullptr;  // cancelled
                dialog.txtBase->setText(typed);
                dialog.cmdSure_Click();
            } else if (name == QLatin1String("frmEditMsgB")) {
                frmEditMsgB dialog(editor::AreaEditor<iteminfo::NormDialogsEditor>(current));
                for (auto it = properties.begin(); it != properties.end(); ++it)
                    dialog.setProperty(it.key().toLatin1().constData(), it.value());
                dialog.load();
                dialog.txtSelect->setText(ticked);
                dialog.cmdSure_Click();
            }
            return nullptr;
        };
        editor::setEnvironment(env);
    }
    void TearDown() override
    {
        info.reset();
        SampleWindowFixture::TearDown();
    }

    // A unit work with a bill item in row 1 and norm `code` typed into row 2.
    frmEdit* editorWithNorm(const QString& name, const QString& code)
    {
        UnitWorkSetup setup;
        setup.name = name;
        frmEdit* w = showWindow(prepareUnitWork(setup));
        current = w;
        typeCode(w, 2, code);
        press(w->parts().codeEditor().txtCode(), Qt::Key_Return, QStringLiteral("\r"));
        if (w->parts().codeEditor().codeEntry()->lastOutcome() == editor::EntryOutcome::ChooseConversion)
            press(w->parts().codeEditor().txtHSCode(), Qt::Key_Return, QStringLiteral("\r"));
        return w;
    }

    long long count(const QString& sql)
    {
        db::Recordset rs = normSystemConn.query(sql);
        return rs.integer(0);
    }

    std::unique_ptr<frmEdit_info> info;
    frmEdit* current = nullptr;
    ui::RecordingResponder boxes;
    QStringList shown;
    QString typed;
    QString ticked;
};

TEST_F(NormLibraryWindowTest, AStoredConversionIsEnteredPricedInAnotherUnitWork)
{
    frmEdit* first = editorWithNorm(QStringLiteral("土建工程"), QStringLiteral("1-1-1"));
    grid::GridModel& sheet = *first->vsfEdit(EditorGrid::SubItems);
    ASSERT_EQ(sheet.text(2, S::Code), QStringLiteral("1-1-1"));
    info->setProperty("EditorSlot", first->miFormIndex());
    sheet.setCurrentCell(2, S::Name);
    first->parts().tabTools().ShowTabTools();
    ASSERT_GE(info->pane().vsfCJ().rows(), 3);

    // The labour quantity changed in the pane converts the row.
    info->pane().vsfCJ().setText(1, CJ::Quantity, QStringLiteral("3.5"));
    info->pane().AfterEdit(1, CJ::Quantity, 2.45);
    ASSERT_EQ(sheet.text(2, S::RowKind), QStringLiteral("3"));
    const QString converted = sheet.text(2, S::UnitPrice);

    boxes.queueAnswers({ui::Answer::Yes});
    info->onToolClick(QStringLiteral("SaveToDB"));
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("确认将本项数据存入换算库吗？"), QStringLiteral("1-1-1-1换算保存成功！")}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_DM WHERE DECode='1-1-1-1' AND HSCode=1 AND GLDMID=1 AND Type=202")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT Kind FROM D_DM WHERE ID=1")), 1);

    // Another unit work of the region enters the variant at the converted price.
    frmEdit* second = editorWithNorm(QStringLiteral("装饰工程"), QStringLiteral("1-1-1-1"));
    const grid::GridModel& other = *second->vsfEdit(EditorGrid::SubItems);
    EXPECT_EQ(other.text(2, S::Code), QStringLiteral("1-1-1-1"));
    EXPECT_EQ(other.text(2, S::UnitPrice), converted);
    EXPECT_NE(converted, QString());
}

TEST_F(NormLibraryWindowTest, AMultipleRuleInsertsTheStepNormBelowTheNorm)
{
    typed = QStringLiteral("3");
    frmEdit* w = editorWithNorm(QStringLiteral("土建工程"), QStringLiteral("1-1-10"));
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    ASSERT_EQ(sheet.text(2, S::Code), QStringLiteral("1-1-10"));
    sheet.setCurrentCell(2, S::BaseQuantity);
    double quantity = 20;
    w->parts().rowEntry().FillDeInfo(QStringLiteral("1-1-10"), 1, quantity);
    ASSERT_TRUE(shown.contains(QStringLiteral("frmEdit_BS")));
    // Base 1 km, step 1 km, 3 km typed: the increment norm twice, below the norm.
    EXPECT_TRUE(sheet.text(3, S::Code).startsWith(QStringLiteral("1-1-11"))) << sheet.text(3, S::Code).toStdString();
    EXPECT_FALSE(sheet.text(3, S::UnitPrice).isEmpty());
}

TEST_F(NormLibraryWindowTest, TickedAssociatedNormsFollowTheEnteredNorm)
{
    ticked = QStringLiteral("1");
    frmEdit* w = editorWithNorm(QStringLiteral("土建工程"), QStringLiteral("11-3-1"));
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    ASSERT_EQ(sheet.text(2, S::Code), QStringLiteral("11-3-1"));
    sheet.setCurrentCell(2, S::BaseQuantity);
    double quantity = 10;
    w->parts().rowEntry().FillDeInfo(QStringLiteral("11-3-1"), 1, quantity);
    ASSERT_TRUE(shown.contains(QStringLiteral("frmEditMsgB")));
    // The lone norm of the list goes in, with the entered quantity times CNumber / 10.
    // (Typing the code entered it once already, with the bill item's quantity: its rows follow
    // those of the second entry, which go in right below the norm.)
    const int row = 3;
    ASSERT_EQ(sheet.text(row, S::Code), QStringLiteral("11-1-1"));
    EXPECT_DOUBLE_EQ(modFuction::LeadingNumber(sheet.text(row, S::BaseQuantity)), 10);
}

}  // namespace

namespace {

// A main-material row under 8-1-1 shows the norm's main materials; only the view's own tools are
// offered, and 汇总 stores the changed list in the library.
TEST_F(NormLibraryWindowTest, AMainMaterialRowShowsAndStoresItsNormsMainMaterials)
{
    frmEdit* w = editorWithNorm(QStringLiteral("土建工程"), QStringLiteral("8-1-1"));
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    ASSERT_EQ(sheet.text(2, S::Code), QStringLiteral("8-1-1"));
    ASSERT_TRUE(w->FillOneZC(1, 3, 10));
    ASSERT_EQ(sheet.text(3, S::RowKind), QStringLiteral("5"));
    info->setProperty("EditorSlot", w->miFormIndex());
    sheet.setCurrentCell(3, S::Name);
    w->parts().tabTools().ShowTabTools();
    const grid::GridModel& cj = info->pane().vsfCJ();
    ASSERT_EQ(cj.rows(), 2);
    EXPECT_EQ(cj.text(1, CJ::Code), QStringLiteral("1"));
    EXPECT_EQ(cj.text(1, CJ::Quantity), QStringLiteral("10.00"));
    EXPECT_TRUE(info->bars()->isEnabled(QStringLiteral("TotalPrice")));
    EXPECT_TRUE(info->bars()->isEnabled(QStringLiteral("DelOneCJ")));
    EXPECT_FALSE(info->bars()->isEnabled(QStringLiteral("SaveToDB")));
    EXPECT_FALSE(info->bars()->isEnabled(QStringLiteral("UndoHS")));

    info->pane().vsfCJ().setText(1, CJ::Quantity, QStringLiteral("12"));
    info->pane().AfterEdit(1, CJ::Quantity, 10);
    info->onToolClick(QStringLiteral("TotalPrice"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_DS WHERE DMID=134 AND MateType=4 AND MateID=1 AND Number=12")), 1);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    // The rows under the norm were rebuilt by the norm's quantity entered again.
    EXPECT_EQ(sheet.text(2, S::Code), QStringLiteral("8-1-1"));
    EXPECT_NE(sheet.text(3, S::RowKind), QStringLiteral("5"));
}

}  // namespace

// The quantity typed with keys offers 倍数换算; the step norm it puts in is priced, and so are the
// bill's subtotal and total rows: at once, not at the next entry.
TEST_F(NormLibraryWindowTest, TheStepNormOfAMultipleRuleBringsTheClosingRowsUpToDate)
{
    typed = QStringLiteral("3");
    frmEdit* w = editorWithNorm(QStringLiteral("土建工程"), QStringLiteral("1-1-10"));
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    ASSERT_EQ(sheet.text(2, S::Code), QStringLiteral("1-1-10"));
    w->parts().pricingPart().TotalPrice(EditorGrid::SubItems);
    const auto rowNamed = [&sheet](const QString& name) {
        for (int r = 1; r < sheet.rows(); ++r)
            if (sheet.text(r, S::Name) == name)
                return r;
        return -1;
    };
    ASSERT_GT(rowNamed(TotalName), 0);
    shown.clear();

    // A new quantity typed into the norm's cell, as the user types it.
    grid::GridWidget* view = w->gridView(EditorGrid::SubItems);
    sheet.setCurrentCell(2, S::BaseQuantity);
    view->setFocus();
    QApplication::processEvents();
    typeKeys(QStringLiteral("20"));
    press(QApplication::focusWidget(), Qt::Key_Return, QStringLiteral("\r"));
    QApplication::processEvents();
    ASSERT_TRUE(shown.contains(QStringLiteral("frmEdit_BS")));
    ASSERT_TRUE(sheet.text(3, S::Code).startsWith(QStringLiteral("1-1-11"))) << sheet.text(3, S::Code).toStdString();
    ASSERT_GT(modFuction::LeadingNumber(sheet.text(3, S::Amount)), 0);
    const QString bill = sheet.text(1, S::Amount);
    EXPECT_EQ(sheet.text(rowNamed(SubtotalName), S::Amount), bill);
    EXPECT_EQ(sheet.text(rowNamed(TotalName), S::Amount), bill);
    // What a whole recalculation gives.
    w->parts().pricingPart().TotalPrice(EditorGrid::SubItems);
    EXPECT_EQ(sheet.text(1, S::Amount), bill);
    EXPECT_EQ(sheet.text(rowNamed(TotalName), S::Amount), bill);
}
