// The floor of the program's start-up: a Qt Widgets program that shows one maximised main window
// with a line of Chinese text (so that the fonts for Chinese are found and loaded, as the program
// needs them) and nothing else.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("墨凡套价"));
    window.setCentralWidget(new QLabel(QStringLiteral("墨凡套价 工程造价计价")));
    if (QScreen* screen = window.screen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    return QApplication::exec();
}
