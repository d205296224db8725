/*
 * Fills two grids from the database, a chapter tree and a norm list, and ties them together
 * through text keys. FillNormTree writes a key into column 5 of each tree row that has one, and
 * FillDMTomsgDM writes the code and the chapter index of each norm; FilterByChapter goes from a
 * tree row to list rows, and LocateNorm goes back from a code to both. Both directions depend on
 * the tree kind: Sections compares codes as a range, the other kinds compare the index. The same
 * kind must therefore be passed to the fill, the filter and the search, and both grids must be
 * filled before either is used.
 */
#include "editor/lookup/NormGuide.h"

#include <QColor>
#include <vector>

#include "libraries/data/BillLibrary.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"

namespace L = lookup::GuideListColumns;

namespace lookup {

namespace {

const QColor kTreeShade(228, 237, 237);

// The part of a key up to and including its last "-", and its number after it.
QString keyPrefix(const QString& key)
{
    // The dash stays in the prefix, so "3-15" gives "3-" and cannot be taken for volume "31-"; a
    // key without a dash gives an empty prefix.
    const qsizetype dash = key.lastIndexOf(u'-');
    return dash < 0 ? QString() : key.left(dash + 1);
}

long keyNumber(const QString& key)
{
    const qsizetype dash = key.lastIndexOf(u'-');
    bool ok = false;
    // "3-15" gives 15. Without a dash, lastIndexOf returns -1 and the whole key is read as the
    // number; a tail that is not a plain number, as in "3-15a", counts as 0.
    const long n = key.mid(dash + 1).trimmed().toLong(&ok);
    return ok ? n : 0;
}

// The level of a guide-index ID of n characters: n / 2 - 1, a half taken to the even neighbour.
int guideIndexLevel(qsizetype n)
{
    if (n % 2 == 0)
        return static_cast<int>(n / 2 - 1);
    if (n < 3)
        return 0;  // -0.5
    // Odd lengths fall halfway between two levels: 3 characters give 0.5 and level 0, 5 give 1.5
    // and level 2, 7 give 2.5 and level 2, 9 give 3.5 and level 4.
    const qsizetype k = (n - 3) / 2;  // n / 2 - 1 is k + 0.5
    return static_cast<int>(k % 2 == 0 ? k : k + 1);
}

}  // namespace

NormTreeKind TreeKindOf(long systemId)
{
    if (systemId == 1 || systemId == 3)
        return NormTreeKind::Sections;
    if (systemId == 5)
        return NormTreeKind::GuideIndex;
    return NormTreeKind::Chapters;
}

void FillNormTree(grid::GridModel& vsgDMSY, db::Connection& conn, NormTreeKind kind)
{
    QString sql;
    switch (kind) {
    case NormTreeKind::Sections:
        sql = QStringLiteral("SELECT TomeCode,MaxNucha,Name,Col,withCode,startcode FROM D_DMSY1  ORDER BY class ");
        break;
    case NormTreeKind::GuideIndex: sql = QStringLiteral("SELECT ID,Name FROM dmindex  ORDER BY ID "); break;
    case NormTreeKind::Chapters:
        sql = QStringLiteral("SELECT TomeCode,ChartCode,Name,Col,KindCode,BCKindCode FROM D_DMSY  ORDER BY KindCode ");
        break;
    }
    // The query runs before the grid is touched, so when it throws, the tree shown until then is
    // still there.
    db::Recordset rs = conn.query(sql);

    grid::GridModel::BatchUpdate batch(vsgDMSY);
    vsgDMSY.clear();
    vsgDMSY.setCols(kTreeColumns);
    vsgDMSY.setRows(0);
    vsgDMSY.setFixedRows(0);
    vsgDMSY.setFixedCols(0);
    vsgDMSY.setOutlineCol(0);
    int r = 0;
    for (; !rs.eof(); rs.moveNext(), ++r) {
        vsgDMSY.setRows(r + 1);
        vsgDMSY.setNode(r, true);
        QString texts[6];
        int level = 0;
        bool shaded = false;
        switch (kind) {
        case NormTreeKind::Sections: {
            const QString name = rs.text(2);
            texts[0] = texts[1] = name;
            texts[2] = rs.text(0);
            texts[3] = rs.text(1);
            // The key is joined in the same form as a norm code, for example 3 and 15 to "3-15",
            // because FilterByChapter compares it with whole codes and LocateNorm splits it at the
            // dash.
            texts[5] = rs.text(4) + QLatin1Char('-') + rs.text(5);
            // Col counts levels from 1, while outline levels start at 0.
            level = static_cast<int>(rs.integer(3)) - 1;
            shaded = rs.integer(3) == 1;
            break;
        }
        case NormTreeKind::GuideIndex: {
            const QString id = rs.text(0);
            // This continue belongs to the record loop, not to the switch. The row was already
            // added as a node, so it stays in the tree without texts or key, and r still moves on
            // with the record.
            if (id.isEmpty())
                continue;  // a blank node
            texts[0] = texts[1] = rs.text(1);
            texts[4] = texts[5] = id;
            level = guideIndexLevel(id.size());
            // A 4-character ID is level 1 by guideIndexLevel, so here the shade marks the second
            // level, where the other two kinds shade the top one.
            shaded = id.size() == 4;
            break;
        }
        case NormTreeKind::Chapters:
            texts[0] = texts[1] = rs.text(2);
            texts[2] = rs.text(0);
            texts[3] = rs.text(1);
            texts[4] = rs.text(5);
            texts[5] = rs.text(4);
            level = static_cast<int>(rs.integer(3)) - 1;
            shaded = rs.integer(3) == 1;
            break;
        }
        for (int c = 0; c < 6; ++c)
            if (!texts[c].isEmpty())
                vsgDMSY.setText(r, c, texts[c]);
        // A Col of 0 would give level -1, so the level is held at 0 or above.
        vsgDMSY.setOutlineLevel(r, std::max(0, level));
        if (shaded)
            vsgDMSY.setBackColor(grid::CellRange{r, 0, r, kTreeColumns - 1}, kTreeShade);
    }
    vsgDMSY.setColWidth(0, 1500);
    vsgDMSY.setColAlignment(0, grid::Alignment::LeftCenter);
    // Columns 1 to 9 carry keys and codes for the other functions and are hidden; the user sees
    // column 0 alone.
    for (int c = 1; c < kTreeColumns; ++c) {
        vsgDMSY.setColWidth(c, 0);
        vsgDMSY.setColHidden(c, true);
    }
    // Collapsing waits until all the rows and their levels are in place, since a node's children
    // are the deeper rows that follow it.
    for (int row = 0; row < vsgDMSY.rows(); ++row)
        if (vsgDMSY.isNode(row) && vsgDMSY.outlineLevel(row) == 0)
            vsgDMSY.setCollapsed(row, true);
}

void SetmsgDMHead(grid::GridModel& msgDM, const QString& baseName, const QString& coreName)
{
    msgDM.setCols(L::Count);
    // Existing rows are kept, so this can run on a filled list; a row is added just when there is
    // none to hold the captions.
    if (msgDM.rows() < 1)
        msgDM.setRows(1);
    msgDM.setFixedRows(1);
    msgDM.setFixedCols(1);
    struct Col {
        QString caption;
        int width;
        std::optional<grid::Alignment> align;
    };
    const Col cols[L::Count] = {
        {QString(), 0, grid::Alignment::CenterCenter},
        {QStringLiteral("定额号"), 900, grid::Alignment::LeftCenter},
        {QStringLiteral("定额名称"), 2500, grid::Alignment::LeftCenter},
        {QStringLiteral("单位"), 300, grid::Alignment::CenterCenter},
        {baseName + QStringLiteral("价"), 0, grid::Alignment::RightCenter},
        {coreName + QStringLiteral("价"), 0, grid::Alignment::RightCenter},
        {QStringLiteral("dmindex"), 0, std::nullopt},
        {QString(), 0, std::nullopt},
        {QString(), 0, std::nullopt},
    };
    // The width decides visibility: a column of width 0 is also hidden. Column 4, the chapter
    // index, is one of these; its text is still read by FilterByChapter and LocateNorm.
    for (int c = 0; c < L::Count; ++c) {
        msgDM.setText(0, c, cols[c].caption);
        msgDM.setColWidth(c, cols[c].width);
        msgDM.setColHidden(c, cols[c].width == 0);
        if (cols[c].align)
            msgDM.setColAlignment(c, *cols[c].align);
    }
}

void FillDMTomsgDM(grid::GridModel& msgDM, db::Connection& conn, long systemId, const QString& name,
                   const QString& baseName, const QString& coreName)
{
    QString sql = systemId == 5 ? QStringLiteral("SELECT DECode,Name,Unit,indexid from D_DM")
                                : QStringLiteral("SELECT DECode,Name,Unit,DMIndex from D_DM");
    QVariantList params;
    // The typed name is escaped and bound as a parameter, so a "%" in it matches a percent sign
    // instead of any text.
    if (!name.isEmpty()) {
        sql += QStringLiteral(" where Name like ?") + billlib::kLikeEscape;
        params << QStringLiteral("%") + billlib::LikeLiteral(name) + QStringLiteral("%");
    }
    // FilterByChapter relies on this order in range mode: it shows the run of rows between two
    // codes, so the norms of a section must stand together.
    sql += QStringLiteral(" Order BY TomeCode,ChartCode, Nuchacode,HSCode");
    db::Recordset rs = conn.query(sql, params);
    // The records are collected first, so the grid can be sized once, with one extra row for the
    // headings.
    std::vector<std::array<QString, 4>> rows;
    for (; !rs.eof(); rs.moveNext())
        rows.push_back({rs.text(0), rs.text(1), rs.text(2), rs.text(3)});

    grid::GridModel::BatchUpdate batch(msgDM);
    msgDM.clear();
    msgDM.setCols(L::Count);
    msgDM.setRows(static_cast<int>(rows.size()) + 1);
    int r = 1;
    for (const auto& row : rows) {
        const std::pair<int, QString> cells[] = {{L::Code, row[0]}, {L::Name, row[1]}, {L::Unit, row[2]}, {L::Index, row[3]}};
        msgDM.setRowTexts(r++, cells, std::size(cells));
    }
    SetmsgDMHead(msgDM, baseName, coreName);
}

void FilterByChapter(grid::GridModel& msgDM, const grid::GridModel& vsgDMSY, NormTreeKind kind, int treeRow)
{
    if (treeRow < 0 || treeRow >= vsgDMSY.rows())
        return;
    // The end of the chapter is the next node on the same level, or else the parent's next
    // sibling. When neither exists, the row below stands in, and on the last row of the tree the
    // row itself. Just the range mode uses this end.
    int next = vsgDMSY.nextSibling(treeRow);
    if (next < 0) {
        const int parent = vsgDMSY.outlineParent(treeRow);
        if (parent >= 0)
            next = vsgDMSY.nextSibling(parent);
    }
    if (next < 0)
        next = treeRow + 1 < vsgDMSY.rows() ? treeRow + 1 : treeRow;
    const QString startKey = vsgDMSY.text(treeRow, kTreeKeyColumn);
    const QString endKey = vsgDMSY.text(next, kTreeKeyColumn);

    grid::GridModel::BatchUpdate batch(msgDM);
    bool shown = false;
    for (int r = 1; r < msgDM.rows(); ++r) {
        // The row equal to the start key switches showing on and the row equal to the end key
        // switches it off, that row itself being hidden: keys "1-1" and "1-20" show 1-1 up to the
        // row before 1-20. The start is tested first, so when both keys are equal, as on the last
        // tree row, everything from there to the end of the list is shown. If no row equals the
        // start key, all rows are hidden.
        if (IsRangeMode(kind)) {
            const QString code = msgDM.text(r, L::Code);
            if (code.compare(startKey, Qt::CaseInsensitive) == 0)
                shown = true;
            else if (code.compare(endKey, Qt::CaseInsensitive) == 0)
                shown = false;
            msgDM.setRowHidden(r, !shown);
        } else {
            // The index has to begin with the node's key, so a node "0102" shows norms indexed
            // "0102" and "010203". The order of the list plays no part here.
            msgDM.setRowHidden(r, !msgDM.text(r, L::Index).startsWith(startKey));
        }
    }
}

NormPosition LocateNorm(const grid::GridModel& msgDM, const grid::GridModel& vsgDMSY, NormTreeKind kind,
                        const QString& code)
{
    NormPosition pos;
    for (int r = 1; r < msgDM.rows(); ++r)
        if (msgDM.text(r, L::Code) == code) {
            pos.listRow = r;
            break;
        }
    // Without a list row there is no index to look up, so the tree is not searched either and both
    // rows stay -1.
    if (pos.listRow < 0)
        return pos;
    if (IsRangeMode(kind)) {
        const QString prefix = keyPrefix(code);
        const long number = keyNumber(code);
        int first = -1;
        // For a code without a dash the prefix is empty and matches row 0 at once; the walk below
        // then stops there, because section keys hold a dash, and treeRow becomes -1.
        for (int r = 0; r < vsgDMSY.rows(); ++r)
            if (vsgDMSY.text(r, kTreeKeyColumn).startsWith(prefix)) {
                first = r;
                break;
            }
        if (first < 0)
            return pos;
        // This holds when the walk meets no key beyond the code, that is, when the norm belongs to
        // the last section of the tree.
        pos.treeRow = vsgDMSY.rows() - 1;
        for (int r = first; r < vsgDMSY.rows(); ++r) {
            const QString key = vsgDMSY.text(r, kTreeKeyColumn);
            // The walk stops at the first key of another volume or with a larger number and takes
            // the row before it. With keys 3-1, 3-10 and 3-20, code 3-15 stops at 3-20 and gives
            // the row of 3-10. Of several rows with the same key the last one wins, which is the
            // deeper one when a chapter and its first section start at the same norm.
            if (keyPrefix(key).compare(prefix, Qt::CaseInsensitive) != 0 || keyNumber(key) > number) {
                pos.treeRow = r - 1;
                break;
            }
        }
    } else {
        const QString index = msgDM.text(pos.listRow, L::Index);
        // The whole index must equal the key here, unlike the prefix test of FilterByChapter; a
        // norm whose index has no node of its own gets -1.
        for (int r = 0; r < vsgDMSY.rows(); ++r)
            if (vsgDMSY.text(r, kTreeKeyColumn) == index) {
                pos.treeRow = r;
                break;
            }
    }
    return pos;
}

int ShowFindCJ(grid::GridModel& msgDM, int kind, const QString& text)
{
    switch (kind) {
    case 1:
        for (int r = 1; r < msgDM.rows(); ++r)
            if (msgDM.text(r, L::Code) == text)
                return r;
        return -1;
    case 2:
        if (text == QStringLiteral("全部"))
            return -1;
        {
            grid::GridModel::BatchUpdate batch(msgDM);
            // Rows are hidden but not shown again, so a second find, or one after a chapter
            // filter, narrows what is still visible. Kind 3 resets both.
            for (int r = 1; r < msgDM.rows(); ++r)
                if (!msgDM.text(r, L::Name).contains(text, Qt::CaseInsensitive))
                    msgDM.setRowHidden(r, true);
        }
        return -1;
    case 3: {
        grid::GridModel::BatchUpdate batch(msgDM);
        for (int r = 1; r < msgDM.rows(); ++r)
            if (msgDM.rowHiddenFlag(r))
                msgDM.setRowHidden(r, false);
        return -1;
    }
    default: return -1;
    }
}

QString ReverseLookupText(long systemId, const QString& code)
{
    return billlib::LetterOfNormSystem(systemId) + code;
}

}  // namespace lookup
