/*
 * Lets the user enter new supplementary items, change existing ones and keep a library of reusable
 * rows, using three grid models: m_new, m_old and the library's. The constructor fills the models,
 * then builds the views on them and connects their signals. An edit in a working grid passes
 * through onBeforeEdit() for its choices, RefusedBCText() for the check and AfterBCEdit() for what
 * follows from it. The unit work is changed through the editor when cmdSure_Click() or
 * cmdPutQT_Click() hands the grids over; cancelling drops them, but the library is written however
 * the dialog ends.
 */
#include "editor/dialogs/frmEdit_BC.h"

#include "editor/dialogs/DialogTools.h"
#include "editor/dialogs/SupplementaryRules.h"
#include "editor/entry/SupplementaryItems.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridWidget.h"
#include "storage/PrjWindowInfo.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

namespace B = editor::SupplementaryColumns;

// The blank rows the new-items grid starts with; Enter on its last row appends more.
constexpr int kNewItemRows = 11;

// Shared by the toolbar and the popup menu of the library. The first text of each pair is the key
// that runTool() compares, so a new tool needs a branch there too.
const dialogs::ToolList kLibraryTools = {{"AddBC", "插入"},    {"DelBC", "删除"},  {"MoveUp", "上移"},
                                         {"MoveDown", "下移"}, {"SaveAs", "另存"}, {"GetIn", "调用"}};
const QString kShowLibrary = QStringLiteral("查询补充库(&F)");
// cmdFind_Click() tells the pane's state from the first character of the caption, so this text has
// to start with 关 and the caption for showing must not.
const QString kHideLibrary = QStringLiteral("关闭补充库");
const QString kMoveQuestion = QStringLiteral("确定把补充项目移动到其他项目表中？");


QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // In a QDialog push buttons are auto-default, and Enter could press one of them; here Enter
    // belongs to the grids, where it moves the cursor.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

frmEdit_BC::frmEdit_BC(editor::UserItemsEditor* editor, QWidget* parent, const QString& userDataFolder)
    : UserLibraryDialog(dialogs::UserLibrary::Kind::BC, editor, parent, userDataFolder)
{
    setObjectName(QStringLiteral("frmEdit_BC"));
    setWindowTitle(QStringLiteral("插入补充项目"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    dialogs::SetBCGrid(m_new, kNewItemRows);
    dialogs::SetBCGrid(m_old, 1);
    m_library.read();
    // Without a loaded editor the dialog still opens: the library can be edited, but no existing
    // items are listed.
    if (m_editor && m_editor->isLoaded()) {
        editor::UserItemsEditor* e = m_editor;
        m_pricingMode = e->slotRecord().PricingMode;
        m_system = e->slotRecord().MainSystem();
        // Sheet 0 means that no sheet is shown to list items from, and m_old stays as SetBCGrid
        // laid it out.
        if (const int sheet = e->supplementarySheet())
            dialogs::FillOldBC(e->pages().vsfEdit(sheet), m_old);
    }

    stBC = new QTabWidget(this);
    stBC->setObjectName(QStringLiteral("stBC"));
    vsfNewBC = new grid::GridWidget(&m_new, stBC);
    vsfNewBC->setObjectName(QStringLiteral("vsfNewBC"));
    vsfOldBC = new grid::GridWidget(&m_old, stBC);
    vsfOldBC->setObjectName(QStringLiteral("vsfOldBC"));
    stBC->addTab(vsfNewBC, QStringLiteral("添加新项目"));
    stBC->addTab(vsfOldBC, QStringLiteral("修改已有项目"));

    auto* corner = new QWidget(stBC);
    auto* cornerLayout = new QHBoxLayout(corner);
    cornerLayout->setContentsMargins(0, 0, 0, 0);
    cornerLayout->addWidget(new QLabel(QStringLiteral("系统对应号："), corner));
    cmbLX = new QComboBox(corner);
    cmbLX->setObjectName(QStringLiteral("cmbLX"));
    cmbLX->addItems(dialogs::NormSystemChoices());
    cornerLayout->addWidget(cmbLX);
    cmdSH = button(corner, "cmdSH", QStringLiteral("集中税后"));
    cmdSHClear = button(corner, "cmdSHClear", QStringLiteral("取销税后"));
    cornerLayout->addWidget(cmdSH);
    cornerLayout->addWidget(cmdSHClear);
    stBC->setCornerWidget(corner, Qt::TopRightCorner);

    cmdAdd = button(this, "cmdAdd", QStringLiteral("添加到补充库(&A)"));
    cmdFind = button(this, "cmdFind", kShowLibrary);
    chkSJ = new QCheckBox(QStringLiteral("省价同市场价"), this);
    chkSJ->setObjectName(QStringLiteral("chkSJ"));
    cmdPutQT = button(this, "cmdPutQT", QStringLiteral("导出到其他项目"));
    cmdSure = button(this, "cmdSure", QStringLiteral("确定(&S)"));
    cmdCancel = button(this, "cmdCancel", QStringLiteral("取消(&C)"));
    auto* buttons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cmdAdd, cmdFind, chkSJ, cmdPutQT})
        buttons->addWidget(w);
    buttons->addStretch();
    buttons->addWidget(cmdSure);
    buttons->addWidget(cmdCancel);

    m_libraryPane = new QWidget(this);
    auto* paneLayout = new QVBoxLayout(m_libraryPane);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    const auto run = [this](const QString& key) { runTool(key); };
    barBC = dialogs::makeToolBar(m_libraryPane, QStringLiteral("BandMain"), kLibraryTools, run);
    vsfBCK = new grid::GridWidget(&m_library.grid(), m_libraryPane);
    vsfBCK->setObjectName(QStringLiteral("vsfBCK"));
    popMain = dialogs::makePopup(vsfBCK, kLibraryTools, run);
    paneLayout->addWidget(barBC);
    paneLayout->addWidget(vsfBCK, 1);
    // Hidden at first, in step with the caption kShowLibrary on cmdFind and the height of 380 set
    // below; cmdFind_Click() changes all three together.
    m_libraryPane->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stBC, 3);
    layout->addLayout(buttons);
    layout->addWidget(m_libraryPane, 2);
    cmdPutQT->setVisible(false);
    resize(1000, 380);

    // The export acts on m_old, so its button is shown just while the tab of existing items (index
    // 1) is in front; the first tab starts in front with the button hidden.
    connect(stBC, &QTabWidget::currentChanged, this, [this](int tab) { cmdPutQT->setVisible(tab == 1); });
    connect(cmdSH, &QPushButton::clicked, this, [this] { SetBCTaxKind(true); });
    connect(cmdSHClear, &QPushButton::clicked, this, [this] { SetBCTaxKind(false); });
    connect(cmdAdd, &QPushButton::clicked, this, &frmEdit_BC::cmdAdd_Click);
    connect(cmdFind, &QPushButton::clicked, this, &frmEdit_BC::cmdFind_Click);
    connect(cmdPutQT, &QPushButton::clicked, this, &frmEdit_BC::cmdPutQT_Click);
    connect(cmdSure, &QPushButton::clicked, this, &frmEdit_BC::cmdSure_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connectWorkingGrid(vsfNewBC);
    connectWorkingGrid(vsfOldBC);
    // The library view gets the choice lists but neither the RefusedBCText() check nor
    // AfterBCEdit(): its texts are kept as typed.
    connect(vsfBCK, &grid::GridWidget::beforeEdit, this,
            [this](grid::EditEvent* e) { onBeforeEdit(m_library.grid(), true, e); });
    dialogs::watchEnter(vsfBCK, [this](int row, int col) { onEnter(vsfBCK, row, col); });
    // A double click copies out of the library here, whereas in the working grids it copies into
    // the library.
    connect(vsfBCK, &QAbstractItemView::doubleClicked, this, &frmEdit_BC::takeFromLibrary);
}

