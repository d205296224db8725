#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace db {
class Connection;
}

// The tree of everything that has a fee sheet in the fee-file manager: the regions of the region
// table, up to three levels deep, then the node "用户费用" with one child per user fee file.
namespace fees {

inline const QString kUserFeeRootKey = QStringLiteral("UserFY");
inline const QString kUserFeeRootText = QStringLiteral("用户费用");
inline const QString kFeeNameFault = QStringLiteral("请检查费用名称！");

struct FeeTreeNode {
    // The node's place in the tree, unique: a region's code, "UserFY", or for a user fee file
    // "UserFY\" followed by its name, so a file named like a region stands beside it.
    QString id;
    QString code;  // what the manager shows for it: the region code, "UserFY" or the file name
    QString text;
    QString parentId;  // empty for a top-level node
    bool userFile() const { return parentId == kUserFeeRootKey; }
};

struct FeeTree {
    std::vector<FeeTreeNode> nodes;  // in the order they were added
    bool ok = true;                  // false when building stopped ("请检查费用名称！")

    int indexOfId(const QString& id) const;
    // The first node whose code is the given one, in node order; -1 when none.
    int indexOfCode(const QString& code) const;
    // The node's texts from the top down, joined by "\".
    QString fullPath(int index) const;
    // Adds a node; false when its id is taken or its parent is missing.
    bool add(FeeTreeNode node);
    // Removes the node and its children.
    void remove(int index);
};

// The region table: norm mode (pricingMode 1) S_DQ for norm systems 1, 3, 5, 8, 9, 11, 13 and
// 15, S_TDQ for the others; bill mode S_DQ.
QString RegionTableName(long pricingMode, long currentKind);

// The names of the user fee files (".fy", any case) of the folder, without the extension, sorted.
QStringList UserFeeFileNames(const QString& folder);

// Builds the tree: the regions of the table in OrderCodeTX order (a code of length 1 at the top,
// 2 under the last top one, longer under the last second-level one), the user fee root and the
// user fee files. A failure (a database error, a region code that repeats, a third-level region
// before any second-level one) stops the building there: ok is false and the nodes added so far
// stay. The caller shows "请检查费用名称！".
FeeTree BuildFeeTree(db::Connection& mainConnection, const QString& regionTable, const QString& userFolder);

// Whether a name typed for a new user fee file can be a file name of the user fee folder: not
// empty, no "/", "\" or control character, not "." or "..", no "..". Empty when it can; else
// the message to show.
QString CheckUserFeeName(const QString& name);

// "<folder>/<name>.fy".
QString UserFeeFilePath(const QString& folder, const QString& name);

}  // namespace fees
