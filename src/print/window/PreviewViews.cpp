/*
 * Draws the preview's pages and the ruler that goes with them, both scaled from twips to screen
 * pixels. PageView derives its fixed size from paper, zoom and grid, and paints from a page set it
 * only points to, so that set must outlive its use here. Ruler keeps one child frame per marker
 * and follows the mouse on those frames through an event filter. A drop is only reported by
 * signal; the markers move when the receiver passes in a new model.
 */
#include "print/window/PreviewViews.h"

#include "print/layout/PagePainter.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace printwindow {

namespace {

double screenPixelsPerTwip(const QWidget* w)
{
    // An inch is 1440 twips, so at 96 dpi one pixel covers 15 twips.
    return w->logicalDpiX() / 1440.0;
}

}  // namespace

PageView::PageView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VP"));
    setAutoFillBackground(false);
    resizeToPages();
}

void PageView::setPages(const print::PageSet* pages)
{
    m_pages = pages;
    resizeToPages();
    update();
}

void PageView::setShownPage(int page)
{
    // Pages count from 1; zero or a negative number shows the first page.
    m_shown = std::max(page, 1);
    update();
}

void PageView::setZoomPercent(double percent)
{
    // Zero or a negative percentage falls back to 100, which also keeps the scale above zero for
    // the division in paintEvent.
    m_zoom = percent > 0 ? percent : 100;
    resizeToPages();
    update();
}

void PageView::setPagesShown(print::PageGrid grid)
{
    m_grid = grid;
    resizeToPages();
    update();
}

double PageView::pixelsPerTwip() const
{
    return screenPixelsPerTwip(this);
}

QSizeF PageView::paperTwips() const
{
    if (m_pages && m_pages->geometry.width > 0)
        return {m_pages->geometry.width, m_pages->geometry.paperHeight};
    // Without a page set of positive width the paper is A4 at 56.7 twips per millimetre, about
    // 11907 by 16840 twips.
    return {210 * 56.7, 297 * 56.7};
}

QRect PageView::firstPageRect() const
{
    const double s = pixelsPerTwip() * m_zoom / 100;
    const QSizeF paper = paperTwips();
    return QRect(qRound(kGap * s), qRound(kGap * s), qRound(paper.width() * s), qRound(paper.height() * s));
}

void PageView::resizeToPages()
{
    const double s = pixelsPerTwip() * m_zoom / 100;
    const QSizeF paper = paperTwips();
    // There is one gap more than there are pages, as gaps also stand at both edges. One A4 page
    // across at 100 % and 96 dpi takes (11907 + 2 * 200) / 15, rounded to 820 pixels.
    const int w = qRound((paper.width() * m_grid.across + kGap * (m_grid.across + 1)) * s);
    const int h = qRound((paper.height() * m_grid.down + kGap * (m_grid.down + 1)) * s);
    setFixedSize(std::max(w, 1), std::max(h, 1));
}

void PageView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(128, 128, 128));
    const double s = pixelsPerTwip() * m_zoom / 100;
    const QSizeF paper = paperTwips();
    const int count = m_pages ? int(m_pages->pages.size()) : 0;
    int index = m_shown - 1;
    for (int row = 0; row < m_grid.down; ++row)
        for (int col = 0; col < m_grid.across; ++col, ++index) {
            // Past the last page painting stops, leaving the rest of the grid grey. The exception
            // is an empty set shown from page 1: it gets one blank sheet, and the return after the
            // white fill keeps m_pages from being read.
            if (index >= count && !(index == 0 && count == 0))
                return;
            const QRectF page((kGap + col * (paper.width() + kGap)) * s, (kGap + row * (paper.height() + kGap)) * s,
                              paper.width() * s, paper.height() * s);
            p.fillRect(page.translated(3, 3), QColor(64, 64, 64));
            p.fillRect(page, Qt::white);
            if (index >= count)
                return;
            // Each page paints in its own coordinates and is clipped to its sheet; the restore
            // undoes both before the next page is placed.
            p.save();
            p.translate(page.topLeft());
            p.setClipRect(QRectF(QPointF(0, 0), page.size()));
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setRenderHint(QPainter::TextAntialiasing, true);
            // The last argument is twips per pixel: at 96 dpi and 50 % zoom s is 1/30, so 30 is
            // passed.
            print::paintPage(p, *m_pages, index, 1.0 / s);
            p.restore();
        }
}

Ruler::Ruler(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picRulerH"));
    setFixedHeight(qRound(kStripTwips * screenPixelsPerTwip(this)));
    // Tracking delivers moves without a pressed button, which mouseMoveEvent needs to hide a
    // leftover guide line.
    setMouseTracking(true);
}

void Ruler::setGuideHost(QWidget* host)
{
    m_guideHost = host;
    m_guide = new QFrame(host);
    m_guide->setObjectName(QStringLiteral("fraLine"));
    m_guide->setFrameShape(QFrame::NoFrame);
    m_guide->setAutoFillBackground(true);
    QPalette pal = m_guide->palette();
    pal.setColor(QPalette::Window, palette().color(QPalette::Highlight));
    m_guide->setPalette(pal);
    m_guide->hide();
}

QFrame* Ruler::markerFrame(int columnIndex) const
{
    // Both bounds are needed: frames can outnumber markers, since surplus ones are kept hidden.
    for (int i = 0; i < m_model.markers.size() && i < m_frames.size(); ++i)
        if (m_model.markers[i].index == columnIndex)
            return m_frames[i];
    return nullptr;
}

QRectF Ruler::rulerRect() const
{
    const double px = screenPixelsPerTwip(this);
    return QRectF(m_left, 50 * px, m_model.width * m_scale, kRulerTwips * px);
}

