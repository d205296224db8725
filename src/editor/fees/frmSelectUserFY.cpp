#include "editor/fees/frmSelectUserFY.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/fees/UserFeeChooser.h"
#include "platform/ui/SureCancelRow.h"
#include "startup/AppFolders.h"

namespace {

constexpr double kPixelsPerCm = 96 / 2.54;

QString userFeeFolder()
{
    if (!modStart::AppFolders.UserFee.isEmpty())
        return modStart::AppFolders.UserFee;
    return QDir(modStart::AppFolders.AppPath).filePath(QStringLiteral("用户费用"));
}

}  // namespace

frmSelectUserFY::frmSelectUserFY(QWidget* parent, const QString& folder) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectUserFY"));
    setWindowTitle(QStringLiteral("用户费用选择"));
    m_model = std::make_unique<fees::UserFeeChooser>(folder.isEmpty() ? userFeeFolder() : folder);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lstFY"));
    m_list->setRootIsDecorated(false);
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QStringLiteral("编号"), QStringLiteral("费用名称")});
    m_list->setColumnWidth(0, int(1.2 * kPixelsPerCm));
    m_list->setColumnWidth(1, int(3.17 * kPixelsPerCm));
    int number = 0;
    for (const QString& name : m_model->names()) {
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(0, QString::number(++number));
        item->setText(1, name);
    }
    cmdView = new QPushButton(QStringLiteral("其他..."), this);
    cmdView->setObjectName(QStringLiteral("cmdView"));
    // Cancel goes through reject(), which this dialog overrides.
    const ui::SureCancelRow sureCancel = ui::LayOutWithSureCancel(this, m_list, 1);
    cmdSure = sureCancel.sure;
    cmdCancel = sureCancel.cancel;
    sureCancel.row->insertWidget(0, cmdView);
    setFixedSize(int(6.5 * kPixelsPerCm), int(7 * kPixelsPerCm));

    connect(cmdSure, &QPushButton::clicked, this, &frmSelectUserFY::cmdSure_Click);
    connect(cmdView, &QPushButton::clicked, this, &frmSelectUserFY::cmdView_Click);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { cmdSure_Click(); });
}

frmSelectUserFY::~frmSelectUserFY() = default;

QString frmSelectUserFY::getFYFileName() const { return m_model->GetFYFileName(); }
QString frmSelectUserFY::getFormState() const { return m_model->GetFormState(); }

void frmSelectUserFY::cmdSure_Click()
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    const int position = selected.isEmpty() ? -1 : m_list->indexOfTopLevelItem(selected.first());
    if (m_model->Accept(position))
        accept();
}

void frmSelectUserFY::cmdView_Click()
{
    if (m_model->BrowseOther())
        accept();
}

void frmSelectUserFY::reject()
{
    m_model->Cancel();
    QDialog::reject();
}
