/*
 * Edits the components of one mix or machine shift in a 12-column grid and stores them with the
 * item's price. LoadComposition binds the pane to a parent, a view and a price and fills the grid;
 * later edits change the grid and raise m_changed, and TotalComposition works out a new m_price
 * from it. SaveComposition writes both to the database and clears the flag. It takes the parent
 * from the main grid's row but the table from m_view, so the row passed in has to be the one the
 * pane was loaded for.
 */
#include "libraries/materials/Composition.h"

#include <algorithm>

#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "foundation/modSQL.h"
#include "libraries/data/NormConsumption.h"
#include "libraries/materials/MaterialLibrary.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageBox.h"

namespace matlib {

namespace D = normlib::DSGridColumns;

namespace {

constexpr int kCompositionRows = 50;

// Loading and saving both get their table here, so a save replaces the same rows a load reads. Any
// view other than JX falls to D_CJPB.
QString compositionTable(View view)
{
    return view == View::JX ? QStringLiteral("D_CJJX") : QStringLiteral("D_CJPB");
}

double valueOf(const QString& text)
{
    return checked::leadingNumberOf(text);
}

}  // namespace

CompositionPane::CompositionPane()
{
    normlib::InitDSGrid(m_ds, 1, QString(), QString());
    m_ds.setCols(12);
    m_ds.setRows(kCompositionRows);
}

void CompositionPane::Format(const QString& regionName, const QString& codeName, const grid::GridModel& main)
{
    using A = grid::Alignment;
    struct Col {
        const char* caption;
        A align;
        int widthFrom;  // the main grid column whose width it takes; -1: hidden
    };
    // The entries stand in grid column order. The widths do not follow one for one: column 7 takes
    // the main grid's column 5 and column 8 its column 7.
    const Col cols[12] = {
        {"", A::CenterCenter, 0},        {"系统代号", A::LeftCenter, 1}, {"材机名称及规格", A::LeftCenter, 2},
        {"单位", A::CenterCenter, 3},    {"用量", A::RightCenter, 4},   {"定额用量", A::RightCenter, -1},
        {"单价", A::RightCenter, 6},     {"", A::RightCenter, 5},       {"合价", A::RightCenter, 7},
        {"03定额号", A::LeftCenter, -1}, {"类型", A::LeftCenter, -1},   {"", A::General, -1},
    };
    grid::GridModel::BatchUpdate batch(m_ds);
    if (m_ds.cols() != 12)
        m_ds.setCols(12);
    for (int c = 0; c < 12; ++c) {
        QString caption = QString::fromUtf8(cols[c].caption);
        if (c == D::CorePrice)
            caption = regionName + QStringLiteral("价");
        else if (c == D::SecondCode)
            caption = codeName;
        m_ds.setText(0, c, caption);
        m_ds.setColAlignment(c, cols[c].align);
        m_ds.setFixedAlignment(c, A::CenterCenter);
        // A width of 0, whether from -1 or from a main column without width, also hides the column
        // below.
        int width = cols[c].widthFrom >= 0 ? main.colWidth(cols[c].widthFrom) : 0;
        // The regional price column follows the main grid's even in the base region, where the
        // main grid hides its own: the pane's amounts are made from it.
        if (c == D::CorePrice && width == 0)
            width = main.colWidth(4);
        m_ds.setColWidth(c, std::max(0, width));
        m_ds.setColHidden(c, width <= 0);
    }
}

void CompositionPane::setPrice(const QString& price)
{
    m_price = price;
}

void CompositionPane::LoadComposition(db::Connection& system, View view, long long parentId,
                                      const normlib::RegionRecord& region, const QString& price)
{
    // Set before the read, so after a failed query the pane already belongs to the new parent and
    // counts as unchanged.
    m_view = view;
    m_parent = parentId;
    m_price = price;
    m_changed = false;
    grid::GridModel::BatchUpdate batch(m_ds);
    m_ds.setRows(1);
    m_ds.setRows(kCompositionRows);
    if (parentId <= 0)
        return;
    struct Line {
        long long mateId;
        double number;
    };
    // The lines are gathered first, so the recordset is done with before PutCJToDS works on the
    // same connection.
    std::vector<Line> lines;
    for (db::Recordset rs = system.query(QStringLiteral("SELECT MateID, Number FROM %1 WHERE MixMateID=?").arg(compositionTable(view)),
                                         {parentId});
         !rs.eof(); rs.moveNext())
        lines.push_back({rs.integer(0), rs.number(1)});
    int row = 0;
    for (const Line& l : lines) {
        ++row;
        // Keeps an empty row below the last component: with 50 rows, component 49 meets 49 >= 49
        // and the grid grows to 51, leaving row 50 free.
        if (row >= m_ds.rows() - 1)
            m_ds.setRows(row + 2);
        normlib::PutCJToDS(system, m_ds, row, l.mateId, 0, 1, l.number, l.number, region);
    }
}

std::pair<int, int> CompositionPane::EnterCode(db::Connection& system, int row, const QString& oldText,
                                               const normlib::RegionRecord& region)
{
    if (row < 1 || row >= m_ds.rows())
        return {-1, -1};
    const QString typed = m_ds.text(row, D::Code);
    if (typed == oldText)
        return typed.isEmpty() ? std::pair<int, int>{-1, -1} : std::pair<int, int>{row, D::Number};
    if (typed.trimmed().startsWith(QLatin1Char('*'))) {
        // The compositions keep no item type: a main material would come back as another item.
        m_ds.setText(row, D::Code, oldText);
        ui::Warning(kNoMainMaterialInComposition, kShortTitle);
        return {row, D::Code};
    }
    // Only the number at the start of the text counts. When it gives 0 or less there is no lookup
    // and the old code is put back below.
    const long long code = checked::roundedIntegerOr<long long>(checked::leadingNumberOf(typed), 0);
    bool filled = false;
    if (code > 0) {
        // The row's present quantity is read before the fill and passed in both quantity
        // arguments, so replacing a code keeps it.
        const double quantity = valueOf(m_ds.text(row, D::Number));
        filled = normlib::PutCJToDS(system, m_ds, row, 0, code, 1, quantity, quantity, region);
    }
    if (filled)
        m_changed = true;
    else
        m_ds.setText(row, D::Code, oldText);  // the line stays as it was
    return {row, D::Number};
}

std::pair<int, int> CompositionPane::EnterQuantity(int row, const QString& oldText)
{
    if (row < 1 || row >= m_ds.rows())
        return {-1, -1};
    const QString typed = m_ds.text(row, D::Number);
    if (typed != oldText) {
        normlib::ApplyDSQuantity(m_ds, row, typed);
        m_changed = true;
    }
    if (row + 1 < m_ds.rows())
        return {row + 1, D::Code};
    return {-1, -1};
}

bool CompositionPane::InsertRow()
{
    const bool done = normlib::InsertDSRow(m_ds, D::MateID);
    m_changed = m_changed || done;
    return done;
}

bool CompositionPane::DeleteRow()
{
    const bool done = normlib::DeleteDSRow(m_ds, D::MateID);
    m_changed = m_changed || done;
    return done;
}

void CompositionPane::Copy()
{
    // The copy lives in the pane and LoadComposition leaves it alone, so it can be pasted into
    // another parent's composition.
    m_clip = normlib::CopyDSBody(m_ds);
}

bool CompositionPane::Paste()
{
    if (m_clip.isEmpty()) {
        ui::Warning(kNoComposition, kShortTitle);
        return false;
    }
    // Every copied cell back to its row and column: the grid takes the copied rows' count.
    const int copiedRows = int(m_clip.count(QLatin1Char('\n'))) + 2;
    // Line breaks stand between the copied rows: 59 of them mean 60 rows, and the header makes 61.
    // The grid only grows here.
    if (m_ds.rows() < copiedRows)
        m_ds.setRows(copiedRows);
    normlib::PasteDSBody(m_ds, m_clip);
    m_changed = true;
    return true;
}

bool CompositionPane::TotalComposition(int totalKind)
{
    // A mix always yields a price, so the refusal below can only come from a machine shift, where
    // totalKind has no effect.
    const std::optional<double> price =
        m_view == View::PB ? std::optional<double>(normlib::MixPrice(m_ds, totalKind)) : normlib::MachineShiftPrice(m_ds);
    if (!price) {
        ui::MsgBox(kNoWorkingShifts, ui::Buttons::Ok, ui::Icon::Critical, kShortTitle);
        return false;
    }
    // The box holds text with two decimals and SaveComposition reads its number back from there,
    // so the rounded price is what gets stored.
    m_price = modFuction::FormatNumber(*price, QStringLiteral("0.00"));
    m_changed = true;
    return true;
}

bool CompositionPane::SaveComposition(db::Connection& system, const normlib::RegionRecord& region, grid::GridModel& main,
                                      int mainRow)
{
    // A row outside the main grid gives parent 0, which is refused inside the try so that it is
    // reported like a failed statement.
    const long long parent = mainRow >= 1 && mainRow < main.rows()
                                 ? checked::roundedIntegerOr<long long>(checked::leadingNumberOf(main.text(mainRow, Col::Id)), 0)
                                 : 0;
    const double price = valueOf(m_price);
    try {
        if (parent <= 0)
            throw AppError(3021, QStringLiteral("frmManagerCJ"), QStringLiteral("没有当前的配合比或机械台班。"));
        const QString prices = modSQL::PriceTable(QStringLiteral("D_CJDJ"), region.djCode);
        // Deleting, inserting and pricing share one transaction, because a stop after the DELETE
        // would otherwise leave the parent without components.
        db::Transaction t(system);
        system.execute(QStringLiteral("DELETE FROM %1 WHERE MixMateID=?").arg(compositionTable(m_view)), {parent});
        for (int r = 1; r < m_ds.rows(); ++r) {
            const long long mate = checked::roundedIntegerOr<long long>(valueOf(m_ds.text(r, D::MateID)), 0);
            if (mate == 0)
                continue;  // an empty row between components keeps the ones below it
            system.execute(QStringLiteral("INSERT INTO %1 (MixMateID, MateID, Number) VALUES (?,?,?)").arg(compositionTable(m_view)),
                           {parent, mate, valueOf(m_ds.text(r, D::Number))});
        }
        // When the update changes 0 rows, the parent has no price for this region yet and one is
        // inserted.
        if (system.execute(QStringLiteral("UPDATE %1 SET CorePrice=? WHERE MateID=? AND CoreCode=?").arg(prices),
                           {price, parent, region.coreCode})
            == 0)
            system.execute(QStringLiteral("INSERT INTO %1 (MateID, CoreCode, CorePrice) VALUES (?,?,?)").arg(prices),
                           {parent, region.coreCode, price});
        t.commit();
    } catch (const std::exception& e) {
        ui::Warning(kSaveFailed + QLatin1Char('\n') + errorDescription(e), ui::kProductTitle);
        return false;
    }
    // The main grid and the flag follow only after the commit. A box showing 12.50 gives 12.5
    // here, as trailing zeros are not written.
    main.setText(mainRow, Col::CorePrice, QString::number(price, 'g', 15));
    m_changed = false;
    return true;
}

}  // namespace matlib
