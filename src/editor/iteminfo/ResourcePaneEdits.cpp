// The edits of the item pane's resource grid and the temporary conversion they end in.
#include "editor/commands/CellEdit.h"
#include "editor/commands/CopyList.h"
#include "editor/iteminfo/PaneCells.h"
#include "editor/iteminfo/ResourcePane.h"
#include "editor/materials/InfoCJColumns.h"
#include "editor/materials/MarketPriceFiles.h"
#include "editor/materials/TempConversionFile.h"
#include "editor/pricing/modManagerDE.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "foundation/modSQL.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridFile.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <vector>

namespace iteminfo {

namespace {

namespace CJ = InfoCJColumns;
namespace S = SheetColumns;
namespace SJ = materials::SJColumns;
using namespace panecells;


// A cell's number rounded to a whole number (codes); 0 for a text that is none or too large.
long roundedOf(const QString& text)
{
    return checked::toIntegerOr<long>(std::round(numberOf(text)), 0);
}

QString plain(double value)
{
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 comes out as "0.3", not
    // 0.30000000000000004.
    return QString::number(value, 'g', 15);
}

bool same(double a, double b)
{
    // The tolerance is absolute, so a number that was formatted into a cell and read back still
    // counts as unchanged in AfterEdit.
    return std::fabs(a - b) < 1e-9;
}

QString recordText(const db::Recordset& rs, const char* field)
{
    // A null field gives an empty text. FillOneCJ treats prices differently: there a null becomes
    // "0".
    const QString name = QString::fromLatin1(field);
    return rs.isNull(name) ? QString() : rs.text(name);
}

// The name with its brace mark put or replaced: everything from the first "{" on gives way.
QString withBraceMark(const QString& name, const QString& mark)
{
    // Cutting at the brace before appending keeps marks from piling up: a name ending in "{湿拌}"
    // that is given "{散装干拌}" ends with the new mark only.
    const qsizetype brace = name.indexOf(QLatin1Char('{'));
    return (brace >= 0 ? name.left(brace) : name) + mark;
}

QString describe(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

}  // namespace

// ---- the ready-mix table -------------------------------------------------------------------------

namespace ReadyMixCodes {

bool isLabour(long code)
{
    return code >= 1 && code <= 9;
}

bool isMortar(long code)
{
    // Both ends of each range are exclusive, so the codes are 81001 to 81011 and 81075 to 81114.
    return (code > 81000 && code < 81012) || (code > 81074 && code < 81115);
}

bool isConcrete(long code)
{
    // Exclusive ends again: the codes are 81011 to 81067.
    return code > 81010 && code < 81068;
}

bool isMunicipalMachine(long code)
{
    static constexpr long machines[] = {53007, 54034, 56003, 56006, 56012, 56050, 56051, 56054, 56055, 56063};
    return std::find(std::begin(machines), std::end(machines), code) != std::end(machines);
}

}  // namespace ReadyMixCodes

// ---- coefficient marks and multiples ----------------------------------------------------------------

QString coefficientMark(double labour, double material, double machine)
{
    // Only coefficients other than 1 are listed, in the fixed order labour, material, machine. For
    // 1.2, 1 and 0.9 the result is "<系数:R*1.2,J*0.9>"; when all three are 1 it is empty, which
    // callers take as "no mark".
    QStringList parts;
    const std::pair<const char*, double> values[] = {{"R*", labour}, {"C*", material}, {"J*", machine}};
    for (const auto& [letter, value] : values)
        if (!same(value, 1))
            parts << QString::fromLatin1(letter) + plain(value);
    return parts.isEmpty() ? QString() : QStringLiteral("<系数:") + parts.join(QLatin1Char(',')) + QLatin1Char('>');
}

QString nameWithCoefficientMark(const QString& name, const QString& mark)
{
    // An old mark is cut off together with all that follows it before the new one is appended. An
    // empty mark therefore just removes the old one, which is how ClearCoeMark uses this.
    const qsizetype at = name.indexOf(kMarkStart);
    return (at >= 0 ? name.left(at) : name) + mark;
}

double codeMultiple(const QString& code)
{
    // The multiple is the number after the first "*": "5-1*2" gives 2. A code without a star gives
    // 1.
    const qsizetype star = code.indexOf(QLatin1Char('*'));
    if (star < 0)
        return 1;
    // The sign is dropped and 0 becomes 1, so a multiple cannot turn the totals negative or wipe
    // them out.
    const double m = std::fabs(numberOf(code.mid(star + 1)));
    return m == 0 ? 1 : m;
}

// ---- conversion numbers -------------------------------------------------------------------------

// Watches the two sheets of the unit work for changes of a row's kind or conversion number; while
// there are none, the numbers they hold are known without a scan.
class ResourcePane::NumberWatch {
public:
    // The number the next conversion of `sheet` (grid index `index`) takes.
    long next(grid::GridModel& sheet, int index, grid::GridModel& other, const QString& workFolder)
    {
        // The pointers differ after the user moves to the other sheet, or when a watched grid was
        // destroyed and its watch let go. Both watches are then set anew and the cached numbers
        // are dropped.
        if (!m_sheet.watches(&sheet) || !m_other.watches(&other)) {
            m_sheet.watch(&sheet);
            m_other.watch(&other);
            m_valid = false;
        }
        // A full scan is needed only after something changed. m_max covers the converted sheet;
        // m_held collects the positive numbers of the other sheet's rows whose kind is not 0.
        if (!m_valid || m_index != index) {
            m_index = index;
            m_max = editor::GetMaxOrderNo(sheet, index);
            m_held.clear();
            for (int row = S::FirstDataRow; row < other.rows(); ++row) {
                if (numberOf(other.text(row, S::RowKind)) == 0)
                    continue;
                const long n = roundedOf(other.text(row, S::ConversionFile));
                if (n > 0)
                    m_held.insert(n);
            }
            m_valid = true;
        }
        // Starts above the sheet's highest number and skips those the other sheet holds or that
        // already have a file in the work folder. With a highest number of 4, 5 held by the other
        // sheet and a file for 6, the result is 7. Both sheets share one folder, so a repeated
        // number would overwrite another row's conversion.
        long n = m_max + 1;
        while (m_held.contains(n) || QFileInfo::exists(materials::TempConversionFile::path(workFolder, n)))
            ++n;
        return n;
    }
    // The pane's own writing of a row's kind and number: that number is taken, nothing else changed.
    void ownWrites(bool on) { m_own = on; }
    void taken(long n)
    {
        // The watches were muted while the pane wrote this number, so the maximum is raised by
        // hand. If the cache is not valid there is nothing to raise: the next scan reads the
        // number from the sheet.
        if (m_valid)
            m_max = std::max(m_max, n);
    }

private:
    // One watched grid: any change of a kind or number, rows coming or going, a reset or the
    // grid's end makes the numbers unknown.
    class Watch : public grid::GridObserver {
    public:
        explicit Watch(NumberWatch& owner) : m_owner(owner) {}
        // Unregisters from the grid, which would otherwise go on notifying a destroyed observer.
        ~Watch() { watch(nullptr); }
        bool watches(const grid::GridModel* g) const { return m_grid == g; }
        void watch(grid::GridModel* g)
        {
            // The old grid is left before the new one is joined, so an observer is registered with
            // one grid at a time. Null means watching nothing.
            if (m_grid)
                m_grid->removeObserver(this);
            m_grid = g;
            if (m_grid)
                m_grid->addObserver(this);
        }
        void cellsChanged(const grid::CellRange& range) override
        {
            // TotalDMPrice mutes the watches around its own writes and reports the number through
            // taken(). Without this, each conversion would force a rescan of both sheets.
            if (m_owner.m_own)
                return;
            // The range's columns are put in order first. What counts is whether the range spans
            // the kind or number column, so a change across a whole row also drops the cache.
            const int c1 = std::min(range.col1, range.col2);
            const int c2 = std::max(range.col1, range.col2);
            if ((c1 <= S::RowKind && S::RowKind <= c2) || (c1 <= S::ConversionFile && S::ConversionFile <= c2))
                m_owner.m_valid = false;
        }
        void rowsInserted(int, int) override { m_owner.m_valid = false; }
        void rowsRemoved(int, int) override { m_owner.m_valid = false; }
        void gridReset() override { m_owner.m_valid = false; }
        void gridDestroyed() override
        {
            // The pointer is only forgotten, with no removeObserver, because the grid is going
            // away. A new grid at the same address is then still seen as unwatched by next().
            m_grid = nullptr;
            m_owner.m_valid = false;
        }

