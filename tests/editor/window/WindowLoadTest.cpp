/*
 * Opens unit-work windows on prepared slots and checks what loading leaves in the title, region,
 * number formats, command bars and sheets, and what is reported when a norm system or region
 * cannot be found. Other tests reach the window from outside, through Qt property and method
 * names, the open-window code and edits sent through the table model. The document tests follow a
 * blank file into the unit work's folder and on to a recording opener. The slots, the current
 * project record and the editor host are global, so settings, environment and slot must be in
 * place before a window is opened.
 */
#include "WindowTestSupport.h"

#include "editor/sheets/UnitWorkDocuments.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/system/DesktopOpen.h"
#include "platform/ui/RecordingResponder.h"
#include "editor/window/UnitWorkInfoPart.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>

using namespace wintest;

namespace {

class WindowLoadTest : public WindowFixture {};

TEST_F(WindowLoadTest, LoadsTheUnitWorkWithItsRegionStatusAndSettings)
{
    // Loading turns these settings into format strings, so they are set before the window opens: 0
    // becomes "0" and 2 decimals become "0.00".
    settings[editor::kSettingAmountFormat] = 0;
    settings[editor::kSettingQuantityDecimals] = 2;
    ui::CommandBars* bars = makeMainBars();
    frmEdit* w = openUnitWork();
    const PrjWindowInfo& r = w->slotRecord();

    // The title shows the path with the platform's own separators, so the expected path is
    // converted in the same way.
    EXPECT_EQ(w->windowTitle(), QDir::toNativeSeparators(path(QStringLiteral("清单文件/办公楼/主楼/土建工程.ZQWJ"))));
    // The tag ties the window to its slot; it holds the slot index as text.
    EXPECT_EQ(w->property(modMDI::kTagProperty).toString(), QString::number(w->miFormIndex()));
    EXPECT_EQ(modFuction::AmountFormat, QStringLiteral("0"));
    EXPECT_EQ(modFuction::QuantityFormat, QStringLiteral("0.00"));
    EXPECT_EQ(w->stEdit()->count(), 7);
    EXPECT_EQ(w->stEdit()->tabText(frmEdit::SubItemTab), QStringLiteral("分部分项"));
    EXPECT_TRUE(w->stEdit()->isTabVisible(frmEdit::MeasureTab));
    EXPECT_EQ(w->Tab(), frmEdit::InfoTab);

    EXPECT_EQ(w->vsfEdit(EditorGrid::SubItems)->text(1, SheetColumns::Name), QStringLiteral("平整场地"));
    EXPECT_EQ(w->region().CoreCode, QStringLiteral("JN"));
    EXPECT_EQ(w->region().DJCode, QStringLiteral("JN1"));
    EXPECT_EQ(w->region().BaseCode, QStringLiteral("Z8"));
    EXPECT_EQ(w->region().DJBaseCode, QStringLiteral("Z"));
    EXPECT_EQ(r.ProjectName(), QStringLiteral("办公楼"));

    EXPECT_EQ(bars->caption(QStringLiteral("miStatusWork")),
              QStringLiteral("名称:办公楼_主楼_土建工程  专业:建筑工程  定额:山东省建筑工程消耗量定额"));
    EXPECT_EQ(bars->caption(QStringLiteral("miStatusDQ")), QStringLiteral("地区:济南"));
    EXPECT_EQ(bars->caption(QStringLiteral("miStatusType")), QStringLiteral("工程类别:一类"));
    EXPECT_EQ(bars->caption(QStringLiteral("miStatusClass")), QStringLiteral("状态: 1.原文件"));
    EXPECT_TRUE(bars->isChecked(QStringLiteral("miEBaseunit")));
    EXPECT_FALSE(bars->isChecked(QStringLiteral("miEDeunit")));
    EXPECT_TRUE(bars->isChecked(QStringLiteral("miFFile")));

    // The sheet settings on the sub-item bar; budget kind "投标" by default.
    ui::CommandBars* sheetBar = w->barEdit(frmEdit::SubItemTab);
    // The caption and the check marks show the same choice and have to agree: the 03 entry is
    // checked and the 13 entry is not.
    EXPECT_EQ(sheetBar->caption(QStringLiteral("FBQDType")), QStringLiteral("03规范"));  // a sheet with rows
    EXPECT_TRUE(sheetBar->isChecked(QStringLiteral("03QD")));
    EXPECT_FALSE(sheetBar->isChecked(QStringLiteral("13QD")));
    EXPECT_EQ(sheetBar->listCount(QStringLiteral("FBYSKind")), 4);
    EXPECT_EQ(sheetBar->listIndex(QStringLiteral("FBYSKind")), 2);
    EXPECT_EQ(sheetBar->caption(QStringLiteral("CaleType")), QStringLiteral("反算"));
    EXPECT_TRUE(sheetBar->isChecked(QStringLiteral("CaleTypeFS")));
    EXPECT_EQ(sheetBar->caption(QStringLiteral("FBQDLock")), QStringLiteral("锁定清单"));
}

// A missing norm system is not fatal: loading reports it once, leaves the position at 0 and
// carries on.
TEST_F(WindowLoadTest, ANormSystemMissingFromTheTableIsReportedByGetinfoFromDW)
{
    // The start-up layer's own norm-system table, empty here: the system's position is 0.
    applyEnvironment([](editor::Environment& env) {
        // Both functions are emptied before the window opens, because the position is looked up
        // during loading.
        env.normSystemPosition = nullptr;
        env.openNormSystem = nullptr;
    });
    ui::RecordingResponder boxes;
    frmEdit* w = openUnitWork();
    EXPECT_EQ(w->Get_mlMainSystemXH(), 0);
    // The count is asserted, not just expected, since first() on an empty list is not allowed.
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests().first().caption, QStringLiteral("GetinfoFromDW"));
    EXPECT_TRUE(w->isLoaded()) << "the window stays open with what it loaded";
}

