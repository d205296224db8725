/*
 * Holds the settings in memory as text by ID and derives numbers, region codes and display formats
 * from them. Load fills the map, the getters read only the map, and Save writes the database
 * before the map. The display formats are pushed to modFuction rather than looked up here, so
 * ApplyDisplayFormats has to run after each load or save that should change them.
 */
#include "startup/SettingsTable.h"

#include "startup/StartupState.h"
#include "foundation/AdoConnectionClass.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"

namespace modStart {

SettingsTableClass SettingsTable;

void SettingsTableClass::Load(db::Connection& mainConn)
{
    QMap<int, SettingRecord> records;
    db::Recordset rs = mainConn.query(QStringLiteral("select * from SetInfo order by ID"));
    // Both columns are optional: without them a record keeps an empty Name and Kind 0.
    const bool hasName = rs.fieldIndex(QStringLiteral("Name")) >= 0;
    const bool hasKind = rs.fieldIndex(QStringLiteral("Kind")) >= 0;
    for (; !rs.eof(); rs.moveNext()) {
        SettingRecord r;
        r.ID = static_cast<int>(rs.integer(QStringLiteral("ID")));
        r.Value = rs.text(QStringLiteral("SetValue"));
        if (hasName)
            r.Name = rs.text(QStringLiteral("Name"));
        if (hasKind)
            r.Kind = static_cast<int>(rs.integer(QStringLiteral("Kind")));
        // Should two rows share an ID, the one read last replaces the earlier one.
        records.insert(r.ID, r);
    }
    m_records = records;
}

QString SettingsTableClass::Text(int id) const
{
    const auto it = m_records.constFind(id);
    return it == m_records.constEnd() ? QString() : it->Value;
}

// A missing setting and a stored 0 give the same result; has() tells them apart.
long SettingsTableClass::Value(int id) const
{
    // A number out of range is as invalid as a text that is no number: 0.
    return checked::leadingInteger<long>(Text(id)).value_or(0);
}

void SettingsTableClass::SetText(int id, const QString& value)
{
    auto it = m_records.find(id);
    // An ID without a record gets one with an empty Name and Kind 0, so a setting can be switched
    // on even when the table has no row for it.
    if (it == m_records.end()) {
        SettingRecord r;
        r.ID = id;
        it = m_records.insert(id, r);
    }
    it->Value = value;
}

void SettingsTableClass::Save(db::Connection& mainConn, const QMap<int, QString>& values)
{
    db::Transaction transaction(mainConn);
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const long long changed = mainConn.execute(QStringLiteral("update SetInfo set SetValue = ? where ID = ?"),
                                                   {it.value(), it.key()});
        // No changed row means that the ID is not in the table yet. The parameters follow the
        // order of the question marks, so value and ID swap places between the two statements.
        if (changed == 0)
            mainConn.execute(QStringLiteral("insert into SetInfo (ID, SetValue) values (?, ?)"), {it.key(), it.value()});
    }
    transaction.commit();
    // Memory follows only after the commit, because an exception before this point must leave the
    // old values in use.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        SetText(it.key(), it.value());
}

QString SettingsTableClass::DefaultRegionDQ() const
{
    // Trimming makes a value of blanks count as empty, so it gives the default too.
    const QString code = Text(4).trimmed();
    return code.isEmpty() ? QStringLiteral("Z8") : code;
}

QString SettingsTableClass::DefaultRegionTDQ() const
{
    const QString code = Text(5).trimmed();
    return code.isEmpty() ? QStringLiteral("Z") : code;
}

void ApplyDisplayFormats()
{
    modFuction::SetAmountFormat(checked::toIntegerOr<int>(SettingsTable.Value(16), 0));
    modFuction::SetNumberFormat(checked::toIntegerOr<int>(SettingsTable.Value(17), 0));
}

}  // namespace modStart

namespace modStart {

void SaveSettings(const QMap<int, QString>& values)
{
    // An empty map skips the database, but the formats are still applied.
    if (!values.isEmpty())
        SettingsTable.Save(MainConn.Connection(), values);
    ApplyDisplayFormats();
}

}  // namespace modStart
