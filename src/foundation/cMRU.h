#pragma once
#include <QString>
#include <QStringList>

namespace ui {
class CommandBars;
}

// The recent-files list: newest first, at most Number entries, one entry per path without regard
// to case (entries are keyed by the upper-cased path). Kept in memory; with a store it also
// outlives the program, in the settings under the store's key (values "File1", "File2" …).
class cMRU {
public:
    // Reads the list kept under the key path (the settings file's "HKEY_CURRENT_USER\…"), and
    // from then on writes it there after every change. Values that are empty are passed over.
    void setStore(const QString& keyPath);
    // Reads the list kept in a text file (one path a line, newest first; a missing file is an
    // empty list), and from then on writes it there after every change, atomically.
    void setStoreFile(const QString& file);

    // The list's length. 4 in a new list; a smaller number cuts the list.
    int Number() const { return m_number; }
    void setNumber(int number);

    // Puts the path at the top, removing an entry equal to it without regard to case first, and
    // cuts the list to Number. An empty path is not listed. Never fails.
    void Add(const QString& path);

    // The entries, newest first.
    const QStringList& Entries() const { return m_entries; }
    int Count() const { return static_cast<int>(m_entries.size()); }

    // Rebuilds the recent-file tools miFMru1, miFMru2 … of the popup "popFile" on the given
    // command bars: one tool per entry, captioned with its path and shown (made at the end of the
    // popup when the bars lack it); the other miFMru tools of the popup are hidden.
    void Update(ui::CommandBars& bars) const;

    static QString toolKey(int position) { return QStringLiteral("miFMru") + QString::number(position); }

private:
    void save() const;

    int m_number = 4;
    QStringList m_entries;
    QString m_store;
    bool m_storeIsFile = false;
};
