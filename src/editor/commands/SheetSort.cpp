/*
 * Reorders the sheets and puts title, subtotal and empty rows among their items. Work runs on a
 * list of light rows that point back into the old sheet by index: the sorts gather items into
 * blocks, order them and flatten them again, while the fill functions take the rows as they stand.
 * Passes over that list then merge rows or insert generated ones. At the end replaceSheet builds a
 * whole new grid from the list, renumbers it and moves it over the old one, so the old sheet must
 * stay unchanged until that last step.
 */
#include "editor/commands/SheetSort.h"

#include "editor/commands/SheetOutline.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/CheckedNumber.h"
#include "foundation/NumberText.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

namespace editor {
namespace {

namespace C = SheetColumns;

// Empty rows a sort leaves after the last item.
constexpr int kEmptyRowsAfter = 19;
// Leading digits of a bill code that name its chapter, counted after a supplementary prefix is
// removed.
constexpr int kChapterDigits = 4;
const QString kSupplementary = QStringLiteral("补");

enum class RowType { Copy, Title, Subtotal, Empty };

// One row of the sheet being built: a row of the old sheet (with some cells rewritten) or a
// generated title, subtotal or empty row.
struct OutRow {
    // Copy rows read their cells from source; the other types have no source and hold only the
    // texts set on them.
    RowType type = RowType::Copy;
    // Row index in the old sheet, or -1 for a generated row.
    int source = -1;
    std::vector<std::pair<int, QString>> cells;  // texts in place of the old row's

    void set(int col, const QString& text)
    {
        // A column has at most one entry, so the last text set is the one that Builder::text
        // finds.
        for (auto& [c, t] : cells)
            if (c == col) {
                t = text;
                return;
            }
        cells.emplace_back(col, text);
    }
};

// Reads rows of the list as if they were already in the sheet and writes the final grid. It keeps
// a reference to the old sheet, not a copy, so its answers hold only while that sheet is
// unchanged.
class Builder {
public:
    explicit Builder(const grid::GridModel& old) : m_old(old) {}

    QString text(const OutRow& row, int col) const
    {
        // A text set on the row wins over the old cell; a generated row without an entry for the
        // column reads as empty.
        for (const auto& [c, t] : row.cells)
            if (c == col)
                return t;
        return row.source >= 0 ? m_old.text(row.source, col) : QString();
    }
    double number(const OutRow& row, int col) const { return modFuction::LeadingNumber(text(row, col)); }
    int level(const OutRow& row) const { return checked::toIntegerOr<int>(number(row, C::Level), 0); }

