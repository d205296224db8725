#include "foundation/cMRU.h"

#include "platform/ui/CommandBars.h"

namespace {
const QString kPopup = QStringLiteral("popFile");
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
    m_entries.prepend(path);
    while (m_entries.size() > m_number)
        m_entries.removeLast();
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
        bars.setCaption(key, m_entries.at(i));
        bars.setVisible(kPopup, key, true);
    }
    const QString prefix = QStringLiteral("miFMru");
    for (const QString& key : bars.toolKeys(kPopup)) {
        bool numbered = false;
        const int position = key.startsWith(prefix) ? key.mid(prefix.size()).toInt(&numbered) : 0;
        if (numbered && position > m_entries.size())
            bars.setVisible(kPopup, key, false);
    }
}
