/*
 * Adds the priced rows of a norm-mode sheet into a grid of fee classes, then shows those totals as
 * bold summary rows beneath the sheet's last named row. TotalDEFY drives the run: it lets
 * TotalJYAZ insert increase rows where the main system calls for them, loads the template, adds
 * every counted sheet row to one total row, saves the page and ends with InputQFXJ. Inserted rows
 * carry a marker number in the RecordId column, by which the next run finds and removes them
 * before it writes new ones. Grid row 0 of the totals takes everything when fees are combined;
 * otherwise feeClassOf and FeeClassRows choose a row from 1 on. KillFY deletes the saved fee
 * pages.
 */
#include "editor/pricing/NormModeFees.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <array>
#include <vector>

#include "editor/pricing/PricingCells.h"
#include "editor/pricing/QFTotals.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"

namespace pricing {

namespace C = SheetColumns;
namespace T = TotalFYColumns;

namespace {

constexpr long kInstallationSystem = 5;
constexpr long kRepairSystem = 15;
constexpr long kFileAccessError = 75;

// Gives the shortest text that reads back as the same double, so a sum written to a cell and read
// again loses nothing: 0.1 + 0.2 becomes 0.30000000000000004, not 0.3.
QString fullPrecision(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString pagePath(const QString& folder, const QString& page)
{
    return folder + QLatin1Char('/') + page;
}

// A failed load throws, so callers go on only with a loaded grid; neither GetQFRow nor TotalDEFY
// catches it.
void loadTemplate(grid::GridModel& total, const QString& templatePath)
{
    const grid::FileResult result = grid::GridFile::load(templatePath, total);
    if (!result)
        throw AppError(kFileAccessError, QStringLiteral("TotalDEFY"), result.error);
}

// The rows of the fee classes of a loaded TotalFY, looked up as GetQFRow does (the upper row of
// two alike), without reading the grid for every sheet row.
class FeeClassRows {
public:
    // Takes a copy of the two key columns at construction; later edits of the grid are not seen by
    // find.
    explicit FeeClassRows(const grid::GridModel& total)
    {
        // Grid row 0 is left out, so entry i of the list stands for grid row i + 1.
        for (int r = 1; r < total.rows(); ++r)
            m_rows.push_back({cellValue(total, r, T::System), cellValue(total, r, T::FeeClass)});
    }
    long find(const FeeClass& c) const
    {
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].first == double(c.system) && m_rows[i].second == double(c.number))
                return long(i) + 1;
        // 0 can mean "not found" because row 0 is never among the rows searched.
        return 0;
    }

private:
    std::vector<std::pair<double, double>> m_rows;
};

// A row inserted into the sheet: a node at level 1 with the marker in its data and column 47.
void insertMarkedRow(grid::GridModel& sheet, int row, RowMarker marker)
{
    // The row that stood here and those below it move down by one, so a caller walking the sheet
    // has to step its own index.
    sheet.insertRows(row, 1);
    const int value = static_cast<int>(marker);
    sheet.setRowData(row, value);
    // This text is what removeMarkerRows compares; a row without it would stay in the sheet at the
    // next run.
    sheet.setText(row, C::RecordId, QString::number(value));
    sheet.setNode(row, true);
    sheet.setOutlineLevel(row, SheetLevel::Norm);
    sheet.setText(row, C::Level, QString::number(SheetLevel::Norm));
}

}  // namespace

// Maps a row's position in the norms to the pair of system and class number that is looked up in
// the totals. Systems 1 and 3 share the classes of system 1; a system without a case gets class 0,
// which finds a row only if the totals list that pair.
FeeClass feeClassOf(long system, long volume, long chapter, long item, long measure, long feeType)
{
    switch (system) {
    case 1:
    case 3: {
        // Volume 9 or measure 2 suggests class 2, but a fee type of 1 or 2 overrules both: system
        // 3, volume 9, fee type 1 gives {1, 1}, while fee type 0 gives {1, 2}.
        long c = (volume == 9 || measure == 2) ? 2 : 1;
        if (feeType == 1)
            c = 1;
        else if (feeType == 2)
            c = 2;
        return {1, c};
    }
    case 14:
        switch (volume) {
        // The limit itself belongs to the second class: item 1708 gives class 1, item 1709 class
        // 2.
        case 1: return {system, item < 1709 ? 1 : 2};
        case 2: return {system, 3};
        case 3: return {system, 4};
        default: return {system, 1};
        }
    case 15:
        switch (volume) {
        // Chapter 9 still gives class 1, chapter 10 gives class 2.
        case 1: return {system, chapter < 10 ? 1 : 2};
        case 2: return {system, 3};
        default: return {system, 1};
        }
    default: return {system, 0};
    }
}

