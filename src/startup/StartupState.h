#pragma once
#include <QString>
#include <QStringList>

#include "foundation/StartHelpers.h"

class AdoConnectionClass;

// The program-wide state that start-up prepares and every window uses: the main connection, the
// database password, the unit display, and the start-up steps that fill them. The folders are in
// AppFolders.h, the norm-system table in NormBase.h, the settings in SettingsTable.h. The main
// window and the event loop (modStart::Main) live in the application layer above.
namespace modStart {

// The one global connection to SysData/BillMain.mdb, open from start-up to exit.
extern AdoConnectionClass MainConn;

// The password of the program's databases (BillMain.mdb, the norm-system databases, GCCJ.mdb).
// Empty by default. It is read at start-up from the environment variable MOFAN_DB_PASSWORD, else
// from the value "DatabasePassword" under kSettingsKey of the program's settings; the program
// never writes it anywhere and never shows it.
extern QString DatabasePassword;
inline const QString kSettingsKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\墨凡软件\\墨凡套价营改增版");

// The unit display of the editor sheets: 1 base unit (基本单位), 2 norm unit (定额单位).
extern qint16 UnitDisplayMode;

// The version stamped into every unit work that is opened.
inline const QString kProgramVersion = QStringLiteral("16.5.9");

// Reads DatabasePassword as described above.
QString ReadDatabasePassword();

// Sets the password on a database that has none, keeping only its salted hash; a database that
// has a password already, a missing file and an empty password are left alone. Throws db::Error
// when the password cannot be written.
void SetPasswordWhereMissing(const QString& databasePath, const QString& password);
// The databases the program opens with the database password, as the reference set brings them
// without one: every norm system's database in SysData (by the loaded norm-system table) and the
// template UserData/GCCJ.mdb that each unit work's resource database is copied from. Each that
// has no password yet gets it (SetPasswordWhereMissing). BillMain.mdb is done before it is opened.
void ProtectProgramDatabases(const QString& password);

// Makes the private-character font SysFile/EUDC/EUDC.TTE known to the program's text drawing,
// so that the private-use characters of unit texts (U+E001 m³, U+E004 the current-row marker,
// U+E008 m²) have glyphs. Returns false when there is no such font file or it cannot be read.
bool RegisterPrivateFont(const QString& sysFileFolder);

// The start-up sequence up to the main window: records and creates the program folders (a
// first start fills the program folder from the reference set, when one is given), registers
// the private-character font, opens MainConn on SysData/BillMain.mdb with the database password
// (setting it first on a BillMain.mdb that has none), loads the norm-system table, sets the
// password on the other program databases that have none (ProtectProgramDatabases), loads the
// settings, applies the display formats and sets the project roots and indexes. Any failure
// shows its error (warning, product title), leaves MainConn closed and returns false: start-up
// ends there.
bool Prepare(const QString& appPath, const QString& referenceFolder);

// What saves, unpacks and exports of a killed run left behind in the program folder, the project
// roots (of the settings Prepare read) and the system's temporary folder goes
// (storage::removeAbandonedTemporariesAtStart). Start-up runs it once the main window is on the
// screen, before its first command.
void RemoveAbandonedTemporaries();

// Closes every connection and forgets the loaded tables (the program's end, and tests).
void Shutdown();

}  // namespace modStart