TEST_F(WindowLoadTest, ARegionMissingFromTheRegionTableKeepsTheValuesFoundBefore)
{
    frmEdit* w = openUnitWork();
    // The code itself is taken over at once, while the values looked up from it keep what Jinan's
    // row gave, because no row for XX replaces them.
    w->parts().unitWorkInfo().SetCoreInfo(QStringLiteral("XX"));
    EXPECT_EQ(w->region().CoreCode, QStringLiteral("XX"));
    EXPECT_EQ(w->region().DJCode, QStringLiteral("JN1"));
    EXPECT_EQ(w->region().CoreName, QStringLiteral("济南"));

    // A region table that cannot be read is reported.
    mainConn.executeScript(QStringLiteral("DROP TABLE S_DQ;"));
    ui::RecordingResponder boxes;
    w->parts().unitWorkInfo().SetCoreInfo(QStringLiteral("JN"));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("转换地区有误!")});
}

// These names are used as strings, so the compiler does not notice a renamed property or method;
// this test does.
TEST_F(WindowLoadTest, TheMainWindowReachesTheEditorByName)
{
    frmEdit* w = openUnitWork();
    EXPECT_EQ(w->property("Get_DJCode").toString(), QStringLiteral("JN1"));
    EXPECT_EQ(w->property("Get_mFormTag").toString(), QString::number(w->miFormIndex()));
    EXPECT_EQ(w->property("Get_mlMainSystemID").toInt(), 1);
    EXPECT_EQ(w->property("Get_mlQDType").toInt(), w->pages().billSpec());
    EXPECT_EQ(w->property("Tab").toInt(), 0);
    // For an undeclared name setProperty would only attach a dynamic property. Reading back
    // through the getter shows that the value reached the window's own field.
    w->setProperty("Get_msInProInfo", QStringLiteral("0#/tmp/x.YS"));
    EXPECT_EQ(w->Get_msInProInfo(), QStringLiteral("0#/tmp/x.YS"));

    grid::GridModel* sheet = nullptr;
    // invokeMethod compares argument and return types by their written names, so these must match
    // the declaration. The direct connection makes the call at once, which a return value needs.
    ASSERT_TRUE(QMetaObject::invokeMethod(w, "vsfEdit", Qt::DirectConnection, Q_RETURN_ARG(grid::GridModel*, sheet),
                                          Q_ARG(int, 2)));
    EXPECT_EQ(sheet, w->vsfEdit(EditorGrid::SubItems));
    bool saved = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(w, "BakPro", Qt::DirectConnection, Q_RETURN_ARG(bool, saved),
                                          Q_ARG(bool, true), Q_ARG(bool, false), Q_ARG(bool, true)));
    EXPECT_TRUE(saved);
    // These two are only looked up, not run. indexOfMethod wants the full signature, hence the
    // added brackets, and gives -1 for an unknown one.
    for (const char* procedure : {"SaveAs", "SaveQDMB"})
        EXPECT_GE(w->metaObject()->indexOfMethod(QByteArray(procedure) + "()"), 0) << procedure;
}

