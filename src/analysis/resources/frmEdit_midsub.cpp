/*
 * Runs the dialog in which the user picks a format and its rates, builds the analysis table and
 * exports it. The grid widget shows m_table through a pointer, so that one table is the state
 * which building and exporting share. Generating reads the inputs, loads the sheet of the owned
 * editor into a source and builds into a separate grid, which replaces the contents of m_table
 * only on success. Exporting writes whatever m_table holds at that moment, which before the first
 * build is the header row alone. Choosing another format only toggles the rate fields and rebuilds
 * nothing.
 */
#include "analysis/resources/frmEdit_midsub.h"

#include "analysis/AnalysisEditor.h"
#include "analysis/AnalysisNumbers.h"
#include "analysis/AnalysisOutput.h"
#include "analysis/AnalysisSource.h"
#include "analysis/export/PuttoExcel.h"
#include "analysis/resources/ResourceTables.h"
#include "editor/sheets/BusyPointer.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QStyle>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace R = analysis::resources;

namespace {

// An inch has 1440 twips, so at 96 dpi 15 twips make one pixel: 900 gives 60 and 11190 gives 746.
// The horizontal resolution is used for heights as well.
int twips(const QWidget* w, int t)
{
    return qRound(t * w->logicalDpiX() / 1440.0);
}

}  // namespace

// The dialog takes ownership of the editor and deletes it with itself, so the caller must not. A
// null editor is accepted here and only reported when a build is asked for.
frmEdit_midsub::frmEdit_midsub(analysis::AnalysisEditor* editor, QWidget* parent) : QDialog(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("frmEdit_midsub"));
    setWindowTitle(QStringLiteral("生成工料机分析表"));
    setSizeGripEnabled(true);

    // The header row has to exist before the width sum below, which reads the column count and
    // widths from it.
    R::InitVsfData(m_table);
    vsfData = new grid::GridWidget(&m_table, this);
    vsfData->setObjectName(QStringLiteral("vsfData"));
    // At least the size it was laid out for, and wide enough to show every column of the table.
    int columns = 0;
    // A negative column width counts as 0, so it cannot shrink the sum.
    for (int c = 0; c < m_table.cols(); ++c)
        columns += vsfData->columnTwipsToPixels(std::max(m_table.colWidth(c), 0));
    const int chrome = vsfData->verticalHeader()->sizeHint().width()
                       + 2 * style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 40;
    resize(std::max(twips(this, 11190), columns + chrome), twips(this, 7695));
    // The Word calculation table's banner lies over the grid and is never shown.
    cmd = new QPushButton(QStringLiteral("正在生成Word文档......"), vsfData);
    // A child widget appears together with its parent unless it is hidden explicitly.
    cmd->hide();

    chkHB = new QCheckBox(QStringLiteral("清单下同号材机合并"), this);
    cmbKind = new QComboBox(this);
    cmbKind->setObjectName(QStringLiteral("cmbKind"));
    // The three formats only: a typed text would choose none.
    cmbKind->setEditable(false);
    Label1 = new QLabel(QStringLiteral("规费率％"), this);
    Label3 = new QLabel(QStringLiteral("其中社保％"), this);
    Label2 = new QLabel(QStringLiteral("税　率％"), this);
    txtGF = new QLineEdit(this);
    txtSB = new QLineEdit(this);
    txtSL = new QLineEdit(this);
    for (QLineEdit* e : {txtGF, txtSB, txtSL}) {
        e->setFixedWidth(twips(this, 900));
        e->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    cmdSure = new QPushButton(QStringLiteral("生成(&S)"), this);
    cmdExcel = new QPushButton(QStringLiteral("导出Excel"), this);
    cmdWord = new QPushButton(QStringLiteral("导出Word"), this);
    cmdWord->hide();
    cmdCancel = new QPushButton(QStringLiteral("关闭(&C)"), this);
    // Without this, Enter in a rate field would click one of the buttons, because push buttons in
    // a QDialog are auto-default.
    for (QPushButton* b : {cmdSure, cmdExcel, cmdWord, cmdCancel})
        b->setAutoDefault(false);

    auto* rates = new QGridLayout;
    rates->addWidget(Label1, 0, 0);
    rates->addWidget(txtGF, 0, 1);
    rates->addWidget(Label3, 0, 2);
    rates->addWidget(txtSB, 0, 3);
    rates->addWidget(Label2, 1, 0);
    rates->addWidget(txtSL, 1, 1);
    auto* exports = new QVBoxLayout;
    exports->addWidget(cmdExcel);
    exports->addWidget(cmdWord);
    auto* bar = new QHBoxLayout;
    bar->addWidget(chkHB);
    bar->addWidget(cmbKind);
    bar->addLayout(rates);
    bar->addStretch();
    bar->addWidget(cmdSure);
    bar->addLayout(exports);
    bar->addWidget(cmdCancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(vsfData, 1);
    main->addLayout(bar);

    connect(cmdSure, &QPushButton::clicked, this, &frmEdit_midsub::cmdSure_Click);
    connect(cmdExcel, &QPushButton::clicked, this, &frmEdit_midsub::PuttoExcel);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmbKind, &QComboBox::currentIndexChanged, this, &frmEdit_midsub::cmbKind_Click);

    chkHB->setChecked(true);
    // The order of the items must match the values of Format, since the index is cast to it when
    // building.
    cmbKind->addItems({QStringLiteral("格式一"), QStringLiteral("格式二"), QStringLiteral("格式三")});
    cmbKind->setCurrentIndex(0);
    // Index 0 may already be current, and then setCurrentIndex emits no signal; the direct call
    // sets the visibility of the rate fields in either case.
    cmbKind_Click(0);
    txtGF->setText(QStringLiteral("6.33"));
    txtSB->setText(QStringLiteral("0"));
    txtSL->setText(QStringLiteral("3.48"));
}

