/*
 * Lets the user tick the unit works of one project in a tree and opens the price collection window
 * on that choice. FromInitialize must come before the first showing, because setVisible then
 * either reuses the running session or has Form_Load build the collection database, and fillTree
 * draws the rows. The choice itself lives in the shared CollectionSession, with m_items holding
 * one tree node per selection row in the same order. Confirming turns the ticks into a filter and
 * passes it on with the database path; cancelling ends the session unless the collection window is
 * loaded.
 */
#include "analysis/prices/frmCjCollectProjectSelect.h"

#include "platform/ui/MessageBox.h"

#include "analysis/prices/PriceCollectionWindows.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/frmProcess.h"
#include "storage/PrjWindowInfo.h"
#include "startup/AppFolders.h"
#include "storage/StorageFolders.h"
#include "storage/modMDI.h"
#include "summary/data/PriceCollectionDb.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMetaObject>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using namespace analysis::prices;

bool collectionLoaded()
{
    // The loaded hook may be unset, which counts as not loaded.
    return windowSeam().loaded && windowSeam().loaded(kCollectionWindow);
}

}  // namespace

frmCjCollectProjectSelect::frmCjCollectProjectSelect(QWidget* parent) : QDialog(parent)
{
    setObjectName(kSelectionWindow);
    setWindowTitle(QStringLiteral("选择要修改的工程"));
    auto* layout = new QVBoxLayout(this);
    VSFTree = new QTreeWidget(this);
    VSFTree->setHeaderHidden(true);
    VSFTree->setColumnCount(1);
    VSFTree->setRootIsDecorated(true);
    VSFTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt sends this signal for changes made by code as well as by the user, which is why m_filling
    // exists.
    connect(VSFTree, &QTreeWidget::itemChanged, this, &frmCjCollectProjectSelect::itemChanged);
    layout->addWidget(VSFTree, 1);
    auto* buttons = new QHBoxLayout;
    cmdTrue = new QPushButton(QStringLiteral("确  定"), this);
    cmdCancel = new QPushButton(QStringLiteral("取  消"), this);
    cmdTrue->setDefault(true);
    connect(cmdTrue, &QPushButton::clicked, this, &frmCjCollectProjectSelect::cmdTrue_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCjCollectProjectSelect::cmdCancel_Click);
    buttons->addStretch();
    buttons->addWidget(cmdTrue);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    resize(360, 480);
}

frmCjCollectProjectSelect::~frmCjCollectProjectSelect() = default;

// Only stores the request; both values are read at the first showing, so a later call has no
// effect on a dialog that has already loaded.
void frmCjCollectProjectSelect::FromInitialize(int prjType, int prjStartRow)
{
    m_prjType = prjType;
    m_startRow = prjStartRow;
}

int frmCjCollectProjectSelect::rowOf(const QTreeWidgetItem* item) const
{
    // The position in m_items is also the row in the session's selection; -1 means the node is not
    // one of them.
    const auto found = std::find(m_items.begin(), m_items.end(), item);
    return found == m_items.end() ? -1 : int(found - m_items.begin());
}

QTreeWidgetItem* frmCjCollectProjectSelect::item(int row) const
{
    return row >= 0 && row < int(m_items.size()) ? m_items[size_t(row)] : nullptr;
}

void frmCjCollectProjectSelect::setVisible(bool visible)
{
    if (visible && !m_loaded) {
        // Set before the work starts, so hiding and showing again never repeats the load, even
        // when it failed.
        m_loaded = true;
        CollectionSession& session = collectionSession();
        // A session is reused when the caller asked for a reselection, or when the loaded
        // collection belongs to the same row and pricing mode. With a collection open for row 5,
        // asking for row 5 in the same mode shows the tree with its ticks kept, while row 8 goes
        // through Form_Load and a new build.
        const bool again = m_reselect || (session.active && collectionLoaded() && session.projectRow == m_startRow
                                          && session.pricingMode == m_prjType);
        // A reselection without an active session is turned away like a failed load. The rejection
        // is queued so that it runs after the showing below has finished.
        if (again ? session.active : Form_Load()) {
            fillTree();
        } else {
            // Nothing to choose from: the window goes again at once.
            QMetaObject::invokeMethod(this, "reject", Qt::QueuedConnection);
        }
    }
    QDialog::setVisible(visible);
}

bool frmCjCollectProjectSelect::closeCollectionOfAnotherRequest()
{
    // The collection of another project is closed first, with its own question about its prices.
    QWidget* collection = windowSeam().loaded ? windowSeam().loaded(kCollectionWindow) : nullptr;
    if (!collection)
        return true;
    // The window may refuse to close. Form_Load then stops before touching the session, so the
    // open collection keeps its data.
    if (!collection->close())
        return false;
    if (windowSeam().unload)
        windowSeam().unload(kCollectionWindow);
    return true;
}

