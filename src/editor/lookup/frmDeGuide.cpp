/*
 * Shows a chapter tree above a norm list and passes the chosen norm on to the served editor or to
 * the reverse-lookup dialog. Connection, system id and names arrive as properties and must be set
 * before the first show, because that is when load() reads them. A new tree row filters the norms
 * already held in m_list, while the find box queries the database again. Toolbar buttons reach
 * their handlers through onTool by key, and the list actions work on the current row of m_list.
 */
#include "editor/lookup/frmDeGuide.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include "editor/lookup/frmEdit_FindQD.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridWidget.h"
#include "editor/sheets/BusyPointer.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

namespace L = lookup::GuideListColumns;

namespace {

const QString kFindQD = QStringLiteral("frmEdit_FindQD");
const QString kQueryFailed = QStringLiteral("查询失败!");

// The one reverse-lookup dialog: the catalog's when the program has one, else our own.
frmEdit_FindQD* findQDDialog()
{
    if (editor::hasWindow(kFindQD))
        return qobject_cast<frmEdit_FindQD*>(editor::loadWindow(kFindQD));
    // QPointer becomes null when the dialog is destroyed, so the next call builds a new one
    // instead of returning a dangling pointer. A dialog that was merely closed and still exists is
    // reused.
    static QPointer<frmEdit_FindQD> own;
    if (!own)
        own = new frmEdit_FindQD;
    return own;
}

}  // namespace

frmDeGuide::frmDeGuide(lookup::LookupEditor* editor, QWidget* parent)
    : QWidget(parent), m_editor(editor ? editor : lookup::ActiveLookupEditor())
{
    setObjectName(QStringLiteral("frmDeGuide"));
    setWindowTitle(QStringLiteral("定额查询"));

    barDE = new QToolBar(this);
    barDE->setObjectName(QStringLiteral("Band1"));
    addTool(QStringLiteral("miETag"), QStringLiteral("顺序查找"));
    addTool(QStringLiteral("miEFindNext"), QStringLiteral("查找"));
    miEFind = new QLineEdit(barDE);
    miEFind->setObjectName(QStringLiteral("miEFind"));
    miEFind->setToolTip(QStringLiteral("输入定额名称查询"));
    miEFind->setMaximumWidth(140);
    miEFind->installEventFilter(this);
    barDE->addWidget(miEFind);
    addTool(QStringLiteral("miEFindQD"), QStringLiteral("反查清单"), QStringLiteral("反查定额所属清单"));

    m_tree.setCols(lookup::kTreeColumns);
    m_tree.setRows(0);
    // With no fixed rows, row 0 of the tree is a real chapter. The list differs: its norms start
    // at row 1, which is why the row checks below use 0 for the tree and 1 for the list.
    m_tree.setFixedRows(0);
    m_tree.setFixedCols(0);
    lookup::SetmsgDMHead(m_list, m_baseName, m_coreName);
    picDM = new QSplitter(Qt::Vertical, this);
    picDM->setObjectName(QStringLiteral("picDM"));
    vsgDMSY = new grid::GridWidget(&m_tree, picDM);
    vsgDMSY->setObjectName(QStringLiteral("vsgDMSY"));
    vsgDMSY->setEditTriggers(QAbstractItemView::NoEditTriggers);
    msgDM = new grid::GridWidget(&m_list, picDM);
    msgDM->setObjectName(QStringLiteral("msgDM"));
    msgDM->setEditTriggers(QAbstractItemView::NoEditTriggers);
    picDM->addWidget(vsgDMSY);
    picDM->addWidget(msgDM);
    picDM->setStretchFactor(0, 2);
    picDM->setStretchFactor(1, 3);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(barDE);
    layout->addWidget(picDM, 1);

    connect(vsgDMSY, &grid::GridWidget::rowColChange, this, [this](int row, int) { onTreeRowChange(row); });
    connect(msgDM, &QAbstractItemView::doubleClicked, this, [this] { PutDEToEdit(); });
}

QAction* frmDeGuide::addTool(const QString& key, const QString& caption, const QString& tip)
{
    QAction* a = barDE->addAction(caption);
    a->setObjectName(key);
    if (!tip.isEmpty())
        a->setToolTip(tip);
    m_tools.insert(key, a);
    // The key is captured by value because the reference parameter is gone by the time the action
    // fires.
    connect(a, &QAction::triggered, this, [this, key] { onTool(key); });
    return a;
}

lookup::NormTreeKind frmDeGuide::treeKind() const
{
    // The tree follows the main norm system of the unit work served.
    long system = m_systemId;
    // slotRecord() is read only once the editor is loaded. With m_systemId 3 and InfoCode[27] at 7
    // the tree follows 7; with InfoCode[27] at 0, or no loaded editor, it follows 3.
    if (lookup::LookupEditor* editor = m_editor.get(); editor && editor->isLoaded() && editor->slotRecord().InfoCode[27] > 0)
        system = editor->slotRecord().InfoCode[27];
    return lookup::TreeKindOf(system);
}

void frmDeGuide::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_loaded)
        load();
}

void frmDeGuide::load()
{
    // Set before any work, so a load that fails or finds no open connection is not repeated by
    // later show events.
    m_loaded = true;
    // The constructor laid out this head while both names were still empty; by now the properties
    // can hold their values.
    lookup::SetmsgDMHead(m_list, m_baseName, m_coreName);
    if (!m_conn || !m_conn->isOpen())
        return;
    try {
        lookup::FillNormTree(m_tree, *m_conn, treeKind());
    } catch (const std::exception&) {
        // the tree keeps what was read
    }
    FillDMTomsgDM(QString());
}