    private:
        NumberWatch& m_owner;
        grid::GridModel* m_grid = nullptr;
    };

    // The watch on the sheet being converted; the next one is on the other sheet. The two swap
    // grids when the user changes tabs.
    Watch m_sheet{*this};
    Watch m_other{*this};
    // True while m_max and m_held agree with both grids; next() rescans when it is false.
    bool m_valid = false;
    bool m_own = false;
    // The grid index m_max was read for; asking for another index forces a rescan.
    int m_index = 0;
    long m_max = 0;
    QSet<long> m_held;
};

// Made here, where the number watch is known.
ResourcePane::ResourcePane()
{
    InitCJGrid();
}

// Defaulted here and not in the class, because destroying what m_numbers owns needs the complete
// NumberWatch type.
ResourcePane::~ResourcePane() = default;

// ---- helpers -------------------------------------------------------------------------------------

bool ResourcePane::isTotalRow(int row) const
{
    // Row 0 is the header and does not qualify. The check for an empty id keeps a freshly inserted
    // blank row from being taken for the total row, whatever number an empty text reads as.
    return row >= 1 && row < m_cj.rows() && wholeOf(m_cj.text(row, CJ::ResourceId)) == CJ::TotalRowId
           && !m_cj.text(row, CJ::ResourceId).trimmed().isEmpty();
}

grid::GridModel* ResourcePane::editableSheet()
{
    // Returns null when no editor is attached, nothing is loaded or another tab is in front.
    // Callers must test the result and then check the sheet's current row themselves.
    ItemPaneEditor* e = m_editor.get();
    if (!e || !e->isLoaded())
        return nullptr;
    const int tab = e->Tab();
    // Only the sheets are converted: another tab's grid (the materials above all) is never written.
    if (tab != 1 && tab != 2)
        return nullptr;
    // Grid indexes run one ahead of the tabs: tab 1 is grid 2 and tab 2 is grid 3.
    return &e->pages().vsfEdit(tab + 1);
}

db::Connection* ResourcePane::normConnection()
{
    // Without a positive norm index the first norm system is opened. The result may be null or
    // closed, which FillOneCJ checks.
    return editor::openNormSystem(m_normIndex > 0 ? m_normIndex : 1);
}

void ResourcePane::RefreshCJXH()
{
    // Sequence equals the grid row, so this has to run after rows were inserted or removed.
    for (int r = 1; r < m_cj.rows(); ++r)
        m_cj.setText(r, CJ::Sequence, QString::number(r));
}

// ---- the after-edit ------------------------------------------------------------------------------

QString ResourcePane::valueTheRowHolds(int row, int col, double quantityBefore) const
{
    // Works out what a refused cell goes back to, since the old text is already overwritten. The
    // quantity comes from the caller. The price is recovered from the amount, which has not been
    // recomputed yet: amount 10 at quantity 4 gives 2.50. With no usable amount the regional price
    // stands in, and other columns get an empty text.
    switch (col) {
    case CJ::Quantity: return modFuction::FormatNumber(quantityBefore, kDbQuantity);
    case CJ::Price: {
        const double q = numberOf(m_cj.text(row, CJ::Quantity));
        if (q != 0 && !m_cj.text(row, CJ::Amount).isEmpty())
            return modFuction::FormatNumber(numberOf(m_cj.text(row, CJ::Amount)) / q, kDbPrice);
        return m_cj.text(row, CJ::RegionalPrice);
    }
    default: return QString();
    }
}

void ResourcePane::AfterEdit(int row, int col, double quantityBefore)
{
    // A text that reached the cell without the typing check (a paste, a program's own write) is
    // refused here as typing refuses it: told, the cell given back what the row still holds, and
    // nothing converted or repriced.
    if (row >= 1 && row < m_cj.rows() && !RefusedCellText(row, col, m_cj.text(row, col)).isEmpty()) {
        ui::Warning(editor::kValueOutOfRangeText);
        // This must run before anything recomputes the amount, because the old price is derived
        // from it. If the recovered value is itself refused, the cell is left empty.
        const QString back = valueTheRowHolds(row, col, quantityBefore);
        m_cj.setText(row, col, RefusedCellText(row, col, back).isEmpty() ? back : QString());
        return;
    }
    // Kind 3 shows main materials, which have their own edit, add and delete paths and take no
    // part in the conversion below.
    if (GetShowKind == 3) {
        afterEditMainMaterial(row, col);
        return;
    }
    if (row < 1 || row >= m_cj.rows() || isTotalRow(row))
        return;
    // The amount uses the quantity as shown, without the labour, material and machine
    // coefficients; those are applied only inside TotalDMPrice.
    const auto amount = [this, row] {
        m_cj.setText(row, CJ::Amount,
                     modFuction::FormatNumber(numberOf(m_cj.text(row, CJ::Quantity)) * numberOf(m_cj.text(row, CJ::Price)),
                                              kAmount));
    };
    switch (col) {
    case CJ::Code: {
        // FillOneCJ writes into the grid's current row, not one passed to it, so the cursor has to
        // be on the edited row first.
        m_cj.setCurrentCell(row, CJ::Code);
        switch (FillOneCJ(roundedOf(m_cj.text(row, CJ::Code)))) {
        case FillResult::Filled:
            m_modify = true;
            // The quantity is usually typed next, so the cursor goes there once the resource is
            // filled in.
            m_cj.setCurrentCell(row, CJ::Quantity);
            TotalDMPrice();
            CaleHJ();
            break;
        case FillResult::NotFound:
            ui::Warning(kNoResourceText);
            m_cj.setCurrentCell(row, CJ::Code);
            break;
        // FillOneCJ has already shown its own message, so this case only puts the cursor back.
        case FillResult::Failed: m_cj.setCurrentCell(row, CJ::Code); break;
        }
        break;
    }
    case CJ::Name: {
        const QString name = m_cj.text(row, CJ::Name);
        if (name.isEmpty()) {
            ui::Warning(kEmptyNameText);
            // A resource must keep a name, so the library's name is put back and nothing is
            // converted.
            m_cj.setText(row, CJ::Name, m_cj.text(row, CJ::LibraryName));
            return;
        }
        if (name == m_cj.text(row, CJ::LibraryName))
            return;
        m_cj.setForeColor(grid::CellRange(row, CJ::Name), kRed);
        if (!SaveTempCJ(0, row, name))
            return;  // told; not registered, so not converted either
        m_modify = true;
        TotalDMPrice();
        CaleHJ();
        break;
    }
    case CJ::Quantity: {
        // The quantity is the same as before the edit, perhaps written differently. The amount is
        // refreshed, but m_modify stays as it is and the sheet row is not converted.
        if (same(numberOf(m_cj.text(row, CJ::Quantity)), quantityBefore)) {
            m_cj.setForeColor(grid::CellRange(row, CJ::Quantity), kBlack);
            amount();
            return;
        }
        m_cj.setForeColor(grid::CellRange(row, CJ::Quantity), kRed);
        amount();
        m_modify = true;
        TotalDMPrice();
        CaleHJ();
        break;
    }
    // The amount is quantity times Price, so a base price does not change it; only the conversion
    // and its base totals are computed again.
    case CJ::BasePrice:
        m_modify = true;
        TotalDMPrice();
        break;
    case CJ::Price: {
        // Red marks a price that departs from the regional one. When the two are equal the cell
        // goes black, and the method ends before the temporary list and the conversion.
        if (same(numberOf(m_cj.text(row, CJ::Price)), numberOf(m_cj.text(row, CJ::RegionalPrice)))) {
            m_cj.setForeColor(grid::CellRange(row, CJ::Price), kBlack);
            amount();
            return;
        }
        m_cj.setForeColor(grid::CellRange(row, CJ::Price), kRed);
        amount();
        // Only a row already linked to the temporary list has an entry whose price must follow. If
        // that update fails, the user has been told and the conversion is not made.
        if (numberOf(m_cj.text(row, CJ::TempNumber)) > 0 && !SaveTempCJ(1, row, QString()))
            return;
        m_modify = true;
        TotalDMPrice();
        CaleHJ();
        break;
    }
    default: break;
    }
}

ResourcePane::FillResult ResourcePane::FillOneCJ(long code)
{
    // Works on the current row; callers place the cursor beforehand. Quantity and NormQuantity are
    // not written, so a row whose code is changed keeps them.
    const int r = m_cj.row();
    if (r < 1 || r >= m_cj.rows() || isTotalRow(r))
        return FillResult::NotFound;
    try {
        db::Connection* conn = normConnection();
        if (!conn || !conn->isOpen()) {
            ui::Warning(QStringLiteral("定额库不能打开，材机无法查找。"));
            return FillResult::Failed;
        }
        // A code that does not fit 32 bits becomes 0 instead of wrapping round to some other
        // resource's code.
        const qint32 sysCode = checked::toIntegerOr<qint32>(code, 0);
        const modSQL::Query q = modSQL::SQLCJBySysCode(GetCoreCode, GetBaseCoreCode, GetDJCode, sysCode);
        db::Recordset rs = conn->query(q.sql, q.params);
        // Nothing in the row has been written yet, so an unknown code leaves the other cells as
        // they were.
        if (rs.eof())
            return FillResult::NotFound;
        const auto price = [&rs](const char* field) {
            const QString name = QString::fromLatin1(field);
            return rs.isNull(name) ? QStringLiteral("0") : modFuction::FormatNumber(rs.number(name), kDbPrice);
        };
        m_cj.setText(r, CJ::Sequence, QString::number(r));
        m_cj.setText(r, CJ::Code, recordText(rs, "SysCode"));
        m_cj.setText(r, CJ::Name, recordText(rs, "Name"));
        m_cj.setText(r, CJ::Size, QString());
        m_cj.setText(r, CJ::Unit, recordText(rs, "Unit"));
        m_cj.setText(r, CJ::BasePrice, price("CorePriceZ"));
        m_cj.setText(r, CJ::RegionalPrice, price("CorePrice"));
        // The price in use starts out equal to the regional price, which is why the price cell can
        // go back to black below.
        m_cj.setText(r, CJ::Price, price("CorePrice"));
        m_cj.setText(r, CJ::ResourceId, recordText(rs, "ID"));
        // A second copy of the name that later edits are compared with, and that is put back when
        // the name is emptied.
        m_cj.setText(r, CJ::LibraryName, recordText(rs, "Name"));
        // The row now stands for a library resource, so its link to an entry of the temporary list
        // is cut.
        m_cj.setText(r, CJ::TempNumber, QString());
        m_cj.setText(r, CJ::Kind, recordText(rs, "Kind"));
        // The row stands for this resource now: its ID is what the conversion rolls up.
        m_cj.setRowData(r, rs.integer(QStringLiteral("ID")));
        m_cj.setForeColor(grid::CellRange(r, CJ::Name), kBlack);
        m_cj.setForeColor(grid::CellRange(r, CJ::Price), kBlack);
        return FillResult::Filled;
    } catch (const std::exception& e) {
        ui::Warning(QStringLiteral("材机库读取失败：") + describe(e));
        return FillResult::Failed;
    }
}

void ResourcePane::AddOneCJ(int row)
{
    if (GetShowKind == 3) {
        addMainMaterialRow(row);
        return;
    }
    if (row < 1 || row >= m_cj.rows() || isTotalRow(row))
        return;
    // The new row goes in above the original, which moves to row + 1; the copy is therefore read
    // from there.
    m_cj.insertRows(row, 1);
    for (int c = 1; c < m_cj.cols(); ++c) {
        m_cj.setText(row, c, m_cj.text(row + 1, c));
        m_cj.setForeColor(grid::CellRange(row, c), m_cj.cellForeColor(row + 1, c));
    }
    // The row data carries the resource ID that TotalDMPrice reads as MateID; copying the cells
    // alone would not bring it along.
    m_cj.setRowData(row, m_cj.rowData(row + 1));
    // The copy was not part of the norm, so it has no norm quantity; the ready-mix calculations
    // start from that column.
    m_cj.setText(row, CJ::NormQuantity, QString());
    RefreshCJXH();
    m_modify = true;
    TotalDMPrice();
    CaleHJ();
}

void ResourcePane::DelOneCJ(int row)
{
    if (GetShowKind == 3) {
        deleteMainMaterialRow(row);
        return;
    }
    if (row < 1 || row >= m_cj.rows() || isTotalRow(row))
        return;
    // The rows below move up by one, so the sequence is renumbered before the conversion file is
    // written from the grid.
    m_cj.removeRows(row, 1);
    RefreshCJXH();
    m_modify = true;
    TotalDMPrice();
    CaleHJ();
}

// ---- the temporary materials list ----------------------------------------------------------------

bool ResourcePane::SaveTempCJ(int kind, int row, const QString& name)
{
    // Kind 1 updates the prices of an entry the row is already linked to; any other kind finds or
    // adds an entry for the given name. False means the caller must not go on to convert; when a
    // file is the cause, the user has been told.
    ItemPaneEditor* e = m_editor.get();
    if (!e || row < 1 || row >= m_cj.rows() || isTotalRow(row))
        return false;
    const QString workFolder = e->slotRecord().WorkFolder;
    const QString listPath = materials::TempMaterialList::path(workFolder);
    const QString scPath = QDir(workFolder).filePath(UnitWorkFiles::SC);
    // Shows the reason and gives back false, so each failure can be reported and returned in one
    // statement.
    const auto refuse = [](const QString& what, const QString& path, const QString& why) {
        ui::Warning(what + QLatin1Char('\n') + QDir::toNativeSeparators(path) + QLatin1Char('\n') + why);
        return false;
    };
    // Both files are read before anything is written: an unreadable one registers nothing.
    grid::GridModel list;
    QString error;
    if (!materials::loadTempMaterialGrid(listPath, list, &error))
        return refuse(QStringLiteral("临时材机文件不能读取，材机未登记："), listPath, error);
    grid::GridModel sc;
    // The market price file is optional: when it is absent the step at the end is skipped, and
    // this is not an error.
    const bool hasSC = QFileInfo(scPath).isFile();
    if (hasSC) {
        const grid::FileResult read = grid::GridFile::load(scPath, sc);
        if (!read)
            return refuse(QStringLiteral("市场价文件不能读取，材机未登记："), scPath, read.error);
    }

    // The entry's number is its row in the list. Row 0 is the header, so 0 can mean "none yet".
    long number = 0;
    if (kind == 1) {
        // The stored link must still point into the list, from 1 to rows - 1. A stale number is
        // refused, as it would otherwise write outside the list.
        number = wholeOf(m_cj.text(row, CJ::TempNumber));
        if (number < 1 || number >= list.rows())
            return refuse(QStringLiteral("临时材机文件中没有这项材机，价格未保存："), listPath,
                          QStringLiteral("序号 %1").arg(number));
        list.setText(static_cast<int>(number), CJ::Price, plain(numberOf(m_cj.text(row, CJ::Price))));
        list.setText(static_cast<int>(number), CJ::RegionalPrice, plain(numberOf(m_cj.text(row, CJ::RegionalPrice))));
    } else {
        const long code = roundedOf(m_cj.text(row, CJ::Code));
        const QString unit = m_cj.text(row, CJ::Unit);
        // A material with the same code, unit and name is reused, so typing the same name twice
        // adds no second entry. The loop stops at the first match, and the prices stored there
        // stay as they are.
        for (int r = 1; r < list.rows() && number == 0; ++r)
            if (roundedOf(list.text(r, CJ::Code)) == code && list.text(r, CJ::Unit) == unit
                && list.text(r, CJ::Name) == name)
                number = r;
        if (number == 0) {
            // The new entry takes the first index past the end: a list of 5 rows, header included,
            // gives number 5 and grows to 6. The list has the pane's column layout, so cells are
            // copied column by column, and the name passed in is written last.
            number = list.rows();
            list.setRows(list.rows() + 1);
            for (int c = 1; c < CJ::Count; ++c)
                list.setText(static_cast<int>(number), c, m_cj.text(row, c));
            list.setText(static_cast<int>(number), CJ::Name, name);
        }
    }
    if (!materials::saveTempMaterialGrid(list, listPath, &error))
        return refuse(QStringLiteral("临时材机文件不能写入，材机未登记："), listPath, error);
    // The list holds the material now; only then does the row point at it.
    m_cj.setText(row, CJ::TempNumber, QString::number(number));

    // Market price rows linked to this entry follow its price. The file is written only if some
    // price text really differs. By now the list is saved and the row linked, and both stay so
    // even if this write fails.
    if (hasSC && sc.cols() > SJ::TempLink) {
        bool changed = false;
        const QString price = plain(numberOf(m_cj.text(row, CJ::Price)));
        for (int r = 1; r < sc.rows(); ++r)
            if (wholeOf(sc.text(r, SJ::TempLink)) == number && sc.text(r, SJ::MarketPrice) != price) {
                sc.setText(r, SJ::MarketPrice, price);
                changed = true;
            }
        if (changed) {
            const grid::FileResult saved = grid::GridFile::save(sc, scPath);
            if (!saved)
                return refuse(QStringLiteral("市场价文件不能写入："), scPath, saved.error);
        }
    }
    return true;
}

// ---- the temporary conversion --------------------------------------------------------------------

long ResourcePane::GetMaxOrderNo() const
{
    ItemPaneEditor* e = m_editor.get();
    if (!e || !e->isLoaded())
        return 0;
    const int tab = e->Tab();
    if (tab != 1 && tab != 2)
        return 0;
    const int index = tab + 1;
    // Numbers must be unique across both sheets, so the sheet not in front is passed along as the
    // other one.
    const int other = index == EditorGrid::SubItems ? EditorGrid::Measures : EditorGrid::SubItems;
    if (!m_numbers)
        m_numbers = std::make_unique<NumberWatch>();
    // next() gives a number that is free, so one less is returned and the caller's "+ 1" lands on
    // it. The result may thus be higher than any number in the sheet, when files or the other
    // sheet hold numbers in between.
    return m_numbers->next(e->pages().vsfEdit(index), index, e->pages().vsfEdit(other), e->slotRecord().WorkFolder) - 1;
}

bool ResourcePane::TotalDMPrice()
{
    ItemPaneEditor* e = m_editor.get();
    if (!e || !e->isLoaded())
        return false;
    const auto fail = [](const QString& why) {
        ui::Warning(kConversionFailedText + QLatin1Char('\n') + why, ui::kShortTitle);
        return false;
    };
    try {
        // Which price the resources are rolled up at, decided once per norm-mode unit work.
        int summaryKind = 1;
        if (e->slotRecord().PricingMode == kNormPricing) {
            grid::GridModel& fb = e->pages().vsfEdit(EditorGrid::SubItems);
            const double stored = numberOf(fb.text(S::HeaderRow, S::MarketDifferenceModeCol));
            // A stored 2 means regional prices and a stored 0 means not decided yet: the editor is
            // asked and the answer is kept in the sheet's header row. Any other stored value
            // leaves kind 1, the prices in use.
            if (stored == 2) {
                summaryKind = 2;
            } else if (stored == 0) {
                summaryKind = e->GetHZKind() == 2 ? 2 : 1;
                fb.setText(S::HeaderRow, S::MarketDifferenceModeCol, QString::number(summaryKind));
            }
        }
        const int n = m_cj.rows() - 1;
        const materials::ConversionCoefficients k{numberOf(txtMan), numberOf(txtMate), numberOf(txtMach)};
        if (n < 1)
            return false;
        // Converting from a partial list would write totals that are too low to the sheet, so the
        // method stops before any price is computed.
        if (incomplete())
            return fail(QStringLiteral("定额的材机列得不完整，不能据此换算。"));

        // Grid row r becomes element r - 1, since the grid's row 0 is the header.
        std::vector<modManagerDE::DSLine> lines(static_cast<size_t>(n));
        for (int r = 1; r <= n; ++r) {
            modManagerDE::DSLine& l = lines[static_cast<size_t>(r - 1)];
            l.MateID = checked::toIntegerOr<qint32>(m_cj.rowData(r).toLongLong(), 0);
            l.BasePrice = numberOf(m_cj.text(r, CJ::BasePrice));
            l.RegionPrice = numberOf(m_cj.text(r, summaryKind == 1 ? CJ::Price : CJ::RegionalPrice));
            l.Kind = modFuction::TrimTrailing(m_cj.text(r, CJ::Kind));
            double number = numberOf(m_cj.text(r, CJ::Quantity));
            // The coefficient scales only the copy handed to the totals; the pane keeps the plain
            // quantity. An "AA" row with quantity 2 and a labour coefficient of 1.2 counts as 2.4.
            // The kinds must match those in coefficientOfKind, or the range check would test other
            // numbers than the ones used here.
            if (l.Kind == QLatin1String("AA"))
                number *= k.labour;
            else if (l.Kind == QLatin1String("AB") || l.Kind == QLatin1String("AC") || l.Kind == QLatin1String("BA")
                     || l.Kind == QLatin1String("CA"))
                number *= k.material;
            else if (l.Kind == QLatin1String("AD"))
                number *= k.machine;
            l.Number = number;
            l.Merged = 0;
        }
        modManagerDE::DEPriceTotals t;
        modManagerDE::TotalDEPrice(t, lines, 0, n, 0, QString());
        // The order total, labour, material, machine is that of rows 1 to 4 of the totals grid;
        // showTotals relies on both arrays keeping it.
        const double market[4] = {t.RegionalTotal, t.LabourRegional, t.MaterialRegional, t.MachineRegional};
        const double base[4] = {t.BaseTotal, t.LabourBase, t.MaterialBase, t.MachineBase};
        const auto showTotals = [&](double m) {
            for (int i = 0; i < 4; ++i) {
                m_total.setText(i + 1, TotalGrid::MarketCol, modFuction::FormatNumber(market[i] * m, kAmount));
                m_total.setText(i + 1, TotalGrid::NormCol, modFuction::FormatNumber(base[i] * m, kAmount));
            }
        };
        // The totals are shown before the sheet is looked at, so the pane is up to date even when
        // no sheet row can take them. They are shown again further down, scaled by the code's
        // multiple.
        showTotals(1);

        grid::GridModel* g = editableSheet();
        if (!g)
            return false;
        const int r = g->row();
        if (r < S::FirstDataRow || r >= g->rows())
            return false;
        const QString workFolder = e->slotRecord().WorkFolder;
        QString code = g->text(r, S::Code);
        if (m_modify) {
            const bool converted = wholeOf(g->text(r, S::RowKind)) == static_cast<long>(SheetRowKind::OwnConversions);
            // A row converted before keeps its number and overwrites its own file; only a row
            // without a usable number takes a new one.
            long number = converted ? roundedOf(g->text(r, S::ConversionFile)) : 0;
            if (number < 1)
                number = GetMaxOrderNo() + 1;
            // The file first: a row is marked converted only once its file is there.
            m_cj.setText(0, CJ::Kind, materials::formatConversionCoefficients(k));
            QString error;
            if (!materials::saveConversionGrid(m_cj, materials::TempConversionFile::path(workFolder, number), &error))
                return fail(error);
            // The mark is the final "H" (a library code may hold an "H" of its own).
            if (!converted || !code.endsWith(QLatin1Char('H')))
                code += QLatin1Char('H');
            // The pane's own writes: the row's kind and number (and its colours, which span those
            // columns) leave the numbers known, the one taken added.
            if (m_numbers)
                m_numbers->ownWrites(true);
            g->setText(r, S::Code, code);
            g->setText(r, S::RowKind, rowKindText(SheetRowKind::OwnConversions));
            g->setText(r, S::ConversionFile, QString::number(number));
            if (g->cols() > 1)
                g->setForeColor(grid::CellRange(r, 1, r, g->cols() - 1), kBlack);
            if (m_numbers) {
                m_numbers->ownWrites(false);
                m_numbers->taken(number);
            }
        }
        // The totals are for one norm, and the code may ask for a multiple: with "*2" each of the
        // eight prices is doubled before it is written.
        const double m = codeMultiple(code);
        const std::pair<int, double> prices[] = {
            {S::UnitPrice, t.RegionalTotal},      {S::LabourPrice, t.LabourRegional},
            {S::MaterialPrice, t.MaterialRegional}, {S::MachinePrice, t.MachineRegional},
            {S::BaseUnitPrice, t.BaseTotal},      {S::BaseLabourPrice, t.LabourBase},
            {S::BaseMaterialPrice, t.MaterialBase}, {S::BaseMachinePrice, t.MachineBase}};
        for (const auto& [col, value] : prices)
            g->setText(r, col, modFuction::FormatNumber(value * m, kAmount));
        // The row's prices must be in place first, as the row's own totals are worked out after
        // them.
        e->TotalCurrentPrice(*g, r);
        showTotals(m);
        // Cleared only once everything is written. After an earlier return the flag stays set, so
        // the next run still converts the row.
        m_modify = false;
        e->slotRecord().NeedAnalyse = -1;
        e->slotRecord().NeedSave = -1;
        return true;
    } catch (const std::exception& ex) {
        return fail(describe(ex));
    }
}

void ResourcePane::UndoHS()
{
    ItemPaneEditor* e = m_editor.get();
    grid::GridModel* g = editableSheet();
    if (!e || !g)
        return;
    const int r = g->row();
    if (r < S::FirstDataRow || r >= g->rows())
        return;
    try {
        const long system = wholeOf(g->text(r, S::RowSystem));
        // Without a positive conversion number the row was not converted, so there is nothing to
        // cancel.
        if (roundedOf(g->text(r, S::ConversionFile)) <= 0) {
            ui::Warning(kNotConvertedText);
            return;
        }
        if (!ui::AskYesNo(kCancelConversionQuestion))
            return;
        m_modify = true;
        const QString code = g->text(r, S::Code);
        // Only the mark, the final "H", goes; a row without it was cancelled before or edited by hand.
        if (!code.endsWith(QLatin1Char('H')))
            return;
        // The base quantity may be typed as an expression, so it is evaluated and not just read as
        // a number.
        double quantity = modFuction::EvalExpression(g->text(r, S::BaseQuantity));
        // The code without its last letter is the library code again: "1-5HH" goes back to "1-5H".
        // The norm is then filled in afresh, and if that fails the pane keeps its present list.
        if (!e->FillDeInfo(code.chopped(1), checked::toIntegerOr<qint32>(system, 0), quantity))
            return;
        // Reloads the pane, which still shows the resources of the cancelled conversion.
        FillCJtoVsf(0);
    } catch (const std::exception& ex) {
        ui::Warning(describe(ex));
    }
}

// ---- coefficients --------------------------------------------------------------------------------

bool ResourcePane::applyCoefficients(const QString& labour, const QString& material, const QString& machine,
                                     bool markName)
{
    // The texts are compared, not the numbers, so "1" against "1.0" counts as a change. Unchanged
    // coefficients count as success with no recalculation.
    if (labour == txtMan && material == txtMate && machine == txtMach)
        return true;
    const QString refused = RefusedCoefficients(labour, material, machine);
    if (!refused.isEmpty()) {
        ui::Warning(refused);
        return false;
    }
    // The new values are taken over only after the check, so refused ones leave the old
    // coefficients in force.
    txtMan = labour;
    txtMate = material;
    txtMach = machine;
    // The coefficients are kept, but there is no norm list to price: main materials are shown or
    // the grid holds only its header.
    if (GetShowKind == 3 || m_cj.rows() < 2)
        return true;
    m_modify = true;
    MakeCoeMark(markName);
    TotalDMPrice();
    CaleHJ();
    return true;
}

// ---- numbers out of range ------------------------------------------------------------------------

namespace {

// The coefficient a resource's quantity is priced with, by its kind, as the conversion applies them.
double coefficientOfKind(const QString& kind, double labour, double material, double machine)
{
    // Must stay in step with the kinds in TotalDMPrice. A kind not named here is priced with its
    // plain quantity.
    const QString k = modFuction::TrimTrailing(kind);
    if (k == QLatin1String("AA"))
        return labour;
    if (k == QLatin1String("AB") || k == QLatin1String("AC") || k == QLatin1String("BA") || k == QLatin1String("CA"))
        return material;
    if (k == QLatin1String("AD"))
        return machine;
    return 1;
}

}  // namespace

// Tries out an edit before it is accepted: `typed` stands in for the cell at row and col while all
// other cells are read from the grid. RefusedCoefficients passes row 0 and column -1, which match
// no cell, to test new coefficients alone.
bool ResourcePane::amountsInRange(int row, int col, double typed, double labour, double material, double machine)
{
    // The sheet row the norm prices: its multiple and quantity scale every total.
    double multiple = 1;
    double sheetQuantity = 1;
    if (GetShowKind != 3)
        if (const grid::GridModel* g = editableSheet(); g && g->row() >= S::FirstDataRow && g->row() < g->rows()) {
            multiple = codeMultiple(g->text(g->row(), S::Code));
            // At least 1, so that the unit total itself is tested even when the sheet's quantity
            // is small: 0.5 counts as 1, while -3 counts as 3.
            sheetQuantity = std::max(1.0, std::fabs(numberOf(g->text(g->row(), S::Quantity))));
        }
    const int priceCols[] = {CJ::BasePrice, CJ::RegionalPrice, CJ::Price};
    double sums[3] = {0, 0, 0};
    for (int r = 1; r < m_cj.rows(); ++r) {
        if (isTotalRow(r))
            continue;
        const auto cell = [&](int c) { return r == row && c == col ? typed : numberOf(m_cj.text(r, c)); };
        const double q = cell(CJ::Quantity);
        const double k = GetShowKind == 3 ? 1 : coefficientOfKind(m_cj.text(r, CJ::Kind), labour, material, machine);
        for (int i = 0; i < 3; ++i) {
            const double p = cell(priceCols[i]);
            // Both products are tested because both are used: the pane's amount leaves the
            // coefficient out, the conversion puts it in.
            if (!checked::isAmountInRange(q * p) || !checked::isAmountInRange(q * k * p))
                return false;
            // Absolute values are added so that a negative row cannot cancel a large positive one.
            // The bound then also holds for the labour, material and machine parts taken alone.
            sums[i] += std::fabs(q * k * p);
        }
    }
    for (const double sum : sums)
        if (!checked::isAmountInRange(sum * multiple * sheetQuantity))
            return false;
    return true;
}

QString ResourcePane::RefusedCellText(int row, int col, const QString& text)
{
    // An empty result means the text is accepted. Only the quantity and the three price columns
    // are tested; texts in other columns pass, and so does the total row.
    if (col != CJ::Quantity && col != CJ::BasePrice && col != CJ::RegionalPrice && col != CJ::Price)
        return QString();
    if (row < 1 || row >= m_cj.rows() || isTotalRow(row))
        return QString();
    const std::optional<double> typed = checked::typedNumber(text);
    // The number must be readable before its effect on the totals is tested; the coefficients used
    // are those now in force.
    if (!typed || !amountsInRange(row, col, *typed, numberOf(txtMan), numberOf(txtMate), numberOf(txtMach)))
        return editor::kValueOutOfRangeText;
    return QString();
}

QString ResourcePane::RefusedCoefficients(const QString& labour, const QString& material, const QString& machine)
{
    const std::optional<double> k[] = {checked::typedNumber(labour), checked::typedNumber(material),
                                       checked::typedNumber(machine)};
    // All three must be numbers before they are dereferenced in the range check below.
    for (const std::optional<double>& v : k)
        if (!v)
            return editor::kValueOutOfRangeText;
    if (!amountsInRange(0, -1, 0, *k[0], *k[1], *k[2]))
        return editor::kValueOutOfRangeText;
    return QString();
}

void ResourcePane::MakeCoeMark(bool markName)
{
    if (!markName)
        return;
    grid::GridModel* g = editableSheet();
    if (!g)
        return;
    const int r = g->row();
    if (r < S::FirstDataRow || r >= g->rows())
        return;
    const QString mark = coefficientMark(numberOf(txtMan), numberOf(txtMate), numberOf(txtMach));
    const QString name = g->text(r, S::Name);
    // With all coefficients at 1 and no old mark there is nothing to change. An old mark still
    // goes on to the next step, where the empty mark removes it.
    if (mark.isEmpty() && !name.contains(kMarkStart))
        return;
    g->setText(r, S::Name, nameWithCoefficientMark(name, mark));
}

void ResourcePane::ClearCoeMark()
{
    grid::GridModel* g = editableSheet();
    if (!g)
        return;
    // Goes through the whole sheet in front, not just the current row, but only touches rows of
    // the pane's own conversion kind.
    for (int r = S::FirstDataRow; r < g->rows(); ++r)
        if (wholeOf(g->text(r, S::RowKind)) == static_cast<long>(SheetRowKind::OwnConversions)
            && g->text(r, S::Name).contains(kMarkStart))
            g->setText(r, S::Name, nameWithCoefficientMark(g->text(r, S::Name), QString()));
}

// ---- ready-mix mortar and concrete ---------------------------------------------------------------

void ResourcePane::setQuantity(int row, double value)
{
    // Red marks the quantity as differing from the norm, as a typed change does in AfterEdit.
    m_cj.setText(row, CJ::Quantity, plain(value));
    m_cj.setForeColor(grid::CellRange(row, CJ::Quantity), kRed);
}

// Works in two passes: the first turns mortar rows into tonnes and adds up their volume, the
// second derives labour, water, electricity and mixer from that volume. The order matters because
// the second pass needs the complete sum. The sheet row is converted last and its name marked.
void ResourcePane::MakeYBSJ(int kind)
{
    struct Constants {
        double labour, water, electricity;
        const char* resourceMark;
        const char* rowMark;
    };
    // One line per kind, 1 to 3. The figures are changes per unit of mortar volume: labour and
    // water are added to the norm quantity, electricity replaces it.
    static const Constants table[3] = {{-0.4, 0, 0, "{湿拌}", "{湿拌砂浆}"},
                                       {-0.25, 0.29, 2.15, "{散装干拌}", "{散装干拌砂浆}"},
                                       {-0.16, 0.29, 0, "{袋装干拌}", "{袋装干拌砂浆}"}};
    if (kind < 1 || kind > 3 || GetShowKind == 3 || m_cj.rows() < 2)
        return;
    const Constants& k = table[kind - 1];
    try {
        namespace RM = ReadyMixCodes;
        double volume = 0;
        for (int r = 1; r < m_cj.rows(); ++r) {
            if (isTotalRow(r) || !RM::isMortar(roundedOf(m_cj.text(r, CJ::Code))))
                continue;
            const double quantity = numberOf(m_cj.text(r, CJ::Quantity));
            // A unit other than "t" means the quantity is still a volume. The quantity is
            // multiplied by the density and the prices divided by it, so quantity times price
            // stays the same apart from rounding.
            if (m_cj.text(r, CJ::Unit) != QLatin1String("t")) {
                volume += quantity;
                m_cj.setText(r, CJ::Unit, QStringLiteral("t"));
                m_cj.setText(r, CJ::Quantity, modFuction::FormatNumber(quantity * RM::MortarDensity, QStringLiteral("0.00###")));
                for (int c : {CJ::BasePrice, CJ::RegionalPrice, CJ::Price})
                    m_cj.setText(r, c, modFuction::FormatNumber(numberOf(m_cj.text(r, c)) / RM::MortarDensity, kAmount));
            } else {
                // The row is already in tonnes, so the volume is worked back. Running the command
                // again, or with another kind, thus finds the same volume up to rounding and does
                // not convert twice.
                volume += quantity / RM::MortarDensity;
            }
            const QString name = withBraceMark(m_cj.text(r, CJ::Name), QString::fromUtf8(k.resourceMark));
            m_cj.setText(r, CJ::Name, name);
            m_cj.setForeColor(grid::CellRange(r, CJ::Name), kRed);
            // Comes after the unit and prices were changed, because the temporary list matches on
            // the unit and copies the prices of a new entry.
            if (!SaveTempCJ(0, r, name))
                return;  // told; the grid stays as far as it got, the row is not converted
        }
        // No mortar was found, so the other resources are left alone. Written this way the test
        // also stops on a volume that is not a number.
        if (!(volume > 0))
            return;
        bool electricity = false;
        for (int r = 1; r < m_cj.rows(); ++r) {
            if (isTotalRow(r))
                continue;
            const long code = roundedOf(m_cj.text(r, CJ::Code));
            // The second pass starts from the norm quantity, not the present one, so choosing
            // another kind does not stack one correction on the other.
            const double norm = numberOf(m_cj.text(r, CJ::NormQuantity));
            if (RM::isLabour(code)) {
                // For kind 1, a norm quantity of 10 and a volume of 2 give 10 - 0.4 * 2 = 9.2.
                setQuantity(r, norm + k.labour * volume);
            } else if (code == RM::Water) {
                // Kind 1 has a water figure of 0, which brings the row back to its norm quantity.
                // For kind 2, a norm of 5 and a volume of 2 give 5.58.
                setQuantity(r, norm + k.water * volume);
            } else if (code == RM::Electricity) {
                // The norm quantity plays no part here: a volume of 2 gives 4.3 for kind 2 and 0
                // for the other kinds.
                setQuantity(r, volume * k.electricity);
                electricity = true;
            } else if (code == RM::MortarMixer) {
                // Kind 3 keeps the mixer at its norm quantity; the other two kinds do without it.
                if (kind == 3)
                    m_cj.setText(r, CJ::Quantity, m_cj.text(r, CJ::NormQuantity));
                else
                    setQuantity(r, 0);
            }
        }
        // Only kind 2 uses electricity, so a row for it is added when the norm lists none.
        if (kind == 2 && !electricity) {
            // Above the total row when there is one, else at the end.
            const int at = isTotalRow(m_cj.rows() - 1) ? m_cj.rows() - 1 : m_cj.rows();
            m_cj.insertRows(at, 1);
            // FillOneCJ fills the current row, so the cursor goes to the inserted one. If the
            // lookup does not succeed, the row stays without a quantity.
            m_cj.setCurrentCell(at, CJ::Code);
            if (FillOneCJ(RM::Electricity) == FillResult::Filled && k.electricity != 0)
                setQuantity(at, volume * k.electricity);
            RefreshCJXH();
        }
        m_modify = true;
        TotalDMPrice();
        CaleHJ();
        // The mark on the sheet row's name replaces any earlier brace mark, so changing the kind
        // leaves just the latest one.
        if (grid::GridModel* g = editableSheet(); g && g->row() >= S::FirstDataRow && g->row() < g->rows())
            g->setText(g->row(), S::Name, withBraceMark(g->text(g->row(), S::Name), QString::fromUtf8(k.rowMark)));
    } catch (const std::exception& e) {
        ui::Warning(describe(e));
    }
}

void ResourcePane::MakeSZST()
{
    if (GetShowKind == 3 || m_cj.rows() < 2)
        return;
    try {
        namespace RM = ReadyMixCodes;
        double volume = 0;
        for (int r = 1; r < m_cj.rows(); ++r)
            if (!isTotalRow(r) && RM::isConcrete(roundedOf(m_cj.text(r, CJ::Code)))) {
                // Only the first concrete row counts; the volumes of further ones are not added.
                volume = numberOf(m_cj.text(r, CJ::Quantity));
                break;
            }
        // Without a positive concrete quantity nothing is changed or converted.
        if (!(volume > 0))
            return;
        for (int r = 1; r < m_cj.rows(); ++r) {
            if (isTotalRow(r))
                continue;
            const long code = roundedOf(m_cj.text(r, CJ::Code));
            // Labour is taken from the norm quantity, so repeating the command gives the same
            // result: a norm of 5 and a volume of 4 give 5 - 0.35 * 4 = 3.6. The listed machines
            // drop to 0.
            if (RM::isLabour(code))
                setQuantity(r, numberOf(m_cj.text(r, CJ::NormQuantity)) - 0.35 * volume);
            else if (RM::isMunicipalMachine(code))
                setQuantity(r, 0);
        }
        m_modify = true;
        TotalDMPrice();
        CaleHJ();
        // The sheet's current row is checked again here, since TotalDMPrice's result is not looked
        // at and it may have stopped for want of a valid row.
        if (grid::GridModel* g = editableSheet(); g && g->row() >= S::FirstDataRow && g->row() < g->rows()) {
            g->setText(g->row(), S::Check, QStringLiteral("2"));
            g->setText(g->row(), S::Name, withBraceMark(g->text(g->row(), S::Name), QStringLiteral("{泵送商砼}")));
        }
    } catch (const std::exception& e) {
        ui::Warning(describe(e));
    }
}

// ---- resources picked in the finder --------------------------------------------------------------

void ResourcePane::PutOneCJ(const grid::GridModel& picked)
{
    if (m_cj.rows() < 2 || picked.rows() < 2)
        return;
    try {
        // With the cursor on the header or nowhere, the resources go in from the first data row.
        int p = m_cj.row();
        if (p <= 0)
            p = 1;
        // Each resource is inserted at the same position and pushes the earlier ones down, so the
        // last one picked ends up on top. Row 0 of the picked grid is its header.
        for (int i = 1; i < picked.rows(); ++i) {
            m_cj.insertRows(p, 1);
            m_cj.setCurrentCell(p, CJ::Code);
            // Column 1 of the picked grid holds the code. The cursor was just set to the new row
            // because FillOneCJ fills the current one; a code that is not found leaves that row
            // blank.
            if (FillOneCJ(roundedOf(picked.text(i, 1))) == FillResult::Filled)
                RefreshCJXH();
        }
    } catch (const std::exception&) {
        // The rows inserted so far stay.
    }
}

}  // namespace iteminfo
