/*
 * Shows a copy of the unit work's sub-item sheet beside one sheet of a workbook and compares the
 * two. The constructor fills the left grid from the editor; opening a workbook lists its sheets
 * and loads the first, and choosing another sheet replaces the right grid. Comparing needs a
 * loaded sheet and column settings that can be read; on failure it warns and leaves the status
 * text alone. Row changes and saving work on the right grid as it stands, whether or not it has
 * been compared.
 */
#include "analysis/prices/frmEdit_BDEXCEL.h"

#include "analysis/AnalysisEditor.h"
#include "analysis/AnalysisNumbers.h"
#include "analysis/AnalysisOutput.h"
#include "analysis/prices/PriceComparison.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridWidget.h"
#include "platform/office/SheetSource.h"
#include "platform/ui/FileDialog.h"
#include "storage/StorageFolders.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

using namespace analysis::prices;

const QString kResultTitle = QStringLiteral("文件比对");

// Holds the wait cursor for one block. Qt keeps override cursors on a stack, so each set needs
// exactly one restore; the destructor gives it on every way out of the block, and copying is
// barred because a copy would restore twice. The callers close the block before they show a
// warning, so the message box appears with the normal cursor.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QLineEdit* box(const QString& text, const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaximumWidth(60);
    return edit;
}

}  // namespace

// Takes ownership of the editor through m_editor, so the caller must not delete it. The widgets
// belong to the dialog as their Qt parent.
frmEdit_BDEXCEL::frmEdit_BDEXCEL(analysis::AnalysisEditor* editor, QWidget* parent) : QDialog(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("frmEdit_BDEXCEL"));
    setWindowTitle(QStringLiteral("文件比对"));
    cmdView = new QPushButton(QStringLiteral("浏览Excel(&V)"), this);
    cmbSheet = new QComboBox(this);
    cmbSheet->setObjectName(QStringLiteral("cmbSheet"));
    cmbSheet->setMinimumWidth(140);
    // These texts are starting values only. CompareExcel reads the boxes anew on each run, so the
    // user can fit them to the workbook: code in column 2, quantity in 5, market price in 6, no
    // column for the province price, and a difference of 0.03.
    txtCode = box(QStringLiteral("2"), "txtCode", this);
    txtNum = box(QStringLiteral("5"), "txtNum", this);
    txtSCDJ = box(QStringLiteral("6"), "txtSCDJ", this);
    txtDEDJ = box(QString(), "txtDEDJ", this);
    txtQS = box(QStringLiteral("0"), "txtQS", this);
    txtValue = box(QStringLiteral("0.03"), "txtValue", this);
    chkDJ = new QCheckBox(QStringLiteral("单价相差>"), this);
    chkDJ->setChecked(true);
    cmdPut = new QPushButton(QStringLiteral("比对(&D)"), this);
    cmdAdd = new QPushButton(QStringLiteral("增行(&+)"), this);
    cmdDel = new QPushButton(QStringLiteral("删行(&-)"), this);
    cmdSave = new QPushButton(QStringLiteral("结果另存"), this);
    cmdClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    lbsm = new QLabel(this);
    // With the Ignored policy a long status text cannot widen the dialog; the label takes what the
    // stretch in the button row leaves it.
    lbsm->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Push buttons in a QDialog are auto-default, so Enter in one of the text boxes would press
    // one of them. Switched off, Enter after typing a column number starts nothing.
    for (QPushButton* b : {cmdView, cmdPut, cmdAdd, cmdDel, cmdSave, cmdClose})
        b->setAutoDefault(false);

    auto* settings = new QGridLayout;
    const auto label = [this](const QString& text) { return new QLabel(text, this); };
    settings->addWidget(cmdView, 0, 0);
    settings->addWidget(label(QStringLiteral("Sheet表:")), 0, 1);
    settings->addWidget(cmbSheet, 0, 2);
    settings->addWidget(label(QStringLiteral("编码列：")), 0, 3);
    settings->addWidget(txtCode, 0, 4);
    settings->addWidget(label(QStringLiteral("数量列：")), 0, 5);
    settings->addWidget(txtNum, 0, 6);
    settings->addWidget(label(QStringLiteral("市价列：")), 0, 7);
    settings->addWidget(txtSCDJ, 0, 8);
    settings->addWidget(label(QStringLiteral("省价列：")), 0, 9);
    settings->addWidget(txtDEDJ, 0, 10);
    settings->addWidget(label(QStringLiteral("起始行：")), 1, 3);
    settings->addWidget(txtQS, 1, 4);
    settings->addWidget(chkDJ, 1, 5);
    settings->addWidget(txtValue, 1, 6);
    settings->setColumnStretch(11, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdPut, cmdAdd, cmdDel, cmdSave})
        buttons->addWidget(b);
    buttons->addWidget(lbsm, 1);
    buttons->addWidget(cmdClose);

    // Without a living editor the left grid is simply not filled; the dialog still opens.
    if (m_editor && m_editor->alive())
        InitDataVsf(m_data, m_editor->grid(EditorGrid::SubItems));
    m_data.setCurrentCell(-1, -1);
    // One fixed row and one fixed column make a grid without data. CompareExcel takes a row count
    // of 1 or less to mean that no sheet has been chosen yet.
    m_excel.setRows(1);
    m_excel.setCols(1);
    m_excel.setFixedRows(1);
    m_excel.setFixedCols(1);
    m_excel.setColWidth(0, 500);
    m_excel.setEditable(false);
    auto* split = new QSplitter(Qt::Horizontal, this);
    vsfData = new grid::GridWidget(&m_data, split);
    vsfData->setObjectName(QStringLiteral("vsfData"));
    vsfExcel = new grid::GridWidget(&m_excel, split);
    vsfExcel->setObjectName(QStringLiteral("vsfExcel"));
    split->addWidget(vsfData);
    split->addWidget(vsfExcel);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(settings);
    outer->addLayout(buttons);
    outer->addWidget(split, 1);

    connect(cmdView, &QPushButton::clicked, this, &frmEdit_BDEXCEL::OpenExcelFile);
    // activated fires when the user picks an entry, not on setCurrentIndex, which is why
    // OpenExcelFile loads the first sheet itself. It also fires when the same sheet is picked
    // again, which reads it afresh and drops the marks.
    connect(cmbSheet, &QComboBox::activated, this, &frmEdit_BDEXCEL::LoadExcelSheet);
    connect(cmdPut, &QPushButton::clicked, this, &frmEdit_BDEXCEL::CompareExcel);
    connect(cmdAdd, &QPushButton::clicked, this, &frmEdit_BDEXCEL::cmdAdd_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmEdit_BDEXCEL::cmdDel_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmEdit_BDEXCEL::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    resize(1200, 640);
}

