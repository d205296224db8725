/*
 * Measures shown windows and item views in pixels and answers with gtest assertion results whose
 * failure texts carry the numbers found. ColumnsFit sets header sections against the viewport, and
 * ColumnsFitAsFarAsTheScreenAllows runs it first and then forgives a miss when the window already
 * takes up its screen's width. OnItsScreen looks at where the frame begins, and WhollyOnItsScreen
 * adds the rest of the frame to that. The window has to be shown before a check, which runs the
 * waiting events itself before it measures.
 */
#include "common/WindowFit.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QThread>
#include <QTableView>
#include <QTreeView>

namespace {

// QAbstractItemView has no accessor for a column header, so the view's class decides; null for
// other views becomes a failure in ColumnsFit.
QHeaderView* columnHeader(QAbstractItemView& view)
{
    if (auto* table = qobject_cast<QTableView*>(&view))
        return table->horizontalHeader();
    if (auto* tree = qobject_cast<QTreeView*>(&view))
        return tree->header();
    return nullptr;
}

}  // namespace

::testing::AssertionResult ColumnsFit(QAbstractItemView& view, const QList<int>& columns)
{
    // Layout and resize events still in the queue would leave the section positions and the
    // viewport's width out of date.
    QCoreApplication::processEvents();
    QHeaderView* header = columnHeader(view);
    if (!header)
        return ::testing::AssertionFailure() << "not a table or tree view";
    if (!view.isVisible())
        return ::testing::AssertionFailure() << "the view is not shown";
    QList<int> wanted = columns;
    // Hidden and zero-width columns are passed over only here; one that the caller names fails
    // below.
    if (wanted.isEmpty())
        for (int c = 0; c < header->count(); ++c)
            if (!header->isSectionHidden(c) && header->sectionSize(c) > 0)
                wanted << c;
    // The viewport leaves out the vertical scroll bar and the view's frame, so a column reaching
    // under them does not fit.
    const int room = view.viewport()->width();
    // Section positions below move with the scrolling, so they are compared only from the
    // unscrolled state.
    if (view.horizontalScrollBar()->value() != 0)
        return ::testing::AssertionFailure() << "scrolled to " << view.horizontalScrollBar()->value()
                                             << " px from its first column";
    for (int c : wanted) {
        if (c < 0 || c >= header->count())
            return ::testing::AssertionFailure() << "no column " << c;
        if (header->isSectionHidden(c) || header->sectionSize(c) <= 0)
            return ::testing::AssertionFailure() << "column " << c << " is hidden";
        const int left = header->sectionViewportPosition(c);
        const int right = left + header->sectionSize(c);
        // A column from 180 with width 120 ends at 300: it fits a 300 px viewport and fails in one
        // of 299 px.
        if (left < 0 || right > room)
            return ::testing::AssertionFailure() << "column " << c << " ("
                                                 << view.model()->headerData(c, Qt::Horizontal).toString().toStdString()
                                                 << ") spans " << left << ".." << right << " px of a " << room
                                                 << " px wide view in a " << view.window()->width() << "x"
                                                 << view.window()->height() << " window";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ColumnsFitAsFarAsTheScreenAllows(QAbstractItemView& view, const QList<int>& columns)
{
    ::testing::AssertionResult fit = ColumnsFit(view, columns);
    if (fit)
        return fit;
    const QWidget* window = view.window();
    const QScreen* screen = window->screen();
    // The 16 px are slack: on a screen with 1024 px available, a frame of 1008 px or more counts
    // as full width. Without a screen the first failure stands.
    if (screen && window->frameGeometry().width() >= screen->availableGeometry().width() - 16)
        return ::testing::AssertionSuccess();
    return fit;
}

::testing::AssertionResult OnItsScreen(const QWidget& window)
{
    QCoreApplication::processEvents();
    const QScreen* screen = window.screen();
    if (!screen)
        return ::testing::AssertionFailure() << "no screen";
    // The frame's top edge, where the title bar is, and its left edge lie on the screen.
    const QRect area = screen->availableGeometry();
    const QRect frame = window.frameGeometry();
    // QRect::right() is left + width - 1, so on an area from 0 with width 1024 a frame beginning
    // at 983 or further right fails.
    if (!area.contains(frame.topLeft()) || frame.left() >= area.right() - 40)
        return ::testing::AssertionFailure() << "the window's frame " << frame.x() << "," << frame.y() << " "
                                             << frame.width() << "x" << frame.height() << " begins off the screen "
                                             << area.x() << "," << area.y() << " " << area.width() << "x"
                                             << area.height();
    // geometry() leaves out the window's frame and frameGeometry() includes it; without
    // decorations both tops are equal, which passes.
    if (window.geometry().top() < frame.top())
        return ::testing::AssertionFailure() << "the window's inside lies above its frame";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult WhollyOnItsScreen(const QWidget& window)
{
    ::testing::AssertionResult top = OnItsScreen(window);
    if (!top)
        return top;
    const QRect area = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    if (!area.contains(frame))
        return ::testing::AssertionFailure() << "the window's frame " << frame.x() << "," << frame.y() << " "
                                             << frame.width() << "x" << frame.height() << " runs off the screen "
                                             << area.x() << "," << area.y() << " " << area.width() << "x"
                                             << area.height();
    return ::testing::AssertionSuccess();
}

void SaveScreenIfAsked(const QString& name)
{
    const QString folder = qEnvironmentVariable("MOFAN_TEST_SCREENS");
    if (folder.isEmpty())
        return;
    // Let the window manager place and frame what was just shown.
    for (int i = 0; i < 20; ++i) {
        // Twenty rounds of 25 ms give about half a second; the window manager's answers arrive as
        // events, so sleeping alone would not apply them.
        QCoreApplication::processEvents();
        QThread::msleep(25);
    }
    // Window id 0 stands for the whole screen. The result of save() is not looked at, so a picture
    // that cannot be written does not fail the test.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        screen->grabWindow(0).save(QDir(folder).filePath(name + QStringLiteral(".png")));
}