// Returns the grid row of the fee class, or 0 if there is none. It may fill the caller's grid from
// the template as a side effect, and a failed load throws.
long GetQFRow(grid::GridModel& total, const QString& templatePath, long system, long volume, long chapter, long item,
              long measure, long feeType)
{
    const FeeClass c = feeClassOf(system, volume, chapter, item, measure, feeType);
    // A system of 0 in row 1 counts as not loaded, even if the grid has rows.
    const bool empty = total.rows() < 2 || total.cols() < 2 || cellValue(total, 1, T::System) == 0;
    if (empty && QFileInfo(templatePath).isFile())
        loadTemplate(total, templatePath);
    // A grid too narrow to hold the class column has no class to find; this also covers an empty
    // grid whose template does not exist.
    if (total.cols() <= T::FeeClass)
        return 0;
    return FeeClassRows(total).find(c);
}

// Walks from the bottom up, so a removal moves only rows already looked at. Adjacent marked rows
// go in one call: with rows 10 to 12 marked, r = 12, first = 10, three rows are removed and the
// walk goes on at row 9.
void removeMarkerRows(grid::GridModel& sheet, int marker)
{
    grid::GridModel::BatchUpdate batch(sheet);
    int r = sheet.rows() - 1;
    while (r >= C::FirstDataRow) {
        if (cellValue(sheet, r, C::RecordId) != marker) {
            --r;
            continue;
        }
        int first = r;
        while (first - 1 >= C::FirstDataRow && cellValue(sheet, first - 1, C::RecordId) == marker)
            --first;
        sheet.removeRows(first, r - first + 1);
        r = first - 1;
    }
}

// Collects labour and machine of the installation system's rows block by block, and closes a block
// at an explanation or subtotal row with an increase row of one tenth. The sums restart at 0 after
// each such row, whether or not a row was inserted.
void TotalJYAZ(grid::GridModel& sheet, const std::function<void(grid::GridModel&, int)>& priceRow)
{
    try {
        // Done before the combined-fee setting is tested, so that switching the setting off also
        // clears the increase rows of an earlier run.
        removeMarkerRows(sheet, static_cast<int>(RowMarker::BorrowedIncrease));
        if (modFuction::LeadingNumber(sheet.colData(FBSettings::CompositeFeeCol).toString()) != 1)
            return;
        double L = 0, J = 0, L0 = 0, J0 = 0;
        // Reads the four sums by reference, so it must run before they are set back to 0. With L =
        // 200 and J = 100 the row gets labour 20, machine 10 and amount 30; its fee base comes
        // from the base labour alone.
        const auto insertIncrease = [&](int row) {
            insertMarkedRow(sheet, row, RowMarker::BorrowedIncrease);
            // With this system the new row can never be taken for an installation row and be added
            // to a later block.
            sheet.setText(row, C::RowSystem, QStringLiteral("15"));
            sheet.setText(row, C::Name, BorrowedIncreaseName);
            writeFixed(sheet, row, C::Amount, L * 0.1 + J * 0.1);
            writeFixed(sheet, row, C::FeeBase, L0 * 0.1);
            writeFixed(sheet, row, C::LabourAmount, L * 0.1);
            writeFixed(sheet, row, C::MachineAmount, J * 0.1);
            writeFixed(sheet, row, C::BaseAmount, L0 * 0.1 + J0 * 0.1);
            writeFixed(sheet, row, C::BaseLabourAmount, L0 * 0.1);
            writeFixed(sheet, row, C::BaseMachineAmount, J0 * 0.1);
            sheet.setText(row, C::RowKind, rowKindText(SheetRowKind::Norm));
        };
        for (int r = C::FirstDataRow; r < sheet.rows(); ++r) {
            const long kind = cellWhole(sheet, r, C::RowKind);
            if (kind == static_cast<int>(SheetRowKind::Explanation)) {
                if (L + J != 0) {
                    // The new row takes index r and pushes the explanation row to r + 1, which is
                    // why r is stepped before the explanation rows are priced again.
                    insertIncrease(r);
                    ++r;  // the explanation row
                    // Prices the whole run of adjacent explanation rows through the callback, if
                    // one is given, without moving r. The outer loop still visits the rest of the
                    // run, but with the sums at 0 it inserts nothing there.
                    for (int e = r; e < sheet.rows()
                                    && cellWhole(sheet, e, C::RowKind) == static_cast<int>(SheetRowKind::Explanation);
                         ++e)
                        if (priceRow)
                            priceRow(sheet, e);
                }
                L = J = L0 = J0 = 0;
            } else if (kind == static_cast<int>(SheetRowKind::Subtotal)) {
                if (L + J != 0) {
                    insertIncrease(r);
                    ++r;
                }
                L = J = L0 = J0 = 0;
            } else if (cellWhole(sheet, r, C::RowSystem) == kInstallationSystem) {
                L += cellValue(sheet, r, C::LabourAmount);
                J += cellValue(sheet, r, C::MachineAmount);
                L0 += cellValue(sheet, r, C::BaseLabourAmount);
                J0 += cellValue(sheet, r, C::BaseMachineAmount);
            }
        }
    } catch (const std::exception&) {
        // The rows changed so far stay; nothing is told.
    }
}

