#pragma once

// The project tree grid (vsfOpen) and each mode's project index file, which is that grid saved
// whole. Row 0 holds the captions; every other row is an outline node: a project (outline level
// 0), a single works (1) or a unit work (one below its parent; 0 in the root). A unit-work row
// holds piece n of its file's tag in column n, with the columns below overwritten.
namespace PrjTreeColumns {
enum : int {
    Name = 0,              // file name without extension, or folder name
    ProjectName = 3,
    SingleWorksName = 4,
    UnitWorkName = 5,
    Created = 7,           // creation date
    Modified = 8,          // last-modified date (a folder: its marker's)
    BuildingArea = 9,
    Organisation = 10,     // 编制单位
    Preparer = 11,         // 编制人
    Client = 15,           // 建设单位
    Contractor = 20,       // the contractor (施工单位 / 投标人)
    Specialty = 26,        // the specialty text of a unit work
    NormSystem = 27,
    ProjectClass = 29,     // 工程类别: "Ⅰ类", "Ⅱ类", "Ⅲ类"
    Cost = 33,             // a unit work's cost, or the total of a folder
    CostInfo = 34,         // the unit work's list of cost items (FeeSummaryList)
    JinanId = 35,          // the Jinan platform's unit-work identifier, empty unless from a Jinan tender
    Level = 37,            // "1" project, "2" single works, "3" unit work (fifth from the right)
    Path = 41,             // full path (the last column)
    Count = 42,
};
}
