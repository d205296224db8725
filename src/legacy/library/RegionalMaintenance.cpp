/*
 * Appends prices or fees to a norm library, once for each region code in its region lists. A
 * command number is turned into steps, each naming a region list and an INSERT with placeholders;
 * the runner reads the codes and executes the statement for every one of them. Tables are checked
 * before the transaction opens, and all steps of a command share that transaction, so a command is
 * applied whole or not at all. The outer overload opens the database by path first, and the last
 * function takes that path from the settings and shows failures to the user.
 */
#include "legacy/library/RegionalMaintenance.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "foundation/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/system/Registry.h"
#include "platform/ui/MessageBox.h"
#include "startup/StartupState.h"

namespace legacy {

namespace {

// Its presence is the test for a norm library, made for every command, even those that do not read
// it.
const QString kNorms = QStringLiteral("D_DM");

// One region list with the table its rows are appended to and the table they are copied from. The
// names are spliced into SQL text, as a placeholder can stand for a value but not for a table.
struct Family {
    const char* regionList;
    const char* target;
    const char* source;
};

QString insertPrices(const Family& f)
{
    // The first placeholder is the code written to the new row, the second the code the source
    // rows must have; both get the same value. For D_CJDJA and SD_CJDJ, code B copies the B rows
    // of SD_CJDJ into D_CJDJA.
    return QStringLiteral("INSERT INTO %1 (MateID, CorePrice, CoreCode) SELECT MateID, CorePrice, ? FROM %2 WHERE CoreCode=?")
        .arg(QLatin1String(f.target), QLatin1String(f.source));
}

QString insertNormPrices(const Family& f)
{
    // EXISTS leaves out prices whose DMID has no norm in D_DM, so no price is appended for a norm
    // the library lacks.
    return QStringLiteral("INSERT INTO %1 (DMID, CorePrice, ManPrice, MachPrice, MatePrice, JFPrice, CoreCode) "
                          "SELECT S.DMID, S.CorePrice, S.ManPrice, S.MachPrice, S.MatePrice, S.JFPrice, ? FROM %2 AS S "
                          "WHERE S.CoreCode=? AND EXISTS (SELECT 1 FROM D_DM WHERE D_DM.ID=S.DMID)")
        .arg(QLatin1String(f.target), QLatin1String(f.source));
}

QString insertConversionPrices(const Family& f)
{
    // A source row shared by several norms of one HMID is copied for each of them. The norms lead
    // the join (CROSS JOIN keeps that order): a source table indexed on its region would otherwise
    // be walked region by region against every norm.
    return QStringLiteral("INSERT INTO %1 (DMID, CorePrice, ManPrice, MachPrice, MatePrice, JFPrice, CoreCode) "
                          "SELECT D_DM.ID, S.CorePrice, S.ManPrice, S.MachPrice, S.MatePrice, S.JFPrice, ? FROM D_DM "
                          "CROSS JOIN %2 AS S ON D_DM.HMID=S.HMID WHERE D_DM.HMID IS NOT NULL AND S.CoreCode=?")
        .arg(QLatin1String(f.target), QLatin1String(f.source));
}

QString insertFees(const Family& f)
{
    // Fees carry their region in AreaCode, not CoreCode. The target is written out as FY_FY, so
    // only the source of the family is used here.
    return QStringLiteral("INSERT INTO FY_FY (Code, Name, CostRate, Description, Base, ColName, FLCode, AreaCode) "
                          "SELECT Code, Name, CostRate, Description, Base, ColName, FLCode, ? FROM %1 WHERE AreaCode=?")
        .arg(QLatin1String(f.source));
}

// The tables a command reads and writes, in the order they are checked.
QStringList tablesOf(int command)
{
    // Each list has to cover the tables that MaintenanceSteps uses for the same number, so the two
    // switches must be changed together. An empty list is how the runner recognises an unknown
    // command.
    switch (command) {
    case 1:
        return {"DQA", "D_CJSJA"};
    case 2:
        return {"DQA", "DQZ", "DQF", "D_CJDJA", "D_CJDJZ", "D_CJDJF", "SD_CJDJ", "SD_CJDJF"};
    case 3:
        return {"DQA", "DQF", "DQZ", "D_DMDJA", "D_DMDJF", "D_DMDJZ", "SD_DMDJ", "SD_DMDJF", "D_DM"};
    case 4:
        return {"DQA", "DQZ", "DQF", "D_DMDJA", "D_DMDJZ", "D_DMDJF", "SD_HMDJ", "SD_HMDJF", "D_DM"};
    case 5:
        return {"DQA", "DQZ", "DQF", "FY_FY", "SD_FY", "SD_FYF"};
    default:
        return {};
    }
}

// Every table name a command splices into its statements is one of these plain names.
bool plainName(const QString& name)
{
    // Static, so the pattern is compiled once and not at every check.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

}  // namespace

QString MaintenanceDbPath()
{
    // An empty path is not judged here; RunMaintenanceCommand answers it with its own message.
    QString value;
    sys::registry::readString(modStart::kSettingsKey, kMaintenanceDbPathValue, value);
    return value;
}

bool SetMaintenanceDbPath(const QString& path)
{
    return sys::registry::writeString(modStart::kSettingsKey, kMaintenanceDbPathValue, path);
}

// Only builds the texts and touches no database; an unknown number gives an empty list. Commands 2
// to 5 have three steps each, and in all of them DQA and DQZ share a source while DQF has its own.
QList<MaintenanceStep> MaintenanceSteps(int command)
{
    QList<MaintenanceStep> steps;
    // The last argument names the column of the region list that holds the code: CoreCode by
    // default, Code for command 1.
    const auto add = [&](const Family& f, QString statement, const char* codeField = "CoreCode") {
        steps.push_back({QLatin1String(f.regionList), QLatin1String(codeField), std::move(statement)});
    };
    switch (command) {
    case 1:
        // The copies take the region's code as they are made: rows that had no code before
        // keep none.
        add({"DQA", "D_CJSJA", "D_CJSJA"},
            QStringLiteral("INSERT INTO D_CJSJA (MateID, RialtoPrice, CoreCode) SELECT MateID, RialtoPrice, ? FROM D_CJSJA "
                           "WHERE CoreCode='A'"),
            "Code");
        break;
    case 2:
        for (const Family& f : {Family{"DQA", "D_CJDJA", "SD_CJDJ"}, Family{"DQZ", "D_CJDJZ", "SD_CJDJ"},
                                Family{"DQF", "D_CJDJF", "SD_CJDJF"}})
            add(f, insertPrices(f));
        break;
    case 3:
        for (const Family& f : {Family{"DQA", "D_DMDJA", "SD_DMDJ"}, Family{"DQF", "D_DMDJF", "SD_DMDJF"},
                                Family{"DQZ", "D_DMDJZ", "SD_DMDJ"}})
            add(f, insertNormPrices(f));
        break;
    case 4:
        for (const Family& f : {Family{"DQA", "D_DMDJA", "SD_HMDJ"}, Family{"DQZ", "D_DMDJZ", "SD_HMDJ"},
                                Family{"DQF", "D_DMDJF", "SD_HMDJF"}})
            add(f, insertConversionPrices(f));
        break;
    case 5:
        for (const Family& f : {Family{"DQA", "FY_FY", "SD_FY"}, Family{"DQZ", "FY_FY", "SD_FY"},
                                Family{"DQF", "FY_FY", "SD_FYF"}})
            add(f, insertFees(f));
        break;
    default:
        break;
    }
    return steps;
}

MaintenanceResult RunMaintenanceCommand(db::Connection& norm, int command)
{
    MaintenanceResult result;
    const QStringList tables = tablesOf(command);
    if (tables.isEmpty()) {
        result.error = QStringLiteral("没有第 %1 项维护命令。").arg(command);
        return result;
    }
    try {
        // Checked in full before anything is written; the first table found missing is the one
        // named in the message.
        for (const QString& table : tables)
            if (!plainName(table) || !norm.tableExists(table)) {
                result.error = QStringLiteral("维护数据库中没有表 %1，未追加任何数据。").arg(table);
                return result;
            }
        const QList<MaintenanceStep> steps = MaintenanceSteps(command);
        // One transaction spans all steps and codes, so a failure at the last region also takes
        // back the rows of the first.
        norm.beginTransaction();
        try {
            for (const MaintenanceStep& step : steps) {
                // The region list read whole before its rows are appended.
                QStringList codes;
                for (db::Recordset rs = norm.query(QStringLiteral("SELECT %1 FROM %2").arg(step.codeField, step.regionList));
                     !rs.eof(); rs.moveNext())
                    codes << (rs.isNull(0) ? QString() : rs.text(0));
                // The code goes into every parameter: the row's code, and the source rows' filter.
                const int params = int(step.statement.count(QLatin1Char('?')));
                // The list repeats the code once per question mark: for code B the price copy of
                // command 2 gets [B, B], the statement of command 1 just [B]. Every question mark
                // in the text is counted, so a statement must not hold one inside a literal. The
                // statements only append; existing target rows are neither replaced nor looked
                // for.
                for (const QString& code : codes)
                    result.appended += norm.execute(step.statement, QVariantList(params, code));
            }
            norm.commit();
        } catch (...) {
            // Undone here, then passed on to the outer handler, which makes the message.
            norm.rollback();
            throw;
        }
    } catch (const std::exception& e) {
        // The count may already include rows that the rollback removed.
        result.appended = 0;
        result.error = QStringLiteral("维护命令未完成，未追加任何数据：") + errorDescription(e);
        return result;
    }
    result.ok = true;
    return result;
}

MaintenanceResult RunMaintenanceCommand(const QString& path, const QString& password, int command)
{
    MaintenanceResult result;
    // The checks go from the setting to the file, to opening it and to its contents, so each kind
    // of failure gets its own message.
    if (path.trimmed().isEmpty()) {
        result.error = QStringLiteral("没有设置维护数据库（MaintenanceDbPath），未追加任何数据。");
        return result;
    }
    if (!QFileInfo(path).isFile()) {
        result.error = QStringLiteral("找不到维护数据库“%1”，未追加任何数据。").arg(path);
        return result;
    }
    db::Connection norm;
    try {
        norm.open(path, password);
    } catch (const std::exception& e) {
        result.error = QStringLiteral("维护数据库“%1”无法打开：").arg(path) + errorDescription(e);
        return result;
    }
    if (!norm.tableExists(kNorms)) {
        result.error = QStringLiteral("“%1”不是定额库（没有表 D_DM），未追加任何数据。").arg(path);
        return result;
    }
    return RunMaintenanceCommand(norm, command);
}

void RunMaintenanceCommandFromSetting(int command)
{
    // Only a failure is shown; a successful run ends without a message, and the number of appended
    // rows is dropped.
    const MaintenanceResult result = RunMaintenanceCommand(MaintenanceDbPath(), modStart::DatabasePassword, command);
    if (!result.ok)
        ui::Warning(result.error, ui::kShortTitle);
}

}  // namespace legacy
