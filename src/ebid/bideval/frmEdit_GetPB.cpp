#include "ebid/bideval/frmEdit_GetPB.h"

#include "ebid/bideval/TenderImport.h"
#include "editor/window/frmEdit.h"
#include "imports/core/ImportTarget.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

frmEdit_GetPB::frmEdit_GetPB(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEdit_GetPB"));
    setWindowTitle(QStringLiteral("导入青岛市招标格式文件"));

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tvData"));
    m_tree->setHeaderHidden(true);
    bideval::InitQDList(m_bills);
    bideval::InitCSList(m_measures);
    m_billView = new grid::GridWidget(&m_bills, this);
    m_billView->setObjectName(QStringLiteral("vsfData"));
    m_billView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_measureView = new grid::GridWidget(&m_measures, this);
    m_measureView->setObjectName(QStringLiteral("vsfDataCS"));
    m_measureView->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    m_cmdOpen = new QPushButton(QStringLiteral("浏览(&V)..."), frame);
    m_cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
    m_cmdSure = new QPushButton(QStringLiteral("导入分部、措施(&S)"), frame);
    m_cmdSure->setObjectName(QStringLiteral("cmdSure"));
    m_cmdCancel = new QPushButton(QStringLiteral("取消(&C)"), frame);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {m_cmdOpen, m_cmdSure, m_cmdCancel})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout(frame);
    buttons->addWidget(m_cmdOpen);
    buttons->addStretch();
    buttons->addWidget(m_cmdSure);
    buttons->addWidget(m_cmdCancel);

    auto* lists = new QSplitter(Qt::Vertical, this);
    lists->addWidget(m_billView);
    lists->addWidget(m_measureView);
    lists->setStretchFactor(0, 3);
    lists->setStretchFactor(1, 1);
    auto* panes = new QSplitter(Qt::Horizontal, this);
    panes->addWidget(m_tree);
    panes->addWidget(lists);
    panes->setStretchFactor(0, 1);
    panes->setStretchFactor(1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panes, 1);
    layout->addWidget(frame);
    resize(1180, 640);

    connect(m_cmdOpen, &QPushButton::clicked, this, &frmEdit_GetPB::cmdOpen_Click);
    connect(m_cmdSure, &QPushButton::clicked, this, &frmEdit_GetPB::cmdSure_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { tvData_Click(item->data(0, Qt::UserRole).toLongLong()); });

    const int slot = modMDI::activeEditorSlot();
    setTargetEditor(slot > 0 ? EditWindows.find(slot) : nullptr);
}

frmEdit_GetPB::~frmEdit_GetPB() = default;

void frmEdit_GetPB::setTargetEditor(QWidget* editor)
{
    m_editor = qobject_cast<frmEdit*>(editor);
    m_cmdSure->setEnabled(m_editor != nullptr);
}

void frmEdit_GetPB::cmdOpen_Click()
{
    const QString path = ui::getOpenFileName(QStringLiteral("浏览项目文件..."), QString(), QStringLiteral("项目文件(*.qdz)|*.qdz"));
    if (!path.isEmpty())
        OpenPackage(path);
}

bool frmEdit_GetPB::OpenPackage(const QString& path)
{
    bideval::TenderPackage next;
    QString error;
    if (!next.open(path, &error)) {
        ui::MsgBox(error, ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
        return false;
    }
    // The previous package's database goes, and with it its tree and lists.
    m_package = std::move(next);
    bideval::fillList(m_bills, {});
    bideval::fillList(m_measures, {});
    FillTree();
    return true;
}

void frmEdit_GetPB::FillTree()
{
    m_tree->clear();
    QList<QTreeWidgetItem*> path;  // the last item of each depth
    for (const bideval::TenderNode& node : m_package.nodes()) {
        QTreeWidgetItem* parent = node.depth > 0 && node.depth <= path.size() ? path[node.depth - 1] : nullptr;
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        item->setText(0, node.title);
        item->setData(0, Qt::UserRole, node.id);
        path.resize(node.depth);
        path << item;
    }
    m_tree->expandAll();
}

void frmEdit_GetPB::tvData_Click(qint64 id)
{
    bideval::fillList(m_bills, m_package.bills(id));
    bideval::fillList(m_measures, m_package.measures(id));
}

void frmEdit_GetPB::cmdSure_Click()
{
    if (!m_editor || !m_editor->isLoaded())
        return;
    imports::EditorImportTarget target(*m_editor);
    bideval::ImportTender(target, m_bills, m_measures);
}