TEST_F(WindowLoadTest, ANewUnitWorkGetsItsFileOnItsFirstActivation)
{
    const int slot = prepareUnitWork();
    // Removing the prepared file turns the slot into a unit work that has a record but nothing on
    // disk yet.
    QFile::remove(PrjWindows[slot].FilePath());
    int band = 0;
    applyEnvironment([&](editor::Environment& env) { env.showBandOfChildForm = [&](int s) { band = s; }; });
    frmEdit* w = openWindow(slot);
    // Activation is called directly, so the test does not depend on the window system giving the
    // window focus. It writes the file and asks for the band of this very slot.
    w->Form_Activate();
    EXPECT_TRUE(QFileInfo(PrjWindows[slot].FilePath()).isFile());
    EXPECT_EQ(band, slot);
}

TEST_F(WindowLoadTest, OpensInTheMainWindowsAreaThroughTheOpenWindowCode)
{
    QMdiArea area;
    // The host and the editor factory must both be registered before OpenEditWindow, which creates
    // the window through them.
    modMDI::setEditorHost(&area);
    editor::registerEditorWindow();
    const int prepared = prepareUnitWork();
    // The record is copied before its slot is marked free on the next line, so the copy keeps the
    // state it was prepared with.
    CurPrjInfo = PrjWindows[prepared];
    PrjWindows[prepared].SlotState = -1;  // the open-window code takes a free slot
    modMDI::OpenEditWindow();
    // The host is a local object, so the global pointer to it is cleared before the assertions;
    // one that fails leaves the test early and would otherwise leave the pointer dangling.
    modMDI::setEditorHost(nullptr);
    modMDI::setEditorFactory(nullptr);

    ASSERT_EQ(area.subWindowList().size(), 1);
    auto* w = qobject_cast<frmEdit*>(area.subWindowList().first()->widget());
    ASSERT_NE(w, nullptr);
    // This window came from the open-window code and not from openWindow(), so it is entered in
    // the fixture's list by hand.
    windows << w;
    EXPECT_TRUE(w->isLoaded());
    EXPECT_EQ(w->vsfEdit(EditorGrid::SubItems)->text(1, SheetColumns::Name), QStringLiteral("平整场地"));
    area.subWindowList().first()->close();
}

TEST_F(WindowLoadTest, AWindowForAFreeSlotStaysEmpty)
{
    // The records and the windows are parallel lists under one slot index, so both grow together.
    const int slot = PrjWindows.grow();
    EditWindows.grow();
    frmEdit* w = openWindow(slot);
    EXPECT_FALSE(w->isLoaded());
    // A window that was not loaded has no sheets: vsfEdit gives null here, and a caller has to be
    // ready for that.
    EXPECT_EQ(w->vsfEdit(EditorGrid::SubItems), nullptr);
    // With nothing loaded there is nothing to hold the window back, so unloading succeeds.
    EXPECT_TRUE(w->Form_Unload());
}

