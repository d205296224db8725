#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// The Jinan e-bid package of a project: a folder of one single-item database and one database per
// unit work, zipped into one file whose extension names the kind. What can be said without the
// window: the names by kind, the bid password's rule and the duplicate bill-code check.
namespace jinan {

enum class ExportKind { Tender = 0, Bid = 1, ControlPrice = 2 };  // the index of the kind list
QStringList kindTexts();  // "1 招标文件", "2 投标文件", "3 控制价"

// The extensions of a kind: single-item database, unit-work database, package file.
struct KindNames {
    QString singleItem;  // ".单项招标", ".单项投标", ".单项标底"
    QString unitWork;    // ".招标", ".投标", ".标底"
    QString package;     // ".招标清单", ".投标清单", ".标底清单"
};
KindNames namesOf(ExportKind kind);

// The package entry of a unit work without its extension, as dxgcfhz.mc names it too: the single
// works name and the unit-work name joined without separator, made fit for a file name
// ("主楼" + "1/2层": "主楼1_2层").
QString unitWorkEntryName(const QString& singleWorks, const QString& unitWork);
// A unit-work database's name: the entry name, then the kind's extension ("A" + "B" in a tender:
// "AB.招标").
QString unitWorkDatabaseName(const QString& singleWorks, const QString& unitWork, ExportKind kind);

// A unit work of the export, by its single works and its own name.
struct UnitWorkName {
    QString singleWorks;
    QString unitWork;
};
// The message refusing an export whose joined names collide ("A"+"BC" and "AB"+"C" both give
// "ABC"), naming both unit works; empty when every joined name is different.
QString joinedNameCollision(const QList<UnitWorkName>& unitWorks);

// The text of a password box with every character that is not "0" to "9" removed (double-byte
// digits too).
QString GettxtNum(const QString& text);
// The password rule of the bid and control-price kinds: the message of the first failing test
// ("请输入密码！", "密码必须为8位！", "确认密码与第一次录入密码不符！"), or empty when accepted.
QString CheckLock(const QString& password, const QString& confirmation);
inline constexpr int kPasswordLength = 8;

// The duplicate bill-code check of one unit-work database (table zqd, field Qdbm): the report's
// lines for the unit work ("<single works><unit work>", one line per repeated code, then the
// verdict), and whether any code repeats. Throws db::Error when the table cannot be read.
struct DuplicateReport {
    QStringList lines;
    bool repeated = false;
};
DuplicateReport CheckQdbmRepeat(db::Connection& unitWorkDb, const QString& singleWorks, const QString& unitWork);

}  // namespace jinan