    // The new sheet: the old one's fixed row, columns and settings, then the rows.
    grid::GridModel build(const std::vector<OutRow>& rows) const
    {
        grid::GridModel out = m_old;
        const int fixed = std::max(1, m_old.fixedRows());
        // The row count goes down to the fixed rows first, which drops the old data rows before
        // room is made for the new ones.
        out.setRows(fixed);
        out.setRows(fixed + static_cast<int>(rows.size()));
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            const OutRow& row = rows[static_cast<size_t>(i)];
            const int r = fixed + i;
            if (row.source >= 0) {
                // Column 0 is the renumbering's; everything else goes with the row.
                out.setRowData(r, m_old.rowData(row.source));
                for (int c = 1; c < m_old.cols(); ++c) {
                    out.setText(r, c, m_old.text(row.source, c));
                    const QColor back = m_old.cellBackColor(row.source, c);
                    if (back.isValid())
                        out.setBackColor({r, c}, back);
                    const QColor fore = m_old.cellForeColor(row.source, c);
                    if (fore.isValid())
                        out.setForeColor({r, c}, fore);
                    if (m_old.cellBold(row.source, c))
                        out.setBold({r, c}, true);
                }
                // Column 0 gets only its back colour here, since its text comes from RefreshXH.
                const QColor back0 = m_old.cellBackColor(row.source, 0);
                if (back0.isValid())
                    out.setBackColor({r, 0}, back0);
            }
            // The replaced texts go in after the copied cells, otherwise the old row's texts would
            // overwrite them.
            for (const auto& [c, t] : row.cells)
                out.setText(r, c, t);
            out.setNode(r, true);
            // The level is read through the replaced cells, so a title moved to another level gets
            // the matching outline level. A negative level counts as 0.
            out.setOutlineLevel(r, std::max(0, level(row)));
            if (row.type == RowType::Title || row.type == RowType::Subtotal) {
                const int marker = static_cast<int>(row.type == RowType::Title ? RowMarker::Title : RowMarker::Subtotal);
                // Generated titles and subtotals carry their marker as row data as well as in the
                // RecordId text set by generated().
                out.setRowData(r, marker);
            }
        }
        return out;
    }

private:
    const grid::GridModel& m_old;
};

OutRow generated(RowType type, const QString& name, int level)
{
    OutRow row;
    row.type = type;
    row.set(C::Level, QString::number(level));
    // An empty row needs nothing but its level; without row kind or record id it is not taken for
    // a title.
    if (type == RowType::Empty)
        return row;
    row.set(C::Name, name);
    row.set(C::RowKind, rowKindText(type == RowType::Title ? SheetRowKind::Title : SheetRowKind::Subtotal));
    row.set(C::RecordId, QString::number(static_cast<int>(type == RowType::Title ? RowMarker::Title : RowMarker::Subtotal)));
    return row;
}

bool lessUtf16(const QString& a, const QString& b)
{
    // Compares code unit by code unit, without locale rules, so digits come before Latin letters
    // and "10" before "9". Codes of equal length in digits therefore sort by number.
    return std::lexicographical_compare(a.utf16(), a.utf16() + a.size(), b.utf16(), b.utf16() + b.size());
}

// An item with the rows beneath it, moved as one.
struct Block {
    std::vector<OutRow> rows;
    // Sort text of a bill item, used by SortQD; a title leaves it empty.
    QString key;
    // Sort numbers of a norm, used by SortDE and compared from the first to the last.
    std::vector<double> fields;
    // Number of the user title the block stands under, counted from 1; it is 0 before the first
    // title and throughout the sorts of other kinds.
    int group = 0;
};

void appendEmptyRows(std::vector<OutRow>& rows, int level)
{
    for (int i = 0; i < kEmptyRowsAfter; ++i)
        rows.push_back(generated(RowType::Empty, QString(), level));
}

// The sheet rows the blocks hold between them.
size_t rowsInBlocks(const std::vector<Block>& blocks)
{
    size_t records = 0;
    for (const Block& block : blocks)
        records += block.rows.size();
    return records;
}

// The blocks' rows in the blocks' order, with room for the empty rows and titles that follow.
std::vector<OutRow> takeRows(std::vector<Block>& blocks, size_t records)
{
    std::vector<OutRow> rows;
    rows.reserve(records + kEmptyRowsAfter + 16);
    // The rows are moved out, so the blocks are spent afterwards and their rows must be counted
    // before this call.
    for (Block& block : blocks)
        for (OutRow& row : block.rows)
            rows.push_back(std::move(row));
    return rows;
}

// A user's title row; in the part sort it heads a group and never lies beneath an item.
bool isTitle(const grid::GridModel& sheet, int row)
{
    return checked::leadingIntegerOr<long>(sheet.text(row, C::RowKind), 0) == static_cast<long>(SheetRowKind::Title);
}

long rowSystem(double column2, long mainSystem)
{
    // A missing or zero system stands for the main one: with main system 2, a row with 0 gives 2
    // and a row with 5 gives 5. Rows that name the main system and rows that leave it blank thus
    // compare as equal.
    const long system = static_cast<long>(column2);
    return system == 0 ? mainSystem : system;
}

QString plainNumber(double value)
{
    return modFuction::PlainNumber(value);
}

// ---- titles and subtotals over the rows being built ----

// Walks the top-level rows and puts a title from `titleOf` above each run of one chapter key,
// with a subtotal above every title but the first and where a row without a key closes a run.
// `keyOf` gives a row's key: nullopt for rows that do not take part, a key whose second part is 0
// for a row that closes the run.
template <class KeyOf, class TitleOf>
std::vector<OutRow> withChapterTitles(const std::vector<OutRow>& rows, KeyOf keyOf, TitleOf titleOf, int level)
{
    // For keys 101, 101, 104, 0 with both titles known, the result is title, row, row, subtotal,
    // title, row, subtotal, row. The subtotal that closes a run is written only when a later row
    // ends it; reaching the end of the list writes none.
    std::vector<OutRow> out;
    out.reserve(rows.size() + 16);
    std::pair<long, long> open{0, 0};
    bool firstTitle = true;
    for (const OutRow& row : rows) {
        const std::optional<std::pair<long, long>> key = keyOf(row);
        if (key) {
            const long b = key->second;
            if (b == 0 && open.second > 0)
                out.push_back(generated(RowType::Subtotal, ChapterSubtotalName, level));
            if (*key != open && b > 0) {
                // A chapter without a known title gets neither a title nor a subtotal above it,
                // but its key still becomes the open one.
                if (const std::optional<QString> title = titleOf(*key)) {
                    if (!firstTitle)
                        out.push_back(generated(RowType::Subtotal, ChapterSubtotalName, level));
                    out.push_back(generated(RowType::Title, *title, level));
                    firstTitle = false;
                }
            }
            // Rows without a key leave the open run alone, so norms or materials beneath an item
            // do not split its chapter.
            open = *key;
        }
        out.push_back(row);
    }
    return out;
}

std::optional<QString> findTitle(const std::vector<TitleEntry>& titles, long number)
{
    // Codes are compared as numbers, so a title code "0101" matches chapter 101. The first match
    // is taken, and no match means that no title is written.
    for (const TitleEntry& t : titles)
        if (checked::leadingIntegerOr<long>(t.code, 0) == number)
            return t.name;
    return std::nullopt;
}

std::vector<OutRow> billChapterTitles(const Builder& b, const std::vector<OutRow>& rows, const SortSources& sources)
{
    const std::vector<TitleEntry> titles = sources.billTitles ? sources.billTitles() : std::vector<TitleEntry>{};
    return withChapterTitles(
        rows,
        [&](const OutRow& row) -> std::optional<std::pair<long, long>> {
            if (b.level(row) != 0)
                return std::nullopt;
            // The first part of the key stays 0 because a bill chapter needs no norm system. A
            // level-0 row without a code has chapter 0 and closes the run.
            return std::pair<long, long>{0, BillChapter(b.text(row, C::Code))};
        },
        [&](const std::pair<long, long>& key) { return findTitle(titles, key.second); }, SheetLevel::BaseBillMode);
}

std::vector<OutRow> normVolumeTitles(const Builder& b, const std::vector<OutRow>& rows, const SortSources& sources)
{
    std::map<long, std::vector<TitleEntry>> titles;  // read once per norm system
    return withChapterTitles(
        rows,
        [&](const OutRow& row) -> std::optional<std::pair<long, long>> {
            if (b.level(row) != SheetLevel::Norm)
                return std::nullopt;
            const long volume = checked::toIntegerOr<long>(b.number(row, C::Volume), 0);
            // The system is part of the key, so volume 3 of two systems gets two titles. A row
            // without a volume gets 0 in both parts, which closes the run whatever its system.
            return std::pair<long, long>{volume == 0 ? 0 : rowSystem(b.number(row, C::RowSystem), sources.mainSystem), volume};
        },
        [&](const std::pair<long, long>& key) {
            auto it = titles.find(key.first);
            // An empty list is kept as well, so a system without titles is not asked for again at
            // each of its volumes.
            if (it == titles.end())
                it = titles.emplace(key.first, sources.volumeTitles ? sources.volumeTitles(key.first)
                                                                    : std::vector<TitleEntry>{}).first;
            return findTitle(it->second, key.second);
        },
        SheetLevel::BaseNormMode);
}

std::vector<OutRow> withPartSubtotals(const Builder& b, const std::vector<OutRow>& rows)
{
    // Found first, so that the closing subtotal lands right after the last row with a code and
    // above the blank rows. It stays -1 when no row has one, and then no closing subtotal is
    // written.
    int lastCoded = -1;
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i)
        if (!b.text(rows[static_cast<size_t>(i)], C::Code).isEmpty()) {
            lastCoded = i;
            break;
        }
    std::vector<OutRow> out;
    out.reserve(rows.size() + 8);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const OutRow& row = rows[static_cast<size_t>(i)];
        // A title ends the part above it; the first row has none above it and gets no subtotal.
        // Title, norm, title, norm, blank becomes title, norm, subtotal, title, norm, subtotal,
        // blank.
        if (i > 0 && checked::toIntegerOr<long>(b.number(row, C::RowKind), 0) == static_cast<long>(SheetRowKind::Title))
            out.push_back(generated(RowType::Subtotal, ChapterSubtotalName, SheetLevel::BaseNormMode));
        out.push_back(row);
        if (i == lastCoded)
            out.push_back(generated(RowType::Subtotal, ChapterSubtotalName, SheetLevel::BaseNormMode));
    }
    return out;
}

