/*
 * Builds, for one tab bar, the table that ties each tool's key to the code it runs and to what
 * that code needs. BarToolTable picks a builder by bar number, and the builder fills a fresh
 * ToolTable through small row helpers, so nothing is kept between calls. The lambdas in a row hold
 * the window pointer and use it only when they are called, not while the table is built, which is
 * why a table can be made with no window. EditorProvisions gives the other half: lookups that tell
 * whether a procedure or window named by a row exists.
 */
#include "editor/window/EditorToolTables.h"

#include "editor/commands/MarkerRows.h"
#include "editor/commands/RowCommands.h"
#include "editor/commands/TabCommands.h"
#include "editor/materials/MaterialsGrid.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/window/BorrowedNormsPart.h"
#include "editor/window/CodeEditorPart.h"
#include "editor/window/FeeTabPart.h"
#include "editor/window/MaterialsTabPart.h"
#include "editor/window/MeasuresPart.h"
#include "editor/window/OtherItemsPart.h"
#include "editor/window/SheetCommandsPart.h"
#include "editor/window/SheetRowsPart.h"
#include "editor/window/SheetSortPart.h"
#include "editor/window/TabToolsPart.h"
#include "editor/window/frmEdit.h"
#include "storage/PrjWindowInfo.h"
#include "editor/window/UnitWorkInfoPart.h"

#include <QMetaMethod>

