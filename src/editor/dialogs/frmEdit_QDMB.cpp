/*
 * Pairs the bill rows of the current sheet with rows of a saved template and applies the
 * template's pricing to the paired rows. Two models carry the work: current, a copy of the
 * sub-item sheet with extra columns for the match, and source, the template loaded from a file.
 * Searching, clearing and double-clicking change only the correspondences in current; the sheet
 * itself is written in ApplyQDMB alone. The sheet has to be copied before a template is loaded,
 * because loading one clears the correspondences in that copy. The search rules and the applying
 * are done by functions of the editor namespace, and their exceptions end here as warnings.
 */
#include "editor/dialogs/frmEdit_QDMB.h"

#include "editor/commands/CopyList.h"
#include "editor/sheets/SaveAs.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/AppError.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

namespace C = SheetColumns;
namespace T = editor::BillTemplateColumns;

const QString kOpenTitle = QStringLiteral("调用清单组价模板...");
const QString kOpenFilter = QStringLiteral("清单组价模板文件(*.qdmb)|*.qdmb");
const QString kEmptyNameText = QStringLiteral("文件名不能为空！");

// The slots catch exceptions and report them here, because Qt does not support an exception
// passing out of a slot into its signal code.
void warn(const std::exception& e)
{
    ui::Warning(errorDescription(e), ui::kProductTitle);
}

}  // namespace

