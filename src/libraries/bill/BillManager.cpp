/*
 * Works on the bill library BillMain.mdb and up to four norm databases, and fills grids that the
 * caller owns. After open, setEdition chooses the set of tables that the SQL is built on. Picking
 * an item goes through ShowBill, which first saves the pending norm rows of the item shown before,
 * then loads the new item's views. AddDM, the two moves and DeleteDM change the work grid and set
 * m_workChanged; SaveWorkDM later writes that grid for m_shownBill. The other edits are stored at
 * once, each in its own transaction, and database failures in them end in a message and a failure
 * result.
 */
#include "libraries/bill/BillManager.h"

#include <QColor>
#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <vector>

#include "editor/lookup/LocateInGrid.h"
#include "foundation/AppError.h"
#include "platform/db/Error.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"

namespace billmgr {

namespace O = OutlineCol;
namespace W = WorkCol;

namespace {

// The order is tied to letterIndex, whose result picks the file here and the connection in m_norm:
// "B" gives 1 and so HA.mdb.
const char* const kNormFiles[4] = {"HJ.mdb", "HA.mdb", "SD.mdb", "YL.mdb"};

// kWorkRow and kNormRow mark the rows of the work grid in its hidden Kind column. kUserKind has
// the same text as kNormRow but is compared with the Kind field of the bill table, so the two must
// not be merged.
const QString kWorkRow = QStringLiteral("1");
const QString kNormRow = QStringLiteral("2");
const QString kUserKind = QStringLiteral("2");

// Every letter other than B, C and D, and an empty string too, falls to index 0, so the result is
// always a valid index of m_norm.
int letterIndex(const QString& letter)
{
    if (letter == QLatin1String("B"))
        return 1;
    if (letter == QLatin1String("C"))
        return 2;
    if (letter == QLatin1String("D"))
        return 3;
    return 0;
}

// Writes one header cell and its column's layout. Width 0 hides the column, so that a grid can
// carry IDs and marks for the code to read back.
void headerCell(grid::GridModel& g, int col, const QString& text, int width, grid::Alignment align)
{
    g.setText(0, col, text);
    g.setColWidth(col, width);
    g.setColHidden(col, width == 0);
    g.setColAlignment(col, align);
    g.setFixedAlignment(col, grid::Alignment::CenterCenter);
}

// The item number of a bill item's code (its last three digits), or 0 when the code is not one.
int itemNumber(const QString& code)
{
    if (code.size() != billlib::kBillItemCodeLength)
        return 0;
    bool ok = false;
    // Read as decimal, so "007" gives 7. Endings that are not a number give 0 and so do not raise
    // the highest number that NextItemCode looks for.
    const int n = code.right(3).toInt(&ok);
    return ok ? n : 0;
}

}  // namespace

// One state for the whole process, created on first use: the copied characteristic list and the
// norm letter outlive a manager and are shared by all of them.
SessionState& Session()
{
    static SessionState state;
    return state;
}

BillLibraryManager::BillLibraryManager(Inputs inputs) : m_in(std::move(inputs)), m_tables(billlib::BillTablesOf(0)) {}

BillLibraryManager::~BillLibraryManager()
{
    close();
}

// Opens the norm databases as optional and the bill library as required. A norm file that fails is
// closed and passed over, which costs its names; a failure of the library closes everything again
// and is thrown as an AppError.
void BillLibraryManager::open()
{
    close();
    const QDir data(m_in.dataFolder);
    for (int i = 0; i < 4; ++i) {
        const QString path = data.filePath(QString::fromLatin1(kNormFiles[i]));
        if (!QFileInfo(path).isFile())
            continue;  // not installed: its references stay unnamed
        try {
            m_norm[size_t(i)].open(path, m_in.password);
            // A file that opens but has no D_DM table is treated like one that is not installed,
            // so normDatabase returns null for it.
            if (!m_norm[size_t(i)].tableExists(QStringLiteral("D_DM")))
                m_norm[size_t(i)].close();
        } catch (const std::exception&) {
            m_norm[size_t(i)].close();
        }
    }
    try {
        m_library.open(data.filePath(QStringLiteral("BillMain.mdb")), m_in.password);
        // A damaged file opens; reading its tables is what fails.
        for (long spec : {0L, billlib::kSpec2013}) {
            // The tables of both editions are checked here, so setEdition can switch between them
            // later without a check of its own.
            const billlib::BillTables t = billlib::BillTablesOf(spec);
            for (const QString& table : {t.bill, t.workDM, t.billWork, t.billWrite})
                if (!m_library.tableExists(table))
                    throw db::Error(db::code::Failed, QStringLiteral("找不到表“%1”。").arg(table));
        }
    } catch (const std::exception& e) {
        const QString description = errorDescription(e);
        close();
        throw AppError(db::code::CannotOpen, QStringLiteral("frmManagerBill"), description);
    }
    m_shownBill = 0;
    m_workChanged = false;
}

void BillLibraryManager::close()
{
    for (db::Connection& c : m_norm)
        c.close();
    m_library.close();
}

// Returns null for a database that is not open, so callers have to test the result. The manager
// keeps ownership of the connection.
db::Connection* BillLibraryManager::normDatabase(const QString& letter)
{
    db::Connection& c = m_norm[size_t(letterIndex(letter))];
    return c.isOpen() ? &c : nullptr;
}

// Item IDs belong to the tables of one edition, so the shown item is forgotten. Unsaved norm rows
// are dropped with it: SaveWorkDM has to run before the switch if they are to be kept.
void BillLibraryManager::setEdition(Edition edition)
{
    m_edition = edition;
    m_tables = billlib::BillTablesOf(edition == Edition::Spec2013 ? billlib::kSpec2013 : 0);
    m_shownBill = 0;
    m_workChanged = false;
}

// ---- views ---------------------------------------------------------------------------------

void BillLibraryManager::InitOutlineGrid(grid::GridModel& g)
{
    g.clear();
    g.setCols(O::Count);
    g.setRows(1);
    g.setFixedRows(1);
    g.setFixedCols(0);
    g.setOutlineCol(O::Tree);
    using A = grid::Alignment;
    headerCell(g, O::Tree, QString(), 800, A::CenterCenter);
    headerCell(g, O::Code, QStringLiteral("清单编号"), 1200, A::LeftCenter);
    headerCell(g, O::Name, QStringLiteral("清单名称"), 4200, A::LeftCenter);
    headerCell(g, O::Unit, QStringLiteral("单位"), 800, A::CenterCenter);
    // The columns from here on are hidden but needed: ShowBill takes the item's ID, its
    // characteristic list and its grade from them.
    headerCell(g, O::Id, QStringLiteral("ID"), 0, A::General);
    headerCell(g, O::BeWrite, QStringLiteral("BeWrite"), 0, A::General);
    headerCell(g, O::Rule, QStringLiteral("Rule"), 0, A::General);
    headerCell(g, O::Grade, QString(), 0, A::General);
    headerCell(g, O::Kind, QString(), 0, A::General);
}

void BillLibraryManager::InitWorkGrid(grid::GridModel& g)
{
    g.clear();
    g.setCols(W::Count);
    g.setRows(1);
    g.setFixedRows(1);
    g.setFixedCols(0);
    g.setOutlineCol(W::Tree);
    using A = grid::Alignment;
    headerCell(g, W::Tree, QString(), 500, A::CenterCenter);
    headerCell(g, W::Text, QStringLiteral("工程内容"), 5000, A::LeftCenter);
    headerCell(g, W::Quantity, QStringLiteral("工程量"), 800, A::RightCenter);
    // Hidden as well. Ref holds a WorkID in a work content row and a norm reference in a norm row;
    // Kind tells which, and SaveWorkDM rebuilds the stored lists from both.
    headerCell(g, W::Ref, QStringLiteral("WorkID"), 0, A::General);
    headerCell(g, W::Kind, QStringLiteral("工程内容/定额"), 0, A::General);
}

void BillLibraryManager::InitWriteGrid(grid::GridModel& g)
{
    g.clear();
    g.setCols(WriteCol::Count);
    g.setRows(1 + kCharacteristicRows);
    g.setFixedRows(1);
    g.setFixedCols(0);
    using A = grid::Alignment;
    headerCell(g, WriteCol::Number, QStringLiteral("序号"), 500, A::CenterCenter);
    headerCell(g, WriteCol::Name, QStringLiteral("项目特征"), 1200, A::LeftCenter);
    headerCell(g, WriteCol::Id, QStringLiteral("ID"), 0, A::General);
}

void BillLibraryManager::FillBillToVsg(grid::GridModel& g)
{
    // Counted first, so that the rows are read once, straight into the grid.
    db::Recordset count = m_library.query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(m_tables.bill));
    const int total = count.eof() ? 0 : int(count.integer(0));
    count.close();
    db::Recordset rs = m_library.query(
        QStringLiteral("SELECT ID, Code, Name, Unit, BeWrite, Rule, GradeKind, Kind FROM %1 ORDER BY Code").arg(m_tables.bill));
    static const QColor kLevelColour[3] = {QColor(214, 226, 226), QColor(218, 228, 228), QColor(228, 237, 237)};
    grid::GridModel::BatchUpdate batch(g);
    // Cutting the grid back to the header first drops the old rows, so no cell or format of the
    // previous contents is carried into the new ones.
    g.setRows(1);
    g.setRows(total + 1);
    int r = 1;
    for (; !rs.eof(); rs.moveNext(), ++r) {
        if (r >= g.rows())
            g.setRows(r + 1);  // rows added since the count
        const QString grade = rs.text(6);
        const std::pair<int, QString> cells[] = {{O::Code, rs.text(1)},  {O::Name, rs.text(2)},   {O::Unit, rs.text(3)},
                                                 {O::Id, rs.text(0)},    {O::BeWrite, rs.text(4)}, {O::Rule, rs.text(5)},
                                                 {O::Grade, grade},      {O::Kind, rs.text(7)}};
        g.setRowTexts(r, cells, std::size(cells));
        // Keeps the level within the tree's range: text that is not a number gives 0, and a grade
        // above kBillItemLevel is treated as an item.
        const int level = std::clamp(grade.toInt(), 0, kBillItemLevel);
        g.setNode(r, true);
        g.setOutlineLevel(r, level);
        // Levels above the items are shaded and bold. The level indexes kLevelColour, which has
        // three entries, so kBillItemLevel must not exceed 3 unless colours are added.
        if (level < kBillItemLevel) {
            g.setBackColor(grid::CellRange{r, 0, r, O::Count - 1}, kLevelColour[level]);
            g.setBold(grid::CellRange{r, 0, r, O::Count - 1}, true);
        }
    }
    if (r < g.rows())
        g.setRows(r);  // rows deleted since the count
    if (g.rows() > 1)
        g.setCurrentCell(1, O::Code);
}

