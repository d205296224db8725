/*
 * Fills the norm list and the chapter tree as plain grid models, with no window involved.
 * FillNormList reads the norms with both prices in one query and finishes in LayOutNormList; it
 * leaves the errata and supplement columns empty, so ApplyHelpFlags has to follow a fill. Marks
 * are text in the list's first column and the view filter is a set of row heights, so the grid
 * itself holds that state and a refill drops it.
 */
#include "editor/lookup/NormBrowser.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "editor/lookup/LocateInGrid.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "foundation/modSQL.h"
#include "libraries/data/NormList.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

namespace lookup {

namespace C = DMColumns;

namespace {

QString cellText(const db::Recordset& rs, int i)
{
    return rs.isNull(i) ? QString() : rs.text(i);
}

// Between one and eight ASCII letters or digits, which keeps separators and dots out of the file
// name built from the code. An empty code fails as well.
bool plainName(const QString& code)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
    return plain.match(code).hasMatch();
}

}  // namespace

void FillNormList(grid::GridModel& list, db::Connection& conn, const NormBrowserInputs& in, const QString& name)
{
    // A table name cannot be bound as a query parameter, so both names are put into the SQL text.
    const QString base = modSQL::PriceTable(QStringLiteral("D_DMDJ"), in.djBaseCode);
    const QString region = modSQL::PriceTable(QStringLiteral("D_DMDJ"), in.djCoreCode);
    // The left joins keep norms that lack a price row; inner joins would drop them from the list.
    // The fields follow DMColumns from Code to Conversion, so field i goes to column i + 1.
    QString sql = QStringLiteral("SELECT D_DM.DECode, D_DM.Name, D_DM.Unit, B.CorePrice, R.CorePrice, D_DM.TomeCode, "
                                 "D_DM.DMIndex, D_DM.ID, D_DM.HSCode FROM D_DM "
                                 "LEFT JOIN %1 AS B ON B.DMID=D_DM.ID AND B.CoreCode=? "
                                 "LEFT JOIN %2 AS R ON R.DMID=D_DM.ID AND R.CoreCode=? ")
                      .arg(base, region);
    // The values must follow the order of the question marks: both joins precede the WHERE clause,
    // so the name comes last.
    QVariantList params{in.baseCore, in.coreCode};
    if (!name.isEmpty()) {
        sql += QStringLiteral("WHERE instr(D_DM.Name, ?) > 0 ");
        params << name;
    }
    sql += QStringLiteral("ORDER BY D_DM.TomeCode, D_DM.ChartCode, D_DM.NuchaCode, D_DM.HSCode");
    db::Recordset rs = conn.query(sql, params);

    list.setCols(C::Count);
    list.setRows(1);
    list.setFixedRows(1);
    list.setFixedCols(1);
    int r = 1;
    std::vector<QStringList> rows;
    // Positions in the query, one less than the columns: field 3 lands in column 4, BasePrice.
    constexpr int kBasePrice = 3, kRegionPrice = 4;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList texts;
        for (int i = 0; i < 9; ++i)
            texts << cellText(rs, i);
        // Prices are money: two decimals (186.20), as the sheet shows them; no price stays empty.
        for (const int i : {kBasePrice, kRegionPrice})
            if (!rs.isNull(i))
                texts[i] = modFuction::MoneyText(rs.number(i));
        rows.push_back(std::move(texts));
    }
    list.setRows(static_cast<int>(rows.size()) + 1);
    for (const QStringList& texts : rows) {
        for (int i = 0; i < texts.size(); ++i)
            list.setText(r, i + 1, texts[i]);
        list.setRowHeight(r, kRowHeight);
        ++r;
    }
    // Without a norm the heading becomes the current row, from which MoveCurrentNorm does not
    // move.
    list.setCurrentCell(rows.empty() ? 0 : 1, 1);
    LayOutNormList(list, in);
}

