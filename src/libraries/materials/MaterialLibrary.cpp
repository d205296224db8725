/*
 * Shows the items and prices of one norm system in an editable grid and carries the user's changes
 * back to the database. LoadSystem opens the system's database and setRegion or useBaseRegion
 * chooses the region; RefreshVsgData then builds a query from context(), fills the grid and keeps
 * that context in m_shown. Later work on the rows goes by m_shown, not by choices waiting for the
 * next load, so a row is written back to the view and region it was read from. An edit lives only
 * in the grid, marked in its row data, until SaveRecord or SaveAllRecord stores it. Operations
 * that rewrite stored rows in bulk save the marked rows first.
 */
#include "libraries/materials/MaterialLibrary.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "foundation/modSQL.h"
#include "libraries/data/NormConsumption.h"
#include "platform/db/Recordset.h"
#include "platform/office/ReplacingFile.h"
#include "platform/ui/MessageBox.h"

namespace matlib {

namespace {

constexpr long kNotFound = 3021;  // Jet's "no current record"
const QString kTag = QStringLiteral("√");
const QColor kTagColour(250, 0, 0);

AppError missing(const QString& text)
{
    return AppError(kNotFound, QStringLiteral("frmManagerCJ"), text);
}

// The table and code field that adding and deleting renumber.
struct CodedTable {
    QString table;
    QString codeField;
};

// Views without a case get empty names, which would make broken SQL, so InsertRecord and
// DeleteRecord ask AddsRecords before they use the result.
CodedTable codedTable(View view)
{
    switch (view) {
    case View::ZC: return {QStringLiteral("D_ZC"), QStringLiteral("SysCode")};
    case View::SB: return {QStringLiteral("D_SB"), QStringLiteral("Code")};
    case View::QT: return {QStringLiteral("D_QT"), QStringLiteral("Code")};
    case View::BC: return {QStringLiteral("BC"), QStringLiteral("Code")};
    default: return {};
    }
}

// The fallback is 0, and callers rely on that: a code or ID of 0 counts as none.
long long wholeNumberOf(const QString& text)
{
    return checked::roundedIntegerOr<long long>(checked::leadingNumberOf(text), 0);
}

}  // namespace

QString CopiedMessage(int count)
{
    return QStringLiteral("共复制") + QString::number(count) + QStringLiteral("记录！");
}

QString PasteStoppedMessage(int record)
{
    return QStringLiteral("粘贴") + QString::number(record) + QStringLiteral("条记录，无法全部粘贴！");
}

// Only the address of the main connection is kept, so the connection must outlive this object. The
// system's own database stays closed until LoadSystem.
MaterialLibrary::MaterialLibrary(db::Connection& main, Inputs inputs) : m_main(&main), m_in(std::move(inputs))
{
    for (int i = 1; i <= kMarketColumns; ++i)
        m_marketCaptions << QStringLiteral("市场价%1").arg(i);
    m_grid.setEditable(true);  // cells open for typing where isEditable allows it
    m_grid.setRows(1);
    m_grid.setFixedRows(1);
    normlib::LayOutWhereUsed(m_findDE);
}

MaterialLibrary::~MaterialLibrary() = default;

// Positions count from 1 in the list that is read anew here. The old database is closed before any
// check, so after a throw no system database is open. m_position changes only once the new
// database has opened.
void MaterialLibrary::LoadSystem(int position)
{
    Unload();
    m_systems = normlib::LoadSystemList(*m_main, m_in.dataFolder);
    if (position < 1 || position > m_systems.size())
        throw missing(QStringLiteral("没有第%1个定额体系。").arg(position));
    const normlib::SystemRecord& s = m_systems[position - 1];
    if (s.databasePath.isEmpty())
        throw missing(QStringLiteral("定额体系“%1”没有数据库。").arg(s.name));
    if (!QFileInfo(s.databasePath).isFile())
        throw missing(QStringLiteral("找不到定额体系“%1”的数据库“%2”。").arg(s.name, QFileInfo(s.databasePath).fileName()));
    m_system.open(s.databasePath, m_in.password);
    m_position = position;
}

void MaterialLibrary::Unload()
{
    m_system.close();
}

// Gives an empty record when no valid position is set, so callers can read its fields without a
// check. The reference points into m_systems and does not survive the next LoadSystem.
const normlib::SystemRecord& MaterialLibrary::system() const
{
    static const normlib::SystemRecord none;
    return m_position >= 1 && m_position <= m_systems.size() ? m_systems[m_position - 1] : none;
}

// Changes only the choice for the next load. Rows already in the grid still save to the region in
// m_shown.
void MaterialLibrary::setRegion(const QString& coreCode, const QString& coreName, const QString& djCode)
{
    m_coreCode = coreCode;
    m_coreName = coreName;
    m_djCode = djCode;
}

// When the base region has no entry in the system's region table, its code stands in for the name
// and the price-table code as well, so the context is never left with the previous region's
// values.
void MaterialLibrary::useBaseRegion()
{
    const normlib::SystemRecord& s = system();
    if (auto r = normlib::LookUpCore(*m_main, s.dqTabe, s.baseCore))
        setRegion(s.baseCore, r->coreName, r->djCode);
    else
        setRegion(s.baseCore, s.baseCore, s.baseCore);
}

// A snapshot of the current choices by value. RefreshVsgData takes it once and uses the same copy
// for the query, the layout and m_shown, so the three cannot disagree.
ViewContext MaterialLibrary::context() const
{
    ViewContext c;
    c.view = m_view;
    c.range = m_range;
    c.sort = m_sort;
    c.coreCode = m_coreCode;
    c.coreName = m_coreName;
    c.djCode = m_djCode;
    c.baseCore = system().baseCore;
    c.codeName = system().codeName;
    c.jf = system().jf;
    c.marketCaptions = m_marketCaptions;
    return c;
}

// Negative widths count as 0. The columns are laid out again at once, for the view the grid shows.
void MaterialLibrary::setPaneWidth(int twips)
{
    m_paneTwips = std::max(0, twips);
    SetColWidth();
}

void MaterialLibrary::SetColWidth()
{
    matlib::SetColWidth(m_grid, m_shown, m_marketShown, m_paneTwips);
}

// Replaces the grid's contents without saving, so marked rows lose their edits; Reload is the way
// that saves first. A failure is shown in a message box and returned as false.
bool MaterialLibrary::RefreshVsgData(const QString& findText)
{
    try {
        // The grid is touched only after the query has been built, checked and read in full. An
        // error up to that point leaves the old rows and the old m_shown together, so saving them
        // still works.
        const ViewContext c = context();
        const ViewQuery q = BuildViewQuery(c, findText);
        db::Connection& conn = q.onMain ? *m_main : m_system;
        if (c.view == View::SJ) {
            // The twelve market prices are a table of the regions' own; the base generations'
            // market table (D_CJSJZ) holds one price of another use.
            const QString table = modSQL::PriceTable(QStringLiteral("D_CJSJ"), c.djCode);
            // A missing table gives an empty field list, so it fails in the loop below with the
            // same message as a table that lacks one of the columns.
            const QStringList fields = conn.tableExists(table) ? conn.fieldNames(table) : QStringList();
            for (int i = 1; i <= kMarketColumns; ++i)
                if (!fields.contains(QStringLiteral("RialtoPrice%1").arg(i), Qt::CaseInsensitive))
                    throw AppError(kNotFound, QStringLiteral("frmManagerCJ"),
                                   QStringLiteral("地区“%1”没有十二列市场价的价格表%2。").arg(c.coreName, table));
        }
        // All rows are held in memory before the grid is cleared. Their count is taken next,
        // because the result is moved into WriteRows.
        QueryRows read = ReadRows(conn, q);

        // Bound: the rows of the result from row 1, the marks of the last load dropped.
        const int rows = read.rows();
        const int keepCol = m_grid.col();
        grid::GridModel::BatchUpdate batch(m_grid);
        m_grid.clear();
        m_grid.setEditable(true);
        m_grid.setCols(ColumnCount(c.view));
        m_grid.setFixedRows(0);
        WriteRows(m_grid, std::move(read));
        m_grid.setFixedRows(1);
        m_grid.setFixedCols(1);
        // Set together with the new rows: from here on, editing and saving follow the context
        // these rows were read with.
        m_shown = c;
        SetVsgFormat(m_grid, c, m_marketShown, m_paneTwips);
        // Views differ in their number of columns, so the old column is kept only if it exists in
        // the new layout; otherwise column 1 is chosen. An empty list keeps no current data cell.
        if (rows > 0)
            m_grid.setCurrentCell(1, keepCol >= 1 && keepCol < m_grid.cols() ? keepCol : 1);
        return true;
    } catch (const std::exception& e) {
        modFuction::ShowErrorBox(e, QStringLiteral("RefreshVsgData"), modFuction::ProcedureName::Before);
        return false;
    }
}

// A failed save stops the reload, so the text that could not be stored stays in the grid for
// correction.
bool MaterialLibrary::Reload(const QString& findText)
{
    return SaveAllRecord() && RefreshVsgData(findText);
}

// Type 2 marks the user's own item, the value InsertRecord gives a new D_ZC row. Views other than
// the four tested have no user rows.
bool MaterialLibrary::isUserRow(int row) const
{
    const View v = m_shown.view;
    if (!isDataRow(row) || !(v == View::CL || v == View::PB || v == View::JX || v == View::ZC))
        return false;
    // By its Type alone: a code beginning with "9" is no mark of a user's item (the library's own
    // codes 9 and 90 to 99 begin so), and the first column holds another code when sorted by it.
    return wholeNumberOf(m_grid.text(row, Col::Type)) == 2;
}

// Each column carries its edit class in its column data: open in every row, open in user rows
// only, or closed. Hidden columns, columns of zero width and column 0 are refused whatever their
// class.
bool MaterialLibrary::isEditable(int row, int col) const
{
    if (!isDataRow(row) || col < 1 || col >= m_grid.cols() || m_grid.colWidth(col) == 0 || m_grid.isColHidden(col))
        return false;
    const int editClass = m_grid.colData(col).toInt();
    return editClass == kAlwaysEditable || (editClass == kUserRowsOnly && isUserRow(row));
}

bool MaterialLibrary::isChanged(int row) const
{
    return isDataRow(row) && m_grid.rowData(row).toInt() == 1;
}

// The mark is the row data: 1 for changed, an empty value for unchanged. It only records that the
// row needs saving; SaveAllRecord looks for it.
void MaterialLibrary::setChanged(int row, bool changed)
{
    if (isDataRow(row))
        m_grid.setRowData(row, changed ? QVariant(1) : QVariant());
}

// An empty result accepts the text. Columns that hold no price accept anything, and an empty price
// is accepted too.
QString MaterialLibrary::refusalOf(int col, const QString& text) const
{
    if (!IsPriceColumn(m_shown.view, col))
        return {};
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // The number must fill the whole text. For "12a" the number ends after 2 of 3 characters, so
    // the text is refused; otherwise valueOf, which reads only the leading number, would store 12.
    int consumed = 0;
    modFuction::LeadingNumber(t, &consumed);
    if (consumed != t.size() || !checked::typedNumber(t))
        return kNotANumber;
    return {};
}

double MaterialLibrary::valueOf(int row, int col) const
{
    return checked::leadingNumberOf(m_grid.text(row, col));
}

long long MaterialLibrary::idOf(int row) const
{
    return wholeNumberOf(m_grid.text(row, IdColumn(m_shown.view)));
}

// Writes one row to the tables of its view and throws on failure. It opens no transaction itself:
// a row can take two statements, an item and its price, so the callers wrap it to keep both or
// neither.
void MaterialLibrary::saveRecord(int row)
{
    const View v = m_shown.view;
    const long long id = idOf(row);
    const QString name = m_grid.text(row, Col::Name);
    const QString unit = m_grid.text(row, Col::Unit);
    // Name and unit are written only when given, so emptying the cell keeps the stored text.
    const auto update = [&](db::Connection& conn, const QString& table, QStringList fields, QVariantList values,
                            int nameLength) {
        // Fields and values are prepended in step, unit before name, so that the result reads
        // Name, Unit, then the rest. The markers are positional: with both given and a Price
        // field, the statement is SET Name=?,Unit=?,Price=? WHERE ID=?, and the ID must come last
        // in the values.
        if (!unit.isEmpty()) {
            fields.prepend(QStringLiteral("Unit"));
            values.prepend(unit);
        }
        if (!name.isEmpty()) {
            fields.prepend(QStringLiteral("Name"));
            values.prepend(nameLength > 0 ? name.left(nameLength) : name);
        }
        for (QString& f : fields)
            f += QStringLiteral("=?");
        values << id;
        // No row touched means the item is gone. Throwing here also keeps the price step that may
        // follow from adding a price for an item that no longer exists.
        if (conn.execute(QStringLiteral("UPDATE %1 SET %2 WHERE ID=?").arg(table, fields.join(QLatin1Char(','))), values) == 0)
            throw missing(QStringLiteral("找不到要保存的记录（%1，ID %2），它可能已被删除。").arg(table).arg(id));
    };
    // The price row of the region: changed where it is, added where it is not.
    const auto upsert = [&](const QString& table, const QStringList& fields, const QVariantList& values) {
        QStringList sets;
        for (const QString& f : fields)
            sets << f + QStringLiteral("=?");
        // The key values close the list here because the WHERE clause comes last, while the INSERT
        // below names MateID and CoreCode first and so starts with them.
        QVariantList keyed = values;
        keyed << id << m_shown.coreCode;
        if (m_system.execute(QStringLiteral("UPDATE %1 SET %2 WHERE MateID=? AND CoreCode=?").arg(table, sets.join(QLatin1Char(','))),
                             keyed)
            > 0)
            return;
        // Two markers more than the fields, for the item and the region: one price takes 3
        // markers, twelve market prices take 14.
        QStringList marks(fields.size() + 2, QStringLiteral("?"));
        QVariantList added{id, m_shown.coreCode};
        added << values;
        m_system.execute(QStringLiteral("INSERT INTO %1 (MateID,CoreCode,%2) VALUES (%3)")
                             .arg(table, fields.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                         added);
    };

    switch (v) {
    case View::CL:
    case View::ZC: {
        const bool materials = v == View::CL;
        update(m_system, materials ? QStringLiteral("D_CJ") : QStringLiteral("D_ZC"),
               {QStringLiteral("Price"), QStringLiteral("Kind")}, {valueOf(row, Col::Price), m_grid.text(row, Col::Kind)}, 0);
        // The base region's price is the base price (its own column is hidden there).
        upsert(modSQL::PriceTable(materials ? QStringLiteral("D_CJDJ") : QStringLiteral("D_ZCDJ"), m_shown.djCode),
               {QStringLiteral("CorePrice")}, {valueOf(row, m_shown.baseRegion() ? Col::Price : Col::CorePrice)});
        break;
    }
    // All the market prices of the row are written together, not just the edited one. Item name
    // and unit are not saved from this view.
    case View::SJ: {
        QStringList fields;
        QVariantList values;
        for (int i = 1; i <= kMarketColumns; ++i) {
            fields << QStringLiteral("RialtoPrice%1").arg(i);
            values << valueOf(row, Col::FirstMarket + i - 1);
        }
        upsert(modSQL::PriceTable(QStringLiteral("D_CJSJ"), m_shown.djCode), fields, values);
        break;
    }
    case View::SB:
        // The 30 is the greatest length of the stored name; longer text is cut. The 0 passed for
        // D_CJ and D_ZC means uncut.
        update(*m_main, QStringLiteral("D_SB"), {QStringLiteral("Price"), QStringLiteral("Kind")},
               {valueOf(row, 4), m_grid.text(row, 5)}, 30);
        break;
    case View::QT:
        update(*m_main, QStringLiteral("D_QT"), {QStringLiteral("Price")}, {valueOf(row, 4)}, 30);
        break;
    case View::BC:
        update(*m_main, QStringLiteral("BC"),
               {QStringLiteral("BasePrice"), QStringLiteral("CorePrice"), QStringLiteral("ManPrice"), QStringLiteral("MachPrice"),
                QStringLiteral("JFPrice")},
               {valueOf(row, 4), valueOf(row, 5), valueOf(row, 6), valueOf(row, 7), valueOf(row, 8)}, 30);
        break;
    case View::JX:
    case View::PB:
        // Their prices are stored with their compositions.
        break;
    }
}

// Saves the row whether or not it is marked. A row that is no data row counts as success, since
// there is nothing to store. On failure the mark stays, so the row is tried again with the next
// save.
bool MaterialLibrary::SaveRecord(int row)
{
    if (!isDataRow(row))
        return true;
    db::Connection& conn = OnMainDatabase(m_shown.view) ? *m_main : m_system;
    try {
        db::Transaction t(conn);
        saveRecord(row);
        t.commit();
    } catch (const std::exception& e) {
        ui::Warning(errorDescription(e), ui::kProductTitle);
        return false;
    }
    setChanged(row, false);
    return true;
}

int MaterialLibrary::changedRows() const
{
    int n = 0;
    for (int r = 1; r < m_grid.rows(); ++r)
        n += isChanged(r) ? 1 : 0;
    return n;
}

// Returns true only when no marked row is left unsaved. With three changed rows of which one
// fails, the other two are stored and lose their marks, the third keeps its mark, and the result
// is false, so callers that need everything stored stop.
bool MaterialLibrary::SaveAllRecord()
{
    if (changedRows() == 0)
        return true;
    db::Connection& conn = OnMainDatabase(m_shown.view) ? *m_main : m_system;
    QString first;
    int failed = 0;
    std::vector<int> saved;
    try {
        // One transaction for all, a savepoint per row: a row that fails is left out alone.
        db::Transaction all(conn);
        for (int r = 1; r < m_grid.rows(); ++r) {
            if (!isChanged(r))
                continue;
            try {
                db::Transaction one(conn);
                saveRecord(r);
                one.commit();
                saved.push_back(r);
            } catch (const std::exception& e) {
                // Only the first reason is kept for the message; the others are merely counted.
                if (failed++ == 0)
                    first = errorDescription(e);
            }
        }
        all.commit();
    } catch (const std::exception& e) {
        ui::Warning(errorDescription(e), ui::kProductTitle);
        return false;
    }
    // Marks are cleared only after the outer commit. Clearing them in the loop would lose track of
    // rows whose savepoints are undone when that commit fails.
    for (int r : saved)
        setChanged(r, false);
    if (failed > 0) {
        ui::Warning(failed == 1 ? first : first + QStringLiteral("\n（共%1行未能保存）").arg(failed), ui::kProductTitle);
        return false;
    }
    return true;
}

// Lets the user type another item's number in the name cell to take over that item's data. Texts
// of six characters or more and numbers below 1 are taken as plain names. The row is marked as
// changed, not saved.
bool MaterialLibrary::LookUpByNumber(int row, const QString& oldName)
{
    if (!isDataRow(row))
        return false;
    const QString typed = m_grid.text(row, Col::Name);
    if (typed == oldName || typed.size() >= 6)
        return false;
    const long long n = wholeNumberOf(typed);
    if (n <= 0)
        return false;
    // Relies on codes rising down the list, so only one side is searched. In the row with code 12,
    // typing 5 searches from row 1 down to this row, and typing 20 searches from this row to the
    // end.
    const double own = valueOf(row, Col::Code);
    const int from = own > double(n) ? 1 : row;
    const int to = own > double(n) ? row : m_grid.rows() - 1;
    for (int r = from; r <= to; ++r) {
        if (r == row || valueOf(r, Col::Code) != double(n))
            continue;
        for (int c = Col::Name; c <= LastEnterColumn(m_shown.view) && c < m_grid.cols(); ++c)
            m_grid.setText(row, c, m_grid.text(r, c));
        setChanged(row, true);
        return true;
    }
    return false;
}

// Where Enter goes from a cell: from the name straight to the price, otherwise one column right
// while that column is visible and within the view's last entry column, then to the name of the
// next row. The pair -1, -1 means there is nowhere to go.
std::pair<int, int> MaterialLibrary::EnterTarget(int row, int col) const
{
    if (!isDataRow(row))
        return {-1, -1};
    if (col == Col::Name)
        return {row, Col::Price};
    if (col < LastEnterColumn(m_shown.view) && col + 1 < m_grid.cols() && m_grid.colWidth(col + 1) > 0
        && !m_grid.isColHidden(col + 1))
        return {row, col + 1};
    if (row < m_grid.rows() - 1)
        return {row + 1, Col::Name};
    return {-1, -1};
}

// The tool key must belong to the view on display, since each view has its own kinds. Choosing the
// kind the row already has returns false and leaves the row unmarked.
bool MaterialLibrary::SetRowKind(const QString& toolKey)
{
    const int row = m_grid.row();
    const int kindCol = KindColumn(m_shown.view);
    if (!toolKey.startsWith(QStringLiteral("frmKind")) || kindCol < 0 || !isDataRow(row))
        return false;
    if (!toolKey.startsWith(ViewKey(m_shown.view) + QLatin1Char('_')))
        return false;  // a kind of another view
    if (m_grid.colData(kindCol).toInt() == kUserRowsOnly && !isUserRow(row))
        return false;  // a library item's kind is locked
    const QString code = KindCodeOfTool(toolKey);
    if (m_grid.text(row, kindCol) == code)
        return false;
    m_grid.setText(row, kindCol, code);
    setChanged(row, true);
    return true;
}

// Toggles the tick that CopyRecords collects by. A tick is no edit: it does not mark the row as
// changed, and a reload drops it.
void MaterialLibrary::SetRowTag(int row)
{
    if (!isDataRow(row))
        return;
    const bool tagged = isTagged(row);
    m_grid.setText(row, Col::Mark, tagged ? QString() : kTag);
    m_grid.setForeColor(grid::CellRange(row, Col::Mark), tagged ? QColor() : kTagColour);
}

bool MaterialLibrary::isTagged(int row) const
{
    return isDataRow(row) && m_grid.text(row, Col::Mark) == kTag;
}

void MaterialLibrary::ClearRowTags()
{
    grid::GridModel::BatchUpdate batch(m_grid);
    for (int r = 1; r < m_grid.rows(); ++r)
        if (isTagged(r)) {
            m_grid.setText(r, Col::Mark, QString());
            m_grid.setForeColor(grid::CellRange(r, Col::Mark), QColor());
        }
}

// Replaces the earlier copy even when no row is ticked, which then leaves nothing to paste. Texts
// are kept rather than row numbers, so the copy survives a reload.
int MaterialLibrary::CopyRecords()
{
    m_copy.clear();
    const std::vector<int> cols = CopiedColumns(m_shown.view);
    for (int r = 1; r < m_grid.rows(); ++r) {
        if (!isTagged(r))
            continue;
        QStringList texts;
        for (int c : cols)
            texts << m_grid.text(r, c);
        m_copy.push_back(texts);
    }
    m_copyView = m_shown.view;
    ui::Warning(CopiedMessage(int(m_copy.size())), kShortTitle);
    return int(m_copy.size());
}

// Fills rows from the current one downwards and returns how many were filled. The copy must come
// from the same view, because column positions mean different things elsewhere. The rows are only
// marked as changed; a later save stores them.
int MaterialLibrary::PasteRecords()
{
    if (m_copy.empty() || m_copyView != m_shown.view) {
        ui::Warning(kNothingToPaste, kShortTitle);
        return 0;
    }
    const int start = m_grid.row();
    const std::vector<int> cols = PastedColumns(m_shown.view);
    for (int k = 1; k <= int(m_copy.size()); ++k) {
        const int target = start + k - 1;
        // Only rows with an empty name are filled, so existing items are not overwritten. If the
        // third target row already has a name, the first two stay pasted, the copy is dropped and
        // 2 is returned. After a full paste the copy is kept and can be used again.
        if (!isDataRow(target) || !m_grid.text(target, Col::Name).isEmpty()) {
            ui::Warning(PasteStoppedMessage(k), kShortTitle);
            m_copy.clear();
            return k - 1;
        }
        setChanged(target, true);
        const QStringList& texts = m_copy[size_t(k - 1)];
        for (int c : cols) {
            // Column 2 takes text 0 and column 5 takes text 3. Cells locked for this row are
            // skipped.
            const int at = c - Col::Name;  // the records hold the texts from column 2 on
            if (at < texts.size() && isEditable(target, c))
                m_grid.setText(target, c, texts[at]);
        }
    }
    return int(m_copy.size());
}

// Adds an empty record at the current row's code, moving that record and those after it one code
// on. Pending edits are saved first because the reload at the end would discard them.
bool MaterialLibrary::InsertRecord()
{
    const View v = m_shown.view;
    if (!AddsRecords(v) || !SaveAllRecord())
        return false;
    const int row = m_grid.row();
    long long n = isDataRow(row) ? wholeNumberOf(m_grid.text(row, Col::Code)) : 0;
    // With no data row current, or no usable code in it, the new record goes to the front.
    if (n <= 0)
        n = 1;
    const CodedTable t = codedTable(v);
    db::Connection& conn = OnMainDatabase(v) ? *m_main : m_system;
    try {
        db::Transaction tx(conn);
        // Makes room before the insert. With codes 1 to 5 and n = 3, the records 3, 4 and 5 become
        // 4, 5 and 6 and the new one takes 3. After the insert, the same statement would move the
        // new record too. The transaction keeps the shift from being stored without the insert.
        conn.execute(QStringLiteral("UPDATE %1 SET %2=%2+1 WHERE %2>=?").arg(t.table, t.codeField), {n});
        switch (v) {
        case View::ZC:
            conn.execute(QStringLiteral("INSERT INTO D_ZC (SysCode,Name,Unit,Kind,Price,Type) VALUES (?,'','','ZC',0,2)"), {n});
            break;
        case View::SB:
            conn.execute(QStringLiteral("INSERT INTO D_SB (Code,Name,Unit,Price,Kind) VALUES (?,'','',0,'B')"), {n});
            break;
        case View::QT:
            conn.execute(QStringLiteral("INSERT INTO D_QT (Code,Name,Unit,Price) VALUES (?,'','',0)"), {n});
            break;
        default:
            conn.execute(QStringLiteral("INSERT INTO BC (Code,Name,Unit,BasePrice,ManPrice,MachPrice,CorePrice,ZCPrice)"
                                        " VALUES (?,'','',0,0,0,0,0)"),
                         {n});
            break;
        }
        tx.commit();
    } catch (const std::exception& e) {
        ui::Warning(errorDescription(e), ui::kProductTitle);
        return false;
    }
    const int col = m_grid.col();
    // Reloaded with no search text, so a filter cannot hide the new empty record. If this fails
    // the record is already stored, although the result is false.
    if (!RefreshVsgData(QString()))
        return false;
    for (int r = 1; r < m_grid.rows(); ++r)
        if (wholeNumberOf(m_grid.text(r, Col::Code)) == n) {
            m_grid.setCurrentCell(r, col >= 1 && col < m_grid.cols() ? col : Col::Name);
            break;
        }
    return true;
}

// Deletes by code, not by ID, so every record with the current row's code goes. An empty confirm
// function means the question is not asked.
bool MaterialLibrary::DeleteRecord(const std::function<bool(const QString&)>& confirm)
{
    const View v = m_shown.view;
    const int row = m_grid.row();
    if (!AddsRecords(v) || !isDataRow(row))
        return false;
    if (v == View::ZC && wholeNumberOf(m_grid.text(row, Col::Type)) == 1) {
        ui::Warning(kShippedMainMaterial, kShortTitle);
        return false;
    }
    if (confirm && !confirm(kAskDelete))
        return false;
    if (!SaveAllRecord())
        return false;
    // SaveAllRecord does not reload the grid, so the row number taken above still points at the
    // same record.
    const long long n = wholeNumberOf(m_grid.text(row, Col::Code));
    const CodedTable t = codedTable(v);
    db::Connection& conn = OnMainDatabase(v) ? *m_main : m_system;
    try {
        db::Transaction tx(conn);
        if (v == View::ZC) {
            QVariantList ids;
            // The check on the grid covers one row only, but the delete goes by code. So each
            // stored record with this code is tested again, and its ID is collected while it can
            // still be read.
            for (db::Recordset rs = conn.query(QStringLiteral("SELECT ID, Type FROM D_ZC WHERE SysCode=?"), {n}); !rs.eof();
                 rs.moveNext()) {
                if (rs.integer(1) == 1) {
                    rs.close();
                    ui::Warning(kShippedMainMaterial, kShortTitle);
                    return false;  // the transaction rolls back: nothing changed
                }
                ids << rs.integer(0);
            }
            // Their prices of every region go with them.
            for (const QString& table : conn.tableNames()) {
                // Each price-table code has its own table, found by the name's beginning. The text
                // after those six characters is that code, from which PriceTable builds the name,
                // since a table name cannot be passed as a value.
                if (!table.startsWith(QStringLiteral("D_ZCDJ"), Qt::CaseInsensitive))
                    continue;
                const QString checkedName = modSQL::PriceTable(QStringLiteral("D_ZCDJ"), table.mid(6));
                for (const QVariant& id : ids)
                    conn.execute(QStringLiteral("DELETE FROM %1 WHERE MateID=?").arg(checkedName), {id});
            }
        }
        // The delete has to come before the shift. With codes 1 to 5 and n = 3, record 3 goes and
        // 4 and 5 become 3 and 4; in the other order, the old record 4 would become 3 and be
        // deleted as well.
        conn.execute(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(t.table, t.codeField), {n});
        conn.execute(QStringLiteral("UPDATE %1 SET %2=%2-1 WHERE %2>?").arg(t.table, t.codeField), {n});
        tx.commit();
    } catch (const std::exception& e) {
        ui::Warning(errorDescription(e), ui::kProductTitle);
        return false;
    }
    const int col = m_grid.col();
    if (!RefreshVsgData(QString()))
        return false;
    // Stays at the same row, or at the new last row if the last one was deleted: with 10 data rows
    // and row 10 deleted, rows() is 10 with the header, and row 9 is chosen.
    if (m_grid.rows() > 1)
        m_grid.setCurrentCell(std::min(row, m_grid.rows() - 1), col >= 1 && col < m_grid.cols() ? col : Col::Name);
    return true;
}

// An unknown code gives an empty text.
QString MaterialLibrary::GetUnitName(int code)
{
    db::Recordset rs = m_main->query(QStringLiteral("SELECT Name FROM Unit WHERE Code=?"), {code});
    return rs.eof() ? QString() : rs.text(0);
}

// Returns false without searching when there is no current data row or its ID is 0. The results go
// into m_findDE, not into the main grid.
bool MaterialLibrary::FindCurrentUse()
{
    const int row = m_grid.row();
    const long long id = isDataRow(row) ? wholeNumberOf(m_grid.text(row, Col::Id)) : 0;
    if (id == 0)
        return false;
    if (m_shown.view == View::ZC)
        FindDEUseZC(id);
    else
        FindDEUse(id);
    return true;
}

void MaterialLibrary::FindDEUse(long long id)
{
    normlib::FindCJUse(m_findDE, m_system, id, 0, 0);
}

void MaterialLibrary::FindDEUseZC(long long id)
{
    normlib::FindZCUse(m_findDE, m_system, id);
}

// ---- price files and price copies ------------------------------------------------------------

normlib::RegionRecord MaterialLibrary::shownRegion() const
{
    normlib::RegionRecord r;
    r.coreCode = m_shown.coreCode;
    r.coreName = m_shown.coreName;
    r.djCode = m_shown.djCode;
    return r;
}

// An error from PriceColumnOf is taken as "no price column here". The price-file methods then
// return false without a message.
std::optional<PriceColumn> MaterialLibrary::priceColumn() const
{
    try {
        return PriceColumnOf(m_shown.view, m_grid.col(), m_shown.djCode);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The prices come from the database, not the grid, so an edit reaches the file only once it is
// saved.
bool MaterialLibrary::WritePriceFile(const QString& path)
{
    const std::optional<PriceColumn> column = priceColumn();
    if (!column || path.isEmpty())
        return false;
    if (QFileInfo::exists(path)
        && ui::MsgBox(kAskOverwriteFile, ui::Buttons::YesNo, ui::Icon::None, kShortTitle) != ui::Answer::Yes)
        return false;
    try {
        // Prices are read and encoded before the file is opened, so a failed query does not touch
        // the file. Each file step returns an empty reason on success, and the first reason given
        // stops the steps after it.
        const QByteArray bytes = EncodePriceFile(RegionPrices(m_system, *column, m_shown.coreCode));
        // Written beside the file and renamed over it once whole: a failure keeps the old one.
        office::ReplacingFile file(path);
        QString reason = file.open();
        if (reason.isEmpty())
            reason = file.write(bytes);
        if (reason.isEmpty())
            reason = file.commit();
        if (!reason.isEmpty())
            throw AppError(75, QStringLiteral("frmManagerCJ"), reason);
    } catch (const std::exception& e) {
        ui::Warning(errorDescription(e), ui::kProductTitle);
        return false;
    }
    return true;
}

// The file is decoded in full before anything is saved or stored, so a bad file changes nothing.
// The grid is not reloaded here and shows the old prices until the caller does so.
bool MaterialLibrary::ReadPriceFile(const QString& path)
{
    const std::optional<PriceColumn> column = priceColumn();
    if (!column || path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    if (ui::MsgBox(kAskReplacePrices, ui::Buttons::YesNo, ui::Icon::Question, kShortTitle) != ui::Answer::Yes)
        return false;
    // A price file holds a record per item: anything far larger is no price file.
    constexpr qint64 kLargestFile = 64LL * 1024 * 1024;
    // Stays empty if the file cannot be opened, is larger than 64 MiB or does not decode; all
    // three give the same message. The inner block closes the file before that message appears.
    std::optional<PriceList> prices;
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.size() <= kLargestFile)
            prices = DecodePriceFile(file.readAll());
    }
    if (!prices) {
        ui::MsgBox(kBadPriceFile, ui::Buttons::Ok, ui::Icon::Critical, kShortTitle);
        return false;
    }
    // Pending rows go in before the new prices. Saved afterwards, they would write their old grid
    // prices over the ones just read.
    if (!SaveAllRecord())
        return false;
    try {
        const QString items = m_shown.view == View::ZC ? QStringLiteral("D_ZC") : QStringLiteral("D_CJ");
        db::Recordset last = m_system.query(QStringLiteral("SELECT MAX(ID) FROM %1").arg(items));
        // MAX gives a null, not zero rows, for an empty table; both cases count as 0.
        const long long lastId = last.eof() || last.isNull(0) ? 0 : last.integer(0);
        last.close();
        const StoredPrices stored = StorePrices(m_system, *column, m_shown.coreCode, *prices, lastId);
        if (stored.ignored > 0)
            ui::Information(QStringLiteral("价格文件中有%1条价格的材料不在本定额体系中，未调用。").arg(stored.ignored), kShortTitle);
    } catch (const std::exception& e) {
        ui::Warning(errorDescription(e), ui::kProductTitle);
        return false;
    }
    return true;
}

// Copies another region's CorePrice column into the region on display. In the SJ view, a current
// market column becomes the target instead: grid column 7 gives market 3 and so RialtoPrice3. In
// any other column of that view the target is CorePrice.
bool MaterialLibrary::CopyRegionPrices(const QString& coreCode, const QString& djCode)
{
    const View v = m_shown.view;
    const int market = v == View::SJ ? m_grid.col() - 4 : 0;
    if (!(v == View::CL || v == View::ZC || v == View::SJ))
        return false;
    if ((v == View::CL || (v == View::SJ && (market < 1 || market > kMarketColumns))) && m_shown.djCode == QLatin1String("Z")) {
        ui::Warning(kBasePricesFixed, kShortTitle);
        return false;
    }
    // Saved first, or a marked row stored later would overwrite its copied price.
    if (!SaveAllRecord())
        return false;
    try {
        const QString stem = v == View::ZC ? QStringLiteral("D_ZCDJ") : QStringLiteral("D_CJDJ");
        RegionColumn source{modSQL::PriceTable(stem, djCode), QStringLiteral("CorePrice"), coreCode};
        RegionColumn target{modSQL::PriceTable(stem, m_shown.djCode), QStringLiteral("CorePrice"), m_shown.coreCode};
        if (v == View::SJ && market >= 1 && market <= kMarketColumns)
            target = {modSQL::PriceTable(QStringLiteral("D_CJSJ"), m_shown.djCode), QStringLiteral("RialtoPrice%1").arg(market),
                      m_shown.coreCode};
        CopyPrices(m_system, source, target);
    } catch (const std::exception& e) {
        ui::Warning(errorDescription(e), ui::kProductTitle);
        return false;
    }
    return true;
}

// Remembers only the region and the column number, not the prices. They are read when pasting, so
// prices saved in between are included, and the paste may go to another region.
bool MaterialLibrary::CopySJCol()
{
    // Grid column 4 gives 0, which stands for the region's CorePrice; column 5 gives 1, for
    // RialtoPrice1.
    const int n = m_grid.col() - 4;
    if (m_shown.view != View::SJ || n < 0 || n > kMarketColumns) {
        ui::Warning(kChooseMarketColumnToCopy, kShortTitle);
        return false;
    }
    m_copiedCore = m_shown.coreCode;
    m_copiedDJ = m_shown.djCode;
    m_copiedColumn = n;
    ui::Warning(QStringLiteral("成功复制") + m_grid.text(0, m_grid.col()) + QStringLiteral("！"), kShortTitle);
    return true;
}

// A negative m_copiedColumn means nothing has been copied. The copied column stays remembered
// after a paste, so it can go into several columns. The grid itself is not refreshed.
bool MaterialLibrary::PasteSJCol()
{
    if (m_copiedColumn < 0) {
        ui::Warning(kNothingToPaste, kShortTitle);
        return false;
    }
    // Number 0 can be copied from but not pasted into: the target must be a market column.
    const int m = m_grid.col() - 4;
    if (m_shown.view != View::SJ || m < 1 || m > kMarketColumns) {
        ui::Warning(kChooseMarketColumnToPaste, kShortTitle);
        return false;
    }
    if (!SaveAllRecord())
        return false;
    try {
        const RegionColumn source =
            m_copiedColumn == 0
                ? RegionColumn{modSQL::PriceTable(QStringLiteral("D_CJDJ"), m_copiedDJ), QStringLiteral("CorePrice"), m_copiedCore}
                : RegionColumn{modSQL::PriceTable(QStringLiteral("D_CJSJ"), m_copiedDJ),
                               QStringLiteral("RialtoPrice%1").arg(m_copiedColumn), m_copiedCore};
        CopyPrices(m_system, source,
                   {modSQL::PriceTable(QStringLiteral("D_CJSJ"), m_shown.djCode), QStringLiteral("RialtoPrice%1").arg(m),
                    m_shown.coreCode});
    } catch (const std::exception& e) {
        ui::Warning(errorDescription(e), ui::kProductTitle);
        return false;
    }
    return true;
}

// Fills the second grid, m_dj, with every D_CJ item by SysCode and the chosen regions' prices side
// by side. The rows are read before the grid is cleared, so a failed query leaves the earlier
// view.
bool MaterialLibrary::LoadDJView(const std::vector<ChosenRegion>& regions)
{
    using A = grid::Alignment;
    try {
        QVariantList params;
        // Adds its values to params while building the joins, so params may be handed to the query
        // only after this call.
        const QString from = JoinRegionPrices(QStringLiteral("D_CJ"), regions, params);
        ViewQuery q;
        q.sql = QStringLiteral("SELECT D_CJ.SysCode, D_CJ.Name, D_CJ.Unit, D_CJ.Price%1 FROM %2 ORDER BY D_CJ.SysCode")
                    .arg(RegionPriceFields(int(regions.size())), from);
        q.params = params;
        QueryRows read = ReadRows(m_system, q);
        grid::GridModel::BatchUpdate batch(m_dj);
        m_dj.clear();
        m_dj.setCols(9);
        WriteRows(m_dj, std::move(read));
        m_dj.setFixedRows(1);
        m_dj.setFixedCols(1);
        const char* heads[5] = {"", "编码", "材机名称", "单位", "定额价"};
        const int widths[5] = {300, 800, 3000, 600, 1350};
        const A aligns[9] = {A::CenterCenter, A::CenterCenter, A::LeftCenter, A::CenterCenter, A::RightCenter,
                             A::RightCenter,  A::RightCenter,  A::RightCenter, A::RightCenter};
        for (int c = 0; c < 9; ++c) {
            // Columns 0 to 4 are fixed, 5 to 8 are places for up to four regions. With two regions
            // chosen, columns 5 and 6 carry their names, while 7 and 8 get width 0 and are hidden.
            const int k = c - 5;
            const bool region = c >= 5 && k < int(regions.size());
            m_dj.setText(0, c, c < 5 ? QString::fromUtf8(heads[c]) : (region ? regions[size_t(k)].name + QStringLiteral(" 价") : QString()));
            const int width = c < 5 ? widths[c] : (region ? 1350 : 0);
            m_dj.setColWidth(c, width);
            m_dj.setColHidden(c, width == 0);
            m_dj.setColAlignment(c, aligns[c]);
            m_dj.setFixedAlignment(c, A::CenterCenter);
        }
        return true;
    } catch (const std::exception& e) {
        modFuction::ShowErrorBox(e, QStringLiteral("LoadDJView"), modFuction::ProcedureName::Before);
        return false;
    }
}

}  // namespace matlib