void Ruler::setModel(const print::RulerModel& model, double left, double pixelsPerRulerTwip)
{
    m_model = model;
    m_left = left;
    m_scale = pixelsPerRulerTwip;
    // A drag in progress refers to the old model's column index and position, so it is dropped
    // with that model.
    endDrag();
    const double px = screenPixelsPerTwip(this);
    const QRectF ruler = rulerRect();
    // Frames are added only for the shortfall. Frame i stands for marker i, and the event filter
    // relies on this to find the marker of a frame.
    while (m_frames.size() < model.markers.size()) {
        auto* f = new QFrame(this);
        f->setObjectName(QStringLiteral("fraChangeWidth"));
        f->setFrameShape(QFrame::NoFrame);
        f->setAutoFillBackground(true);
        QPalette pal = f->palette();
        pal.setColor(QPalette::Window, QColor(58, 110, 165));
        f->setPalette(pal);
        f->setCursor(Qt::SizeHorCursor);
        // Mouse events go to the child frame under the press, not to the ruler, so the ruler has
        // to watch them here.
        f->installEventFilter(this);
        m_frames << f;
    }
    // At 96 dpi this is 30 / 15 = 2 pixels, which is also the least width; half of it is taken off
    // x below to centre the frame on its border.
    const int w = std::max(qRound(30 * px), 2);
    const int h = std::min(qRound(255 * px), height());
    for (int i = 0; i < m_frames.size(); ++i) {
        QFrame* f = m_frames[i];
        if (i >= model.markers.size()) {
            f->hide();
            continue;
        }
        const int x = qRound(m_left + model.markers[i].x * m_scale) - w / 2;
        f->setGeometry(x, qRound(ruler.top()), w, std::max(h - qRound(ruler.top()), 4));
        f->show();
    }
    update();
}

void Ruler::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF ruler = rulerRect();
    p.fillRect(ruler, Qt::white);
    const auto box = [&](const QRectF& r) {
        return QRectF(m_left + r.left() * m_scale, ruler.top(), r.width() * m_scale, ruler.height());
    };
    p.fillRect(box(m_model.leftMargin), QColor(128, 128, 128));
    p.fillRect(box(m_model.rightMargin), QColor(128, 128, 128));
    QFont f = font();
    f.setPointSize(8);
    p.setFont(f);
    p.setPen(Qt::black);
    for (int i = 0; i < m_model.labelX.size(); ++i) {
        const double x = m_left + m_model.labelX[i] * m_scale;
        // Stopping at the first label beyond the right end relies on labelX being in ascending
        // order.
        if (x > ruler.right())
            break;
        const QString label = QString::number(i + 1);
        const double w = p.fontMetrics().horizontalAdvance(label);
        p.drawText(QPointF(x - w / 2, ruler.center().y() + p.fontMetrics().ascent() / 2.0 - 1), label);
    }
    p.setPen(QColor(96, 96, 96));
    p.drawRect(ruler.adjusted(0, 0, -1, -1));
}

void Ruler::showGuide(double x)
{
    if (!m_guide || !m_guideHost)
        return;
    // The position goes through the window, so the host need not be a parent or child of the
    // ruler. Both must be in the same window.
    const QPoint at = mapTo(window(), QPoint(qRound(x), 0));
    const QPoint inHost = m_guideHost->mapFrom(window(), at);
    m_guide->setGeometry(inHost.x(), 0, 2, m_guideHost->height());
    m_guide->show();
    m_guide->raise();
}

void Ruler::endDrag()
{
    m_dragged = -1;
    if (m_guide)
        m_guide->hide();
}

bool Ruler::eventFilter(QObject* watched, QEvent* event)
{
    auto* frame = qobject_cast<QFrame*>(watched);
    // A watched object that is no QFrame casts to null, which is not in the list, so it takes the
    // default path too.
    const int at = m_frames.indexOf(frame);
    if (at < 0)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton && at < m_model.markers.size()) {
            // The model's column index is kept, not the frame's position in the list; the two can
            // differ when columns are hidden.
            m_dragged = m_model.markers[at].index;
            m_pressX = m_left + m_model.markers[at].x * m_scale;
            showGuide(m_pressX);
        }
        return true;
    }
    if (event->type() == QEvent::MouseMove && m_dragged >= 0) {
        // The event's position is relative to the frame, so it is mapped to the ruler before being
        // compared with the ruler's bounds.
        const QPointF pos = frame->mapTo(this, static_cast<QMouseEvent*>(event)->position().toPoint());
        const QRectF ruler = rulerRect();
        // Leaving the strip cancels the drag for good: m_dragged becomes -1, so coming back with
        // the button still down does not resume it and the release reports nothing.
        if (pos.x() < ruler.left() || pos.x() > ruler.right() || pos.y() < 0 || pos.y() > height())
            endDrag();
        else
            showGuide(pos.x());
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        // Saved first, because endDrag resets m_dragged.
        const int marker = m_dragged;
        const QPointF pos = frame->mapTo(this, static_cast<QMouseEvent*>(event)->position().toPoint());
        const QRectF ruler = rulerRect();
        endDrag();
        // The distance is measured from the marker's own position, not from the point clicked.
        // With 0.5 pixels per ruler twip, a marker at 100 dropped at 130 reports 30 / 0.5 = 60.
        if (marker >= 0 && pos.x() >= ruler.left() && pos.x() <= ruler.right() && pos.y() >= 0 && pos.y() <= height()
            && m_scale > 0)
            emit markerDropped(marker, (pos.x() - m_pressX) / m_scale);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Ruler::mouseMoveEvent(QMouseEvent* event)
{
    // Moving over the strip, not dragging, hides a guide line left showing.
    if (m_dragged < 0 && m_guide)
        m_guide->hide();
    QWidget::mouseMoveEvent(event);
}

}  // namespace printwindow