// Splits a reference into its first letter, which picks the database, and the norm code: "B1-5" is
// looked up as "1-5" in HA.mdb and shown as "[1-5]" and the name. If that finds nothing, the whole
// reference is shown in brackets as "[B1-5]".
QString BillLibraryManager::NormLabel(const QString& reference)
{
    const QString letter = reference.left(1);
    const QString code = reference.mid(1);
    if (db::Connection* c = code.isEmpty() ? nullptr : normDatabase(letter)) {
        try {
            db::Recordset rs = c->query(QStringLiteral("SELECT DECode, Name FROM D_DM WHERE DECode=?"), {code});
            if (!rs.eof())
                return QLatin1Char('[') + rs.text(0) + QLatin1Char(']') + rs.text(1);
        } catch (const std::exception&) {
            // A norm database that cannot be read names nothing.
        }
    }
    return QLatin1Char('[') + reference + QLatin1Char(']');
}

// Collects all rows before sizing the grid, as the number of norms is known after their lists are
// read. A content with two norms followed by one with none gives rows 1 to 4 at levels 0, 1, 1, 0.
void BillLibraryManager::FillWorkToVsg(grid::GridModel& g, long billId)
{
    struct Row {
        QString text, ref, kind;
        int level;
    };
    std::vector<Row> rows;
    db::Recordset rs = m_library.query(
        QStringLiteral("SELECT ID, WorkID, BillID, DMID FROM %1 WHERE BillID=? ORDER BY WorkOrder, ID").arg(m_tables.workDM),
        {qlonglong(billId)});
    for (; !rs.eof(); rs.moveNext()) {
        const QString workId = rs.text(1);
        db::Recordset text =
            m_library.query(QStringLiteral("SELECT Work FROM %1 WHERE ID=?").arg(m_tables.billWork), {rs.value(1)});
        // A content whose text is gone still gets a row with its WorkID; without it, its norm rows
        // would stand under the content before and be saved there.
        rows.push_back({text.eof() ? QString() : text.text(0), workId, kWorkRow, 0});
        for (const QString& ref : billlib::ReadNormRefList(rs.text(3)))
            rows.push_back({NormLabel(ref), ref, kNormRow, 1});
    }
    grid::GridModel::BatchUpdate batch(g);
    g.setRows(1);
    g.setRows(int(rows.size()) + 1);
    int r = 1;
    for (const Row& row : rows) {
        const std::pair<int, QString> cells[] = {{W::Text, row.text}, {W::Ref, row.ref}, {W::Kind, row.kind}};
        g.setRowTexts(r, cells, std::size(cells));
        g.setNode(r, true);
        g.setOutlineLevel(r, row.level);
        ++r;
    }
    if (g.rows() > 1)
        g.setCurrentCell(1, W::Text);
}