std::vector<OutRow> rowsOf(const grid::GridModel& sheet)
{
    std::vector<OutRow> rows;
    // Takes every row below the fixed ones, blank rows included, in the present order.
    for (int r = std::max(1, sheet.fixedRows()); r < sheet.rows(); ++r) {
        OutRow row;
        row.source = r;
        rows.push_back(std::move(row));
    }
    return rows;
}

// The sheet replaced by the rows, renumbered; observers hear one reset.
void replaceSheet(grid::GridModel& sheet, const Builder& b, const std::vector<OutRow>& rows, qint32 pricingMode,
                  bool boldTopRows)
{
    // Everything is done on a separate grid; the rows and the builder still read the old sheet, so
    // the assignment has to come last.
    grid::GridModel out = b.build(rows);
    if (boldTopRows) {
        const int fixed = std::max(1, out.fixedRows());
        for (int i = 0; i < static_cast<int>(rows.size()); ++i)
            if (rows[static_cast<size_t>(i)].type == RowType::Copy && b.level(rows[static_cast<size_t>(i)]) == 0)
                out.setBold({fixed + i, 0, fixed + i, out.cols() - 1}, true);
    }
    // Needed after each build, because the build leaves the old numbers in column 0 behind.
    RefreshXH(out, pricingMode);
    sheet = std::move(out);
}

