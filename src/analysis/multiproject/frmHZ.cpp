#include "analysis/multiproject/frmHZ.h"

#include "analysis/AnalysisOutput.h"
#include "editor/sheets/BusyPointer.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace M = analysis::multiproject;

frmHZ::frmHZ(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHZ"));
    setWindowTitle(QStringLiteral("项目汇总输出"));
    setSizeGripEnabled(true);
    resize(900, 640);

    vsfGC = new grid::GridWidget(&m_summary.vsfGC(), this);
    vsfGC->setObjectName(QStringLiteral("vsfGC"));
    vsfHZ = new grid::GridWidget(&m_summary.vsfHZ(), this);
    vsfHZ->setObjectName(QStringLiteral("vsfHZ"));
    Label1 = new QLabel(QStringLiteral("说明:双击可勾选项目,点[汇入]添加到下方窗口"), this);
    chkxm = new QCheckBox(QStringLiteral("只汇总项目级别"), this);
    cmdSure = new QPushButton(QStringLiteral("汇入"), this);
    cmdDel = new QPushButton(QStringLiteral("删行"), this);
    cmdDelall = new QPushButton(QStringLiteral("全部清除"), this);
    cmdHJ = new QPushButton(QStringLiteral("合计"), this);
    cmdExcel = new QPushButton(QStringLiteral("输出Excel"), this);
    // A way out of the window of its own, beside the title bar's.
    cmdClose = new QPushButton(QStringLiteral("关闭"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* bar = new QHBoxLayout;
    bar->addWidget(Label1);
    bar->addStretch();
    bar->addWidget(chkxm);
    for (QPushButton* b : {cmdSure, cmdDel, cmdDelall, cmdHJ, cmdExcel, cmdClose}) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    auto* main = new QVBoxLayout(this);
    main->addWidget(vsfGC, 3);
    main->addLayout(bar);
    main->addWidget(vsfHZ, 2);

    // A click on a tick, or a double click anywhere else on a row, ticks it with its subtree. The
    // tick goes with the button's press: the second press of a double click comes as the double
    // click, so a double click on a tick is one toggle, not two.
    connect(vsfGC, &QAbstractItemView::pressed, this, [this](const QModelIndex& index) {
        if ((QApplication::mouseButtons() & Qt::LeftButton) && vsfGC->tableModel()->gridCol(index) == M::kTickCol)
            m_summary.ToggleGCCheck(vsfGC->tableModel()->gridRow(index));
    });
    connect(vsfGC, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (vsfGC->tableModel()->gridCol(index) != M::kTickCol)
            m_summary.ToggleGCCheck(vsfGC->tableModel()->gridRow(index));
    });
    connect(cmdSure, &QPushButton::clicked, this, &frmHZ::cmdSure_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmHZ::cmdDel_Click);
    connect(cmdDelall, &QPushButton::clicked, this, &frmHZ::cmdDelall_Click);
    connect(cmdHJ, &QPushButton::clicked, this, &frmHZ::cmdHJ_Click);
    connect(cmdExcel, &QPushButton::clicked, this, &frmHZ::cmdExcel_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    QString message;
    if (!m_summary.LoadTree(M::treeFilePath(), &message))
        ui::Warning(message);
    showCaptions();
}

frmHZ::~frmHZ() = default;

void frmHZ::showCaptions()
{
    // The summary's captions stand in its second header row, the first one being hidden.
    const grid::GridModel& t = m_summary.table();
    for (int c = 0; c < t.cols(); ++c)
        vsfHZ->tableModel()->setHeaderCaption(c, t.text(1, c));
}

void frmHZ::cmdSure_Click()
{
    m_summary.AddCheckedToHZ(chkxm->isChecked());
}

void frmHZ::cmdDel_Click()
{
    m_summary.DeleteRow(m_summary.table().row());
}

void frmHZ::cmdDelall_Click()
{
    m_summary.DeleteAll();
}

void frmHZ::cmdHJ_Click()
{
    m_summary.AddTotal();
}

void frmHZ::cmdExcel_Click()
{
    BusyPointer busy;
    analysis::exportTable(m_summary.table(), QStringLiteral("工程项目汇总表"), M::ProjectSummary::excelSettings());
}
