#include "imports/core/PreviewWriters.h"

#include "editor/sheets/SheetColumns.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "imports/core/ImportTarget.h"
#include "imports/core/SheetPreparation.h"
#include "platform/grid/GridModel.h"

#include <algorithm>

namespace imports {

namespace SC = SheetColumns;
using namespace preview;

namespace {

constexpr int kSubItemSheet = EditorGrid::SubItems;
constexpr int kShownHeight = 300;  // twips

struct Row {
    QString code, name, unit;
    double quantity = 0;
};

Row rowOf(const grid::GridModel& p, int r)
{
    const auto cell = [&p, r](int c) { return c < p.cols() ? p.text(r, c) : QString(); };
    return {cell(kCodeCol).trimmed(), cell(kNameCol).trimmed(), cell(kUnitCol).trimmed(),
            modFuction::LeadingNumber(cell(kQuantityCol))};
}

// Norm systems whose file codes and names stand in the sheet instead of the library's.
bool keepsFileCodes(long system)
{
    return system >= 1 && system <= 4;
}

// A supplementary item, written from the file alone: no lookup, no price.
void writeSupplementary(grid::GridModel& g, const Row& row, int addedLevel)
{
    const int r = g.row();
    g.setText(r, SC::Code, row.code);
    g.setText(r, SC::Name, row.name);
    g.setText(r, SC::Unit, row.unit);
    g.setText(r, SC::AuxText, row.unit);
    g.setText(r, SC::BaseQuantity, numberText(row.quantity));
    g.setText(r, SC::Quantity, numberText(row.quantity));
    g.setText(r, SC::RowKind, QStringLiteral("9"));
    makeNode(g, r, SheetLevel::Norm);
    stepForwardWithGrowth(g, addedLevel);
}

// A norm through the entry operation, with the file's code and name where the system keeps them;
// the cursor then passes the rows the norm brought. A file's name that stands in place of another
// library name goes into `namedOtherwise`, when given. Returns the norm's row.
int writeNorm(ImportTarget& target, grid::GridModel& g, const Row& row, QStringList* namedOtherwise = nullptr)
{
    const long system = target.mainSystem();
    target.fillDeInfo(row.code, static_cast<qint32>(system), row.quantity);  // checked: a SystemCode
    const int at = g.row();
    if (keepsFileCodes(system)) {
        const QString library = g.text(at, SC::Name).trimmed();
        if (namedOtherwise && !library.isEmpty() && library != row.name)
            *namedOtherwise << normNamedOtherwise(row.code, row.name, library);
        g.setText(at, SC::Code, row.code);
        g.setText(at, SC::Name, row.name);
    }
    g.setText(at, SC::Check, QStringLiteral("0"));
    if (g.text(at, SC::Level).isEmpty())
        makeNode(g, at, SheetLevel::Norm);
    return at;
}

// A measure bill of the file: its code marked with a leading "c" or "C" before the digits.
bool isMarkedMeasureCode(const QString& code)
{
    return code.size() > 1 && (code.at(0) == QLatin1Char('c') || code.at(0) == QLatin1Char('C')) && code.at(1).isDigit();
}

}  // namespace

QString normNamedOtherwise(const QString& code, const QString& fileName, const QString& libraryName)
{
    return QStringLiteral("%1：%2（定额库：%3）").arg(code, fileName, libraryName);
}

bool isShownRow(const grid::GridModel& preview, int row)
{
    return preview.rowHeight(row) != 0;
}

void setRowShown(grid::GridModel& preview, int row, bool shown)
{
    preview.setRowHeight(row, shown ? kShownHeight : 0);
    preview.setRowHidden(row, !shown);
}

bool isSupplementaryCode(const QString& code)
{
    return code.trimmed().startsWith(QStringLiteral("补"));
}

PreviewWriteResult SwareOutDEToMVPX(ImportTarget& target, const grid::GridModel& p)
{
    PreviewWriteResult result;
    grid::GridModel& g = target.sheet(kSubItemSheet);
    for (int i = 1; i < p.rows(); ++i) {
        if (!isShownRow(p, i))
            continue;
        const Row row = rowOf(p, i);
        if (row.name.isEmpty())
            continue;
        if (isSupplementaryCode(row.code)) {
            writeSupplementary(g, row, SheetLevel::Norm);
        } else {
            writeNorm(target, g, row, &result.normsNamedOtherwise);
            stepPastNode(g);
        }
        ++result.rowsWritten;
    }
    target.renumber();
    target.totalPrice(kSubItemSheet);
    target.markChanged();
    return result;
}

PreviewWriteResult SwareOutQDToMVPX(ImportTarget& target, const grid::GridModel& p, int sendIndex)
{
    PreviewWriteResult result;
    grid::GridModel& g = target.sheet(sendIndex);
    const int rows = p.rows();
    for (int i = 1; i < rows; ++i) {
        if (!isShownRow(p, i))
            continue;
        const Row row = rowOf(p, i);
        if (row.code.isEmpty())
            continue;
        if (isSupplementaryCode(row.code)) {
            writeSupplementary(g, row, SheetLevel::Bill);
        } else if (row.code.contains(QLatin1Char('-'))) {
            writeNorm(target, g, row, &result.normsNamedOtherwise);
            stepPastNode(g);
        } else {
            // A bill is found by the first nine characters of its code; a shorter code is no
            // bill of the library and is named at the end. A measure bill's code is the file's
            // marker and the library's code (c011701001): found by the code without the marker.
            const bool measure = isMarkedMeasureCode(row.code);
            const QString code = measure ? row.code.mid(1) : row.code;
            if (code.size() < 9 || (!measure && code.size() == 9)) {
                result.billCodesNotImported << row.code;
                continue;
            }
            const int r = g.row();
            target.fillOneBill(code.left(9));
            g.setText(r, SC::BaseQuantity, numberText(row.quantity));
            target.afterEdit(sendIndex, r, SC::BaseQuantity);
            // A library code without the file's order number keeps the order the sheet gave it.
            const bool found = checked::leadingIntegerOr<long long>(g.text(r, SC::RecordId), 0) > 0;
            if (code.size() > 9 || !found)
                g.setText(r, SC::Code, code);
            g.setText(r, SC::Name, row.name);
            makeNode(g, r, SheetLevel::Bill);
            if (i < rows - 1)
                g.setCurrentCell(std::min(r + 1, g.rows() - 1), SC::Code);
        }
        ++result.rowsWritten;
    }
    target.fitNameColumn(sendIndex);
    target.renumber();
    target.totalPrice(sendIndex);
    target.markChanged();
    return result;
}

PreviewWriteResult RebarOutDEToMVPX(ImportTarget& target, const grid::GridModel& p)
{
    PreviewWriteResult result;
    grid::GridModel& g = target.sheet(kSubItemSheet);
    int last = 0;
    for (int i = p.rows() - 1; i >= 1 && !last; --i)
        if (!rowOf(p, i).code.isEmpty())
            last = i;
    for (int i = 1; i < p.rows(); ++i) {
        const Row row = rowOf(p, i);
        if (row.code.isEmpty())
            continue;
        // The norm goes into a new row above the current one, never below the rows that close
        // the sheet.
        int r = std::clamp(g.row(), SC::FirstDataRow, g.rows());
        if (const int closing = closingRowsStart(g, sheetClosingMarkers()); closing >= SC::FirstDataRow && r > closing)
            r = closing;
        g.insertRows(r, 1);
        g.setNode(r, true);
        g.setOutlineLevel(r, SheetLevel::Norm);
        g.setCurrentCell(r, SC::Code);
        const int at = writeNorm(target, g, row);
        g.setText(at, SC::Code, row.code);
        g.setText(at, SC::Name, row.name);
        if (i != last) {
            target.afterEdit(kSubItemSheet, at, SC::BaseQuantity);
            g.setCurrentCell(std::min(g.row() + 1, g.rows() - 1), SC::Code);
        }
        ++result.rowsWritten;
    }
    target.renumber();
    target.totalPrice(kSubItemSheet);
    target.markChanged();
    return result;
}

QString notImportedMessage(const QStringList& codes)
{
    if (codes.isEmpty())
        return QString();
    return QStringLiteral("以下%1条清单的编码不足10位，清单库中没有这样的清单，未导入：\n%2")
        .arg(codes.size())
        .arg(codes.join(QLatin1Char('\n')));
}

QString takeoffClosingMessage(const QStringList& notImported, const QStringList& namedOtherwise)
{
    QStringList parts;
    if (!notImported.isEmpty())
        parts << notImportedMessage(notImported);
    if (!namedOtherwise.isEmpty())
        parts << QStringLiteral("以下%1条定额在文件中的名称与定额库中的名称不同，表中写的是文件中的名称，请核对定额号：\n%2")
                     .arg(namedOtherwise.size())
                     .arg(namedOtherwise.join(QLatin1Char('\n')));
    return parts.join(QStringLiteral("\n\n"));
}

}  // namespace imports