TEST_F(WindowLoadTest, AnEditMarksTheUnitWorkChangedAndInformationCaptionsAreNotEdited)
{
    frmEdit* w = openUnitWork();
    grid::GridWidget* sheet = w->gridView(EditorGrid::SubItems);
    // The edit goes through the table model, the way of a user's edit, and that is what sets the
    // flags. Both use -1 as their set value.
    ASSERT_TRUE(sheet->tableModel()->commitEdit(3, SheetColumns::Name, QStringLiteral("新行")));
    EXPECT_EQ(w->slotRecord().NeedSave, -1);
    EXPECT_EQ(w->slotRecord().NeedCollect, -1);

    grid::GridWidget* info = w->gridView(EditorGrid::Info);
    // The refusal depends on the column, not the row: in the same row the caption is locked and
    // the value can be edited.
    EXPECT_FALSE(info->tableModel()->requestEdit(InfoRows::ProjectName, InfoColumns::ItemName));
    EXPECT_TRUE(info->tableModel()->requestEdit(InfoRows::ProjectName, InfoColumns::Value));
}

// ---- documents ----

struct DocumentCase {
    // Used as the suffix of the generated test's name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    // The pricing mode takes part in choosing the file name, so it is kept beside the document
    // kind.
    qint32 mode;
    editor::UnitWorkDocument document;
    // The name as UTF-8 bytes; it has to go through QString::fromUtf8 before it is used in a path.
    const char* file;
};

class DocumentTest : public WindowFixture, public ::testing::WithParamInterface<DocumentCase> {};

TEST_P(DocumentTest, TheFirstOpeningCopiesTheBlankThenTheUnitWorksCopyOpens)
{
    const DocumentCase c = GetParam();
    UnitWorkSetup setup;
    // The window is opened in the case's own mode, so the record it works from leads to the same
    // file name as the direct documentName call.
    setup.mode = c.mode;
    frmEdit* w = openUnitWork(setup);
    const QString name = QString::fromUtf8(c.file);
    EXPECT_EQ(editor::documentName(c.document, c.mode), name);
    // The blank has to exist before the first opening, because it is the source of the unit work's
    // copy.
    writeFile(editor::documentBlankFolder() + QLatin1Char('/') + name, "blank");
    const QString copy = w->slotRecord().WorkFolder + QLatin1Char('/') + name;

    // While it exists, the opener records the addresses instead of starting a program on the
    // desktop.
    sys::RecordingUrlOpener opener;
    ASSERT_TRUE(editor::OpenUnitWorkDocument(w->slotRecord(), c.document));
    EXPECT_EQ(readFile(copy), QByteArray("blank"));
    ASSERT_EQ(opener.urls().size(), 1);
    EXPECT_EQ(opener.urls().first().toLocalFile(), copy);

    // Different content makes a second copying visible: if the blank were copied again, the file
    // would read "blank" and the user's changes would be lost.
    writeFile(copy, "edited");
    ASSERT_TRUE(editor::OpenUnitWorkDocument(w->slotRecord(), c.document));
    EXPECT_EQ(readFile(copy), QByteArray("edited"));
    ASSERT_TRUE(w->BakPro(true, false, true));
    // With a document in the work folder, saving runs the path replacement step, which is
    // recognised by its entry in the save log.
    EXPECT_TRUE(SaveLog.contains(QStringLiteral("替换路径")));
}

// The compilation notes appear twice because their file depends on the mode: one for bill pricing,
// one for norm pricing. The other two documents are tried under bill pricing.
INSTANTIATE_TEST_SUITE_P(
    Documents, DocumentTest,
    ::testing::Values(
        DocumentCase{"Filing", kBillPricing, editor::UnitWorkDocument::SettlementFiling, "济南市竣工结算备案文档.doc"},
        DocumentCase{"Tables", kBillPricing, editor::UnitWorkDocument::SettlementTables, "竣工结算表格.doc"},
        DocumentCase{"BillNotes", kBillPricing, editor::UnitWorkDocument::CompilationNotes, "清单编制说明.doc"},
        DocumentCase{"NormNotes", kNormPricing, editor::UnitWorkDocument::CompilationNotes, "定额编制说明.doc"}),
    [](const auto& info) { return std::string(info.param.name); });

class DocumentCommandTest : public WindowFixture {};