// Shows the characteristics in the order of the list. IDs that no longer exist are left out and
// the numbering closes up: of 4, 9, 12 with 9 gone, 4 becomes number 1 and 12 number 2.
void BillLibraryManager::FillWriteToVsg(grid::GridModel& g, const QString& list)
{
    struct Row {
        QString name, id;
    };
    std::vector<Row> rows;
    for (long id : billlib::ReadCharacteristicList(list)) {
        db::Recordset rs =
            m_library.query(QStringLiteral("SELECT ID, BeWrite FROM %1 WHERE ID=?").arg(m_tables.billWrite), {qlonglong(id)});
        if (!rs.eof())
            rows.push_back({rs.text(1), rs.text(0)});
    }
    grid::GridModel::BatchUpdate batch(g);
    g.setRows(1);
    // The grid keeps 199 rows; a longer list grows it so that nothing is hidden.
    g.setRows(1 + std::max(kCharacteristicRows, int(rows.size())));
    int r = 1;
    for (const Row& row : rows) {
        const std::pair<int, QString> cells[] = {
            {WriteCol::Number, QString::number(r)}, {WriteCol::Name, row.name}, {WriteCol::Id, row.id}};
        g.setRowTexts(r, cells, std::size(cells));
        ++r;
    }
}

QString BillLibraryManager::RuleOf(long billId)
{
    db::Recordset rs = m_library.query(QStringLiteral("SELECT Ruler FROM %1 WHERE ID=?").arg(m_tables.bill), {qlonglong(billId)});
    return rs.eof() ? QString() : rs.text(0);
}

