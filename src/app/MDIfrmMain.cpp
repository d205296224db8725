#include "app/MDIfrmMain.h"

#include <QMdiArea>

MDIfrmMain::MDIfrmMain(const QString& programFolder, QWidget* parent)
    : QMainWindow(parent), m_programFolder(programFolder)
{
    setWindowTitle(QStringLiteral("墨凡套价营改增版"));
    m_mdi = new QMdiArea(this);
    m_mdi->setViewMode(QMdiArea::SubWindowView);
    setCentralWidget(m_mdi);
    resize(1280, 800);
}