// With neither a copy to open nor a blank to make one from, the command ends without handing
// anything to the opener.
TEST_F(DocumentCommandTest, WithoutBlankOrCopyNothingHappens)
{
    frmEdit* w = openUnitWork();
    sys::RecordingUrlOpener opener;
    w->parts().unitWorkInfo().OpenJSBADoc();
    EXPECT_TRUE(opener.urls().isEmpty());
}

TEST_F(DocumentCommandTest, TheToolsAndTheNotesCellOpenTheirDocuments)
{
    frmEdit* w = openUnitWork();
    // All three blanks are laid out first; a command without its blank would open nothing and
    // shift the order of the recorded addresses.
    for (const char* name : {"济南市竣工结算备案文档.doc", "竣工结算表格.doc", "清单编制说明.doc"})
        writeFile(editor::documentBlankFolder() + QLatin1Char('/') + QString::fromUtf8(name), "blank");
    sys::RecordingUrlOpener opener;
    ui::CommandBars* bar = w->barEdit(frmEdit::InfoTab);
    EXPECT_TRUE(bar->isEnabled(QStringLiteral("GCJSWD")));
    // Emitting the bar's signal takes the same path as a click on the tool, so the connection to
    // the command is tested as well.
    emit bar->toolClick(QStringLiteral("GCJSWD"), QString(), QString());
    emit bar->toolClick(QStringLiteral("GCJSWD2"), QString(), QString());
    grid::GridWidget* info = w->gridView(EditorGrid::Info);
    // The notes have no tool in this test; a double click on their value cell opens them. The bill
    // version is expected, as the unit work is opened in its default setup.
    emit info->doubleClicked(info->tableModel()->indexOf(InfoRows::CompilationNotes, InfoColumns::Value));
    // The count is asserted because the lines below index the list directly.
    ASSERT_EQ(opener.urls().size(), 3);
    EXPECT_TRUE(opener.urls()[0].toLocalFile().endsWith(QStringLiteral("济南市竣工结算备案文档.doc")));
    EXPECT_TRUE(opener.urls()[1].toLocalFile().endsWith(QStringLiteral("竣工结算表格.doc")));
    EXPECT_TRUE(opener.urls()[2].toLocalFile().endsWith(QStringLiteral("清单编制说明.doc")));
}

TEST_F(DocumentCommandTest, NoProgramToOpenWithIsShown)
{
    frmEdit* w = openUnitWork();
    writeFile(editor::documentBlankFolder() + QStringLiteral("/竣工结算表格.doc"), "blank");
    sys::RecordingUrlOpener opener;
    // The opener now reports failure, as when no program is registered for the file type.
    opener.setResult(false);
    ui::RecordingResponder boxes;
    w->parts().unitWorkInfo().OpenJSBGDoc();
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests().first().icon, ui::Icon::Warning);
    // The copy is made before the opening is tried, so a failed opening gives a warning but does
    // not undo the copy.
    EXPECT_EQ(boxes.requests().first().caption, ui::kProductTitle);
    EXPECT_TRUE(QFileInfo(w->slotRecord().WorkFolder + QStringLiteral("/竣工结算表格.doc")).isFile())
        << "the copied blank stays";
}

TEST_F(DocumentCommandTest, CommandsNotBuiltYetAreDisabled)
{
    frmEdit* w = openUnitWork();
    EXPECT_FALSE(w->barEdit(frmEdit::SubItemTab)->isEnabled(QStringLiteral("FBDQ")));
    EXPECT_FALSE(w->barEdit(frmEdit::SubItemTab)->isEnabled(QStringLiteral("FBSB")));
    // An enabled tool on the same bar shows that single commands are disabled, not the bar as a
    // whole.
    EXPECT_TRUE(w->barEdit(frmEdit::SubItemTab)->isEnabled(QStringLiteral("FBHB")));
    EXPECT_FALSE(w->barEdit(frmEdit::MeasureTab)->isEnabled(QStringLiteral("CSGet")));
    EXPECT_FALSE(w->barEdit(frmEdit::MaterialsTab)->isEnabled(QStringLiteral("CJXXJ")));
    EXPECT_FALSE(w->barEdit(frmEdit::FeeTab)->isEnabled(QStringLiteral("FYQFJ")));
}

}  // namespace
