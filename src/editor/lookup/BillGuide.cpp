/*
 * Fills the bill outline and the work-content tree from the bill library, searches the outline and
 * resolves a chosen tree row to a norm. FillBilltoVsf comes first, since the searches and
 * ExpandOutline read the rows it writes. A bill's id, kept in a hidden column, leads to
 * FillToBillDE, whose own hidden column carries the norm reference that NormOfWorkContentRow later
 * reads. Searching by name continues from call to call through the BillSearchState held by the
 * caller.
 */
#include "editor/lookup/BillGuide.h"

#include <QColor>
#include <vector>

#include "libraries/data/BillLibrary.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"

namespace C = lookup::BillOutlineColumns;

namespace lookup {

namespace {

const QColor kShade(224, 224, 224);

bool containsText(const QString& cell, const QString& text, Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    return cell.contains(text, cs);
}

}  // namespace

void FillBilltoVsf(grid::GridModel& vsfBill, db::Connection& conn, long billSpec)
{
    // The bill specification decides the table names. They are put into the SQL text because a
    // bound parameter cannot stand for a table name.
    const billlib::BillTables t = billlib::BillTablesOf(billSpec);
    db::Recordset rs = conn.query(QStringLiteral("select ID,code,name,unit,gradekind from %1 order by code").arg(t.bill));
    struct Row {
        QString id, code, name, unit, grade;
    };
    // The records are collected first so that the grid can be sized once, with one extra row for
    // the header.
    std::vector<Row> rows;
    for (; !rs.eof(); rs.moveNext())
        rows.push_back({rs.text(0), rs.text(1), rs.text(2), rs.text(3), rs.text(4)});

    grid::GridModel::BatchUpdate batch(vsfBill);
    vsfBill.clear();
    vsfBill.setCols(C::Count);
    vsfBill.setRows(static_cast<int>(rows.size()) + 1);
    vsfBill.setFixedRows(1);
    vsfBill.setFixedCols(0);
    vsfBill.setOutlineCol(C::Tree);
    vsfBill.setNode(0, true);
    int r = 1;
    for (const Row& row : rows) {
        const std::pair<int, QString> cells[] = {
            {C::Code, row.code}, {C::Name, row.name}, {C::Unit, row.unit}, {C::Grade, row.grade}, {C::Id, row.id}};
        vsfBill.setRowTexts(r, cells, std::size(cells));
        vsfBill.setNode(r, true);
        bool ok = false;
        int level = row.grade.toInt(&ok);
        // A grade that is not a number is treated as 0, the top level, and is therefore shaded
        // like a heading if BillItem is above 0.
        if (!ok)
            level = 0;
        // Negative grades are raised to 0, as an outline level cannot go below the top.
        vsfBill.setOutlineLevel(r, std::max(0, level));
        if (level < static_cast<int>(billlib::GradeKind::BillItem))
            vsfBill.setBackColor(grid::CellRange{r, 0, r, C::Count - 1}, kShade);
        ++r;
    }
    // The loop below reads one width for each column up to C::Count, so a new column needs an
    // entry here. A width of 0 hides its column.
    const int widths[] = {600, 900, 2000, 600, 0, 0};
    for (int c = 0; c < C::Count; ++c) {
        vsfBill.setColWidth(c, widths[c]);
        vsfBill.setColHidden(c, widths[c] == 0);
    }
}

// Builds a three-level tree for one bill: the caption at level 0, its work contents at level 1 and
// their norms at level 2. Hidden column 1 holds the reference on norm rows and stays empty on the
// others, which is how they are told apart later.
void FillToBillDE(grid::GridModel& vsfBillDE, db::Connection& conn, long billSpec, long billId, const QString& caption)
{
    const billlib::BillTables t = billlib::BillTablesOf(billSpec);
    grid::GridModel::BatchUpdate batch(vsfBillDE);
    vsfBillDE.clear();
    vsfBillDE.setCols(2);
    vsfBillDE.setRows(1);
    vsfBillDE.setFixedRows(0);
    vsfBillDE.setFixedCols(0);
    vsfBillDE.setOutlineCol(0);
    vsfBillDE.setColWidth(0, 300);
    vsfBillDE.setColWidth(1, 0);
    vsfBillDE.setColHidden(1, true);
    vsfBillDE.setNode(0, true);
    vsfBillDE.setOutlineLevel(0, 0);
    vsfBillDE.setText(0, 0, caption);

    const auto append = [&](int level, const QString& text, const QString& reference) {
        // The row count before growing is the index of the row about to be added.
        const int r = vsfBillDE.rows();
        vsfBillDE.setRows(r + 1);
        vsfBillDE.setNode(r, true);
        vsfBillDE.setOutlineLevel(r, level);
        vsfBillDE.setText(r, 0, text);
        vsfBillDE.setText(r, 1, reference);
    };

    db::Recordset work = conn.query(QStringLiteral("select WorkID, DMID from %1 where BillID=?").arg(t.workDM),
                                    {static_cast<qlonglong>(billId)});
    for (; !work.eof(); work.moveNext()) {
        db::Recordset text = conn.query(QStringLiteral("select Work from %1 where id=?").arg(t.billWork), {work.value(0)});
        // A work content whose text is missing is skipped together with its norms, since they
        // would have no parent row.
        if (text.eof())
            continue;
        append(1, text.text(0), QString());
        for (const billlib::NormRef& ref : billlib::NormRefsOf(work.text(1))) {
            db::Recordset dm = conn.query(QStringLiteral("select Name from %1 where DECode=? and System=?").arg(t.dm),
                                          {ref.code, ref.letter});
            // A reference with no entry in the norm table is left out of the tree.
            if (!dm.eof())
                append(2, ref.text() + dm.text(0), ref.text());
        }
    }
}

QString BillCaption(const grid::GridModel& vsfBill, int row)
{
    return QLatin1Char('[') + vsfBill.text(row, C::Code) + QLatin1Char(']') + vsfBill.text(row, C::Name);
}

// Opens or closes the outline to the depth named by a menu key and returns false for a key it does
// not know. Depth is judged by code length: "miEChart" opens codes of length 2 and closes those of
// length 4, so the latter are visible but shut. Nodes of other lengths keep their state.
bool ExpandOutline(grid::GridModel& vsfBill, const QString& key)
{
    // No code has length -1, so a length left unset matches no row.
    int collapseLength = -1;
    int expandLength = -1;
    bool collapseAll = false, expandAll = false;
    if (key == QLatin1String("miESystem"))
        collapseAll = true;
    else if (key == QLatin1String("miEChart"))
        collapseLength = 4, expandLength = 2;
    else if (key == QLatin1String("miESection"))
        collapseLength = 6, expandLength = 4;
    else if (key == QLatin1String("miECode"))
        expandAll = true;
    else
        return false;
    grid::GridModel::BatchUpdate batch(vsfBill);
    for (int r = vsfBill.fixedRows(); r < vsfBill.rows(); ++r) {
        if (!vsfBill.isNode(r))
            continue;
        const int length = static_cast<int>(vsfBill.text(r, C::Code).size());
        const bool collapsed = vsfBill.isCollapsed(r);
        if (!collapsed && (collapseAll || length == collapseLength))
            vsfBill.setCollapsed(r, true);
        else if (collapsed && (expandAll || length == expandLength))
            vsfBill.setCollapsed(r, false);
    }
    return true;
}

BillSearchResult FindRowBill(const grid::GridModel& vsfBill, BillSearchState& state, int kind, const QString& text)
{
    BillSearchResult result;
    if (text.isEmpty())
        return result;
    // Row 0 is never searched, even in a grid without fixed rows.
    const int first = std::max(vsfBill.fixedRows(), 1);
    // A search by code begins at the top each time and neither reads nor changes the state.
    if (kind != 0) {
        for (int r = first; r < vsfBill.rows(); ++r)
            if (containsText(vsfBill.text(r, C::Code), text)) {
                result.row = r;
                break;
            }
        return result;
    }
    const int start = std::max(state.nextStart, first);
    if (state.sequential) {
        int count = 0;
        for (int r = start; r < vsfBill.rows(); ++r)
            if (containsText(vsfBill.text(r, C::Name), text))
                ++count;
        if (count == 0) {
            result.message = kNotFound;
            state.nextStart = 1;
        }
        return result;
    }
    for (int r = start; r < vsfBill.rows(); ++r)
        if (containsText(vsfBill.text(r, C::Name), text)) {
            // The next call resumes below this hit. With matches in rows 4 and 9, successive calls
            // return 4, then 9, then the end message; that one resets the start to 1, and the call
            // after it returns 4 again.
            state.nextStart = r + 1;
            result.row = r;
            return result;
        }
    result.message = kSearchedToEnd;
    state.nextStart = 1;
    return result;
}

// Returns the id of a bill whose DMID begins with the reference, or 0 when there is none.
long FindBillByDE(db::Connection& conn, long billSpec, const QString& reference)
{
    const billlib::BillTables t = billlib::BillTablesOf(billSpec);
    // The semicolon ends the reference, so "A1-1" does not match a list starting with "A1-10;".
    // LikeLiteral and the escape clause keep wildcard characters in the reference literal.
    db::Recordset rs = conn.query(QStringLiteral("select BillID from %1 where DMID like ?").arg(t.billWorkDM) + billlib::kLikeEscape,
                                  {billlib::LikeLiteral(reference) + QStringLiteral(";%")});
    return rs.eof() ? 0 : static_cast<long>(rs.integer(0));
}

int RowOfBillId(const grid::GridModel& vsfBill, long billId)
{
    const QString key = QString::number(billId);
    for (int r = 1; r < vsfBill.rows(); ++r)
        if (vsfBill.text(r, C::Id) == key)
            return r;
    return -1;
}

// Searches by norm reference when the text starts with a capital "A", otherwise by name. Repeating
// the same text steps on through the name matches, while a different one starts again from the
// top.
BillSearchResult FindNext(const grid::GridModel& vsfBill, db::Connection& conn, long billSpec, BillSearchState& state,
                          const QString& text)
{
    if (text != state.lastText)
        state.nextStart = 1;
    BillSearchResult result;
    if (!text.isEmpty()) {
        if (text.startsWith(u'A')) {
            // An id of 0 means no bill was found, and the result then stays at its default.
            if (const long id = FindBillByDE(conn, billSpec, text))
                result.row = RowOfBillId(vsfBill, id);
        } else {
            result = FindRowBill(vsfBill, state, 0, text);
        }
    }
    // Stored for empty text too, so clearing the text and entering the same words again restarts
    // the search.
    state.lastText = text;
    return result;
}

// Returns the first row whose code contains the text, ignoring case, or -1 for empty text or no
// match.
int SetBill(const grid::GridModel& vsfBill, const QString& text)
{
    if (text.isEmpty())
        return -1;
    for (int r = 0; r < vsfBill.rows(); ++r)
        if (containsText(vsfBill.text(r, C::Code), text, Qt::CaseInsensitive))
            return r;
    return -1;
}

// Turns a row of the work-content tree into the norm to insert. There are three outcomes: an empty
// result for a row without a reference, a refusal message when the norm system is not issued or
// not installed, or a code with its system id.
WorkContentNorm NormOfWorkContentRow(const grid::GridModel& vsfBillDE, int row, int specialtyCode,
                                     const std::function<bool(long systemId)>& isInstalled)
{
    WorkContentNorm norm;
    if (row < 0 || row >= vsfBillDE.rows() || vsfBillDE.cols() < 2)
        return norm;
    const QString reference = vsfBillDE.text(row, 1);
    if (reference.isEmpty())
        return norm;  // a caption or a work content: nothing to insert
    const billlib::ReferenceSystem system = billlib::NormSystemOfReference(reference, specialtyCode);
    if (system.notIssued) {
        norm.refusal = billlib::kNotIssuedMessage;
        return norm;
    }
    // The installation check is optional: an empty isInstalled function accepts the system.
    if (isInstalled && !isInstalled(system.systemId)) {
        norm.refusal = billlib::MissingNormSystemMessage(reference);
        return norm;
    }
    // The leading system letter is dropped, so "A1-1" gives the code "1-1"; the system is carried
    // by systemId instead.
    norm.code = reference.mid(1);
    norm.systemId = system.systemId;
    return norm;
}

}  // namespace lookup
