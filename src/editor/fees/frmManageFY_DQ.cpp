#include "editor/fees/frmManageFY_DQ.h"

#include <QHash>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/fees/FeeFileManager.h"

namespace {
constexpr int kNodeRole = Qt::UserRole + 1;
}

frmManageFY_DQ::frmManageFY_DQ(fees::FeeFileManager& manager, QWidget* parent)
    : QWidget(parent), m_manager(manager), m_tree(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("frmManageFY_DQ"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tree->setObjectName(QStringLiteral("tvwDQ"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    layout->addWidget(m_tree);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { onItemClicked(item); });
}

QTreeWidgetItem* frmManageFY_DQ::itemOfNode(int index) const
{
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if ((*it)->data(0, kNodeRole).toInt() == index)
            return *it;
    return nullptr;
}

void frmManageFY_DQ::refreshTree()
{
    if (m_frmKind != QLatin1String("FY"))
        return;
    m_filling = true;
    m_tree->clear();
    const fees::FeeTree& tree = m_manager.tree();
    QHash<QString, QTreeWidgetItem*> items;
    for (size_t i = 0; i < tree.nodes.size(); ++i) {
        const fees::FeeTreeNode& node = tree.nodes[i];
        QTreeWidgetItem* parent = items.value(node.parentId);
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        item->setText(0, node.text);
        item->setData(0, kNodeRole, static_cast<int>(i));
        items.insert(node.id, item);
    }
    m_tree->expandAll();
    if (QTreeWidgetItem* selected = itemOfNode(m_manager.selectedNode())) {
        m_tree->setCurrentItem(selected);
        m_tree->scrollToItem(selected);
    } else {
        m_tree->setCurrentItem(nullptr);
    }
    m_filling = false;
}

void frmManageFY_DQ::onItemClicked(QTreeWidgetItem* item)
{
    if (m_frmKind != QLatin1String("FY") || m_filling || !item)
        return;
    m_manager.NodeClick(item->data(0, kNodeRole).toInt());
}
