// The region, find, batch-deletion and help dialogs on a real editor window: what the window hands
// them and what they do to its unit work.
#include "SampleWindowFixture.h"

#include "storage/UnitWorkLabel.h"
#include "editor/window/CodeEditorPart.h"
#include "editor/dialogs/RegionChoice.h"
#include "editor/dialogs/frmEdit_DQ.h"
#include "editor/dialogs/frmEdit_DelDE.h"
#include "editor/window/EditorToolTables.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/RecordingResponder.h"
#include "editor/window/AuxDialogsPart.h"
#include "editor/window/PricingPart.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

using namespace wintest;

namespace {

namespace C = SheetColumns;

// One request to show a window, kept as the name and properties the editor passed. No dialog is
// built from it.
struct ShownWindow {
    QString name;
    QVariantMap properties;
};

// ---- batch norm deletion on the sheets of a window ----

class DeleteNormsWindowTest : public WindowFixture {
protected:
    // A bill item, then norms 1-1-1 (with two main materials), 1-1-2, 1-1-1 (with one), and a
    // main material of 1-1-2 carrying the code as text.
    static void fill(grid::GridModel& g)
    {
        // Nine rows are the header and eight filled ones. RowKind tells bill items (0), norms (1)
        // and main materials (5) apart, and the third argument rises from 0 to 2 in the same
        // order.
        g.setRows(9);
        setSheetRow(g, 1, 0, {{C::Code, "010101001001"}, {C::RowKind, "0"}});
        setSheetRow(g, 2, 1, {{C::Code, "1-1-1"}, {C::RowKind, "1"}});
        setSheetRow(g, 3, 2, {{C::Code, "主材-101"}, {C::RowKind, "5"}});
        setSheetRow(g, 4, 2, {{C::Code, "主材-102"}, {C::RowKind, "5"}});
        setSheetRow(g, 5, 1, {{C::Code, "1-1-2"}, {C::RowKind, "1"}});
        setSheetRow(g, 6, 2, {{C::Code, "主材-103"}, {C::RowKind, "5"}});
        setSheetRow(g, 7, 1, {{C::Code, "1-1-1"}, {C::RowKind, "1"}});
        setSheetRow(g, 8, 2, {{C::Code, "主材-104"}, {C::RowKind, "5"}});
    }

    // Rows without a code are skipped, so a blank row on the sheet does not disturb the
    // comparison. Straight after fill the result has eight entries.
    static QStringList codes(const grid::GridModel& g)
    {
        QStringList out;
        for (int r = 1; r < g.rows(); ++r)
            if (!g.text(r, C::Code).isEmpty())
                out << g.text(r, C::Code);
        return out;
    }

