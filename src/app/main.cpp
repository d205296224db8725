#include <QApplication>

#include "app/MDIfrmMain.h"
#include "app/ProgramFolder.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mofan"));

    const QString home = app::resolveProgramFolder(QApplication::arguments());
    MDIfrmMain mainWindow(home);
    mainWindow.show();
    return QApplication::exec();
}