// Touches the heading row and the column settings but no data row. The three tables are indexed by
// DMColumns, so a new column needs an entry in each.
void LayOutNormList(grid::GridModel& list, const NormBrowserInputs& in)
{
    using A = grid::Alignment;
    list.setCols(C::Count);
    if (list.rows() < 1)
        list.setRows(1);
    list.setFixedRows(1);
    list.setFixedCols(1);
    list.setRowHeight(0, kRowHeight);
    const QStringList headings = {QString(), QStringLiteral("定额号"), QStringLiteral("定额名称"), QStringLiteral("单位"),
                                  in.baseName + QStringLiteral("价"), in.coreName + QStringLiteral("价"),
                                  QString(), QString(), QString(), QString(), QStringLiteral("勘误"),
                                  QStringLiteral("补充")};
    const int widths[C::Count] = {300, 1200, 3000, 500, 1500, 1500, 0, 0, 0, 0, 600, 600};
    const A aligns[C::Count] = {A::CenterCenter, A::LeftCenter, A::LeftCenter, A::CenterCenter, A::RightCenter,
                                A::RightCenter, A::LeftCenter, A::LeftCenter, A::LeftCenter, A::LeftCenter,
                                A::CenterCenter, A::CenterCenter};
    for (int c = 0; c < C::Count; ++c) {
        list.setText(0, c, headings[c]);
        list.setColWidth(c, widths[c]);
        list.setColHidden(c, widths[c] == 0);
        list.setColAlignment(c, aligns[c]);
        list.setFixedAlignment(c, A::CenterCenter);
    }
}

// The fixed columns without the region price take 4100 twips; subtracting 4400 leaves 300 spare.
// For a width of 10000 the name gets 10000 - 1000 - 4400 = 4600 with the region shown and 5600
// without it. Below 6400, or 5400 without the region, the minimum of 1000 applies.
void ResizeNormList(grid::GridModel& list, const NormBrowserInputs& in, int listWidthTwips)
{
    const bool regionShown = in.coreCode != in.baseCore;
    list.setColWidth(C::Mark, 300);
    list.setColWidth(C::Code, 1000);
    list.setColWidth(C::Unit, 600);
    list.setColWidth(C::BasePrice, 1000);
    list.setColWidth(C::CorePrice, regionShown ? 1000 : 0);
    list.setColHidden(C::CorePrice, !regionShown);
    list.setColWidth(C::Errata, 600);
    list.setColWidth(C::Supplement, 600);
    // The name takes what the other columns leave, but stays as wide as the code: in a narrow
    // band the columns after the price are then reached by scrolling, never the name squeezed.
    list.setColWidth(C::Name, std::max(listWidthTwips - (regionShown ? 1000 : 0) - 4400, 1000));
}

QString NormHelpTablePath(const QString& appPath, const QString& systemCode)
{
    if (!plainName(systemCode))
        return {};
    const QString path = QDir(appPath).filePath(QStringLiteral("SysFile/HelpSM/%1_GC.GZ").arg(systemCode));
    return QFileInfo(path).isFile() ? path : QString();
}

bool LoadNormHelpTable(const QString& appPath, const QString& systemCode, grid::GridModel& help)
{
    help = grid::GridModel();
    const QString path = NormHelpTablePath(appPath, systemCode);
    if (path.isEmpty())
        return false;
    if (!grid::GridFile::load(path, help)) {
        // Emptied again, so that nothing a failed load may have put in reaches the caller.
        help = grid::GridModel();
        return false;
    }
    return true;
}

void ApplyHelpFlags(grid::GridModel& list, const grid::GridModel* help)
{
    normlib::MarkHelpFlags(list, help, C::Id, C::Errata, C::Supplement);
    list.setColCheckBox(C::Errata, help != nullptr);
    list.setColCheckBox(C::Supplement, help != nullptr);
}

bool ToggleMark(grid::GridModel& list, int row)
{
    if (row < 1 || row >= list.rows())
        return false;
    list.setText(row, C::Mark, list.text(row, C::Mark).isEmpty() ? kMark : QString());
    return true;
}

void ClearMarks(grid::GridModel& list)
{
    for (int r = 1; r < list.rows(); ++r)
        if (list.text(r, C::Mark) == kMark)
            list.setText(r, C::Mark, QString());
}

QStringList MarkedCodes(const grid::GridModel& list)
{
    QStringList codes;
    for (int r = 1; r < list.rows(); ++r)
        if (list.text(r, C::Mark) == kMark)
            codes << list.text(r, C::Code);
    return codes;
}

