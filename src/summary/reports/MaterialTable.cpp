#include "summary/reports/MaterialTable.h"

#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "summary/reports/RowTable.h"

namespace summary::reports {

SectionEnd runMaterialTable(PreviewBuild& build, const ReportInputs& inputs, const MaterialTable& table)
{
    const bool collected = build.options().CollectCJ;
    const QString sql = collected ? table.collectedSelect + table.from + QStringLiteral("Where ") + inputs.filter + table.collectedCondition
                                        + table.groupBy + table.having + table.collectedOrder
                                  : table.separateSelect + table.from + QStringLiteral("WHERE (") + inputs.filter + table.separateCondition
                                        + table.separateOrder;
    double sum = 0;
    std::vector<int> fields;
    size_t summed = 0;  // the rule of the summed column
    while (summed < table.columns.size() && table.columns[summed].column != table.sumColumn)
        ++summed;
    const auto writeItem = [&](const db::Recordset& rs, int row) {
        if (fields.empty())
            for (const MaterialColumn& c : table.columns)
                fields.push_back(needField(rs, collected ? c.collectedField : c.separateField));
        for (size_t i = 0; i < table.columns.size(); ++i) {
            const MaterialColumn& c = table.columns[i];
            build.setCell(row, c.column, formatted(rs.value(fields[i]), collected ? c.collectedFormat : c.separateFormat));
        }
        // The total adds the amounts as shown with two decimals, a blank counting 0.
        if (summed < fields.size())
            sum += shownNumber(formatted(rs.value(fields[summed]), Format::Money));
    };
    const auto writeTotal = [&](int row) {
        build.setCell(row, table.labelColumn, kTotalLabel);
        build.setCell(row, table.sumColumn, moneyText(sum));
        sum = 0;
    };
    if (!collected) {
        SerialNumbers serial(SerialRule::RestartPerWork, build.options().SequenceNum);
        Walk w;
        w.sql = sql;
        w.keyField = table.keyField;
        w.nameColumn = table.nameColumn;
        w.atNewWork = [&](const db::Recordset&) { serial.newWork(); };
        w.writeCells = [&](const db::Recordset& rs, int row) {
            build.setCell(row, 0, serial.next(QString()));
            writeItem(rs, row);
        };
        w.writeTotal = writeTotal;
        w.columnTypes = table.columnTypes;
        return walk(build, w);
    }
    db::Recordset rs = build.GetRecordset(sql);
    if (rs.eof())
        return {true, {}};
    // One running serial over the whole table; no name rows.
    SerialNumbers serial(SerialRule::RestartPerWork, true);
    for (; !rs.eof(); rs.moveNext()) {
        const int row = build.writeRow();
        build.setCell(row, 0, serial.next(QString()));
        writeItem(rs, row);
        build.SetRowFont(row, 1);
        build.addRow();
    }
    writeTotal(build.writeRow());
    build.SetRowFont(build.writeRow(), 1);
    build.addRow();
    return {false, table.columnTypes};
}

MaterialTable flaggedMaterials(const QString& flag)
{
    MaterialTable t;
    t.collectedSelect = QStringLiteral(
        "SELECT h_Project_CLB.Code, h_Project_CLB.jcName, h_Project_CLB.jcUnit, h_Project_CLB.Price_S, h_Project_CLB.Price_C,"
        "Sum(h_Project_CLB.Number_xh) AS Number_xh1, Sum(h_Project_CLB.Price_SHJ) AS Price_SHJ1, Sum(h_Project_CLB.Price_CHJ) AS "
        "Price_CHJ1 , Sum(h_Project_CLB.DQCE) AS DQCE1 ");
    t.collectedCondition = QStringLiteral(" And h_Project_CLB.Code <> '' ");
    t.groupBy = QStringLiteral("GROUP BY h_Project_CLB.Code, h_Project_CLB.jcName, h_Project_CLB.jcUnit, h_Project_CLB.Price_S, "
                               "h_Project_CLB.Price_C, h_Project_CLB.%1 ")
                    .arg(flag);
    // Flags count when not 0.
    t.having = QStringLiteral("Having (h_Project_CLB.%1 <> 0) ").arg(flag);
    // The numeric code order, then code, name, unit and prices, so equal orders give equal tables.
    t.collectedOrder = QStringLiteral("ORDER BY Val(h_Project_CLB.Code), h_Project_CLB.Code, h_Project_CLB.jcName, h_Project_CLB.jcUnit, "
                                      "h_Project_CLB.Price_S, h_Project_CLB.Price_C");
    t.separateCondition = QStringLiteral(" AND h_Project_CLB.%1<>0) ").arg(flag);
    t.separateOrder = QStringLiteral("Order by h_Project_CLB.TreeID,h_Project_CLB.ID");
    const Format T = Format::Text;
    t.columns = {{1, QStringLiteral("Code"), T, QStringLiteral("Code"), T},
                 {2, QStringLiteral("jcName"), T, QStringLiteral("jcName"), T},
                 {3, QStringLiteral("jcUnit"), T, QStringLiteral("jcUnit"), T},
                 {4, QStringLiteral("Number_xh1"), Format::QuantityZero, QStringLiteral("Number_xh"), Format::Quantity},
                 {5, QStringLiteral("Price_S"), Format::MoneyZero, QStringLiteral("Price_S"), Format::Money},
                 {6, QStringLiteral("Price_C"), Format::MoneyZero, QStringLiteral("Price_C"), Format::Money},
                 {7, QStringLiteral("Price_SHJ1"), Format::MoneyZero, QStringLiteral("Price_SHJ"), Format::Money},
                 {8, QStringLiteral("Price_CHJ1"), Format::MoneyZero, QStringLiteral("Price_CHJ"), Format::Money},
                 {9, QStringLiteral("DQCE1"), Format::Money, QStringLiteral("DQCE"), Format::Money}};
    t.columnTypes = QStringLiteral("0,lng;1-3,str;4-9,flot");
    return t;
}

SectionEnd flaggedMaterialSection(PreviewBuild& build, const ReportInputs& inputs)
{
    static const MaterialTable keyMaterials = flaggedMaterials(QStringLiteral("bZL"));
    static const MaterialTable ownerSupplied = flaggedMaterials(QStringLiteral("bJB"));
    return runMaterialTable(build, inputs, inputs.code == QStringLiteral("C2") ? ownerSupplied : keyMaterials);
}

}  // namespace summary::reports