frmEdit_QDMB::frmEdit_QDMB(editor::AuxDialogsEditor* editorWindow, QWidget* parent)
    : QDialog(parent), m_editor(editorWindow ? editorWindow : editor::ActiveAuxDialogsEditor())
{
    setObjectName(QStringLiteral("frmEdit_QDMB"));
    setWindowTitle(editor::kBillTemplateCaption);

    // Both lists start as a bare header row, so the widgets have a valid model until load() fills
    // them.
    for (grid::GridModel* list : {&current, &source}) {
        list->setCols(C::Count);
        list->setRows(1);
        list->setFixedRows(1);
        list->setEditable(false);
    }

    // 源数据路径: only a saved template can be the source; "本工程内" stays shown but cannot be chosen.
    auto* pathFrame = new QGroupBox(QStringLiteral("源数据路径"), this);
    // Radio buttons exclude each other among the children of one parent; each set gets its own
    // frame, so a choice of path, code length or scope leaves the other two alone.
    optPath_GC = new QRadioButton(QStringLiteral("本工程内"), pathFrame);
    optPath_GC->setObjectName(QStringLiteral("optPath_GC"));
    optPath_GC->setEnabled(false);
    optPath_File = new QRadioButton(QStringLiteral("调用已存模板"), pathFrame);
    optPath_File->setObjectName(QStringLiteral("optPath_File"));
    optPath_File->setChecked(true);
    txtFilePath = new QLineEdit(pathFrame);
    txtFilePath->setObjectName(QStringLiteral("txtFilePath"));
    cmdView = new QPushButton(QStringLiteral("浏览..."), pathFrame);
    cmdView->setObjectName(QStringLiteral("cmdView"));
    auto* pathLayout = new QHBoxLayout(pathFrame);
    pathLayout->addWidget(optPath_GC);
    pathLayout->addWidget(optPath_File);
    pathLayout->addWidget(txtFilePath, 1);
    pathLayout->addWidget(cmdView);

    auto* codeFrame = new QGroupBox(QStringLiteral("清单对应查询条件"), this);
    optCode9 = new QRadioButton(QStringLiteral("前9位码相同"), codeFrame);
    optCode9->setObjectName(QStringLiteral("optCode9"));
    optCode12 = new QRadioButton(QStringLiteral("前12位码相同"), codeFrame);
    optCode12->setObjectName(QStringLiteral("optCode12"));
    chkName = new QCheckBox(QStringLiteral("项目名称及描述内容相同"), codeFrame);
    chkName->setObjectName(QStringLiteral("chkName"));
    // The search starts with the shorter code but also asks for equal name and description; both
    // can be changed before searching.
    optCode9->setChecked(true);
    chkName->setChecked(true);
    auto* codeLayout = new QVBoxLayout(codeFrame);
    auto* codeOptions = new QHBoxLayout;
    codeOptions->addWidget(optCode9);
    codeOptions->addWidget(optCode12);
    codeLayout->addLayout(codeOptions);
    codeLayout->addWidget(chkName);

    cmdFind = new QPushButton(QStringLiteral("执行查询(&F)"), this);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdClear = new QPushButton(QStringLiteral("清除对应码"), this);
    cmdClear->setObjectName(QStringLiteral("cmdClear"));

    auto* scopeFrame = new QGroupBox(QStringLiteral("需要匹配的清单范围"), this);
    optCurrentRow = new QRadioButton(QStringLiteral("当前项"), scopeFrame);
    optCurrentRow->setObjectName(QStringLiteral("optCurrentRow"));
    optSelectRow = new QRadioButton(QStringLiteral("选中项"), scopeFrame);
    optSelectRow->setObjectName(QStringLiteral("optSelectRow"));
    optAllRow = new QRadioButton(QStringLiteral("所有项"), scopeFrame);
    optAllRow->setObjectName(QStringLiteral("optAllRow"));
    optAllRow->setChecked(true);
    auto* scopeLayout = new QHBoxLayout(scopeFrame);
    scopeLayout->addWidget(optCurrentRow);
    scopeLayout->addWidget(optSelectRow);
    scopeLayout->addWidget(optAllRow);

    cmdApply = new QPushButton(QStringLiteral("执行套项(&S)"), this);
    cmdApply->setObjectName(QStringLiteral("cmdApply"));
    cmdCancel = new QPushButton(QStringLiteral("关闭(&C)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // In a QDialog, Enter presses an auto-default button; with this off, Enter in the path box
    // starts neither a search nor the applying.
    for (QPushButton* b : {cmdView, cmdFind, cmdClear, cmdApply, cmdCancel})
        b->setAutoDefault(false);

    vsfCurrent = new grid::GridWidget(&current, this);
    vsfCurrent->setObjectName(QStringLiteral("vsfCurrent"));
    vsfSource = new grid::GridWidget(&source, this);
    vsfSource->setObjectName(QStringLiteral("vsfSource"));
    auto* currentLabel = new QLabel(QStringLiteral("当前工程清单"), this);
    currentLabel->setBuddy(vsfCurrent);
    auto* sourceLabel = new QLabel(QStringLiteral("符合条件的清单列表：(双击选择)"), this);
    sourceLabel->setBuddy(vsfSource);

    connect(cmdView, &QPushButton::clicked, this, &frmEdit_QDMB::cmdView_Click);
    connect(cmdFind, &QPushButton::clicked, this, &frmEdit_QDMB::FindQDCode);
    connect(cmdClear, &QPushButton::clicked, this, &frmEdit_QDMB::ClearQDCode);
    connect(cmdApply, &QPushButton::clicked, this, &frmEdit_QDMB::ApplyQDMB);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The signal also reports column moves; FilterSourceQD sorts those out by comparing rows.
    connect(vsfCurrent, &grid::GridWidget::rowColChange, this, [this](int row, int) { FilterSourceQD(row); });
    connect(vsfSource, &QAbstractItemView::doubleClicked, this, &frmEdit_QDMB::vsfSource_DblClick);

    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(currentLabel);
    left->addWidget(vsfCurrent, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(sourceLabel);
    right->addWidget(vsfSource, 1);
    lists->addLayout(left, 1);
    lists->addLayout(right, 1);

    auto* queryButtons = new QVBoxLayout;
    queryButtons->addWidget(cmdFind);
    queryButtons->addWidget(cmdClear);
    auto* applyButtons = new QVBoxLayout;
    applyButtons->addWidget(cmdApply);
    applyButtons->addWidget(cmdCancel);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(codeFrame, 1);
    bottom->addLayout(queryButtons);
    bottom->addWidget(scopeFrame, 1);
    bottom->addLayout(applyButtons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pathFrame);
    layout->addLayout(lists, 1);
    layout->addLayout(bottom);
    resize(1240, 640);  // both lists show code, name, quantity and the match or the price
}

// Loads on the first show only, so hiding and showing the dialog again keeps the correspondences
// found so far. The flag is set before load(), which may open a message box, so that another show
// event meanwhile cannot start a second load.
void frmEdit_QDMB::showEvent(QShowEvent* event)
{
    if (!m_loaded) {
        m_loaded = true;
        load();
    }
    QDialog::showEvent(event);
}

// Copies the sheet first, then reopens the template used last if its file still exists; otherwise
// the path stays empty and the user has to browse.
void frmEdit_QDMB::load()
{
    if (!m_editor) {
        ui::Warning(QStringLiteral("下标越界"), ui::kProductTitle);
        return;
    }
    LoadCurrentQD();
    const QString last = editor::LastQDMBPath();
    if (!last.isEmpty() && QFileInfo(last).isFile()) {
        txtFilePath->setText(last);
        LoadQDMB(last);
    }
}

// Gives both lists their visible columns from one table, picking the width by templateList. The
// unit price, for example, has 0 and 900: hidden in the sheet's copy, shown in the template. The
// matched code has 1350 and 0, the other way round.
void frmEdit_QDMB::setListColumns(grid::GridModel& list, bool templateList)
{
    struct Width {
        int col;
        int current;
        int source;
    };
    // 0: hidden.
    static constexpr Width widths[] = {{C::Code, 1400, 1400},       {C::Name, 2700, 2700},
                                       {C::Unit, 0, 0},             {C::BaseQuantity, 0, 0},
                                       {C::Quantity, 900, 900},     {C::ContentRatio, 0, 0},
                                       {C::UnitPrice, 0, 900},      {T::MatchedCode, 1350, 0},
                                       {T::MatchedRow, 0, 0}};
    for (const Width& w : widths) {
        // A loaded template may have fewer columns than the table names; those are skipped.
        if (w.col >= list.cols())
            continue;
        const int width = templateList ? w.source : w.current;
        list.setColHidden(w.col, width == 0);
        if (width > 0)
            list.setColWidth(w.col, width);
    }
    // Whatever lies to the right of the match columns is of no use for choosing a row.
    for (int c = T::MatchedRow + 1; c < list.cols(); ++c)
        list.setColHidden(c, true);
}

void frmEdit_QDMB::LoadCurrentQD()
{
    // A copy of the sheet as it stands: its row numbers are the sheet's.
    current = m_editor->pages().vsfEdit(EditorGrid::SubItems);
    current.setEditable(false);
    // Rows hidden in the sheet come along hidden in the copy, so all are shown before FoldOutline
    // sets the folding anew; the other order would undo the folding.
    for (int row = 0; row < current.rows(); ++row)
        current.setRowHidden(row, false);
    editor::FoldOutline(current);
    // The match columns may lie beyond the sheet's own; column n needs n + 1 columns, and they
    // must exist before the header text is written below.
    if (current.cols() <= T::MatchedRow)
        current.setCols(T::MatchedRow + 1);
    setListColumns(current, false);
    current.setText(0, T::MatchedCode, editor::kMatchedCodeHeader);
    // A sheet with no data rows keeps its current cell, as there is no row to go to.
    if (current.rows() > C::FirstDataRow)
        current.setCurrentCell(C::FirstDataRow, C::Code);
}

void frmEdit_QDMB::cmdView_Click()
{
    const QString path = ui::getOpenFileName(kOpenTitle, editor::BillTemplateRoot(), kOpenFilter);
    if (path.isEmpty())
        return;  // cancelled
    // A path that ends in a separator has no file name.
    if (QFileInfo(path).fileName().isEmpty()) {
        ui::Warning(kEmptyNameText, ui::kShortTitle);
        return;
    }
    // The box takes the path only after a successful load, so a template that failed to open does
    // not replace the name of the one still listed.
    if (QFileInfo(path).isFile() && LoadQDMB(path))
        txtFilePath->setText(QDir::toNativeSeparators(path));
}

// Reads the template into a local model and replaces source only when that worked. Returns false
// after a warning when the file could not be read.
bool frmEdit_QDMB::LoadQDMB(const QString& path)
{
    grid::GridModel loaded;
    const grid::FileResult result = grid::GridFile::load(path, loaded);
    if (!result) {
        // The template list, the path and the correspondences stay as they were.
        ui::Warning(QStringLiteral("无法读取清单组价模板“%1”：%2").arg(QDir::toNativeSeparators(path), result.error),
                    ui::kProductTitle);
        return false;
    }
    loaded.setEditable(false);
    editor::FoldOutline(loaded);
    setListColumns(loaded, true);
    source = loaded;
    // LastQDMBPath() gives a reference, so this stores the path for the next opening of the
    // dialog. ApplyQDMB also takes the template's folder from it, not from the text box.
    editor::LastQDMBPath() = path;
    // Correspondences name rows of the template they were found in: another template's rows are
    // other rows.
    editor::ClearQDCode(current, editor::TemplateScopeRows(current, editor::TemplateScope::AllRows));
    // Makes the next visit to any row filter again, even the row filtered last, since its result
    // belonged to the previous template.
    m_filteredRow = -1;
    return true;
}

// Anything but the first two options counts as all rows, which is also the option checked at the
// start.
editor::TemplateScope frmEdit_QDMB::scope() const
{
    if (optCurrentRow->isChecked())
        return editor::TemplateScope::CurrentRow;
    if (optSelectRow->isChecked())
        return editor::TemplateScope::SelectedRows;
    return editor::TemplateScope::AllRows;
}

// Only the nine-digit option is read; when it is off, the rule is the twelve-digit one.
editor::TemplateMatchRule frmEdit_QDMB::rule() const
{
    return {optCode9->isChecked(), chkName->isChecked()};
}

void frmEdit_QDMB::FindQDCode()
{
    // The text box stands for a loaded template here: empty means there is nothing to search in.
    if (txtFilePath->text().isEmpty()) {
        ui::Warning(editor::kNoTemplateText, ui::kProductTitle);
        return;
    }
    try {
        // The namespace is needed: the plain name would find this member function instead. The
        // matches are written into current, for the rows of the chosen scope.
        editor::FindQDCode(current, source, editor::TemplateScopeRows(current, scope()), rule());
    } catch (const std::exception& e) {
        warn(e);
    }
}

// Removes correspondences in the dialog's copy for the chosen scope; the sheet is not touched.
void frmEdit_QDMB::ClearQDCode()
{
    try {
        editor::ClearQDCode(current, editor::TemplateScopeRows(current, scope()));
    } catch (const std::exception& e) {
        warn(e);
    }
}

void frmEdit_QDMB::FilterSourceQD(int row)
{
    // Header rows have no match, and a move from the code to the name within row 5 would only
    // repeat the same filtering.
    if (row < C::FirstDataRow || row == m_filteredRow)
        return;
    // Noted before the filtering, so a row that fails warns once and not again on each column move
    // within it.
    m_filteredRow = row;
    try {
        // The filter may name a template row to go to; without one the template's current cell
        // stays.
        if (const std::optional<int> at = editor::FilterSourceQD(current, row, source))
            source.setCurrentCell(*at, C::Code);
    } catch (const std::exception& e) {
        warn(e);
    }
}

// Pairs the current rows of both lists, so the bill row must be selected on the left before the
// template row is double-clicked on the right.
void frmEdit_QDMB::vsfSource_DblClick()
{
    try {
        editor::SetCorrespondenceByHand(current, current.row(), source, source.row());
    } catch (const std::exception& e) {
        warn(e);
    }
}

// Plans from the correspondences in current, then writes to the real sheet. This works because row
// numbers of the copy are those of the sheet, so the sheet must not gain or lose rows while the
// dialog is open.
void frmEdit_QDMB::ApplyQDMB()
{
    if (!m_editor)
        return;
    // The folder of the template is needed as well as its rows; without an existing one nothing is
    // applied and the dialog stays open.
    const QString folder = editor::TemplateFolderOf(editor::LastQDMBPath());
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    try {
        const std::vector<editor::TemplateApplication> plan = editor::PlanTemplateApplications(current, source);
        // Checked before the sheet is touched, so an empty plan neither marks the work as changed
        // nor reprices it.
        if (plan.empty()) {
            ui::Warning(editor::kNoCorrespondenceText, ui::kProductTitle);
            return;
        }
        editor::ApplyBillTemplate(m_editor->pages().vsfEdit(EditorGrid::SubItems), source, plan, folder,
                                  m_editor->slotRecord().WorkFolder);
        // Marking and repricing come after the applying: if that throws, both are skipped along
        // with accept(). Repricing has to follow, as it works on the rows just filled.
        m_editor->markUnitWorkChanged();
        m_editor->repriceSheet(EditorGrid::SubItems);
        accept();
    } catch (const std::exception& e) {
        // The sheet, its conversion files and Tempcj are as they were; the dialog stays open.
        warn(e);
    }
}

// Adds the work folder of the editor's slot to the caller's arguments and passes them on. A
// failure is shown as a warning and not returned, so the caller cannot tell it from success.
void frmEdit_QDMB::RowPasteHSInfo(const QString& SendPath, long OldHSCode, long NewHSCode)
{
    if (!m_editor)
        return;
    try {
        editor::RowPasteHSInfo(SendPath, OldHSCode, NewHSCode, m_editor->slotRecord().WorkFolder);
    } catch (const std::exception& e) {
        warn(e);
    }
}
