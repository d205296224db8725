/*
 * Runs the dialog in which unit works of a project are checked, previewed as one report and
 * written to Excel. The first show queues activate(), which finds the calling editor, loads the
 * project index, builds or opens the summary database through m_collection and fills the tree.
 * BuildPreview then turns the checked nodes into an SQL filter and a report in m_data, and
 * OutputToExcel writes that report. Three flags hold this together: m_running bars entry while a
 * run processes events, m_filling mutes the tree's change signal, and m_previewCurrent tells
 * whether the preview matches the choices.
 */
#include "summary/frmOutPut_AllProject.h"

#include "platform/grid/GridFile.h"
#include "platform/grid/GridHeaderView.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/MessageBox.h"
#include "startup/AppFolders.h"
#include "storage/PrjWindowInfo.h"
#include "storage/SavedUnitWorks.h"
#include "storage/StorageFolders.h"
#include "storage/modMDI.h"
#include "summary/data/SummaryCollection.h"
#include "summary/preview/PreviewBuild.h"
#include "summary/reports/ReportFrame.h"
#include "summary/export/SummaryWorkbook.h"
#include "reports/export/OutputFile.h"
#include "foundation/AppError.h"
#include "platform/db/Error.h"
#include "storage/UnitWorkLabel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using summary::kSummaryCaption;

// Both roles live in column 0 of a tree item: the first holds the relative key by which nodeOfKey
// finds it, the second the specialty tag, to which activate() appends an asterisk for a changed
// work.
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kTagRole = Qt::UserRole + 2;

// The specialty texts of the index and the quick-select entries, 1 to 6.
const QString kSpecialties[6] = {QStringLiteral("建筑"), QStringLiteral("装饰"), QStringLiteral("安装"),
                                 QStringLiteral("市政"), QStringLiteral("园林"), QStringLiteral("修缮")};
const QString kEntryTexts[6] = {QStringLiteral("所有建筑专业"), QStringLiteral("所有装饰专业"), QStringLiteral("所有安装专业"),
                                QStringLiteral("所有市政专业"), QStringLiteral("所有园林专业"), QStringLiteral("所有修缮专业")};
const QString kManualChoice = QStringLiteral("手动选择");
const QString kNoIndexFile = QStringLiteral("找不到工程索引文件：");
const QString kNoBuilder = QStringLiteral("该计价模式的多工程汇总报表尚未提供，无法预览。");
const QString kPreviewCaption = QStringLiteral("正在生成预览,请稍后");
const QString kWorkNotInIndex = QStringLiteral("工程索引中没有该单位工程，无法进行汇总输出：");

// The specialty of an index row's text, 1 to 6, or 0: the six names as they stand, or followed by
// "工程" as the bill library's specialty list writes them into the unit works.
int specialtyOfText(const QString& text)
{
    for (int n = 1; n <= 6; ++n)
        if (text == kSpecialties[n - 1] || text == kSpecialties[n - 1] + QStringLiteral("工程"))
            return n;
    return 0;
}

// The brackets delimit the number, so a search with contains() still finds <1> in a tag such as
// <1>*.
QString specialtyTag(int n)
{
    return QStringLiteral("<%1>").arg(n);
}

}  // namespace

// Returns a reference to the one static chooser, so assigning to it replaces the dialog for every
// window. An empty optional means that the user cancelled.
frmOutPut_AllProject::FontChooser& frmOutPut_AllProject::fontChooser()
{
    static FontChooser chooser = [](const QFont& initial) -> std::optional<QFont> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, initial, QApplication::activeWindow());
        if (!ok)
            return std::nullopt;
        return font;
    };
    return chooser;
}

frmOutPut_AllProject::frmOutPut_AllProject(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("项目汇总输出"));
    // The controls must exist before ShowOptions, which writes into them without testing for null.
    buildControls();
    // Load: nothing is current yet; the controls show the options.
    m_activated = false;
    m_previewCurrent = false;
    ShowOptions();
}

frmOutPut_AllProject::~frmOutPut_AllProject()
{
    // The head's header tells of its geometry while the controls go.
    vsfHead->horizontalHeader()->disconnect(this);
    // The database is closed while m_collection and the widgets its callbacks reach still exist.
    CloseSummaryDb();
}