// Each accepted key sets the height of every data row, so a new filter replaces the former one
// instead of narrowing it; an unknown key returns before a row changes. "show_BC" and "show_KW"
// read the columns written by ApplyHelpFlags and hide every norm when those are empty.
bool ApplyViewFilter(grid::GridModel& list, const QString& key)
{
    if (!key.startsWith(QLatin1String("show_")))
        return false;
    const QString kind = key.mid(5);
    std::function<bool(int)> shown;
    if (kind == QLatin1String("DEHS"))
        shown = [](int) { return true; };
    else if (kind == QLatin1String("DE"))
        shown = [&](int r) { return checked::leadingNumberOf(list.text(r, C::Conversion)) == 0; };
    else if (kind == QLatin1String("HS"))
        shown = [&](int r) { return checked::leadingNumberOf(list.text(r, C::Conversion)) != 0; };
    else if (kind == QLatin1String("BC"))
        shown = [&](int r) { return !list.text(r, C::Supplement).isEmpty(); };
    else if (kind == QLatin1String("KW"))
        shown = [&](int r) { return !list.text(r, C::Errata).isEmpty(); };
    else
        return false;
    if (list.rows() > 0)
        list.setRowHeight(0, kRowHeight);
    for (int r = 1; r < list.rows(); ++r)
        list.setRowHeight(r, shown(r) ? kRowHeight : 0);
    return true;
}

int MoveCurrentNorm(grid::GridModel& list, int step)
{
    const int r = list.row();
    const int target = r + step;
    // With 5 rows including the heading, a step of 1 from row 4 gives 5, which is past the end:
    // the result is -1 and the current cell stays.
    if (r < 1 || target < 1 || target >= list.rows())
        return -1;
    list.setCurrentCell(target, std::max(list.col(), 0));
    return target;
}

void FillChapterTree(grid::GridModel& tree, db::Connection& conn)
{
    // The outline is made of row order and levels alone, so this sort decides which rows lie under
    // which.
    db::Recordset rs = conn.query(QStringLiteral(
        "SELECT TomeCode, ChartCode, Name, Col, KindCode, BCKindCode FROM D_DMSY ORDER BY KindCode"));
    tree = grid::GridModel();
    tree.setCols(6);
    tree.setFixedRows(0);
    tree.setFixedCols(0);
    tree.setRows(0);
    tree.setOutlineCol(0);
    std::vector<std::array<QString, 6>> rows;
    for (; !rs.eof(); rs.moveNext())
        rows.push_back({rs.text(0), rs.text(1), rs.text(2), rs.text(3), rs.text(4), rs.text(5)});
    tree.setRows(static_cast<int>(rows.size()));
    const QColor book(228, 237, 237);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const auto& f = rows[static_cast<size_t>(i)];
        // Col counts depth from 1: a 1 gives outline level 0, a 3 gives level 2. The fallback 1
        // makes a row without a usable number a shaded book, and the limit below keeps a Col of 0
        // from giving level -1.
        const int col = checked::leadingIntegerOr<int>(f[3], 1);
        tree.setNode(i, true);
        tree.setOutlineLevel(i, std::max(col - 1, 0));
        tree.setText(i, 0, f[2]);
        if (col == 1)
            tree.setBackColor(grid::CellRange{i, 0, i, 5}, book);
        tree.setText(i, 1, f[2]);
        tree.setText(i, 2, f[0]);
        tree.setText(i, 3, f[1]);
        tree.setText(i, 4, f[5]);
        // LocateChapter reads KindCode from this hidden column, so its position must not change
        // alone.
        tree.setText(i, 5, f[4]);
    }
    const int widths[6] = {1500, 0, 0, 0, 0, 0};
    for (int c = 0; c < 6; ++c) {
        tree.setColWidth(c, widths[c]);
        tree.setColHidden(c, widths[c] == 0);
    }
    tree.setColAlignment(0, grid::Alignment::LeftCenter);
    // A separate pass, because the rows under a top-level row must exist with their levels before
    // it is collapsed.
    for (int i = 0; i < tree.rows(); ++i)
        if (tree.outlineLevel(i) == 0)
            tree.setCollapsed(i, true);
}

int LocateChapter(grid::GridModel& list, const grid::GridModel& tree, int treeRow)
{
    if (treeRow < 0 || treeRow >= tree.rows())
        return -1;
    // The 1 after the column selects a match anywhere in the text, while LocateCodePrefix passes 2
    // for a match at the start. The search begins at row 1 to leave out the heading.
    return modForDE::LocateInGrid(tree.text(treeRow, 5), list, C::Index, 1, 1, list.rows() - 1);
}

int LocateCodePrefix(grid::GridModel& list, const QString& text)
{
    return modForDE::LocateInGrid(text, list, C::Code, 2, 1, list.rows() - 1);
}

}  // namespace lookup
