#pragma once
#include <QString>

#include "platform/db/Connection.h"

// Wrapper of one database connection: the program opens its databases (BillMain.mdb, a norm
// system's database, a unit work's GCCJ.mdb, ...) through it. A new instance holds a closed
// connection; destroying the instance closes it.
class AdoConnectionClass {
public:
    // The number of the error a failed open raises (0x80040001, the first application-defined
    // error number), as the 32-bit value the error handlers compare with.
    static constexpr long kOpenFailed = -2147221503;

    AdoConnectionClass();
    ~AdoConnectionClass();
    AdoConnectionClass(const AdoConnectionClass&) = delete;
    AdoConnectionClass& operator=(const AdoConnectionClass&) = delete;

    // Closes the connection when it is open, then opens the database file at the path for
    // reading and writing with the given database password. Returns true. Never returns false:
    // a failure (missing file, not a database, wrong password) throws
    // AppError(kOpenFailed, "AdoConnectionClass", the engine's description) and leaves the
    // connection closed. A missing file is never created.
    bool OpenAccess(const QString& databasePath, const QString& password);

    // The wrapped connection. It neither opens nor tests anything: a wrapper that was never
    // opened gives a closed connection, on which a query fails with the engine's error.
    db::Connection& Connection();

    // 0 while closed, 1 while open.
    int State() const;

    // "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<path>" and, for a password-protected
    // database, ";Jet OLEDB:Database Password=******". The password itself is never written
    // into the string: a caller that needs a second connection opens one with DataSource() and
    // the program's database password. Empty before the first OpenAccess.
    QString ConnectionString() const;
    // The path given to the last OpenAccess.
    QString DataSource() const;

private:
    db::Connection m_connection;
    QString m_dataSource;
    bool m_hasPassword = false;
    bool m_configured = false;
};