// Decides whether two neighbouring norms are the same apart from their quantities. The cells come
// through a callback, so SortDE can ask about rows still being built and RowsMergeable about rows
// in a sheet. Rows without a code do not merge.
template <class Get>
bool mergeableCells(Get text, int levelBelowNext)
{
    // text(which, col): which 0 the row kept, 1 the row merged into it.
    if (text(0, C::Code).isEmpty() || text(0, C::Code) != text(1, C::Code) || text(0, C::Name) != text(1, C::Name))
        return false;
    const double levelNext = modFuction::LeadingNumber(text(1, C::Level));
    // A deeper row after the second one belongs to it and would be left under the wrong norm, so a
    // second row of level 1 followed by level 2 is refused. Callers pass -1 when nothing follows.
    if (modFuction::LeadingNumber(text(0, C::Level)) != levelNext || levelBelowNext > levelNext)
        return false;
    // Prices and adjustments are compared as numbers, so "12.50" equals "12.5"; the conversion
    // file is compared as text.
    for (int col : {C::RowKind, C::Variant, C::Adjustment, C::ConversionFile, C::UnitPrice, C::LabourPrice,
                    C::MaterialPrice, C::MachinePrice, C::BaseUnitPrice, C::BaseLabourPrice, C::BaseMaterialPrice,
                    C::BaseMachinePrice})
        if (col == C::ConversionFile ? text(0, col) != text(1, col)
                                     : modFuction::LeadingNumber(text(0, col)) != modFuction::LeadingNumber(text(1, col)))
            return false;
    return true;
}

}  // namespace

