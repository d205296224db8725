/*
 * Loads and saves the report list and translates between its stored codes and the words of the
 * column designer. LoadBSet notes in each design row the list row it came from, and SaveBSet
 * writes to those row numbers, so a design must go back into a list whose rows have not shifted
 * since. SaveBSet and writeBackColumnWidths change only the grid in memory; the file changes when
 * saveReportList is called. A number cell that is blank or does not begin with a number reads 0
 * throughout.
 */
#include "reports/ReportList.h"

#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QDir>

#include <algorithm>

namespace reports {

QString reportListPath(const QString& programFolder, int billSpec)
{
    const QString name = billSpec == 0   ? QStringLiteral("QDBFn")
                         : billSpec == 2 ? QStringLiteral("QDBFn2")
                                         : QStringLiteral("QDBFn1");
    return QDir(programFolder).filePath(QStringLiteral("SysFile/PrintSet/") + name);
}

BlockRange parseRangeText(const QString& text)
{
    int bounds[4] = {0, 0, 0, 0};
    int taken = 0;
    qsizetype start = 0;
    // A part counts only once its comma is found, so "1,1,40,17" without the last comma gives 1,
    // 1, 40, 0, which FillTableIndex refuses because c2 is below c1. An empty part reads 0 but
    // still takes its place.
    while (taken < 4) {
        const qsizetype comma = text.indexOf(QLatin1Char(','), start);
        if (comma < 0)
            break;
        bounds[taken++] = checked::leadingIntegerOr<int>(text.mid(start, comma - start), 0);
        start = comma + 1;
    }
    return BlockRange{bounds[0], bounds[1], bounds[2], bounds[3]};
}

void loadReportList(const QString& path, grid::GridModel& list)
{
    // Loaded into a grid of its own, so a failed load throws before the caller's list is touched.
    grid::GridModel loaded;
    const grid::FileResult result = grid::GridFile::load(path, loaded);
    if (!result)
        throw AppError(53, QStringLiteral("InitPrintTab"), result.error);
    if (loaded.rows() > 0)
        loaded.setFixedRows(1);
    list = std::move(loaded);
}

void saveReportList(const QString& path, const grid::GridModel& list)
{
    const grid::FileResult saved = grid::GridFile::save(list, path);
    if (!saved)
        throw AppError(75, QStringLiteral("SaveBSet"), saved.error);
}

namespace {

// The words are compared as whole texts below, so a word with a stray space is treated as an
// unknown one.
const QString kLeft = QStringLiteral("居左");
const QString kCentre = QStringLiteral("居中");
const QString kRight = QStringLiteral("居右");
const QString kYes = QStringLiteral("是");
const QString kNo = QStringLiteral("否");

int wholeAt(const grid::GridModel& list, int row, int col)
{
    return checked::leadingIntegerOr<int>(list.text(row, col), 0);
}

bool insideList(const grid::GridModel& list, int row)
{
    return row >= 0 && row < list.rows();
}

QString plainNumber(double value)
{
    return modFuction::FormatNumber(value, QString());
}

}  // namespace

QString alignmentWord(const QString& stored)
{
    // A code other than 4 or 7 shows as "居左", and SaveBSet then stores it as 1 even when the row
    // was not edited.
    const double code = checked::leadingNumberOf(stored);
    return code == 4 ? kCentre : code == 7 ? kRight : kLeft;
}

QString alignmentCode(const QString& word)
{
    return word == kCentre ? QStringLiteral("4") : word == kRight ? QStringLiteral("7") : QStringLiteral("1");
}

QString nextAlignmentWord(const QString& word)
{
    if (word == kLeft)
        return kCentre;
    if (word == kCentre)
        return kRight;
    if (word == kRight)
        return kLeft;
    return kRight;
}

QString shownWord(const QString& stored)
{
    return checked::leadingNumberOf(stored) != 0 ? kYes : kNo;
}

QString toggledShownWord(const QString& word)
{
    return word == kYes ? kNo : kYes;
}

QString storedWidth(const QString& typed)
{
    return plainNumber(checked::leadingNumberOf(typed));
}

int definitionRowsOf(const grid::GridModel& list, int first, int count, const QString& title, const QString& source)
{
    // The count is tested first, so a report without columns may name any first row without being
    // refused.
    if (count <= 0)
        return 0;
    // Counted by the list's own rows: a first row or a count from a damaged list never reaches
    // past it, whatever its size.
    if (first < 1 || first >= list.rows())
        throw AppError(9, source,
                       QStringLiteral("报表“%1”的列定义从第%2行开始，不在报表列表（共%3行）中：报表列表已损坏。")
                           .arg(title)
                           .arg(first)
                           .arg(list.rows()));
    // A count past the list's end would read the definitions of the reports after this one.
    if (count > list.rows() - first)
        throw AppError(9, source,
                       QStringLiteral("报表“%1”有%2列，从第%3行起的列定义超出了报表列表（共%4行）：报表列表已损坏。")
                           .arg(title)
                           .arg(count)
                           .arg(first)
                           .arg(list.rows()));
    // With 100 rows in the list and first 90, a count of 10 passes (rows 90 to 99) and 11 is
    // refused. The check subtracts because first + count could overflow on a damaged count.
    return count;
}

ColumnDesign LoadBSet(const grid::GridModel& list, int reportRow)
{
    ColumnDesign design;
    design.reportRow = reportRow;
    if (!insideList(list, reportRow))
        return design;
    // A list column is the index column plus one, because column 0 of the list holds the range
    // texts: Title is 8 in the index and 9 here.
    design.title = list.text(reportRow, IndexCol::Title + 1);
    // Zero has to be caught before definitionRowsOf, which throws for row 0 when the count is
    // above 0. The title is already set, so the design still carries it.
    const int first = wholeAt(list, reportRow, IndexCol::FirstDefinition + 1);
    if (first == 0)  // no table, as the build reads it
        return design;
    const int count = definitionRowsOf(list, first, wholeAt(list, reportRow, IndexCol::DefinitionCount + 1),
                                       design.title, QStringLiteral("LoadBSet"));
    for (int k = 0; k < count; ++k) {
        const int r = first + k;
        ColumnDesignRow row;
        row.listRow = r;
        row.caption = list.text(r, DefinitionCol::Caption);
        row.width = list.text(r, DefinitionCol::Width);
        row.alignment = alignmentWord(list.text(r, DefinitionCol::Alignment));
        // Kept beside the word so that SaveBSet can tell an edited value from one that was only
        // shown.
        row.storedShown = list.text(r, DefinitionCol::Shown);
        row.shown = shownWord(row.storedShown);
        // Level 2, a group member, becomes outline level 1; levels 1 and 0 both become 0. SaveBSet
        // does not write the level back.
        const int level = wholeAt(list, r, DefinitionCol::Level);
        row.outlineLevel = level > 0 ? level - 1 : 0;
        design.rows << row;
    }
    return design;
}

void SaveBSet(grid::GridModel& list, const ColumnDesign& design)
{
    if (!insideList(list, design.reportRow))
        return;
    // Column 9 must exist before the title is written. Widening to 10 columns also covers the
    // definition columns 3 to 6 used below.
    if (list.cols() <= IndexCol::Title + 1)
        list.setCols(IndexCol::Title + 2);
    list.setText(design.reportRow, IndexCol::Title + 1, design.title);
    for (const ColumnDesignRow& row : design.rows) {
        // A row outside the list is passed over without an error, and the remaining rows are still
        // written.
        if (!insideList(list, row.listRow))
            continue;
        const int r = row.listRow;
        list.setText(r, DefinitionCol::Caption, row.caption);
        list.setText(r, DefinitionCol::Width, storedWidth(row.width));
        list.setText(r, DefinitionCol::Alignment, alignmentCode(row.alignment));
        // A value the designer only showed stays as it was: a 2 is shown as well as a 1.
        if (row.shown != shownWord(row.storedShown))
            list.setText(r, DefinitionCol::Shown, row.shown == kYes ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

void writeBackColumnWidths(grid::GridModel& list, const grid::GridModel& printData)
{
    constexpr int kListRowOfColumn = 10;
    // Row 10 must exist, so print data of 10 rows or fewer changes nothing.
    if (printData.rows() <= kListRowOfColumn)
        return;
    if (list.cols() <= DefinitionCol::Width)
        list.setCols(DefinitionCol::Width + 1);
    for (int c = 0; c < printData.cols(); ++c) {
        const int twips = printData.colWidth(c);
        if (twips <= 0)  // hidden (or never given a width)
            continue;
        // A blank cell reads 0 and is skipped below, which also keeps the list's header row from
        // being overwritten.
        const int r = wholeAt(printData, kListRowOfColumn, c);
        if (r < 1 || r >= list.rows())
            continue;
        // 1000 twips / 56.7 is 17.636..., stored as 17.64. When two columns name the same list
        // row, the one further right wins.
        list.setText(r, DefinitionCol::Width, plainNumber(modFuction::Round2(twips / 56.7)));
    }
}

}  // namespace reports
