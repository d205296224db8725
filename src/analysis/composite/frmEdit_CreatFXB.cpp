/*
 * Shows a dialog that builds a composite price table from an open editor and exports it. The
 * constructor fixes the layout and the editor tab; Creat reads the boxes, loads an AnalysisSource
 * and has build fill m_table, and ExportExcel writes whatever m_table holds at that moment. The
 * grid widget displays the same m_table, so both buttons and the display share one table. The rate
 * controls are made only for the full-fee layout and their pointers stay null otherwise, so code
 * using them has to check the layout or the pointer first.
 */
#include "analysis/composite/frmEdit_CreatFXB.h"

#include "analysis/AnalysisEditor.h"
#include "analysis/AnalysisNumbers.h"
#include "analysis/AnalysisOutput.h"
#include "analysis/AnalysisSource.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace C = analysis::composite;

namespace {

const QString kTitle = QStringLiteral("工程量清单综合单价分析表");
const QString kFullFeeTitle = QStringLiteral("全费综合单价分析表");

struct Specialty {
    const char16_t* name;
    double fee;
};
// Rates in percent. The position is the key shared with the combo box, so the order here is the
// order shown, and entry 0 doubles as the fallback in feeRateOf.
constexpr Specialty kSpecialties[] = {
    {u"建筑", 6.33}, {u"装饰", 7.05}, {u"安装", 7.91}, {u"市政", 6.73}, {u"园林", 5.98},
};

// Ties the override cursor to a scope. Qt stacks these cursors, so every set needs its restore,
// which the destructor also gives when an exception leaves the scope.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// Takes ownership of the editor, which is deleted with the window.
CompositeAnalysisWindow::CompositeAnalysisWindow(C::Layout layout, analysis::AnalysisEditor* editor, QWidget* parent)
    : QDialog(parent), m_layout(layout), m_editor(editor)
{
    setWindowTitle(kTitle);
    resize(900, 588);
    auto* top = new QHBoxLayout;
    if (layout == C::Layout::FullFee) {
        cmbZY = new QComboBox(this);
        cmbZY->setEditable(true);
        for (const Specialty& s : kSpecialties)
            cmbZY->addItem(QString::fromUtf16(s.name));
        txtGF = new QLineEdit(this);
        txtSJ = new QLineEdit(this);
        txtGF->setMaximumWidth(70);
        txtSJ->setMaximumWidth(70);
        top->addWidget(cmbZY);
        top->addWidget(new QLabel(QStringLiteral("规费%："), this));
        top->addWidget(txtGF);
        top->addWidget(new QLabel(QStringLiteral("税金%："), this));
        top->addWidget(txtSJ);
        connect(cmbZY, &QComboBox::currentIndexChanged, this, &CompositeAnalysisWindow::SetZYRates);
        // Typing a name need not change the index, so the text is looked up by exact match. A name
        // outside the list gives -1 and with it the rates of the first specialty.
        connect(cmbZY, &QComboBox::currentTextChanged, this,
                [this](const QString& text) { SetZYRates(cmbZY->findText(text, Qt::MatchExactly)); });
    }
    cmdCreat = new QPushButton(QStringLiteral("生成(&S)"), this);
    cmdExcel = new QPushButton(QStringLiteral("输出EXCEL"), this);
    chkZC = new QCheckBox(QStringLiteral("不显示未计价材"), this);
    chkFY = new QCheckBox(QStringLiteral("不分页"), this);
    lbl = new QLabel(this);
    cp = new QProgressBar(this);
    cp->setRange(0, 100);
    cp->hide();
    for (QWidget* w : {static_cast<QWidget*>(cmdCreat), static_cast<QWidget*>(cmdExcel), static_cast<QWidget*>(chkZC),
                       static_cast<QWidget*>(chkFY), static_cast<QWidget*>(lbl)})
        top->addWidget(w);
    top->addWidget(cp, 1);
    top->addStretch();
    C::resetTable(m_table, layout);
    vsfFXB = new grid::GridWidget(&m_table, this);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(vsfFXB, 1);
    connect(cmdCreat, &QPushButton::clicked, this, &CompositeAnalysisWindow::Creat);
    connect(cmdExcel, &QPushButton::clicked, this, &CompositeAnalysisWindow::ExportExcel);
    // In a dialog, Enter pressed in a rate box would otherwise click an auto-default button.
    cmdCreat->setAutoDefault(false);
    cmdExcel->setAutoDefault(false);
    if (m_editor && m_editor->alive())
        m_tab = m_editor->currentTab();
    // The first item became current when it was added, before the signals were connected, so
    // setting index 0 emits nothing and the direct call has to fill the rate boxes.
    if (cmbZY) {
        cmbZY->setCurrentIndex(0);
        SetZYRates(0);
    }
}

// Defined here, where AnalysisEditor is a complete type, because the unique_ptr member needs that
// to delete it; the header only forward-declares it.
CompositeAnalysisWindow::~CompositeAnalysisWindow() = default;

int CompositeAnalysisWindow::sheetIndex() const
{
    return analysis::AnalysisSource::sheetForTab(m_tab);
}

// Turns the listed percent into a factor: position 1 gives 7.05 / 100 = 0.0705. A position outside
// the list, -1 included, gives the first entry, 0.0633.
double CompositeAnalysisWindow::feeRateOf(int position)
{
    if (position >= 0 && position < static_cast<int>(std::size(kSpecialties)))
        return kSpecialties[position].fee / 100;
    return kSpecialties[0].fee / 100;
}

// Overwrites both boxes, so rates typed by hand are lost when the specialty changes. Factors go
// back to percent for display: 0.0348 is shown as 3.48.
void CompositeAnalysisWindow::SetZYRates(int position)
{
    if (!txtGF || !txtSJ)
        return;
    txtGF->setText(analysis::numbers::plain(feeRateOf(position) * 100));
    txtSJ->setText(analysis::numbers::plain(kTaxRate * 100));
}

QString CompositeAnalysisWindow::title() const
{
    return m_layout == C::Layout::Table09 ? kTitle : kFullFeeTitle;
}

void CompositeAnalysisWindow::Creat()
{
    // Reset before any check, so a run that stops early does not leave the previous result on
    // show.
    C::resetTable(m_table, m_layout);
    if (!m_editor || !m_editor->alive()) {
        ui::Warning(QStringLiteral("单位工程的编辑窗口已经关闭，不能生成本表。"));
        return;
    }
    C::Options options;
    options.layout = m_layout;
    options.hideUnpriced = chkZC->isChecked();
    if (m_layout == C::Layout::FullFee) {
        // The boxes hold percent and the options take factors: 6.33 becomes 0.0633.
        options.feeRate = analysis::numbers::leading(txtGF->text()) / 100;
        options.taxRate = analysis::numbers::leading(txtSJ->text()) / 100;
    }
    cp->show();
    lbl->setText(QStringLiteral("正在生成数据,请耐心等候..."));
    // Holds the reason when loading fails, and after a build the text about bad quantities; loaded
    // tells which of the two it is.
    QString message;
    bool loaded = false;
    {
        // This block ends before a message box can open, so the user has the normal cursor back
        // when answering it.
        WaitCursor wait;
        analysis::AnalysisSource source;
        loaded = source.load(*m_editor, sheetIndex(), &message);
        if (loaded) {
            const C::Outcome outcome = C::build(source, options, m_table);
            message = C::badQuantityText(source.sheet(), outcome.badQuantityRows);
        }
    }
    cp->hide();
    if (!loaded) {
        lbl->clear();
        ui::Warning(message);
        return;
    }
    // Bad quantities only bring up a warning: the table is already built and stays shown.
    lbl->setText(QStringLiteral("生成完毕!"));
    if (!message.isEmpty())
        ui::Warning(message);
}

// Works from m_table, so it can still run after the editor has closed; the page header then just
// lacks the project name.
void CompositeAnalysisWindow::ExportExcel()
{
    office::GridToExcelSettings settings;
    settings.landscape = true;
    settings.pageBreaks = !chkFY->isChecked();
    settings.alignment = false;
    settings.title = kTitle;
    if (m_editor && m_editor->alive())
        settings.headerLeft = QStringLiteral("工程名称:") + m_editor->slotRecord().UnitWorkTitle();
    settings.headerRight = QStringLiteral("第&P页共&N页");
    cp->setValue(0);
    cp->show();
    lbl->setText(QStringLiteral("正在导出EXCEL排版,请耐心等候..."));
    bool written = false;
    {
        WaitCursor wait;
        written = analysis::exportTable(m_table, title(), settings, [this](int percent) { cp->setValue(percent); });
    }
    cp->hide();
    // When nothing was written the label is emptied, so the progress text does not linger.
    lbl->setText(written ? QStringLiteral("导出完毕!") : QString());
}

frmEdit_CreatFXB::frmEdit_CreatFXB(analysis::AnalysisEditor* editor, QWidget* parent)
    : CompositeAnalysisWindow(C::Layout::Table09, editor, parent)
{
    setObjectName(QStringLiteral("frmEdit_CreatFXB"));
}

// The FullFee layout makes the base constructor create the specialty list and the two rate boxes.
frmEdit_CreatFXB3::frmEdit_CreatFXB3(analysis::AnalysisEditor* editor, QWidget* parent)
    : CompositeAnalysisWindow(C::Layout::FullFee, editor, parent)
{
    setObjectName(QStringLiteral("frmEdit_CreatFXB3"));
}
