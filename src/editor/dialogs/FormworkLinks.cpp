#include "editor/dialogs/FormworkLinks.h"

#include "editor/sheets/EntryCells.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace editor {

QStringList FormworkRegions()
{
    return {QStringLiteral("定额"), QStringLiteral("济南"), QStringLiteral("青岛"), QStringLiteral("淄博"),
            QStringLiteral("烟台"), QStringLiteral("泰安"), QStringLiteral("聊城"), QStringLiteral("滨州"),
            QStringLiteral("潍坊"), QStringLiteral("东营")};
}

int FormworkRegionRow(const QString& coreName)
{
    const int found = FormworkRegions().indexOf(coreName.left(2));
    return found < 0 ? 1 : found + 1;
}

std::vector<LinkedNorm> ReadLinkedNorms(db::Connection& conn, qint64 normId, const QString& regionName)
{
    std::vector<LinkedNorm> list;
    db::Recordset rs = conn.query(
        QStringLiteral("select * from Msg_CSDM INNER JOIN Msg_CSDS ON Msg_CSDM.Kind = Msg_CSDS.BKind "
                       "where Msg_CSDM.DMID=? and Msg_CSDS.CoreName=? Order by Code"),
        {QVariant(static_cast<qlonglong>(normId)), regionName});
    for (; !rs.eof(); rs.moveNext())
        list.push_back({rs.text(QStringLiteral("Code")), rs.text(QStringLiteral("GLNR")),
                        rs.text(QStringLiteral("Number")), rs.text(QStringLiteral("DEH")),
                        rs.text(QStringLiteral("DEName")), rs.text(QStringLiteral("NumLX")),
                        rs.text(QStringLiteral("CNumber"))});
    return list;
}

QString FormworkRuleText(long ruleKind)
{
    return ruleKind == 1 ? QStringLiteral("模板子目工程量*摊销系数") : QStringLiteral("胶合板消耗量*摊销系数");
}

double LinkedQuantity(long ruleKind, double coefficient, double content, double formworkQuantity,
                      const QString& quantityFormat)
{
    const double q = ruleKind == 1 ? coefficient * formworkQuantity : content * formworkQuantity * coefficient / 10;
    return modFuction::LeadingNumber(modFuction::FormatNumber(q, quantityFormat));
}

FormworkPlan PlanFormworkLink(const QString& formworkCode, const QString& linkedCode, long ruleKind,
                              double coefficient, double content, double formworkQuantity,
                              const QString& quantityFormat)
{
    FormworkPlan plan;
    // A code that ends with the apostrophe was converted before; the two plywood norms themselves
    // have no variant.
    plan.reenter = !formworkCode.endsWith(QLatin1Char('\'')) && formworkCode != QLatin1String("10-4-100")
                   && formworkCode != QLatin1String("10-4-101");
    if (plan.reenter)
        plan.reenteredCode = formworkCode + QLatin1Char('\'');
    plan.formworkQuantity = formworkQuantity;
    plan.linkedCode = linkedCode;
    plan.quantity = LinkedQuantity(ruleKind, coefficient, content, formworkQuantity, quantityFormat);
    plan.nameSuffix = QStringLiteral("[系数:") + cells::plain(coefficient) + QLatin1Char(']');
    return plan;
}

}  // namespace editor
