#include "editor/fees/frmEdit_BillFY.h"

#include <QCloseEvent>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include "editor/fees/BillFeeTemplate.h"
#include "editor/fees/FeeDialogRunner.h"
#include "editor/fees/FeeEditor.h"
#include "editor/fees/frmOutPut_SelectFYClass.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/ButtonTool.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

namespace fees {

BillFeeEditorUnitWork BillFeeUnitWorkOfSlot(int slot)
{
    BillFeeEditorUnitWork work;
    if (slot < 1 || slot > PrjWindows.count())
        return work;
    const PrjWindowInfo& record = PrjWindows[slot];
    work.workFolder = record.WorkFolder;
    work.specialtyText = record.SpecialtyText();
    work.specialty = record.DWKind();
    work.mainSystemPosition = editor::normSystemPosition(record.MainSystem());
    work.worksKind = record.InfoCode[InfoRows::WorkType];
    work.projectClass = record.InfoCode[InfoRows::ProjectClass];
    return work;
}

BillFeeTemplateEditor::Services BillFeeServicesOfSlot(int slot)
{
    BillFeeTemplateEditor::Services services;
    services.reprice = [slot] {
        if (auto* w = editor::AreaEditor<FeeEditor>(editor::LoadedEditorOfSlot(slot))) {
            w->TotalPrice(EditorGrid::SubItems);
            w->TotalPrice(EditorGrid::Measures);
        }
    };
    services.saved = [slot](const QString& path) {
        // A template travels in the unit-work file: the unit work has changed.
        if (slot >= 1 && slot <= PrjWindows.count()) {
            PrjWindows[slot].NeedSave = -1;
            PrjWindows[slot].NeedCollect = -1;
        }
        if (auto* w = editor::AreaEditor<FeeEditor>(editor::LoadedEditorOfSlot(slot)))
            w->forgetBillFeeTemplate(path);
    };
    return services;
}

}  // namespace fees

namespace {

using ui::BandDef;
using ui::ButtonTool;
using ui::ToolDef;

QList<BandDef> barFYBands()
{
    const QList<ToolDef> tools{ButtonTool(QStringLiteral("AddOneRow"), QStringLiteral("插入")),
                               ButtonTool(QStringLiteral("DelOneRow"), QStringLiteral("删除")),
                               ButtonTool(QStringLiteral("CopyFY"), QStringLiteral("复制")),
                               ButtonTool(QStringLiteral("PasterFY"), QStringLiteral("粘贴")),
                               ButtonTool(QStringLiteral("SaveAs"), QStringLiteral("另存")),
                               ButtonTool(QStringLiteral("GetIn"), QStringLiteral("调用")),
                               ButtonTool(QStringLiteral("SetupFY"), QStringLiteral("设置")),
                               ButtonTool(QStringLiteral("Save"), QStringLiteral("保存")),
                               ButtonTool(QStringLiteral("MRFY"), QStringLiteral("默认"))};
    BandDef main;
    main.name = QStringLiteral("bandMain");
    main.caption = QStringLiteral("费用");
    main.tools = tools;
    return {main};
}

constexpr int kTwipsPerPixel = 15;

}  // namespace

