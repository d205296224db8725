/*
 * Runs the main window's full-fee dialog, which holds one model for each style and shows one of
 * the two grids at a time. The pricing mode, read at the first show, decides which controls appear
 * and which calculation cmdCreat_Click starts. Its result is moved into m_table, from which style
 * two is derived on request. The export slots write the models as they were last filled and
 * recalculate nothing.
 */
#include "analysis/fullfee/frmEdit_QFJ.h"

#include "analysis/AnalysisEditor.h"
#include "analysis/AnalysisOutput.h"
#include "analysis/fullfee/FullFeeFiles.h"
#include "analysis/fullfee/FullFeeTables.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace analysis::fullfee;

namespace {
const QString kNoEditor = QStringLiteral("请先打开一个单位工程，再生成全费价模式。");
const QString kWrongTab = QStringLiteral("请切换到“分部分项”或“措施项目”页，再生成全费价模式。");
}  // namespace

// The grid widgets are given the addresses of m_table and m_styleTwo, so later runs replace the
// contents of these models and never the objects. Both check boxes start hidden, and Form_Load
// shows the one that fits the pricing mode.
frmEdit_QFJ::frmEdit_QFJ(analysis::AnalysisEditor* editor, QWidget* parent) : QDialog(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("frmEdit_QFJ"));
    setWindowTitle(QStringLiteral("生成全费价模式"));
    auto* outer = new QVBoxLayout(this);
    vsfQFJ = new grid::GridWidget(&m_table, this);
    vsfQFJ->setObjectName(QStringLiteral("vsfQFJ"));
    outer->addWidget(vsfQFJ, 1);
    vsfQFJ2 = new grid::GridWidget(&m_styleTwo, this);
    vsfQFJ2->setObjectName(QStringLiteral("vsfQFJ2"));
    vsfQFJ2->hide();
    outer->addWidget(vsfQFJ2, 1);
    auto* Frame1 = new QWidget(this);
    auto* band = new QHBoxLayout(Frame1);
    band->setContentsMargins(0, 0, 0, 0);
    chkNoDE = new QCheckBox(QStringLiteral("只显示清单"), Frame1);
    chkNoDE->setObjectName(QStringLiteral("chkNoDE"));
    chkUnit = new QCheckBox(QStringLiteral("按基本单位"), Frame1);
    chkUnit->setObjectName(QStringLiteral("chkUnit"));
    chkNoDE->hide();
    chkUnit->hide();
    band->addWidget(chkNoDE);
    band->addWidget(chkUnit);
    const auto button = [&](const char* name, const QString& caption, void (frmEdit_QFJ::*slot)()) {
        auto* b = new QPushButton(caption, Frame1);
        b->setObjectName(QLatin1String(name));
        // Without this, Enter in the dialog could press one of the buttons by default.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        band->addWidget(b);
        return b;
    };
    button("cmdCreat", QStringLiteral("生成全费样式一"), &frmEdit_QFJ::cmdCreat_Click);
    button("cmdExcel", QStringLiteral("导出到Excel"), &frmEdit_QFJ::cmdExcel_Click);
    button("cmdCreat2", QStringLiteral("全费样式二"), &frmEdit_QFJ::cmdCreat2_Click);
    button("cmdExcel2", QStringLiteral("导出全费样式二"), &frmEdit_QFJ::cmdExcel2_Click);
    auto* cancel = new QPushButton(QStringLiteral("关闭(&C)"), Frame1);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    band->addWidget(cancel);
    band->addStretch();
    outer->addWidget(Frame1);
    resize(1200, 700);
}

frmEdit_QFJ::~frmEdit_QFJ() = default;

QCheckBox* frmEdit_QFJ::check(const QString& name) const
{
    return findChild<QCheckBox*>(name);
}

QPushButton* frmEdit_QFJ::button(const QString& name) const
{
    // Looks up by object name, and Form_Load uses the result unchecked, so the names given in the
    // constructor and those asked for there must stay the same.
    return findChild<QPushButton*>(name);
}

bool frmEdit_QFJ::showsStyleTwo() const
{
    // Asks whether the grid would be visible if the dialog were, so the answer also holds before
    // the dialog itself is on screen.
    return vsfQFJ2->isVisibleTo(this);
}

void frmEdit_QFJ::showEvent(QShowEvent* event)
{
    // Loads on the first show only; hiding and showing the dialog again keeps the mode and the
    // tables.
    if (!m_loaded)
        Form_Load();
    QDialog::showEvent(event);
}

bool frmEdit_QFJ::ready() const
{
    // The slots return silently when this is false; only Form_Load tells the user.
    return m_editor && m_editor->alive();
}

