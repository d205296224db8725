#include "editor/dialogs/BulkItemLists.h"

#include "foundation/CheckedNumber.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <exception>

namespace editor {

std::vector<ExplanationCoefficient> ReadExplanationCoefficients(db::Connection& conn)
{
    std::vector<ExplanationCoefficient> list;
    db::Recordset rs = conn.query(QStringLiteral(
        "SELECT SysCode,Name,Unit,Price,ID,Kind,CH From D_ZC where kind<>'ZC' order by D_ZC.syscode"));
    for (; !rs.eof(); rs.moveNext()) {
        ExplanationCoefficient item;
        item.code = rs.text(0);
        item.name = rs.text(1);
        item.unit = rs.text(2);
        item.price = rs.text(3);
        item.id = rs.text(4);
        item.kind = rs.text(5);
        item.ch = rs.text(6);
        list.push_back(std::move(item));
    }
    return list;
}

std::vector<OverHeightNorm> ReadOverHeightNorms(db::Connection& mainConn)
{
    std::vector<OverHeightNorm> list;
    try {
        db::Recordset rs = mainConn.query(QStringLiteral("select * from JX "));
        for (; !rs.eof(); rs.moveNext())
            list.push_back({rs.text(QStringLiteral("DECode")), rs.text(QStringLiteral("Name")),
                            rs.text(QStringLiteral("DMID"))});
    } catch (const std::exception&) {
        list.clear();  // a missing or unreadable table offers no norm
    }
    return list;
}

QStringList ExplanationScopeCaptions(int pricingMode)
{
    if (pricingMode == 2)
        return {QStringLiteral("当前行"), QStringLiteral("所有清单行"), QStringLiteral("所选清单行")};
    return {QStringLiteral("当前行"), QStringLiteral("所有小计前"), QStringLiteral("其后各小计前")};
}

QStringList OverHeightScopeCaptions(int pricingMode)
{
    if (pricingMode == 1)
        return {QStringLiteral("本小计前"), QStringLiteral("所有小计前"), QStringLiteral("其后小计前"), QString()};
    return {QStringLiteral("当前清单项"), QStringLiteral("所有清单项"), QStringLiteral("选中清单项"),
            QStringLiteral("本标题内")};
}

bool OverHeightTitleScopeShown(int pricingMode)
{
    return pricingMode != 1;
}

std::optional<int> ChosenListRow(int currentRow, int rows)
{
    if (rows < 2)
        return std::nullopt;
    if (currentRow >= 1 && currentRow < rows)
        return currentRow;
    return 1;
}

std::optional<int> LocatedListRow(const QString& text, int rows)
{
    // The text's leading number, as a typed "12" or "12 " is read; anything else is 0.
    const double n = checked::leadingNumberOf(text.trimmed());
    if (!(n >= 1) || n > rows - 1)
        return std::nullopt;
    return checked::roundedInteger<int>(n);
}

std::optional<long> ExplanationCodeToInsert(const QString& codeCell, const QString& priceCell)
{
    bool ok = false;
    const double price = priceCell.trimmed().toDouble(&ok);
    if (!ok || !(price > 0))
        return std::nullopt;
    return checked::leadingInteger<long>(codeCell);
}

}  // namespace editor
