/*
 * Runs the dialog in which material groups are loaded, edited, summed and exported. The
 * constructor fills m_table from the groups file before the grid widget is attached to it, and the
 * first show runs the summary. Cell edits and row changes set m_dirty, which a successful Save
 * clears and which mayClose consults before reject lets the dialog go. The work on the table
 * itself is left to the functions in analysis::tables, while this class keeps the flags, the
 * prompts and the building area.
 */
#include "analysis/tables/frmEdit_CJZB.h"

#include "analysis/AnalysisEditor.h"
#include "analysis/AnalysisOutput.h"
#include "analysis/tables/MaterialIndex.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"
#include "startup/AppFolders.h"
#include "storage/PrjWindowInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace T = analysis::tables;
namespace I = analysis::tables::MaterialIndexColumns;

namespace {

const QString kTitle = QStringLiteral("材料指标分析表");

// Restores the cursor in the destructor, so early returns and exceptions cannot leave the wait
// cursor on. Qt stacks override cursors, hence one restore for each set.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The sequence number and the four figure columns are computed, so typing there would be lost at
// the next renumbering or summary.
bool editableColumn(int col)
{
    return col == I::Name || col == I::Unit || col == I::Kind || col == I::Ranges;
}

}  // namespace

// Takes ownership of the editor adapter. A null editor is accepted: the groups can still be
// maintained, but nothing is summed.
frmEdit_CJZB::frmEdit_CJZB(analysis::AnalysisEditor* editor, QWidget* parent, const QString& groupsFile)
    : QDialog(parent), m_editor(editor),
      m_file(groupsFile.isEmpty() ? QDir(modStart::AppFolders.UserDataPath).filePath(T::kGroupsFileName) : groupsFile)
{
    setObjectName(QStringLiteral("frmEdit_CJZB"));
    setWindowTitle(QStringLiteral("材料指标分析"));
    resize(900, 520);
    cmdHZ = new QPushButton(QStringLiteral("重新汇总"), this);
    cmdAdd = new QPushButton(QStringLiteral("增行"), this);
    cmdDel = new QPushButton(QStringLiteral("删行"), this);
    cmdSave = new QPushButton(QStringLiteral("保存修改"), this);
    chkModify = new QCheckBox(QStringLiteral("数据维护"), this);
    cmdEXCEL = new QPushButton(QStringLiteral("导出EXCEL"), this);
    cmdClose = new QPushButton(QStringLiteral("关闭"), this);
    auto* top = new QHBoxLayout;
    for (QPushButton* b : {cmdHZ, cmdAdd, cmdDel, cmdSave}) {
        // Dialog buttons are auto-default in Qt, so without this Enter could click one of them.
        b->setAutoDefault(false);
        top->addWidget(b);
    }
    top->addWidget(chkModify);
    top->addStretch();
    for (QPushButton* b : {cmdEXCEL, cmdClose}) {
        b->setAutoDefault(false);
        top->addWidget(b);
    }
    // These three start disabled to match the unchecked maintenance box; SetMaintenance switches
    // them together with it.
    cmdAdd->setEnabled(false);
    cmdDel->setEnabled(false);
    cmdSave->setEnabled(false);
    // Loading comes before setEditable because a file that loads replaces the whole model,
    // settings included.
    loadGroups();
    // The names, units, kinds and ranges of the groups are typed (beforeEdit keeps the rest).
    m_table.setEditable(true);
    // The area is read once, here; later summaries use m_area, which setBuildingArea can replace.
    if (m_editor && m_editor->alive())
        m_area = m_editor->slotRecord().BuildingArea;
    vsfCJ = new grid::GridWidget(&m_table, this);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(vsfCJ, 1);
    connect(cmdHZ, &QPushButton::clicked, this, &frmEdit_CJZB::TotalCJZB);
    connect(cmdAdd, &QPushButton::clicked, this, &frmEdit_CJZB::AddRow);
    connect(cmdDel, &QPushButton::clicked, this, &frmEdit_CJZB::DeleteRow);
    connect(cmdSave, &QPushButton::clicked, this, &frmEdit_CJZB::Save);
    connect(chkModify, &QCheckBox::toggled, this, &frmEdit_CJZB::SetMaintenance);
    connect(cmdEXCEL, &QPushButton::clicked, this, &frmEdit_CJZB::ExportExcel);
    connect(cmdClose, &QPushButton::clicked, this, &frmEdit_CJZB::reject);
    connect(vsfCJ, &grid::GridWidget::beforeEdit, this, &frmEdit_CJZB::beforeEdit);
    connect(vsfCJ, &grid::GridWidget::afterEdit, this, [this](int, int) { m_dirty = true; });
}

frmEdit_CJZB::~frmEdit_CJZB() = default;

// An infinite or NaN area becomes 0, which makes the summary skip the per-area columns. The
// figures change only at the next summary.
void frmEdit_CJZB::setBuildingArea(double area)
{
    m_area = std::isfinite(area) ? area : 0;
}