frmEdit_BDEXCEL::~frmEdit_BDEXCEL() = default;

QString frmEdit_BDEXCEL::statusText() const
{
    return lbsm->text();
}

void frmEdit_BDEXCEL::OpenExcelFile()
{
    // Opens in the program folder, never the working folder the program was started from.
    const QString path = ui::getOpenFileName(QStringLiteral("导入EXCEL文件..."), storage::AppPath(),
        QStringLiteral("Excel文件(*.xls;*.xlsx)|*.xls;*.xlsx|Excel文件(*.xls)|*.xls|Excel文件(*.xlsx)|*.xlsx"));
    if (path.isEmpty())
        return;
    const office::SourceKind kind = office::sourceKindOf(path);
    QString error;
    QStringList names;
    // Only the two workbook kinds are asked for their sheets. Any other file leaves both names and
    // error empty, and the check below then reports it as no Excel workbook.
    if (kind == office::SourceKind::Xlsx || kind == office::SourceKind::Xls) {
        WaitCursor wait;
        names = office::sourceSheets(path, &error);
    }
    if (names.isEmpty()) {
        ui::Warning(error.isEmpty() ? QStringLiteral("不是Excel工作簿：") + path : error);
        return;
    }
    // The path and the sheet list change only once sheets were found, so a cancelled or unreadable
    // choice leaves the former workbook in use.
    m_path = path;
    cmbSheet->clear();
    cmbSheet->addItems(names);
    cmbSheet->setCurrentIndex(0);
    LoadExcelSheet(0);
}

// Reads into a local model and replaces m_excel only on success, so a failed load keeps the sheet
// on view. A negative index, as a combo box without a selection has, is ignored.
void frmEdit_BDEXCEL::LoadExcelSheet(int index)
{
    if (m_path.isEmpty() || index < 0)
        return;
    grid::GridModel sheet;
    QString error;
    {
        WaitCursor wait;
        error = office::loadSource(m_path, index, sheet);
    }
    if (!error.isEmpty()) {
        ui::Warning(error);
        return;
    }
    // Set on the new model because the move below replaces the whole of m_excel, including what
    // the constructor set.
    sheet.setEditable(false);
    for (int c = 1; c < sheet.cols(); ++c)
        sheet.setFixedAlignment(c, grid::Alignment::CenterCenter);
    // vsfExcel points to the m_excel object itself, so its content is exchanged in place and the
    // view needs no new model. The status text spoke of the former sheet and goes with it.
    m_excel = std::move(sheet);
    lbsm->clear();
}

void frmEdit_BDEXCEL::CompareExcel()
{
    if (m_excel.rows() <= 1) {
        ui::Warning(QStringLiteral("请先浏览Excel，选择要比对的工作表。"));
        return;
    }
    ComparisonSettings settings;
    QString error;
    // The counts less one are the last valid indices, since rows and columns count from 0: a grid
    // of 12 columns passes 11.
    if (!readComparisonSettings(txtCode->text(), txtNum->text(), txtSCDJ->text(), txtDEDJ->text(), txtQS->text(),
                                txtValue->text(), chkDJ->isChecked(), m_excel.cols() - 1, m_excel.rows() - 1, settings,
                                &error)) {
        ui::Warning(error);
        return;
    }
    ComparisonResult result;
    {
        WaitCursor wait;
        // The qualified name is needed: inside this class a plain CompareExcel would find the slot
        // itself, not the comparing function.
        result = analysis::prices::CompareExcel(m_excel, m_data, settings);
    }
    if (!result.ok()) {
        ui::Warning(result.error);
        return;
    }
    lbsm->setText(QStringLiteral("对比完成！差异行以反色显示。"));
}

// Neither this nor the deletion compares again; after lining up rows the user has to run 比对 once
// more to get a result for the new order.
void frmEdit_BDEXCEL::cmdAdd_Click()
{
    insertComparisonRow(m_excel);
}

void frmEdit_BDEXCEL::cmdDel_Click()
{
    deleteComparisonRow(m_excel);
}

void frmEdit_BDEXCEL::cmdSave_Click()
{
    if (m_excel.rows() < 3) {
        ui::Warning(QStringLiteral("比对结果不足三行（表头和一行数据），没有可另存的内容。"));
        return;
    }
    // The code column as typed keeps its digits; without one, nothing is written as text.
    const long codeCol = analysis::numbers::whole(analysis::numbers::value(txtCode->text()));
    // A negative column number is raised to 0, so -3 counts as no code column. The 0L keeps both
    // arguments of std::max the same type, long.
    const analysis::exporting::PutOptions options = comparisonOptions(int(std::max(codeCol, 0L)));
    analysis::exportWorkbook(kResultTitle, [&](const QString& target) { return analysis::exporting::PuttoExcel(m_excel, target, options); });
}
