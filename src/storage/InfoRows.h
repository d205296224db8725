#pragma once

// Rows of a unit work's information grid that the program addresses by number: row 0 is the
// header, row n the n-th DWinfo record (its value in column 2, its code in column 3). The project
// manager's New tab, the information file saved beside a unit work and the editor's information
// grid are one grid, so they share these numbers.
namespace InfoRows {
inline constexpr int Header = 0;
inline constexpr int UnitNameAgain = 2;    // kept equal to row 5; rewritten with the slot's name at every load
inline constexpr int ProjectName = 3;
inline constexpr int SingleWorksName = 4;
inline constexpr int UnitWorkTitle = 5;    // the unit work's name as typed; rewritten like row 2
inline constexpr int CreationDate = 7;
inline constexpr int CompilationDate = 8;
inline constexpr int BuildingArea = 9;
inline constexpr int CompilationNotes = 13;
inline constexpr int Client = 15;          // 建设单位
inline constexpr int UnitDisplay = 25;     // "基本单位" (code 1) or "定额单位" (code 2)
inline constexpr int Specialty = 26;       // BillIndex.Name / Code
inline constexpr int NormSystem = 27;      // DEIndex.Name / Code, XH in column 6, DBName in column 7
inline constexpr int WorkType = 28;        // a name of fee list 1 / its code
inline constexpr int ProjectClass = 29;    // "Ⅲ类" / "3"
inline constexpr int EnterpriseGrade = 30; // a name of fee list 3 / its code
inline constexpr int Location = 31;        // a name of fee list 4 / its code
inline constexpr int Region = 32;          // CoreName / CoreCode
inline constexpr int TotalCost = 33;
inline constexpr int FeeText = 34;
inline constexpr int LastShown = 32;       // rows after it are hidden unless DWinfo shows them
inline constexpr int Count = 41;           // rows 0..40
}  // namespace InfoRows

// The columns of the information grid (the editor's vsfEdit(1), the project manager's New tab,
// the information file and DWInfo).
namespace InfoColumns {
inline constexpr int Outline = 0;         // width 500 twips
inline constexpr int ItemName = 1;        // DWinfo.Name, width 3000 twips
inline constexpr int Value = 2;           // the value text; the only column in the tag
inline constexpr int Code = 3;            // code of a list value
inline constexpr int InputKind = 4;       // DWinfo.Kind
inline constexpr int RecordId = 5;        // DWinfo.ID
inline constexpr int NormSystemNumber = 6;  // row 27 only: DEIndex.XH
inline constexpr int NormSystemDb = 7;      // row 27 only: DEIndex.DBName
inline constexpr int Count = 8;
inline constexpr int OutlineWidth = 500;
inline constexpr int ItemNameWidth = 3000;
}  // namespace InfoColumns
