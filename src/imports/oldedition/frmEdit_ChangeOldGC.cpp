/*
 * Lets the user pick a unit work of an older edition and hands it to the conversion. The edition
 * decides which grid feeds the other: a chosen norm class fills the project list, while in the
 * 2004 edition a chosen project fills the tree with its single works and unit works. The row
 * handlers remember the row last taken, so that a repeated report does not fill a list twice.
 * m_projects runs beside the project list, entry i in row i + 1. The convert button turns the
 * selected rows into a path, which is read into a staged work and converted.
 */
#include "imports/oldedition/frmEdit_ChangeOldGC.h"

#include "editor/window/frmEdit.h"
#include "imports/core/ImportTarget.h"
#include "imports/oldedition/OldEditionConversion.h"
#include "imports/oldedition/OldEditionStaging.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

#include <QButtonGroup>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace imports::oldedition;

namespace {

constexpr int kTreeWidth = 2055;  // twips
const QString kSelectUnitWork = QStringLiteral("选中要转换的单位工程!");

// Starts from a fresh model with the heading row alone, so rows() > 1 later means that at least
// one project is listed.
void layOutProjectList(grid::GridModel& g)
{
    g = grid::GridModel();
    g.setCols(3);
    g.setRows(1);
    g.setFixedRows(1);
    const char* const captions[] = {"序号", "工程编号", "工程名称"};
    const int widths[] = {500, 1500, 3000};
    for (int c = 0; c < 3; ++c) {
        g.setText(0, c, QString::fromUtf8(captions[c]));
        g.setColWidth(c, widths[c]);
        g.setFixedAlignment(c, grid::Alignment::CenterCenter);
    }
    g.setColAlignment(0, grid::Alignment::CenterCenter);
    g.setColAlignment(1, grid::Alignment::LeftCenter);
    g.setColAlignment(2, grid::Alignment::LeftCenter);
    g.setEditable(false);
}

}  // namespace

