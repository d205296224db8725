/*
 * Fills the grids that describe a single norm: its consumption lines, its help texts and its
 * further conversions. Consumption and conversions come from the database, while the help texts
 * come from an already loaded help table, which HelpBlocks turns into blocks and FillInformation
 * lays out in row pairs. The fill functions replace what their grid held before, and no state is
 * kept between calls. HelpFilePath stands apart and turns a file name into a path inside the help
 * folder.
 */
#include "editor/lookup/NormDetails.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "foundation/AppError.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"

namespace lookup {

namespace {

QString fieldText(const db::Recordset& rs, int i)
{
    return rs.isNull(i) ? QString() : rs.text(i);
}

}  // namespace

void LayOutConsumption(grid::GridModel& ds)
{
    using A = grid::Alignment;
    ds.setCols(6);
    if (ds.rows() < 1)
        ds.setRows(1);
    ds.setFixedRows(1);
    ds.setFixedCols(1);
    const QStringList headings = {QString(), QStringLiteral("代号"), QStringLiteral("名称"), QStringLiteral("单位"),
                                  QStringLiteral("单价"), QStringLiteral("用量")};
    const int widths[6] = {300, 800, 2400, 800, 1100, 1100};
    const A aligns[6] = {A::LeftCenter, A::LeftCenter, A::LeftCenter, A::CenterCenter, A::RightCenter, A::RightCenter};
    for (int c = 0; c < 6; ++c) {
        ds.setText(0, c, headings[c]);
        ds.setColWidth(c, widths[c]);
        ds.setColAlignment(c, aligns[c]);
        ds.setFixedAlignment(c, A::CenterCenter);
    }
}

void FillConsumption(grid::GridModel& ds, db::Connection& conn, long long normId)
{
    LayOutConsumption(ds);
    // The layout keeps existing data rows, so the lines of the previous norm are dropped here.
    ds.setRows(1);
    struct Line {
        long long mateId;
        int mateType;
        double number;
    };
    // Read in full inside its own block, so the recordset is gone before the loop below sends
    // further queries over the same connection.
    std::vector<Line> lines;
    {
        db::Recordset rs = conn.query(QStringLiteral("SELECT MateID, MateType, Number FROM D_DS WHERE DMID=?"),
                                      {QVariant(normId)});
        for (; !rs.eof(); rs.moveNext())
            lines.push_back({rs.isNull(0) ? 0 : rs.integer(0), rs.isNull(1) ? 0 : static_cast<int>(rs.integer(1)),
                             rs.isNull(2) ? 0.0 : rs.number(2)});
    }
    const QString quantity = QStringLiteral("0.00###");
    int n = 0;
    for (const Line& line : lines) {
        ++n;
        ds.setRows(n + 1);
        ds.setText(n, 5, modFuction::FormatNumber(line.number, quantity));
        // These IDs are factors for labour, material and machinery, not materials to look up. The
        // ID gives the index: -2 becomes 2 - 1 = 1, so "C" and 材料系数. Unit and price stay empty.
        if (line.mateId == -1 || line.mateId == -2 || line.mateId == -3) {
            static const char* codes[] = {"R", "C", "J"};
            static const char* names[] = {"人工系数", "材料系数", "机械系数"};
            const int i = static_cast<int>(-line.mateId) - 1;
            ds.setText(n, 1, QString::fromLatin1(codes[i]));
            ds.setText(n, 2, QString::fromUtf8(names[i]));
            continue;
        }
        const QString table = line.mateType == 4 ? QStringLiteral("D_ZC") : QStringLiteral("D_CJ");
        db::Recordset rs = conn.query(QStringLiteral("SELECT SysCode, Name, Unit, Price FROM %1 WHERE ID=?").arg(table),
                                      {QVariant(line.mateId)});
        // A line whose material does not exist ends the fill with an error; the rows written so
        // far, including this one's quantity, remain in the grid.
        if (rs.eof())
            throw AppError(3021, QStringLiteral("frmEditYS_FindDE"), QStringLiteral("BOF 或 EOF 中有一个是“真”，或者当前记录已被删除，所需的操作要求一个当前的记录。"));
        ds.setText(n, 1, fieldText(rs, 0));
        ds.setText(n, 2, fieldText(rs, 1));
        ds.setText(n, 3, fieldText(rs, 2));
        ds.setText(n, 4, modFuction::FormatNumber(rs.isNull(3) ? 0.0 : rs.number(3), QStringLiteral("0.00##")));
    }
}

// The norm's ID is itself the row number in the help table, so an ID outside the data rows gives
// no blocks. A block appears only if its text is filled; link data without text is ignored.
// Columns the table lacks read as empty.
std::vector<HelpBlock> HelpBlocks(const grid::GridModel* help, long long normId)
{
    std::vector<HelpBlock> blocks;
    if (!help || normId <= 0 || normId >= help->rows())
        return blocks;
    const int r = static_cast<int>(normId);
    const auto at = [&](int c) { return c < help->cols() ? help->text(r, c) : QString(); };
    if (!at(9).isEmpty())
        blocks.push_back({kWorkContent, QString(), QString(), at(9)});
    if (!at(6).isEmpty())
        blocks.push_back({kConversionBasis, QStringLiteral("更多换算..."), at(7), at(6)});
    if (!at(2).isEmpty())
        blocks.push_back({kErrata, QStringLiteral("勘误文件..."), at(3), at(2)});
    if (!at(4).isEmpty())
        blocks.push_back({kSupplementBasis, QStringLiteral("定额文件..."), at(5), at(4)});
    return blocks;
}

// Block k, counted from 0, takes rows 2k and 2k + 1: the third one has its heading in row 4 and
// its text in row 5. The hidden column 2 carries the data belonging to the link beside it.
void FillInformation(grid::GridModel& info, const std::vector<HelpBlock>& blocks)
{
    info = grid::GridModel();
    info.setCols(3);
    info.setFixedRows(0);
    info.setFixedCols(1);
    info.setRows(static_cast<int>(blocks.size()) * 2);
    info.setColWidth(0, 1200);
    info.setColWidth(2, 0);
    info.setColHidden(2, true);
    int r = 0;
    for (const HelpBlock& b : blocks) {
        info.setText(r, 0, b.heading);
        info.setBold(grid::CellRange{r, 0, r, 0}, true);
        if (!b.link.isEmpty()) {
            info.setText(r, 1, b.link);
            info.setCellAlignment(grid::CellRange{r, 1, r, 1}, grid::Alignment::RightCenter);
            info.setText(r, 2, b.data);
        }
        info.setText(r + 1, 1, b.text);
        r += 2;
    }
}

void LayOutMoreConversions(grid::GridModel& panel)
{
    using A = grid::Alignment;
    panel.setCols(3);
    panel.setRows(1);
    panel.setFixedRows(1);
    panel.setFixedCols(0);
    const QStringList headings = {QStringLiteral("序号"), QStringLiteral("定额号"), QStringLiteral("定额名称")};
    const int widths[3] = {600, 990, 3405};
    const A aligns[3] = {A::CenterCenter, A::LeftCenter, A::LeftCenter};
    for (int c = 0; c < 3; ++c) {
        panel.setText(0, c, headings[c]);
        panel.setColWidth(c, widths[c]);
        panel.setColAlignment(c, aligns[c]);
    }
}

void FillMoreConversions(grid::GridModel& panel, db::Connection& conn, const QString& codes)
{
    LayOutMoreConversions(panel);
    if (codes.isEmpty())
        return;
    // A closing semicolon leaves an empty last entry, which is removed: "A1;B2;" splits into three
    // parts and gives two rows below the heading.
    QStringList entries = codes.split(QLatin1Char(';'));
    if (entries.size() > 1 && entries.last().trimmed().isEmpty())
        entries.removeLast();
    panel.setRows(static_cast<int>(entries.size()) + 1);
    for (int k = 1; k <= entries.size(); ++k) {
        const QString entry = entries[k - 1];
        db::Recordset rs = conn.query(QStringLiteral("SELECT Name FROM D_DM WHERE DECode=?"), {entry});
        // An unknown code leaves its row blank, and later entries keep their own numbers: if the
        // second of three is missing, the third still shows 3.
        if (rs.eof())
            continue;
        panel.setText(k, 0, QString::number(k));
        panel.setText(k, 1, entry);
        panel.setText(k, 2, rs.isNull(0) ? QString() : rs.text(0));
    }
}

std::optional<QString> HelpFilePath(const QString& appPath, const QString& name)
{
    if (name.trimmed().isEmpty())
        return std::nullopt;
    const QDir folder(QDir(appPath).filePath(QStringLiteral("SysFile/HelpSM")));
    const QFileInfo file(folder.filePath(name));
    if (!file.isFile())
        return std::nullopt;
    // The name may hold "..", a subfolder or an absolute path, which filePath returns unchanged,
    // and the file may be a link. Canonical paths resolve all of these, so only a file whose real
    // parent is the help folder passes; "sub/a.txt" is refused. A path that cannot be resolved
    // comes back empty and is refused too.
    const QString root = QFileInfo(folder.absolutePath()).canonicalFilePath();
    const QString target = file.canonicalFilePath();
    if (root.isEmpty() || target.isEmpty() || QFileInfo(target).canonicalPath() != root)
        return std::nullopt;
    return target;
}

}  // namespace lookup