frmEdit_BC::~frmEdit_BC()
{
    // A dialog destroyed without being closed still keeps the library.
    writeLibrary();
    // The views point at m_new, m_old and the library's grid, which are members. Qt would delete
    // child widgets in the base destructor, after the members are gone, so the views are deleted
    // here first.
    delete stBC;
    delete m_libraryPane;
}

void frmEdit_BC::connectWorkingGrid(grid::GridWidget* view)
{
    // The handlers below capture this reference. It stays valid because the model is a member of
    // the dialog and the view is deleted before it.
    grid::GridModel& g = *view->grid();
    connect(view, &grid::GridWidget::beforeEdit, this, [this, &g](grid::EditEvent* e) { onBeforeEdit(g, false, e); });
    // A number out of range is refused as typed: the cell keeps its value.
    connect(view, &grid::GridWidget::validateEdit, this, [&g](grid::EditEvent* e) {
        // An edit that is already cancelled is not checked again, which avoids a warning about a
        // text that will not be entered.
        if (e->cancel)
            return;
        if (const QString refused = dialogs::RefusedBCText(g, e->row, e->col, e->text); !refused.isEmpty()) {
            ui::Warning(refused);
            e->cancel = true;
        }
    });
    // The check box is read at each edit, so ticking it later does not by itself change rows that
    // were edited before.
    connect(view, &grid::GridWidget::afterEdit, this,
            [this, &g](int row, int col) { dialogs::AfterBCEdit(g, row, col, chkSJ->isChecked()); });
    dialogs::watchEnter(view, [this, view](int row, int col) { onEnter(view, row, col); });
    // Uses the grid's current row, as cmdAdd_Click() does, and not the index the signal carries.
    connect(view, &QAbstractItemView::doubleClicked, this, [this, &g] { dialogs::AddToLibrary(g, g.row(), m_library.grid()); });
}

bool frmEdit_BC::libraryShown() const
{
    // Asks whether the pane is shown within the dialog; isVisible() would also be false while the
    // dialog itself is not on the screen.
    return m_libraryPane->isVisibleTo(const_cast<frmEdit_BC*>(this));
}