namespace editor {

// The tables' commands reach the editor window's own procedures (the window names this a friend).
struct BarToolTables {
    using Run = std::function<void(const ToolClick&)>;
    static ToolCommand dialog(frmEdit* host, const QString& key, const QString& window,
                              std::function<QVariantMap()> properties = {});
    static ToolCommand help(frmEdit* host, const QString& key, int index);
    static void addSheetRows(ToolTable& t, frmEdit* host, int gridIndex);
    static ToolTable information(frmEdit* host);
    static ToolTable subItems(frmEdit* host);
    static ToolTable measures(frmEdit* host);
    static ToolTable otherItems(frmEdit* host);
    static ToolTable materials(frmEdit* host);
};

namespace {

using Run = BarToolTables::Run;

// Makes an exact-key row. `procedures` and `windows` only declare what the command needs and must
// be kept in step with the body of `run`, because nothing here derives them from it. Left empty,
// the row declares no need of that sort.
ToolCommand command(const QString& key, Run run, QStringList procedures = {}, QStringList windows = {})
{
    ToolCommand c;
    c.key = key;
    c.run = std::move(run);
    c.procedures = std::move(procedures);
    c.windows = std::move(windows);
    return c;
}

// Same row as command() makes, but matched by the start of the key, so one row serves a family of
// tools. The command has to tell them apart by the click's text or caption.
ToolCommand prefixCommand(const QString& key, Run run, QStringList procedures)
{
    ToolCommand c = command(key, std::move(run), std::move(procedures));
    c.match = KeyMatch::Prefix;
    return c;
}

// A key whose command lives with its own part of the editor window, which also says when it can
// run; without a window (the rows for enabling only) the command is there.
ToolCommand ownCommand(const QString& key, frmEdit* host, std::function<void()> run, std::function<bool()> canRun)
{
    // The part's command takes no click data, so the ToolClick is dropped here; a command that
    // needs its key must capture it.
    ToolCommand c = command(key, [run = std::move(run)](const ToolClick&) { run(); });
    // The test for a null host comes first and short-circuits, so canRun, which goes through the
    // window's parts, is not called without a window.
    c.canRun = [host, canRun = std::move(canRun)] { return !host || canRun(); };
    return c;
}

// A key that is known and does nothing.
ToolCommand inert(const QString& key)
{
    // `run` stays empty, unlike in the rows made by command(). The row still puts the key in the
    // table, which sets it apart from a key nobody has listed.
    ToolCommand c;
    c.key = key;
    return c;
}

// Keys are read as Latin-1, so only plain literals belong in these lists.
void addInert(ToolTable& table, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        table.add(inert(QString::fromLatin1(key)));
}

}  // namespace

// A dialog shown modally, with the properties it is handed.
ToolCommand BarToolTables::dialog(frmEdit* host, const QString& key, const QString& window,
                                  std::function<QVariantMap()> properties)
{
    // `properties` is called at each click, so the dialog gets the values of that moment and not
    // those of the time the table was built. An empty function is tested for first, since calling
    // one would throw, and gives an empty map. The window's name is used twice: to open it and as
    // the row's declared need.
    return command(
        key,
        [host, window, properties](const ToolClick&) { host->showToolWindow(window, properties ? properties() : QVariantMap()); },
        {}, {window});
}

ToolCommand BarToolTables::help(frmEdit* host, const QString& key, int index)
{
    // The index is captured by value, so each bar's help row keeps its own text number while all
    // of them share one help window.
    return dialog(host, key, ToolWindows::Help, [index] { return QVariantMap{{QStringLiteral("GetHelpindex"), index}}; });
}

// The row commands shared by the sub-item and measure bars, on the bar's own sheet.
void BarToolTables::addSheetRows(ToolTable& t, frmEdit* host, int gridIndex)
{
    // The row is asked for inside each command, so a click acts on the row current then. Every
    // command below uses the same gridIndex for the row and for the change, which keeps a row
    // number of one sheet from being applied to another.
    const auto currentRow = [host, gridIndex] { return host->vsfEdit(gridIndex)->row(); };
    t.add(command(QStringLiteral("FBAddRow"),
                  [host, gridIndex, currentRow](const ToolClick&) { host->parts().sheetRows().AddGridRow(gridIndex, currentRow(), kAddTwoRows); },
                  {QStringLiteral("AddGridRow")}));
    t.add(command(QStringLiteral("FBDelRow"),
                  [host, gridIndex, currentRow](const ToolClick&) { host->parts().sheetRows().DelGridRow(gridIndex, currentRow()); },
                  {QStringLiteral("DelGridRow")}));
    // Two keys share one command body and differ only in the direction handed to MoveRow: 1 for
    // FBMoveUp, 2 for FBMoveDown. The init-capture `direction = direction` is needed because a
    // structured binding could not be captured by name before C++20.
    for (const auto& [key, direction] : {std::pair{"FBMoveUp", 1}, std::pair{"FBMoveDown", 2}})
        t.add(command(QString::fromLatin1(key),
                      [host, gridIndex, currentRow, direction = direction](const ToolClick&) {
                          // HideColForEdit runs before the row moves, and currentRow() is read
                          // after it. Both procedures are named in the row's needs because both
                          // are called.
                          host->parts().codeEditor().HideColForEdit();
                          host->parts().sheetRows().MoveRow(gridIndex, currentRow(), direction);
                      },
                      {QStringLiteral("HideColForEdit"), QStringLiteral("MoveRow")}));
    t.add(command(QStringLiteral("FBRefreshCode"), [host](const ToolClick&) { host->parts().tabTools().ChangeBillOrder(); },
                  {QStringLiteral("ChangeBillOrder")}));
    t.add(dialog(host, QStringLiteral("FBBC"), ToolWindows::Supplementary));
    ToolCommand quantities = command(QStringLiteral("FBDRGCL"), [host](const ToolClick&) { host->parts().borrowedNorms().OpenGCLFile(); },
                                     {QStringLiteral("OpenGCLFile")});
    // Whether the import can run depends on a hook of the environment, not on the window. It is
    // looked up each time the question is asked, so a hook set after the table was built still
    // counts.
    quantities.canRun = [] { return static_cast<bool>(environment().showQuantityImport); };
    t.add(quantities);
    t.add(dialog(host, QStringLiteral("FBDRExcel"), ToolWindows::ExcelImport));
    // One row for all keys that begin with "AddDE". The key only finds the row; the text of the
    // clicked tool is what says which entry to add.
    t.add(prefixCommand(QStringLiteral("AddDE"), [host](const ToolClick& c) { host->parts().borrowedNorms().AddSppendDE(c.text); },
                        {QStringLiteral("AddSppendDE")}));
}

ToolTable BarToolTables::information(frmEdit* host)
{
    ToolTable t;
    t.add(command(QStringLiteral("GCJSWD"), [host](const ToolClick&) { host->parts().unitWorkInfo().OpenJSBADoc(); }, {QStringLiteral("OpenJSBADoc")}));
    t.add(command(QStringLiteral("GCJSWD2"), [host](const ToolClick&) { host->parts().unitWorkInfo().OpenJSBGDoc(); }, {QStringLiteral("OpenJSBGDoc")}));
    return t;
}

ToolTable BarToolTables::subItems(frmEdit* host)
{
    ToolTable t;
    // The shared rows work on the sheet given here, so FBAddRow on this bar adds to the sub-item
    // grid and the same key on the measures bar adds to the measures grid.
    addSheetRows(t, host, EditorGrid::SubItems);
    t.add(command(QStringLiteral("FBDE"), [host](const ToolClick&) { host->parts().tabTools().showNormFinder(); }, {},
                  {ToolWindows::NormFinder}));
    // The region code is read from the window when the tool is clicked, so a region changed since
    // the table was built is the one passed on.
    t.add(dialog(host, QStringLiteral("FBDQ"), ToolWindows::Region, [host] {
        return QVariantMap{{QStringLiteral("GetCoreCode"), host->region().CoreCode}, {QStringLiteral("GetKind"), 3}};
    }));
    // The key is written three times: for the row, for the command and for its test. All three
    // must stay the same, or the tool would be enabled by the rule of another key.
    t.add(ownCommand(QStringLiteral("FBFY"), host, [host] { host->parts().feeTabPart().onFeeDialogTool(frmEdit::SubItemTab, QStringLiteral("FBFY")); },
                     [host] { return host->parts().feeTabPart().feeToolCanRun(frmEdit::SubItemTab, QStringLiteral("FBFY")); }));
    for (const char* name : {"03QD", "08QD"}) {
        // Each pass makes its own QString, and both lambdas copy it, so the rows do not depend on
        // the loop variable after the loop ends.
        const QString key = QString::fromLatin1(name);
        t.add(ownCommand(key, host, [host, key] { host->parts().measuresPart().onMeasuresTool(frmEdit::SubItemTab, key); },
                         [host, key] { return host->parts().measuresPart().measuresToolCanRun(frmEdit::SubItemTab, key); }));
    }
    t.add(ownCommand(QStringLiteral("FBSetSJ"), host, [host] { host->parts().materialsTab().onAnalysisTool(frmEdit::SubItemTab, QStringLiteral("FBSetSJ")); },
                     [host] { return host->parts().materialsTab().analysisToolReady(frmEdit::SubItemTab, QStringLiteral("FBSetSJ")); }));
    for (const char* name : {"FBPX1", "FBPX2", "FBPX3"}) {
        const QString key = QString::fromLatin1(name);
        t.add(ownCommand(key, host, [host, key] { host->parts().sheetSort().onSortTool(frmEdit::SubItemTab, key); },
                         [host, key] { return host->parts().sheetSort().sortToolCanRun(key); }));
    }
    // No procedures or windows are declared, so this row asks nothing of EditorProvisions.
    t.add(command(QStringLiteral("FBQDLock"), [host](const ToolClick&) { host->parts().tabTools().switchBillLock(); }));
    t.add(command(QStringLiteral("FBJS"), [host](const ToolClick&) { host->parts().sheetCommands().MakeAsJS(); }, {QStringLiteral("MakeAsJS")}));
    // The click makes one call, but the row names three procedures, so the tool depends on all of
    // them being found.
    t.add(command(QStringLiteral("FBXJ"), [host](const ToolClick&) { host->parts().sheetCommands().subtotalThenNextCode(); },
                  {QStringLiteral("InputXJ"), QStringLiteral("MoveRowText"), QStringLiteral("EditCode")}));
    t.add(dialog(host, QStringLiteral("FBSMCoe"), ToolWindows::Explanations));
    // Only the rebar adjustment of the norm system coded 2 (whatever its place in the table); on
    // any other nothing happens.
    t.add(command(QStringLiteral("FBGJ"),
                  [host](const ToolClick&) {
                      if (host->slotRecord().MainSystem() == 2)
                          host->showToolWindow(ToolWindows::Rebar);
                  },
                  {}, {ToolWindows::Rebar}));
    t.add(dialog(host, QStringLiteral("FBSB"), ToolWindows::Equipment));
    // Called by name through the window, so the compiler does not check it: the string in the call
    // and the one in the needs must both match the procedure's real name.
    t.add(command(QStringLiteral("FBCJ"), [host](const ToolClick&) { host->callProcedure("ShowZCFind"); },
                  {QStringLiteral("ShowZCFind")}, {ToolWindows::MainMaterialFinder}));
    t.add(dialog(host, QStringLiteral("FBDRSware"), ToolWindows::TakeoffImport));
    t.add(dialog(host, QStringLiteral("FBDRGJ"), ToolWindows::RebarImport));
    // Both tender tools go through importTender and differ only in the window name, which must be
    // the same in the call and in the row's needs.
    t.add(command(QStringLiteral("FBDRZb"), [host](const ToolClick&) { host->parts().tabTools().importTender(ToolWindows::TenderImport); },
                  {}, {ToolWindows::TenderImport}));
    t.add(command(QStringLiteral("FBdrrzzb"),
                  [host](const ToolClick&) { host->parts().tabTools().importTender(ToolWindows::RizhaoTenderImport); }, {},
                  {ToolWindows::RizhaoTenderImport}));
    t.add(dialog(host, QStringLiteral("FBFindSJ"), ToolWindows::KeyItems));
    t.add(dialog(host, QStringLiteral("FBBD"), ToolWindows::PriceComparison));
    t.add(help(host, QStringLiteral("FBHelp"), kSubItemHelp));
    // CaleTypeFS and CaleTypeZS are two settings of one switch: false for the first, true for the
    // second.
    t.add(command(QStringLiteral("CaleTypeFS"), [host](const ToolClick&) { host->parts().tabTools().switchCalculationType(false); }));
    t.add(command(QStringLiteral("CaleTypeZS"), [host](const ToolClick&) { host->parts().tabTools().switchCalculationType(true); }));
    t.add(command(QStringLiteral("13QD"), [host](const ToolClick&) { host->parts().tabTools().switchBillStandard(2); }));
    t.add(command(QStringLiteral("FBHB"), [host](const ToolClick&) { host->parts().tabTools().ChangeRowSystem(); },
                  {QStringLiteral("ChangeRowSystem")}));
    // Any key starting with "Part" lands here. The part's name is taken from the tool's caption,
    // not from its key, so changing a caption changes what AddPart receives.
    t.add(prefixCommand(QStringLiteral("Part"),
                        [host](const ToolClick& c) { host->parts().sheetCommands().AddPart(PartNameOfCaption(c.caption)); },
                        {QStringLiteral("AddPart")}));
    // Known keys with no command of their own on this bar. A key that gains a command has to leave
    // this list, so that it does not have two rows.
    addInert(t, {"FBYSKind", "FBQDType", "CaleType", "FBPX", "PBBT", "FBJYDE", "FBDR", "FBInsertRow", "FBCopy", "FBCut"});
    return t;
}

ToolTable BarToolTables::measures(frmEdit* host)
{
    ToolTable t;
    addSheetRows(t, host, EditorGrid::Measures);
    t.add(dialog(host, QStringLiteral("CSFL"), ToolWindows::MeasureRates));
    t.add(help(host, QStringLiteral("CSHelp"), kMeasureHelp));
    t.add(command(QStringLiteral("CSFind"), [host](const ToolClick&) { host->parts().tabTools().openMeasureRatePage(); }));
    // The same handler serves the 03QD and 08QD tools of the sub-item bar; the tab passed along
    // tells it which bar was clicked.
    for (const char* name : {"CSGet", "CSGetLY", "CSKind1", "CSKind2"}) {
        const QString key = QString::fromLatin1(name);
        t.add(ownCommand(key, host, [host, key] { host->parts().measuresPart().onMeasuresTool(frmEdit::MeasureTab, key); },
                         [host, key] { return host->parts().measuresPart().measuresToolCanRun(frmEdit::MeasureTab, key); }));
    }
    // Being inert holds for this bar only: FBXJ, FBSMCoe, FBCJ, FBDQ and FBFY have working rows in
    // subItems().
    addInert(t, {"FBXJ", "PBPX", "PBBT", "FBSMCoe", "FBCJ", "FBDQ", "FBFY", "FBInsertRow", "FBCopy", "FBCut", "CSKind",
                 "FBJYDE", "FBDR"});
    return t;
}

ToolTable BarToolTables::otherItems(frmEdit* host)
{
    ToolTable t;
    t.add(dialog(host, QStringLiteral("QTXMK"), ToolWindows::OtherItemsLibrary));
    t.add(dialog(host, QStringLiteral("QTGetExcel"), ToolWindows::OtherItemsExcel,
                 [] { return QVariantMap{{QStringLiteral("GetWindowKind"), 0}}; }));
    ToolCommand total = command(QStringLiteral("QTTotal"), [host](const ToolClick&) { host->parts().tabTools().otherItemsTotal(); });
    // Without a window this answers false, where ownCommand's rows answer true: the total depends
    // on the state of a real window.
    total.canRun = [host] { return host && host->parts().tabTools().canTotalOtherItems(); };
    t.add(total);
    t.add(command(QStringLiteral("QTBZ"), [host](const ToolClick&) { host->parts().tabTools().otherItemsRemarks(); }));
    t.add(help(host, QStringLiteral("QTHelp"), kOtherItemsHelp));
    t.add(ownCommand(QStringLiteral("QTGet"), host, [host] { host->parts().measuresPart().onMeasuresTool(frmEdit::OtherItemsTab, QStringLiteral("QTGet")); },
                     [host] { return host->parts().measuresPart().measuresToolCanRun(frmEdit::OtherItemsTab, QStringLiteral("QTGet")); }));
    t.add(ownCommand(QStringLiteral("QTMX"), host, [host] { host->parts().otherItems().onOtherItemDetailsTool(frmEdit::OtherItemsTab, QStringLiteral("QTMX")); },
                     [host] { return host->parts().otherItems().canRunOtherItemDetailsTool(QStringLiteral("QTMX")); }));
    return t;
}

ToolTable BarToolTables::materials(frmEdit* host)
{
    ToolTable t;
    // A command on the materials grid that changes the unit work.
    const auto onGrid = [host](const char* key, std::function<void(materials::MaterialsGrid&)> change) {
        // `change` is copied into the row and handed to changeMaterials at each click, so it must
        // hold no reference to anything local to this function.
        return command(QString::fromLatin1(key), [host, change](const ToolClick&) { host->parts().tabTools().changeMaterials(change); });
    };
    t.add(dialog(host, QStringLiteral("CJXXJ"), ToolWindows::InformationPrices));
    t.add(command(QStringLiteral("CJJSTZ"), [host](const ToolClick&) { host->parts().tabTools().settlementAdjustment(); }, {},
                  {ToolWindows::SettlementAdjustment}));
    t.add(command(QStringLiteral("CJSystem"), [host](const ToolClick&) { host->parts().tabTools().resetMarketPrices(); }));
    t.add(command(QStringLiteral("CJXJ"), [host](const ToolClick&) { host->parts().materialsTab().ShowCJSelectXJ(); }));
    t.add(dialog(host, QStringLiteral("SelectOne"), ToolWindows::MaterialFilter));
    t.add(onGrid("SelectAll", [](materials::MaterialsGrid& m) { m.SelectAllCJ(); }));
    t.add(onGrid("ClearAll", [](materials::MaterialsGrid& m) { m.ClearAllCJ(); }));
    // CJSelectCol and CJClear call the same method and differ only in its argument, 1 or 2.
    t.add(onGrid("CJSelectCol", [](materials::MaterialsGrid& m) { m.MarkCJCol(1); }));
    t.add(onGrid("CJClear", [](materials::MaterialsGrid& m) { m.MarkCJCol(2); }));
    t.add(dialog(host, QStringLiteral("CJZLCD"), ToolWindows::MaterialOrigins));
    // The building area is read from the slot record at the click, so the index window gets the
    // current figure.
    t.add(dialog(host, QStringLiteral("CJZB"), ToolWindows::MaterialIndex, [host] {
        return QVariantMap{{QStringLiteral("GetJZMJ"), host->slotRecord().BuildingArea}};
    }));
    t.add(help(host, QStringLiteral("CJHelp"), kMaterialsHelp));
    // Makes eight exact keys, CJDEJ_0 to CJDEJ_7. A tool CJDEJ_8 would find no row until the limit
    // is raised.
    for (int n = 0; n <= 7; ++n) {
        const QString key = QStringLiteral("CJDEJ_%1").arg(n);
        t.add(command(key, [host, key](const ToolClick&) {
            // The code is worked out at the click from the key and the region's present base code,
            // then captured by value, so the change handed to changeMaterials needs neither the
            // window nor the key.
            const QString code = BasePriceCodeOfTool(key, host->region().BaseCode);
            host->parts().tabTools().changeMaterials([code](materials::MaterialsGrid& m) { m.FillCJDQPrice(code); });
        }));
    }
    // These keys and the two of the next loop belong to the same part but to different handlers,
    // each with its own test. A key moved from one loop to the other changes both its command and
    // the rule that enables it.
    for (const char* name : {"CJSaveAs", "CJGet", "CJRefresh", "CJTB", "CJTBHy"}) {
        const QString key = QString::fromLatin1(name);
        t.add(ownCommand(key, host, [host, key] { host->parts().materialsTab().onMarketPricesTool(frmEdit::MaterialsTab, key); },
                         [host, key] { return host->parts().materialsTab().marketPricesToolCanRun(key); }));
    }
    for (const char* name : {"CJCoe", "CJModifyZC"}) {
        const QString key = QString::fromLatin1(name);
        t.add(ownCommand(key, host, [host, key] { host->parts().materialsTab().onAnalysisTool(frmEdit::MaterialsTab, key); },
                         [host, key] { return host->parts().materialsTab().analysisToolReady(frmEdit::MaterialsTab, key); }));
    }
    // The plain CJDEJ does nothing, while the numbered keys above do the work. Rows match the
    // whole key here, so it does not catch CJDEJ_3.
    addInert(t, {"CJZY", "CJFind", "CJSavetoDB", "CJSelect", "CJFilter", "CJDEJ"});
    return t;
}

ToolTable BarToolTable(int bar, frmEdit* host)
{
    // Bar 5 and any number out of range get an empty table, not an error.
    switch (bar) {
    case 0: return BarToolTables::information(host);
    case 1: return BarToolTables::subItems(host);
    case 2: return BarToolTables::measures(host);
    case 3: return BarToolTables::otherItems(host);
    case 4: return BarToolTables::materials(host);
    default: return {};
    }
}

ToolProvisions EditorProvisions()
{
    ToolProvisions have;
    // Looks the name up in Qt's meta-objects, so only signals, slots and invokable methods are
    // found; an ordinary C++ method is not. No instance is needed. Case counts and parameters do
    // not, so any overload of that name is enough.
    have.hasProcedure = [](const QString& procedure) {
        const QByteArray name = procedure.toLatin1();
        QList<const QMetaObject*> classes = EditorParts::classes();
        classes.prepend(&frmEdit::staticMetaObject);
        // Starting at methodOffset() leaves out what a class inherits, so a name that only a Qt
        // base class such as QWidget has, like "close", does not pass as a procedure of the
        // editor.
        for (const QMetaObject* meta : classes)
            for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
                if (meta->method(i).name() == name)
                    return true;
        return false;
    };
    have.hasWindow = [](const QString& window) { return hasWindow(window); };
    return have;
}

}  // namespace editor
