#pragma once
#include <QString>

#include "platform/office/XlsxWriter.h"

namespace grid {
class GridModel;
}

// A grid saved as a formatted workbook (表格导出到Excel): the settings callers give it, then one
// call. The grid is written under an optional title row, with its page set-up.
namespace office {

struct GridToExcelSettings {
    bool landscape = false;   // b横向打印
    bool pageBreaks = false;  // b有分页符: no forced page breaks are written either way
    bool alignment = false;   // b设置对齐方式: the grid's alignments, else the workbook's general
    QString title;            // s标题: a merged, bold first row over the grid's columns; none when empty
    QString headerLeft;       // s页眉左
    QString headerRight;      // s页眉右, in the header codes ("第&P页共&N页")
};

// The header text for the workbook: the left part with any "&" written literally, the right
// part as given (it carries the page codes).
QString excelHeader(const QString& left, const QString& right);

// Writes the grid's non-hidden columns at path (created or replaced through a temporary file).
[[nodiscard]] XlsxResult SaveToExcel(const grid::GridModel& grid, const QString& path, const GridToExcelSettings& settings);

}  // namespace office
