#pragma once
#include <QString>

#include "platform/ui/MessageBox.h"

// What the code editor's parts (Enter, the conversion box, the pick lists) have in common: the
// key codes they read, the messages they show, and the norm system whose rows keep the filled code.
namespace editor::codeentry {

inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeyUp = 38;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyDown = 40;

inline const QString kNormMissing = QStringLiteral("输入有误或定额项不存在！");
inline const QString kConversionFailed = QStringLiteral("换算有误！");

// The norm system (its position in the table) whose rows keep the code text the fill wrote,
// not the text as typed.
inline constexpr long kSystemKeepingFillCode = 4;

inline void warn(const QString& text)
{
    ui::MsgBox(text, ui::Buttons::Ok, ui::Icon::Warning);
}

}  // namespace editor::codeentry
