#include <QApplication>

#include "app/modStart.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mofan"));
    // No display name: the window manager would add it again after every caption, which already
    // begins with the product title.
    QApplication::setDesktopFileName(QStringLiteral("mofan"));
    return modStart::Main(QApplication::arguments());
}
