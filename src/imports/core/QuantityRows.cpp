/*
 * Turns a takeoff quantity file into a grid and decides what each row means to the import.
 * LoadGclFile reads the grid with its rows shown, FormatGclGrid lays it out, and HideRows hides
 * what belongs to the other sheet. That visibility, kept as row height, is the first thing the
 * classify functions read. The checks before an import and the writers share this classification,
 * so they agree on which rows count. Control values are addressed from the right edge, so extra
 * columns in between do not shift them.
 */
#include "imports/core/QuantityRows.h"

#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "imports/core/PreviewWriters.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QFileInfo>
#include <QDir>
#include <cmath>

namespace imports::quantity {

namespace {

using grid::Alignment;

const QString kSupplementary = QStringLiteral("补");

// A code read as a number: the number at its start, 0 for an empty code or one that begins with
// a letter.
bool readsAsZero(const QString& code)
{
    // Used to spot titles, whose code is empty or starts with no digits, while "010101001" reads
    // as 10101001. A "CS" code reads as 0 as well.
    return modFuction::LeadingNumber(code) == 0;
}

}  // namespace

std::optional<long> takeoffSystem(const QString& numberText)
{
    bool ok = false;
    const QString t = numberText.trimmed();
    const double n = t.toDouble(&ok);
    // These tests guard the array index below: "3" and "3.0" pass, while "3.5", "17" and a
    // not-a-number value are turned away.
    if (!ok || n < 0 || n > 16 || std::floor(n) != n)
        return std::nullopt;
    // Number 3 gives SystemCode 2. Number 16 gives 0, a code of the table, so failure has to be an
    // empty optional and cannot be 0.
    return TakeoffSystemMap[static_cast<size_t>(n)];
}

bool isMeasureCode(const QString& code)
{
    return code.left(2).compare(QStringLiteral("CS"), Qt::CaseInsensitive) == 0 || code.startsWith(QStringLiteral("0117"));
}

int marker(const grid::GridModel& file, int row)
{
    // A cell without a leading number falls back to 0, which is none of the markers, so bill mode
    // skips such a row.
    return checked::leadingIntegerOr<int>(file.text(row, file.cols() - 1), 0);
}

QString takeoffNumberText(const grid::GridModel& file, int row)
{
    return file.text(row, file.cols() - 2);
}

QString readyMixValue(const grid::GridModel& file, int row)
{
    return file.text(row, file.cols() - 3);
}

bool isShown(const grid::GridModel& file, int row)
{
    return isShownRow(file, row);
}

QString LoadGclFile(const QString& path, grid::GridModel& grid)
{
    const QString name = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).isFile())
        return QStringLiteral("找不到工程量文件：%1").arg(name);
    // Loading goes into a local grid that is moved out only after the tests, which keeps the
    // caller's grid intact on failure.
    grid::GridModel loaded;
    if (const grid::FileResult r = grid::GridFile::load(path, loaded); !r)
        return QStringLiteral("工程量文件无法读取：%1\n%2").arg(name, r.error);
    if (loaded.rows() < 1 || loaded.cols() < kMinColumns)
        return QStringLiteral("工程量文件中没有工程量数据：%1").arg(name);
    loaded.setFixedRows(1);
    loaded.setFixedCols(0);
    // The height decides whether a row is shown, so each row needs a non-zero one before HideRows
    // starts hiding.
    for (int r = 0; r < loaded.rows(); ++r)
        loaded.setRowHeight(r, kShownRowHeight);
    grid = std::move(loaded);
    return QString();
}

void FormatGclGrid(grid::GridModel& grid, int tab, qint32 pricingMode)
{
    grid.setEditable(true);
    static const QStringList captions = {QStringLiteral("序号"), QStringLiteral("序号"), QStringLiteral("清单/定额号"),
                                         QStringLiteral("项目名称"), QStringLiteral("单位"), QStringLiteral("定额量"),
                                         QStringLiteral("清单量"), QString(), QStringLiteral("kind")};
    for (int c = 0; c < captions.size() && c < grid.cols(); ++c)
        grid.setText(0, c, captions[c]);
    const int widths[] = {500, 0, 1400, 3000, 600, 1000, 1000};
    const Alignment aligns[] = {Alignment::CenterCenter, Alignment::LeftCenter, Alignment::LeftCenter, Alignment::LeftCenter,
                                Alignment::CenterCenter, Alignment::RightCenter, Alignment::RightCenter};
    for (int c = 0; c < grid.cols(); ++c) {
        // The two arrays hold seven entries, hence the tests on c. Columns from 7 on, the control
        // columns among them, are hidden, but marker() and its neighbours still read their text.
        grid.setColWidth(c, c < 7 ? widths[c] : 0);
        grid.setColHidden(c, c == 1 || c >= 7);
        if (c < 7)
            grid.setColAlignment(c, aligns[c]);
        grid.setFixedAlignment(c, Alignment::CenterCenter);
    }
    HideRows(grid, tab, pricingMode);
}

