/*
 * Settings font names are mapped to two Noto CJK families for drawing, while the offered list
 * keeps the names unmapped.
 */
#include "platform/system/FontFamilies.h"

namespace sys {

QString installedFontFamily(const QString& settingsName)
{
    static const QString serif = QStringLiteral("Noto Serif CJK SC");
    static const QString sans = QStringLiteral("Noto Sans CJK SC");
    const QString name = settingsName.trimmed();
    // A blank name counts as 宋体 and gets the serif family too.
    if (name.isEmpty() || name == QStringLiteral("宋体") || name == QStringLiteral("新宋体") || name == QStringLiteral("仿宋")
        || name == QStringLiteral("仿宋_GB2312") || name == QStringLiteral("楷体") || name == QStringLiteral("楷体_GB2312"))
        return serif;
    if (name == QStringLiteral("黑体") || name == QStringLiteral("微软雅黑") || name == QStringLiteral("幼圆"))
        return sans;
    return name;
}

QStringList settingsFontNames()
{
    return {QStringLiteral("宋体"), QStringLiteral("黑体"), QStringLiteral("楷体"), QStringLiteral("仿宋"),
            QStringLiteral("微软雅黑")};
}

QStringList offeredFontNames(const QStringList& installed, const QStringList& stored)
{
    QStringList names;
    const QStringList settings = settingsFontNames();
    // The order of the lists decides who comes first: with "黑体" and "Arial" installed and "Arial"
    // and "X" stored, the five settings names are followed by "Arial", then "X". Names are
    // compared untrimmed, so one with a stray space stays a separate entry.
    for (const QStringList* list : {&settings, &installed, &stored})
        for (const QString& name : *list)
            if (!name.trimmed().isEmpty() && !names.contains(name))
                names << name;
    return names;
}

}  // namespace sys
