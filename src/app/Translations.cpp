/*
 * Tries each listed Qt catalogue for Chinese (China) in Qt's own translations folder and counts
 * those that both load and install.
 */
#include "app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace app {

int InstallQtTranslations(QCoreApplication& application)
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    int loaded = 0;
    for (const char* catalogue : {"qtbase"}) {
        auto* translator = new QTranslator(&application);
        if (translator->load(chinese, QLatin1String(catalogue), QStringLiteral("_"), folder)
            && QCoreApplication::installTranslator(translator)) {
            ++loaded;
        } else {
            // Without this, a translator that failed would stay allocated as the application's
            // child until the application ends.
            delete translator;
        }
    }
    return loaded;
}

}  // namespace app
