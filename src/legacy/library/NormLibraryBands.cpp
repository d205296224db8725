/*
 * Gives the older library bands their way to the norm library window and a searchable region list
 * that drives it. Start-up stores a hook, and normLibrary calls it afresh at each use, so no
 * window pointer is kept here. In the pane, a row change reported by the grid goes to rowChanged,
 * which hands the row's code to that window. m_row remembers the row last chosen, and m_filling
 * silences the changes the pane makes itself.
 */
#include "legacy/library/NormLibraryBands.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "legacy/Twips.h"
#include "editor/lookup/LocateInGrid.h"
#include "libraries/norm/frmManagerDE.h"
#include "platform/grid/GridWidget.h"

namespace legacy {

namespace {
NormLibraryLookup& lookup()
{
    // A local static is constructed on first use, so the hook can be set from any point of
    // start-up.
    static NormLibraryLookup hook;
    return hook;
}
}  // namespace

void setNormLibraryLookup(NormLibraryLookup hook)
{
    lookup() = std::move(hook);
}

frmManagerDE* normLibrary()
{
    // The first call fetches the hook, the second runs it; while no hook is set the answer is
    // nullptr.
    return lookup() ? lookup()() : nullptr;
}

RegionListPane::RegionListPane(QWidget* parent) : QWidget(parent)
{
    barMain = new QWidget(this);
    barMain->setObjectName(QStringLiteral("barMain"));
    auto* band = new QHBoxLayout(barMain);
    band->setObjectName(QStringLiteral("band_Top"));
    band->setContentsMargins(2, 2, 2, 2);
    auto* tool = new QToolButton(barMain);
    tool->setObjectName(QStringLiteral("tool_Find"));
    tool->setText(QStringLiteral("快速定位"));
    tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tool_FindTxt = new QLineEdit(barMain);
    tool_FindTxt->setObjectName(QStringLiteral("tool_FindTxt"));
    band->addWidget(tool);
    band->addWidget(tool_FindTxt, 1);
    connect(tool, &QToolButton::clicked, this, [this] { find(tool_FindTxt->text()); });
    connect(tool_FindTxt, &QLineEdit::returnPressed, this, [this] { find(tool_FindTxt->text()); });

    m_regions.setCols(10);
    // Without fixed rows, row 0 is already a region and not a heading.
    m_regions.setFixedRows(0);
    m_regions.setFixedCols(0);
    vsgDQ = new grid::GridWidget(&m_regions, this);
    vsgDQ->setObjectName(QStringLiteral("vsgDQ"));
    vsgDQ->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vsgDQ->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(vsgDQ, &grid::GridWidget::rowColChange, this, [this](int row, int) { rowChanged(row); });
}

void RegionListPane::resetCurrentRow()
{
    // setCurrentCell may report the move through rowColChange; while the counter is above 0,
    // rowChanged ignores it. m_row is then set by hand, to 0 or, for an empty list, to -1.
    ++m_filling;
    if (m_regions.rows() > 0)
        m_regions.setCurrentCell(0, 1);
    m_row = m_regions.rows() > 0 ? 0 : -1;
    --m_filling;
}

void RegionListPane::rowChanged(int row)
{
    // A move within the row (another column) chooses nothing.
    if (m_filling || row == m_row || row < 0 || row >= m_regions.rows())
        return;
    // Remembered even when no library window is there, so the same row is not sent again once one
    // appears.
    m_row = row;
    if (frmManagerDE* library = normLibrary())
        library->setCoreCode(m_regions.text(row, 2));
}

void RegionListPane::find(const QString& text)
{
    // Every find starts again at the first row: the same text finds the same region.
    const int row = modForDE::LocateInGrid(text, m_regions, 1, 1, 0, m_regions.rows() - 1);
    if (row >= 0)
        vsgDQ->setTopRow(row);
}

void RegionListPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int barHeight = barMain->sizeHint().height();
    barMain->setGeometry(0, 0, width(), barHeight);
    // The list at 30, 30 twips within the pane under the bar.
    const int margin = 30 / kTwipsPerPixel;
    // The margin is taken off on both sides, and max keeps the sizes from going negative in a very
    // small pane.
    vsgDQ->setGeometry(margin, barHeight + margin, std::max(0, width() - 2 * margin),
                       std::max(0, height() - barHeight - 2 * margin));
}

}  // namespace legacy
