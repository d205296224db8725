/*
 * Shows a slot's file path and unit name, read from PrjWindows when the window is shown, so the
 * record must be filled before then. Closing it gives the slot back.
 */
#include "storage/StandInEditorWindow.h"

#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QVBoxLayout>

StandInEditorWindow::StandInEditorWindow(int slot, QWidget* parent)
    : QWidget(parent), m_slot(slot)
{
    // Closing also deletes the window, so no pointer to it may be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    m_name = new QLabel(this);
    m_name->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_name);
}

void StandInEditorWindow::showEvent(QShowEvent* event)
{
    // Slots count from 1; for one outside the table the title and label stay unchanged.
    if (m_slot >= 1 && m_slot <= PrjWindows.count()) {
        const PrjWindowInfo& record = PrjWindows[m_slot];
        setWindowTitle(QDir::toNativeSeparators(record.FilePath()));
        m_name->setText(record.UnitName);
    }
    QWidget::showEvent(event);
}

void StandInEditorWindow::closeEvent(QCloseEvent* event)
{
    // Only while the slot is still this window's: it may have been taken by another one since.
    if (EditWindows.find(m_slot) == this)
        modMDI::releaseSlot(m_slot);
    event->accept();
}