std::vector<TitleEntry> LoadBT(db::Connection& mainConnection, int billSpec)
{
    // The 2013 bill spec has its own title table; any other value of billSpec reads BT.
    const QString sql = billSpec == static_cast<int>(BillSpec::Spec2013) ? QStringLiteral("select * from BT_2 where class=1")
                                                                        : QStringLiteral("select * from BT where class=1");
    std::vector<TitleEntry> titles;
    for (db::Recordset rs = mainConnection.query(sql); !rs.eof(); rs.moveNext())
        titles.push_back({rs.text(QStringLiteral("Code")), rs.text(QStringLiteral("BtName"))});
    return titles;
}

std::vector<TitleEntry> LoadDMSY(db::Connection& normSystem)
{
    std::vector<TitleEntry> titles;
    for (db::Recordset rs = normSystem.query(QStringLiteral("select * from D_DMSY where col=1 order by OrderCode"));
         !rs.eof(); rs.moveNext())
        titles.push_back({rs.text(QStringLiteral("OrderCode")), rs.text(QStringLiteral("Name"))});
    return titles;
}

QString BillSortKey(const QString& code, int kind)
{
    // An empty code has no first character to test, so it is returned before at(0).
    if (code.isEmpty())
        return code;
    const QChar first = code.at(0);
    if (kind == 3) {
        // Kind 3 also tests the second character: "AB001" becomes "B001", while "B001" becomes
        // "001". Only one character is removed in each case.
        if (first == kSupplementary.at(0) || first == QLatin1Char('B') || (code.size() > 1 && code.at(1) == QLatin1Char('B')))
            return code.mid(1);
        return code;
    }
    if (first == kSupplementary.at(0) || first == QLatin1Char('b') || first == QLatin1Char('B'))
        return code.mid(1);
    return code;
}

long BillChapter(const QString& code)
{
    // "010101001" gives "0101" and so 101; "B01040" loses its prefix first and gives 104. A code
    // with no leading number gives 0, which means no chapter.
    return checked::leadingIntegerOr<long>(BillSortKey(code, 1).left(kChapterDigits), 0);
}

// Sorts the bill items together with the rows beneath them. Kind 2 adds chapter titles and
// subtotals; kind 3 sorts only within the parts headed by the user's titles. Returns false and
// leaves the sheet alone when there is nothing to sort.
bool SortQD(grid::GridModel& sheet, int kind, const SortSources& sources)
{
    const Builder b(sheet);
    std::vector<Block> blocks;
    int group = 0;
    const int last = sheet.rows() - 1;
    for (int r = std::max(1, sheet.fixedRows()); r <= last; ++r) {
        if (kind == 3 && checked::leadingIntegerOr<long>(sheet.text(r, C::RowKind), 0) == static_cast<long>(SheetRowKind::Title)) {
            Block title;
            OutRow row;
            row.source = r;
            row.set(C::Level, QStringLiteral("0"));
            title.rows.push_back(std::move(row));
            // The title opens a new group and joins it with an empty key, which sorts ahead of its
            // items.
            title.group = ++group;
            blocks.push_back(std::move(title));
            continue;
        }
        // Only coded level-0 rows start a block, so blank level-0 rows are not carried over.
        if (rowLevel(sheet, r) != 0 || sheet.text(r, C::Code).isEmpty())
            continue;
        Block item;
        item.key = BillSortKey(sheet.text(r, C::Code), kind);
        item.group = group;
        OutRow head;
        head.source = r;
        item.rows.push_back(std::move(head));
        // The inner loop moves r on: an item at row 5 with deeper rows at 6 and 7 leaves r at 7,
        // and the outer loop goes on at 8.
        while (r + 1 <= last && rowLevel(sheet, r + 1) > 0 && !(kind == 3 && isTitle(sheet, r + 1))) {
            OutRow below;
            below.source = ++r;
            item.rows.push_back(std::move(below));
        }
        blocks.push_back(std::move(item));
    }
    const size_t records = rowsInBlocks(blocks);
    // This counts rows, not blocks, so a single item with one row beneath it is still rebuilt.
    if (records < 2)
        return false;

    // The sort is stable, so items with equal keys keep the order they had in the sheet.
    std::stable_sort(blocks.begin(), blocks.end(), [kind](const Block& x, const Block& y) {
        if (kind == 3 && x.group != y.group)
            return x.group < y.group;
        return lessUtf16(x.key, y.key);
    });
    std::vector<OutRow> rows = takeRows(blocks, records);
    // The empty rows go in before the titles are worked out, so the last chapter has rows after it
    // that can end its run.
    appendEmptyRows(rows, SheetLevel::BaseBillMode);
    if (kind == 2)
        rows = billChapterTitles(b, rows, sources);
    replaceSheet(sheet, b, rows, 2, true);
    return true;
}

