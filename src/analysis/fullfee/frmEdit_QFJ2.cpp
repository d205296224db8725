/*
 * Runs the full-fee dialog that calculates as soon as it is first shown. The check boxes are
 * gathered into options for runFullFee, whose table and sub-item end row are kept together, since
 * the style-two breakdown needs both from the same run. The detail box alone acts on the finished
 * table at once; the others count at the next run. Export and saving work from the stored tables,
 * with progress shown in the bar and label at the bottom.
 */
#include "analysis/fullfee/frmEdit_QFJ2.h"

#include "analysis/AnalysisEditor.h"
#include "analysis/AnalysisOutput.h"
#include "analysis/fullfee/FullFeeFiles.h"
#include "analysis/fullfee/FullFeeOutput.h"
#include "analysis/fullfee/FullFeeStyleTwo.h"
#include "analysis/AnalysisSource.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace analysis::fullfee;

// The grids are bound to the two member models by address, so each run refills the models in
// place. The bar and label sit beside the buttons and serve both calculation and export.
frmEdit_QFJ2::frmEdit_QFJ2(analysis::AnalysisEditor* editor, QWidget* parent) : QDialog(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("frmEdit_QFJ2"));
    setWindowTitle(QStringLiteral("生成全费价模式"));
    auto* outer = new QVBoxLayout(this);
    vsfQFJ = new grid::GridWidget(&m_table, this);
    vsfQFJ->setObjectName(QStringLiteral("vsfQFJ"));
    outer->addWidget(vsfQFJ, 1);
    vsfQFJ2 = new grid::GridWidget(&m_styleTwo, this);
    vsfQFJ2->setObjectName(QStringLiteral("vsfQFJ2"));
    vsfQFJ2->hide();
    outer->addWidget(vsfQFJ2, 1);

    Frame1 = new QWidget(this);
    auto* band = new QHBoxLayout(Frame1);
    band->setContentsMargins(0, 0, 0, 0);
    const auto box = [&](const char* name, const QString& caption) {
        auto* b = new QCheckBox(caption, Frame1);
        b->setObjectName(QLatin1String(name));
        band->addWidget(b);
        return b;
    };
    chkZHCS = box("chkZHCS", QStringLiteral("综合计取措施"));
    chkQFMX = box("chkQFMX", QStringLiteral("显示全费明细"));
    chkShow = box("chkShow", QStringLiteral("金额为0时不显示"));
    chkNoDE = box("chkNoDE", QStringLiteral("显示定额"));
    chkShow->hide();
    chkNoDE->hide();
    // clicked fires for the user's clicks but not for setChecked, so the presets in Form_Load
    // don't touch the still empty table.
    connect(chkQFMX, &QCheckBox::clicked, this, &frmEdit_QFJ2::chkQFMX_Click);
    band->addSpacing(12);
    const auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, Frame1);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        band->addWidget(b);
        return b;
    };
    connect(button("cmdCreat", QStringLiteral("生成全费价")), &QPushButton::clicked, this, &frmEdit_QFJ2::cmdCreat_Click);
    connect(button("cmdCreat2", QStringLiteral("生成全费样式二")), &QPushButton::clicked, this, &frmEdit_QFJ2::cmdCreat2_Click);
    connect(button("cmdExcel", QStringLiteral("导出到Excel")), &QPushButton::clicked, this, &frmEdit_QFJ2::cmdExcel_Click);
    connect(button("cmdExcel2", QStringLiteral("输出全费样式二")), &QPushButton::clicked, this, &frmEdit_QFJ2::cmdExcel2_Click);
    connect(button("cmdSL", QStringLiteral("全费单价另存为")), &QPushButton::clicked, this, &frmEdit_QFJ2::cmdSL_Click);
    connect(button("cmdCancel", QStringLiteral("关闭(&C)")), &QPushButton::clicked, this, &QDialog::reject);
    cp = new QProgressBar(Frame1);
    cp->setRange(0, 100);
    cp->setMaximumWidth(140);
    cp->hide();
    band->addWidget(cp);
    lbl = new QLabel(Frame1);
    // The label's text has no say in the dialog's width, so a long message can't stretch the
    // window.
    lbl->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lbl->setMinimumWidth(120);
    band->addWidget(lbl, 1);
    outer->addWidget(Frame1);
    resize(1100, 650);
}