// Creates the controls and connections once, without loading a report or opening a database. All
// but the progress panel sit inside m_body, so disabling that one widget blocks the whole input
// area during a run.
void frmOutPut_AllProject::buildControls()
{
    m_body = new QWidget(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_body);
    auto* columns = new QHBoxLayout(m_body);
    columns->setContentsMargins(7, 7, 7, 7);

    auto* left = new QVBoxLayout;
    auto* head = new QHBoxLayout;
    Lab1 = new QLabel(QStringLiteral("选择工程"), m_body);
    ABExp = new QToolBar(m_body);
    ABExp->setIconSize(QSize(16, 16));
    QAction* expand = ABExp->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QStringLiteral("全部展开"));
    expand->setObjectName(QStringLiteral("tExp"));
    QAction* collapse = ABExp->addAction(style()->standardIcon(QStyle::SP_ArrowUp), QStringLiteral("全部折叠"));
    collapse->setObjectName(QStringLiteral("tShrk"));
    connect(expand, &QAction::triggered, this, &frmOutPut_AllProject::ExpandTree);
    connect(collapse, &QAction::triggered, this, &frmOutPut_AllProject::CollapseTree);
    head->addWidget(Lab1);
    head->addStretch();
    head->addWidget(ABExp);
    left->addLayout(head);

    TVAllPj = new QTreeWidget(m_body);
    TVAllPj->setHeaderHidden(true);
    TVAllPj->setColumnCount(1);
    TVAllPj->setSelectionMode(QAbstractItemView::SingleSelection);
    TVAllPj->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TVAllPj->setMinimumWidth(260);
    // This signal also fires for changes made by code, which is why code that sets check marks
    // raises m_filling around it.
    connect(TVAllPj, &QTreeWidget::itemChanged, this, &frmOutPut_AllProject::nodeChanged);
    left->addWidget(TVAllPj, 1);

    CbSelectType = new QComboBox(m_body);
    // activated is sent for a user's choice only, so the setCurrentIndex calls elsewhere do not
    // start a selection.
    connect(CbSelectType, &QComboBox::activated, this, &frmOutPut_AllProject::selectTypeChosen);
    left->addWidget(CbSelectType);

    auto* frame = new QGroupBox(QStringLiteral("输出设置"), m_body);
    Fm1 = frame;
    auto* grid = new QGridLayout(frame);
    const auto box = [&](QCheckBox*& target, const QString& caption, int row, int col) {
        target = new QCheckBox(caption, frame);
        grid->addWidget(target, row, col);
        // clicked, unlike toggled, is not sent by setChecked, so ShowOptions can set the boxes
        // without coming back here.
        connect(target, &QCheckBox::clicked, this, &frmOutPut_AllProject::optionToggled);
    };
    box(ChkShowXmName, QStringLiteral("显示项目工程名称"), 0, 0);
    box(ChkShowDxName, QStringLiteral("显示单项工程名称"), 0, 1);
    box(ChkShowDwName, QStringLiteral("显示单位工程名称"), 1, 0);
    box(ChkAddBlankRow, QStringLiteral("工程间空行隔开"), 1, 1);
    box(ChkMergeTitleRow, QStringLiteral("合并工程名称行"), 2, 0);
    box(ChkSequenceNum, QStringLiteral("连续编排序号"), 2, 1);

    auto* cjRow = new QHBoxLayout;
    // Radio buttons exclude each other within one parent widget, so this pair and the three
    // alignment buttons below each need a parent of their own.
    auto* cjGroup = new QWidget(frame);
    cjGroup->setLayout(cjRow);
    cjRow->setContentsMargins(0, 0, 0, 0);
    cjRow->addWidget(new QLabel(QStringLiteral("材机表显示类型："), cjGroup));
    const QString cjCaptions[2] = {QStringLiteral("汇总显示"), QStringLiteral("单独显示")};
    for (int i = 0; i < 2; ++i) {
        OpCollectCJ[i] = new QRadioButton(cjCaptions[i], cjGroup);
        cjRow->addWidget(OpCollectCJ[i]);
        connect(OpCollectCJ[i], &QRadioButton::clicked, this, [this, i] {
            m_options.CollectCJ = i == 0;
            ShowOptions();
        });
    }
    grid->addWidget(cjGroup, 3, 0, 1, 2);

    auto* alignRow = new QHBoxLayout;
    auto* alignGroup = new QWidget(frame);
    alignGroup->setLayout(alignRow);
    alignRow->setContentsMargins(0, 0, 0, 0);
    alignRow->addWidget(new QLabel(QStringLiteral("工程名称位置："), alignGroup));
    const QString alignCaptions[3] = {QStringLiteral("居左"), QStringLiteral("居中"), QStringLiteral("居右")};
    for (int i = 0; i < 3; ++i) {
        OpNameAlign[i] = new QRadioButton(alignCaptions[i], alignGroup);
        alignRow->addWidget(OpNameAlign[i]);
        connect(OpNameAlign[i], &QRadioButton::clicked, this, [this, i] {
            // The three buttons stand for 1, 4 and 7, which the workbook's alignment codes read as
            // left, centre and right.
            m_options.NameAlign = 1 + 3 * i;
            ShowOptions();
        });
    }
    grid->addWidget(alignGroup, 4, 0, 1, 2);

    grid->addWidget(new QLabel(QStringLiteral("工程名称背景颜色"), frame), 5, 0);
    PicBackColor = new QLabel(frame);
    PicBackColor->setAutoFillBackground(true);
    PicBackColor->setFrameShape(QFrame::Box);
    PicBackColor->setMinimumSize(60, 20);
    PicBackColor->setCursor(Qt::PointingHandCursor);
    // A label has no click signal, so its mouse release is caught in eventFilter; the read-only
    // font box is handled alike.
    PicBackColor->installEventFilter(this);
    grid->addWidget(PicBackColor, 5, 1);
    grid->addWidget(new QLabel(QStringLiteral("工程名称字体"), frame), 6, 0);
    TxtFont = new QLineEdit(frame);
    TxtFont->setReadOnly(true);
    TxtFont->setCursor(Qt::PointingHandCursor);
    TxtFont->installEventFilter(this);
    grid->addWidget(TxtFont, 6, 1);

    auto* buttons = new QHBoxLayout;
    btnPreview = new QPushButton(QStringLiteral("预  览"), frame);
    btnOut = new QPushButton(QStringLiteral("输  出"), frame);
    btnReload = new QPushButton(QStringLiteral("重新载入"), frame);
    connect(btnOut, &QPushButton::clicked, this, &frmOutPut_AllProject::OutputToExcel);
    connect(btnPreview, &QPushButton::clicked, this, &frmOutPut_AllProject::BuildPreview);
    // In a dialog push buttons are auto-default, and Enter would press one of them; switching this
    // off keeps Enter from starting a build or an export.
    btnPreview->setAutoDefault(false);
    btnOut->setAutoDefault(false);
    btnReload->setAutoDefault(false);
    connect(btnReload, &QPushButton::clicked, this, &frmOutPut_AllProject::reload);
    buttons->addWidget(btnPreview);
    buttons->addWidget(btnOut);
    buttons->addWidget(btnReload);
    grid->addLayout(buttons, 7, 0, 1, 2);
    // A way out of the window of its own, beside the title bar's.
    btnClose = new QPushButton(QStringLiteral("关  闭"), frame);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    closeRow->addWidget(btnClose);
    grid->addLayout(closeRow, 8, 0, 1, 2);
    left->addWidget(frame);
    columns->addLayout(left);

    picOut = new QFrame(m_body);
    picOut->setFrameShape(QFrame::StyledPanel);
    auto* preview = new QVBoxLayout(picOut);
    preview->setContentsMargins(2, 2, 2, 2);
    preview->setSpacing(0);
    vsfHead = new grid::GridWidget(&m_head, picOut);
    vsfData = new grid::GridWidget(&m_data, picOut);
    vsfHead->setObjectName(QStringLiteral("vsfHead"));
    vsfData->setObjectName(QStringLiteral("vsfData"));
    // The head shows the report's heading rows as the printed table heads its columns; the rows
    // under them carry the report's layout and are never shown.
    connect(grid::GridHeaderView::install(vsfHead), &QHeaderView::geometriesChanged, this, [this] { fitHeadHeight(); });
    vsfData->setWordWrap(true);
    // Queued, so the heights are set from the event loop after the model's change is complete and
    // not in the middle of it.
    connect(vsfData->tableModel(), &grid::GridTableModel::rowLayoutChanged, this, [this] { showDataRowHeights(); },
            Qt::QueuedConnection);
    vsfHead->setVisible(false);
    vsfData->setVisible(false);
    // The head scrolls sideways with the body.
    connect(vsfData->horizontalScrollBar(), &QScrollBar::valueChanged, vsfHead->horizontalScrollBar(), &QScrollBar::setValue);
    preview->addWidget(vsfHead);
    preview->addWidget(vsfData, 1);
    preview->addStretch();
    columns->addWidget(picOut, 1);

    // The progress panel over the middle of the window.
    PicPro = new QFrame(this);
    // The panel is a child of the dialog and not of m_body, so it stays enabled and visible while
    // the body is disabled.
    PicPro->setFrameShape(QFrame::Panel);
    PicPro->setFrameShadow(QFrame::Raised);
    PicPro->setAutoFillBackground(true);
    auto* panel = new QVBoxLayout(PicPro);
    LabPro = new QLabel(PicPro);
    LabPro->setAlignment(Qt::AlignCenter);
    PB1 = new QProgressBar(PicPro);
    panel->addWidget(LabPro);
    panel->addWidget(PB1);
    PicPro->resize(360, 80);
    PicPro->hide();

    // The smallest size of the window: 14250 by 6000 twips.
    setMinimumSize(950, 400);
    resize(1100, 640);
}