// A tool window of fixed size with a close button alone.
frmEdit_ChangeOldGC::frmEdit_ChangeOldGC(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmEdit_ChangeOldGC"));
    setWindowTitle(QStringLiteral("文件转换"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::StyledPanel);
    optZH = new QRadioButton(editionInfo(Edition::MVPX2000).caption, frame);
    optZH->setObjectName(QStringLiteral("optZH"));
    optXHL = new QRadioButton(editionInfo(Edition::MVPX03).caption, frame);
    optXHL->setObjectName(QStringLiteral("optXHL"));
    optQD = new QRadioButton(editionInfo(Edition::MVPX04).caption, frame);
    optQD->setObjectName(QStringLiteral("optQD"));
    auto* options = new QButtonGroup(this);
    options->addButton(optZH);
    options->addButton(optXHL);
    options->addButton(optQD);
    auto* optionRow = new QHBoxLayout(frame);
    optionRow->addWidget(optZH);
    optionRow->addWidget(optXHL);
    optionRow->addWidget(optQD);

    layOutProjectList(m_gc);
    m_gcView = new grid::GridWidget(&m_gc, this);
    m_gcView->setObjectName(QStringLiteral("vsfGC"));
    m_treeView = new grid::GridWidget(&m_tree, this);
    m_treeView->setObjectName(QStringLiteral("vsfTree"));
    m_treeView->setMinimumWidth(m_treeView->columnTwipsToPixels(kTreeWidth));
    m_gcView->setMinimumWidth(m_gcView->columnTwipsToPixels(5415));
    auto* lists = new QHBoxLayout;
    lists->addWidget(m_gcView, 1);
    lists->addWidget(m_treeView);

    lbl = new QLabel(this);
    lbl->setObjectName(QStringLiteral("lbl"));
    cmdSure = new QPushButton(QStringLiteral("转换(&Y)"), this);
    cmdSure->setObjectName(QStringLiteral("cmdSure"));
    cmdCancel = new QPushButton(QStringLiteral("取消(&N)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdSure->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lbl, 1);
    buttons->addWidget(cmdSure);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    const QSize hint = sizeHint();
    // The hint is read once everything is laid out, and each side has its own floor: a hint of 480
    // by 400 gives 520 by 400.
    setFixedSize(std::max(hint.width(), 520), std::max(hint.height(), 340));

    // clicked reports a user's click but not setChecked, so chooseEdition can check its option
    // without being called again.
    connect(optZH, &QRadioButton::clicked, this, [this] { chooseEdition(Edition::MVPX2000); });
    connect(optXHL, &QRadioButton::clicked, this, [this] { chooseEdition(Edition::MVPX03); });
    connect(optQD, &QRadioButton::clicked, this, [this] { chooseEdition(Edition::MVPX04); });
    connect(cmdSure, &QPushButton::clicked, this, &frmEdit_ChangeOldGC::cmdSure_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(m_treeView, &grid::GridWidget::rowColChange, this, [this](int row, int) { vsfTree_AfterRowColChange(row); });
    connect(m_gcView, &grid::GridWidget::rowColChange, this, [this](int row, int) { vsfGC_AfterRowColChange(row); });
    // FillWork does nothing without the project manager, so the window can then be browsed but not
    // used to convert.
    cmdSure->setEnabled(hasProjectManagerHook());

    // Runs last because it fills the grids and checks an option made above. It may ask for an
    // install folder before the constructor returns.
    Form_Load();
}

frmEdit_ChangeOldGC::~frmEdit_ChangeOldGC() = default;

void frmEdit_ChangeOldGC::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A show event comes at every showing; centring only at the first leaves the window where the
    // user has since moved it.
    if (m_centred)
        return;
    m_centred = true;
    // Centred on its owner, or on the screen without one.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    QRect area = owner ? owner->frameGeometry() : QRect();
    if (area.isEmpty())
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            area = screen->availableGeometry();
    // On a 1920 by 1040 area at the origin, a 520 by 340 window goes to (959 - 259, 519 - 169) =
    // (700, 350).
    if (!area.isEmpty())
        move(area.center() - rect().center());
}

// The 2003 edition, its class tree and the projects of 建筑工程.
void frmEdit_ChangeOldGC::Form_Load()
{
    // setChecked sends no clicked signal, so the steps of chooseEdition are taken here one by one.
    optXHL->setChecked(true);
    m_edition = Edition::MVPX03;
    // The folder has to be known before a class row is selected, because the class's data path is
    // built on m_sysPath.
    GetOldSysPath();
    m_filling = true;
    FillDEKindTree();
    m_filling = false;
    selectTreeRow(1);
    if (m_gc.rows() > 1)
        selectProjectRow(1);
}

void frmEdit_ChangeOldGC::chooseEdition(Edition edition)
{
    m_edition = edition;
    QRadioButton* option = edition == Edition::MVPX2000 ? optZH : edition == Edition::MVPX03 ? optXHL : optQD;
    option->setChecked(true);
    // While the flag is set, a row change reported from the half-built tree is only noted and
    // lists no projects.
    m_filling = true;
    FillDEKindTree();
    m_filling = false;
    m_deKind.clear();
    // Nothing of the edition before stays listed while this one's folder is sought.
    m_dataPath.clear();
    FillGCList();
    GetOldSysPath();
    // GetOldSysPath has already listed the 2004 projects; the other editions list theirs when the
    // first class is selected here.
    if (edition != Edition::MVPX04)
        selectTreeRow(1);
    if (m_gc.rows() > 1)
        selectProjectRow(1);
}

// The install folder as the registry stand-in tells it. An edition it does not know is said so,
// and the user may choose its folder, which is kept; nothing falls back to another edition's.
void frmEdit_ChangeOldGC::GetOldSysPath()
{
    const EditionInfo& info = editionInfo(m_edition);
    m_sysPath = installFolder(m_edition);
    if (m_sysPath.isEmpty()) {
        const QString question = QStringLiteral("没有找到%1的安装文件夹（注册表HKEY_LOCAL_MACHINE\\%2中的%3）。\n是否指定它的安装文件夹？")
                                     .arg(info.caption, info.registryKey, kSystemPathValue);
        // If the question is declined or no folder is picked, m_sysPath stays empty, and the
        // question comes again at the next choice of this edition as long as installFolder returns
        // nothing.
        if (ui::AskYesNo(question)) {
            const QString chosen = ui::getExistingDirectory(QStringLiteral("选择%1的安装文件夹").arg(info.caption));
            if (!chosen.isEmpty()) {
                m_sysPath = QDir::cleanPath(chosen);
                keepInstallFolder(m_edition, m_sysPath);
            }
        }
    }
    m_dataPath = dataPathOf(m_sysPath, info.dataFolder);
    // The other editions wait for a class row, since their data folder depends on the class.
    if (m_edition == Edition::MVPX04)
        FillGCList();
}

// Builds the tree in one of two shapes. The 2004 tree gets a heading row only, which FillGCTree
// later extends; a class tree gets a heading and one row per class, class i in row i + 1.
void frmEdit_ChangeOldGC::FillDEKindTree()
{
    m_tree = grid::GridModel();
    // Forgetting the row last taken lets the same row number count as a new choice in the rebuilt
    // tree.
    m_treeRow = -1;
    if (m_edition == Edition::MVPX04) {
        m_tree.setCols(4);
        m_tree.setRows(1);
        m_tree.setFixedRows(1);
        m_tree.setColWidth(0, kTreeWidth - 150);
        for (int c = 1; c < 4; ++c)
            m_tree.setColWidth(c, 0);
        m_tree.setColAlignment(0, grid::Alignment::LeftCenter);
        m_tree.setEditable(false);
        return;
    }
    const std::vector<NormClass>& classes = normClasses(m_edition);
    m_tree.setCols(3);
    m_tree.setRows(int(classes.size()) + 1);
    m_tree.setFixedRows(1);
    m_tree.setColWidth(0, 0);
    m_tree.setColWidth(1, 1500);
    m_tree.setColWidth(2, 0);
    m_tree.setColHidden(0, true);
    m_tree.setColHidden(2, true);
    m_tree.setColAlignment(1, grid::Alignment::CenterCenter);
    m_tree.setFixedAlignment(1, grid::Alignment::CenterCenter);
    m_tree.setText(0, 1, QStringLiteral("定额分类"));
    for (size_t i = 0; i < classes.size(); ++i) {
        m_tree.setText(int(i) + 1, 1, classes[i].name);
        // vsfTree_AfterRowColChange reads the class letter back from this hidden column.
        m_tree.setText(int(i) + 1, 2, classes[i].letter);
    }
    m_tree.setEditable(false);
}

// Calls the handler itself and does not wait for the view's signal; if that comes too, the row is
// already taken and nothing is listed twice.
void frmEdit_ChangeOldGC::selectTreeRow(int row)
{
    if (row < 0 || row >= m_tree.rows())
        return;
    // Column 0 is hidden in a class tree, whereas it is the one column with a width in the 2004
    // tree.
    m_tree.setCurrentCell(row, m_edition == Edition::MVPX04 ? 0 : 1);
    vsfTree_AfterRowColChange(row);
}

// Outside the 2004 edition the handler does nothing, and the current row set here is simply what
// cmdSure_Click reads.
void frmEdit_ChangeOldGC::selectProjectRow(int row)
{
    if (row < 0 || row >= m_gc.rows())
        return;
    m_gc.setCurrentCell(row, 1);
    vsfGC_AfterRowColChange(row);
}

// A class row chosen: its letter, its data folder and its projects. The row chosen again relists
// nothing; the 2004 edition's tree rows list nothing.
void frmEdit_ChangeOldGC::vsfTree_AfterRowColChange(int row)
{
    if (m_filling || m_edition == Edition::MVPX04) {
        m_treeRow = row;
        return;
    }
    if (row < 1 || row == m_treeRow)
        return;
    m_treeRow = row;
    m_deKind = m_tree.text(row, 2);
    // Replaces the path that GetOldSysPath set from the edition alone, and must come before
    // FillGCList, which reads it.
    m_dataPath = dataPathOf(m_sysPath, dataFolderOf(m_edition, m_deKind));
    FillGCList();
}

void frmEdit_ChangeOldGC::FillGCList()
{
    m_projects = listProjects(m_edition, m_dataPath, m_deKind);
    m_gcRow = -1;
    // Cutting back to the heading first drops the old rows with their text; three projects then
    // make four rows.
    m_gc.setRows(1);
    m_gc.setRows(int(m_projects.size()) + 1);
    for (size_t i = 0; i < m_projects.size(); ++i) {
        const int r = int(i) + 1;
        m_gc.setText(r, 0, QString::number(r));
        m_gc.setText(r, 1, m_projects[i].code);
        m_gc.setText(r, 2, m_projects[i].name);
    }
    // No project stays selected after a refill, so the convert button does nothing until a row is
    // chosen.
    m_gc.setCurrentCell(-1, -1);
}

void frmEdit_ChangeOldGC::vsfGC_AfterRowColChange(int row)
{
    // Only a 2004 project has a tree of its own to show; for the other editions the tree holds the
    // classes and must stay.
    if (m_edition != Edition::MVPX04 || m_filling || row < 1 || row == m_gcRow)
        return;
    m_gcRow = row;
    if (m_gc.text(row, 1).isEmpty())
        return;
    FillGCTree(row);
}

// The single works and unit works of a 2004 project under its name, which heads the tree.
void frmEdit_ChangeOldGC::FillGCTree(int row)
{
    m_tree.setRows(1);
    m_treeRow = -1;
    m_tree.setText(0, 0, m_gc.text(row, 2));
    m_tree.setOutlineCol(0);
    const std::vector<SingleWorksEntry> tree = projectTree(m_projects[size_t(row) - 1].base);
    // Counted ahead so that the grid is sized once: two single works with 3 and 2 unit works need
    // 1 + 4 + 3 = 8 rows.
    int rows = 1;
    for (const SingleWorksEntry& s : tree)
        rows += 1 + int(s.unitWorks.size());
    m_tree.setRows(rows);
    int r = 1;
    for (const SingleWorksEntry& s : tree) {
        m_tree.setText(r, 0, s.name);
        m_tree.setNode(r, true);
        m_tree.setOutlineLevel(r, 1);
        ++r;
        for (const QString& unit : s.unitWorks) {
            m_tree.setText(r, 0, unit);
            m_tree.setNode(r, true);
            // cmdSure_Click accepts only level 2 as a unit work and looks up its level 1 parent
            // for the single works.
            m_tree.setOutlineLevel(r, 2);
            ++r;
        }
    }
    // With no current row, converting asks for a unit work until the user picks one in the new
    // tree.
    m_tree.setCurrentCell(-1, -1);
}

void frmEdit_ChangeOldGC::cmdSure_Click()
{
    const int project = m_gc.row();
    // The row is checked against the grid and against m_projects, because it indexes the second as
    // row - 1.
    if (project < 1 || project >= m_gc.rows() || size_t(project) > m_projects.size())
        return;
    const ProjectEntry& entry = m_projects[size_t(project) - 1];
    if (m_edition != Edition::MVPX04) {
        FillWork(entry.base);
        return;
    }
    const int unit = m_tree.row();
    // The heading and the single works rows are refused with a message, as neither names a unit
    // work.
    if (unit < 1 || unit >= m_tree.rows() || m_tree.outlineLevel(unit) != 2) {
        ui::MsgBox(kSelectUnitWork, ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    const int parent = m_tree.outlineParent(unit);
    if (parent < 1)
        return;
    // Kept for FillWork, which takes the name of the single works from this row.
    m_dxRow = parent;
    FillWork(entry.base + QLatin1Char('/') + m_tree.text(parent, 0) + QLatin1Char('/') + m_tree.text(unit, 0));
}

// The reader of the edition, then the project manager and the writer; a refused file changes
// nothing and makes no unit work.
void frmEdit_ChangeOldGC::FillWork(const QString& sendPath)
{
    if (!hasProjectManagerHook())
        return;
    QString refusal;
    const std::optional<StagedWork> work = m_edition == Edition::MVPX04 ? readSheetWork(sendPath, refusal)
                                                                        : readGclWork(m_edition, sendPath, m_deKind, refusal);
    // The reader explains a failure in refusal. Returning here leaves the staging of an earlier
    // conversion in place.
    if (!work) {
        ui::MsgBox(refusal, ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    // This copy is what vsfGCInfo shows; the conversion below works from the staged work itself.
    m_staging = work->staging;
    NewUnitWork unit;
    unit.pricingMode = editionInfo(m_edition).pricingMode;
    unit.normSystem = work->normSystem;
    unit.unitDisplay = work->unitDisplay;
    unit.regionCode = work->regionCode;
    // The names are read from the current rows, so FillWork relies on cmdSure_Click having just
    // checked them.
    unit.project = m_gc.text(m_gc.row(), 2);
    if (m_edition == Edition::MVPX04) {
        unit.singleWorks = m_tree.text(m_dxRow, 0);
        unit.unitWork = m_tree.text(m_tree.row(), 0);
    } else {
        unit.singleWorks = QStringLiteral("单项工程");
        // The class name serves as the unit work's name. Where the tree has no current row, or the
        // heading is current, the first class is taken.
        unit.unitWork = m_tree.text(std::max(m_tree.row(), 1), 1);
    }
    // The editor window does not exist until the unit work has been opened, so it is looked up by
    // slot when the conversion asks for it. A missing, unloaded or different window gives a null
    // target.
    const ConversionResult result = convertStagedWork(*work, unit, [](int slot) -> std::unique_ptr<imports::ImportTarget> {
        frmEdit* editor = qobject_cast<frmEdit*>(EditWindows.find(slot));
        if (!editor || !editor->isLoaded())
            return nullptr;
        return std::make_unique<imports::EditorImportTarget>(*editor);
    });
    m_formTag = result.slot;
}