// Sorts the norms by their numbers, each with the rows beneath it, and can merge equal neighbours.
// Kind 2 adds volume titles and kind 3 keeps the user's parts with a subtotal for each. The sheet
// is untouched when the result is false.
bool SortDE(grid::GridModel& sheet, int kind, bool merge, const SortSources& sources)
{
    const Builder b(sheet);
    std::vector<Block> blocks;
    int group = 0;
    const int last = sheet.rows() - 1;
    const auto num = [&](int r, int c) { return modFuction::LeadingNumber(sheet.text(r, c)); };
    for (int r = std::max(1, sheet.fixedRows()); r <= last; ++r) {
        const bool title = checked::toIntegerOr<long>(num(r, C::RowKind), 0) == static_cast<long>(SheetRowKind::Title);
        if (kind == 3 && title) {
            Block block;
            OutRow row;
            row.source = r;
            row.set(C::Level, QString::number(SheetLevel::BaseNormMode));
            block.rows.push_back(std::move(row));
            block.group = ++group;
            // Five zeros match the five fields of a kind 3 item. The title enters the list before
            // its items, so the stable sort keeps it ahead of an item whose fields are all 0.
            block.fields.assign(5, 0.0);
            blocks.push_back(std::move(block));
            continue;
        }
        if (rowLevel(sheet, r) != SheetLevel::Norm || sheet.text(r, C::Code).isEmpty())
            continue;
        Block item;
        item.group = group;
        // Outside the part sort the system is compared first, so norms of different systems do not
        // mix; blank systems count as the main one.
        if (kind != 3)
            item.fields.push_back(static_cast<double>(rowSystem(num(r, C::RowSystem), sources.mainSystem)));
        // Compared as numbers, so item 9 comes before item 10, unlike in a text sort.
        for (int c : {C::Volume, C::Chapter, C::Item, C::Variant, C::Adjustment})
            item.fields.push_back(num(r, c));
        OutRow head;
        head.source = r;
        item.rows.push_back(std::move(head));
        while (r + 1 <= last && rowLevel(sheet, r + 1) > SheetLevel::Norm && !(kind == 3 && isTitle(sheet, r + 1))) {
            OutRow below;
            below.source = ++r;
            // A row beneath shows the numbers of its norm.
            for (int c : {C::Volume, C::Chapter, C::Item, C::Variant})
                below.set(c, plainNumber(num(item.rows.front().source, c)));
            item.rows.push_back(std::move(below));
        }
        blocks.push_back(std::move(item));
    }
    const size_t records = rowsInBlocks(blocks);
    if (records < 2)
        return false;

    std::stable_sort(blocks.begin(), blocks.end(), [](const Block& x, const Block& y) {
        if (x.group != y.group)
            return x.group < y.group;
        return x.fields < y.fields;
    });
    std::vector<OutRow> rows = takeRows(blocks, records);

    // Only neighbours are compared, so merging must follow the sort, which brings equal norms
    // together.
    if (merge) {
        std::vector<OutRow> merged;
        merged.reserve(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            OutRow kept = rows[i];
            while (i + 1 < rows.size()) {
                const OutRow& next = rows[i + 1];
                // The row after the next one shows whether the next norm has rows of its own.
                const int levelBelow = i + 2 < rows.size() ? b.level(rows[i + 2]) : -1;
                const auto text = [&](int which, int col) { return b.text(which == 1 ? next : kept, col); };
                const bool sameSystem = rowSystem(b.number(kept, C::RowSystem), sources.mainSystem)
                                        == rowSystem(b.number(next, C::RowSystem), sources.mainSystem);
                if (!sameSystem || !mergeableCells(text, levelBelow))
                    break;
                // Base quantities are joined as text and quantities are added: 2, 3 and 4 end as
                // "2+3+4" and 9. The kept row is compared again after each merge, so a whole run
                // folds into its first row.
                kept.set(C::BaseQuantity, b.text(kept, C::BaseQuantity) + QLatin1Char('+') + b.text(next, C::BaseQuantity));
                kept.set(C::Quantity, plainNumber(b.number(kept, C::Quantity) + b.number(next, C::Quantity)));
                ++i;
            }
            merged.push_back(std::move(kept));
        }
        rows = std::move(merged);
    }

    // Part subtotals find their own end at the last coded row and do not need the empty rows; the
    // volume titles are worked out after those are added.
    if (kind == 3)
        rows = withPartSubtotals(b, rows);
    appendEmptyRows(rows, SheetLevel::BaseNormMode);
    if (kind == 2)
        rows = normVolumeTitles(b, rows, sources);
    // Norm mode numbers the coded level-1 rows, and unlike SortQD no rows are set bold.
    replaceSheet(sheet, b, rows, 1, false);
    return true;
}

