/*
 * Keeps the fee tree as one flat vector whose hierarchy lives only in the parentId strings, so
 * lookups are linear scans and an index holds only until the next removal. BuildFeeTree passes the
 * region rows, then the user fee root, then the user files through FeeTree::add, which refuses a
 * node whose parent is not stored yet. Nodes added this way stand behind their parents, and
 * FeeTree::remove depends on that order.
 */
#include "editor/fees/FeeRegionTree.h"

#include <QDir>

#include "platform/db/Connection.h"

namespace fees {

int FeeTree::indexOfId(const QString& id) const
{
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].id == id)
            return static_cast<int>(i);
    return -1;
}

int FeeTree::indexOfCode(const QString& code) const
{
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].code == code)
            return static_cast<int>(i);
    return -1;
}

QString FeeTree::fullPath(int index) const
{
    // Climbs from the node to its top ancestor, putting each text in front. A third-level "c"
    // under "b" under "a" gives "a\b\c". An index outside the vector gives an empty path, and a
    // parent id that is not found ends the climb.
    QStringList texts;
    for (int i = index; i >= 0 && i < static_cast<int>(nodes.size());) {
        texts.prepend(nodes[static_cast<size_t>(i)].text);
        const QString& parent = nodes[static_cast<size_t>(i)].parentId;
        i = parent.isEmpty() ? -1 : indexOfId(parent);
    }
    return texts.join(QLatin1Char('\\'));
}

bool FeeTree::add(FeeTreeNode node)
{
    // An empty id is refused because an empty parentId means top level, so no child could ever
    // point to such a node.
    if (node.id.isEmpty() || indexOfId(node.id) >= 0)
        return false;
    if (!node.parentId.isEmpty() && indexOfId(node.parentId) < 0)
        return false;
    nodes.push_back(std::move(node));
    return true;
}

void FeeTree::remove(int index)
{
    if (index < 0 || index >= static_cast<int>(nodes.size()))
        return;
    QStringList gone{nodes[static_cast<size_t>(index)].id};
    // One forward pass finds the whole subtree, grandchildren included, because a child stands
    // behind its parent. Reordering the nodes would leave orphans here.
    for (size_t i = static_cast<size_t>(index) + 1; i < nodes.size(); ++i)
        if (gone.contains(nodes[i].parentId))
            gone.append(nodes[i].id);
    std::erase_if(nodes, [&](const FeeTreeNode& node) { return gone.contains(node.id); });
}

QString RegionTableName(long pricingMode, long currentKind)
{
    if (pricingMode != 1)
        return QStringLiteral("S_DQ");
    switch (currentKind) {
    case 1: case 3: case 5: case 8: case 9: case 11: case 13: case 15:
        return QStringLiteral("S_DQ");
    default:
        return QStringLiteral("S_TDQ");
    }
}

QStringList UserFeeFileNames(const QString& folder)
{
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.fy")});
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    QStringList names;
    for (const QString& file : dir.entryList()) {
        // A name of three characters or fewer would be empty after the cut; "abc.fy" becomes
        // "abc".
        if (file.size() > 3)
            names.append(file.left(file.size() - 3));
    }
    return names;
}

FeeTree BuildFeeTree(db::Connection& mainConnection, const QString& regionTable, const QString& userFolder)
{
    FeeTree tree;
    try {
        db::Recordset records =
            mainConnection.query(QStringLiteral("SELECT * FROM %1 ORDER BY OrderCodeTX").arg(regionTable));
        QString lastFirst;
        QString lastSecond;
        for (; !records.eof(); records.moveNext()) {
            FeeTreeNode node;
            node.code = records.text(QStringLiteral("CoreCode"));
            node.id = node.code;
            node.text = records.text(QStringLiteral("CoreName"));
            const int level = static_cast<int>(records.text(QStringLiteral("OrderCodeTX")).size());
            // With no region of the level above so far, the parent is set to "\n" so that add
            // finds no such node and the build stops. An empty parentId would instead put the
            // region at the top level without any error.
            if (level == 2)
                node.parentId = lastFirst.isEmpty() ? QStringLiteral("\n") : lastFirst;
            else if (level != 1)
                node.parentId = lastSecond.isEmpty() ? QStringLiteral("\n") : lastSecond;
            if (!tree.add(node)) {
                tree.ok = false;
                return tree;
            }
            if (level == 1)
                lastFirst = node.id;
            else if (level == 2)
                lastSecond = node.id;
        }
    } catch (const std::exception&) {
        tree.ok = false;
        return tree;
    }
    // The root goes in before its files, since add would refuse them without it. A region already
    // using the root's key as its code makes this add fail.
    if (!tree.add({kUserFeeRootKey, kUserFeeRootKey, kUserFeeRootText, {}})) {
        tree.ok = false;
        return tree;
    }
    for (const QString& name : UserFeeFileNames(userFolder)) {
        if (!tree.add({kUserFeeRootKey + QLatin1Char('\\') + name, name, name, kUserFeeRootKey})) {
            tree.ok = false;
            return tree;
        }
    }
    return tree;
}

QString CheckUserFeeName(const QString& name)
{
    // A separator would make UserFeeFilePath point into another folder. ".." is refused anywhere
    // in the name, so "a..b" fails too.
    bool bad = name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
               name.contains(QLatin1String("..")) || name == QLatin1String(".");
    for (const QChar ch : name)
        if (ch.category() == QChar::Other_Control)
            bad = true;
    if (bad)
        return QStringLiteral("费用名称不能含有“/”、“\\”、“..”或控制字符！");
    return {};
}

QString UserFeeFilePath(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name + QStringLiteral(".fy"));
}

}  // namespace fees