void frmEdit_CJZB::loadGroups()
{
    // The empty layout is set first and remains in use when the file is absent or cannot be used.
    T::InitCJZBGrid(m_table);
    if (!QFileInfo::exists(m_file))
        return;
    grid::GridModel loaded;
    const grid::FileResult read = grid::GridFile::load(m_file, loaded);
    // A file may load correctly and still hold some other grid, so its shape is checked before it
    // replaces the table.
    if (read && T::isGroupsTable(loaded)) {
        m_table = std::move(loaded);
        // The display settings follow the table, whatever the file was saved with.
        for (int c = 1; c < I::Count; ++c)
            m_table.setColAlignment(c, c == I::Name ? grid::Alignment::LeftCenter : grid::Alignment::CenterCenter);
        m_table.setFixedRows(1);
        m_table.setFixedCols(1);
        return;
    }
    // Remembered so that Save asks before it replaces a file whose contents were never taken over.
    m_fileUnreadable = true;
    ui::Warning(QStringLiteral("材料指标的分组文件不能使用，本窗口从空表开始（文件没有改动）：\n%1\n%2")
                    .arg(QDir::toNativeSeparators(m_file), read ? QStringLiteral("文件不是材料指标的分组表。") : read.error));
}

// Sums on the first show only; showing the dialog again keeps the figures. A summary run before
// the first show also counts, since TotalCJZB sets the same flag.
void frmEdit_CJZB::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_summed) {
        m_summed = true;
        TotalCJZB();
    }
}

void frmEdit_CJZB::TotalCJZB()
{
    m_summed = true;
    // Once the editor window is gone its sheet cannot be read, so the table keeps the last
    // figures.
    if (!m_editor || !m_editor->alive())
        return;
    WaitCursor wait;
    T::TotalCJZB(m_editor->grid(EditorGrid::Materials), m_area, m_table);
    // The figures' view starts at its left edge, wherever editing the ranges had scrolled it.
    if (vsfCJ)
        vsfCJ->horizontalScrollBar()->setValue(0);
}

void frmEdit_CJZB::SetMaintenance(bool on)
{
    cmdAdd->setEnabled(on);
    cmdDel->setEnabled(on);
    cmdSave->setEnabled(on);
    T::setMaintenanceView(m_table, on);
}

void frmEdit_CJZB::AddRow()
{
    // With no current row the caption row stands in, which makes the new group the first one.
    const int row = T::addGroupRow(m_table, m_table.row() < 0 ? I::CaptionRow : m_table.row());
    m_table.setCurrentCell(row, I::Name);
    m_dirty = true;
}

void frmEdit_CJZB::DeleteRow()
{
    if (T::deleteGroupRow(m_table, m_table.row()))
        m_dirty = true;
}

void frmEdit_CJZB::Save()
{
    // Declining returns with m_dirty still set, so the edits continue to count as unsaved.
    if (m_fileUnreadable
        && !ui::AskYesNo(QStringLiteral("原来的分组文件不能使用，保存将替换它。是否保存？"), ui::kProductTitle, true))
        return;
    // The folder may not exist yet. The result is not checked here; a folder that cannot be
    // created surfaces as a failed save below.
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    const grid::FileResult written = grid::GridFile::save(T::groupsToSave(m_table), m_file);
    if (!written) {
        ui::Warning(QStringLiteral("材料指标的分组没有保存：\n%1").arg(written.error));
        return;
    }
    // Both flags are cleared only after a successful write, which is how mayClose can tell whether
    // the save went through.
    m_dirty = false;
    m_fileUnreadable = false;
}

void frmEdit_CJZB::ExportExcel()
{
    office::GridToExcelSettings settings;
    settings.landscape = false;
    settings.pageBreaks = false;
    settings.alignment = false;
    settings.title = kTitle;
    settings.headerLeft = QStringLiteral("工程名称:")
                          + (m_editor && m_editor->alive() ? m_editor->slotRecord().UnitWorkTitle() : QString());
    // &P and &N are Excel's header codes for the page number and the page count.
    settings.headerRight = QStringLiteral("第&P页共&N页");
    WaitCursor wait;
    analysis::exportTable(m_table, kTitle, settings);
}

// Cancels editing on the fixed row, the caption row and the computed columns. A unit cell gets its
// list of choices just before its editor opens.
void frmEdit_CJZB::beforeEdit(grid::EditEvent* event)
{
    if (event->row < I::FirstGroupRow || !editableColumn(event->col)) {
        event->cancel = true;
        return;
    }
    if (event->col == I::Unit) {
        db::Connection& main = editor::mainConnection();
        if (main.isOpen()) {
            try {
                // FillUnitComboList receives the model but no cell, so the cell about to be edited
                // is made current first.
                m_table.setCurrentCell(event->row, event->col);
                modFuction::FillUnitComboList(m_table, main);
            } catch (const std::exception&) {
                // Without the list the unit is typed.
            }
        }
    }
}

bool frmEdit_CJZB::mayClose()
{
    if (!m_dirty)
        return true;
    switch (ui::MsgBox(QStringLiteral("材料指标的分组已经修改，是否保存？"), ui::Buttons::YesNoCancel, ui::Icon::Question)) {
    case ui::Answer::Yes:
        Save();
        // A failed or declined save leaves m_dirty set, and the dialog then stays open with the
        // edits intact.
        return !m_dirty;
    case ui::Answer::No:
        // Discarding clears the flag, so a further close request does not ask again.
        m_dirty = false;
        return true;
    default:
        return false;
    }
}

void frmEdit_CJZB::reject()
{
    if (mayClose())
        QDialog::reject();
}
