#include "editor/fees/FeeRowRefs.h"

#include <cmath>
#include <optional>

#include "editor/fees/FeeFormula.h"
#include "editor/fees/FeeSheet.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"

namespace modFuction {
namespace {

constexpr long kSubscriptOutOfRange = 9;
constexpr int kMaxOperands = 20;

bool isOperandSeparator(QChar c, bool withTimes) { return c == u'+' || c == u'-' || (withTimes && c == u'*'); }

// The operands of a formula split at its separators, as the sheet's tools have always counted
// them; more than 20 is an error of the caller's command.
void checkOperandCount(QStringView text, bool withTimes, const char* procedure)
{
    int operands = 1;
    for (QChar c : text)
        if (isOperandSeparator(c, withTimes) && ++operands > kMaxOperands)
            throw AppError(kSubscriptOutOfRange, QString::fromLatin1(procedure), QStringLiteral("下标越界"));
}

// The digits and one point a number token begins with.
qsizetype numberPrefixLength(QStringView s)
{
    qsizetype end = 0;
    while (end < s.size() && s.at(end).isDigit() && s.at(end).unicode() < 128)
        ++end;
    if (end < s.size() && s.at(end) == u'.') {
        ++end;
        while (end < s.size() && s.at(end).isDigit() && s.at(end).unicode() < 128)
            ++end;
    }
    return end;
}

}  // namespace

QString RenumberRowRefs(QString& formula, qint32 row, const QString& mode)
{
    using namespace fees::formula;
    formula = TrimTrailing(formula);
    checkOperandCount(formula, true, "RenumberRowRefs");
    const int shift = mode == QStringLiteral("Add") ? 1 : -1;

    // The same reading as the engine's: a number after a range's dots ends the range and is a row
    // number; any other number is one unless the last token before it was ".", "X" or "*". The
    // dots themselves vanish when the range is written out, so they leave that reading alone.
    QString out;
    out.reserve(formula.size() + 4);
    bool rowNumber = true;
    bool rangePending = false;
    qsizetype pos = 0;
    const QStringView text(formula);
    for (;;) {
        const FormulaToken t = NextFormulaToken(text, pos, 0);
        if (t.text.isEmpty())
            break;
        pos = t.next;
        if (t.kind == TokenKind::Dot) {
            rangePending = true;
            out += t.text;
            continue;
        }
        if (t.kind != TokenKind::Number) {
            rowNumber = !(t.text == u"." || t.text == u"X" || t.text == u"*");
            out += t.text;
            continue;
        }
        const double value = TokenValue(t.text);
        const bool isRow = rangePending || rowNumber;
        const double n = rangePending ? std::nearbyint(value) : std::trunc(value);
        rangePending = false;
        if (!isRow || n < row) {
            out += t.text;
            continue;
        }
        const qsizetype prefix = numberPrefixLength(t.text);
        out += QString::number(value + shift, 'g', 15);
        out += t.text.mid(prefix);
    }
    return out;
}

bool CheckRowRefFormula(QString& formula, qint16 limit)
{
    formula = TrimTrailing(formula);
    QStringView text(formula);
    const qsizetype x = text.indexOf(u'X');
    if (x >= 0)
        text = text.left(x);
    checkOperandCount(text, false, "CheckRowRefFormula");

    qsizetype begin = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isOperandSeparator(text.at(i), false))
            continue;
        const QStringView operand = text.mid(begin, i - begin);
        begin = i + 1;
        if (operand == u"...")
            continue;
        if (operand.isEmpty() || operand.size() > 9)
            return false;
        for (QChar c : operand)
            if (c < u'0' || c > u'9')
                return false;
        if (operand.size() > 1 && operand.at(0) == u'0')
            return false;
        if (operand.toLong() >= limit)
            return false;
    }
    return true;
}

}  // namespace modFuction

namespace fees {

namespace {
const QString kCodeFormulaCharacters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTZ% ");
}

bool FormulaRefersToRow(const QString& formula, int row)
{
    const QString f = TrimFeeFormula(formula);
    if (kCodeFormulaCharacters.contains(f, Qt::CaseInsensitive))
        return false;  // a base letter, "%" or the row's own base
    const formula::TextResult expanded = formula::ExpandRowRanges(f);
    if (expanded.failure != FeeFailure::None)
        return false;
    const QString& text = expanded.text;
    bool rowNumber = true;
    qsizetype pos = 0;
    for (;;) {
        const formula::FormulaToken t = formula::NextFormulaToken(text, pos);
        if (t.failure != FeeFailure::None || t.text.isEmpty())
            return false;
        if (t.kind == formula::TokenKind::Number) {
            // A number beyond the rows (the engine refuses it) names no row.
            const std::optional<int> n = checked::toInteger<int>(formula::TokenValue(t.text));
            if (rowNumber && n && *n == row)
                return true;
        } else {
            rowNumber = !(t.text == QLatin1String(".") || t.text == QLatin1String("X") || t.text == QLatin1String("*"));
        }
        pos = t.next;
    }
}

QString DeletedRowReferredText(int row, const QStringList& referrers)
{
    return QStringLiteral("删除的第%1行被以下费用行的计算公式引用，请检查这些公式：第%2行。")
        .arg(row)
        .arg(referrers.join(QStringLiteral("、")));
}

}  // namespace fees
