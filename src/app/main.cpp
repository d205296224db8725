#include <QApplication>

#include "app/ProgramIcon.h"
#include "app/Translations.h"
#include "app/modStart.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mofan"));
    // No display name: the window manager would add it again after every caption, which already
    // begins with the product title.
    QApplication::setDesktopFileName(QStringLiteral("mofan"));
    QApplication::setWindowIcon(app::ProgramIcon());
    app::InstallQtTranslations(app);
    return modStart::Main(QApplication::arguments());
}
