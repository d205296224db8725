/*
 * Lays out the information grid of a new unit work from DWinfo, fills in its defaults and keeps
 * the dependent rows in step with the specialty and the norm system. The grid is the shared state:
 * later steps read the codes, XH and database name that earlier ones wrote, so a row must be
 * written before its dependants are refreshed. The specialty leads to a norm system in the main
 * database, that system's own database gives the fee lists, and its XH decides the region table.
 * The fill and refresh procedures show a failure themselves, while the list functions let it reach
 * their caller.
 */
#include "storage/NewInfoGrid.h"

#include "foundation/AdoConnectionClass.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modSQL.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"
#include "storage/ProjectDates.h"

#include <QDate>
#include <QDir>

#include <optional>
#include <vector>

namespace {

// One norm system as the reference data lists it. The numbers stay text because they go straight
// into grid cells; numberOf converts one where a comparison needs it.
struct NormSystem {
    QString name;
    QString code;
    QString xh;
    QString dbName;
};

struct ListEntry {
    QString name;
    QString code;
};

// Turns a null connection into an AppError before it can be dereferenced. Callers with a try block
// show it as a message; FeeListNames passes it on.
db::Connection& mainOf(const InfoGridSources& sources)
{
    if (!sources.mainConn)
        throw AppError(91, QStringLiteral("InfoGrid"), QStringLiteral("主数据库没有打开。"));
    return *sources.mainConn;
}

// A code cell as a number; one out of range is as invalid as one that is no number.
long numberOf(const QString& text) { return checked::leadingInteger<long>(text).value_or(0); }

// Writes the shown text and its code together, since the dependent rows are worked out from the
// code and not from the text the user sees.
void setValue(grid::GridModel& g, int row, const QString& value, const QString& code)
{
    g.setText(row, InfoColumns::Value, value);
    g.setText(row, InfoColumns::Code, code);
}

// Keeps the order of the query, which matters: the callers that need a default take the first
// entry. The result is empty when the specialty has no norm system.
std::vector<NormSystem> normSystems(db::Connection& conn, long specialtyCode)
{
    const modSQL::Query q = modSQL::SQLDEIndex(static_cast<qint32>(specialtyCode));
    db::Recordset rs = conn.query(q.sql, q.bind());
    std::vector<NormSystem> out;
    for (; !rs.eof(); rs.moveNext())
        out.push_back({rs.text(QStringLiteral("Name")), rs.text(QStringLiteral("Code")), rs.text(QStringLiteral("XH")),
                       rs.text(QStringLiteral("DBName"))});
    return out;
}

// Fills all four cells of row 27. openNormDatabase and normXH read the last two back, so writing
// only name and code would leave them working with the former system.
void writeNormSystem(grid::GridModel& g, const NormSystem& s)
{
    setValue(g, InfoRows::NormSystem, s.name, s.code);
    g.setText(InfoRows::NormSystem, InfoColumns::NormSystemNumber, s.xh);
    g.setText(InfoRows::NormSystem, InfoColumns::NormSystemDb, s.dbName);
}

// Opens the database of the norm system of row 27 on a connection of its own. Its name comes
// from the reference data; a name that is not a plain file name is refused rather than opened
// somewhere outside SysData.
void openNormDatabase(AdoConnectionClass& conn, const grid::GridModel& g, const InfoGridSources& sources)
{
    const QString name = g.text(InfoRows::NormSystem, InfoColumns::NormSystemDb);
    // No norm system chosen: say so, rather than name an empty file.
    if (name.isEmpty())
        throw AppError(AdoConnectionClass::kOpenFailed, QStringLiteral("AdoConnectionClass"), InfoGrid::kNoNormSystemChosen);
    // This test has to come before the path is joined: QDir::filePath returns an absolute name
    // unchanged and does not resolve "..", so it would not keep the result inside the folder.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name == QLatin1String(".") || name == QLatin1String(".."))
        throw AppError(AdoConnectionClass::kOpenFailed, QStringLiteral("AdoConnectionClass"),
                       QStringLiteral("找不到定额库文件“%1”。").arg(name));
    conn.OpenAccess(QDir(sources.sysDataPath).filePath(name), sources.databasePassword);
}

// Reads one fee list from an opened norm database, not from the main one. Callers pick entries by
// position, so the order of the query is part of the result.
std::vector<ListEntry> feeList(db::Connection& conn, int id)
{
    const modSQL::Query q = modSQL::SQLFYK(id);
    db::Recordset rs = conn.query(q.sql, q.bind());
    std::vector<ListEntry> out;
    for (; !rs.eof(); rs.moveNext())
        out.push_back({rs.text(QStringLiteral("Name")), rs.text(QStringLiteral("Code"))});
    return out;
}

// The region of that code in S_DQ or S_TDQ, when the table has it.
std::optional<ListEntry> findRegion(db::Connection& conn, bool dq, const QString& code)
{
    const QString sql = dq ? QStringLiteral("SELECT * FROM S_DQ WHERE CoreCode=?")
                           : QStringLiteral("SELECT * FROM S_TDQ WHERE CoreCode=?");
    db::Recordset rs = conn.query(sql, {code});
    if (rs.eof())
        return std::nullopt;
    return ListEntry{rs.text(QStringLiteral("CoreName")), rs.text(QStringLiteral("CoreCode"))};
}

// An empty XH cell gives 0, which UsesDQRegions answers with false, so the region then comes from
// S_TDQ.
long normXH(const grid::GridModel& g) { return numberOf(g.text(InfoRows::NormSystem, InfoColumns::NormSystemNumber)); }

// Replaces the region only while it is empty or a general one, whose code begins with "Z"; a
// specific region the user chose survives a change of norm system. For example, "Z8" under XH 3
// becomes "Z" when the system changes to XH 4, because the table changes with it. When the table
// lacks the default code, the row stays as it was.
void regionStep(grid::GridModel& g, const InfoGridSources& sources)
{
    const QString code = g.text(InfoRows::Region, InfoColumns::Code);
    if (!code.isEmpty() && !code.startsWith(QLatin1Char('Z'), Qt::CaseInsensitive))
        return;
    const bool dq = InfoGrid::UsesDQRegions(normXH(g));
    if (const auto region = findRegion(mainOf(sources), dq, dq ? QStringLiteral("Z8") : QStringLiteral("Z")))
        setValue(g, InfoRows::Region, region->name, region->code);
}

void setEntry(grid::GridModel& g, int row, const ListEntry& e) { setValue(g, row, e.name, e.code); }

// Rewrites the rows that depend on row 26 or 27, reading everything it needs from the grid. An
// exception leaves the cells written up to then in place, since nothing is rolled back.
void refresh(grid::GridModel& g, int row, const InfoGridSources& sources)
{
    // Compared by the text of the cell and not by its code, so the value must already be the new
    // specialty's name when this runs.
    const bool decoration = g.text(InfoRows::Specialty, InfoColumns::Value) == QStringLiteral("装饰");
    if (row == InfoRows::Specialty) {
        const auto systems = normSystems(mainOf(sources), numberOf(g.text(InfoRows::Specialty, InfoColumns::Code)));
        if (!systems.empty())
            writeNormSystem(g, systems.front());
        AdoConnectionClass norm;
        openNormDatabase(norm, g, sources);
        const auto works = feeList(norm.Connection(), 1);
        // Decoration takes the second work type and every other specialty the first. With a single
        // entry in the list, a decoration project keeps the work type it had.
        if (!works.empty()) {
            if (!decoration)
                setEntry(g, InfoRows::WorkType, works[0]);
            else if (works.size() > 1)
                setEntry(g, InfoRows::WorkType, works[1]);
        }
        // Must follow writeNormSystem, because the region table is chosen by the XH now in row 27.
        regionStep(g, sources);
    } else if (row == InfoRows::NormSystem) {
        AdoConnectionClass norm;
        openNormDatabase(norm, g, sources);
        const auto works = feeList(norm.Connection(), 1);
        if (!works.empty()) {
            // For decoration the XH decides: 4 takes the first entry, 3 a fixed name with code 2
            // whatever the list holds, and the others the second entry if there is one. Other
            // specialties take the first.
            const long xh = normXH(g);
            if (!decoration || xh == 4)
                setEntry(g, InfoRows::WorkType, works[0]);
            else if (xh == 3)
                setValue(g, InfoRows::WorkType, QStringLiteral("装饰工程"), QStringLiteral("2"));
            else if (works.size() > 1)
                setEntry(g, InfoRows::WorkType, works[1]);
        }
        regionStep(g, sources);
    }
}

void showFailure(const std::exception& e)
{
    ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Critical);
}

}  // namespace