// Switches the views to the item in the given row. False means that nothing was switched, either
// because the row is no bill item or because the previous item's norm rows could not be saved. A
// failure while loading is reported but still returns true.
bool BillLibraryManager::ShowBill(const grid::GridModel& outline, int row, grid::GridModel& work, grid::GridModel& write,
                                  QString* rule)
{
    if (row < 1 || row >= outline.rows() || outline.text(row, O::Grade).toInt() != kBillItemLevel)
        return false;
    // Has to come before the views are filled: the grid still holds the previous item's rows and
    // m_shownBill still names that item. If saving fails, the edits stay on screen.
    if (!SaveWorkDM(work))
        return false;
    const QString letter = billlib::NormDatabaseLetter(outline.text(row, O::Code));
    // Remembered for AddDM, which uses it for norm codes typed without a letter. A code that
    // yields no letter leaves the last one in force.
    if (!letter.isEmpty())
        Session().systemLetter = letter;
    const long id = outline.text(row, O::Id).toLong();
    try {
        FillWorkToVsg(work, id);
        // The list comes from the outline cell and not from the database, so after PasteWrite that
        // cell has to be updated or the old list is shown again.
        FillWriteToVsg(write, outline.text(row, O::BeWrite));
        const QString text = RuleOf(id);
        if (rule)
            *rule = text;
    } catch (const std::exception& e) {
        Warn(errorDescription(e));
    }
    m_shownBill = id;
    m_workChanged = false;
    return true;
}