frmEdit_QFJ2::~frmEdit_QFJ2() = default;

QCheckBox* frmEdit_QFJ2::check(const QString& name) const
{
    return findChild<QCheckBox*>(name);
}

QPushButton* frmEdit_QFJ2::button(const QString& name) const
{
    return findChild<QPushButton*>(name);
}

QString frmEdit_QFJ2::statusText() const
{
    // Gives the text of the bottom label, which is empty after a failed calculation or export.
    return lbl->text();
}

void frmEdit_QFJ2::showEvent(QShowEvent* event)
{
    // The first show loads and calculates before the base class handles the event; later shows
    // keep the existing tables.
    if (!m_loaded)
        Form_Load();
    QDialog::showEvent(event);
}

// Sets the controls for the pricing mode and then runs the first calculation, so the presets must
// come before the call at the end. With the editor gone it only warns: the dialog stays open with
// empty tables.
void frmEdit_QFJ2::Form_Load()
{
    m_loaded = true;
    if (!m_editor || !m_editor->alive()) {
        ui::Warning(QStringLiteral("单位工程的编辑窗口已经关闭，不能生成全费价。"));
        return;
    }
    m_normMode = m_editor->slotRecord().PricingMode == kNormPricing;
    if (m_normMode) {
        chkQFMX->hide();
        chkZHCS->hide();
        // Style two breaks bill items down: a norm-mode unit work has none.
        button(QStringLiteral("cmdCreat2"))->setEnabled(false);
        // Disabled rather than hidden; cmdCreat2_Click also tests the mode itself.
        button(QStringLiteral("cmdExcel2"))->setEnabled(false);
    } else {
        chkNoDE->show();
        chkShow->show();
        chkShow->setChecked(true);
        chkNoDE->setChecked(false);
        chkQFMX->setChecked(false);
        // m_csType is read here once, at the first show, so a later change to it no longer moves
        // the box.
        chkZHCS->setChecked(m_csType == 1);
    }
    cmdCreat_Click();
}

// Reads hidden boxes too. In norm mode Form_Load leaves all four boxes hidden and unticked, so
// each option is then false. chkNoDE ticked means norm rows are shown, whereas the box of the same
// name in frmEdit_QFJ leaves them out.
FullFeeOptions frmEdit_QFJ2::options() const
{
    FullFeeOptions o;
    o.combinedMeasures = chkZHCS->isChecked();
    o.showDetail = chkQFMX->isChecked();
    o.hideZero = chkShow->isChecked();
    o.showNorms = chkNoDE->isChecked();
    return o;
}

