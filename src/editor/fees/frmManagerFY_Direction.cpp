#include "editor/fees/frmManagerFY_Direction.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QUrl>

#include "editor/sheets/EditorEnvironment.h"
#include "platform/ui/MessageBox.h"
#include "startup/AppFolders.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

namespace {

constexpr int kTwipsPerPixel = 15;

QString helpFolder()
{
    const QString sysFile = !modStart::AppFolders.SysFile.isEmpty()
                                ? modStart::AppFolders.SysFile
                                : QDir(modStart::AppFolders.AppPath).filePath(QStringLiteral("SysFile"));
    return QDir(sysFile).filePath(QStringLiteral("HelpSM"));
}

}  // namespace

frmManagerFY_Direction::frmManagerFY_Direction(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmManagerFY_Direction"));
    setWindowTitle(QStringLiteral("浏览"));
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint);
    setSizeGripEnabled(true);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("webFY"));
    m_browser->setOpenLinks(false);  // the page is shown, nothing is followed from it
    resize(6000 / kTwipsPerPixel, 7000 / kTwipsPerPixel);
}

QString frmManagerFY_Direction::PagePath(int slot)
{
    if (slot < 1 || slot > PrjWindows.count())
        return {};
    long system = PrjWindows[slot].MainSystem();
    if (system == 0)
        system = 1;
    const int position = editor::normSystemPosition(system);
    if (position < 1)
        return {};
    const QString db = editor::normSystem(position).DbName;
    if (db.size() <= 4)
        return {};
    return QDir(helpFolder()).filePath(db.left(db.size() - 4) + QStringLiteral("_FYSM.htm"));
}

void frmManagerFY_Direction::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    try {
        const int slot = modMDI::activeEditorSlot();
        if (slot < 1)
            return;
        m_page = PagePath(slot);
        if (!m_page.isEmpty() && QFileInfo(m_page).isFile())
            m_browser->setSource(QUrl::fromLocalFile(m_page));
        if (QWidget* main = ui::messageParent()) {
            const QRect inner = main->contentsRect();
            move(main->mapToGlobal(QPoint(inner.width() - width(), 600 / kTwipsPerPixel)));
        }
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromUtf8(e.what()));
    }
}

void frmManagerFY_Direction::showEvent(QShowEvent* event)
{
    Form_Load();
    QDialog::showEvent(event);
}

void frmManagerFY_Direction::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmManagerFY_Direction::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    m_browser->setGeometry(0, 0, std::max(0, width() - 120 / kTwipsPerPixel), std::max(0, height() - 480 / kTwipsPerPixel));
}