// Writes the summary rows from the finished totals. A total row whose direct and measure costs are
// both 0 adds no rows.
void InputQFXJ(grid::GridModel& sheet, const grid::GridModel& total, const QString& amountFormat)
{
    grid::GridModel::BatchUpdate batch(sheet);
    // Old summary rows have names too; they must be gone before the last named row is sought, or
    // the new ones would be placed beneath them.
    removeMarkerRows(sheet, static_cast<int>(RowMarker::FeeSummary));
    int i = 0;
    for (int r = sheet.rows() - 1; r >= C::FirstDataRow; --r)
        if (!sheet.text(r, C::Name).isEmpty()) {
            i = r;
            break;
        }
    if (i <= 1)
        return;

    const auto f = [&](int row, int col) { return cellValue(total, row, col); };
    const auto money = [&](double v) { return modFuction::FormatNumber(v, amountFormat); };
    // Inserts the next summary row after i: its system text, name and amounts.
    const auto insert = [&](const QString& system, const QString& name,
                            std::initializer_list<std::pair<int, double>> amounts) {
        // Moves i on to the new row and leaves it there. Successive calls therefore stack
        // downwards in call order, and the lines after a call can address the row just written
        // through i.
        ++i;
        insertMarkedRow(sheet, i, RowMarker::FeeSummary);
        sheet.setBold(grid::CellRange{i, 0, i, sheet.cols() - 1}, true);
        sheet.setText(i, C::RowSystem, system);
        sheet.setText(i, C::Name, name);
        for (const auto& [col, value] : amounts)
            sheet.setText(i, col, money(value));
    };

    for (int row = 0; row < total.rows(); ++row) {
        const QString name = total.text(row, T::ClassName);
        const bool repair = f(row, T::System) == kRepairSystem;
        const double feeClass = f(row, T::FeeClass);
        if (f(row, T::DirectCost) != 0) {
            double x = 0;
            // x is the material left after labour, machine and the borrowed share: 1000 - 300 -
            // 100 - 50 = 550. One percent of it, 5.5, gets a row of its own and is also part of
            // the direct cost row's amount, 1005.5.
            if (repair && feeClass != 3) {
                x = f(row, T::DirectCost) - f(row, T::DirectLabour) - f(row, T::DirectMachine)
                    - f(row, T::BorrowedDirect);
                if (x != 0) {
                    insert(QString(), name + QStringLiteral("修缮项目其他材料费(1%)"), {{C::MaterialAmount, x * 0.01}});
                    // Copies the formatted text rather than formatting again, so both columns of
                    // the row show the same figure.
                    sheet.setText(i, C::Amount, sheet.text(i, C::MaterialAmount));
                }
            } else if (repair && feeClass == 3) {
                // Labour and machine of the borrowed installation items of the classes 1 and 2
                // (their columns 30 and 31): a repair-mode TotalFY row's fed values; zero when the
                // fee step left them empty.
                const double a = total.rows() > 1 ? f(1, T::BorrowedDirect) : 0;
                const double b = total.rows() > 1 ? f(1, T::BorrowedMeasure) : 0;
                const double c = total.rows() > 2 ? f(2, T::BorrowedDirect) : 0;
                const double d = total.rows() > 2 ? f(2, T::BorrowedMeasure) : 0;
                if (a + b > 0)
                    insert(QStringLiteral("15"), BorrowedIncreaseName,
                           {{C::Amount, (a + b) * 0.1}, {C::LabourAmount, a * 0.1}, {C::MachineAmount, b * 0.1},
                            {C::BaseAmount, (c + d) * 0.1}, {C::BaseLabourAmount, c * 0.1},
                            {C::BaseMachineAmount, d * 0.1}, {C::FeeBase, c * 0.1}});
            }
            // Class 2 of system 1 is shown as system 3; every other class shows the system text of
            // its total row.
            const QString system = (feeClass == 2 && f(row, T::System) == 1) ? QStringLiteral("3")
                                                                              : total.text(row, T::System);
            // Material is not kept in the totals, so it is worked out as cost less labour and
            // machine. It leaves out the one percent that the amount includes.
            insert(system, name + QStringLiteral("直接工程费"),
                   {{C::Amount, f(row, T::DirectCost) + x * 0.01},
                    {C::LabourAmount, f(row, T::DirectLabour)},
                    {C::MachineAmount, f(row, T::DirectMachine)},
                    {C::MaterialAmount, f(row, T::DirectCost) - f(row, T::DirectLabour) - f(row, T::DirectMachine)},
                    {C::MainMaterialAmount, f(row, T::DirectMainMaterial)},
                    {C::BaseAmount, f(row, T::DirectBase)},
                    {C::BaseLabourAmount, f(row, T::DirectBaseLabour)},
                    {C::BaseMachineAmount, f(row, T::DirectBaseMachine)},
                    {C::BaseMaterialAmount,
                     f(row, T::DirectBase) - f(row, T::DirectBaseLabour) - f(row, T::DirectBaseMachine)},
                    {C::FeeBase, f(row, T::DirectFeeBase)}});
        }
        if (f(row, T::MeasureCost) != 0) {
            double y = 0;
            if (repair && feeClass != 3) {
                y = f(row, T::MeasureCost) - f(row, T::MeasureLabour) - f(row, T::MeasureMachine)
                    - f(row, T::BorrowedMeasure);
                // A remainder of 0.01 or less, in either direction, gets no row of its own.
                if (std::abs(y) > 0.01) {
                    insert(QString(), name + QStringLiteral("修缮措施项目其他材料费(1%)"),
                           {{C::MaterialAmount, y * 0.01}});
                    sheet.setText(i, C::Amount, sheet.text(i, C::MaterialAmount));
                }
            }
            insert(QStringLiteral("99"), name + QStringLiteral("定额措施费"),
                   {{C::Amount, f(row, T::MeasureCost) + y * 0.01},
                    {C::LabourAmount, f(row, T::MeasureLabour)},
                    {C::MachineAmount, f(row, T::MeasureMachine)},
                    {C::MaterialAmount, f(row, T::MeasureCost) - f(row, T::MeasureLabour) - f(row, T::MeasureMachine)},
                    {C::BaseAmount, f(row, T::MeasureBase)},
                    {C::BaseLabourAmount, f(row, T::MeasureBaseLabour)},
                    {C::BaseMachineAmount, f(row, T::MeasureBaseMachine)},
                    {C::BaseMaterialAmount,
                     f(row, T::MeasureBase) - f(row, T::MeasureBaseLabour) - f(row, T::MeasureBaseMachine)},
                    {C::FeeBase, f(row, T::MeasureFeeBase)}});
        }
    }
}

