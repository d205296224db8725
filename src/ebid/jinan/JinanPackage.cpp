/*
 * Sets the names used for a Jinan package and runs checks on its input. The database name and the
 * collision check both build on unitWorkEntryName, so a clash is judged by the name the file will
 * really carry. The password and collision checks return a message, empty when there is nothing to
 * report, while the check for repeated codes returns a flag with its report lines.
 */
#include "ebid/jinan/JinanPackage.h"

#include "ebid/common/EbidCommon.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QHash>

namespace jinan {

QStringList kindTexts()
{
    // The printed digit is not the kind's number: a bid is kind 1 and reads "2 投标文件".
    return {QStringLiteral("1 招标文件"), QStringLiteral("2 投标文件"), QStringLiteral("3 控制价")};
}

KindNames namesOf(ExportKind kind)
{
    switch (kind) {
    case ExportKind::Tender:
        return {QStringLiteral(".单项招标"), QStringLiteral(".招标"), QStringLiteral(".招标清单")};
    case ExportKind::Bid:
        return {QStringLiteral(".单项投标"), QStringLiteral(".投标"), QStringLiteral(".投标清单")};
    // The control price shares the final return with any value outside the enumeration.
    case ExportKind::ControlPrice:
        break;
    }
    return {QStringLiteral(".单项标底"), QStringLiteral(".标底"), QStringLiteral(".标底清单")};
}

QString unitWorkEntryName(const QString& singleWorks, const QString& unitWork)
{
    // The names are joined without a separator, so "A" + "BC" and "AB" + "C" give the same entry,
    // which joinedNameCollision looks for.
    return ebid::fileNameOf(singleWorks + unitWork);
}

QString unitWorkDatabaseName(const QString& singleWorks, const QString& unitWork, ExportKind kind)
{
    return unitWorkEntryName(singleWorks, unitWork) + namesOf(kind).unitWork;
}

QString joinedNameCollision(const QList<UnitWorkName>& unitWorks)
{
    // Maps each joined name to the index of its first user, so that the message can name both
    // sides. The search stops at the first clash.
    QHash<QString, int> seen;
    for (int i = 0; i < unitWorks.size(); ++i) {
        // Names that become the same file name collide too ("A/B" and "A_B").
        const QString joined = unitWorkEntryName(unitWorks[i].singleWorks, unitWorks[i].unitWork);
        const auto found = seen.constFind(joined);
        if (found == seen.constEnd()) {
            seen.insert(joined, i);
            continue;
        }
        const UnitWorkName& first = unitWorks[*found];
        return QStringLiteral("单项工程“%1”的单位工程“%2”与单项工程“%3”的单位工程“%4”的数据库同名（%5），"
                              "请修改其中一个名称后再生成！")
            .arg(first.singleWorks, first.unitWork, unitWorks[i].singleWorks, unitWorks[i].unitWork, joined);
    }
    return {};
}

QString GettxtNum(const QString& text)
{
    QString digits;
    // Everything but ASCII digits is dropped, a decimal point too: "共120天" gives "120".
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits += c;
    return digits;
}

QString CheckLock(const QString& password, const QString& confirmation)
{
    if (password.isEmpty())
        return QStringLiteral("请输入密码！");
    // The message spells out the 8, so it has to change along with kPasswordLength.
    if (password.size() != kPasswordLength)
        return QStringLiteral("密码必须为8位！");
    if (confirmation.isEmpty())
        return QStringLiteral("请输入密码！");
    if (confirmation != password)
        return QStringLiteral("确认密码与第一次录入密码不符！");
    return {};
}

DuplicateReport CheckQdbmRepeat(db::Connection& unitWorkDb, const QString& singleWorks, const QString& unitWork)
{
    DuplicateReport report;
    report.lines << singleWorks + unitWork;
    // Each repeated code comes back as one row with its count, so a code used three times gives
    // one line ending in [3].
    db::Recordset rs =
        unitWorkDb.query(QStringLiteral("SELECT Qdbm, Count(*) AS a FROM ZQD GROUP BY Qdbm HAVING Count(*) > 1"));
    int i = 0;
    for (; !rs.eof(); rs.moveNext()) {
        ++i;
        report.lines << QStringLiteral("  问题%1. 编码%2重复条目：[%3]").arg(i).arg(rs.text(0)).arg(rs.integer(1));
    }
    report.repeated = i > 0;
    report.lines << (report.repeated ? QStringLiteral("  本单位工程有重码项目！请通过打开窗口->项目->项目统一排码或自行修正！")
                                     : QStringLiteral("  本单位工程无重码项目。"));
    return report;
}

}  // namespace jinan
