#pragma once
#include <QString>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// Lays out a grid's columns from the TableHead records of a key, in the order of their code:
// record k gives column k - 1 its caption (row 0, header cells centred), width and alignment,
// and one more column of width 0 trails them. The grid keeps its rows. A failing read of
// TableHead reaches the caller as db::Error.
void ApplyTableHead(db::Connection& mainConn, const QString& key, grid::GridModel& grid);

// A new information grid: the "E1" columns, the header row and one row per DWinfo record (in
// code order, so record n is row n): an outline node of level Class with row data ID, Name in
// column 1 (bold in columns 0 and 1 on level-0 rows), Kind in column 4, ID in column 5. This is
// the information grid of a unit work before any value is filled in.
void BuildInfoGrid(db::Connection& mainConn, grid::GridModel& grid);

// The UnitWorkTag of an information grid: the text of column 2 of every row, header included,
// each followed by ";". With the 41 rows of an information grid it splits at ";" into 42 pieces,
// the last one empty; a ";" inside a value is written so that it does not split it
// (UnitWorkFile::tagValue), and UnitWorkFile::splitTag gives the values back.
QString UnitWorkTag(const grid::GridModel& info);