// Returns to the style-one grid before calculating, so a failed run also ends there, with the
// previous table still in it.
void frmEdit_QFJ2::cmdCreat_Click()
{
    if (!m_editor || !m_editor->alive())
        return;
    vsfQFJ2->hide();
    vsfQFJ->show();
    cp->show();
    // The bar marks only start and end: 10 here, 100 on success and 0 on failure.
    cp->setValue(10);
    lbl->setText(QStringLiteral("正在计算全费报价..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    db::Connection* library = nullptr;
    try {
        library = &editor::mainConnection();
    } catch (const std::exception&) {
        // A library that can't be opened doesn't stop the run: runFullFee is then called with a
        // null pointer.
        library = nullptr;
    }
    RunResult run = runFullFee(*m_editor, options(), m_qdType, modFuction::AmountFormat, library);
    QApplication::restoreOverrideCursor();
    // Notes come first and don't depend on success, so a failed run can show two messages.
    if (!run.notes.isEmpty())
        ui::Warning(run.notes.join(u'\n'));
    if (!run.ok) {
        lbl->setText(QString());
        cp->setValue(0);
        ui::Warning(run.error);
        return;
    }
    m_table = std::move(run.table);
    // Must change together with m_table: it is a row number that belongs to this very run, and
    // cmdCreat2_Click passes both on. A failed run leaves both as they were.
    m_subItemEndRow = run.subItemEndRow;
    m_table.setEditable(false);
    cp->setValue(100);
    lbl->setText(QStringLiteral("生成完毕！"));
}

void frmEdit_QFJ2::chkQFMX_Click()
{
    // Works on the finished table without a new calculation, so switching the detail on or off
    // leaves the amounts alone.
    ShowQFMX(m_table, chkQFMX->isChecked());
}

void frmEdit_QFJ2::cmdExcel_Click()
{
    if (!m_editor || !m_editor->alive())
        return;
    grid::GridModel out;  // vsfTempFB
    // The workbook is laid out in a separate grid, so the table on screen keeps its own columns.
    // The detail layout needs both the ticked box and bill mode.
    FillTempFB(m_table, outputLayout(chkQFMX->isChecked() && !m_normMode, m_normMode), out);
    const office::GridToExcelSettings settings = styleOneSettings(m_editor->slotRecord().UnitWorkTitle());
    analysis::exportWorkbook(kStyleOneTitle, [&](const QString& path) {
        cp->show();
        lbl->setText(QStringLiteral("正在导出EXCEL排版,请耐心等候..."));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const office::GridToExcelResult written = office::SaveToExcel(out, path, settings);
        QApplication::restoreOverrideCursor();
        cp->hide();
        // A failed export clears the label, so the progress text doesn't linger.
        lbl->setText(written.ok ? QStringLiteral("导出完毕!") : QString());
        return written;
    });
}

// Saves the style-one table under an extension that tells the mode: ZHDE by norm, ZHQD by bill
// item. The same mode goes to fullFeeFilePath, so dialog and path must be changed together.
void frmEdit_QFJ2::cmdSL_Click()
{
    if (!m_editor || !m_editor->alive())
        return;
    const QString ext = m_normMode ? QStringLiteral("ZHDE") : QStringLiteral("ZHQD");
    ui::SaveOptions options;
    options.defaultSuffix = ext;
    // Creates missing parent folders as well and does no harm if the folder exists, so the dialog
    // can open there the first time.
    QDir().mkpath(fullFeeFolder());
    // arg fills both places marked %1, so in bill mode the filter reads 综合单价文件(*.ZHQD)|*.ZHQD.
    const QString chosen = ui::getSaveFileName(QStringLiteral("另存为..."),
                                               fullFeeFolder() + QLatin1Char('/') + m_editor->slotRecord().UnitWorkTitle(),
                                               QStringLiteral("综合单价文件(*.%1)|*.%1").arg(ext), options);
    // An empty name means that nothing was chosen, and nothing is written.
    if (chosen.isEmpty())
        return;
    QString error;
    if (!saveFullFeeFile(m_table, fullFeeFilePath(chosen, m_normMode), &error))
        ui::Warning(error);
}

bool frmEdit_QFJ2::showsStyleTwo() const
{
    return vsfQFJ2->isVisibleTo(this);
}

// Breaks the stored table down without recalculating it; Form_Load has already made the first run.
// The analysis is loaded afresh on each click, from the sub-item sheet whichever tab the editor
// shows. The view changes before loading, so after a failed load the style-two grid shows what it
// held before.
void frmEdit_QFJ2::cmdCreat2_Click()
{
    if (!m_editor || !m_editor->alive() || m_normMode)
        return;
    vsfQFJ->hide();
    vsfQFJ2->show();
    analysis::AnalysisSource source;
    QString message;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool loaded = source.load(*m_editor, EditorGrid::SubItems, &message);
    if (loaded)
        CreatQFJYS2(m_table, m_subItemEndRow, source, m_styleTwo);
    // Restored before any warning, so the message doesn't appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!loaded)
        ui::Warning(message);
}

// Writes m_styleTwo as cmdCreat2_Click last filled it; a new style-one run alone doesn't change
// it.
void frmEdit_QFJ2::cmdExcel2_Click()
{
    if (!m_editor || !m_editor->alive())
        return;
    const office::GridToExcelSettings settings = styleTwoSettings(m_editor->slotRecord().UnitWorkTitle());
    analysis::exportWorkbook(kStyleTwoFile, [&](const QString& path) {
        cp->show();
        lbl->setText(QStringLiteral("正在导出EXCEL排版,请耐心等候..."));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const office::GridToExcelResult written = office::SaveToExcel(m_styleTwo, path, settings);
        QApplication::restoreOverrideCursor();
        cp->hide();
        lbl->setText(written.ok ? QStringLiteral("导出完毕!") : QString());
        return written;
    });
}
