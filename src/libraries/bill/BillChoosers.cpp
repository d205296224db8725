/*
 * Edits one bill item's list of work contents or characteristics in two grids: the item's current
 * list and the library's texts. After bind, load fills both; selecting, removing and moving rows
 * then change the current grid alone, and Write stores the result. The grids are the working
 * state, so IDs are read back from their hidden Id columns. AddText and RenameText go straight to
 * the library in transactions of their own, whether or not Write follows. GetFormUnloadState and
 * GetBillWriteString carry the outcome back to the opener.
 */
#include "libraries/bill/BillChoosers.h"

#include <QSet>
#include <vector>

#include "platform/db/Connection.h"

namespace billmgr {

namespace T = TargetCol;
namespace S = SourceCol;

namespace {

// Sets up one column of header row 0. A width of 0 also hides the column, which is how the Id
// columns stay in the grid without being seen.
void header(grid::GridModel& g, int col, const QString& text, int width, grid::Alignment align)
{
    g.setText(0, col, text);
    g.setColWidth(col, width);
    g.setColHidden(col, width == 0);
    g.setColAlignment(col, align);
    g.setFixedAlignment(col, grid::Alignment::CenterCenter);
}

// The current list holds at most this many characteristics when it is read.
constexpr int kMaxCharacteristics = 199;

}  // namespace

BillListChooser::BillListChooser(Kind kind) : m_kind(kind), m_tables(billlib::BillTablesOf(0)) {}

void BillListChooser::bind(db::Connection& library, const billlib::BillTables& tables, long billId,
                           const QString& billWriteString)
{
    m_library = &library;
    m_tables = tables;
    m_billId = billId;
    GetBillWriteString = billWriteString;
}

void BillListChooser::load()
{
    const bool work = m_kind == Kind::WorkContents;
    using A = grid::Alignment;
    for (grid::GridModel* g : {&m_current, &m_source}) {
        g->clear();
        g->setCols(3);
        g->setRows(1);
        g->setFixedRows(1);
        g->setFixedCols(0);
    }
    header(m_current, T::Order, QStringLiteral("序号"), 600, A::CenterCenter);
    header(m_current, T::Text, work ? QStringLiteral("当前工程内容") : QStringLiteral("当前项目特征"), 1200, A::LeftCenter);
    header(m_current, T::Id, QString(), 0, A::General);
    header(m_source, S::Text, work ? QStringLiteral("可供选择工程内容") : QStringLiteral("可供选择项目特征"), 1200, A::LeftCenter);
    header(m_source, S::Id, QString(), 0, A::General);
    header(m_source, S::Spare, QString(), 0, A::General);
    // Reset on each load, so leaving without a successful Write reads as a cancel even if an
    // earlier run had ended in "Sure".
    GetFormUnloadState = kCancel;
    FillSourceList(QString());

    struct Row {
        QString text, id;
    };
    std::vector<Row> rows;
    if (work) {
        // The left join keeps a WorkDM row whose text is gone from the library: it shows blank but
        // still carries its WorkID, so Write does not delete it.
        db::Recordset rs = m_library->query(QStringLiteral("SELECT w.WorkID, b.Work FROM %1 w LEFT JOIN %2 b ON w.WorkID = b.ID"
                                                          " WHERE w.BillID=? ORDER BY w.WorkOrder, w.ID")
                                               .arg(m_tables.workDM, m_tables.billWork),
                                           {qlonglong(m_billId)});
        for (; !rs.eof(); rs.moveNext())
            rows.push_back({rs.text(1), rs.text(0)});
    } else {
        // One query per ID keeps the order of the stored list. An ID without a text is skipped and
        // does not count towards the limit.
        for (long id : billlib::ReadCharacteristicList(GetBillWriteString)) {
            if (int(rows.size()) >= kMaxCharacteristics)
                break;
            db::Recordset rs =
                m_library->query(QStringLiteral("SELECT ID, BeWrite FROM %1 WHERE ID=?").arg(m_tables.billWrite), {qlonglong(id)});
            if (!rs.eof())
                rows.push_back({rs.text(1), rs.text(0)});
        }
    }
    m_current.setRows(int(rows.size()) + 1);
    int r = 1;
    for (const Row& row : rows) {
        m_current.setText(r, T::Text, row.text);
        m_current.setText(r, T::Id, row.id);
        ++r;
    }
    // Every list is numbered by its rows, so the orders written are 1, 2, 3 ... without repeats.
    renumber();
    if (m_current.rows() > 1)
        m_current.setCurrentCell(1, T::Text);
}

// Lists the texts in the order the database returns them. The filter is matched here as a plain,
// case-sensitive substring, so characters such as % or _ stand for themselves.
void BillListChooser::FillSourceList(const QString& filter)
{
    const bool work = m_kind == Kind::WorkContents;
    db::Recordset rs = m_library->query(work ? QStringLiteral("SELECT ID, Work FROM %1").arg(m_tables.billWork)
                                            : QStringLiteral("SELECT ID, BeWrite FROM %1").arg(m_tables.billWrite));
    grid::GridModel::BatchUpdate batch(m_source);
    m_source.setRows(1);
    for (; !rs.eof(); rs.moveNext()) {
        const QString text = rs.text(1);
        // Every string contains the empty string, so an empty filter passes all texts that are not
        // empty themselves.
        if (text.isEmpty() || !text.contains(filter, Qt::CaseSensitive))
            continue;
        const int r = m_source.rows();
        m_source.setRows(r + 1);
        m_source.setText(r, S::Text, text);
        m_source.setText(r, S::Id, rs.text(0));
    }
    if (m_source.rows() > 1)
        m_source.setCurrentCell(1, S::Text);
}

void BillListChooser::renumber()
{
    for (int r = 1; r < m_current.rows(); ++r)
        m_current.setText(r, T::Order, QString::number(r));
}

bool BillListChooser::listed(long id) const
{
    for (int r = 1; r < m_current.rows(); ++r)
        if (m_current.text(r, T::Id).toLong() == id)
            return true;
    return false;
}

// Row 0 is the header and the current row may lie outside the list, so both bounds are checked;
// without a usable row the text is empty.
QString BillListChooser::currentSourceText() const
{
    const int r = m_source.row();
    return r >= 1 && r < m_source.rows() ? m_source.text(r, S::Text) : QString();
}

long BillListChooser::currentSourceId() const
{
    const int r = m_source.row();
    return r >= 1 && r < m_source.rows() ? m_source.text(r, S::Id).toLong() : 0;
}

// Appends the picked text to the current list. A work content may be appended twice, since Write
// keeps its first place; a characteristic already listed just gets the cursor moved to its row.
bool BillListChooser::SelectSourceRow()
{
    const long id = currentSourceId();
    if (id <= 0)
        return false;
    // A characteristic listed twice would be asked twice in every bill row made from the item.
    if (m_kind == Kind::Characteristics && listed(id)) {
        for (int r = 1; r < m_current.rows(); ++r)
            if (m_current.text(r, T::Id).toLong() == id)
                m_current.setCurrentCell(r, T::Text);
        return false;
    }
    // The header counts as a row, so the old row count is both the new row's index and its number:
    // with three texts there are 4 rows, and the new one is row 4, numbered 4.
    const int r = m_current.rows();
    m_current.setRows(r + 1);
    m_current.setText(r, T::Order, QString::number(r));
    m_current.setText(r, T::Text, currentSourceText());
    m_current.setText(r, T::Id, QString::number(id));
    m_current.setCurrentCell(r, T::Text);
    return true;
}

bool BillListChooser::RemoveCurrentRow()
{
    const int r = m_current.row();
    if (r < 1 || r >= m_current.rows())
        return false;
    m_current.removeRows(r, 1);
    renumber();
    // The cursor stays at the same position, or moves to the new last row: removing row 3 of three
    // texts leaves 3 rows, and min(3, 2) selects row 2.
    if (m_current.rows() > 1)
        m_current.setCurrentCell(std::min(r, m_current.rows() - 1), T::Text);
    return true;
}

namespace {

// Order is left out of the swap: the numbers belong to the positions, so the list stays numbered
// 1, 2, 3 without a call to renumber.
void swapRows(grid::GridModel& g, int a, int b)
{
    for (int c : {T::Text, T::Id}) {
        const QString t = g.text(a, c);
        g.setText(a, c, g.text(b, c));
        g.setText(b, c, t);
    }
}

}  // namespace

bool BillListChooser::MoveUp()
{
    const int r = m_current.row();
    // Row 1 has just the header above it, so row 2 is the first that can move up.
    if (r < 2 || r >= m_current.rows())
        return false;
    swapRows(m_current, r, r - 1);
    m_current.setCurrentCell(r - 1, T::Text);
    return true;
}

bool BillListChooser::MoveDown()
{
    const int r = m_current.row();
    if (r < 1 || r >= m_current.rows() - 1)
        return false;
    swapRows(m_current, r, r + 1);
    m_current.setCurrentCell(r + 1, T::Text);
    return true;
}

// Stores first and lists afterwards, so a failed insert throws before the grid is touched and no
// row appears without an ID.
bool BillListChooser::AddText(const QString& answer)
{
    const QString text = answer.trimmed();
    if (text.isEmpty())
        return false;
    long id = 0;
    {
        db::Transaction tx(*m_library);
        if (m_kind == Kind::WorkContents)
            m_library->execute(QStringLiteral("INSERT INTO %1 (Work) VALUES (?)").arg(m_tables.billWork), {text});
        else
            m_library->execute(QStringLiteral("INSERT INTO %1 (BeWrite, bak) VALUES (?, 2)").arg(m_tables.billWrite), {text});
        id = long(m_library->lastInsertId());
        tx.commit();
    }
    // The new text is appended and made current even if it does not match the filter in use, so
    // SelectSourceRow can take it at once.
    const int r = m_source.rows();
    m_source.setRows(r + 1);
    m_source.setText(r, S::Text, text);
    m_source.setText(r, S::Id, QString::number(id));
    m_source.setCurrentCell(r, S::Text);
    return true;
}

// Changes the shared text row, so every bill item that refers to this WorkID gets the new wording.
bool BillListChooser::RenameText(const QString& answer)
{
    if (m_kind != Kind::WorkContents)
        return false;
    const long id = currentSourceId();
    const QString text = answer.trimmed();
    if (id <= 0 || text.isEmpty())
        return false;
    {
        db::Transaction tx(*m_library);
        m_library->execute(QStringLiteral("UPDATE %1 SET Work=? WHERE ID=?").arg(m_tables.billWork), {text, qlonglong(id)});
        tx.commit();
    }
    m_source.setText(m_source.row(), S::Text, text);
    return true;
}

bool BillListChooser::Write()
{
    if (m_billId == 0)
        return false;
    db::Transaction tx(*m_library);
    // Checked inside the transaction, before any change, so that no WorkDM rows are written for an
    // item that has been deleted meanwhile.
    db::Recordset bill = m_library->query(QStringLiteral("SELECT ID FROM %1 WHERE ID=?").arg(m_tables.bill), {qlonglong(m_billId)});
    if (bill.eof())
        return false;
    bill.close();
    QString written;
    if (m_kind == Kind::WorkContents) {
        QList<qlonglong> ids;
        QSet<qlonglong> seen;
        for (int r = 1; r < m_current.rows(); ++r) {
            const qlonglong id = m_current.text(r, T::Id).toLongLong();
            // A repeated work content keeps its first place: IDs 5, 8, 5 become 5, 8 with orders 1
            // and 2.
            if (seen.contains(id))
                continue;
            seen.insert(id);
            ids << id;
        }
        int order = 0;
        for (qlonglong id : ids) {
            ++order;
            // Updating first keeps the existing row and with it the norm references in its DMID. A
            // row is inserted, with an empty DMID, when the update found none; deleting and
            // reinserting everything would lose the references.
            const long long changed = m_library->execute(
                QStringLiteral("UPDATE %1 SET WorkOrder=? WHERE BillID=? AND WorkID=?").arg(m_tables.workDM),
                {order, qlonglong(m_billId), id});
            if (changed == 0)
                m_library->execute(
                    QStringLiteral("INSERT INTO %1 (BillID, WorkID, WorkOrder, DMID) VALUES (?, ?, ?, '')").arg(m_tables.workDM),
                    {qlonglong(m_billId), id, order});
        }
        QString kept;
        // The bill ID comes first because its placeholder does; then follows one value for each
        // mark in kept, so three IDs give "?,?,?" and four parameters.
        QVariantList params{qlonglong(m_billId)};
        for (qlonglong id : ids) {
            kept += kept.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
            params << id;
        }
        // Removes the rows of contents taken off the list. With nothing listed, all rows of the
        // item go, through a statement without the NOT IN part and with the bill ID as its sole
        // parameter.
        m_library->execute(kept.isEmpty() ? QStringLiteral("DELETE FROM %1 WHERE BillID=?").arg(m_tables.workDM)
                                         : QStringLiteral("DELETE FROM %1 WHERE BillID=? AND WorkID NOT IN (%2)")
                                               .arg(m_tables.workDM, kept),
                          params);
    } else {
        QList<long> ids;
        for (int r = 1; r < m_current.rows(); ++r) {
            const long id = m_current.text(r, T::Id).toLong();
            if (id > 0)
                ids << id;
        }
        written = billlib::WriteCharacteristicList(ids);
        m_library->execute(QStringLiteral("UPDATE %1 SET BeWrite=? WHERE ID=?").arg(m_tables.bill), {written, qlonglong(m_billId)});
    }
    tx.commit();
    // The members change after the commit, so an exception on the way leaves the previous list and
    // "Cancel" in place.
    if (m_kind == Kind::Characteristics)
        GetBillWriteString = written;
    GetFormUnloadState = kSure;
    return true;
}

}  // namespace billmgr
