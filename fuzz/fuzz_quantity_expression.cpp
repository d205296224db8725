// A quantity expression as typed into a sheet's quantity cell, and the leading number of a cell
// text with its checked whole numbers.
#include "FuzzSupport.h"

#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::answerBoxes();
    const QString text = QString::fromUtf8(fuzz::bytesOf(data, size));
    const modFuction::ExpressionResult r = modFuction::TryEvalExpression(text);
    if (r.ok())
        modFuction::FormatNumber(r.value, modFuction::QuantityFormat);
    modFuction::EvalExpression(text);
    checked::leadingInteger<int>(text);
    checked::leadingInteger<long long>(text);
    checked::parseInteger<int>(text);
    return 0;
}
