/*
 * Reads a takeoff database into a preview grid, then writes the grid's shown rows into the
 * editor's sheets. Reading gathers plain records first and fills the grid only after the queries
 * have succeeded; a database error leaves a bare header and a text to tell. The grid is all that
 * passes from reading to writing: its type column marks where a bill's block begins, and a row
 * height of 0 keeps a row from being written. PutTakeoff hides and shows blocks between its two
 * passes, so it changes the preview it is given.
 */
#include "imports/TakeoffImport.h"

#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/jet/ExchangeDb.h"
#include "platform/grid/GridModel.h"
#include "imports/core/ImportRun.h"
#include "imports/core/ImportTarget.h"
#include "imports/core/PreviewWriters.h"
#include "imports/core/SheetPreparation.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <vector>

namespace imports::takeoff {

namespace {

using namespace imports::preview;

// A value as text: NULL is empty.
QString textOf(const db::Recordset& rs, int index)
{
    return rs.isNull(index) ? QString() : rs.text(index);
}

// A quantity field: a number as it stands, a text by its leading number.
QString quantityText(const db::Recordset& rs, int index)
{
    // A NULL keeps this 0 and is formatted as a zero quantity, where textOf would give an empty
    // text.
    double value = 0;
    if (!rs.isNull(index)) {
        const QVariant v = rs.value(index);
        value = v.typeId() == QMetaType::QString ? modFuction::LeadingNumber(v.toString()) : v.toDouble();
    }
    return modFuction::FormatNumber(value, QStringLiteral("0.00#"));
}

// The preview's rows as they are read; the grid is given its size once, at the end.
struct PreviewRow {
    // The type stays empty for a flat norm list, so ShowFBCSRows finds no block in one.
    QString number, code, name, unit, quantity, type;
};
using PreviewRows = std::vector<PreviewRow>;

void headerOnly(grid::GridModel& g)
{
    g = grid::GridModel();
    g.setCols(kColumns);
    g.setRows(1);
    g.setFixedRows(1);
    g.setFixedCols(1);
}

// Record i lands in grid row i + 1, below the header; without records only the header remains. The
// columns after the type stay empty.
void fillGrid(grid::GridModel& g, const PreviewRows& rows)
{
    headerOnly(g);
    g.setRows(static_cast<int>(rows.size()) + 1);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const PreviewRow& row = rows[size_t(i)];
        const int r = i + 1;
        g.setText(r, 0, row.number);
        g.setText(r, kCodeCol, row.code);
        g.setText(r, kNameCol, row.name);
        g.setText(r, kUnitCol, row.unit);
        g.setText(r, kQuantityCol, row.quantity);
        g.setText(r, kTypeCol, row.type);
    }
}

// A flat list of norms: code, name, unit, quantity in that order of the query.
void readNorms(db::Connection& c, const QString& sql, PreviewRows& rows)
{
    int n = 0;
    for (db::Recordset rs = c.query(sql); !rs.eof(); rs.moveNext())
        rows.push_back({QString::number(++n), textOf(rs, 0), textOf(rs, 1), textOf(rs, 2), quantityText(rs, 3), QString()});
}

// The bills, each followed by its norms. A bill's norms are the rows of BillRationCollcet_Cost
// whose bill code equals its code (compared as the Access file compares texts, without regard to
// case), in table order; only bills whose codes begin "0", "c" or "C" have norms listed.
void readBills(db::Connection& c, PreviewRows& rows)
{
    // All norms are gathered before the first bill is read, so a bill costs one hash lookup
    // instead of a query. Both sides of the match are upper-cased: "c011701001" finds rows stored
    // under "C011701001".
    QHash<QString, PreviewRows> normsOf;
    for (db::Recordset rs = c.query(QStringLiteral("SELECT xmbm, DEBH, XMMC, DW, GCL FROM BillRationCollcet_Cost"));
         !rs.eof(); rs.moveNext())
        normsOf[textOf(rs, 0).toUpper()].push_back(
            {QString(), textOf(rs, 1), textOf(rs, 2), textOf(rs, 3), quantityText(rs, 4), QStringLiteral("2")});
    // Only bills are counted: a bill with two norms followed by another bill shows the numbers 1,
    // empty, empty, 2.
    int n = 0;
    for (db::Recordset rs = c.query(QStringLiteral("SELECT XMBM, XMMC, xmtz, DW, GCL FROM billCollect_Cost")); !rs.eof();
         rs.moveNext()) {
        const QString code = textOf(rs, 0);
        // With xmtz empty the name ends in a space; the writers trim it again.
        rows.push_back({QString::number(++n), code, textOf(rs, 1) + QLatin1Char(' ') + textOf(rs, 2), textOf(rs, 3),
                        quantityText(rs, 4), QStringLiteral("1")});
        // An empty code has no first character to read; the null QChar matches none of the three
        // letters, so such a bill is listed without norms.
        const QChar first = code.isEmpty() ? QChar() : code.at(0);
        if (first != QLatin1Char('0') && first != QLatin1Char('c') && first != QLatin1Char('C'))
            continue;
        // The entry is copied, not used up: two bills with the same code each get the full list.
        const auto norms = normsOf.constFind(code.toUpper());
        if (norms != normsOf.cend())
            rows.insert(rows.end(), norms->begin(), norms->end());
    }
}

// A refused or failed reading leaves the laid-out header alone: nothing stale can be imported.
void clearPreview(grid::GridModel& g)
{
    // With the header as its only row, hasShownRows is false for the grid and PutTakeoff gives
    // Nothing.
    headerOnly(g);
    FormatSwareGrid(g);
}

bool isMeasureBill(const QString& code)
{
    // The first letter alone decides which sheet a block goes to; SwareOutQDToMVPX also wants a
    // digit after it before it strips the letter.
    return code.startsWith(QLatin1Char('c')) || code.startsWith(QLatin1Char('C'));
}

}  // namespace