// ---- finding -------------------------------------------------------------------------------

int BillLibraryManager::FindAsTyped(grid::GridModel& outline, const QString& text)
{
    if (text.isEmpty())
        return -1;
    // Text starting with 0 is taken as a code and searched in the code column; anything else is
    // searched in the names.
    const int col = text.startsWith(QLatin1Char('0')) ? O::Code : O::Name;
    return modForDE::LocateInGrid(text, outline, col, 0, 1, outline.rows() - 1);
}

int BillLibraryManager::FindName(grid::GridModel& outline, const QString& text)
{
    if (text.isEmpty())
        return -1;
    return modForDE::LocateInGrid(text, outline, O::Name, 1, 1, outline.rows() - 1);
}

// Opens the rows above the given level and collapses those at or below it: with level 2, rows of
// levels 0 and 1 are opened and rows of level 2 and deeper collapsed.
void BillLibraryManager::ShowToLevel(grid::GridModel& outline, int level)
{
    grid::GridModel::BatchUpdate batch(outline);
    for (int r = 1; r < outline.rows(); ++r)
        if (outline.isNode(r))
            outline.setCollapsed(r, outline.outlineLevel(r) >= level);
}

// ---- items ---------------------------------------------------------------------------------

QString BillLibraryManager::NextItemCode(const QString& sectionCode)
{
    // The codes of the section's items, by range so that the code index serves it.
    db::Recordset rs = m_library.query(
        QStringLiteral("SELECT Code FROM %1 WHERE Code >= ? AND Code < ? AND GradeKind = 3").arg(m_tables.bill),
        {sectionCode, sectionCode + QChar(0xFFFF)});
    int highest = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = rs.text(0);
        // The range was compared by the database's own ordering, so the prefix is confirmed here
        // before the code counts.
        if (code.startsWith(sectionCode))
            highest = std::max(highest, itemNumber(code));
    }
    if (highest >= 999)
        return QString();
    // Continues after the highest number, padded to three digits: items 001, 002 and 007 give 008,
    // leaving the gap unused, and an empty section gives 001. After 999 the result above is empty,
    // since a fourth digit would break the code length.
    return sectionCode + QStringLiteral("%1").arg(highest + 1, 3, 10, QLatin1Char('0'));
}

// Takes the code of a section or of any item in it, as the section is cut from its front. A
// shorter code is refused. On success code and id are set; otherwise message says why.
BillLibraryManager::AddResult BillLibraryManager::AddBill(const QString& currentCode)
{
    AddResult result;
    if (currentCode.size() < billlib::kSectionCodeLength) {
        result.message = kSelectSection;
        Warn(result.message);
        return result;
    }
    const QString section = currentCode.left(billlib::kSectionCodeLength);
    try {
        db::Transaction tx(m_library);
        // Read in the same transaction as the insert, so that the number found and the row using
        // it belong together. The return for a full section leaves without a commit.
        const QString code = NextItemCode(section);
        if (code.isEmpty()) {
            result.message = kSectionFull;
            Warn(result.message);
            return result;
        }
        // Kind 2 marks the item as the user's, which DeleteBill and SaveNameUnit require, and
        // GradeKind 3 makes NextItemCode count it. Name, unit and characteristics start as a
        // single blank.
        m_library.execute(QStringLiteral("INSERT INTO %1 (Code, Name, Unit, BeWrite, Rule, GradeCodeNum, GradeKind, Kind)"
                                         " VALUES (?, ' ', ' ', ' ', 0, 9, 3, 2)")
                              .arg(m_tables.bill),
                          {code});
        const long id = long(m_library.lastInsertId());
        tx.commit();
        result.code = code;
        result.id = id;
    } catch (const std::exception& e) {
        result.code.clear();
        result.message = errorDescription(e);
        Warn(result.message);
    }
    return result;
}

