#include "editor/iteminfo/frmEdit_PrintHS.h"

#include "editor/iteminfo/ConversionSheet.h"
#include "editor/iteminfo/frmEdit_info.h"
#include "editor/sheets/EditorEnvironment.h"
#include "platform/grid/GridWidget.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmEdit_PrintHS::frmEdit_PrintHS(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEdit_PrintHS"));
    setWindowTitle(QStringLiteral("临时换算数据"));
    folder = iteminfo::conversionWorkbookFolder();
    auto* layout = new QVBoxLayout(this);
    vsfCJ = new grid::GridWidget(&m_sheet, this);
    vsfCJ->setObjectName(QStringLiteral("vsfCJ"));
    vsfCJ->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(vsfCJ, &grid::GridWidget::beforeEdit, this, [](grid::EditEvent* e) { e->cancel = true; });
    layout->addWidget(vsfCJ, 1);
    auto* buttons = new QHBoxLayout;
    auto* where = new QLabel(QStringLiteral("输出至\"%1\"目录下").arg(QDir::toNativeSeparators(folder)), this);
    where->setObjectName(QStringLiteral("lblFolder"));
    buttons->addWidget(where, 1);
    auto* cmdPuttoExcel = new QPushButton(QStringLiteral("输出Excel"), this);
    cmdPuttoExcel->setObjectName(QStringLiteral("cmdPuttoExcel"));
    auto* cmdClose = new QPushButton(QStringLiteral("关闭"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(cmdPuttoExcel);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    connect(cmdPuttoExcel, &QPushButton::clicked, this, &frmEdit_PrintHS::cmdPuttoExcel_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 420);
}

frmEdit_PrintHS::~frmEdit_PrintHS()
{
    delete vsfCJ;  // before the sheet it shows
}

void frmEdit_PrintHS::Form_Load(const grid::GridModel* resources)
{
    m_built = true;
    if (!resources) {
        if (auto* pane = qobject_cast<frmEdit_info*>(editor::loadedWindow(QStringLiteral("frmEdit_info"))))
            resources = &pane->pane().vsfCJ();
    }
    grid::GridModel none;
    iteminfo::buildConversionSheet(m_sheet, {m_code, m_name, m_unit, m_price, m_labour, m_material, m_machine},
                                   resources ? *resources : none);
}

void frmEdit_PrintHS::showEvent(QShowEvent* event)
{
    if (!m_built)
        Form_Load();
    QDialog::showEvent(event);
}

void frmEdit_PrintHS::cmdPuttoExcel_Click()
{
    if (iteminfo::writeConversionWorkbook(m_sheet, m_code, folder) == iteminfo::WorkbookOutcome::Written)
        accept();
}
