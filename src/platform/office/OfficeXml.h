#pragma once
#include <QString>

#include <pugixml.hpp>

// Small helpers the office readers and template fillers share for walking package XML.
namespace office::xml {

// An element's name without its namespace prefix ("w:tbl" -> "tbl").
const char* localName(const pugi::xml_node& node);

// Whether node is an element of that local name, whatever prefix the document gives it.
bool is(const pugi::xml_node& node, const char* name);

// The first child element of that local name, or an empty node.
pugi::xml_node child(const pugi::xml_node& node, const char* name);

// The size of a worksheet: columns A to XFD, rows 1 to 1048576. Nothing a workbook says about
// cells or columns beyond them is read.
inline constexpr int kSheetColumns = 16384;
inline constexpr int kSheetRows = 1048576;

// A cell reference to zero-based row and column: "B12" -> column 1, row 11. False when ref is
// not a plain reference or lies outside a worksheet.
bool cellRef(const QString& ref, int* row, int* col);

}  // namespace office::xml