bool BillLibraryManager::DeleteBill(long billId, const std::function<bool(const QString&)>& confirm)
{
    try {
        db::Recordset rs = m_library.query(QStringLiteral("SELECT Kind FROM %1 WHERE ID=?").arg(m_tables.bill), {qlonglong(billId)});
        if (rs.eof()) {
            ui::MsgBox(kNoSuchBill, ui::Buttons::Ok, ui::Icon::Critical, kCaption);
            return false;
        }
        // An item without a Kind is treated like a supplied one and refused; deletion needs the
        // explicit user mark.
        if (rs.isNull(0) || rs.text(0) != kUserKind) {
            ui::MsgBox(kSuppliedBill, ui::Buttons::Ok, ui::Icon::Critical, kCaption);
            return false;
        }
        rs.close();
        // Asked after the checks, so nobody confirms a deletion that would be refused, and before
        // the transaction, so none is held open while the question waits for an answer.
        if (!confirm(kConfirmDelete))
            return false;
        db::Transaction tx(m_library);
        // Its work contents go with it, so no orphaned rows keep naming the deleted ID.
        m_library.execute(QStringLiteral("DELETE FROM %1 WHERE BillID=?").arg(m_tables.workDM), {qlonglong(billId)});
        m_library.execute(QStringLiteral("DELETE FROM %1 WHERE ID=?").arg(m_tables.bill), {qlonglong(billId)});
        tx.commit();
    } catch (const std::exception& e) {
        Warn(errorDescription(e));
        return false;
    }
    // The item on show no longer exists, so it must not remain the target of a later SaveWorkDM.
    if (m_shownBill == billId)
        forgetShownBill();
    return true;
}

bool BillLibraryManager::SaveNameUnit(long billId, const QString& typedName, const QString& typedUnit)
{
    // Blanks around are dropped; an emptied cell keeps the single blank a new item starts with.
    const auto clean = [](const QString& text) {
        const QString t = text.trimmed();
        return t.isEmpty() ? QStringLiteral(" ") : t;
    };
    const QString name = clean(typedName);
    const QString unit = clean(typedUnit);
    try {
        db::Transaction tx(m_library);
        // The Kind condition restricts the change to the user's own items. For a supplied item no
        // row matches, and the result is the same warning as for one that is gone.
        const long long changed = m_library.execute(
            QStringLiteral("UPDATE %1 SET Name=?, Unit=? WHERE ID=? AND Kind=2").arg(m_tables.bill), {name, unit, qlonglong(billId)});
        if (changed != 1) {
            Warn(kNoSuchBill);
            return false;
        }
        tx.commit();
    } catch (const std::exception& e) {
        Warn(errorDescription(e));
        return false;
    }
    return true;
}

// Has no condition on Kind, unlike SaveNameUnit, so the rule of a supplied item can be changed
// too.
bool BillLibraryManager::SaveRule(long billId, const QString& rule)
{
    try {
        db::Transaction tx(m_library);
        const long long changed =
            m_library.execute(QStringLiteral("UPDATE %1 SET Ruler=? WHERE ID=?").arg(m_tables.bill), {rule, qlonglong(billId)});
        if (changed != 1) {
            Warn(kNoSuchBill);
            return false;
        }
        tx.commit();
    } catch (const std::exception& e) {
        Warn(errorDescription(e));
        return false;
    }
    return true;
}

