#pragma once
#include "print/layout/PageLayout.h"
#include "print/preview/ColumnWidths.h"
#include "print/preview/PreviewTools.h"

#include <QWidget>

#include <functional>

class QFrame;

// The two views of the preview: the pages at a zoom, and the ruler above them with its border
// markers and the guide line shown while a marker is dragged.
namespace printwindow {

// Pages of a page set, or the cover's picture, drawn white on grey at the preview's zoom; in the
// fitting zooms as many pages side by side as the zoom shows, from the shown page on.
class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);

    void setPages(const print::PageSet* pages);
    void setShownPage(int page);  // from 1
    int shownPage() const { return m_shown; }
    // The zoom in percent; the view takes the size that shows the pages at it.
    void setZoomPercent(double percent);
    double zoomPercent() const { return m_zoom; }
    void setPagesShown(print::PageGrid grid);
    // Pixels of one twip at 100 %.
    double pixelsPerTwip() const;
    // Where the first shown page stands in the view.
    QRect firstPageRect() const;
    // The paper of the pages (twips).
    QSizeF paperTwips() const;

    static constexpr double kGap = 200;  // twips between pages and around them

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void resizeToPages();
    const print::PageSet* m_pages = nullptr;
    int m_shown = 1;
    double m_zoom = 100;
    print::PageGrid m_grid;
};

// The ruler: the paper's width at the zoom with the centimetres and the margins shaded, and a
// marker (a thin frame) on every border of a shown column. A marker dragged and dropped on the
// ruler reports the drop; dropped off the ruler it changes nothing.
class Ruler : public QWidget {
    Q_OBJECT
public:
    explicit Ruler(QWidget* parent = nullptr);

    // The model and where the ruler's left end stands (pixels in this widget).
    void setModel(const print::RulerModel& model, double left, double pixelsPerRulerTwip);
    const print::RulerModel& model() const { return m_model; }
    double rulerLeft() const { return m_left; }
    // The marker frames, shown ones first in order; hidden ones are kept for later use.
    QList<QFrame*> markerFrames() const { return m_frames; }
    QFrame* markerFrame(int columnIndex) const;
    // The guide line (a child of `guideHost`, as high as it).
    void setGuideHost(QWidget* host);
    QFrame* guideLine() const { return m_guide; }

    static constexpr double kStripTwips = 300;
    static constexpr double kRulerTwips = 204;

signals:
    // Marker `marker` dropped `rulerDelta` ruler twips from where it stood.
    void markerDropped(int marker, double rulerDelta);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QRectF rulerRect() const;
    void showGuide(double x);
    void endDrag();
    print::RulerModel m_model;
    double m_left = 0;
    double m_scale = 1;  // pixels per ruler twip
    QList<QFrame*> m_frames;
    QFrame* m_guide = nullptr;
    QWidget* m_guideHost = nullptr;
    int m_dragged = -1;  // column index of the marker being dragged
    double m_pressX = 0;
};

}  // namespace printwindow
