/*
 * Builds the SQL and cell rules of the material reports and writes their rows into the preview
 * grid. A section function holds its table description in a static MaterialTable and passes it to
 * runMaterialTable, which chooses between the collected and the separate display. Separate display
 * goes through walk in ReportFrame, which supplies name rows and work changes; collected display
 * has its own plain loop over the grouped records. Both share the same item and total writers, so
 * a column is described once with a field and a format for each display. The SQL pieces are joined
 * as they stand, so their spaces and brackets have to fit together.
 */
#include "summary/reports/MaterialTable.h"

#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "summary/reports/RowTable.h"

namespace summary::reports {

SectionEnd runMaterialTable(PreviewBuild& build, const ReportInputs& inputs, const MaterialTable& table)
{
    // One option decides the query, the field names and the formats together; mixing them would
    // look up names such as Number_xh1 in a query that does not return them.
    const bool collected = build.options().CollectCJ;
    const QString sql = collected ? table.collectedSelect + table.from + QStringLiteral("Where ") + inputs.filter + table.collectedCondition
                                        + table.groupBy + table.having + table.collectedOrder
                                  : table.separateSelect + table.from + table.separateWhere + inputs.filter + table.separateCondition
                                        + table.separateOrder;
    // Adds up rounded amounts: two rows of 1.004 each show 1.00 and total 2.00, where the raw sum
    // would show 2.01. In separate display writeTotal clears it, so each work starts from 0.
    double sum = 0;
    std::vector<int> fields;
    size_t summed = 0;  // the rule of the summed column
    // Finds the position in columns, not the grid column number. With sumColumn -1 nothing matches
    // and summed ends at columns.size(), which later switches the adding off.
    while (summed < table.columns.size() && table.columns[summed].column != table.sumColumn)
        ++summed;
    // Fills one grid row from the current record. It leaves column 0 to the caller, because the
    // two displays number their rows differently.
    const auto writeItem = [&](const db::Recordset& rs, int row) {
        // The indexes are looked up on the first record and reused for the rest, since all records
        // come from one query. A missing field throws here, before any item cell is written.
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
    // Closes a total: the sum is cleared after it is shown, so the next work does not inherit it.
    const auto writeTotal = [&](int row) {
        build.setCell(row, table.labelColumn, kTotalLabel);
        build.setCell(row, table.sumColumn, moneyText(sum));
        sum = 0;
    };
    if (!collected) {
        // The lambdas below hold serial, sum and fields by reference; that works because walk
        // finishes before this block is left.
        SerialNumbers serial(SerialRule::RestartPerWork, build.options().SequenceNum);
        Walk w;
        w.sql = sql;
        w.keyField = table.keyField;
        w.nameColumn = table.nameColumn;
        // Walk calls this before the first record of a work is written, so that record already
        // gets number 1 unless continuous numbering is on.
        w.atNewWork = [&](const db::Recordset&) { serial.newWork(); };
        w.writeCells = [&](const db::Recordset& rs, int row) {
            build.setCell(row, 0, serial.next(QString()));
            writeItem(rs, row);
        };
        // Left unset, writeTotal tells walk to write no total rows at all.
        if (table.sumColumn >= 0)
            w.writeTotal = writeTotal;
        w.columnTypes = table.columnTypes;
        return walk(build, w);
    }
    // An empty result is reported before any row is touched; runReport then clears the grid
    // instead of finishing it.
    db::Recordset rs = build.GetRecordset(sql);
    if (rs.eof())
        return {true, {}};
    // One running serial over the whole table; no name rows.
    SerialNumbers serial(SerialRule::RestartPerWork, true);
    // Same order as in walk: fill the write row, style it, then add the next one. The row number
    // is asked for anew on each pass.
    for (; !rs.eof(); rs.moveNext()) {
        const int row = build.writeRow();
        build.setCell(row, 0, serial.next(QString()));
        writeItem(rs, row);
        build.SetRowFont(row, 1);
        build.addRow();
    }
    // At least one record was written by now, so a total row never stands alone.
    if (table.sumColumn >= 0) {
        writeTotal(build.writeRow());
        build.SetRowFont(build.writeRow(), 1);
        build.addRow();
    }
    return {false, table.columnTypes};
}

// Returns one select column for a price outside the GROUP BY, which is why each use of it sits
// inside an aggregate. If 10 units at 5 and 30 at 6 are merged, the amounts 50 and 180 give 230/40
// = 5.75; if both works have 5, Min and Max agree and 5 is taken without dividing.
QString mergedPrice(const QString& priceField, const QString& amountField, const QString& alias)
{
    return QStringLiteral("CASE WHEN Min(%1)=Max(%1) THEN Min(%1) ELSE Sum(%2)/Sum(h_Project_CLB.Number_xh) END AS %3")
        .arg(priceField, amountField, alias);
}

// Describes a table of the materials whose column named by flag is not 0. The name goes into the
// SQL as it stands, so it must be a column of h_Project_CLB. The label and sum columns keep their
// defaults, which puts the total under column 7, the Price_SHJ amounts.
MaterialTable flaggedMaterials(const QString& flag)
{
    MaterialTable t;
    t.collectedSelect = QStringLiteral(
        "SELECT h_Project_CLB.Code, h_Project_CLB.jcName, h_Project_CLB.jcUnit, h_Project_CLB.Price_S, %1,"
        "Sum(h_Project_CLB.Number_xh) AS Number_xh1, Sum(h_Project_CLB.Price_SHJ) AS Price_SHJ1, Sum(h_Project_CLB.Price_CHJ) AS "
        "Price_CHJ1 , Sum(h_Project_CLB.DQCE) AS DQCE1 ")
                            .arg(mergedPrice(QStringLiteral("h_Project_CLB.Price_C"), QStringLiteral("h_Project_CLB.Price_CHJ"),
                                             QStringLiteral("Price_C1")));
    t.collectedCondition = QStringLiteral(" And h_Project_CLB.Code <> '' ");
    // The flag is a grouping key so that the HAVING clause can test it without an aggregate.
    t.groupBy = QStringLiteral("GROUP BY h_Project_CLB.Code, h_Project_CLB.jcName, h_Project_CLB.jcUnit, h_Project_CLB.Price_S, "
                               "h_Project_CLB.%1 ")
                    .arg(flag);
    // Flags count when not 0.
    t.having = QStringLiteral("Having (h_Project_CLB.%1 <> 0) ").arg(flag);
    // The numeric code order, then code, name, unit and price, so equal orders give equal tables.
    t.collectedOrder = QStringLiteral("ORDER BY Val(h_Project_CLB.Code), h_Project_CLB.Code, h_Project_CLB.jcName, h_Project_CLB.jcUnit, "
                                      "h_Project_CLB.Price_S");
    // Closes the bracket opened by the default separateWhere: for bZL the clause reads WHERE (
    // filter AND h_Project_CLB.bZL<>0).
    t.separateCondition = QStringLiteral(" AND h_Project_CLB.%1<>0) ").arg(flag);
    // TreeID has to come first: walk notices a new work by comparing neighbouring records, so
    // scattered rows of one work would get repeated name and total rows.
    t.separateOrder = QStringLiteral("Order by h_Project_CLB.TreeID,h_Project_CLB.ID");
    const Format T = Format::Text;
    // A zero differs by display: quantities and prices show 0.00 when collected and stay blank
    // when separate, while DQCE is blank in both.
    t.columns = {{1, QStringLiteral("Code"), T, QStringLiteral("Code"), T},
                 {2, QStringLiteral("jcName"), T, QStringLiteral("jcName"), T},
                 {3, QStringLiteral("jcUnit"), T, QStringLiteral("jcUnit"), T},
                 {4, QStringLiteral("Number_xh1"), Format::QuantityZero, QStringLiteral("Number_xh"), Format::Quantity},
                 {5, QStringLiteral("Price_S"), Format::MoneyZero, QStringLiteral("Price_S"), Format::Money},
                 {6, QStringLiteral("Price_C1"), Format::MoneyZero, QStringLiteral("Price_C"), Format::Money},
                 {7, QStringLiteral("Price_SHJ1"), Format::MoneyZero, QStringLiteral("Price_SHJ"), Format::Money},
                 {8, QStringLiteral("Price_CHJ1"), Format::MoneyZero, QStringLiteral("Price_CHJ"), Format::Money},
                 {9, QStringLiteral("DQCE1"), Format::Money, QStringLiteral("DQCE"), Format::Money}};
    // The ranges are grid columns and must follow the list above; column 0 is the serial number.
    t.columnTypes = QStringLiteral("0,lng;1-3,str;4-9,flot");
    return t;
}

SectionEnd informationPriceSection(PreviewBuild& build, const ReportInputs& inputs)
{
    // Built on the first call and reused, which is possible because nothing in it depends on build
    // or inputs; the filter is added later by runMaterialTable.
    static const MaterialTable t = [] {
        MaterialTable m;
        m.collectedSelect = QStringLiteral("SELECT h_Project_XXJ.Code, h_Project_XXJ.jcName, h_Project_XXJ.jcUnit, Sum(h_Project_XXJ.jcSL) AS "
                                           "jcSLSum, h_Project_XXJ.Price_XXJ, h_Project_XXJ.Price_SCXJ, h_Project_XXJ.Price_P ");
        // Replaces the default join, which reads h_Project_CLB.
        m.from = QStringLiteral("FROM h_ProjectOrg INNER JOIN h_Project_XXJ ON h_ProjectOrg.ID = h_Project_XXJ.TreeID ");
        // Only a space, to keep the filter apart from the GROUP BY that follows it.
        m.collectedCondition = QStringLiteral(" ");
        // All three prices are grouping keys, so one material with two different prices gives two
        // rows and no merged price is needed.
        m.groupBy = QStringLiteral("GROUP BY h_Project_XXJ.Code, h_Project_XXJ.jcName, h_Project_XXJ.jcUnit, h_Project_XXJ.Price_XXJ, "
                                   "h_Project_XXJ.Price_SCXJ, h_Project_XXJ.Price_P ");
        m.collectedOrder = QStringLiteral("ORDER BY Val(h_Project_XXJ.Code), h_Project_XXJ.Code, h_Project_XXJ.jcName, h_Project_XXJ.jcUnit, "
                                          "h_Project_XXJ.Price_XXJ, h_Project_XXJ.Price_SCXJ, h_Project_XXJ.Price_P");
        m.separateSelect = QStringLiteral("SELECT h_Project_XXJ.* ");
        // No opening bracket here, unlike the default, because this table has no separateCondition
        // to close it.
        m.separateWhere = QStringLiteral("WHERE ");
        m.separateOrder = QStringLiteral("Order by h_Project_XXJ.TreeID,h_Project_XXJ.ID");
        const Format T = Format::Text;
        m.columns = {{1, QStringLiteral("Code"), T, QStringLiteral("Code"), T},
                     {2, QStringLiteral("jcName"), T, QStringLiteral("jcName"), T},
                     {3, QStringLiteral("jcUnit"), T, QStringLiteral("jcUnit"), T},
                     {4, QStringLiteral("jcSLSum"), Format::QuantityZero, QStringLiteral("jcSL"), Format::QuantityZero},
                     {5, QStringLiteral("Price_XXJ"), Format::Money, QStringLiteral("Price_XXJ"), Format::Money},
                     {6, QStringLiteral("Price_SCXJ"), Format::Money, QStringLiteral("Price_SCXJ"), Format::Money},
                     {7, QStringLiteral("Price_P"), Format::MoneyZero, QStringLiteral("Price_P"), Format::MoneyZero}};
        // No total row in either display.
        m.sumColumn = -1;
        m.columnTypes = QStringLiteral("0,lng;1-3,str;4-7,flot");
        return m;
    }();
    return runMaterialTable(build, inputs, t);
}

// Describes the columns, grouping and order for materials of every kind. It leaves having and
// separateCondition empty, so a caller that wants certain kinds must set both, one for each
// display.
MaterialTable kindGroupedMaterials()
{
    MaterialTable m;
    // Both merged prices are filled in by a single arg call: %1 becomes the Price_C1 expression
    // and %2 the Price_P1 one. Avg weighs each stored row alike, whatever its quantity.
    m.collectedSelect = QStringLiteral(
        "SELECT h_Project_CLB.Code, h_Project_CLB.jcName, h_Project_CLB.jcUnit, h_Project_CLB.Price_S, %1, "
        "%2,h_Project_CLB.MaterialKind,Sum(h_Project_CLB.Number_xh) AS Number_xh1, Sum(h_Project_CLB.Price_SHJ) AS "
        "Price_SHJ1, Sum(h_Project_CLB.Price_CHJ) AS Price_CHJ1 , Sum(h_Project_CLB.Price_PHJ) AS Price_PHJ1 , Sum(h_Project_CLB.DQCE) "
        "AS DQCE1 , Avg(h_Project_CLB.Price_ZB) AS Price_ZB1 ")
                            .arg(mergedPrice(QStringLiteral("h_Project_CLB.Price_C"), QStringLiteral("h_Project_CLB.Price_CHJ"),
                                             QStringLiteral("Price_C1")),
                                 mergedPrice(QStringLiteral("h_Project_CLB.Price_P"), QStringLiteral("h_Project_CLB.Price_PHJ"),
                                             QStringLiteral("Price_P1")));
    m.collectedCondition = QStringLiteral(" And h_Project_CLB.Code <> '' ");
    m.groupBy = QStringLiteral("GROUP BY h_Project_CLB.Code, h_Project_CLB.jcName, h_Project_CLB.jcUnit, h_Project_CLB.Price_S, "
                               "h_Project_CLB.MaterialKind ");
    // By kind, then the numeric code order and a fixed tie-break.
    m.collectedOrder = QStringLiteral("ORDER BY h_Project_CLB.MaterialKind,Val(h_Project_CLB.Code), h_Project_CLB.Code, "
                                      "h_Project_CLB.jcName, h_Project_CLB.jcUnit, h_Project_CLB.Price_S");
    // Opens no bracket, so a separateCondition set by the caller must be balanced in itself.
    m.separateWhere = QStringLiteral("WHERE ");
    m.separateOrder = QStringLiteral("Order by h_Project_CLB.TreeID,h_Project_CLB.ID");
    const Format T = Format::Text;
    const Format Z = Format::MoneyZero;
    // Zeros are shown in both displays. Only the last column changes its pattern, three decimals
    // for the average and two for the stored value.
    m.columns = {{1, QStringLiteral("Code"), T, QStringLiteral("Code"), T},
                 {2, QStringLiteral("jcName"), T, QStringLiteral("jcName"), T},
                 {3, QStringLiteral("jcUnit"), T, QStringLiteral("jcUnit"), T},
                 {4, QStringLiteral("Number_xh1"), Format::QuantityZero, QStringLiteral("Number_xh"), Format::QuantityZero},
                 {5, QStringLiteral("Price_S"), Z, QStringLiteral("Price_S"), Z},
                 {6, QStringLiteral("Price_C1"), Z, QStringLiteral("Price_C"), Z},
                 {7, QStringLiteral("Price_P1"), Z, QStringLiteral("Price_P"), Z},
                 {8, QStringLiteral("Price_SHJ1"), Z, QStringLiteral("Price_SHJ"), Z},
                 {9, QStringLiteral("Price_CHJ1"), Z, QStringLiteral("Price_CHJ"), Z},
                 {10, QStringLiteral("Price_PHJ1"), Z, QStringLiteral("Price_PHJ"), Z},
                 {11, QStringLiteral("DQCE1"), Z, QStringLiteral("DQCE"), Z},
                 {12, QStringLiteral("Price_ZB1"), Format::ThreeZero, QStringLiteral("Price_ZB"), Z}};
    m.sumColumn = -1;
    m.columnTypes = QStringLiteral("0,lng;1-3,str;4-12,flot");
    return m;
}

SectionEnd labourAndMachineSection(PreviewBuild& build, const ReportInputs& inputs)
{
    // The kind test is stated twice because collected display filters the groups and separate
    // display the stored rows.
    static const MaterialTable t = [] {
        MaterialTable m = kindGroupedMaterials();
        // Can be tested after grouping because MaterialKind is one of the grouping keys.
        m.having = QStringLiteral("HAVING h_Project_CLB.MaterialKind=10 OR h_Project_CLB.MaterialKind=30 ");
        // The inner brackets matter: AND binds tighter than OR, so without them rows of kind 30
        // would pass whatever the filter says.
        m.separateCondition = QStringLiteral(" And h_Project_CLB.MaterialID>0 AND (h_Project_CLB.MaterialKind=10 OR "
                                             "h_Project_CLB.MaterialKind=30) ");
        return m;
    }();
    return runMaterialTable(build, inputs, t);
}

SectionEnd flaggedMaterialSection(PreviewBuild& build, const ReportInputs& inputs)
{
    // Both tables are built on the first call, whichever code is asked for; afterwards only the
    // choice below is made. Any code other than exactly C2 gets the bZL table.
    static const MaterialTable keyMaterials = flaggedMaterials(QStringLiteral("bZL"));
    static const MaterialTable ownerSupplied = flaggedMaterials(QStringLiteral("bJB"));
    return runMaterialTable(build, inputs, inputs.code == QStringLiteral("C2") ? ownerSupplied : keyMaterials);
}

}  // namespace summary::reports