// Returns false after a warning if the template is missing or has too many rows, and throws
// AppError if loading or saving fails. On success the totals grid, qfTotals, the saved page and
// the summary rows all come from the same sums.
bool TotalDEFY(const NormFeeGrids& grids, const NormFeeFacts& facts, const NormFeeHooks& hooks, QFTotals& qfTotals,
               qint16& combinedFee)
{
    grid::GridModel& sheet = grids.sheet;
    grid::GridModel& total = grids.total;
    if (facts.mainSystem == kInstallationSystem && hooks.TotalJSJ)
        hooks.TotalJSJ(1);
    // Must come before the adding up, since with combined fees the increase rows inserted here are
    // counted like priced rows.
    if (facts.mainSystem == kRepairSystem)
        TotalJYAZ(sheet, hooks.TotalCurrentPrice);
    if (!QFileInfo(facts.templatePath).isFile()) {
        ui::Warning(kTemplateMissingText);
        return false;
    }

    // The template is read aside first: one of more rows than QFTotals holds changes nothing.
    grid::GridModel fresh;
    loadTemplate(fresh, facts.templatePath);
    // The limit protects the later copy, which uses the row number as index into the entries of
    // qfTotals.
    if (fresh.rows() > T::MaxRows) {
        ui::Warning(kTooManyClassesText);
        return false;
    }
    // Widening the grid gives every column that the sums address a cell to be written to.
    if (fresh.cols() < T::Count)
        fresh.setCols(T::Count);
    // Replaces the totals of the last run entirely, so running again starts from the template's
    // values and does not add on top of old sums.
    total = std::move(fresh);
    if (hooks.TotalXJ)
        hooks.TotalXJ(EditorGrid::SubItems);

    const bool combined = modFuction::LeadingNumber(sheet.colData(FBSettings::CompositeFeeCol).toString()) == 1;
    combinedFee = combined ? 1 : 0;
    const bool onlyMarked = modFuction::LeadingNumber(sheet.colData(FBSettings::AnalyseMarkedOnlyCol).toString()) == 1;

    // Labels row 0 as the one class that takes all rows. Main system 14 with works kind 2 gives
    // class 2 and any other kind class 1; the repair system takes the works kind as it is, and the
    // remaining systems keep 0.
    if (combined && total.rows() > 0) {
        total.setText(0, T::System, QString::number(facts.mainSystem));
        QString feeClass = QStringLiteral("0");
        if (facts.mainSystem == 1 || facts.mainSystem == 14)
            feeClass = facts.worksKind == 2 ? QStringLiteral("2") : QStringLiteral("1");
        else if (facts.mainSystem == kRepairSystem)
            feeClass = QString::number(facts.worksKind);
        total.setText(0, T::FeeClass, feeClass);
    }

    // The sums in memory, from each cell's previous value, written back once: the same values as
    // adding into the cell's text row by row, the texts keeping every digit.
    const int totalRows = total.rows();
    std::vector<std::array<double, T::Count>> sums(static_cast<size_t>(totalRows));
    // Marks the cells that received a value. Only these are written back, so names and other texts
    // of the template are not turned into numbers.
    std::vector<std::array<bool, T::Count>> touched(static_cast<size_t>(totalRows));
    for (int t = 0; t < totalRows; ++t) {
        for (int col = 0; col < T::Count; ++col)
            sums[size_t(t)][size_t(col)] = cellValue(total, t, col);
        touched[size_t(t)].fill(false);
    }
    const auto add = [&](int t, int col, double value) {
        sums[size_t(t)][size_t(col)] += value;
        touched[size_t(t)][size_t(col)] = true;
    };

    const FeeClassRows classes(total);
    const int R = sheet.rows();
    for (int r = C::FirstDataRow; r < R; ++r) {
        if (onlyMarked && cellValue(sheet, r, C::Mark) == 0)
            continue;
        // Rows without a code or with kind 0 are not priced rows. Increase rows are written
        // without a code, so they need the marker test below; the summary rows of an earlier run
        // pass neither test and are not counted twice.
        const bool coded = !sheet.text(r, C::Code).isEmpty() && cellValue(sheet, r, C::RowKind) != 0;
        const bool increase = cellValue(sheet, r, C::RecordId) == static_cast<int>(RowMarker::BorrowedIncrease);
        if (!(coded || (combined && increase)))
            continue;
        // Stays 0 with combined fees, which sends every counted row to row 0.
        long t = 0;
        if (!combined) {
            t = classes.find(feeClassOf(cellWhole(sheet, r, C::RowSystem), cellWhole(sheet, r, C::Volume),
                                        cellWhole(sheet, r, C::Chapter), cellWhole(sheet, r, C::Item),
                                        cellWhole(sheet, r, C::MeasureFlag), cellWhole(sheet, r, C::FeeType)));
            // Without combined fees 0 means that the class was not found; the row is skipped, as
            // it would otherwise be added to row 0.
            if (t == 0)
                continue;
        }
        const int target = int(t);
        const auto v = [&](int col) { return cellValue(sheet, r, col); };
        // An after-tax row adds its amount to this column alone; the continue keeps it out of the
        // direct and measure costs.
        if (v(C::RowKind) == static_cast<int>(SheetRowKind::SupplementaryAfterTax)) {
            add(target, T::AfterTax, v(C::Amount));
            continue;
        }
        const bool measure = v(C::MeasureFlag) > 0;
        if (!measure) {
            add(target, T::DirectCost, v(C::Amount));
            add(target, T::DirectLabour, v(C::LabourAmount));
            add(target, T::DirectMachine, v(C::MachineAmount));
            add(target, T::DirectMainMaterial, v(C::MainMaterialAmount));
            add(target, T::DirectBase, v(C::BaseAmount));
            add(target, T::DirectBaseLabour, v(C::BaseLabourAmount));
            add(target, T::DirectBaseMachine, v(C::BaseMachineAmount));
            add(target, T::DirectFeeBase, v(C::FeeBase));
        } else {
            add(target, T::MeasureCost, v(C::Amount));
            add(target, T::MeasureLabour, v(C::LabourAmount));
            add(target, T::MeasureMachine, v(C::MachineAmount));
            add(target, T::MeasureBase, v(C::BaseAmount));
            add(target, T::MeasureBaseLabour, v(C::BaseLabourAmount));
            add(target, T::MeasureBaseMachine, v(C::BaseMachineAmount));
            add(target, T::MeasureFeeBase, v(C::FeeBase));
        }
        // Records the material part of rows from other systems: 500 - 200 - 100 = 200. InputQFXJ
        // subtracts it again, so that its one percent is taken on the repair system's own
        // material. Increase rows carry the repair system and add nothing here.
        if (combined && facts.mainSystem == kRepairSystem && cellWhole(sheet, r, C::RowSystem) != kRepairSystem)
            add(target, measure ? T::BorrowedMeasure : T::BorrowedDirect,
                v(C::Amount) - v(C::LabourAmount) - v(C::MachineAmount));
    }
    {
        grid::GridModel::BatchUpdate batch(total);
        for (int t = 0; t < totalRows; ++t)
            for (int col = 0; col < T::Count; ++col)
                if (touched[size_t(t)][size_t(col)])
                    total.setText(t, col, fullPrecision(sums[size_t(t)][size_t(col)]));
    }

    for (int t = 0; t < totalRows; ++t) {
        QFTotalsEntry& entry = qfTotals.entries[size_t(t)];
        // The entry takes the value as read back from the cell. Entries beyond the last total row
        // are not touched.
        for (int col = T::DirectCost; col <= T::MeasureBaseMachine; ++col)
            *entry.field(col) = cellValue(total, t, col);
        entry.column23 = cellValue(total, t, T::AfterTax);
    }

    // Saved before the summary rows are written: if this fails, the exception leaves the sheet
    // with the summary rows it had.
    const grid::FileResult saved = grid::GridFile::save(total, pagePath(facts.workFolder, UnitWorkFiles::TotalFY));
    if (!saved)
        throw AppError(kFileAccessError, QStringLiteral("TotalDEFY"), saved.error);
    InputQFXJ(sheet, total, facts.amountFormat);
    return true;
}

