/*
 * Keeps a list of paths in memory and mirrors it to a text file or to registry values, whichever
 * store was chosen last. Loading replaces the list and reads no more than m_number entries, so a
 * longer length has to be set before the store is chosen. Add changes the list and saves it;
 * Update only reads it to bring the menu tools into line.
 */
#include "foundation/cMRU.h"

#include "platform/system/Registry.h"
#include "platform/ui/CommandBars.h"

#include <QFile>
#include <QSaveFile>

namespace {
const QString kPopup = QStringLiteral("popFile");

QString valueName(int position)
{
    return QStringLiteral("File") + QString::number(position);
}
}  // namespace

void cMRU::setStoreFile(const QString& file)
{
    // Set before the file is opened, so that a missing file is still the place the next save
    // writes to.
    m_store = file;
    m_storeIsFile = true;
    m_entries.clear();
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QStringList lines = QString::fromUtf8(in.readAll()).split(u'\n');
    for (const QString& line : lines) {
        const QString path = line.trimmed();
        if (m_entries.size() >= m_number)
            break;
        if (!path.isEmpty() && !m_entries.contains(path, Qt::CaseInsensitive))
            m_entries.append(path);
    }
}

// Gaps close up on loading: with File1 and File3 filled and File2 empty, the path of File3 becomes
// the second entry.
void cMRU::setStore(const QString& keyPath)
{
    m_store = keyPath;
    m_storeIsFile = false;
    m_entries.clear();
    for (int i = 1; i <= m_number; ++i) {
        QString path;
        if (sys::registry::readString(keyPath, valueName(i), path) && !path.isEmpty()
            && !m_entries.contains(path, Qt::CaseInsensitive))
            m_entries.append(path);
    }
}

void cMRU::save() const
{
    if (m_store.isEmpty())
        return;
    // The store may be unwritable: the list stays in memory all the same.
    if (m_storeIsFile) {
        // The old file is replaced only by a successful commit(), so a failed write leaves it as
        // it was.
        QSaveFile out(m_store);
        if (out.open(QIODevice::WriteOnly | QIODevice::Text)) {
            for (const QString& entry : m_entries)
                out.write(entry.toUtf8() + '\n');
            out.commit();
        }
        return;
    }
    // Positions past the end of the list are written as empty texts; otherwise older paths there
    // would come back at the next load.
    for (int i = 1; i <= m_number; ++i)
        sys::registry::writeString(m_store, valueName(i), i <= m_entries.size() ? m_entries.at(i - 1) : QString());
}

void cMRU::setNumber(int number)
{
    m_number = number < 0 ? 0 : number;
    while (m_entries.size() > m_number)
        m_entries.removeLast();
}

void cMRU::Add(const QString& path)
{
    if (path.isEmpty())
        return;
    const QString key = path.toUpper();
    m_entries.removeIf([&](const QString& entry) { return entry.toUpper() == key; });
    // The new spelling replaces the old one, since the entry that differed only in case is already
    // gone.
    m_entries.prepend(path);
    while (m_entries.size() > m_number)
        m_entries.removeLast();
    save();
}

void cMRU::Update(ui::CommandBars& bars) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        const QString key = toolKey(i + 1);
        if (!bars.hasTool(kPopup, key)) {
            ui::ToolDef tool;
            tool.key = key;
            tool.caption = m_entries.at(i);
            bars.addTool(kPopup, tool);
        }
        // Done for tools that already existed too, as they may carry an older caption or have been
        // hidden by an earlier call.
        bars.setCaption(key, m_entries.at(i));
        bars.setVisible(kPopup, key, true);
    }
    const QString prefix = QStringLiteral("miFMru");
    for (const QString& key : bars.toolKeys(kPopup)) {
        bool numbered = false;
        const int position = key.startsWith(prefix) ? key.mid(prefix.size()).toInt(&numbered) : 0;
        // Surplus tools are hidden, not removed, and shown again once the list grows. With two
        // entries miFMru3 is hidden, while a key whose ending is not a number is left alone.
        if (numbered && position > m_entries.size())
            bars.setVisible(kPopup, key, false);
    }
}
