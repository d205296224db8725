#pragma once
#include <QString>

#include <optional>

namespace grid {
class GridModel;
}

// The two data checks of an open unit work, each filling a result grid of eight columns (one
// header row; body rows as a two-level outline: a group row holding its caption in column 1, the
// findings under it): the self-check (工程数据自检) lists the coded rows of the sub-item sheet, the
// measures and the materials page that have an empty unit, a zero quantity or a zero unit price,
// with the problem in red; the same-code comparison (同类项单价对比) lists the rows of the current
// sheet that carry the current row's code, their prices red where they differ. Column 1 holds a
// finding's sheet row, column 7 (zero width) its page, which leads back to it.
namespace analysis::checks {

namespace ResultColumns {
inline constexpr int Line = 1;   // 所在行
inline constexpr int Code = 2;   // 编码
inline constexpr int Name = 3;   // 项目名称
inline constexpr int Unit = 4;   // 单位问题 / 单位
inline constexpr int Quantity = 5;
inline constexpr int Price = 6;  // 单价问题
inline constexpr int Page = 7;   // 所在页面: the editor grid's index (2, 3 or 5 can be located)
inline constexpr int Count = 8;
}  // namespace ResultColumns

enum class CheckKind { SelfCheck, Comparison };

// The header row alone, with the captions of the kind, the widths and the outline in column 0.
void InitVsfData(grid::GridModel& table, CheckKind kind);

// The self-check over the three pages, each given by its grid (nullptr: a page the unit work has
// not, which still gets its group row).
struct CheckPages {
    const grid::GridModel* subItems = nullptr;
    const grid::GridModel* measures = nullptr;
    const grid::GridModel* materials = nullptr;
};
void CheckGCData(const CheckPages& pages, grid::GridModel& table);

// The comparison of the current row of the sheet shown on a tab (nullptr: a tab without a sheet
// grid, such as the reports): its page is the editor grid's index, tab + 1.
struct CompareRequest {
    const grid::GridModel* sheet = nullptr;
    int tab = 1;
    int currentRow = -1;
    int pricingMode = 2;     // 1 norm mode, 2 bill mode
    bool sameName = false;   // 是否名称完全匹配: only rows of the very same name, no price test
};
void CompareDJ(const CompareRequest& request, grid::GridModel& table);

// Whether a row's code and level make it a like item of the current row's, by the rule of the
// pricing mode and level: the exact code (norm mode; a row under a bill item), else a row of the
// same level whose code begins with the current code's first nine characters.
bool isLikeItem(const QString& currentCode, double currentLevel, const QString& code, double level, int pricingMode);

// The prices differ by more than the comparison's tolerance (0.001).
bool pricesDiffer(double a, double b);

// Where a result row leads: the editor's tab, its grid, the row and the column to make current
// (-1: the column stays); none for the header, group rows and rows without a page that can be
// located (2 sub-items, 3 measures, 5 materials, where the tax-included price becomes current).
struct Location {
    int tab = 0;
    int gridIndex = 0;
    int row = 0;
    int col = -1;
};
std::optional<Location> findingLocation(const grid::GridModel& table, int row);

}  // namespace analysis::checks