// Builds a list with a bar before, between and after the units: m and t give "|m|t|". Blank names
// are skipped, and a failure returns what was gathered so far, at least "|".
QString BillLibraryManager::UnitList()
{
    QString list = QStringLiteral("|");
    try {
        if (!m_library.tableExists(QStringLiteral("unit")))
            return list;
        db::Recordset rs = m_library.query(QStringLiteral("SELECT unitname FROM unit ORDER BY code"));
        for (; !rs.eof(); rs.moveNext())
            if (!rs.text(0).trimmed().isEmpty())
                list += rs.text(0) + QLatin1Char('|');
    } catch (const std::exception&) {
        // Without the unit table the cell takes typed text only.
    }
    return list;
}

// ---- the work view -------------------------------------------------------------------------

bool BillLibraryManager::AddDM(grid::GridModel& work, const QString& answer)
{
    if (answer.isEmpty())
        return false;
    QString letter;
    QString code;
    const QChar first = answer.at(0);
    // A first character from 1 to 9 means a bare norm code, completed with the letter of the last
    // item shown: "1-5" after a B item is looked up as B and "1-5". Otherwise the first character
    // is the letter, as in "C1-5".
    if (first >= QLatin1Char('1') && first <= QLatin1Char('9')) {
        letter = Session().systemLetter;
        code = answer;
    } else {
        letter = answer.left(1);
        code = answer.mid(1);
    }
    QString system;
    QString deCode;
    QString name;
    try {
        // The norm is looked up in the bill library's own table, so it can be added even when the
        // matching norm database is not installed.
        db::Recordset rs = m_library.query(
            QStringLiteral("SELECT System, DECode, Name FROM %1 WHERE System=? AND DECode=?").arg(m_tables.dm), {letter, code});
        if (!rs.eof()) {
            system = rs.text(0);
            deCode = rs.text(1);
            name = rs.text(2);
        }
    } catch (const std::exception& e) {
        Warn(errorDescription(e));
        return false;
    }
    if (system.isEmpty() && deCode.isEmpty()) {
        Warn(kNoSuchNorm);
        return false;
    }
    const int current = work.row();
    if (current < 1 || current >= work.rows())
        return false;
    // On a work content the norm becomes its first child; on a norm row it goes in just before
    // that row. Either way it stays under the same content.
    const int at = work.text(current, W::Kind) == kWorkRow ? current + 1 : current;
    work.insertRows(at, 1);
    // Ref is the letter followed by the code, the form that NormLabel takes apart again when the
    // item is next shown.
    const std::pair<int, QString> cells[] = {{W::Text, QLatin1Char('[') + code + QLatin1Char(']') + name},
                                             {W::Ref, system + deCode},
                                             {W::Kind, kNormRow}};
    work.setRowTexts(at, cells, std::size(cells));
    work.setNode(at, true);
    work.setOutlineLevel(at, 1);
    work.setCurrentCell(at, W::Text);
    m_workChanged = true;
    return true;
}

namespace {

// Swaps the contents and leaves the tree levels alone, which is right because both callers let it
// run on two norm rows, both at level 1.
void swapNormRows(grid::GridModel& work, int a, int b)
{
    for (int c : {W::Text, W::Ref, W::Kind}) {
        const QString t = work.text(a, c);
        work.setText(a, c, work.text(b, c));
        work.setText(b, c, t);
    }
}

}  // namespace

bool BillLibraryManager::MoveDMUp(grid::GridModel& work)
{
    const int r = work.row();
    // A neighbour that is a work content stops the move, so a norm cannot slip under another
    // content: the first norm below its content does not go up.
    if (r < 2 || r >= work.rows() || work.text(r, W::Kind) == kWorkRow || work.text(r - 1, W::Kind) == kWorkRow)
        return false;
    swapNormRows(work, r, r - 1);
    work.setCurrentCell(r - 1, work.col() < 0 ? W::Text : work.col());
    m_workChanged = true;
    return true;
}

