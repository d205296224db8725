/*
 * Writes the material tables of the report builders in two displays: 汇总显示, where the query groups
 * equal materials over the checked works, and 单独显示, where each work has its own block. Each public
 * builder describes its table once as a MaterialSummary and hands it to runMaterialSummary, which
 * chooses the query, writes the rows and keeps the running sums. Every total row goes through one
 * helper that also sets its sums back to zero, so the order in which totals are written matters. A
 * new work, group or kind is noticed only between neighbouring records, so the queries' sort
 * orders are part of the logic.
 */
#include "summary/reports/MaterialSummary.h"

#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "summary/reports/RowTable.h"

#include <array>

namespace summary::reports {

const QString kSubtotalLabel = QStringLiteral("   小     计");

namespace {

using Sums = std::array<double, 4>;

}  // namespace

// One walk for all the summaries. The CollectCJ option selects the query, the field names, the
// formats and the loop; a query without records returns before anything is written to the grid.
SectionEnd runMaterialSummary(PreviewBuild& build, const ReportInputs& inputs, const MaterialSummary& summary)
{
    const MaterialTable& table = summary.table;
    const bool collected = build.options().CollectCJ;
    // The pieces are joined with nothing between them, so each must bring its own blanks. Even a
    // condition of a single blank has a use: it keeps the filter apart from the order that
    // follows.
    const QString sql = collected ? table.collectedSelect + table.from + QStringLiteral("Where ") + inputs.filter + table.collectedCondition
                                        + table.groupBy + table.having + table.collectedOrder
                                  : table.separateSelect + table.from + table.separateWhere + inputs.filter + table.separateCondition
                                        + table.separateOrder;
    db::Recordset rs = build.GetRecordset(sql);
    if (rs.eof())
        return {true, {}};
    std::vector<int> fields;
    for (const MaterialColumn& c : table.columns)
        fields.push_back(needField(rs, collected ? c.collectedField : c.separateField));
    // Built in the order of sumColumns, so that position i here, in Sums and in sumColumns means
    // the same amount. Each summed column must stand exactly once in table.columns: one not found
    // there would shift the later amounts by a place.
    std::vector<int> sumFields;  // the fields of the summed columns
    for (const int column : summary.sumColumns)
        for (size_t i = 0; i < table.columns.size(); ++i)
            if (table.columns[i].column == column)
                sumFields.push_back(fields[i]);
    // The kind is needed only for the kind sums and subtotals of 汇总显示. A group of -1 means that
    // subtotals follow the kind instead of a group field.
    const int kind = collected ? needField(rs, QStringLiteral("MaterialKind")) : -1;
    const int group = collected && !summary.groupField.isEmpty() ? needField(rs, summary.groupField) : -1;
    const auto groupOf = [&] { return qRound64(rs.number(group)); };
    // The query has to bring bZG as soon as a mark column or a provisional sum is set; a mark
    // column asks for it in both displays.
    const int provisional = summary.markColumn >= 0 || std::any_of(summary.kindSums.begin(), summary.kindSums.end(), [](const KindSum& k) {
                                return k.provisionalOnly;
                            })
                                ? needField(rs, QStringLiteral("bZG"))
                                : -1;
    const int id = collected ? -1 : needField(rs, QStringLiteral("MaterialID"));
    const int work = collected ? -1 : needField(rs, table.keyField);

    // Each amount is added as shown with two decimals.
    const auto add = [&](Sums& sums) {
        // Totals therefore agree with the printed column and not with the stored values: three
        // amounts of 0.334 are shown as 0.33 each and add up to 0.99, where the stored values
        // would give 1.00.
        for (size_t i = 0; i < sumFields.size() && i < sums.size(); ++i)
            sums[i] += shownNumber(formatted(rs.value(sumFields[i]), Format::Money));
    };
    const auto trailer = [&](const QString& label, Sums& sums, bool marketOnly = false, bool plain = false) {
        const int row = build.writeRow();
        build.setCell(row, table.labelColumn, label);
        // marketOnly stops after the first position, so the market amount must be the first entry
        // of sumColumns.
        for (size_t i = 0; i < summary.sumColumns.size() && i < sums.size() && (i == 0 || !marketOnly); ++i)
            build.setCell(row, summary.sumColumns[i], plain ? plainText(sums[i]) : moneyText(sums[i]));
        build.SetRowFont(row, 1);
        build.addRow();
        // The reset lets the next block or work start from zero. It also means that a sum can be
        // shown by one closing row only; a second row for it would show zeros.
        sums = Sums{};
    };
    const auto item = [&](int row, const QString& serial) {
        build.setCell(row, 0, serial);
        for (size_t i = 0; i < table.columns.size(); ++i) {
            const MaterialColumn& c = table.columns[i];
            build.setCell(row, c.column, formatted(rs.value(fields[i]), collected ? c.collectedFormat : c.separateFormat));
        }
        if (summary.markColumn >= 0 && rs.number(provisional) != 0)
            build.setCell(row, summary.markColumn, summary.markText);
    };

    // 单独显示: the records come work by work. Materials are numbered and summed, while rows whose
    // MaterialID is not above 0 are copied as short rows and stay out of the sums, as they would
    // count the same amounts twice.
    if (!collected) {
        SerialNumbers serial(SerialRule::RestartPerWork, build.options().SequenceNum);
        std::vector<int> lineFields;
        for (const MaterialColumn& c : summary.sumLineColumns)
            lineFields.push_back(needField(rs, c.separateField));
        Sums workSums{};
        long long lastWork = -1;
        while (!rs.eof()) {
            const long long w = rs.integer(work);
            if (w != lastWork) {
                build.InsertNameRows(int(w), table.nameColumn);
                serial.newWork();
            }
            // Read after InsertNameRows, so that the material lands below the name rows of its
            // work.
            const int row = build.writeRow();
            if (rs.number(id) > 0) {
                item(row, serial.next(QString()));
                add(workSums);
            } else {
                for (size_t i = 0; i < summary.sumLineColumns.size(); ++i)
                    build.setCell(row, summary.sumLineColumns[i].column,
                                  formatted(rs.value(lineFields[i]), summary.sumLineColumns[i].separateFormat));
            }
            // Set before moveNext so that the next record's work can be compared with the one just
            // written. The total thus closes its block before the next pass inserts the following
            // work's name rows, and eof is tested first because there is no record to read after
            // the last.
            lastWork = w;
            build.SetRowFont(row, 1);
            build.addRow();
            rs.moveNext();
            if (summary.workTotal && (rs.eof() || rs.integer(work) != lastWork))
                trailer(kTotalLabel, workSums, false, summary.workTotalPlain);
        }
        return {false, table.columnTypes};
    }

    // 汇总显示 has no works to restart the count at, so newWork is not called, and the numbering does
    // not depend on the SequenceNum option.
    SerialNumbers serial(SerialRule::RestartPerWork, true);
    // grand runs over the whole table, block only since the last subtotal, and kinds holds one set
    // of sums for each entry of kindSums.
    Sums grand{}, block{};
    std::vector<Sums> kinds(summary.kindSums.size(), Sums{});
    while (!rs.eof()) {
        const int row = build.writeRow();
        item(row, serial.next(QString()));
        add(grand);
        add(block);
        const int k = int(rs.integer(kind));
        // Kept from the current record, because after moveNext the same call reads the next one.
        const long long g = group >= 0 ? groupOf() : 0;
        for (size_t t = 0; t < summary.kindSums.size(); ++t) {
            const KindSum& sum = summary.kindSums[t];
            // The kind sums may overlap: in the 2008/2013 table a provisional material of kind 20
            // counts both among the materials and in the provisional sum.
            if (std::find(sum.kinds.begin(), sum.kinds.end(), k) != sum.kinds.end() && (!sum.provisionalOnly || rs.number(provisional) != 0))
                add(kinds[t]);
        }
        build.SetRowFont(row, 1);
        build.addRow();
        rs.moveNext();
        if (!rs.eof()) {
            const int next = int(rs.integer(kind));
            // With a group field each change of its value closes a block. Without one, only the
            // step into subtotalBeforeKind does: for the kinds 10, 20, 40, 40 one subtotal falls
            // between 20 and the first 40, none between the two 40s, and the last block is left to
            // the closing rows.
            if (group >= 0 ? groupOf() != g : next != k && next == summary.subtotalBeforeKind)
                trailer(kSubtotalLabel, block);
        }
    }
    // Rows are written in the order of the list. For market amounts of 100 in kind 10, 200 in kind
    // 20 and 50 in kind 40, the 2003 summary has already shown a subtotal of 300; here it adds a
    // subtotal of 50, then 100 for the first kind sum, 250 for the second, no row for the empty
    // third, and 350 as the grand total.
    for (const Trailer& t : summary.closing) {
        Sums& sums = t.sums == Trailer::Sums::Group ? block : t.sums == Trailer::Sums::Table ? grand : kinds[size_t(t.kind)];
        // MarketAboveZero looks at the first sum and DifferenceNotZero at the last one in use, so
        // the difference amount must stay the last entry of sumColumns: with {8, 9, 10, 11} that
        // is sums[3].
        const bool written = t.when == Trailer::When::Always || (t.when == Trailer::When::MarketAboveZero && sums[0] > 0)
                             || (t.when == Trailer::When::DifferenceNotZero && !summary.sumColumns.empty()
                                 && sums[std::min(summary.sumColumns.size(), sums.size()) - 1] != 0);
        if (written)
            trailer(t.label, sums, t.marketOnly);
    }
    return {false, table.columnTypes};
}

namespace {

// The 2003 description. With differencesOnly both displays keep just the rows with a price
// difference, and 单独显示 ends each work with a computed total; otherwise the list's own sum lines
// take the place of that total.
MaterialSummary summary03(bool differencesOnly)
{
    MaterialSummary s;
    MaterialTable& t = s.table;
    t = kindGroupedMaterials();
    if (differencesOnly) {
        t.collectedCondition = QStringLiteral(" And h_Project_CLB.Code <> '' And h_Project_CLB.DQCJ<>0 ");
        // The MaterialID test keeps the list's sum lines out, which is why this variant can leave
        // sumLineColumns empty.
        t.separateCondition = QStringLiteral(" And h_Project_CLB.DQCJ<>0 And h_Project_CLB.MaterialID>0 ");
    } else {
        t.separateCondition = QStringLiteral(" ");
    }
    const Format T = Format::Text;
    const Format Z = Format::MoneyZero;
    s.sumColumns = {8, 9, 10, 11};
    if (differencesOnly) {
        s.workTotal = true;
    } else {
        // The materials list's own sum lines stand in 单独显示 as short rows.
        s.sumLineColumns = {{2, {}, T, QStringLiteral("jcName"), T},
                            {8, {}, T, QStringLiteral("Price_SHJ"), Format::Money},
                            {9, {}, T, QStringLiteral("Price_CHJ"), Format::Money},
                            {10, {}, T, QStringLiteral("Price_PHJ"), Format::Money},
                            {11, {}, T, QStringLiteral("DQCE"), Z}};
    }
    using W = Trailer::When;
    using S = Trailer::Sums;
    // Trailer::kind is the position in this list and not a MaterialKind value. Kind 40 has a block
    // of its own for the subtotal, yet counts together with kind 20 in the materials total.
    s.kindSums = {{{10}}, {{20, 40}}, {{30}}};
    // A kind total only where its kind has a market amount; the grand total last.
    s.closing = {{kSubtotalLabel, S::Group},
                 {QStringLiteral("   人工费合计"), S::Kind, 0, W::MarketAboveZero},
                 {QStringLiteral("   材料费合计"), S::Kind, 1, W::MarketAboveZero},
                 {QStringLiteral("   机械费合计"), S::Kind, 2, W::MarketAboveZero},
                 {kTotalLabel, S::Table}};
    return s;
}

}  // namespace

namespace {

// 2008/2013: provisional materials marked and summed apart in "C11"; the totals after the
// subtotal; "C9" writes a kind row only where its kind has a price difference, and lists in
// 单独显示 every row with a difference amount, the list's own sum lines included.
MaterialSummary summary13(bool differencesOnly)
{
    MaterialSummary s;
    MaterialTable& t = s.table;
    t = kindGroupedMaterials();
    if (differencesOnly) {
        t.collectedCondition = QStringLiteral(" And h_Project_CLB.Code <> '' And h_Project_CLB.DQCJ<>0 ");
        t.separateCondition = QStringLiteral(" And h_Project_CLB.DQCE<>0 ");
    } else {
        // bZG must enter both the select list and GROUP BY, as a grouped query can only return a
        // plain field it groups by. A material that is provisional in one work and not in another
        // therefore takes two rows. QString::replace changes nothing when the text is not found,
        // so the searched text has to match the select of kindGroupedMaterials exactly.
        t.collectedSelect.replace(QStringLiteral("h_Project_CLB.MaterialKind,Sum("), QStringLiteral("h_Project_CLB.MaterialKind,h_Project_CLB.bZG,Sum("));
        t.groupBy += QStringLiteral(",h_Project_CLB.bZG ");
        t.separateCondition = QStringLiteral(" ");
        s.markColumn = 13;
        s.markText = QStringLiteral("暂估价");
        t.columnTypes = QStringLiteral("0,lng;1-3,str;4-12,flot;13,str");
    }
    t.columns.back().collectedFormat = Format::Three;  // the quantity per building area: zero left empty
    const Format T = Format::Text;
    s.sumColumns = {8, 9, 10, 11};
    // The collected field names stay empty because these columns are read in 单独显示 only.
    s.sumLineColumns = {{2, {}, T, QStringLiteral("jcName"), T},
                        {8, {}, T, QStringLiteral("Price_SHJ"), Format::Money},
                        {9, {}, T, QStringLiteral("Price_CHJ"), Format::Money},
                        {10, {}, T, QStringLiteral("Price_PHJ"), Format::Money},
                        {11, {}, T, QStringLiteral("DQCE"), Format::MoneyZero}};
    using W = Trailer::When;
    using S = Trailer::Sums;
    // "C9" tests the difference amount in column 11; the full table writes its kind rows even when
    // their sums are zero.
    const W kindRows = differencesOnly ? W::DifferenceNotZero : W::Always;
    s.kindSums = {{{10}}, {{20, 40}}, {{30}}};
    // Appended last so that the positions 0 to 2 used by the closing rows stay valid; this one
    // becomes 3.
    if (!differencesOnly)
        s.kindSums.push_back({{20, 40}, true});  // the provisional materials
    // The grand total can come before the kind rows because it has sums of its own: clearing them
    // does not touch the kind sums.
    s.closing = {{kSubtotalLabel, S::Group},
                 {QStringLiteral("合 计"), S::Table},
                 {QStringLiteral("其中：人工费合计"), S::Kind, 0, kindRows},
                 {QStringLiteral("      材料费合计"), S::Kind, 1, kindRows}};
    // Pushed between the materials and the machine row, since the place in closing and not the
    // kind index sets the order on the page. It shows the market amount alone.
    if (!differencesOnly)
        s.closing.push_back({QStringLiteral("      其中：暂估材料费"), S::Kind, 3, W::Always, true});
    s.closing.push_back({QStringLiteral("      机械费合计"), S::Kind, 2, kindRows});
    return s;
}

}  // namespace

SectionEnd materialSummary13(PreviewBuild& build, const ReportInputs& inputs)
{
    // Built on the first call and kept for later ones. The closing rows copy constants such as
    // kTotalLabel, which is defined in another source file and might not be constructed yet if
    // these were built during start-up.
    static const MaterialSummary all = summary13(false);
    static const MaterialSummary differences = summary13(true);
    return runMaterialSummary(build, inputs, inputs.code == QStringLiteral("C9") ? differences : all);
}

namespace {

// The norm-mode summaries by fee class: all materials but machine shifts ("C6"/"C7"), or those
// with a price difference ("C9").
MaterialSummary byFeeClass(bool differencesOnly)
{
    {
        MaterialSummary m;
        MaterialTable& t = m.table;
        t.collectedSelect = QStringLiteral(
            "SELECT h_Project_CLB.Code, h_Project_CLB.jcName, h_Project_CLB.jcUnit, h_Project_CLB.Price_S, "
            "%1,h_Project_CLB.MaterialKind,h_Project_CLB.DeKind, Sum(h_Project_CLB.Number_xh) AS Number_xh1, "
            "Sum(h_Project_CLB.Price_SHJ) AS Price_SHJ1, Sum(h_Project_CLB.Price_CHJ) AS Price_CHJ1 , Sum(h_Project_CLB.DQCE) AS DQCE1 ")
                                .arg(mergedPrice(QStringLiteral("h_Project_CLB.Price_C"), QStringLiteral("h_Project_CLB.Price_CHJ"),
                                                 QStringLiteral("Price_C1")));
        // 汇总显示 leaves out rows without a code, and in "C6" machine shifts.
        t.collectedCondition = differencesOnly ? QStringLiteral(" And h_Project_CLB.Code <> '' And h_Project_CLB.DQCJ<>0 ")
                                               : QStringLiteral(" And h_Project_CLB.Code <> '' AND h_Project_CLB.MaterialKind<>30 ");
        // Price_S is part of the grouping but Price_C is not: the same material with two values of
        // Price_S takes two rows, while different values of Price_C fall into one row, whose price
        // comes from the mergedPrice expression.
        t.groupBy = QStringLiteral("GROUP BY h_Project_CLB.Code, h_Project_CLB.jcName, h_Project_CLB.jcUnit, h_Project_CLB.Price_S, "
                                   "h_Project_CLB.MaterialKind,h_Project_CLB.DeKind ");
        // By fee class, kind and the code's number, with a fixed tie-break.
        t.collectedOrder = QStringLiteral("ORDER BY h_Project_CLB.DeKind,h_Project_CLB.MaterialKind,Val(h_Project_CLB.Code), "
                                          "h_Project_CLB.Code, h_Project_CLB.jcName, h_Project_CLB.jcUnit, h_Project_CLB.Price_S");
        t.separateWhere = QStringLiteral("WHERE ");
        t.separateCondition = differencesOnly ? QStringLiteral(" And h_Project_CLB.DQCJ<>0 And h_Project_CLB.MaterialID>0 ")
                                              : QStringLiteral(" ");
        // The walk recognises a new work by comparing neighbouring records, so this order has to
        // keep the rows of a work together.
        t.separateOrder = QStringLiteral("Order by h_Project_CLB.TreeID,h_Project_CLB.ID");
        const Format T = Format::Text;
        const Format Z = Format::MoneyZero;
        // Each entry gives the grid column, then field and format for 汇总显示, then for 单独显示. When a
        // column moves, columnTypes, sumColumns and sumLineColumns must move with it.
        t.columns = {{1, QStringLiteral("Code"), T, QStringLiteral("Code"), T},
                     {2, QStringLiteral("jcName"), T, QStringLiteral("jcName"), T},
                     {3, QStringLiteral("jcUnit"), T, QStringLiteral("jcUnit"), T},
                     {4, QStringLiteral("Number_xh1"), Format::QuantityZero, QStringLiteral("Number_xh"), Format::QuantityZero},
                     {5, QStringLiteral("Price_S"), Z, QStringLiteral("Price_S"), Z},
                     {6, QStringLiteral("Price_C1"), Z, QStringLiteral("Price_C"), Z},
                     {7, QStringLiteral("Price_SHJ1"), Z, QStringLiteral("Price_SHJ"), Z},
                     {8, QStringLiteral("Price_CHJ1"), Z, QStringLiteral("Price_CHJ"), Z},
                     {9, QStringLiteral("DQCE1"), Z, QStringLiteral("DQCE"), differencesOnly ? Z : Format::Money}};
        t.columnTypes = QStringLiteral("0,lng;1-3,str;4-9,flot");
        // Three amounts instead of four: the last place of Sums stays 0 and is never written.
        m.sumColumns = {7, 8, 9};
        // Subtotals now follow the fee class, which works because DeKind leads collectedOrder;
        // sorted otherwise, one class could be split over several subtotals.
        m.groupField = QStringLiteral("DeKind");
        m.sumLineColumns = {{2, {}, T, QStringLiteral("jcName"), T},
                            {7, {}, T, QStringLiteral("Price_SHJ"), Format::Money},
                            {8, {}, T, QStringLiteral("Price_CHJ"), Format::Money},
                            {9, {}, T, QStringLiteral("DQCE"), Format::Money}};
        if (!differencesOnly) {
            m.closing = {{kSubtotalLabel, Trailer::Sums::Group}, {kTotalLabel, Trailer::Sums::Table}};
            return m;
        }
        // "C9": the kind totals where their market sum is above 0; each work's total in 单独显示 as
        // plain numbers.
        using W = Trailer::When;
        using S = Trailer::Sums;
        // No sum line reaches this table, as its condition asks for a MaterialID above 0; the
        // computed work totals stand in their place.
        m.sumLineColumns.clear();
        m.workTotal = true;
        m.workTotalPlain = true;
        m.kindSums = {{{10}}, {{20, 40}}, {{30}}};
        m.closing = {{kSubtotalLabel, S::Group},
                     {QStringLiteral("   人工费合计"), S::Kind, 0, W::MarketAboveZero},
                     {QStringLiteral("   材料费合计"), S::Kind, 1, W::MarketAboveZero},
                     {QStringLiteral("   机械费合计"), S::Kind, 2, W::MarketAboveZero},
                     {kTotalLabel, S::Table}};
        return m;
    }
}

}  // namespace

SectionEnd materialSummaryByFeeClass(PreviewBuild& build, const ReportInputs& inputs)
{
    static const MaterialSummary s = byFeeClass(false);
    return runMaterialSummary(build, inputs, s);
}

SectionEnd priceDifferencesByFeeClass(PreviewBuild& build, const ReportInputs& inputs)
{
    static const MaterialSummary s = byFeeClass(true);
    return runMaterialSummary(build, inputs, s);
}

SectionEnd resourcePricesByFeeClass(PreviewBuild& build, const ReportInputs& inputs)
{
    // DeKind is added in three places that depend on each other: the select list so that the walk
    // can read it, GROUP BY so that the query may return it, and the front of the order so that
    // each class forms one block.
    static const MaterialSummary s = [] {
        // The 2003 summary's rows and closing rows, grouped by fee class.
        MaterialSummary m = summary03(false);
        MaterialTable& t = m.table;
        t.collectedSelect.replace(QStringLiteral("h_Project_CLB.MaterialKind,Sum("), QStringLiteral("h_Project_CLB.MaterialKind,h_Project_CLB.DeKind,Sum("));
        t.groupBy += QStringLiteral(",h_Project_CLB.DeKind ");
        t.collectedOrder.replace(QStringLiteral("ORDER BY h_Project_CLB.MaterialKind,"), QStringLiteral("ORDER BY h_Project_CLB.DeKind,h_Project_CLB.MaterialKind,"));
        t.columns.back().collectedFormat = Format::Three;  // the quantity per building area: zero left empty
        t.columns.back().separateFormat = Format::Three;
        // A group field switches off the subtotal before kind 40. Market amounts of 10 and 20 in
        // one class and 5 in the next give subtotals of 30 and 5 and a grand total of 35, while
        // the kind totals still run across all classes.
        m.groupField = QStringLiteral("DeKind");
        return m;
    }();
    return runMaterialSummary(build, inputs, s);
}

// Only "C9" selects the table of price differences; any other code gets the full summary.
SectionEnd materialSummary03(PreviewBuild& build, const ReportInputs& inputs)
{
    static const MaterialSummary all = summary03(false);
    static const MaterialSummary differences = summary03(true);
    return runMaterialSummary(build, inputs, inputs.code == QStringLiteral("C9") ? differences : all);
}

}  // namespace summary::reports
