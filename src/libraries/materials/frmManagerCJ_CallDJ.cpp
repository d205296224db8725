#include "libraries/materials/frmManagerCJ_CallDJ.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"

namespace {

constexpr int kTwipsPerPixel = 15;
const QString kChooseRegion = QStringLiteral("请选择一个参考地区！");

bool ticked(const grid::GridModel& g, int row)
{
    return row >= 0 && row < g.rows() && g.text(row, 0) == QLatin1String("-1");
}

}  // namespace

frmManagerCJ_CallDJ::frmManagerCJ_CallDJ(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmManagerCJ_CallDJ"));
    setWindowTitle(QStringLiteral("价格文件调用"));
    // A fixed tool window without minimise and maximise buttons.
    setWindowFlags((windowFlags() | Qt::Tool) & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setFixedSize(5565 / kTwipsPerPixel, 5385 / kTwipsPerPixel);
    m_dq.setCols(7);
    m_dq.setRows(0);
    m_view = new grid::GridWidget(&m_dq, this);
    m_view->setObjectName(QStringLiteral("vsgDQ"));
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->horizontalHeader()->hide();
    m_view->setFixedWidth(3975 / kTwipsPerPixel);
    connect(m_view, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { ClickRow(m_view->tableModel()->gridRow(index)); });
    cmdOther = new QPushButton(QStringLiteral("其它(&D)"));
    cmdSure = new QPushButton(QStringLiteral("确定(&S)"));
    cmdCancel = new QPushButton(QStringLiteral("取消(&C)"));
    for (QPushButton* b : {cmdOther, cmdSure, cmdCancel}) {
        b->setFixedSize(1215 / kTwipsPerPixel, 375 / kTwipsPerPixel);
        b->setAutoDefault(false);
    }
    cmdOther->setObjectName(QStringLiteral("cmdOther"));
    cmdSure->setObjectName(QStringLiteral("cmdSure"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOther, &QPushButton::clicked, this, &frmManagerCJ_CallDJ::cmdOther_Click);
    connect(cmdSure, &QPushButton::clicked, this, &frmManagerCJ_CallDJ::cmdSure_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmManagerCJ_CallDJ::cmdCancel_Click);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOther);
    buttons->addWidget(cmdSure);
    buttons->addWidget(cmdCancel);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
}

frmManagerCJ_CallDJ::~frmManagerCJ_CallDJ() = default;

void frmManagerCJ_CallDJ::showEvent(QShowEvent* event)
{
    // Every showing starts without a result: one closed by its box is a cancel.
    m_return = QStringLiteral("Cancel");
    m_core.clear();
    m_dj.clear();
    m_path.clear();
    QDialog::showEvent(event);
}

void frmManagerCJ_CallDJ::ClickRow(int row)
{
    if (row < 0 || row >= m_dq.rows())
        return;
    const bool on = !ticked(m_dq, row);
    for (int r = 0; r < m_dq.rows(); ++r)
        m_dq.setText(r, 0, QStringLiteral("0"));
    m_dq.setText(row, 0, on ? QStringLiteral("-1") : QStringLiteral("0"));
    m_dq.setCurrentCell(row, 1);
}

QString frmManagerCJ_CallDJ::AskPriceFile()
{
    const QString filter = m_kind == 1 ? QStringLiteral("材料价格文件 (*.CJDJ)|*.CJDJ|MVPX03材料价格文件 (*.CJ)|*.CJ")
                                       : QStringLiteral("材料价格文件 (*.CJDJ)|*.CJDJ|MVPX2000材料价格文件 (*.*)|*.*");
    return ui::getOpenFileName(QStringLiteral("打开材料价格文件…"), m_start, filter);
}

void frmManagerCJ_CallDJ::cmdOther_Click()
{
    m_return = QStringLiteral("Orther");
    m_path = AskPriceFile();
    if (!m_path.isEmpty())
        done(QDialog::Accepted);
}

void frmManagerCJ_CallDJ::cmdSure_Click()
{
    m_path.clear();
    m_return = QStringLiteral("Sure");
    const int row = m_dq.row();
    if (ticked(m_dq, row)) {
        m_core = m_dq.text(row, 2);
        m_dj = m_dq.text(row, 5);
    }
    if (!m_core.isEmpty()) {
        done(QDialog::Accepted);
        return;
    }
    ui::Warning(kChooseRegion, QStringLiteral("墨凡套价"));
}

void frmManagerCJ_CallDJ::cmdCancel_Click()
{
    reject();
}

void frmManagerCJ_CallDJ::reject()
{
    m_return = QStringLiteral("Cancel");
    m_core.clear();
    m_dj.clear();
    m_path.clear();
    QDialog::reject();
}