bool BillLibraryManager::MoveDMDown(grid::GridModel& work)
{
    const int r = work.row();
    if (r < 1 || r >= work.rows() - 1 || work.text(r, W::Kind) == kWorkRow || work.text(r + 1, W::Kind) == kWorkRow)
        return false;
    swapNormRows(work, r, r + 1);
    work.setCurrentCell(r + 1, work.col() < 0 ? W::Text : work.col());
    m_workChanged = true;
    return true;
}

bool BillLibraryManager::DeleteDM(grid::GridModel& work)
{
    const int r = work.row();
    // Work content rows are refused here: SaveWorkDM writes the DMID of existing rows and deletes
    // none, so a content removed from the grid would still be stored.
    if (work.rows() < 2 || r < 1 || r >= work.rows() || work.text(r, W::Kind) == kWorkRow)
        return false;
    work.removeRows(r, 1);
    if (work.rows() > 1)
        work.setCurrentCell(std::min(r, work.rows() - 1), W::Text);
    m_workChanged = true;
    return true;
}

// Writes the norm rows under each work content back as that content's DMID, all in one
// transaction. True also when there was nothing to save, so callers can go on; false means that
// the edits are still pending.
bool BillLibraryManager::SaveWorkDM(const grid::GridModel& work)
{
    if (!m_workChanged)
        return true;
    if (m_shownBill == 0) {
        m_workChanged = false;
        return true;
    }
    try {
        db::Transaction tx(m_library);
        for (int r = 1; r < work.rows(); ++r) {
            if (work.text(r, W::Kind) != kWorkRow)
                continue;
            QStringList refs;
            // The norms of a content are the rows after it up to the next content or the end. A
            // content without any is written as well, so that references deleted from the grid
            // also leave the library.
            for (int n = r + 1; n < work.rows() && work.text(n, W::Kind) != kWorkRow; ++n)
                refs << work.text(n, W::Ref);
            // The inner select narrows the update to one row, the one with the lowest ID, should
            // the item hold the same WorkID more than once.
            m_library.execute(QStringLiteral("UPDATE %1 SET DMID=? WHERE ID=(SELECT ID FROM %1 WHERE BillID=? AND WorkID=?"
                                             " ORDER BY ID LIMIT 1)")
                                  .arg(m_tables.workDM),
                              {billlib::WriteNormRefList(refs), qlonglong(m_shownBill), work.text(r, W::Ref).toLongLong()});
        }
        tx.commit();
    } catch (const std::exception& e) {
        Warn(errorDescription(e));
        // m_workChanged stays set, so the next call tries the same rows again.
        return false;
    }
    m_workChanged = false;
    return true;
}

// ---- characteristics -----------------------------------------------------------------------

void BillLibraryManager::CopyWrite(const QString& list)
{
    // The edition is kept beside the list because PasteWrite compares it: the same ID means
    // another characteristic in the other edition's tables.
    Session().clipboard = list;
    Session().clipboardEdition = m_edition;
}

// Replaces the item's whole characteristic list with the copied one and returns it for the caller
// to show. No value means that nothing was stored; if the item is gone, this comes without a
// message.
std::optional<QString> BillLibraryManager::PasteWrite(long billId)
{
    SessionState& s = Session();
    // A list copied in the other edition names characteristics of the other tables.
    if (s.clipboard.isEmpty() || s.clipboardEdition != m_edition) {
        Warn(kNothingCopied);
        return std::nullopt;
    }
    try {
        db::Transaction tx(m_library);
        const long long changed =
            m_library.execute(QStringLiteral("UPDATE %1 SET BeWrite=? WHERE ID=?").arg(m_tables.bill), {s.clipboard, qlonglong(billId)});
        if (changed != 1)
            return std::nullopt;
        tx.commit();
    } catch (const std::exception& e) {
        Warn(errorDescription(e));
        return std::nullopt;
    }
    return s.clipboard;
}

void BillLibraryManager::Warn(const QString& text)
{
    ui::MsgBox(text, ui::Buttons::Ok, ui::Icon::Warning, kCaption);
}


}  // namespace billmgr