namespace modMDI {

void LoadNewInfoGrid(grid::GridModel& g, db::Connection& mainConn)
{
    // Named so that it lives until the function returns; an unnamed temporary would be destroyed
    // at the end of this line.
    grid::GridModel::BatchUpdate batch(g);
    g.clear();
    g.setCols(InfoColumns::Count);
    g.setRows(1);
    g.setFixedRows(1);
    g.setColWidth(InfoColumns::Outline, 0);
    g.setColWidth(InfoColumns::ItemName, 1500);
    // The columns from the code on carry data for the program and are kept out of sight by a width
    // of zero.
    for (int col = InfoColumns::Code; col < InfoColumns::Count; ++col)
        g.setColWidth(col, 0);
    g.setColAlignment(InfoColumns::ItemName, grid::Alignment::CenterCenter);
    g.setColAlignment(InfoColumns::Value, grid::Alignment::LeftCenter);
    g.setRowHidden(0, true);
    g.setEditable(true);
    g.setOutlineCol(InfoColumns::Outline);

    db::Recordset rs = mainConn.query(QStringLiteral("select * from DWinfo order by code"));
    for (; !rs.eof(); rs.moveNext()) {
        // The row count before growing is the index of the new row: with only the header present
        // it is 1, so the first record lands in row 1.
        const int row = g.rows();
        g.setRows(row + 1);
        const long long id = rs.integer(QStringLiteral("ID"));
        g.setRowData(row, id);
        g.setText(row, InfoColumns::RecordId, QString::number(id));
        g.setNode(row, true);
        // A negative Class is raised to 0, the outermost outline level.
        g.setOutlineLevel(row, std::max(0, static_cast<int>(rs.integer(QStringLiteral("Class")))));
        g.setText(row, InfoColumns::ItemName, rs.text(QStringLiteral("Name")));
        g.setText(row, InfoColumns::InputKind, rs.text(QStringLiteral("Kind")));
        // An invisible record is hidden rather than skipped: the InfoRows numbers count every
        // record, and leaving one out would shift all rows after it.
        if (rs.integer(QStringLiteral("Visible1")) == 0)
            g.setRowHidden(row, true);
    }
}

// Expects the rows laid out by LoadNewInfoGrid. The order matters: specialty, then norm system,
// then the lists and region that depend on them. After a failure the defaults already written
// remain.
void FillNewInfoDefaults(grid::GridModel& g, const InfoGridSources& sources)
{
    try {
        db::Connection& main = mainOf(sources);
        const QString today = projects::DateText(QDate::currentDate());
        g.setText(InfoRows::CreationDate, InfoColumns::Value, today);
        g.setText(InfoRows::CompilationDate, InfoColumns::Value, today);
        if (sources.unitDisplaySetting != 0)
            setValue(g, InfoRows::UnitDisplay, QStringLiteral("定额单位"), QStringLiteral("2"));
        else
            setValue(g, InfoRows::UnitDisplay, QStringLiteral("基本单位"), QStringLiteral("1"));

        // Looks for the specialty with code 1 and stops there; the rows below are derived from the
        // code it stores.
        for (db::Recordset rs = main.query(modSQL::SQLBillIndex()); !rs.eof(); rs.moveNext()) {
            if (rs.integer(QStringLiteral("Code")) == 1) {
                setValue(g, InfoRows::Specialty, rs.text(QStringLiteral("Name")), rs.text(QStringLiteral("Code")));
                break;
            }
        }
        const auto systems = normSystems(main, numberOf(g.text(InfoRows::Specialty, InfoColumns::Code)));
        if (!systems.empty())
            writeNormSystem(g, systems.front());

        // The refresh shows its own failure and ends there; the defaults go on, as they did.
        modMDI::RefreshNewInfoRow(g, InfoRows::Specialty, sources);
        setValue(g, InfoRows::ProjectClass, QStringLiteral("Ⅲ类"), QStringLiteral("3"));

        AdoConnectionClass norm;
        openNormDatabase(norm, g, sources);
        const auto locations = feeList(norm.Connection(), 4);
        if (!locations.empty())
            setEntry(g, InfoRows::Location, locations.front());

        // Read only now, when row 27 is final. The user's setting goes before the general region
        // the refresh wrote: XH 3 with an empty setting looks up "Z8" in S_DQ, and XH 4 with its
        // own setting filled looks that code up in S_TDQ. A code the table lacks leaves the row
        // alone.
        const bool dq = InfoGrid::UsesDQRegions(normXH(g));
        QString code = dq ? sources.regionDQSetting : sources.regionTDQSetting;
        if (code.isEmpty())
            code = dq ? QStringLiteral("Z8") : QStringLiteral("Z");
        if (const auto region = findRegion(main, dq, code))
            setEntry(g, InfoRows::Region, *region);
    } catch (const std::exception& e) {
        showFailure(e);
    }
}

void RefreshNewInfoRow(grid::GridModel& g, int row, const InfoGridSources& sources)
{
    try {
        refresh(g, row, sources);
    } catch (const std::exception& e) {
        showFailure(e);
    }
}

}  // namespace modMDI