// Clears the stored fees. Each page is tested for first, so calling it again with the pages gone
// does no harm.
void KillFY(grid::GridModel& sheet, grid::GridModel& feeGrid, qint32 pricingMode, const QString& workFolder)
{
    try {
        const QString fy = pagePath(workFolder, UnitWorkFiles::FY);
        if (QFileInfo(fy).isFile()) {
            // Keeps the top row if there is one; a grid with no rows stays at 0 instead of gaining
            // one.
            feeGrid.setRows(std::min(feeGrid.rows(), 1));
            QFile::remove(fy);
        }
        // Every fee sheet's page goes: a class numbered beyond 11 (or 0, combined fees) keeps no
        // sheet of the old prices either.
        for (int n = 0; n < TotalFYColumns::MaxRows; ++n) {
            const QString page = pagePath(workFolder, UnitWorkFiles::FYn(n));
            if (QFileInfo(page).isFile())
                QFile::remove(page);
        }
        // The size tests make sure that the header cell exists before it is set to 0; in other
        // pricing modes the cell keeps its text.
        if (pricingMode == 1 && sheet.cols() > C::MarketDifferenceModeCol && sheet.rows() > 0)
            sheet.setText(C::HeaderRow, C::MarketDifferenceModeCol, QStringLiteral("0"));
    } catch (const std::exception&) {
        // Pages deleted so far stay deleted.
    }
}

}  // namespace pricing
