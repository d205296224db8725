#include "editor/lookup/MainMaterialCriterion.h"

#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"

namespace lookup {

namespace {

CriterionOutcome refused()
{
    CriterionOutcome out;
    out.result = CriterionOutcome::Result::Refused;
    return out;
}

CriterionOutcome closeWith(qint16 kind, double value, qint16 first = 0, qint16 last = 0, bool mark = true)
{
    CriterionOutcome out;
    out.result = CriterionOutcome::Result::Close;
    out.criterion = MaterialCriterion{mark, kind, value, first, last};
    return out;
}

}  // namespace

CriterionOutcome readCriterion(CriterionOption option, const QString& boxText)
{
    const double number = modFuction::LeadingNumber(boxText);
    switch (option) {
    case CriterionOption::None:
        return {};
    case CriterionOption::Amount:
        return number > 0 ? closeWith(1, number) : refused();
    case CriterionOption::Quantity:
        return number > 0 ? closeWith(2, number) : refused();
    case CriterionOption::Weight:
        return number > 0 && number < 100 ? closeWith(4, number) : refused();
    case CriterionOption::RowRange: {
        if (boxText.isEmpty())
            return refused();
        const int dash = boxText.indexOf(QLatin1Char('-'), 1);
        if (dash < 0)
            return closeWith(3, 0, 0, 0, false);
        // Each side is read as a number and taken to the nearest Integer; a number an Integer
        // cannot hold is a failure of the reading, refused like any bad input.
        const auto first = checked::roundedInteger<qint16>(modFuction::LeadingNumber(boxText.left(dash)));
        const auto last = checked::roundedInteger<qint16>(modFuction::LeadingNumber(boxText.mid(dash + 1)));
        if (!first || !last)
            return refused();
        qint16 a = *first;
        qint16 b = *last == 0 ? a : *last;
        if (b < a)
            std::swap(a, b);
        return closeWith(3, 0, a, b);
    }
    }
    return {};
}

QString rowRangeHint(int gridRows)
{
    // SelectCJasZL marks a range only between row 2 and the row before the last.
    const int lastMarkable = gridRows - 2;
    if (lastMarkable < 2)
        return QStringLiteral("[没有可按序号选择的材料]");
    return QStringLiteral("[如输入2-5可连续选择2到5项材料，序号可选%1到%2]").arg(2).arg(lastMarkable);
}

}  // namespace lookup
