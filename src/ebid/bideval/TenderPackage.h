#pragma once
#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>

namespace grid {
class GridModel;
}

// A tender package (.qdz) read for the editor's tender import: unpacked into a scratch folder of
// its own, its Access database read into a working copy, its project tree from h_ProjectOrg, and
// per unit work its sub-item bills with their quotas and its measure bills.
namespace bideval {

// A record of h_ProjectOrg as a node of the package's tree.
struct TenderNode {
    qint64 id = 0;
    qint64 treeId = -1;  // -1 a root; 0 a node under the record of ID 1; else the parent's ID
    QString title;
    int depth = 0;       // set by tenderTree: 0 for a root
};

// The nodes in tree order, every parent before its children and siblings in the order given,
// whatever order the records come in. A node whose parent is not among them (or that hangs in a
// loop) is shown at the top.
QList<TenderNode> tenderTree(const QList<TenderNode>& records);

// A row of the bill or measure list: a bill (numbered from 1) or a quota under it (no number).
struct TenderRow {
    int number = 0;  // 0 on a quota row
    QString code;
    QString name;
    QString unit;
    double quantity = 0;
};

}  // namespace bideval

// A list of rows grows by moving its rows bit for bit.
Q_DECLARE_TYPEINFO(bideval::TenderRow, Q_RELOCATABLE_TYPE);

namespace bideval {

class TenderPackage {
public:
    TenderPackage();
    ~TenderPackage();
    TenderPackage(TenderPackage&&) noexcept;
    TenderPackage& operator=(TenderPackage&&) noexcept;

    // Unpacks and reads the package. False with a message naming the file when it is not a sound
    // package, its database is not an Access file or has no h_ProjectOrg; the object is then as
    // it was before.
    bool open(const QString& path, QString* error);
    bool isOpen() const;
    QString path() const;

    // The records of h_ProjectOrg in tree order.
    QList<TenderNode> nodes() const;
    // The sub-item bills of the unit work (TreeID, bFlag 0), each followed by its quotas (bFlag 2).
    QList<TenderRow> bills(qint64 unitWorkId) const;
    // The measure bills (bFlag 3) under the unit work's measure header (h_ProjectCS.dtTreeID).
    QList<TenderRow> measures(qint64 unitWorkId) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The list grids of the dialog: the bill list (ten columns, the last five hidden) and the
// measure list (five columns), each a header row and one row per TenderRow.
void InitQDList(grid::GridModel& list);
void InitCSList(grid::GridModel& list);
void fillList(grid::GridModel& list, const QList<TenderRow>& rows);

}  // namespace bideval
