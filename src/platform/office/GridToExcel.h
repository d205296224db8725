#pragma once
#include <QString>

#include <functional>

#include "platform/office/XlsxWriter.h"

namespace grid {
class GridModel;
}

// A grid saved as a formatted workbook for printing (表格导出到Excel). The grid keeps one fixed
// row and one fixed column that are not written: grid row r and column c (from 1) land in sheet
// row r and column c, so callers put their captions into grid row 1. The workbook gets wrapped
// text and thin lines on every written cell, the grid's merged blocks (with the grid's alignment
// where asked), a page break above every row whose row data is -1, zero-width columns left out,
// the header texts with their fonts (left and right on the header's fourth line, the title in
// the centre), fixed margins, horizontal centring and the orientation. The caller's grid is only
// read. Written through a temporary file; a failure leaves no file and an existing one unchanged.
namespace office {

struct GridToExcelSettings {
    int setting2 = 0;               // iSetting2: kept for the callers that give it; no effect
    bool clearHiddenColumns = true; // b清除隐藏列: zero-width columns are left out
    bool alignment = true;          // b设置对齐方式: each block takes the grid's horizontal alignment
    bool pageBreaks = false;        // b有分页符: a break above the rows marked with row data -1
    bool landscape = false;         // b横向打印
    QString title;                  // s标题: the centre header; none when empty
    QString headerRight;            // s页眉右, in the header codes ("第&P页共&N页")
    QString headerLeft;             // s页眉左, written as it reads ("&" kept)
    QString sheetName;              // sheet表名; empty: "Sheet1"

    // l行高: the font size every row is at least as high as a line of; stored as 0 to 30.
    void setRowHeight(int points) { m_rowHeight = points < 0 ? 0 : points > 30 ? 30 : points; }
    int rowHeight() const { return m_rowHeight; }

private:
    int m_rowHeight = 0;
};

struct GridToExcelResult {
    bool ok = false;
    // 0 written (or failed for a reason of its own), -1 the file could not be replaced (access
    // denied: held open elsewhere, or a folder without write permission), -2 the workbook was
    // refused (a sheet name that cannot be used, a header too long).
    int code = 0;
    QString error;
    explicit operator bool() const { return ok; }
};

// Progress of a run in percent, at the steps of the export; 0 when a run fails.
using ExportProgress = std::function<void(int percent)>;

// The header codes: left and right in 宋体 9 on the fourth line, the title in 黑体 16.
QString excelHeader(const QString& left, const QString& right, const QString& title = {});

// The sheet the workbook gets (for tests and for callers that add sheets of their own).
XlsxSheet gridToExcelSheet(const grid::GridModel& grid, const GridToExcelSettings& settings);

// Writes the workbook at path, replacing a file there. A grid without scrollable rows or
// columns is not written (ok false, code 0).
[[nodiscard]] GridToExcelResult SaveToExcel(const grid::GridModel& grid, const QString& path,
                                            const GridToExcelSettings& settings, const ExportProgress& progress = {});

}  // namespace office
