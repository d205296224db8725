#pragma once
#include <QString>

#include <optional>

// The main-material filter's criterion (筛选主要材料) without its window: which box was chosen
// and what it holds become the arguments of the materials tab's SelectCJasZL, or a refusal
// ("输入有误!").
namespace lookup {

enum class CriterionOption { None, Amount, Quantity, Weight, RowRange };

// The arguments SelectCJasZL takes. `mark` false: the dialog closes without marking anything (a
// row-number box without a "-" after its first character).
struct MaterialCriterion {
    bool mark = true;
    qint16 kind = 0;   // 1 amount, 2 quantity, 3 row range, 4 weight in per cent
    double value = 0;  // 0 for kind 3
    qint16 first = 0;  // 0 for kinds 1, 2 and 4
    qint16 last = 0;
};

struct CriterionOutcome {
    enum class Result { Stay, Refused, Close } result = Result::Stay;
    MaterialCriterion criterion;  // meaningful when result is Close
};

inline const QString kCriterionRefused = QStringLiteral("输入有误!");

// What "确定(&Y)" does with the selected option and its box's text. No option: Stay (nothing
// happens). A refusal: the dialog shows "输入有误!" and stays.
CriterionOutcome readCriterion(CriterionOption option, const QString& boxText);

// The hint under the row-number box for the materials grid's row count: which rows a range can
// reach (the first and last rows are never marked by range).
QString rowRangeHint(int gridRows);

}  // namespace lookup