void HideRows(grid::GridModel& grid, int tab, qint32 pricingMode)
{
    const int rows = grid.rows();
    if (grid.cols() < kMinColumns)
        return;
    const auto hide = [&grid](int r) { setRowShown(grid, r, false); };
    const auto show = [&grid](int r) { setRowShown(grid, r, true); };
    const bool billMode = pricingMode != 1;

    if (tab == 1) {
        for (int r = 1; r < rows; ++r) {
            const int m = marker(grid, r);
            if (m == kMarkerNever) {
                hide(r);
                continue;
            }
            // A measure bill takes its norms off the sub-items with it: the rows down to the next
            // bill or title are hidden. In norm mode only rows marked kMarkerNever are hidden on
            // this tab.
            if (billMode && m == kMarkerBill && isMeasureCode(grid.text(r, kCodeCol))) {
                hide(r);
                int next = r + 1;
                for (; next < rows; ++next) {
                    const int nm = marker(grid, next);
                    if (nm == kMarkerBill || nm == kMarkerTitle)
                        break;
                    hide(next);
                }
                // One is taken off because the loop's ++r follows. With a measure bill in row 2
                // and the next bill in row 5, rows 2 to 4 are hidden, r becomes 4 and row 5 is
                // examined next.
                r = next - 1;
            }
        }
        return;
    }

    for (int r = 1; r < rows; ++r) {
        // A title in the first data row stays with the measures.
        if (rows > 1 && readsAsZero(grid.text(1, kCodeCol)) && marker(grid, 1) != kMarkerNever)
            show(1);
        const int m = marker(grid, r);
        if (m == kMarkerNever) {
            hide(r);
            continue;
        }
        // Norms reached here stay as they are: those under a measure bill remain shown, and those
        // under another bill were already hidden and jumped over by the inner loop.
        if (m != kMarkerBill)
            continue;
        if (isMeasureCode(grid.text(r, kCodeCol))) {
            // The title just above a measure bill is shown with it.
            if (r > 1 && readsAsZero(grid.text(r - 1, kCodeCol)) && !grid.text(r - 1, kNameCol).isEmpty()
                && marker(grid, r - 1) != kMarkerNever)
                show(r - 1);
            continue;
        }
        hide(r);
        int next = r + 1;
        for (; next < rows; ++next) {
            // Unlike on the sub-items, a title does not end the block. The title above a following
            // measure bill is therefore hidden here first and shown again when the loop reaches
            // that bill.
            if (marker(grid, next) == kMarkerBill)
                break;
            hide(next);
        }
        r = next - 1;
    }
}

QString lookupCode(const QString& code)
{
    QString c = code.trimmed();
    // At most one letter goes, and only a capital: "A1-20" becomes "1-20", while "a1-20" stays as
    // it is.
    if (c.startsWith(QLatin1Char('A')) || c.startsWith(QLatin1Char('X')) || c.startsWith(QLatin1Char('J')))
        c.remove(0, 1);
    return c;
}

RowKind classifyBillMode(const grid::GridModel& file, int row)
{
    if (!isShown(file, row))
        return RowKind::Skipped;
    switch (marker(file, row)) {
    case kMarkerBill: return RowKind::Bill;
    case kMarkerTitle: return RowKind::Title;
    case kMarkerNorm: {
        const QString code = file.text(row, kCodeCol).trimmed();
        // The code is tested with its system letter still on, so "A补1" is a plain norm here but a
        // supplementary one in norm mode.
        if (code.startsWith(kSupplementary))
            return RowKind::SupplementaryNorm;
        if (code.startsWith(QStringLiteral("说")) || code.startsWith(QStringLiteral("主")))
            return RowKind::MainMaterial;
        return RowKind::Norm;
    }
    default: return RowKind::Skipped;
    }
}

RowKind classifyNormMode(const grid::GridModel& file, int row)
{
    if (!isShown(file, row))
        return RowKind::Skipped;
    const QString code = file.text(row, kCodeCol).trimmed();
    // The marker counts only for a row without a code. Otherwise the code decides, so this mode
    // yields no Bill.
    if (code.isEmpty())
        return marker(file, row) == kMarkerTitle ? RowKind::Title : RowKind::Skipped;
    if (lookupCode(code).startsWith(kSupplementary))
        return RowKind::SupplementaryNorm;
    if (code.startsWith(QStringLiteral("主")))
        return RowKind::MainMaterial;
    return RowKind::Norm;
}

RowKind classify(const grid::GridModel& file, int row, qint32 pricingMode)
{
    return pricingMode == 1 ? classifyNormMode(file, row) : classifyBillMode(file, row);
}

std::optional<int> firstUnknownTakeoffSystem(const grid::GridModel& file, qint32 pricingMode)
{
    if (file.cols() < kMinColumns)
        return std::nullopt;
    for (int r = 1; r < file.rows(); ++r) {
        // Main materials need no system, as the writers find them by the number inside their code.
        const RowKind kind = classify(file, r, pricingMode);
        // Bill mode keeps the unit work's own system on supplementary norms.
        const bool needsSystem = kind == RowKind::Norm || (kind == RowKind::SupplementaryNorm && pricingMode == 1);
        // The header is row 0, so the index returned is also the data row's number counted from 1,
        // as the refusal message prints it.
        if (needsSystem && !takeoffSystem(takeoffNumberText(file, r)))
            return r;
    }
    return std::nullopt;
}

bool hasRowsToImport(const grid::GridModel& file, qint32 pricingMode)
{
    // In a narrower grid the columns counted from the right would fall on item data, so such a
    // file counts as empty.
    if (file.cols() < kMinColumns)
        return false;
    for (int r = 1; r < file.rows(); ++r)
        if (classify(file, r, pricingMode) != RowKind::Skipped)
            return true;
    return false;
}

}  // namespace imports::quantity