    // The answer has to be queued before the click, because the question comes up while the click
    // is being handled. The dialog ends as accepted even when no row matches, as the test with
    // codes that no norm carries shows.
    static void deleteThroughTheDialog(frmEdit* w, const QString& code)
    {
        frmEdit_DelDE d(&w->parts().auxDialogs());
        d.txtCode->setText(code);
        ui::RecordingResponder boxes;
        boxes.queueAnswers({ui::Answer::Yes});
        d.cmdSure->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
};

TEST_F(DeleteNormsWindowTest, TheNormsGoWithTheirMainMaterialsOnTheSheetOfTheTab)
{
    frmEdit* w = openUnitWork();
    grid::GridModel& subItems = *w->vsfEdit(EditorGrid::SubItems);
    grid::GridModel& measures = *w->vsfEdit(EditorGrid::Measures);
    w->setTab(frmEdit::MeasureTab);
    fill(measures);
    w->setTab(frmEdit::SubItemTab);
    fill(subItems);
    // Cleared after both sheets are filled, so that the -1 checked below comes from the deletion
    // and not from the preparation.
    w->slotRecord().NeedSave = 0;

    // Rows 2 to 4 go, the first 1-1-1 with its two materials, and rows 7 and 8, the second with
    // its one. Rows 1, 5 and 6 remain, and the measures sheet keeps its eight codes because its
    // tab is not the current one.
    deleteThroughTheDialog(w, QStringLiteral("1-1-1"));
    EXPECT_EQ(codes(subItems), (QStringList{"010101001001", "1-1-2", "主材-103"}));
    EXPECT_EQ(w->slotRecord().NeedSave, -1);
    EXPECT_EQ(codes(measures).size(), 8);

    w->setTab(frmEdit::MeasureTab);
    deleteThroughTheDialog(w, QStringLiteral("1-1-2"));
    EXPECT_EQ(codes(measures), (QStringList{"010101001001", "1-1-1", "主材-101", "主材-102", "1-1-1", "主材-104"}));
}

TEST_F(DeleteNormsWindowTest, ACodeComparedWholeAndExactlyThatNoNormCarriesRemovesNothing)
{
    frmEdit* w = openUnitWork();
    w->setTab(frmEdit::SubItemTab);
    grid::GridModel& subItems = *w->vsfEdit(EditorGrid::SubItems);
    fill(subItems);
    const QStringList before = codes(subItems);
    // A blank after or before the code shows that the entry is not trimmed, and 1-1 that a leading
    // part is not enough. The last two codes do stand on the sheet, but on a main material and a
    // bill item, which are not norms.
    for (const char* code : {"1-1-1 ", " 1-1-1", "1-1", "主材-101", "010101001001"})
        deleteThroughTheDialog(w, QString::fromUtf8(code));
    EXPECT_EQ(codes(subItems), before);
}

// ---- what the window hands the dialogs ----

class AuxDialogsHandedTest : public WindowFixture {
protected:
    // Reports every window name as available and records the request instead of opening a dialog,
    // so the handed properties can be checked without a dialog that waits for the user. The null
    // result stands for no window shown.
    void capture()
    {
        applyEnvironment([this](editor::Environment& env) {
            env.hasWindow = [](const QString&) { return true; };
            env.showWindow = [this](const QString& name, bool, QWidget*, const QVariantMap& properties) -> QWidget* {
                shown << ShownWindow{name, properties};
                return nullptr;
            };
        });
    }
    QList<ShownWindow> shown;
};

TEST_F(AuxDialogsHandedTest, FindGetsTheSubItemSheetAndItsColumns)
{
    capture();
    frmEdit* w = openUnitWork();
    w->parts().auxDialogs().FindAndReplace();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].name, QStringLiteral("frmEdit_Find"));
    const QVariantMap& p = shown[0].properties;
    EXPECT_EQ(p.value(QStringLiteral("GetMsg")).value<QObject*>(), w->gridView(EditorGrid::SubItems));
    // Plain numbers instead of the column constants make a renumbered column show up here. The
    // search column starts out equal to the name column, 4.
    EXPECT_EQ(p.value(QStringLiteral("GetCodeCol")).toInt(), 3);
    EXPECT_EQ(p.value(QStringLiteral("GetNameCol")).toInt(), 4);
    EXPECT_EQ(p.value(QStringLiteral("GetPriceCol")).toInt(), 10);
    EXPECT_EQ(p.value(QStringLiteral("GetFindCol")).toInt(), 4);
    EXPECT_EQ(p.value(QStringLiteral("GetOptPriceCaption")).toString(), QStringLiteral("单价"));
}

TEST_F(AuxDialogsHandedTest, TheRegionButtonOpensTheRegionDialogFromTheInformationGrid)
{
    capture();
    frmEdit* w = openUnitWork();
    // Emitting the signal stands in for a click on the cell's button, so no editor has to be open
    // in the cell.
    emit w->gridView(EditorGrid::Info)->cellButtonClick(InfoRows::Region, InfoColumns::Value);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].name, QStringLiteral("frmEdit_DQ"));
    EXPECT_EQ(shown[0].properties.value(QStringLiteral("GetCoreCode")).toString(), QStringLiteral("JN"));
    EXPECT_EQ(shown[0].properties.value(QStringLiteral("GetKind")).toInt(), 2);
}

