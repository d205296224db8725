/*
 * Turns the rows of a spreadsheet preview into bill, norm, material and title rows of a sheet.
 * PutSpreadsheet runs the whole import: it checks the columns and rows before it changes anything,
 * asks about overwriting, then prepares the sheet, runs the writer for the pricing mode and
 * settles the closing rows, in that order. The writers classify a preview row by its code and
 * write at the sheet's cursor, which prepareSheet has set. PadCodes, StripCodeZero and
 * JoinNameLines change only the preview and are not called by that run, so they have to come
 * before it to affect what is written.
 */
#include "imports/core/SpreadsheetWriters.h"

#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "imports/core/ImportRun.h"
#include "imports/core/ImportTarget.h"
#include "imports/core/SheetPreparation.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"

namespace imports {

namespace SC = SheetColumns;

namespace {

const QChar kEnDash(0x2013);

QString cell(const grid::GridModel& g, int row, int col)
{
    return col >= 0 && col < g.cols() ? g.text(row, col) : QString();
}

// The text without the blanks at its ends; line feeds and other white space stay.
QString trimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

// A column named for an optional value and inside the preview.
bool chosen(const grid::GridModel& g, int col)
{
    return col > 0 && col < g.cols();
}

QString amountText(double value)
{
    return modFuction::FormatNumber(value, editor::setting(editor::kSettingAmountFormat) == 0 ? QStringLiteral("0")
                                                                                             : QStringLiteral("0.00"));
}

// Uses the writers' own classifiers, so that a preview without a row to write ends the import
// before the user is asked about overwriting or the sheet is cut.
bool hasRowsToWrite(const grid::GridModel& preview, const SpreadsheetColumns& c, bool normMode)
{
    for (int r = 1; r < preview.rows(); ++r) {
        const QString code = cell(preview, r, c.code).trimmed();
        const SpreadsheetRowKind kind = normMode ? classifyNormRow(code)
                                                 : classifyBillRow(code, cell(preview, r, c.name).trimmed(), cell(preview, r, c.quantity));
        if (kind != SpreadsheetRowKind::Skipped)
            return true;
    }
    return false;
}

}  // namespace

int columnOfBox(const QString& text)
{
    return checked::roundedIntegerOr<int>(checked::leadingNumberOf(text), -1);
}

bool refusedColumnBeyondPreview(const grid::GridModel& preview, std::initializer_list<int> columns)
{
    for (int col : columns) {
        // Column 0 passes, as it stands for no column, while the -1 that columnOfBox gives for an
        // impossible number gets the first text. The count in the second text leaves out the
        // row-number column: for a preview of six columns it says five.
        if (col >= 0 && col < preview.cols())
            continue;
        const QString text = col < 0 ? QStringLiteral("列号无效，请重新输入列号。")
                                     : QStringLiteral("第%1列超出了表格的列数（%2列），请重新输入列号。").arg(col).arg(preview.cols() - 1);
        ui::MsgBox(text, ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
        return true;
    }
    return false;
}

// The order of the tests decides. A hyphen outweighs length, so a long code with one is never a
// bill. Without a hyphen, length is tested before the letter B: 01B001 is a supplementary bill,
// but 01B001000001 is a bill, and 010101001, with just nine characters, is skipped. The quantity
// cell is not trimmed, so a single blank in it keeps a row without a code from being a title.
SpreadsheetRowKind classifyBillRow(const QString& code, const QString& name, const QString& quantityCell)
{
    using K = SpreadsheetRowKind;
    if (code.isEmpty())
        return !name.isEmpty() && quantityCell.isEmpty() ? K::Title : K::Skipped;
    const bool dash = code.contains(QLatin1Char('-'));
    if (!dash) {
        if (code.startsWith(QStringLiteral("CS")) || code.size() > 9)
            return K::Bill;
        if (code.contains(QLatin1Char('B')) || code.startsWith(QStringLiteral("补")))
            return K::SupplementaryBill;
        return K::Skipped;
    }
    if (code.startsWith(QStringLiteral("补")))
        return K::SupplementaryNorm;
    if (code.startsWith(QStringLiteral("说")) || code.startsWith(QStringLiteral("主")))
        return K::MainMaterial;
    return K::Norm;
}

SpreadsheetRowKind classifyNormRow(const QString& code)
{
    using K = SpreadsheetRowKind;
    if (code.isEmpty())
        return K::Skipped;
    // Tested before the hyphen, so 补12 counts here, while classifyBillRow makes it a supplementary
    // bill. Codes beginning with 说 have no case of their own: with a hyphen they are norms.
    if (code.startsWith(QStringLiteral("补")))
        return K::SupplementaryNorm;
    if (!code.contains(QLatin1Char('-')))
        return K::Skipped;
    if (code.startsWith(QStringLiteral("主")))
        return K::MainMaterial;
    return K::Norm;
}

void replaceEnDashes(grid::GridModel& preview, int codeColumn)
{
    if (codeColumn < 0 || codeColumn >= preview.cols())
        return;
    bool any = false;
    for (int r = 1; r < preview.rows() && !any; ++r)
        any = preview.text(r, codeColumn).contains(kEnDash);
    if (!any)
        return;
    for (int r = 1; r < preview.rows(); ++r) {
        QString code = preview.text(r, codeColumn);
        // The number test leaves other codes as they are: 1–25 becomes 1-25, but 补–1 stays.
        if (code.contains(kEnDash) && modFuction::LeadingNumber(code) > 0)
            preview.setText(r, codeColumn, code.replace(kEnDash, QLatin1Char('-')));
    }
}

void OutQDToMVPX(ImportTarget& target, const grid::GridModel& p, const SpreadsheetColumns& c, int sendIndex)
{
    grid::GridModel& g = target.sheet(sendIndex);
    const int rows = p.rows();
    for (int r = 1; r < rows; ++r) {
        const bool last = r == rows - 1;
        const QString code = cell(p, r, c.code).trimmed();
        const QString name = cell(p, r, c.name).trimmed();
        const QString unit = cell(p, r, c.unit).trimmed();
        const QString quantityCell = cell(p, r, c.quantity);
        const double q = modFuction::LeadingNumber(quantityCell);
        const SpreadsheetRowKind kind = classifyBillRow(code, name, quantityCell);
        // The cursor is the writing position. The cases below move it on, while a skipped preview
        // row leaves it where it is, so skipped rows make no gaps in the sheet.
        const int row = g.row();
        switch (kind) {
        case SpreadsheetRowKind::Skipped: break;
        case SpreadsheetRowKind::Bill:
        case SpreadsheetRowKind::SupplementaryBill: {
            const bool supplementary = kind == SpreadsheetRowKind::SupplementaryBill;
            // A code with a B in it, or beginning 补, is a supplementary bill whatever its length:
            // no library bill has one.
            const bool supplementaryCode = supplementary || code.contains(QLatin1Char('B')) || code.startsWith(QStringLiteral("补"));
            // The fill comes first, so that the file's code, unit and name written below replace
            // whatever it entered. It gets the first nine characters: 010101001001 is passed as
            // 010101001.
            if (!supplementary)
                target.fillOneBill(code.left(9));
            g.setText(row, SC::Code, code);
            g.setText(row, SC::Unit, unit);
            g.setText(row, SC::AuxText, unit);
            if (!supplementary && (code.startsWith(QLatin1Char('B')) || code.startsWith(QStringLiteral("补"))))
                g.setBold(grid::CellRange{row, 0, row, g.cols() - 1}, true);
            g.setText(row, SC::BaseQuantity, numberText(q));
            // The cell-edit handler runs as after a typed quantity, so the text has to be in the
            // cell before the call. The supplementary norm below makes no such call and therefore
            // writes Quantity itself.
            target.afterEdit(sendIndex, row, SC::BaseQuantity);
            QString full = name;
            if (chosen(p, c.features)) {
                // Only blanks are trimmed off, so that a cell beginning with a line feed keeps it
                // between the name and the features. A supplementary item always takes a CR LF of
                // its own before its features, trimmed of every white space.
                const QString raw = p.text(r, c.features);
                if (supplementaryCode)
                    full += QStringLiteral("\r\n") + raw.trimmed();
                else
                    full += (raw.startsWith(QLatin1Char('\n')) ? QString() : QStringLiteral("\r\n")) + trimBlanks(raw);
            }
            g.setText(row, SC::Name, full);
            if (chosen(p, c.price)) {
                const double price = modFuction::LeadingNumber(p.text(r, c.price));
                // The amount is worked out from the unrounded price: 1.234 times 100 gives the
                // unit price 1.23 and the amount 123.40.
                g.setText(row, SC::UnitPrice, modFuction::FormatNumber(price, QStringLiteral("0.00")));
                g.setText(row, SC::Amount, modFuction::FormatNumber(price * q, QStringLiteral("0.00")));
                g.setText(row, SC::CompositePrice, g.text(row, SC::UnitPrice));
                g.setText(row, SC::CompositeAmount, g.text(row, SC::Amount));
            }
            makeNode(g, row, SheetLevel::Bill);
            if (supplementary)
                g.setBold(grid::CellRange{row, 0, row, g.cols() - 1}, true);
            if (!last)
                g.setCurrentCell(std::min(row + 1, g.rows() - 1), SC::Code);
            break;
        }
        case SpreadsheetRowKind::MainMaterial:
        case SpreadsheetRowKind::Norm: {
            if (kind == SpreadsheetRowKind::MainMaterial)
                target.fillOneZC(checked::leadingIntegerOr<qint32>(code.mid(3), 0), row, q);
            else
                target.fillDeInfo(code, static_cast<qint32>(target.mainSystem()), q);  // checked: a SystemCode
            // Read again, because the entry call may have moved the cursor off the row it stood
            // on.
            const int at = g.row();
            g.setText(at, SC::Code, code);
            g.setText(at, SC::Name, name);
            g.setText(at, SC::Check, name.startsWith(QLatin1Char('C')) && code.contains(QLatin1Char('\'')) ? QStringLiteral("1")
                                                                                                    : QStringLiteral("0"));
            // A level already entered is kept, and only a row still without one becomes a norm.
            // This has to be settled before stepPastNode, which goes by the outline level.
            if (g.text(at, SC::Level).isEmpty())
                makeNode(g, at, SheetLevel::Norm);
            if (!last)
                stepPastNode(g);
            break;
        }
        case SpreadsheetRowKind::SupplementaryNorm:
            g.setText(row, SC::Code, code);
            g.setText(row, SC::Name, name);
            g.setText(row, SC::Unit, unit);
            g.setText(row, SC::AuxText, unit);
            g.setText(row, SC::BaseQuantity, numberText(q));
            g.setText(row, SC::Quantity, numberText(q));
            g.setText(row, SC::RowKind, QStringLiteral("9"));
            makeNode(g, row, SheetLevel::Norm);
            stepForwardWithGrowth(g, SheetLevel::Bill);
            break;
        case SpreadsheetRowKind::Title:
            g.setRowData(row, -1);
            g.setText(row, SC::Name, name);
            g.setText(row, SC::RecordId, QStringLiteral("-1"));
            g.setText(row, SC::RowKind, QStringLiteral("7"));
            makeNode(g, row, SheetLevel::Bill);
            g.setBold(grid::CellRange{row, SC::Name}, true);
            stepForwardWithGrowth(g, SheetLevel::Bill);
            break;
        }
    }
    target.fitNameColumn(sendIndex);
    target.renumber();
    target.markChanged();
}

void OutDEToMVPX(ImportTarget& target, grid::GridModel& p, const SpreadsheetColumns& c)
{
    grid::GridModel& g = target.sheet(EditorGrid::SubItems);
    // Has to come before the loop: classifyNormRow looks for a plain hyphen, so 1–25 would be
    // skipped. The caller's preview is changed and stays so.
    replaceEnDashes(p, c.code);
    const long system = target.mainSystem();
    // With these systems the file's code and name replace those of the entry call. With the others
    // a norm keeps what fillDeInfo entered, and a main material takes only its name and price from
    // the file.
    const bool ownCodes = system == 1 || system == 3 || system == 14;
    const int rows = p.rows();
    for (int r = 1; r < rows; ++r) {
        const bool last = r == rows - 1;
        const QString code = cell(p, r, c.code).trimmed();
        const QString name = cell(p, r, c.name).trimmed();
        const QString unit = cell(p, r, c.unit).trimmed();
        const double q = modFuction::LeadingNumber(cell(p, r, c.quantity));
        const bool priced = chosen(p, c.price);
        const double price = priced ? modFuction::LeadingNumber(p.text(r, c.price)) : 0;
        const int row = g.row();
        switch (classifyNormRow(code)) {
        case SpreadsheetRowKind::SupplementaryNorm:
            g.setText(row, SC::Code, code);
            g.setText(row, SC::Name, name);
            g.setText(row, SC::Unit, unit);
            g.setText(row, SC::AuxText, unit);
            g.setText(row, SC::BaseQuantity, numberText(q));
            g.setText(row, SC::Quantity, numberText(q));
            g.setText(row, SC::RowKind, QStringLiteral("9"));
            if (priced) {
                g.setText(row, SC::UnitPrice, numberText(price));
                g.setText(row, SC::Amount, amountText(q * price));
            }
            makeNode(g, row, SheetLevel::Norm);
            stepForwardWithGrowth(g, SheetLevel::Norm);
            break;
        case SpreadsheetRowKind::MainMaterial:
        case SpreadsheetRowKind::Norm: {
            const bool material = code.startsWith(QStringLiteral("主"));
            if (material)
                target.fillOneZC(checked::leadingIntegerOr<qint32>(code.mid(3), 0), row, q);
            else
                target.fillDeInfo(code, static_cast<qint32>(system), q);  // checked: a SystemCode
            const int at = g.row();
            // The file's price is used for main materials here and supplementary norms above; a
            // norm row ignores it.
            if (material) {
                g.setText(at, SC::Name, name);
                if (priced) {
                    g.setText(at, SC::UnitPrice, numberText(price));
                    // Goes by the quantity text that stands in the row after fillOneZC, not by q,
                    // since the entry call may have entered a different quantity.
                    g.setText(at, SC::Amount, amountText(modFuction::LeadingNumber(g.text(at, SC::Quantity)) * price));
                }
            }
            if (ownCodes) {
                g.setText(at, SC::Code, code);
                g.setText(at, SC::Name, name);
                g.setText(at, SC::Check, name.startsWith(QLatin1Char('C')) && code.contains(QLatin1Char('\''))
                                             ? QStringLiteral("1") : QStringLiteral("0"));
            }
            if (!last)
                stepPastNode(g);
            break;
        }
        default: break;
        }
    }
    target.renumber();
    target.markChanged();
}

SpreadsheetOutcome PutSpreadsheet(ImportTarget& target, grid::GridModel& preview, const SpreadsheetColumns& columns)
{
    const bool normMode = target.pricingMode() == 1;
    int tab = target.currentTab();
    if (normMode)
        tab = 1;
    else if (tab != 1 && tab != 2)
        return SpreadsheetOutcome::Nothing;
    const SpreadsheetColumns& c = columns;
    if (refusedColumnBeyondPreview(preview, {c.code, c.name, c.features, c.unit, c.quantity, c.price}))
        return SpreadsheetOutcome::Refused;
    if (preview.rows() < 2 || !hasRowsToWrite(preview, columns, normMode))
        return SpreadsheetOutcome::Nothing;
    target.setTab(tab);
    // The switch may not have taken place; the import then ends before the sheet is touched.
    if (target.currentTab() != tab)
        return SpreadsheetOutcome::Nothing;
    const int sendIndex = tab + 1;
    grid::GridModel& sheet = target.sheet(sendIndex);
    const SheetFill fill = askOverwriteIfHoldsRows(sheet);

    const int level = normMode ? SheetLevel::BaseNormMode : SheetLevel::BaseBillMode;
    const bool written = runImportWrites(target, ScopedImportRun::MainMaterials::Suppressed, [&] {
        // prepareSheet has to precede the writer, which starts at the cursor it sets.
        // settleClosingRows below gets the same row count, because it reckons the appended rows
        // from it; neither writer adds or removes preview rows.
        prepareSheet(sheet, preview.rows(), fill, level);
        if (normMode)
            OutDEToMVPX(target, preview, columns);
        else
            OutQDToMVPX(target, preview, columns, sendIndex);
        settleClosingRows(sheet, preview.rows(), level);
    });
    if (!written)
        return SpreadsheetOutcome::Failed;
    return SpreadsheetOutcome::Written;
}

void PadCodes(grid::GridModel& p, int codeColumn)
{
    if (codeColumn < 1 || codeColumn >= p.cols())
        return;
    for (int r = 1; r < p.rows(); ++r) {
        const QString code = p.text(r, codeColumn);
        // 10101001001 becomes 010101001001. A padded code begins with 0, so a second run leaves it
        // alone.
        if ((code.size() == 10 || code.size() == 11) && code.at(0) >= QLatin1Char('1') && code.at(0) <= QLatin1Char('9'))
            p.setText(r, codeColumn, QLatin1Char('0') + code);
    }
}

void StripCodeZero(grid::GridModel& p, int codeColumn)
{
    if (codeColumn < 1 || codeColumn >= p.cols())
        return;
    for (int r = 1; r < p.rows(); ++r) {
        const QString code = p.text(r, codeColumn);
        // A code without a hyphen keeps its zero: 01-25 becomes 1-25, but 010101001001 is
        // unchanged. Each run takes one zero, so 001-2 first becomes 01-2.
        if (code.contains(QLatin1Char('-')) && code.startsWith(QLatin1Char('0')))
            p.setText(r, codeColumn, code.mid(1));
    }
}

void JoinNameLines(grid::GridModel& p, int codeColumn, int nameColumn)
{
    if (codeColumn < 1 || nameColumn < 1 || codeColumn >= p.cols() || nameColumn >= p.cols())
        return;
    QString carried;
    // Runs from the bottom up, so that a removal does not shift the rows still to be visited and
    // the pieces are gathered before their coded row is reached. With a coded row A above the
    // uncoded B and C, carried holds C, then B and C, and the coded row ends as A, B and C, each
    // followed by a CR LF.
    for (int r = p.rows() - 1; r >= 1; --r) {
        const QString code = p.text(r, codeColumn).trimmed();
        const QString name = p.text(r, nameColumn);
        if (code.isEmpty() && !name.trimmed().isEmpty()) {
            carried = name + QStringLiteral("\r\n") + carried;
            p.removeRows(r);
        } else if (!code.isEmpty()) {
            // A coded row with nothing carried gets its CR LF too. A row with neither code nor
            // name stays, and the carried text passes over it to the next coded row above.
            p.setText(r, nameColumn, name + QStringLiteral("\r\n") + carried);
            carried.clear();
        }
    }
}

}  // namespace imports
