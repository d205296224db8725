#include "platform/db/Recordset.h"
#include "summary/billreports/FillReportQD.h"
#include "summary/reports/RowTable.h"

namespace summary::billreports {

using reports::RowCell;
using reports::RowColumn;
using reports::RowTable;
using reports::Format;
using reports::SerialRule;

namespace {

const QString kChargeFrom = QStringLiteral("FROM h_ProjectOrg INNER JOIN h_ProjectCharge ON h_ProjectOrg.ID = h_ProjectCharge.dtTreeID ");
const QString kByWorkAndCode = QStringLiteral("Order by h_ProjectCharge.dtTreeID,h_ProjectCharge.Code");
const QString kSelect13 =
    QStringLiteral("SELECT h_ProjectCharge.dtTreeID,h_ProjectCharge.Remark,h_ProjectCharge.Code,h_ProjectCharge.strRate,"
                   "h_ProjectCharge.Title, h_ProjectCharge.dRate, h_ProjectCharge.Result ");

RowTable sheet03()
{
    RowTable t;
    t.select = QStringLiteral("SELECT h_ProjectCharge.dtTreeID,h_ProjectCharge.strRate,h_ProjectCharge.Code,h_ProjectCharge.Title, "
                              "h_ProjectCharge.dRate, h_ProjectCharge.Result ");
    t.from = kChargeFrom;
    t.tail = kByWorkAndCode;
    t.nameColumn = 1;
    t.serial = SerialRule::CounterOrOwnCode;
    t.serialField = QStringLiteral("Code");
    t.columns = {{1, {}, Format::Text, RowCell::FeeLine},
                 {2, QStringLiteral("dRate"), Format::FeeRate},
                 {3, QStringLiteral("Result"), Format::Money}};
    return t;
}

RowTable sheet13()
{
    RowTable t;
    t.select = kSelect13;
    t.from = kChargeFrom;
    t.tail = kByWorkAndCode;
    t.nameColumn = 2;
    t.serial = SerialRule::RestartPerWork;
    t.columns = {{1, QStringLiteral("Title"), Format::Text},
                 {2, QStringLiteral("strRate"), Format::Text},
                 {3, QStringLiteral("dRate"), Format::Percent},
                 {4, QStringLiteral("Result"), Format::Money}};
    return t;
}

RowTable detail03()
{
    RowTable t;
    t.select = QStringLiteral("SELECT h_ProjectCharge.dtTreeID,h_ProjectCharge.Code,h_ProjectCharge.strRate,h_ProjectCharge.Title, "
                              "h_ProjectCharge.dRate, h_ProjectCharge.Result ");
    t.from = kChargeFrom;
    t.tail = QStringLiteral("AND h_ProjectCharge.Code>5 AND h_ProjectCharge.Code<14 ") + kByWorkAndCode;
    t.nameColumn = 2;
    t.serial = SerialRule::RestartPerWork;
    t.columns = {{2, QStringLiteral("Title"), Format::Text},
                 {3, QStringLiteral("strRate"), Format::Text},
                 {4, QStringLiteral("dRate"), Format::Percent},
                 {5, QStringLiteral("Result"), Format::Money}};
    // The fees of codes 6 and 13 make the total; 7 to 12 are shown as their parts.
    t.counts = [](const db::Recordset& rs) {
        const double code = rs.number(QStringLiteral("Code"));
        return code == 6 || code == 13;
    };
    return t;
}

RowTable detail13()
{
    RowTable t;
    t.select = kSelect13;
    t.from = kChargeFrom;
    t.tail = QStringLiteral(" AND Left(h_ProjectCharge.Remark,1)='G' ") + kByWorkAndCode;
    t.nameColumn = 2;
    t.serial = SerialRule::CounterOrOwnCodeTail;
    t.serialField = QStringLiteral("Remark");
    t.columns = {{2, QStringLiteral("Title"), Format::Text},
                 {3, QStringLiteral("strRate"), Format::Text},
                 {4, QStringLiteral("dRate"), Format::Percent, RowCell::Field, true},
                 {5, QStringLiteral("Result"), Format::Money, RowCell::Field, true}};
    // The main fees (G1, G2) make the total; their parts (G1.1) are shown only.
    t.counts = [](const db::Recordset& rs) { return rs.text(QStringLiteral("Remark")).size() == 2; };
    t.totalBlankAtTender = true;
    return t;
}

RowTable summaryPage(bool secondAmount)
{
    RowTable t;
    t.select = QStringLiteral("SELECT h_ProjectCharge08.dtTreeID,h_ProjectCharge08.Code,h_ProjectCharge08.Title, "
                              "h_ProjectCharge08.dRate, h_ProjectCharge08.Result, h_ProjectCharge08.ZgResult ");
    t.from = QStringLiteral("FROM h_ProjectOrg INNER JOIN h_ProjectCharge08 ON h_ProjectOrg.ID = h_ProjectCharge08.dtTreeID ");
    t.tail = QStringLiteral("Order by h_ProjectCharge08.dtTreeID,h_ProjectCharge08.ID");
    t.nameColumn = 1;
    t.columns = {{0, QStringLiteral("Code"), Format::Text},
                 {1, QStringLiteral("Title"), Format::Text},
                 {4, QStringLiteral("Result"), Format::Money}};
    if (secondAmount)
        t.columns.push_back({5, {}, Format::Money, RowCell::SecondAmount});
    return t;
}

}  // namespace

reports::SectionEnd feeSheet03(PreviewBuild& build, const ReportInputs& inputs)
{
    static const RowTable t = sheet03();
    return reports::runRowTable(build, inputs, t);
}

reports::SectionEnd feeSheet13(PreviewBuild& build, const ReportInputs& inputs)
{
    static const RowTable t = sheet13();
    return reports::runRowTable(build, inputs, t);
}

reports::SectionEnd feeDetail03(PreviewBuild& build, const ReportInputs& inputs)
{
    static const RowTable t = detail03();
    return reports::runRowTable(build, inputs, t);
}

reports::SectionEnd feeDetail13(PreviewBuild& build, const ReportInputs& inputs)
{
    static const RowTable t = detail13();
    return reports::runRowTable(build, inputs, t);
}

reports::SectionEnd feeSummary(PreviewBuild& build, const ReportInputs& inputs)
{
    static const RowTable withSecond = summaryPage(true);
    static const RowTable without = summaryPage(false);
    return reports::runRowTable(build, inputs, inputs.code == QStringLiteral("B55") ? withSecond : without);
}

}  // namespace summary::billreports