void frmEdit_QFJ::Form_Load()
{
    m_loaded = true;
    if (!ready()) {
        // Without a unit work there is nothing to serve: told, and the window closes.
        ui::Warning(kNoEditor);
        // Queued, so that the dialog closes from the event loop after the running show event has
        // finished.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    m_normMode = m_editor->slotRecord().PricingMode == kNormPricing;
    m_styleOneBuilt = false;
    vsfQFJ2->hide();
    if (m_normMode) {
        // Norm mode offers base units only. Style two lists bill items, so its two buttons go.
        chkUnit->show();
        button(QStringLiteral("cmdCreat2"))->hide();
        button(QStringLiteral("cmdExcel2"))->hide();
    } else {
        chkNoDE->show();
    }
}

// Builds style one by norm or by bill item. The result replaces m_table only on success, so a
// failed run leaves the earlier table in place and on view.
void frmEdit_QFJ::cmdCreat_Click()
{
    if (!ready())
        return;
    RunResult run;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_normMode) {
        const PrjWindowInfo& slot = m_editor->slotRecord();
        NormRunInput in;
        in.subItems = &m_editor->grid(EditorGrid::SubItems);
        in.codes.mainSystem = slot.InfoCode[27];
        in.codes.subKind = slot.InfoCode[28];
        in.amountFormat = modFuction::AmountFormat;
        in.windowTable = true;
        in.baseUnits = chkUnit->isChecked();
        // total and sheets are declared outside the branches below because the input holds only
        // their addresses, and they must live until CreatQFJByDE returns.
        grid::GridModel total;
        const QString totalPath = slot.WorkFolder + QLatin1Char('/') + UnitWorkFiles::TotalFY;
        std::vector<FeePage> pages;
        ClassSheets sheets;
        QString error;
        // The class pages are read only when the total table's file exists and the market mode is
        // ready. A failure on the way fills error, which then takes the place of the run.
        if (QFileInfo(totalPath).isFile() && marketModeReady(*in.subItems)) {
            if (const grid::FileResult r = grid::GridFile::load(totalPath, total); !r)
                error = QStringLiteral("费用类别表“%1”已损坏：%2").arg(UnitWorkFiles::TotalFY, r.error);
            else if (readClassPages(slot.WorkFolder, pages, &error))
                sheets = LoadDEFYinfo(pages);
            in.totalFY = &total;
        } else if (QFileInfo(totalPath).isFile()) {
            // Here the file exists but is not read: the run gets a non-null pointer to an empty
            // table.
            in.totalFY = &total;
        }
        in.sheets = &sheets;
        if (error.isEmpty())
            run = CreatQFJByDE(in);
        else
            run.error = error;
    } else {
        const int tab = m_editor->currentTab();
        if (tab != 1 && tab != 2) {
            // Override cursors stack, so this early exit must undo the one set above before the
            // warning appears.
            QApplication::restoreOverrideCursor();
            ui::Warning(kWrongTab);
            return;
        }
        WindowBillInput in;
        in.sheet = &m_editor->grid(tab == 1 ? EditorGrid::SubItems : EditorGrid::Measures);
        in.fees = &m_editor->grid(EditorGrid::Fees);
        in.measureSheet = tab == 2;
        in.onlyBills = chkNoDE->isChecked();
        run = styleOneByBill(in);
    }
    QApplication::restoreOverrideCursor();
    // Notes are shown whether or not the run succeeded, and before its error.
    if (!run.notes.isEmpty())
        ui::Warning(run.notes.join(u'\n'));
    if (!run.ok) {
        ui::Warning(run.error);
        return;
    }
    m_table = std::move(run.table);
    // Set again after each run, because the move replaces the whole model.
    m_table.setEditable(false);
    // Only a table by bill item can feed style two, so a norm table leaves the flag false.
    m_styleOneBuilt = !m_normMode;
    vsfQFJ2->hide();
    vsfQFJ->show();
}

// Builds style one first if there is none yet. If that fails, cmdCreat_Click has already told the
// user, and this slot just stops. An existing style-one table is used as it stands: if it was
// built with bill items only, each item gets its subtotal row alone.
void frmEdit_QFJ::cmdCreat2_Click()
{
    if (!ready() || m_normMode)
        return;
    if (!m_styleOneBuilt)
        cmdCreat_Click();
    if (!m_styleOneBuilt)
        return;
    CreatQFJ2(m_table, m_styleTwo);
    m_styleTwo.setEditable(false);
    vsfQFJ->hide();
    vsfQFJ2->show();
}

void frmEdit_QFJ::cmdExcel_Click()
{
    if (!ready())
        return;
    analysis::exportWorkbook(kWindowStyleOneTitle, [&](const QString& path) {
        return analysis::exporting::PuttoExcel(m_table, path, styleOneTableOptions());
    });
}

void frmEdit_QFJ::cmdExcel2_Click()
{
    if (!ready())
        return;
    const office::GridToExcelSettings settings = windowStyleTwoSettings(m_editor->slotRecord().UnitWorkTitle());
    analysis::exportWorkbook(kWindowStyleTwoTitle, [&](const QString& path) {
        // Set inside the callback, so the wait cursor covers only the writing of the workbook.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const office::GridToExcelResult written = office::SaveToExcel(m_styleTwo, path, settings);
        QApplication::restoreOverrideCursor();
        return written;
    });
}
