#pragma once
#include <QList>
#include <gtest/gtest.h>

class QAbstractItemView;
class QString;
class QWidget;

// Whether a window shows what it holds at the size it opens with. The view is laid out first
// (its window shown and the events that size it run).
//
// The given columns of a table or tree view (every shown one when the list is empty) lie whole
// inside its viewport, the view scrolled to its first column.
::testing::AssertionResult ColumnsFit(QAbstractItemView& view, const QList<int>& columns = {});
// The same, or the view's window as wide as its screen has room for (the test screen is small).
::testing::AssertionResult ColumnsFitAsFarAsTheScreenAllows(QAbstractItemView& view, const QList<int>& columns = {});

// A top-level window lies on its screen with its frame: not pushed up so that its title bar is
// off the top, not into the corner unplaced.
::testing::AssertionResult OnItsScreen(const QWidget& window);

// The same, and the whole frame lies on the screen: nothing of the window below or right of it.
::testing::AssertionResult WhollyOnItsScreen(const QWidget& window);

// For a look at the windows on a real display (a test run on xcb under a window manager): the
// whole screen saved as <name>.png in the folder MOFAN_TEST_SCREENS names; nothing without it.
void SaveScreenIfAsked(const QString& name);