namespace InfoGrid {

// Also decides the default region code, so regionStep and FillNewInfoDefaults must both ask here:
// XH 3 means S_DQ and "Z8", while 4, 0 or an unlisted number means S_TDQ and "Z".
bool UsesDQRegions(long xh)
{
    switch (xh) {
    case 1: case 3: case 5: case 8: case 9: case 11: case 13: case 15:
        return true;
    default:
        return false;
    }
}

// ApplyPick stores the position picked as the specialty's code, so the names must stay in the
// order of the query, without sorting or filtering.
QStringList SpecialtyNames(db::Connection& mainConn)
{
    QStringList names;
    for (db::Recordset rs = mainConn.query(modSQL::SQLBillIndex()); !rs.eof(); rs.moveNext())
        names.append(rs.text(QStringLiteral("Name")));
    return names;
}

QStringList NormSystemNames(db::Connection& mainConn, long specialtyCode)
{
    QStringList names;
    for (const NormSystem& s : normSystems(mainConn, specialtyCode))
        names.append(s.name);
    return names;
}

namespace {

// The DEIndex record of the specialty's code and the norm system's code, when there is one.
std::optional<NormSystem> pickedNormSystem(db::Connection& conn, const grid::GridModel& g)
{
    // Searches by the two codes and not by the XH or database name in the row, which lets
    // ApplyPick write a new code first and fetch the other cells with it.
    db::Recordset rs = conn.query(QStringLiteral("SELECT * FROM DEIndex WHERE Pid=? AND Code=?"),
                                  {qlonglong(numberOf(g.text(InfoRows::Specialty, InfoColumns::Code))),
                                   qlonglong(numberOf(g.text(InfoRows::NormSystem, InfoColumns::Code)))});
    if (rs.eof())
        return std::nullopt;
    return NormSystem{rs.text(QStringLiteral("Name")), rs.text(QStringLiteral("Code")), rs.text(QStringLiteral("XH")),
                      rs.text(QStringLiteral("DBName"))};
}

// The name of the specialty of that code; empty when there is none.
QString specialtyName(db::Connection& conn, const QString& code)
{
    // An empty or unreadable code becomes 0, and the test for a positive number keeps that from
    // matching a record.
    const long wanted = numberOf(code);
    for (db::Recordset rs = conn.query(modSQL::SQLBillIndex()); !rs.eof(); rs.moveNext())
        if (wanted > 0 && rs.integer(QStringLiteral("Code")) == wanted)
            return rs.text(QStringLiteral("Name"));
    return {};
}

}  // namespace

QStringList FeeListNames(const grid::GridModel& g, int id, const InfoGridSources& sources)
{
    const auto system = pickedNormSystem(mainOf(sources), g);
    // The fee lists belong to a norm system of the specialty: without one there is nothing to
    // list, and the user is told which row to choose first.
    if (!system)
        throw AppError(AdoConnectionClass::kOpenFailed, QStringLiteral("InfoGrid"),
                       kNoNormSystemOfSpecialty.arg(g.text(InfoRows::Specialty, InfoColumns::Value),
                                                    g.text(InfoRows::NormSystem, InfoColumns::Value)));
    // openNormDatabase takes the name from a grid cell, while the grid here is const. A scratch
    // grid just large enough to have row 27 carries the name of the record found.
    grid::GridModel probe;
    probe.setRows(InfoRows::NormSystem + 1);
    probe.setCols(InfoColumns::Count);
    probe.setText(InfoRows::NormSystem, InfoColumns::NormSystemDb, system->dbName);
    AdoConnectionClass norm;
    openNormDatabase(norm, probe, sources);
    QStringList names;
    for (const ListEntry& e : feeList(norm.Connection(), id))
        names.append(e.name);
    return names;
}

bool ApplyPick(grid::GridModel& g, int row, int position, const InfoGridSources& sources)
{
    if (row < InfoRows::UnitDisplay || row > InfoRows::Location || position < 1)
        return false;
    if (row == InfoRows::Specialty) {
        // A specialty without a norm system in the installed set would leave the norm system of
        // the one before under the new name, and every fee list of it unfindable: the pick is
        // refused, said so plainly, and the specialty stays what it was.
        try {
            // Checked before the code is written: the value cell already shows the new name, but
            // the code cell still holds the former specialty, from which its name is restored.
            if (normSystems(mainOf(sources), position).empty()) {
                const QString refused = g.text(row, InfoColumns::Value);
                const QString kept = specialtyName(mainOf(sources), g.text(row, InfoColumns::Code));
                g.setText(row, InfoColumns::Value, kept);
                ui::MsgBox(SpecialtyWithoutNormsText(refused, kept, g.text(InfoRows::NormSystem, InfoColumns::Value)),
                           ui::Buttons::Ok, ui::Icon::Information);
                return false;
            }
        } catch (const std::exception& e) {
            showFailure(e);
            return false;
        }
        g.setText(row, InfoColumns::Code, QString::number(position));
        modMDI::RefreshNewInfoRow(g, row, sources);
        return true;
    }
    // The code goes in first because pickedNormSystem reads it from the grid.
    g.setText(row, InfoColumns::Code, QString::number(position));
    if (row == InfoRows::Specialty) {
        modMDI::RefreshNewInfoRow(g, row, sources);
    } else if (row == InfoRows::NormSystem) {
        try {
            if (const auto system = pickedNormSystem(mainOf(sources), g)) {
                g.setText(row, InfoColumns::NormSystemNumber, system->xh);
                g.setText(row, InfoColumns::NormSystemDb, system->dbName);
            }
        } catch (const std::exception& e) {
            showFailure(e);
            // The code has been taken, hence true, but the refresh is left out because the XH and
            // database name could not be read for it.
            return true;
        }
        modMDI::RefreshNewInfoRow(g, row, sources);
    }
    return true;
}

// The second sentence appears only when a former specialty is known, and it names the norm system
// only when there is one. With "建筑" kept and no norm system it ends as "专业仍为“建筑”。".
QString SpecialtyWithoutNormsText(const QString& refused, const QString& kept, const QString& normSystem)
{
    QString text = QStringLiteral("所带的定额库中没有“%1”专业的定额，不能选用这个专业。").arg(refused);
    if (!kept.isEmpty()) {
        text += QStringLiteral("专业仍为“%1”").arg(kept);
        text += normSystem.isEmpty() ? QStringLiteral("。") : QStringLiteral("，定额仍为“%1”。").arg(normSystem);
    }
    return text;
}

void AfterValueEdit(grid::GridModel& g, int row)
{
    // Trimming comes first so that a leading blank cannot hide the dot: " .a" in row 5 becomes
    // ".a", is cleared, and row 2 is then cleared with it.
    const QString value = g.text(row, InfoColumns::Value).trimmed();
    g.setText(row, InfoColumns::Value, value);
    if (row >= InfoRows::ProjectName && row <= InfoRows::UnitWorkTitle && value.startsWith(QLatin1Char('.')))
        g.setText(row, InfoColumns::Value, QString());
    if (row == InfoRows::UnitWorkTitle)
        g.setText(InfoRows::UnitNameAgain, InfoColumns::Value, g.text(InfoRows::UnitWorkTitle, InfoColumns::Value));
}

int NextVisibleRow(const grid::GridModel& g, int row)
{
    // Tested before the search so that the last row gives 0, while -1 is left to mean that rows
    // follow but are all hidden.
    if (row >= g.rows() - 1)
        return 0;
    for (int r = row + 1; r < g.rows(); ++r)
        if (!g.isRowHidden(r))
            return r;
    return -1;
}

// Counted from the end, header included: with 41 rows these three give 35, 38 and 39. Rows added
// at the end of DWinfo would move them.
int HandOverRow(const grid::GridModel& g) { return g.rows() - 6; }
int OpenedAtRow(const grid::GridModel& g) { return g.rows() - 3; }
int VersionRow(const grid::GridModel& g) { return g.rows() - 2; }

}  // namespace InfoGrid