bool frmCjCollectProjectSelect::Form_Load()
{
    if (!closeCollectionOfAnotherRequest())
        return false;
    // Comes only after the old collection has closed, since that window's session is dropped here.
    endCollectionSession();
    CollectionSession& session = collectionSession();
    // Any type other than kNormPricing is treated as bill pricing.
    session.pricingMode = m_prjType == kNormPricing ? kNormPricing : kBillPricing;
    session.projectRow = m_startRow;
    session.indexFile = session.pricingMode == kNormPricing ? modStart::ProjectIndex.Norm : modStart::ProjectIndex.Bill;
    grid::GridModel index;
    if (!QFileInfo(session.indexFile).isFile() || !grid::GridFile::load(session.indexFile, index)) {
        endCollectionSession();
        return false;
    }
    session.selection.load(index, m_startRow);
    // A start row that yields no selectable rows ends the session again, and the dialog
    // disappears.
    if (session.selection.count() == 0) {
        endCollectionSession();
        return false;
    }
    session.projectFolder = QDir::cleanPath(index.text(m_startRow, summary::IndexCol::Path));
    session.projectName = index.text(m_startRow, summary::IndexCol::Name);
    session.databasePath = summary::summaryDbPath(session.projectFolder);

    // The source points at the local index and its callbacks refer to this dialog and the progress
    // window, so it must not be kept beyond this function.
    summary::CollectionSource source;
    source.index = &index;
    // The range covers the whole selection, whatever is ticked: the database is built before the
    // tree appears, and the ticks act only later through the filter.
    source.range.first = m_startRow;
    source.range.last = session.selection.lastIndexRow();
    source.range.calling = m_startRow;
    source.range.projectFolder = session.projectFolder;
    source.range.projectName = session.projectName;
    source.mode = session.pricingMode == kNormPricing ? summary::CollectMode::Norm : summary::CollectMode::Bill;
    source.scratchFolder = storage::MVempPath();
    source.resetScratch = [this] { modMDI::ResetTempFolder(this); };
    source.unpack = [this](const QString& file, const QString& target, const QStringList& pages) {
        return modMDI::UnpackPrjFile(file, target, this, pages);
    };
    ui::frmProcess& process = ui::frmProcess::instance();
    source.progress = [&process](int value, int maximum, const QString& caption) {
        // A new caption marks a new phase, and only then is the maximum passed on. A second call
        // with the same caption but a maximum of 20 instead of 10 moves the value and leaves the
        // 10 in place.
        if (process.tip() != caption) {
            process.SetTip(caption, 1);
            process.SetProcess(maximum);
        }
        process.ProcessValue(value);
    };
    source.hideProgress = [&process] { process.SetTip(QString()); };
    summary::BuildCollectionDb(source);
    process.SetTip(QString());
    // The window opens on whatever was built, as on a partial database.
    session.active = true;
    return true;
}

void frmCjCollectProjectSelect::fillTree()
{
    const ProjectSelection& selection = collectionSession().selection;
    // Keeps itemChanged from acting while m_items is incomplete.
    m_filling = true;
    VSFTree->clear();
    m_items.clear();
    for (const SelectionRow& row : selection.rows()) {
        auto* node = new QTreeWidgetItem;
        node->setText(0, row.name);
        node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        node->setCheckState(0, row.checked ? Qt::Checked : Qt::Unchecked);
        if (row.hasChildren) {
            QFont bold = node->font(0);
            bold.setBold(true);
            node->setFont(0, bold);
        }
        // A parent has to come before its children in the rows, because its node is looked up in
        // the list built so far. Parents -1, 0, 0, 2 give one top node with two children, and the
        // fourth row hangs under the third.
        if (row.parent >= 0)
            m_items[size_t(row.parent)]->addChild(node);
        else
            VSFTree->addTopLevelItem(node);
        m_items.push_back(node);
    }
    VSFTree->expandAll();
    m_filling = false;
}

void frmCjCollectProjectSelect::itemChanged(QTreeWidgetItem* changed, int column)
{
    if (m_filling || column != 0)
        return;
    ProjectSelection& selection = collectionSession().selection;
    // The selection decides what a tick means for other rows; the tree is then redrawn from it.
    selection.setChecked(rowOf(changed), changed->checkState(0) == Qt::Checked);
    // The descendants follow; the parents never change.
    m_filling = true;
    // Each setCheckState would call this slot again, hence the guard around the loop. Indexing by
    // r relies on fillTree having added exactly one node per row.
    for (int r = 0; r < selection.count(); ++r)
        m_items[size_t(r)]->setCheckState(0, selection.rows()[size_t(r)].checked ? Qt::Checked : Qt::Unchecked);
    m_filling = false;
}

void frmCjCollectProjectSelect::cmdTrue_Click()
{
    CollectionSession& session = collectionSession();
    if (!session.active)
        return;
    // Taken from the session's selection, not from the tree, which itemChanged keeps in step.
    const QString filter = session.selection.BuildIdFilter();
    hide();
    WindowSeam& seam = windowSeam();
    QWidget* collection = nullptr;
    if (windowThere(kCollectionWindow) && seam.load)
        collection = seam.load(kCollectionWindow);
    if (collection) {
        // Both slots are called by name, so renaming them or changing the QString parameters still
        // compiles but fails at run time. The direct calls run in order: the path and filter are
        // set before ShowCJ starts.
        QMetaObject::invokeMethod(collection, "SetDBInfo", Qt::DirectConnection, Q_ARG(QString, session.databasePath),
                                  Q_ARG(QString, filter));
        QMetaObject::invokeMethod(collection, "ShowCJ", Qt::DirectConnection);
        if (!collection->isVisible() && seam.showModeless)
            // Over the main window, so that it stays above it when a dialog or box of the main
            // window closes; the project tree that asked may go away meanwhile.
            seam.showModeless(kCollectionWindow, ui::messageParent() ? ui::messageParent() : parentWidget());
    }
    accept();
}

void frmCjCollectProjectSelect::cmdCancel_Click()
{
    reject();
}

void frmCjCollectProjectSelect::reject()
{
    // Cancel, Escape and the close box: with the collection open the window only goes, its
    // choice kept; at the first showing the collection ends here (the database built stays in
    // the project folder).
    if (!collectionLoaded())
        endCollectionSession();
    QDialog::reject();
}