int fileKind(db::Connection& source)
{
    db::Recordset rs = source.query(QStringLiteral("SELECT ProjInfoVal FROM ProjectInfo WHERE ProjInfoCode = 'OM'"));
    if (rs.eof())
        return 0;
    // The fallback -1 matches neither kind: FillSwareData then refuses the file in bill mode and
    // reads BillRationCollcet_Cost in norm mode.
    return checked::roundedIntegerOr<int>(modFuction::LeadingNumber(textOf(rs, 0)), -1);
}

// Sizes the grid only; the captions, widths and hidden columns come from FormatSwareGrid.
void resetPreview(grid::GridModel& g)
{
    g = grid::GridModel();
    g.setCols(kColumns);
    g.setRows(50);
    g.setFixedRows(1);
    g.setFixedCols(1);
}

void FormatSwareGrid(grid::GridModel& g)
{
    // The three arrays describe columns 0 to 4 and belong together: a further visible column needs
    // an entry in each and a higher bound in the loop.
    static const char* const captions[] = {"", "项目编码", "项目名称", "单位", "数量"};
    const int widths[] = {300, 1500, 5000, 600, 1200};
    const grid::Alignment aligns[] = {grid::Alignment::LeftCenter, grid::Alignment::CenterCenter, grid::Alignment::LeftCenter,
                                      grid::Alignment::CenterCenter, grid::Alignment::RightCenter};
    for (int c = 0; c < g.cols(); ++c) {
        if (c < 5) {
            g.setText(0, c, QString::fromUtf8(captions[c]));
            g.setColWidth(c, widths[c]);
            g.setColAlignment(c, aligns[c]);
        } else {
            // The type column is hidden but keeps its texts, since ShowFBCSRows reads the blocks
            // from it.
            g.setColWidth(c, 0);
            g.setColHidden(c, true);
        }
        if (c >= 1)
            g.setFixedAlignment(c, grid::Alignment::CenterCenter);
    }
}

QString FillSwareData(db::Connection& source, qint32 pricingMode, grid::GridModel& preview)
{
    PreviewRows rows;
    try {
        // Asked inside the try, so a missing ProjectInfo table is told like any other bad file.
        // Norm mode takes both kinds, a bill file as a flat list of its norms; bill mode takes
        // kind 0 alone.
        const int kind = fileKind(source);
        if (pricingMode == 1)
            readNorms(source,
                      kind == 1 ? QStringLiteral("SELECT DEBH, XMMC, DW, DEGCL FROM rationCollect_Cost")
                                : QStringLiteral("SELECT DEBH, XMMC, DW, GCL FROM BillRationCollcet_Cost"),
                      rows);
        else if (kind == 0)
            readBills(source, rows);
        else {
            clearPreview(preview);
            return kNormModeOnly;
        }
    } catch (const db::Error& e) {
        clearPreview(preview);
        return kBadFile + QLatin1Char('\n') + e.message();
    }
    fillGrid(preview, rows);
    FormatSwareGrid(preview);
    return QString();
}

QString readTakeoffFile(const QString& path, qint32 pricingMode, grid::GridModel& preview)
{
    const QString name = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).isFile()) {
        clearPreview(preview);
        return kBadFile + QLatin1Char('\n') + QStringLiteral("找不到文件：%1").arg(name);
    }
    try {
        db::ExchangeDb file = db::ExchangeDb::openAccess(path);
        QString error = FillSwareData(file.connection(), pricingMode, preview);
        // FillSwareData does not know the path, so the name is put in after the first line:
        // "kBadFile, reason" becomes "kBadFile, name, reason". kNormModeOnly and the empty success
        // text begin otherwise and pass unchanged.
        if (error.startsWith(kBadFile))
            error.insert(kBadFile.size(), QLatin1Char('\n') + name);
        return error;
    } catch (const db::Error& e) {
        // Errors of opening the file end here; those of the queries were already turned into text
        // by FillSwareData.
        clearPreview(preview);
        return kBadFile + QLatin1Char('\n') + name + QLatin1Char('\n') + e.message();
    }
}

