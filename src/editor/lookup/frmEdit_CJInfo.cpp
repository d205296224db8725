/*
 * Builds the brand and origin table of a unit work's main materials, lets the user type into it,
 * merge files, save and export it, and writes it back to the work folder on closing. The
 * constructor ends by filling the table from the materials page and merging the kept page into it.
 * Later actions all work on the same vsfCJModel, while m_edited gathers whether typing or a merge
 * touched it. Closing runs through done(), which saves the model and reports a change to the
 * editor only if m_edited is set.
 */
#include "editor/lookup/frmEdit_CJInfo.h"

#include "editor/lookup/BrandTable.h"
#include "editor/sheets/BusyPointer.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridWidget.h"
#include "platform/office/GridToExcel.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "startup/AppFolders.h"
#include "storage/PrjWindowInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace C = lookup::CJInfoColumns;

namespace {

// Uses the editor without testing it, so callers must have found it present and loaded first.
QString pagePath(lookup::SideTablesEditor* editor)
{
    return QDir(editor->slotRecord().WorkFolder).filePath(lookup::kBrandPageName);
}

}  // namespace

// Without a given editor the active one is served. There may be none either, so later uses of
// m_editor test it first.
frmEdit_CJInfo::frmEdit_CJInfo(lookup::SideTablesEditor* editorWindow, QWidget* parent)
    : QDialog(parent), m_editor(editorWindow ? editorWindow : lookup::ActiveSideTablesEditor())
{
    setObjectName(QStringLiteral("frmEdit_CJInfo"));
    setWindowTitle(QStringLiteral("主要材料信息维护"));
    vsfCJ = new grid::GridWidget(&vsfCJModel, this);
    vsfCJ->setObjectName(QStringLiteral("vsfCJ"));
    cmdLoad = new QPushButton(QStringLiteral("调用模板"), this);
    cmdLoad->setObjectName(QStringLiteral("cmdLoad"));
    cmdSave = new QPushButton(QStringLiteral("另存为模板"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdEXCEL = new QPushButton(QStringLiteral("导出EXCEL"), this);
    cmdEXCEL->setObjectName(QStringLiteral("cmdEXCEL"));
    cmdClose = new QPushButton(QStringLiteral("关闭"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Push buttons in a QDialog are auto-default, so Enter meant for the table could otherwise
    // press one of them.
    for (QPushButton* b : {cmdLoad, cmdSave, cmdEXCEL, cmdClose})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdLoad);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdEXCEL);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(vsfCJ, 1);
    layout->addLayout(buttons);
    resize(990, 480);

    connect(cmdLoad, &QPushButton::clicked, this, &frmEdit_CJInfo::LoadCDXXFrom);
    connect(cmdSave, &QPushButton::clicked, this, &frmEdit_CJInfo::SaveCDXXAs);
    connect(cmdEXCEL, &QPushButton::clicked, this, &frmEdit_CJInfo::cmdEXCEL_Click);
    // accept() ends in done(), as do Escape and the title bar's close button, so each way out
    // keeps the table.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);

    // Brand and origin are typed; the rest of a row comes from the materials page.
    connect(vsfCJ, &grid::GridWidget::beforeEdit, this, [](grid::EditEvent* e) {
        if (e->col != C::Brand && e->col != C::Origin)
            e->cancel = true;
    });
    connect(vsfCJ, &grid::GridWidget::afterEdit, this, [this](int, int) { m_edited = true; });

    FillMainCJ();
}

// Rows are built from the materials page first, then the kept page is merged into them. An
// exception while building is shown and ends the method, so nothing is merged into a half-built
// table.
void frmEdit_CJInfo::FillMainCJ()
{
    try {
        grid::GridModel empty;
        // Without a loaded editor the empty model takes the place of the materials page, so the
        // same filling code runs either way.
        const grid::GridModel& materials =
            m_editor && m_editor->isLoaded() ? m_editor->pages().vsfEdit(EditorGrid::Materials) : empty;
        grid::GridModel::BatchUpdate batch(vsfCJModel);
        lookup::FillMainCJ(vsfCJModel, materials);
        vsfCJModel.setEditable(true);
        // Heights are only raised: a row of 255 becomes 300, one of 450 stays as it is.
        for (int r = 0; r < vsfCJModel.rows(); ++r)
            if (vsfCJModel.rowHeight(r) < 300)
                vsfCJModel.setRowHeight(r, 300);
    } catch (const std::exception& e) {
        ui::Warning(QString::fromUtf8(e.what()));
        return;
    }
    if (!m_editor || !m_editor->isLoaded())
        return;
    const QString page = pagePath(m_editor);
    // A missing page is no error: the table simply stays as built from the materials.
    if (!QFileInfo(page).isFile())
        return;
    grid::GridModel::BatchUpdate batch(vsfCJModel);
    if (const QString error = lookup::mergeBrandFile(vsfCJModel, page, lookup::BrandFileKind::OriginFile); !error.isEmpty())
        ui::Warning(error);
}

// Merges the chosen files in the order the dialog returns them and passes over those of no known
// kind. The first error ends the loop, and what earlier files brought in stays in the table.
void frmEdit_CJInfo::LoadCDXXFrom()
{
    const QStringList files = ui::getOpenFileNames(lookup::kBrandLoadCaption, QString(), lookup::kBrandLoadFilter);
    for (const QString& file : files) {
        const lookup::BrandFileKind kind = lookup::brandFileKind(file);
        if (kind == lookup::BrandFileKind::None)
            continue;
        BusyPointer busy;
        int filled = 0;
        QString error;
        {
            // The inner block ends the batch before the pointer is restored and a warning can
            // open.
            grid::GridModel::BatchUpdate batch(vsfCJModel);
            error = lookup::mergeBrandFile(vsfCJModel, file, kind, &filled);
        }
        busy.restore();
        if (!error.isEmpty()) {
            ui::Warning(error);
            return;
        }
        // Once true, the flag stays true: a file that fills 3 cells followed by one that fills 0
        // still counts as an edit.
        m_edited = m_edited || filled > 0;
    }
}

// Writes a copy only. m_edited and m_kept are left alone, so closing still saves the page in the
// work folder.
void frmEdit_CJInfo::SaveCDXXAs()
{
    ui::SaveOptions options;
    options.confirmOverwrite = true;
    options.defaultSuffix = QStringLiteral("cdxx");
    const QString file = ui::getSaveFileName(lookup::kBrandSaveCaption, QString(), lookup::kBrandSaveFilter, options);
    if (file.isEmpty())
        return;
    if (const QString error = lookup::saveBrandFile(vsfCJModel, file); !error.isEmpty())
        ui::Warning(error);
}

void frmEdit_CJInfo::cmdEXCEL_Click()
{
    ui::SaveOptions options;
    options.confirmOverwrite = true;
    options.defaultSuffix = QStringLiteral("xlsx");
    const QString file = ui::getSaveFileName(lookup::kBrandExportCaption,
                                             lookup::brandExportProposal(modStart::AppFolders.Excel),
                                             lookup::kBrandExportFilter, options);
    if (file.isEmpty())
        return;
    // The export works without an editor; the title passed on is then empty.
    const QString name = m_editor ? m_editor->slotRecord().UnitWorkTitle() : QString();
    BusyPointer busy;
    const office::XlsxResult written = lookup::exportBrandTable(vsfCJModel, name, file);
    busy.restore();
    if (!written)
        ui::Warning(lookup::brandFileUnwritable(file, written.error));
}

void frmEdit_CJInfo::keepTable()
{
    if (m_kept)
        return;
    // Set before saving, so a second done() neither writes again nor repeats the warning about a
    // failed save.
    m_kept = true;
    if (!m_editor || !m_editor->isLoaded() || !lookup::shouldSaveBrandPage(vsfCJModel))
        return;
    if (const QString error = lookup::saveBrandFile(vsfCJModel, pagePath(m_editor)); !error.isEmpty()) {
        ui::Warning(error);
        return;
    }
    // The page is written even if nothing was edited, but the unit work is marked as changed only
    // after typing or a merge.
    if (m_edited)
        m_editor->markUnitWorkChanged();
}

// The table is saved before QDialog closes the window. A failed save is shown but does not keep
// the window open.
void frmEdit_CJInfo::done(int result)
{
    keepTable();
    QDialog::done(result);
}
