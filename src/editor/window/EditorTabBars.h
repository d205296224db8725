#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace ui {
struct BandDef;
}

// The command bars of the editor's tabs, barEdit(0) to barEdit(5): one per tab (the reports tab
// has none), each with its main band "BandMain" and the drop-down bands its tools open. A tool
// whose command the editor has is enabled; every other command tool is shown disabled until its
// command is built.
namespace editor {

inline constexpr int kTabBarCount = 6;
inline const QString kMainBand = QStringLiteral("BandMain");

// The bands of bar `tab` (0..5).
QList<ui::BandDef> TabBarDefinitions(int tab);

// The keys of the tools of a bar whose commands can run (the others are disabled): for bars 0 to
// 4 taken from the bars' key tables (editor/commands/EditorToolTables); each editor window
// refines them for itself when its bars are built.
QStringList TabBarCommands(int tab);

}  // namespace editor