TEST_F(AuxDialogsHandedTest, TheFeeTabsHelpShowsTextSeven)
{
    capture();
    frmEdit* w = openUnitWork();
    w->setTab(frmEdit::FeeTab);
    QAction* help = w->barEdit(frmEdit::FeeTab)->action(QStringLiteral("FYHelp"));
    ASSERT_NE(help, nullptr);
    // Triggering a disabled QAction does nothing, so without this check a disabled help button
    // would show up only as a missing window.
    ASSERT_TRUE(help->isEnabled());
    // Drops what opening the window or changing the tab may have recorded; the single entry below
    // then belongs to the help button.
    shown.clear();
    help->trigger();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].name, editor::ToolWindows::Help);
    EXPECT_EQ(shown[0].properties.value(QStringLiteral("GetHelpindex")).toInt(), 7);
}

// ---- the region chosen, on the shipped sample ----

class RegionWindowTest : public SampleWindowFixture {
protected:
    // Gives row 2 a priced norm: the code is typed and confirmed with Return as a user would, the
    // quantities go straight into the sheet, and TotalPrice then works out the prices that price()
    // reads. The quantities have to be there before TotalPrice runs. A failed ASSERT leaves just
    // this helper, not the test that called it.
    void enterNorm(frmEdit* w)
    {
        typeCode(w, 2, QStringLiteral("1-1-1"));
        press(w->parts().codeEditor().txtCode(), Qt::Key_Return, QStringLiteral("\r"));
        grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
        ASSERT_EQ(sheet.text(2, C::Code), QStringLiteral("1-1-1"));
        sheet.setText(2, C::Quantity, QStringLiteral("12.000"));
        sheet.setText(2, C::BaseQuantity, QStringLiteral("120.000"));
        w->parts().pricingPart().TotalPrice(EditorGrid::SubItems);
    }

    static void choose(frmEdit_DQ& d, const QString& code)
    {
        const int row = editor::RegionRowOfCode(d.vsfDQModel, code);
        // Makes sure that the row found really carries the code before it becomes current;
        // otherwise the dialog would confirm some other region.
        ASSERT_EQ(d.vsfDQModel.text(row, editor::RegionColumns::Code), code);
        d.vsfDQModel.setCurrentCell(row, editor::RegionColumns::Name);
    }

    static double price(frmEdit* w) { return modFuction::LeadingNumber(w->vsfEdit(EditorGrid::SubItems)->text(2, C::UnitPrice)); }
};

TEST_F(RegionWindowTest, TheToolbarChoiceRepricesMarksChangedAndClosingAsks)
{
    frmEdit* w = showWindow(prepareUnitWork());
    enterNorm(w);
    const double jinan = price(w);
    ASSERT_GT(jinan, 0);
    // The norm entry has already changed the unit work. Clearing the flag here ties the -1 checked
    // later to the region choice.
    w->slotRecord().NeedSave = 0;

    // The dialog is built and given its properties by hand, in place of the window's own call. The
    // region row has to be current before cmdSure is clicked, since the click takes over the
    // current row.
    frmEdit_DQ d(&w->parts().auxDialogs(), &mainConn);
    d.setGetCoreCode(w->region().CoreCode);
    d.setGetKind(editor::kRegionFromToolbar);
    choose(d, QStringLiteral("Z8"));
    ui::RecordingResponder boxes;
    d.cmdSure->click();
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();

    EXPECT_EQ(w->region().CoreCode, QStringLiteral("Z8"));
    EXPECT_EQ(w->slotRecord().RegionCode, QStringLiteral("Z8"));
    EXPECT_EQ(w->vsfEdit(EditorGrid::Info)->text(InfoRows::Region, InfoColumns::Code), QStringLiteral("Z8"));
    EXPECT_EQ(w->barEdit(frmEdit::SubItemTab)->caption(QStringLiteral("FBDQ")), QStringLiteral("Z8-省价（定额15(76)）"));
    const double province = price(w);
    EXPECT_GT(province, 0);
    // The prices come from the sample data, so the test asks for a different positive price and
    // not for a fixed figure.
    EXPECT_NE(province, jinan);
    EXPECT_EQ(w->slotRecord().NeedSave, -1);

    // The responder has recorded nothing so far, so the one request counted below is the save
    // question. Cancel has to keep the window open, hence the false from Form_Unload.
    boxes.queueAnswers({ui::Answer::Cancel});
    EXPECT_FALSE(w->Form_Unload());
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.lastText(), frmEdit::SaveQuestion(storage::UnitWorkLabel(w->slotRecord())));
}

