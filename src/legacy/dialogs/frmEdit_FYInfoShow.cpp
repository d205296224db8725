#include "legacy/dialogs/frmEdit_FYInfoShow.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

#include "legacy/Twips.h"
#include "legacy/dialogs/SmallWindows.h"

using legacy::kTwipsPerPixel;

frmEdit_FYInfoShow::frmEdit_FYInfoShow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEdit_FYInfoShow"));
    setWindowTitle(QStringLiteral("费用信息查询"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    pic = new QLabel(this);
    pic->setObjectName(QStringLiteral("pic"));
    pic->setGeometry(360 / kTwipsPerPixel, 480 / kTwipsPerPixel, 4575 / kTwipsPerPixel, 4575 / kTwipsPerPixel);
    resize(6780 / kTwipsPerPixel, 6945 / kTwipsPerPixel);
}

void frmEdit_FYInfoShow::setGetPicPath(const QString& path)
{
    m_path = path;
    QPixmap picture;
    // A picture that cannot be read shows nothing; the window still opens.
    if (!path.isEmpty() && picture.load(path)) {
        pic->setPixmap(picture);
        pic->resize(picture.size());
    } else {
        pic->clear();
        pic->resize(0, 0);
    }
    place();
}

bool frmEdit_FYInfoShow::hasPicture() const
{
    return !pic->pixmap().isNull();
}

void frmEdit_FYInfoShow::place()
{
    int mainWidth = 0;
    if (QWidget* owner = parentWidget())
        mainWidth = owner->window()->width();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        mainWidth = screen->availableGeometry().width();
    // In twips, as the frame and its margins are given; the picture keeps its own size, so the
    // frame settles at once and never grows.
    const QRect frame = legacy::ViewerFrame(pic->size() * kTwipsPerPixel, mainWidth * kTwipsPerPixel);
    const QPoint origin = parentWidget() ? parentWidget()->window()->geometry().topLeft() : QPoint();
    setFixedSize(frame.width() / kTwipsPerPixel, frame.height() / kTwipsPerPixel);
    move(origin + QPoint(frame.left() / kTwipsPerPixel, frame.top() / kTwipsPerPixel));
    pic->move(10 / kTwipsPerPixel, 10 / kTwipsPerPixel);
}

void frmEdit_FYInfoShow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    place();
}

void frmEdit_FYInfoShow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}
