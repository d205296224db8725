#include <QApplication>

#include "app/modStart.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mofan"));
    QApplication::setApplicationDisplayName(QStringLiteral("墨凡套价营改增版"));
    QApplication::setDesktopFileName(QStringLiteral("mofan"));
    return modStart::Main(QApplication::arguments());
}
