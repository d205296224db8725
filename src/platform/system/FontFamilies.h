#pragma once
#include <QString>
#include <QStringList>

// Font names as the print settings and report files keep them (宋体, 黑体, 楷体, 仿宋 ...) and the
// installed families that stand for them. The names in files stay as they are; only drawing maps
// them.
namespace sys {

// The installed family that draws a settings font name: the serif CJK family for 宋体, 仿宋 and
// 楷体, the sans one for 黑体 and 微软雅黑; any other name is used as it is.
QString installedFontFamily(const QString& settingsName);
// The names the settings offer.
QStringList settingsFontNames();
// The font names a font list offers: the settings' names, then the installed families, then the
// names stored in files (`stored`) that are neither, each once; a stored choice always shows.
QStringList offeredFontNames(const QStringList& installed, const QStringList& stored = {});

}  // namespace sys
