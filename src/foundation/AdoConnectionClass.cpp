/*
 * Opens one database file through the wrapped connection, turns engine errors into AppError, and
 * describes the last attempt as text that masks the password.
 */
#include "foundation/AdoConnectionClass.h"

#include "foundation/AppError.h"

AdoConnectionClass::AdoConnectionClass() = default;
AdoConnectionClass::~AdoConnectionClass() = default;

bool AdoConnectionClass::OpenAccess(const QString& databasePath, const QString& password)
{
    m_connection.close();
    m_dataSource = databasePath;
    m_hasPassword = !password.isEmpty();
    // Set before the open is tried, so after a failure DataSource() and ConnectionString() still
    // describe that attempt; only State() tells whether it succeeded.
    m_configured = true;
    try {
        m_connection.open(databasePath, password, db::Connection::OpenMode::Existing);
    } catch (const db::Error& e) {
        m_connection.close();
        throw AppError(kOpenFailed, QStringLiteral("AdoConnectionClass"), e.message());
    }
    return true;
}

db::Connection& AdoConnectionClass::Connection() { return m_connection; }

int AdoConnectionClass::State() const { return m_connection.state(); }

QString AdoConnectionClass::ConnectionString() const
{
    if (!m_configured)
        return {};
    QString s = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + m_dataSource;
    // Only the fact that a password was given is kept, so an empty one ends the string at the
    // path.
    if (m_hasPassword)
        s += QStringLiteral(";Jet OLEDB:Database Password=******");
    return s;
}

QString AdoConnectionClass::DataSource() const { return m_dataSource; }
