#pragma once
#include <QString>
#include <optional>
#include <vector>

namespace grid {
class GridModel;
}

// 调用清单模板进行组价: bill items of the sub-item sheet priced from a saved bill pricing template
// (a folder under 清单组价模板 written by SaveQDMB: 分部清单组价.qdmb, a copy of a sub-item
// sheet, and the conversion files <n>.hs of its converted norms).
//
// The dialog keeps two lists: the current list, a copy of the sheet (its row numbers are the
// sheet's), and the template list, the chosen .qdmb file. A bill row of the current list holds in
// column 11 the code of its corresponding template bill item (red) and in column 12 that item's
// row number in the template list; empty or 0 means none. Everything here works on those two
// grids and on the sheet itself, without a window.
namespace editor {

namespace BillTemplateColumns {
inline constexpr int MatchedCode = 11;  // current list: the corresponding template item's code
inline constexpr int MatchedRow = 12;   // current list: its row in the template list
}  // namespace BillTemplateColumns

inline const QString kBillTemplateCaption = QStringLiteral("调用清单模板进行组价");
inline const QString kMatchedCodeHeader = QStringLiteral("相对应编码");
inline const QString kNoTemplateText = QStringLiteral("请点击[浏览]选择已存的清单组价模板！");
inline const QString kNoCorrespondenceText = QStringLiteral("请点击[执行查询]或双击设置相对应清单编码！");

// The path of the last chosen template file, for the life of the program (empty at start).
QString& LastQDMBPath();

// The template folder of a template file: its path without the file name.
QString TemplateFolderOf(const QString& templateFile);

// How a bill item finds its template item.
struct TemplateMatchRule {
    bool firstNineDigits = true;  // "前9位码相同": the key is the code's first 9 characters; else the whole code
    bool sameName = true;         // "项目名称及描述内容相同": the names must be equal too
};

// Which rows of the current list a query or a clearing takes.
enum class TemplateScope { CurrentRow, SelectedRows, AllRows };
std::vector<int> TemplateScopeRows(const grid::GridModel& current, TemplateScope scope);

// FindOneQDCode: the first template bill item (from row 1 down) whose code contains `key` and,
// with the name check, whose name equals `name`. Without the name check the code alone decides,
// with either code option. None when the template has fewer columns than the current list.
std::optional<int> FindOneQDCode(const grid::GridModel& source, int currentColumns, const QString& key,
                                 const QString& name, const TemplateMatchRule& rule);

// Sets the correspondence of current-list row `row` to template row `sourceRow`.
void SetCorrespondence(grid::GridModel& current, int row, const grid::GridModel& source, int sourceRow);

// FindQDCode for the rows given: each bill item with a code looks for its template item; a row
// that finds none keeps what it had. The number of rows that found one.
int FindQDCode(grid::GridModel& current, const grid::GridModel& source, const std::vector<int>& rows,
               const TemplateMatchRule& rule);

// ClearQDCode: the correspondences of the bill items among the rows given emptied.
void ClearQDCode(grid::GridModel& current, const std::vector<int>& rows);

// Setting by hand (a double click on the template list): both rows must be bill items. True
// when set.
bool SetCorrespondenceByHand(grid::GridModel& current, int row, const grid::GridModel& source, int sourceRow);

// FilterSourceQD: the template bill items whose code contains the first 9 characters of the
// current row's code are shown (folded), the other bill items and the subtotal rows hidden; the
// rest as they are. The template row that should become current (the one whose code is the
// row's correspondence), if any. Nothing happens when the template has fewer columns than the
// current list or the row is not a data row.
std::optional<int> FilterSourceQD(const grid::GridModel& current, int row, grid::GridModel& source);

// Every expanded outline node of a loaded list folded.
void FoldOutline(grid::GridModel& list);

// One bill item to be priced: sheet row `row` takes the rows beneath template row `sourceRow`.
struct TemplateApplication {
    int row = 0;
    int sourceRow = 0;
};

// The bill items that take part, from the last row up: bill rows of the current list with a
// correspondence (column 12 above 0) that points at a template bill item.
std::vector<TemplateApplication> PlanTemplateApplications(const grid::GridModel& current,
                                                          const grid::GridModel& source);

// The quantity expression and quantity of a template row scaled to the bill item's quantity.
struct ScaledQuantity {
    QString expression;  // column 7
    QString quantity;    // column 8
};
// Explanation rows and rows of unit "%" are not scaled (none). Otherwise the row's quantity
// expression (evaluated; a rejected expression counts as 0) in proportion to the template bill
// item's quantity, times the bill item's quantity, "0.00"; the quantity that in the unit's
// multiple, "0.00#".
std::optional<ScaledQuantity> ScaleTemplateRow(const grid::GridModel& source, int sourceRow, double billQuantity,
                                               double templateBillQuantity);

// The last row of a row's block: the rows after it that lie deeper in the outline.
int BlockEnd(const grid::GridModel& grid, int row);

// ApplyQDMB on the sheet: for each application (bottom-up) the bill item's own rows removed and
// the template item's rows put in, quantities scaled, converted norms renumbered with their
// conversion files copied from the template folder into the working folder (temporary materials
// carried into Tempcj). A new conversion number is above every number on the sheet and never the
// number of a file already in the working folder. All or nothing: when anything fails, the sheet,
// the conversion files and Tempcj are left as they were and the error is thrown on.
struct TemplateApplyResult {
    int items = 0;          // bill items priced
    int rowsRemoved = 0;
    int rowsInserted = 0;
    std::vector<long> conversionNumbers;  // the new numbers given, in the order given
};
TemplateApplyResult ApplyBillTemplate(grid::GridModel& sheet, const grid::GridModel& source,
                                      const std::vector<TemplateApplication>& applications,
                                      const QString& templateFolder, const QString& workFolder);

}  // namespace editor