// Adds bill chapter titles without sorting or dropping rows. Runs follow the present order, so a
// chapter that appears in two places gets its title twice.
void FillBTXJ(grid::GridModel& sheet, const SortSources& sources)
{
    const Builder b(sheet);
    const std::vector<OutRow> rows = billChapterTitles(b, rowsOf(sheet), sources);
    replaceSheet(sheet, b, rows, 2, false);
}

// The norm counterpart of FillBTXJ: volume titles and subtotals by system and volume, in the
// present row order.
void FillDEBTXJ(grid::GridModel& sheet, const SortSources& sources)
{
    const Builder b(sheet);
    const std::vector<OutRow> rows = normVolumeTitles(b, rowsOf(sheet), sources);
    replaceSheet(sheet, b, rows, 1, false);
}

// Needs no title source, because the parts are headed by title rows already in the sheet.
void InputSortXJ(grid::GridModel& sheet)
{
    const Builder b(sheet);
    const std::vector<OutRow> rows = withPartSubtotals(b, rowsOf(sheet));
    replaceSheet(sheet, b, rows, 1, false);
}

// Applies the merge test of SortDE to two rows of a sheet. The row after next is checked for rows
// beneath it, so next should be the lower of the two.
bool RowsMergeable(const grid::GridModel& sheet, int row, int next, long mainSystem)
{
    if (rowSystem(modFuction::LeadingNumber(sheet.text(row, C::RowSystem)), mainSystem)
        != rowSystem(modFuction::LeadingNumber(sheet.text(next, C::RowSystem)), mainSystem))
        return false;
    const int levelBelow = next + 1 < sheet.rows() ? rowLevel(sheet, next + 1) : -1;
    return mergeableCells([&](int which, int col) { return sheet.text(which == 0 ? row : next, col); }, levelBelow);
}

}  // namespace editor