void frmDeGuide::FillDMTomsgDM(const QString& name)
{
    if (!m_conn || !m_conn->isOpen())
        return;
    try {
        lookup::FillDMTomsgDM(m_list, *m_conn, treeKind() == lookup::NormTreeKind::GuideIndex ? 5 : 0, name, m_baseName,
                              m_coreName);
    } catch (const std::exception&) {
        // the list keeps what was read
    }
}

void frmDeGuide::refillFromFindBox()
{
    BusyPointer busy;
    try {
        if (!m_conn || !m_conn->isOpen())
            return;
        lookup::FillDMTomsgDM(m_list, *m_conn, treeKind() == lookup::NormTreeKind::GuideIndex ? 5 : 0, miEFind->text(),
                              m_baseName, m_coreName);
    } catch (const std::exception&) {
        // The user asked for this query, so its failure is reported, whereas FillDMTomsgDM keeps
        // silent about the same failure.
        ui::Warning(kQueryFailed);
    }
}

void frmDeGuide::onTreeRowChange(int row)
{
    // Skipping the row already handled avoids a second filter pass when SetposDE calls in after
    // the view has signalled the same change.
    if (row < 0 || row == m_treeRow)
        return;
    m_treeRow = row;
    try {
        // While the find box holds text, the list may contain only the norms matching it. It is
        // refilled without a name first, so that the chapter filter works on the whole list.
        if (!miEFind->text().isEmpty()) {
            miEFind->clear();
            FillDMTomsgDM(QString());
        }
        lookup::FilterByChapter(m_list, m_tree, treeKind(), row);
    } catch (const std::exception&) {
        ui::Warning(QStringLiteral("未定位到定额项！"));
    }
}

void frmDeGuide::SetposDE(const QString& code)
{
    try {
        const lookup::NormPosition pos = lookup::LocateNorm(m_list, m_tree, treeKind(), code);
        if (pos.listRow < 0 || pos.treeRow < 0)
            return;
        m_tree.setCurrentCell(pos.treeRow, 0);
        // Called directly so that the chapter filter is in place before the scrolling below,
        // whether or not setCurrentCell made the view signal the change. If it did, the call
        // returns at once.
        onTreeRowChange(pos.treeRow);
        if (pos.treeRow > 0) {
            const int parent = m_tree.outlineParent(pos.treeRow);
            // A row under a collapsed parent could not be seen, so the parent is opened before
            // scrolling.
            if (parent >= 0 && m_tree.isCollapsed(parent))
                m_tree.setCollapsed(parent, false);
            // Leaves up to three rows of context above the chapter: row 10 puts row 7 on top,
            // while row 3 goes to the top itself.
            vsgDMSY->setTopRow(pos.treeRow < 4 ? pos.treeRow : pos.treeRow - 3);
            msgDM->setTopRow(pos.listRow);
            m_list.setCurrentCell(pos.listRow, L::Code);
        }
    } catch (const std::exception& e) {
        ui::Warning(QString::fromUtf8(e.what()));
    }
}

void frmDeGuide::ShowFindCJ(int kind, const QString& text)
{
    const int row = lookup::ShowFindCJ(m_list, kind, text);
    // Only kind 1 moves the list to the hit, and a result of 0 or less counts as no hit.
    if (kind == 1 && row > 0) {
        msgDM->setTopRow(row);
        m_list.setCurrentCell(row, L::Code);
    }
}

void frmDeGuide::PutDEToEdit()
{
    lookup::LookupEditor* editor = m_editor.get();
    const int r = m_list.row();
    // Row 0 and rows past the end carry no norm, and an empty code would give the editor nothing
    // to look up.
    if (!editor || !editor->isLoaded() || r < 1 || r >= m_list.rows() || m_list.text(r, L::Code).isEmpty())
        return;
    try {
        editor->AutoFillDeInfo(m_list.text(r, L::Code), m_systemId);
        // Reached only when the fill did not throw, so a failed fill leaves the numbering as it
        // was.
        editor->RefreshXH();
    } catch (const std::exception&) {
        // the editor tells its own failures
    }
}

void frmDeGuide::FindBillsOfCurrentNorm()
{
    try {
        // With no norm chosen yet, the first one is taken. A list holding just its heading gives
        // an empty code, and the dialog still opens.
        if (m_list.row() < 1 && m_list.rows() > 1)
            m_list.setCurrentCell(1, L::Code);
        const int r = m_list.row();
        const QString code = r >= 1 && r < m_list.rows() ? m_list.text(r, L::Code) : QString();
        frmEdit_FindQD* dialog = findQDDialog();
        dialog->txtDECode->setText(lookup::ReverseLookupText(m_systemId, code));
        // The search runs before the dialog is shown; if it throws, the user gets the warning and
        // show() is not reached.
        dialog->cmdFind_Click();
        modFuction::SetFormTopmost(dialog);
        dialog->show();
        dialog->raise();
    } catch (const std::exception&) {
        ui::Warning(kQueryFailed);
    }
}

void frmDeGuide::onTool(const QString& key)
{
    if (key == QLatin1String("miEFindNext"))
        refillFromFindBox();
    else if (key == QLatin1String("miEFindQD"))
        FindBillsOfCurrentNorm();
}

bool frmDeGuide::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == miEFind && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            refillFromFindBox();
            // Returning true consumes the key, so neither the line edit nor its parents act on
            // Enter as well.
            return true;
        }
        // Escape gives the keyboard back to the sheet the guide serves.
        if (key->key() == Qt::Key_Escape && m_editor) {
            m_editor->focusSheet();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
