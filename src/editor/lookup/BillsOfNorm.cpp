/*
 * Looks up the library's bill items that name a norm, lays the hits out in a grid and hands back
 * the code an insert may take. FindBillsOfNorm narrows in SQL and then decides reference by
 * reference; its result goes through FillBillsOfNorm into a grid that LayOutBillsOfNorm has to
 * have prepared, since filling sets neither columns nor captions.
 */
#include "editor/lookup/BillsOfNorm.h"

#include "libraries/data/BillLibrary.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"

namespace Q = lookup::QDColumns;

namespace lookup {

std::vector<BillOfNorm> FindBillsOfNorm(db::Connection& conn, long billSpec, const QString& typed)
{
    std::vector<BillOfNorm> bills;
    if (typed.isEmpty())
        return bills;
    const billlib::BillTables t = billlib::BillTablesOf(billSpec);
    // The LIKE narrows the rows to those holding the text before a ";"; which of them name the
    // norm as a whole is decided on their references.
    const QString sql = QStringLiteral("select %1.ID, %1.Code, %1.Name, %1.Unit, %2.DMID from %1 left join %2 on %1.ID = %2.BillID "
                                       "where %2.DMID like ?")
                            .arg(t.bill, t.billWorkDM)
        + billlib::kLikeEscape;
    // The pattern can hit too much: "1-1-1" also finds a row holding "A11-1-1;", which the loop
    // below has to reject. Bills without a work content drop out here, because a NULL DMID never
    // satisfies LIKE.
    db::Recordset rs = conn.query(sql, {QStringLiteral("%") + billlib::LikeLiteral(typed) + QStringLiteral(";%")});
    for (; !rs.eof(); rs.moveNext()) {
        const QStringList refs = billlib::ReadNormRefList(rs.text(4));
        // Every reference of BillWorkDM is followed by ";": the last piece is not one.
        bool found = false;
        // With "A1-1-1;B2-3;" the pieces are "A1-1-1", "B2-3" and an empty one, so only the first
        // two are compared. An empty list runs no pass.
        for (qsizetype i = 0; i + 1 < refs.size() && !found; ++i)
            found = billlib::ReferenceMatches(refs[i], typed);
        if (!found)
            continue;
        bills.push_back({static_cast<long>(rs.integer(0)), rs.text(1), rs.text(2), rs.text(3)});
    }
    return bills;
}

void LayOutBillsOfNorm(grid::GridModel& vsfQD)
{
    vsfQD.clear();
    vsfQD.setCols(Q::Count);
    vsfQD.setRows(1);
    vsfQD.setFixedRows(1);
    vsfQD.setFixedCols(0);
    struct Col {
        const char16_t* caption;
        int width;
        std::optional<grid::Alignment> align;
    };
    const Col cols[Q::Count] = {
        {u"序号", 600, grid::Alignment::CenterCenter}, {u"项目编码", 1000, grid::Alignment::CenterCenter},
        {u"项目名称", 3000, grid::Alignment::LeftCenter}, {u"单位", 500, grid::Alignment::CenterCenter},
        {u"ID", 0, std::nullopt},
    };
    for (int c = 0; c < Q::Count; ++c) {
        vsfQD.setText(0, c, QString::fromUtf16(cols[c].caption));
        vsfQD.setColWidth(c, cols[c].width);
        // A width of 0 marks a column as hidden, here the ID, which stays readable in the grid.
        vsfQD.setColHidden(c, cols[c].width == 0);
        if (cols[c].align)
            vsfQD.setColAlignment(c, *cols[c].align);
    }
}

void FillBillsOfNorm(grid::GridModel& vsfQD, const std::vector<BillOfNorm>& bills)
{
    grid::GridModel::BatchUpdate batch(vsfQD);
    // Shrinking to the header first drops the rows of the previous lookup; the header text stays.
    vsfQD.setRows(1);
    vsfQD.setRows(static_cast<int>(bills.size()) + 1);
    int r = 1;
    for (const BillOfNorm& b : bills) {
        const std::pair<int, QString> cells[] = {{Q::Number, QString::number(r)}, {Q::Code, b.code}, {Q::Name, b.name},
                                                 {Q::Unit, b.unit}, {Q::Id, QString::number(b.billId)}};
        vsfQD.setRowTexts(r++, cells, std::size(cells));
    }
}

QString BillCodeToInsert(const grid::GridModel& vsfQD, int row)
{
    // The lower bound rejects the header and also -1, the upper one a row left over from a longer
    // list.
    if (row < vsfQD.fixedRows() || row >= vsfQD.rows())
        return {};
    const QString code = vsfQD.text(row, Q::Code);
    return code.size() < billlib::kBillItemCodeLength ? QString() : code;
}

}  // namespace lookup
