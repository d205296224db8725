/*
 * Loads the list of norm databases from the main database and hands out a connection to each on
 * demand. NormBaseInfo and NormBaseConnections share one numbering, positions counted from 1, and
 * the connection table checks its positions against NormBaseInfo. Load therefore has to run before
 * a connection is asked for, and AppFolders must be recorded before one is opened.
 */
#include "startup/NormBase.h"

#include "startup/AppFolders.h"
#include "startup/StartupState.h"
#include "foundation/AdoConnectionClass.h"
#include "foundation/AppError.h"
#include "platform/db/Connection.h"

namespace modStart {

NormBaseTable NormBaseInfo;
NormBaseConnectionTable NormBaseConnections;

namespace {

[[noreturn]] void outOfRange()
{
    throw AppError(9, QStringLiteral("modStart"), QStringLiteral("下标越界"));
}

// A field the table may not have in an older database reads as empty.
QString textField(const db::Recordset& rs, const QString& name)
{
    return rs.fieldIndex(name) >= 0 ? rs.text(name) : QString();
}

// A missing column reads as 0, so callers cannot tell it from a stored 0.
long numberField(const db::Recordset& rs, const QString& name)
{
    return rs.fieldIndex(name) >= 0 ? static_cast<long>(rs.integer(name)) : 0;
}

}  // namespace

// Rows are gathered in a local list and stored at the end, so a failing DEIndex query leaves the
// previous table as it was.
void NormBaseTable::Load(db::Connection& mainConn)
{
    QList<NormBaseRecord> records;
    // The sort order decides the positions, which need not equal XH: rows with XH 2, 5 and 9 get
    // positions 1, 2 and 3.
    db::Recordset rs = mainConn.query(QStringLiteral("select * from DEIndex order by XH"));
    for (; !rs.eof(); rs.moveNext()) {
        NormBaseRecord r;
        r.XH = numberField(rs, QStringLiteral("XH"));
        r.Name = textField(rs, QStringLiteral("Name"));
        r.SystemCode = numberField(rs, QStringLiteral("SystemCode"));
        r.DbName = textField(rs, QStringLiteral("DbName"));
        r.PrintName = textField(rs, QStringLiteral("PrintName"));
        r.ZCWithCode = numberField(rs, QStringLiteral("ZCWithCode"));
        r.ZC = numberField(rs, QStringLiteral("ZC"));
        r.PBHS = numberField(rs, QStringLiteral("PBHS"));
        r.MixmateStart = numberField(rs, QStringLiteral("MixmateStart"));
        r.BaseCore = textField(rs, QStringLiteral("BaseCore"));
        r.Kind = numberField(rs, QStringLiteral("Kind"));
        r.JX = numberField(rs, QStringLiteral("JX"));
        records << r;
    }
    rs.close();
    // The roll-up rule is kept in the library's registry; a database without it rolls up unrounded.
    try {
        // Matching is by SystemCode, so records that share a code all receive the same TotalKind.
        for (db::Recordset sys = mainConn.query(QStringLiteral("select DEIndex, TotalKind from System")); !sys.eof();
             sys.moveNext())
            for (NormBaseRecord& r : records)
                if (r.SystemCode == static_cast<long>(sys.integer(0)))
                    r.TotalKind = static_cast<long>(sys.integer(1));
    } catch (const db::Error&) {
    }
    m_records = records;
}

const NormBaseRecord& NormBaseTable::operator[](int position) const
{
    if (position < 1 || position > count())
        outOfRange();
    return m_records.at(position - 1);
}

// Returns the first match, or 0 when there is none; 0 is no valid position, and operator[] refuses
// it.
int NormBaseTable::positionOfSystemCode(long systemCode) const
{
    for (int i = 0; i < count(); ++i)
        if (m_records.at(i).SystemCode == systemCode)
            return i + 1;
    return 0;
}

// AdoConnectionClass is a complete type here, which destroying the owned entries relies on.
NormBaseConnectionTable::NormBaseConnectionTable() = default;
NormBaseConnectionTable::~NormBaseConnectionTable() = default;

AdoConnectionClass& NormBaseConnectionTable::operator[](int position)
{
    if (position < 1 || position > NormBaseInfo.count())
        outOfRange();
    // Slots are added up to the position asked for: asking for 3 first makes three slots and fills
    // just the third. Connections live on the heap, so references already handed out survive the
    // growth.
    if (m_connections.size() < static_cast<size_t>(position))
        m_connections.resize(static_cast<size_t>(position));
    auto& entry = m_connections[static_cast<size_t>(position - 1)];
    if (!entry)
        entry = std::make_unique<AdoConnectionClass>();
    return *entry;
}

AdoConnectionClass& NormBaseConnectionTable::Open(int position)
{
    AdoConnectionClass& connection = (*this)[position];
    // State 0 means closed, so an open connection is returned as it is. The indexing above has
    // already refused a position outside the table, so the DbName lookup is in range.
    if (connection.State() == 0)
        connection.OpenAccess(AppFolders.SysDataPath + QLatin1Char('/') + NormBaseInfo[position].DbName,
                              DatabasePassword);
    return connection;
}

// Destroys the connections, so references handed out earlier become invalid. Entries are cached by
// position, not by database; after a reload that shifts positions, they match the table again only
// once this has run.
void NormBaseConnectionTable::clear()
{
    m_connections.clear();
}

}  // namespace modStart
