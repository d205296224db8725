/*
 * Wraps a region list pane in a small fixed-size tool dialog, keeps the pane stretched over the
 * client area and hands out its model for the caller to fill.
 */
#include "legacy/library/frmManagerDQ.h"

#include <QShowEvent>

#include "legacy/Twips.h"
#include "legacy/library/NormLibraryBands.h"

using legacy::kTwipsPerPixel;

frmManagerDQ::frmManagerDQ(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmManagerDQ"));
    setWindowTitle(QString());
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    pic = new legacy::RegionListPane(this);
    pic->setObjectName(QStringLiteral("pic"));
    setFixedSize(6270 / kTwipsPerPixel, (5190 - 420) / kTwipsPerPixel);
}

grid::GridModel& frmManagerDQ::regions()
{
    return pic->regions();
}

void frmManagerDQ::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show made by the program resets the current row; later shows keep the row the
    // user left.
    if (!m_loaded && !event->spontaneous()) {
        m_loaded = true;
        pic->resetCurrentRow();
    }
}

void frmManagerDQ::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    pic->setGeometry(0, 0, width(), height());
}