// Only stores the request and resets the options to their defaults. The title and data files are
// read later by activate(), so this has to be called before the queued activation runs.
void frmOutPut_AllProject::Initialize(const QString& reportCode, const QString& reportName, const QString& titlePath,
                                      const QString& dataPath, int billSpec, int budgetKind)
{
    m_reportCode = reportCode;
    m_reportName = reportName;
    m_titleFile = titlePath;
    m_dataFile = dataPath;
    m_billSpec = billSpec;
    m_reportStage = budgetKind;
    m_options = summary::SummaryOptions();
    ShowOptions();
}

// Empty until activate() has created the collection.
QString frmOutPut_AllProject::summaryDbPath() const
{
    return m_collection ? m_collection->databasePath() : QString();
}

// Counts from 1, in step with the IDs that previewFilter writes: node(1) is the project row, and
// an index outside the list gives null.
QTreeWidgetItem* frmOutPut_AllProject::node(int index) const
{
    return index >= 1 && index <= int(m_nodes.size()) ? m_nodes[size_t(index - 1)] : nullptr;
}

// A linear search with an exact, case-sensitive comparison; the first node with the key wins.
// FillProjectTree uses it on the half-filled list, so a parent has to come before its children.
QTreeWidgetItem* frmOutPut_AllProject::nodeOfKey(const QString& key) const
{
    for (QTreeWidgetItem* n : m_nodes)
        if (n->data(0, kKeyRole).toString() == key)
            return n;
    return nullptr;
}

QString frmOutPut_AllProject::nodeKey(const QTreeWidgetItem* node) const
{
    return node ? node->data(0, kKeyRole).toString() : QString();
}

QString frmOutPut_AllProject::nodeTag(const QTreeWidgetItem* node) const
{
    return node ? node->data(0, kTagRole).toString() : QString();
}

// The position in m_nodes plus one is the ID, so with the first and third node checked the result
// is 1 and 3.
std::vector<int> frmOutPut_AllProject::checkedIds() const
{
    std::vector<int> ids;
    for (size_t i = 0; i < m_nodes.size(); ++i)
        if (m_nodes[i]->checkState(0) == Qt::Checked)
            ids.push_back(int(i) + 1);
    return ids;
}

bool frmOutPut_AllProject::isProgressShown() const
{
    return PicPro->isVisible();
}

void frmOutPut_AllProject::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Queued, so the window is on the screen before activate() opens its message boxes. A show
    // event can come more than once, hence the test of both flags.
    if (!m_activated && !m_activating)
        QMetaObject::invokeMethod(this, "activate", Qt::QueuedConnection);
}

void frmOutPut_AllProject::closeEvent(QCloseEvent* event)
{
    // A run under way finishes first: its steps let the window's events run.
    if (m_running) {
        event->ignore();
        return;
    }
    CloseSummaryDb();
    QDialog::closeEvent(event);
}

// accept() and reject() both end here, so the guard against a running job and the closing of the
// database also hold for Escape and for closeLater().
void frmOutPut_AllProject::done(int result)
{
    if (m_running)
        return;
    CloseSummaryDb();
    QDialog::done(result);
}

