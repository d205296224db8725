#pragma once
#include <QList>
#include <QMap>
#include <QString>

namespace db {
class Connection;
}

namespace modStart {

// One setting of table SetInfo.
struct SettingRecord {
    int ID = 0;
    QString Name;   // the caption the settings dialog shows
    QString Value;  // SetValue, as text
    int Kind = 0;   // how the dialog edits it: 0 number, 1 text, 2 choice, 3 folder
};

// The 17 settings of table SetInfo, loaded at start-up and held by their ID.
//  1 pricing mode the project manager starts in (0 norm mode, else bill mode)
//  3 unit display of new unit works (0 基本单位, else 定额单位)
//  4, 5 default region codes (S_DQ and S_TDQ systems); empty means "Z8" and "Z"
//  6 data folder (moves the project roots and indexes)
//  7 autosave minutes (0 or less: none)
// 10 no follow-up offers after a norm quantity edit      11 no automatic main-material rows
// 12 1: row-level fee method in bill mode               14 percentage rows from current prices
// 15 backups kept per unit work                         16 amount format (0 "0", else "0.00")
// 17 quantity decimals
// Settings 2, 8, 9 and 13 are kept as they stand; nothing reads them.
class SettingsTableClass {
public:
    static constexpr int kCount = 17;

    // Reads every row of SetInfo; a failing read (db::Error) leaves the table as it was.
    void Load(db::Connection& mainConn);
    void clear() { m_records.clear(); }

    bool has(int id) const { return m_records.contains(id); }
    // The value's text; empty for a setting that is not there.
    QString Text(int id) const;
    // The value as a number: its leading number, 0 for an empty or missing value.
    long Value(int id) const;
    // Changes the value held in memory only (an import switches setting 11 on for its run).
    void SetText(int id, const QString& value);
    // Every setting, by ID.
    QList<SettingRecord> Records() const { return m_records.values(); }

    // Writes the values into SetInfo (one statement per setting, values as parameters, all in one
    // transaction) and then into memory. A setting without a row gets one. On failure (db::Error)
    // nothing is written and memory is unchanged.
    void Save(db::Connection& mainConn, const QMap<int, QString>& values);

    // Settings 4 and 5 with their defaults for an empty value.
    QString DefaultRegionDQ() const;
    QString DefaultRegionTDQ() const;

private:
    QMap<int, SettingRecord> m_records;
};

extern SettingsTableClass SettingsTable;

// AmountFormat from setting 16 and QuantityFormat from setting 17.
void ApplyDisplayFormats();

}  // namespace modStart

namespace modStart {

// The settings dialog's confirmation: writes the values through MainConn (SettingsTableClass::
// Save) and applies the display formats again. db::Error when they cannot be written.
void SaveSettings(const QMap<int, QString>& values);

}  // namespace modStart