// Defined here because the header only forward-declares AnalysisEditor, and the unique_ptr needs
// the complete type to delete it.
frmEdit_midsub::~frmEdit_midsub() = default;

void frmEdit_midsub::cmbKind_Click(int index)
{
    const bool rates = index == static_cast<int>(R::Format::Three);
    for (QWidget* w : {static_cast<QWidget*>(txtGF), static_cast<QWidget*>(txtSB), static_cast<QWidget*>(txtSL),
                       static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2), static_cast<QWidget*>(Label3)})
        w->setVisible(rates);
}

void frmEdit_midsub::cmdSure_Click()
{
    // An index of -1 (no selection) or one past the last format is dropped silently, so the cast
    // below yields a declared Format.
    const int index = cmbKind->currentIndex();
    if (index < 0 || index > static_cast<int>(R::Format::Three))
        return;
    if (!m_editor || !m_editor->alive()) {
        ui::Warning(QStringLiteral("单位工程的编辑窗口已经关闭，不能生成本表。"));
        return;
    }
    R::Options options;
    options.format = static_cast<R::Format>(index);
    options.merge = chkHB->isChecked();
    // Rates are their leading number: text that is none counts as 0.
    options.feeRate = analysis::numbers::leading(txtGF->text());
    options.socialRate = analysis::numbers::leading(txtSB->text());
    options.taxRate = analysis::numbers::leading(txtSL->text());
    QString message;
    // Building into a local grid keeps the displayed table intact if loading or building fails.
    grid::GridModel built;
    bool done = false;
    {
        // The inner scope ends the busy pointer before a warning box can open. A failed load skips
        // the build, so the message comes from the step that failed.
        BusyPointer busy;
        analysis::AnalysisSource source;
        done = source.load(*m_editor, EditorGrid::SubItems, &message) && R::build(source, options, built, &message);
    }
    if (!done) {
        ui::Warning(message);
        return;
    }
    // The contents move into the existing member; its address must stay the same, because the grid
    // widget was given a pointer to it.
    m_table = std::move(built);
}

void frmEdit_midsub::PuttoExcel()
{
    analysis::exportWorkbook(QStringLiteral("工料机分析表"), [this](const QString& path) {
        return analysis::exporting::PuttoExcel(m_table, path, analysis::exporting::resourceAnalysisOptions());
    });
}