void frmOutPut_AllProject::keyPressEvent(QKeyEvent* event)
{
    // Swallows keys during a run; Escape would otherwise reach QDialog and reject the window.
    if (m_running) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmOutPut_AllProject::eventFilter(QObject* watched, QEvent* event)
{
    // Acts on the release of any mouse button and consumes it. During a run the event goes on to
    // QDialog and no chooser opens.
    if (event->type() == QEvent::MouseButtonRelease && !m_running) {
        if (watched == PicBackColor) {
            chooseBackColor();
            return true;
        }
        if (watched == TxtFont) {
            chooseFont();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Rejects from the event loop and not on the spot, so activate() can return and clear m_activating
// before the window goes.
void frmOutPut_AllProject::closeLater()
{
    QMetaObject::invokeMethod(this, "reject", Qt::QueuedConnection);
}

// Carries the window from shown to usable, once. Each early return leaves m_activated false, so
// BuildPreview and OutputToExcel refuse to work and a later show tries again. The numbered steps
// depend on each other: the editor record gives the pricing mode, the mode the index file, the
// index the project's rows, and the rows the collection and the tree.
void frmOutPut_AllProject::activate()
{
    if (m_activated || m_activating)
        return;
    m_activating = true;
    // Clears m_activating on every way out, early returns and exceptions included. The flag has to
    // stay up meanwhile, because the message boxes run event loops in which another show event
    // could queue activate() again.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_activating};

    // 1. Caption; 2. the calling editor: the one this window is shown over.
    setWindowTitle(kSummaryCaption + QStringLiteral(" -") + m_reportName);
    // Slot 0 means not found. The parents are searched first, so the editor this window belongs to
    // takes precedence over whichever editor is active.
    m_editorIndex = 0;
    for (const QWidget* w = parentWidget(); w && m_editorIndex == 0; w = w->parentWidget())
        m_editorIndex = modMDI::slotOfWindow(w);
    if (m_editorIndex == 0)
        m_editorIndex = modMDI::activeEditorSlot();
    // PrjWindows is addressed from 1 to count(), so a slot outside that range must not reach the
    // record below.
    if (m_editorIndex < 1 || m_editorIndex > PrjWindows.count()) {
        closeLater();
        return;
    }
    const PrjWindowInfo& record = PrjWindows[m_editorIndex];

    // 3, 4. The project index of the pricing mode.
    m_billMode = record.PricingMode != kNormPricing;
    const QString indexFile = m_billMode ? modStart::ProjectIndex.Bill : modStart::ProjectIndex.Norm;
    if (!QFileInfo(indexFile).isFile() || !grid::GridFile::load(indexFile, m_index)) {
        ui::MsgBox(kNoIndexFile + QDir::toNativeSeparators(indexFile), ui::Buttons::Ok, ui::Icon::Information, kSummaryCaption);
        closeLater();
        return;
    }
    // 5 to 7. The project's rows.
    const QString unitWorkFile = record.FileFolder + QLatin1Char('/') + record.UnitName + record.FileExt;
    summary::CollectionSource source;
    // The source points at m_index, and its callbacks capture this; both hold because the window
    // owns the collection.
    source.index = &m_index;
    source.range = summary::findProjectRange(m_index, unitWorkFile);
    if (!source.range.isValid()) {
        ui::MsgBox(kWorkNotInIndex + QDir::toNativeSeparators(unitWorkFile) + QLatin1Char('\n')
                       + QDir::toNativeSeparators(indexFile),
                   ui::Buttons::Ok, ui::Icon::Information, kSummaryCaption);
        closeLater();
        return;
    }
    m_projectName = source.range.projectName;
    source.mode = m_billMode ? summary::CollectMode::Bill : summary::CollectMode::Norm;
    source.scratchFolder = storage::MVempPath();
    source.resetScratch = [this] { modMDI::ResetTempFolder(this); };
    source.unpack = [this](const QString& file, const QString& target, const QStringList& pages) {
        return modMDI::UnpackPrjFile(file, target, this, pages);
    };
    source.progress = [this](int value, int maximum, const QString& caption) { ShowProgress(value, maximum, caption); };
    source.hideProgress = [this] { HideProgress(); };
    // Copied now, because source is moved into the collection further down and must not be read
    // afterwards.
    const int callingRow = source.range.calling;
    const QString projectFolder = source.range.projectFolder;
    // The summary reads the saved files: a unit work open with changes is saved first, when the
    // user agrees, or left out.
    {
        QList<storage::WorkToRead> works;
        for (int row = source.range.first; row <= source.range.last; ++row)
            if (m_index.text(row, summary::IndexCol::Level).trimmed() == QStringLiteral("3"))
                works << storage::WorkToRead{m_index.text(row, summary::IndexCol::Path), storage::UnitWorkLabelOfTreeRow(m_index, row)};
        source.saved = storage::ensureSavedWorks(works, kSummaryCaption);
        if (source.saved.cancelled) {
            closeLater();
            return;
        }
    }
    m_collection = std::make_unique<summary::SummaryCollection>(std::move(source));

    // 8. The database: built when missing or not current, else opened.
    bool exists = false;
    // True means that a build is needed, not that the database is in order. The user has to agree
    // first, and a refusal or a failed build closes the window.
    if (summary::CheckSummaryDb(projectFolder, &exists)) {
        if (exists)
            m_freshlyCollected = false;
        if (ui::MsgBox(summary::kAskInitialise, ui::Buttons::OkCancel, ui::Icon::Information, kSummaryCaption)
            != ui::Answer::Ok) {
            closeLater();
            return;
        }
        if (!initSummaryDb()) {
            closeLater();
            return;
        }
    } else {
        // An existing database may lag behind the files, so clearing the flag makes step 10
        // compare them; a database built just now skips that step.
        m_freshlyCollected = false;
        m_collection->open();
    }

    // 9. The tree.
    if (!FillProjectTree())
        return;

    // 10. Works changed since their collection.
    if (!m_freshlyCollected) {
        QStringList changed;
        // 1 leads to the question about a changed structure and a full rebuild, 2 to an update of
        // single works, and any other value goes straight on. An exception during the comparison
        // is treated as 1.
        int result = 0;
        try {
            result = m_collection->DetectChanges({}, &changed);
        } catch (const std::exception&) {
            result = 1;
        }
        for (const QString& key : changed) {
            // Marked before the question is asked, so the user sees which works are meant. A key
            // without a node is passed over.
            if (QTreeWidgetItem* n = nodeOfKey(key)) {
                paintNode(n, QColor(255, 0, 0), true);
                n->setData(0, kTagRole, nodeTag(n) + QLatin1Char('*'));
            }
        }
        if (result == 1) {
            if (ui::MsgBox(summary::kAskStructure, ui::Buttons::OkCancel, ui::Icon::Information, kSummaryCaption)
                != ui::Answer::Ok) {
                CloseSummaryDb();
                closeLater();
                return;
            }
            if (!initSummaryDb()) {
                closeLater();
                return;
            }
        } else if (result == 2) {
            // Unlike a changed structure, changed data may be left as it is: after a refusal the
            // window goes on, and the nodes stay red.
            if (ui::MsgBox(summary::kAskUpdate, ui::Buttons::OkCancel, ui::Icon::Information, kSummaryCaption)
                == ui::Answer::Ok) {
                QStringList refreshed;
                m_running = true;
                m_collection->UpdateChangedWorks(&refreshed);
                m_running = false;
                // Only the works reported as refreshed turn black again; one that could not be
                // updated keeps its red.
                for (const QString& key : refreshed) {
                    if (QTreeWidgetItem* n = nodeOfKey(key))
                        paintNode(n, QColor(0, 0, 0), true);
                }
                // The slot is compared with count() once more, because the update processed events
                // in between.
                if (!refreshed.isEmpty() && m_editorIndex <= PrjWindows.count())
                    PrjWindows[m_editorIndex].NeedCollect = 0;
            } else {
                ui::MsgBox(summary::kNotUpdated, ui::Buttons::Ok, ui::Icon::Information, kSummaryCaption);
            }
        }
    }

    // 11. The calling unit work's own report.
    const bool head = grid::GridFile::load(m_titleFile, m_head).ok;
    const bool data = grid::GridFile::load(m_dataFile, m_data).ok;
    // Both grids are needed; if either file fails to load, head and body stay hidden.
    if (head && data)
        SetupGrids();

    // 12. The calling unit work checked and selected.
    const QString key = summary::RelativeKey(m_index.text(callingRow, summary::IndexCol::Path), projectFolder);
    if (QTreeWidgetItem* calling = nodeOfKey(key)) {
        // Raised so that nodeChanged does not treat this as a user's click.
        m_filling = true;
        calling->setCheckState(0, Qt::Checked);
        m_filling = false;
        TVAllPj->setCurrentItem(calling);
        if (calling->parent())
            calling->parent()->setExpanded(true);
    }
    // 13.
    m_activated = true;
}

// Rebuilds the whole database with m_running raised, so closing, keys and the other commands are
// held off while the steps process events. Only a result of Built marks the data as fresh and
// clears the editor's NeedCollect; with any other result both stay as they were.
bool frmOutPut_AllProject::initSummaryDb()
{
    m_running = true;
    const summary::BuildResult result = m_collection->InitSummaryDb();
    m_running = false;
    if (result != summary::BuildResult::Built)
        return false;
    m_freshlyCollected = true;
    if (m_editorIndex >= 1 && m_editorIndex <= PrjWindows.count())
        PrjWindows[m_editorIndex].NeedCollect = 0;
    return true;
}

// Makes one node per index row, in row order, so that position i in m_nodes matches database ID i
// + 1. Returns false without a collection, for a second row at the project's level, or for a row
// whose parent folder has no node; the nodes made before that point stay in the tree.
bool frmOutPut_AllProject::FillProjectTree()
{
    if (!m_collection)
        return false;
    const summary::ProjectRange& range = m_collection->source().range;
    m_filling = true;
    for (bool& p : m_present)
        p = false;
    // Clearing the tree deletes its items, so the pointers in m_nodes have to be dropped along
    // with it.
    TVAllPj->clear();
    m_nodes.clear();
    QTreeWidgetItem* root = nullptr;
    bool ok = true;
    for (int row = range.first; row <= range.last; ++row) {
        // Measured from the project's own row, so a project nested deeper in the index still
        // starts at 0.
        const int depth = m_index.outlineLevel(row) - m_index.outlineLevel(range.first);
        const QString key = summary::RelativeKey(m_index.text(row, summary::IndexCol::Path), range.projectFolder);
        auto* item = new QTreeWidgetItem;
        item->setText(0, m_index.text(row, summary::IndexCol::Name));
        item->setData(0, kKeyRole, key);
        // The automatic tristate flag is not among these, so a child's check mark does not alter
        // its parent's.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        QFont bold = item->font(0);
        bold.setBold(true);
        if (depth == 0) {
            if (root) {
                // The item is not in the tree yet and has no owner, so it is deleted by hand
                // before the loop is left.
                delete item;
                ok = false;
                break;
            }
            root = item;
            TVAllPj->addTopLevelItem(item);
            item->setIcon(0, style()->standardIcon(QStyle::SP_DriveHDIcon));
            item->setFont(0, bold);
        } else {
            // The parent is found by path and not by outline: a row with the path P/A/x looks for
            // the key of P/A, which is \\A for project P.
            const QString parentPath = QFileInfo(m_index.text(row, summary::IndexCol::Path)).path();
            QTreeWidgetItem* parent = nodeOfKey(summary::RelativeKey(parentPath, range.projectFolder));
            if (!parent) {
                delete item;
                ok = false;
                break;
            }
            parent->addChild(item);
            // Level separates a folder from a file at the same depth: a unit work directly under
            // the project is not set in bold and takes a specialty tag.
            const bool folder = summary::cellNumber(m_index.text(row, summary::IndexCol::Level)) < 3;
            item->setIcon(0, style()->standardIcon(depth == 1 ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
            if (depth == 1 && folder) {
                item->setFont(0, bold);
            } else {
                if (const int n = specialtyOfText(m_index.text(row, summary::IndexCol::Specialty))) {
                    item->setData(0, kTagRole, specialtyTag(n));
                    m_present[n] = true;
                }
            }
        }
        // Added only once the item has its place in the tree, so m_nodes never holds one of the
        // deleted items.
        m_nodes.push_back(item);
    }
    CbSelectType->clear();
    // Only specialties that occur are listed, so a position in the box is not a specialty number:
    // with 1 and 3 present, entry 2 stands for specialty 3. selectTypeChosen therefore compares
    // texts.
    CbSelectType->addItem(kManualChoice);
    for (int n = 1; n <= 6; ++n)
        if (m_present[n])
            CbSelectType->addItem(kEntryTexts[n - 1]);
    CbSelectType->setCurrentIndex(0);
    if (root)
        root->setExpanded(true);
    m_filling = false;
    return ok && root;
}

void frmOutPut_AllProject::SetupGrids()
{
    m_head.setEditable(false);
    m_data.setEditable(false);
    vsfHead->setFrameShape(QFrame::NoFrame);
    vsfData->setFrameShape(QFrame::NoFrame);
    // The bounds are inclusive and kept from going below 0; the test on the next line stops an
    // empty head from being treated as one cell.
    const grid::CellRange fixed(0, 0, std::max(0, m_head.fixedRows() - 1), std::max(0, m_head.cols() - 1));
    if (m_head.fixedRows() > 0 && m_head.cols() > 0)
        m_head.setFontName(fixed, QStringLiteral("黑体"));
    vsfHead->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vsfHead->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vsfHead->horizontalHeader()->setVisible(m_head.fixedRows() > 0);
    vsfData->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The grids are shown before they are fitted, and the columns come last, once the head's
    // height and the row heights are set.
    vsfHead->setVisible(true);
    vsfData->setVisible(true);
    fitHeadHeight();
    showDataRowHeights();
    fitPreviewColumns(true);
}

void frmOutPut_AllProject::fitPreviewColumns(bool widen)
{
    // The window grows to show the report's columns, its amounts at the right among them, as
    // far as the screen has room; where the columns are wider still (a material table of
    // fourteen columns), the head and the body narrow them alike, so the last ones (单方用量,
    // 备注) are shown too. Narrowed past what their figures need (a small screen), they keep
    // that width and the body scrolls sideways, the head with it. The report's widths stay.
    constexpr double kNarrowest = 0.6;
    // Back to full size first, so the fit is measured on the report's own widths and not on an
    // earlier narrowing.
    vsfHead->setColumnScale(1.0);
    vsfData->setColumnScale(1.0);
    vsfData->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (widen)
        grid::widenToShowColumns(*this, *vsfData);
    // Activating the layout brings the grid to its new size now; otherwise the scale would be
    // worked out from the old one.
    if (QLayout* l = layout())
        l->activate();
    const double scale = grid::scaleToFitColumns(*vsfData);
    // Head and body must get the same scale or their columns drift apart. A scale of 0.8 is used
    // as it is; 0.45 is raised to 0.6, and the body then gets a scroll bar.
    vsfHead->setColumnScale(std::max(scale, kNarrowest));
    vsfData->setColumnScale(std::max(scale, kNarrowest));
    if (scale < kNarrowest)
        vsfData->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void frmOutPut_AllProject::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (vsfData && vsfData->isVisible())
        QTimer::singleShot(0, this, [this] {
            if (vsfData->isVisible())
                fitPreviewColumns(false);
        });
}

void frmOutPut_AllProject::fitHeadHeight()
{
    // The heading rows whole, and nothing below them.
    QHeaderView* header = vsfHead->horizontalHeader();
    // isHidden() tells whether the header itself was switched off; isVisible() would also be false
    // while the window is not on the screen yet.
    const int height = header->isHidden() ? 0 : header->sizeHint().height();
    vsfHead->setFixedHeight(height + 2 * vsfHead->frameWidth());
}

// Carries the row heights of the grid over to the view, at 1440 twips to the inch: 300 twips at 96
// dpi make 20 pixels. The view does not count the fixed rows, hence r - fixed. Rows without a
// positive height keep the view's own, and a small one is drawn at least 1 pixel high.
void frmOutPut_AllProject::showDataRowHeights()
{
    const int fixed = m_data.fixedRows();
    const double perTwip = vsfData->logicalDpiY() / 1440.0;
    for (int r = fixed; r < m_data.rows(); ++r) {
        const int twips = m_data.rowHeight(r);
        if (twips > 0)
            vsfData->setRowHeight(r - fixed, std::max(1, qRound(twips * perTwip)));
    }
}

void frmOutPut_AllProject::fitDataRows()
{
    // Every row as tall as its wrapped texts at the columns' widths, never lower than the
    // smallest row height; the grid keeps the heights, the view shows them.
    std::vector<int> widths(size_t(std::max(0, m_data.cols())));
    // Works on 6 pixels less than the column, so texts are wrapped a little before the cell's
    // edge.
    for (int c = 0; c < m_data.cols(); ++c)
        widths[size_t(c)] = vsfData->columnTwipsToPixels(m_data.colWidth(c)) - 6;
    summary::fitRowHeights(m_data, vsfData->font(), widths, vsfData->logicalDpiY() / 1440.0, kMinRowHeightTwips);
}

void frmOutPut_AllProject::paintNode(QTreeWidgetItem* node, const QColor& colour, bool withParent)
{
    node->setForeground(0, colour);
    QTreeWidgetItem* parent = node->parent();
    // The single works turn with its unit work; the project node keeps its colour.
    if (withParent && parent && parent->parent())
        parent->setForeground(0, colour);
}

// Passes the new state down to all descendants, never up. Setting a child sends this signal again,
// and m_filling makes those inner calls return at once. Each pass also puts the quick-select box
// back to the manual entry and marks the preview as out of date.
void frmOutPut_AllProject::nodeChanged(QTreeWidgetItem* item, int column)
{
    if (m_filling || column != 0)
        return;
    m_filling = true;
    const Qt::CheckState state = item->checkState(0);
    std::function<void(QTreeWidgetItem*)> down = [&](QTreeWidgetItem* n) {
        for (int i = 0; i < n->childCount(); ++i) {
            n->child(i)->setCheckState(0, state);
            down(n->child(i));
        }
    };
    down(item);
    CbSelectType->setCurrentIndex(0);
    m_previewCurrent = false;
    m_filling = false;
}

// The manual entry matches none of the six texts, so choosing it leaves the check marks alone.
void frmOutPut_AllProject::selectTypeChosen(int index)
{
    const QString text = CbSelectType->itemText(index);
    for (int n = 1; n <= 6; ++n)
        if (text == kEntryTexts[n - 1])
            SelectSpecialty(n);
}

// Replaces the whole selection: nodes without the tag, folders included, are unchecked. m_filling
// keeps nodeChanged from passing states down and from resetting the box to the manual entry.
void frmOutPut_AllProject::SelectSpecialty(int n)
{
    if (n < 1 || n > 6)
        return;
    const QString tag = specialtyTag(n);
    m_filling = true;
    TVAllPj->setUpdatesEnabled(false);
    for (QTreeWidgetItem* node : m_nodes) {
        const bool mine = nodeTag(node).contains(tag);
        node->setCheckState(0, mine ? Qt::Checked : Qt::Unchecked);
        if (mine && node->parent())
            node->parent()->setExpanded(true);
    }
    TVAllPj->setUpdatesEnabled(true);
    m_previewCurrent = false;
    m_filling = false;
}

// Opens the project and its direct children, which shows the project, single-works and unit-work
// levels.
void frmOutPut_AllProject::ExpandTree()
{
    if (m_nodes.empty())
        return;
    TVAllPj->setUpdatesEnabled(false);
    QTreeWidgetItem* root = m_nodes.front();
    root->setExpanded(true);
    for (int i = 0; i < root->childCount(); ++i)
        root->child(i)->setExpanded(true);
    TVAllPj->setUpdatesEnabled(true);
}

// Folds the children but leaves the project node as it is, so the list of single works stays in
// view.
void frmOutPut_AllProject::CollapseTree()
{
    if (m_nodes.empty())
        return;
    TVAllPj->setUpdatesEnabled(false);
    QTreeWidgetItem* root = m_nodes.front();
    for (int i = 0; i < root->childCount(); ++i)
        root->child(i)->setExpanded(false);
    TVAllPj->setUpdatesEnabled(true);
}

// Reads all six boxes whichever one was clicked, then goes through ShowOptions, which marks the
// preview as out of date.
void frmOutPut_AllProject::optionToggled()
{
    m_options.ShowXmName = ChkShowXmName->isChecked();
    m_options.ShowDxName = ChkShowDxName->isChecked();
    m_options.ShowDwName = ChkShowDwName->isChecked();
    m_options.AddBlankRow = ChkAddBlankRow->isChecked();
    m_options.MergeTitleRow = ChkMergeTitleRow->isChecked();
    m_options.SequenceNum = ChkSequenceNum->isChecked();
    ShowOptions();
}

// Copies m_options to the controls. The options are the one source of truth: handlers change them
// first and then call this, so every change also invalidates the preview.
void frmOutPut_AllProject::ShowOptions()
{
    m_previewCurrent = false;
    ChkShowXmName->setChecked(m_options.ShowXmName);
    ChkShowDxName->setChecked(m_options.ShowDxName);
    ChkShowDwName->setChecked(m_options.ShowDwName);
    ChkAddBlankRow->setChecked(m_options.AddBlankRow);
    ChkMergeTitleRow->setChecked(m_options.MergeTitleRow);
    ChkSequenceNum->setChecked(m_options.SequenceNum);
    for (int i = 0; i < 3; ++i) {
        // An auto-exclusive button refuses to be unchecked while it is the chosen one, so the rule
        // is lifted for the change. An alignment other than 1, 4 or 7 then shows no button
        // checked.
        OpNameAlign[i]->setAutoExclusive(false);
        OpNameAlign[i]->setChecked(m_options.NameAlign == 1 + 3 * i);
        OpNameAlign[i]->setAutoExclusive(true);
    }
    OpCollectCJ[0]->setChecked(m_options.CollectCJ);
    OpCollectCJ[1]->setChecked(!m_options.CollectCJ);
    QFont font(m_options.NameFontName);
    font.setBold(m_options.NameFontBold);
    font.setItalic(m_options.NameFontItalic);
    TxtFont->setFont(font);
    TxtFont->setText(summary::fontDescription(m_options));
    QPalette palette = PicBackColor->palette();
    palette.setColor(QPalette::Window, summary::colourOfNumber(m_options.NameBackColor));
    PicBackColor->setPalette(palette);
}

void frmOutPut_AllProject::chooseBackColor()
{
    const QColor chosen = ui::getColor(summary::colourOfNumber(m_options.NameBackColor));
    // An invalid colour means that the dialog was cancelled; the options and the current preview
    // then stay untouched.
    if (!chosen.isValid())
        return;
    m_options.NameBackColor = summary::numberOfColour(chosen);
    ShowOptions();
}

void frmOutPut_AllProject::chooseFont()
{
    QFont initial(m_options.NameFontName);
    initial.setPointSizeF(double(m_options.NameFontSize));
    initial.setBold(m_options.NameFontBold);
    initial.setItalic(m_options.NameFontItalic);
    // An emptied chooser counts as a cancelled dialog; calling an empty std::function would throw.
    const std::optional<QFont> chosen = fontChooser() ? fontChooser()(initial) : std::nullopt;
    if (!chosen)
        return;
    m_options.NameFontName = chosen->family();
    m_options.NameFontSize = float(chosen->pointSizeF());
    m_options.NameFontBold = chosen->bold();
    m_options.NameFontItalic = chosen->italic();
    ShowOptions();
}

void frmOutPut_AllProject::reload()
{
    if (m_running || !m_collection)
        return;
    if (ui::MsgBox(summary::kAskReload, ui::Buttons::YesNo, ui::Icon::None, ui::kProductTitle, 1) == ui::Answer::No)
        return;
    initSummaryDb();
    // After a rebuild that left the collection closed, it is opened again so that work can go on.
    if (!m_collection->isOpen())
        m_collection->open();
}

// Builds the report for the checked nodes. It returns quietly during a run, before activation or
// with nothing checked, so a caller has to look at m_previewCurrent to learn whether a report came
// about.
void frmOutPut_AllProject::BuildPreview()
{
    if (m_running || !m_collection || !m_activated)
        return;
    std::vector<bool> checked;
    summary::PreviewTree tree;
    // Entry 0 is a placeholder, so node numbers equal database IDs. For a project with one single
    // works and one unit work the parents are 0, 0, 1, 2; the project has no parent in m_nodes and
    // gets 0.
    tree.texts.push_back(QString());
    tree.parents.push_back(0);
    for (QTreeWidgetItem* node : m_nodes) {
        checked.push_back(node->checkState(0) == Qt::Checked);
        tree.texts.push_back(node->text(0));
        const auto parent = std::find(m_nodes.begin(), m_nodes.end(), node->parent());
        tree.parents.push_back(parent == m_nodes.end() ? 0 : int(parent - m_nodes.begin()) + 1);
    }
    const QString filter = summary::previewFilter(checked);
    if (filter.isEmpty())
        return;
    // Chosen by pricing mode and bill specification; an empty function means that there is no
    // report for the pair.
    const summary::ReportBuilder& builder = summary::builderFor(m_billMode, m_billSpec);
    if (!builder) {
        ui::MsgBox(kNoBuilder, ui::Buttons::Ok, ui::Icon::Information, kSummaryCaption);
        return;
    }
    if (!m_collection->isOpen() && !m_collection->open())
        return;
    // Built aside from the report's layout: a table that is not there yet leaves the preview as
    // it was; a failed build shows the rows it wrote and is never current.
    m_built = m_data;
    auto preview = std::make_unique<summary::PreviewBuild>(m_built, m_options, std::move(tree));
    preview->setConnection(&m_collection->connection());
    const summary::ReportInputs inputs{filter, m_reportCode, m_billSpec, m_reportStage};
    // Raised before ShowProgress, which processes events and could otherwise let a second command
    // start.
    m_running = true;
    ShowProgress(100, 100, kPreviewCaption);
    QString failure;
    try {
        preview->begin();
        builder(*preview, inputs);
    } catch (const summary::reports::TableNotBuilt&) {
        m_running = false;
        HideProgress();
        m_built = grid::GridModel();
        ui::MsgBox(summary::reports::kTableNotBuilt, ui::Buttons::Ok, ui::Icon::Information, kSummaryCaption);
        return;
    } catch (const AppError& e) {
        failure = QString::number(e.number()) + QStringLiteral("  ") + e.description();
    } catch (const db::Error& e) {
        failure = QString::number(e.code()) + QStringLiteral("  ") + e.message();
    } catch (const std::exception& e) {
        failure = QStringLiteral("0  ") + QString::fromStdString(e.what());
    }
    m_running = false;
    HideProgress();
    // Taken over after a failure too, so the rows written so far can be seen next to the message.
    m_data = m_built;
    m_built = grid::GridModel();
    fitDataRows();
    showDataRowHeights();
    if (vsfData->isVisible())
        fitPreviewColumns(true);
    if (!failure.isEmpty()) {
        // The records of the earlier preview no longer describe the rows in m_data, so they are
        // dropped, and OutputToExcel has nothing to write.
        m_preview.reset();
        m_previewCurrent = false;
        ui::MsgBox(failure, ui::Buttons::Ok, ui::Icon::Critical, kSummaryCaption);
        return;
    }
    // Kept for the export, which needs its name rows, column records and merge ranges to go with
    // m_data.
    m_preview = std::move(preview);
    m_previewCurrent = true;
}

void frmOutPut_AllProject::OutputToExcel()
{
    if (m_running || !m_activated)
        return;
    // Builds first when an option or a check mark has changed. The flag is tested again
    // afterwards, because BuildPreview can come back without a report.
    if (!m_previewCurrent)
        BuildPreview();
    // Only a preview that ran to its end is written.
    if (!m_previewCurrent || !m_preview)
        return;
    namespace out = reports::output;
    const QString proposed = out::outputPath(storage::AppPath(), out::OfficeProgram::Excel, m_reportName);
    const QString path = out::chooseOutputPath(out::OfficeProgram::Excel, proposed);
    if (path.isEmpty())
        return;
    // Checked before the sheet is made, so an open workbook is reported without any work being
    // done.
    if (out::isFileInUse(path)) {
        ui::MsgBox(QStringLiteral("该Excel已打开，请将其关闭后重试"), ui::Buttons::Ok, ui::Icon::Information, kSummaryCaption);
        return;
    }
    // The sheet is complete in memory before the file is touched; the callback below only writes
    // it to the path it is handed.
    const office::XlsxSheet sheet = summary::summaryWorkbookSheet(m_head, m_data, m_preview->nameRows(), m_preview->columnInfos(),
                                                                  m_preview->mergeRanges(), m_reportName, m_projectName,
                                                                  m_preview->columnTypes());
    m_running = true;
    ShowProgress(0, 100, QStringLiteral("正在输出到Excel"));
    out::deliver(
        path, out::OfficeProgram::Excel,
        [&sheet](const QString& target) {
            const office::XlsxResult written = office::writeXlsx(target, {sheet});
            out::WriteResult result;
            result.ok = written.ok;
            result.error = written.error;
            return result;
        },
        out::WriterKind::ReplacesWhole);
    m_running = false;
    HideProgress();
}

void frmOutPut_AllProject::ShowProgress(int value, int maximum, const QString& caption)
{
    // While a run goes on the window takes no input; its steps repaint it.
    m_body->setEnabled(false);
    // Back to 0 before the maximum changes, so a value left from a longer run is never above the
    // new one. The clamp then turns 150 of 100 into 100 and a negative value into 0.
    PB1->setValue(0);
    PB1->setMaximum(std::max(maximum, 0));
    PB1->setValue(std::clamp(value, 0, std::max(maximum, 0)));
    LabPro->setText(caption);
    PicPro->move(width() / 2 - PicPro->width() / 2, height() / 2 - PicPro->height() / 2);
    PicPro->show();
    PicPro->raise();
    // Override cursors are stacked. m_waitCursor makes a run push just one, however many steps it
    // reports, to match the single restore in HideProgress.
    if (!m_waitCursor) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_waitCursor = true;
    }
    // Lets the panel repaint while mouse and keyboard input waits. Other events do run here, which
    // is why the entry points test m_running.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// May be called without a panel showing or twice in a row: the cursor is restored only if
// ShowProgress has set it.
void frmOutPut_AllProject::HideProgress()
{
    PicPro->hide();
    m_body->setEnabled(true);
    if (m_waitCursor) {
        QApplication::restoreOverrideCursor();
        m_waitCursor = false;
    }
}

// Reached from closing, from done(), from the destructor and from a refused rebuild, possibly
// before activate() has made a collection, hence the test.
void frmOutPut_AllProject::CloseSummaryDb()
{
    if (m_collection)
        m_collection->close();
}