frmEdit_BillFY::frmEdit_BillFY(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEdit_BillFY"));
    setWindowTitle(QStringLiteral("费用设置"));
    setSizeGripEnabled(true);
    resize(9900 / kTwipsPerPixel, 6435 / kTwipsPerPixel);
    m_slot = modMDI::activeEditorSlot();

    m_bars = new ui::CommandBars(this);
    m_bars->setObjectName(QStringLiteral("barFY"));
    m_bars->build(barFYBands());
    connect(m_bars, &ui::CommandBars::toolClick, this,
            [this](const QString& key, const QString&, const QString&) { ToolClick(key); });

    // The specialty list: a check-box column marking the row with the cursor, and the names.
    m_specialties.setRows(1 + fees::BillFeeTemplateNames().size());
    m_specialties.setCols(5);
    m_specialties.setFixedRows(1);
    m_specialties.setFixedCols(0);
    m_specialties.setColCheckBox(0, true);
    m_specialties.setColWidth(0, 300);
    m_specialties.setColWidth(1, 1500);
    for (int col = 2; col <= 4; ++col)
        m_specialties.setColHidden(col, true);
    m_specialties.setText(0, 1, QStringLiteral("名称"));
    for (int i = 0; i < fees::BillFeeTemplateNames().size(); ++i) {
        m_specialties.setText(i + 1, 0, QStringLiteral("0"));
        m_specialties.setText(i + 1, 1, fees::BillFeeTemplateNames()[i]);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (auto* toolBar = qobject_cast<QToolBar*>(m_bars->bandWidget(QStringLiteral("bandMain")))) {
        toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        layout->addWidget(toolBar);
    }
    auto* splitter = new QSplitter(this);
    splitter->setObjectName(QStringLiteral("VspBar"));
    m_list = new grid::GridWidget(&m_specialties, splitter);
    m_list->setObjectName(QStringLiteral("vsfTV"));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The splitter stays at least 500 twips from either edge.
    m_list->setMinimumWidth(500 / kTwipsPerPixel);
    splitter->addWidget(m_list);
    m_body = splitter;
    layout->addWidget(splitter, 1);
}

frmEdit_BillFY::~frmEdit_BillFY() = default;

void frmEdit_BillFY::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_model = std::make_unique<fees::BillFeeTemplateEditor>(fees::BillFeeUnitWorkOfSlot(m_slot),
                                                            fees::BillFeeServicesOfSlot(m_slot));
    m_model->grid().setEditable(true);
    auto* splitter = static_cast<QSplitter*>(m_body);
    m_grid = new grid::GridWidget(&m_model->grid(), splitter);
    m_grid->setObjectName(QStringLiteral("vsfFY"));
    m_grid->setMinimumWidth(500 / kTwipsPerPixel);
    splitter->addWidget(m_grid);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({width() / 5, width() * 4 / 5});
    connect(m_grid, &grid::GridWidget::afterEdit, this, [this](int row, int col) {
        m_model->CellEdited(row, col);
        m_model->grid().setEditable(true);
    });

    m_model->Open();
    m_model->grid().setEditable(true);
    markSelectedRow();
    connect(m_list, &grid::GridWidget::rowColChange, this, [this](int row, int) { specialtyRowChanged(row); });
}

void frmEdit_BillFY::markSelectedRow()
{
    const int selected = m_model ? m_model->selectedRow() : 0;
    QSignalBlocker block(m_list);
    for (int row = 1; row < m_specialties.rows(); ++row)
        m_specialties.setText(row, 0, row == selected ? QStringLiteral("-1") : QStringLiteral("0"));
    if (selected >= 1 && m_specialties.row() != selected)
        m_specialties.setCurrentCell(selected, 0);
}

void frmEdit_BillFY::specialtyRowChanged(int row)
{
    if (!m_model || row < 1 || row == m_model->selectedRow())
        return;
    m_model->SelectSpecialty(row);
    m_model->grid().setEditable(true);
    markSelectedRow();
}

void frmEdit_BillFY::showEvent(QShowEvent* event)
{
    Form_Load();
    QDialog::showEvent(event);
}

void frmEdit_BillFY::ToolClick(const QString& key)
{
    Form_Load();
    try {
        if (key == QLatin1String("SetupFY"))
            SetupFY();
        else
            m_model->ToolClick(key);
    } catch (const std::exception& e) {
        modFuction::ShowErrorBox(e);
    }
    m_model->grid().setEditable(true);
}

void frmEdit_BillFY::SetupFY()
{
    Form_Load();
    frmOutPut_SelectFYClass dialog(this);
    dialog.setSlot(m_slot);
    const fees::FeeClassPresets presets = m_model->SetupPresets();
    dialog.setGetDWKind(presets.dwKind);
    dialog.setGetZYKind(presets.zyKind);
    dialog.setGetGCKind(presets.gcKind);
    dialog.setTemplateEditor(m_model.get());
    dialog.Form_Load();
    fees::runDialog(dialog);
}

void frmEdit_BillFY::reject()
{
    if (m_model && !m_model->QueryClose())
        return;
    QDialog::reject();
}