grid::GridModel& frmEdit_BC::shownGrid()
{
    // Any index other than 1 gives the new items.
    return stBC->currentIndex() == 1 ? m_old : m_new;
}

void frmEdit_BC::onBeforeEdit(grid::GridModel& g, bool library, grid::EditEvent* e)
{
    if (e->col == B::Unit) {
        // The lists are set afresh before each edit: the units are chosen for the row being
        // edited, the specialties and types for the unit work's pricing mode, and the types also
        // by whether the grid is the library.
        dialogs::fillUnitList(g, e->row, e->col);
    } else if (e->col == B::Specialty) {
        g.setColComboList(e->col, dialogs::SpecialtyList(m_pricingMode, m_system));
    } else if (e->col == B::Type) {
        g.setColComboList(e->col, dialogs::TypeList(m_pricingMode, library));
    }
}

void frmEdit_BC::onEnter(grid::GridWidget* view, int row, int col)
{
    grid::GridModel& g = *view->grid();
    const dialogs::EnterTarget t = dialogs::EnterTargetOf(dialogs::EnterGrid::Supplementary, g, row, col, g.text(row, col));
    // The row is appended before the target is checked, so that the check below works with the new
    // row count.
    if (t.appendRow)
        g.setRows(g.rows() + 1);
    // A target outside the grid is ignored and the cursor stays, for instance column 2 in a grid
    // of two columns.
    if (t.row >= 1 && t.row < g.rows() && t.col >= 0 && t.col < g.cols())
        g.setCurrentCell(t.row, t.col);
}

void frmEdit_BC::runTool(const QString& key)
{
    grid::GridModel& g = m_library.grid();
    // These are the BC rules: no renumbering, moves of whole rows, and no insertion while no data
    // row is current. No CopiedRow is passed, as this dialog's tools have no copy or paste.
    const dialogs::RowRules rules = m_library.rules();
    dialogs::runTold([&] {
        if (key == QLatin1String("AddBC"))
            dialogs::InsertRow(g, rules);
        else if (key == QLatin1String("DelBC"))
            dialogs::DeleteRow(g, rules);
        else if (key == QLatin1String("MoveUp"))
            dialogs::MoveRow(g, rules, g.row(), 1);
        else if (key == QLatin1String("MoveDown"))
            dialogs::MoveRow(g, rules, g.row(), 2);
        else if (key == QLatin1String("SaveAs"))
            dialogs::SaveGridAs(g, m_library.folder(), m_library.fileName());
        else if (key == QLatin1String("GetIn"))
            dialogs::LoadGridFrom(g, m_library.folder(), m_library.fileName());
    });
}

void frmEdit_BC::SetBCTaxKind(bool afterTax)
{
    try {
        dialogs::SetBCTaxKind(shownGrid(), afterTax);
    } catch (const std::exception&) {
    }
}

void frmEdit_BC::cmdAdd_Click()
{
    grid::GridModel& g = shownGrid();
    // The returned row is not used: when the item has no name or the library has no blank row,
    // nothing is added and no message appears.
    dialogs::AddToLibrary(g, g.row(), m_library.grid());
}

void frmEdit_BC::cmdFind_Click()
{
    // The caption serves as the state: if it begins with 关 the pane is open and this click closes
    // it.
    const bool show = !cmdFind->text().startsWith(QStringLiteral("关"));
    m_libraryPane->setVisible(show);
    cmdFind->setText(show ? kHideLibrary : QStringLiteral("查询补充库"));
    resize(width(), show ? 680 : 380);
}

void frmEdit_BC::takeFromLibrary()
{
    const grid::GridModel& lib = m_library.grid();
    const int from = lib.row();
    if (from < 1 || from >= lib.rows())
        return;
    // The item goes into the current row of the new items and replaces its texts. Without a valid
    // current row it goes into row 1, and the second test below stops a grid that has no row 1.
    int to = m_new.row();
    if (to < 1 || to >= m_new.rows())
        to = 1;
    if (to >= m_new.rows())
        return;
    // Column 0 is left out, and the narrower grid sets the limit: with 12 and 10 columns, columns
    // 1 to 9 are copied.
    const int last = std::min(m_new.cols(), lib.cols());
    for (int c = 1; c < last; ++c)
        m_new.setText(to, c, lib.text(from, c));
}

void frmEdit_BC::cmdSure_Click()
{
    // Both grids are handed over whichever tab is in front; the flag is true when it is the tab of
    // new items. Without a loaded editor the dialog just closes.
    if (m_editor && m_editor->isLoaded())
        m_editor->putSupplementaryItems(m_new, m_old, stBC->currentIndex() == 0);
    // Leads to done(), which writes the library.
    accept();
}

void frmEdit_BC::cmdPutQT_Click()
{
    // Answering no leaves the dialog open with its grids unchanged.
    if (!ui::AskYesNo(kMoveQuestion, ui::kProductTitle))
        return;
    // m_old is passed with the changes made in this dialog. Rows typed into m_new are not handed
    // over and are gone once the dialog closes.
    if (m_editor && m_editor->isLoaded())
        m_editor->moveSupplementaryItems(m_old);
    accept();
}