TEST_F(RegionWindowTest, TheInformationGridChoiceSavesTheRepricedPages)
{
    frmEdit* w = showWindow(prepareUnitWork());
    enterNorm(w);
    const double jinan = price(w);
    // Read before the choice, because this way in must leave the toolbar caption alone, unlike the
    // choice from the toolbar, which rewrites it.
    const QString caption = w->barEdit(frmEdit::SubItemTab)->caption(QStringLiteral("FBDQ"));

    frmEdit_DQ d(&w->parts().auxDialogs(), &mainConn);
    d.setGetCoreCode(w->region().CoreCode);
    d.setGetKind(editor::kRegionFromInfoGrid);
    choose(d, QStringLiteral("QD"));
    d.cmdSure->click();

    EXPECT_EQ(w->region().CoreName, QStringLiteral("青岛市"));
    const double qingdao = price(w);
    EXPECT_NE(qingdao, jinan);
    // The captions stay; the pages are saved with the new prices.
    EXPECT_EQ(w->barEdit(frmEdit::SubItemTab)->caption(QStringLiteral("FBDQ")), caption);
    // The page is loaded into a grid of its own, so the price compared comes from the file on disk
    // and not from the window's memory.
    grid::GridModel saved;
    ASSERT_TRUE(grid::GridFile::load(w->slotRecord().WorkFolder + QStringLiteral("/FB"), saved));
    EXPECT_EQ(saved.text(2, C::UnitPrice), w->vsfEdit(EditorGrid::SubItems)->text(2, C::UnitPrice));
}

}  // namespace

namespace {

// The region cell's editor is open when its button is pressed: closing it afterwards keeps the
// region the dialog wrote.
TEST_F(RegionWindowTest, RoadTheRegionButtonsEditorLeavesTheChosenRegion)
{
    frmEdit* w = showWindow(prepareUnitWork());
    applyEnvironment([this, w](editor::Environment& env) {
        // Norm system code 1 is found at position 1 and other codes give 0. The connection handed
        // out next belongs to the fixture.
        env.normSystemPosition = [](long code) { return code == 1 ? 1 : 0; };
        env.openNormSystem = [this](int) -> db::Connection* { return &normSystemConn; };
        env.hasWindow = [](const QString&) { return true; };
        env.showWindow = [this, w](const QString& name, bool, QWidget*, const QVariantMap& properties) -> QWidget* {
            EXPECT_EQ(name, QStringLiteral("frmEdit_DQ"));
            frmEdit_DQ d(&w->parts().auxDialogs(), &mainConn);
            // Properties are set by name, as the window passes them. A key that matches no
            // declared property would merely become a dynamic one in Qt, and the dialog's own
            // value would stay unset.
            for (auto it = properties.begin(); it != properties.end(); ++it)
                d.setProperty(it.key().toUtf8().constData(), it.value());
            choose(d, QStringLiteral("QD"));
            d.cmdSure->click();
            return nullptr;
        };
    });
    w->setTab(frmEdit::InfoTab);
    QApplication::processEvents();
    grid::GridWidget* view = w->gridView(EditorGrid::Info);
    // The editor has to be open before the button signal. The dialog then writes the region into a
    // cell whose editor still holds the earlier text.
    ASSERT_TRUE(view->editCell(InfoRows::Region, InfoColumns::Value));
    emit view->cellButtonClick(InfoRows::Region, InfoColumns::Value);
    // The user leaves the cell: its editor closes.
    w->vsfEdit(EditorGrid::Info)->setCurrentCell(InfoRows::Region - 1, InfoColumns::Value);
    view->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(view->isEditing());
    EXPECT_EQ(w->vsfEdit(EditorGrid::Info)->text(InfoRows::Region, InfoColumns::Value), QStringLiteral("青岛市"));
    EXPECT_EQ(w->vsfEdit(EditorGrid::Info)->text(InfoRows::Region, InfoColumns::Code), QStringLiteral("QD"));
    EXPECT_EQ(w->region().CoreCode, QStringLiteral("QD"));
}

}  // namespace