// A block is a type "1" row and the rows up to the next one. With types 1, 2, 2, 1 in rows 1 to 4,
// the first block has end = 4; r is set to 3 and the loop's step lands on the next bill. The
// result does not depend on k.
bool ShowFBCSRows(grid::GridModel& g, int k)
{
    bool measures = false;
    for (int r = 1; r < g.rows(); ++r) {
        if (g.text(r, kTypeCol) != QLatin1String("1"))
            continue;
        const bool measure = isMeasureBill(g.text(r, kCodeCol));
        measures = measures || measure;
        int end = r + 1;
        while (end < g.rows() && g.text(end, kTypeCol) != QLatin1String("1"))
            ++end;
        if (k == 1 && !measure) {
            r = end - 1;
            continue;
        }
        // For k = 1 only measure blocks get this far, so they are hidden; otherwise the other
        // blocks are hidden and the measures shown.
        const bool hide = k == 1 ? measure : !measure;
        for (int b = r; b < end; ++b)
            setRowShown(g, b, !hide);
        r = end - 1;
    }
    return measures;
}

namespace {

// Whether a shown row would be written: one with a code (bill mode) or a name (norm mode).
bool hasShownRows(const grid::GridModel& g, int keyColumn)
{
    // Trimmed because the writers trim too: a cell of blanks counts as empty for both.
    for (int r = 1; r < g.rows(); ++r)
        if (isShownRow(g, r) && !g.text(r, keyColumn).trimmed().isEmpty())
            return true;
    return false;
}

}  // namespace

PutOutcome PutTakeoff(ImportTarget& target, grid::GridModel& preview)
{
    constexpr auto kEditorsMaterials = ScopedImportRun::MainMaterials::LeftToTheEditor;
    if (target.pricingMode() == 1) {
        // Checked before the tab is switched, so an empty preview neither moves the user nor asks
        // about overwriting.
        if (!hasShownRows(preview, kNameCol))
            return PutOutcome::Nothing;
        target.setTab(1);
        // The tab is read back because the switch may not have happened, and the entry operations
        // work on the tab shown.
        if (target.currentTab() != 1)
            return PutOutcome::Nothing;
        grid::GridModel& sheet = target.sheet(EditorGrid::SubItems);
        // The question comes before runImportWrites, while the pointer and the editing state are
        // still the user's.
        const SheetFill fill = askOverwriteIfHoldsRows(sheet);
        QStringList namedOtherwise;
        const bool ok = runImportWrites(target, kEditorsMaterials, [&] {
            prepareSheet(sheet, preview.rows(), fill, SheetLevel::BaseNormMode);
            namedOtherwise = SwareOutDEToMVPX(target, preview).normsNamedOtherwise;
            settleClosingRows(sheet, preview.rows(), SheetLevel::BaseNormMode);
        });
        if (const QString closing = takeoffClosingMessage({}, namedOtherwise); !closing.isEmpty())
            ui::MsgBox(closing, ui::Buttons::Ok, ui::Icon::Information, ui::kProductTitle);
        return ok ? PutOutcome::Written : PutOutcome::Failed;
    }

    QStringList notImported;
    QStringList namedOtherwise;
    bool wrote = false;
    // One sheet: its tab made current, the question, the writes.
    const auto writeSheet = [&](int tab) {
        target.setTab(tab);
        if (target.currentTab() != tab)
            return true;
        // Sheets are numbered one above their tabs: tab 1 writes sheet 2, tab 2 sheet 3.
        grid::GridModel& sheet = target.sheet(tab + 1);
        const SheetFill fill = askOverwriteIfHoldsRows(sheet);
        wrote = true;
        return runImportWrites(target, kEditorsMaterials, [&] {
            prepareSheet(sheet, preview.rows(), fill, SheetLevel::BaseBillMode);
            const PreviewWriteResult written = SwareOutQDToMVPX(target, preview, tab + 1);
            // Both sheets add to the same lists, so one box at the end covers them.
            notImported << written.billCodesNotImported;
            namedOtherwise << written.normsNamedOtherwise;
            settleClosingRows(sheet, preview.rows(), SheetLevel::BaseBillMode);
            // The standard measure items follow the imported measures once: a measure sheet
            // appended to holds them already.
            if (tab == 2 && fill == SheetFill::Replace)
                target.fillCStovsf(0);
        });
    };
    // The measure blocks must be hidden before the first pass, or they would be written into the
    // sub-item sheet. A file of measures alone skips that pass with ok still true.
    const bool measures = ShowFBCSRows(preview, 1);
    bool ok = !hasShownRows(preview, kCodeCol) || writeSheet(1);
    if (ok && measures) {
        // Turns the selection round for the second pass, which is left out when the first one
        // failed.
        ShowFBCSRows(preview, 2);
        ok = writeSheet(2);
    }
    if (const QString closing = takeoffClosingMessage(notImported, namedOtherwise); !closing.isEmpty())
        ui::MsgBox(closing, ui::Buttons::Ok, ui::Icon::Information, ui::kProductTitle);
    // A failure in the second pass gives Failed although the first sheet's rows stay written.
    if (!ok)
        return PutOutcome::Failed;
    return wrote ? PutOutcome::Written : PutOutcome::Nothing;
}

}  // namespace imports::takeoff
