/*
 * Lets the user gather several reports in order and choose how they are to be put out. m_choice
 * holds the state: the move buttons and double clicks change it, then showLists brings both grids
 * into line with it, while the grids themselves supply just the cursor, the selection and the
 * clicked row. load has to run before the dialog is shown, to fill the offer. finish turns the
 * choice into the form state, print kind and code list that the caller reads once the dialog has
 * closed.
 */
#include "print/window/frmPrint_DB.h"

#include "foundation/AppError.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"
#include "reports/ReportInputs.h"
#include "reports/ReportsOwner.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kRowHeight = 300;  // twips

// Leaves a grid with its heading row alone. Column 0 carries the report number out of sight and
// column 1 the name, the layout showLists writes to.
void prepareList(grid::GridModel& g, const QString& heading)
{
    g = grid::GridModel();
    g.setCols(2);
    g.setRows(1);
    g.setFixedRows(1);
    g.setFixedCols(0);
    g.setEditable(false);
    g.setColWidth(0, 0);
    g.setColHidden(0, true);
    g.setColWidth(1, 3600);
    g.setText(0, 1, heading);
    g.setFixedAlignment(1, grid::Alignment::CenterCenter);
}

grid::GridWidget* listView(grid::GridModel* g, const char* name, QWidget* parent)
{
    auto* view = new grid::GridWidget(g, parent);
    view->setObjectName(QString::fromLatin1(name));
    view->verticalHeader()->hide();
    // The name column takes up whatever width the view has, beyond its own 3600 twips.
    view->horizontalHeader()->setStretchLastSection(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setMinimumSize(240, 320);
    return view;
}

}  // namespace

frmPrint_DB::frmPrint_DB(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrint_DB"));
    setWindowTitle(QStringLiteral("多表打印"));
    prepareList(m_source, QStringLiteral("原始报表"));
    prepareList(m_target, QStringLiteral("打印报表"));
    vsgSource = listView(&m_source, "vsgSource", this);
    vsgTarger = listView(&m_target, "vsgTarger", this);

    auto button = [this](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then
        // press one of them.
        b->setAutoDefault(false);
        return b;
    };
    goldBY = button(QStringLiteral("->"), "goldBY");
    goldBAY = button(QStringLiteral(">>"), "goldBAY");
    goldBZ = button(QStringLiteral("<-"), "goldBZ");
    goldBAZ = button(QStringLiteral("<<"), "goldBAZ");
    goldBPre = button(QStringLiteral("预览"), "goldBPre");
    goldBExcel = button(QStringLiteral("输出到Excel"), "goldBExcel");
    goldBWps = button(QStringLiteral("输出到WPS表格"), "goldBWps");
    goldBWord = button(QStringLiteral("输出到Word"), "goldBWord");
    goldBCancel = button(QStringLiteral("取消"), "goldBCancel");
    goldBWps->hide();
    goldBWord->hide();
    optD = new QRadioButton(QStringLiteral("单独表打印"), this);
    optD->setObjectName(QStringLiteral("optD"));
    optL = new QRadioButton(QStringLiteral("连续表打印"), this);
    optL->setObjectName(QStringLiteral("optL"));
    optD->setChecked(true);

    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    for (QPushButton* b : {goldBY, goldBAY, goldBZ, goldBAZ})
        moves->addWidget(b);
    moves->addStretch(1);
    auto* lists = new QHBoxLayout;
    lists->addWidget(vsgSource, 1);
    lists->addLayout(moves);
    lists->addWidget(vsgTarger, 1);
    auto* mode = new QGroupBox(QStringLiteral("打印方式"), this);
    // Adding the two radio buttons to this layout makes the group box their parent. Sharing a
    // parent is what makes them exclude each other.
    auto* modeLayout = new QHBoxLayout(mode);
    modeLayout->addWidget(optD);
    modeLayout->addWidget(optL);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(mode);
    bottom->addStretch(1);
    for (QPushButton* b : {goldBPre, goldBExcel, goldBWps, goldBWord, goldBCancel})
        bottom->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(bottom);

    connect(goldBY, &QPushButton::clicked, this, &frmPrint_DB::goldBY_Click);
    connect(goldBAY, &QPushButton::clicked, this, &frmPrint_DB::goldBAY_Click);
    connect(goldBZ, &QPushButton::clicked, this, &frmPrint_DB::goldBZ_Click);
    connect(goldBAZ, &QPushButton::clicked, this, &frmPrint_DB::goldBAZ_Click);
    connect(goldBPre, &QPushButton::clicked, this, &frmPrint_DB::goldBPre_Click);
    connect(goldBExcel, &QPushButton::clicked, this, &frmPrint_DB::goldBExcel_Click);
    connect(goldBWps, &QPushButton::clicked, this, &frmPrint_DB::goldBWps_Click);
    connect(goldBCancel, &QPushButton::clicked, this, &frmPrint_DB::goldBCancel_Click);
    connect(vsgSource, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& cell) { sourceDoubleClicked(vsgSource->tableModel()->gridRow(cell)); });
    connect(vsgTarger, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& cell) { targetDoubleClicked(vsgTarger->tableModel()->gridRow(cell)); });

    // The outputs the choice can go to: a button whose output is not there stays disabled.
    const reports::OutputHooks& hooks = reports::outputHooks();
    // The hooks are looked at once, while the dialog is built, so one that is set later does not
    // enable its button here.
    goldBPre->setEnabled(bool(hooks.preview));
    goldBExcel->setEnabled(bool(hooks.exportExcel));
    goldBWps->setEnabled(bool(hooks.exportWps));
    showLists();
    resize(640, 460);
}

// Both views point at grids that are members, and members are destroyed before the base class
// deletes its child widgets; hence the views are deleted by hand.
frmPrint_DB::~frmPrint_DB()
{
    delete vsgSource;
    delete vsgTarger;
}

bool frmPrint_DB::load(reports::ReportsOwner& owner)
{
    m_printKind = QStringLiteral("D");
    // Closing the window or pressing Escape does not pass through finish, so the state has to read
    // as cancelled from the start.
    m_formState = QStringLiteral("Cancel");
    try {
        m_choice = reports::ReportChoice(reports::offeredReports(owner.reportInputs().workFolder));
    } catch (const std::exception& e) {
        // An empty choice makes sure that no reports from an earlier load remain on offer after a
        // failure.
        m_choice = reports::ReportChoice();
        showLists();
        ui::Warning(errorDescription(e), ui::kShortTitle);
        return false;
    }
    showLists();
    return true;
}

// Grid rows are one higher than the indexes of m_choice, because row 0 is the heading: source 2
// stands in row 3.
void frmPrint_DB::showLists()
{
    const int sources = m_choice.sourceCount();
    if (m_source.rows() != sources + 1) {
        m_source.setRows(sources + 1);
        for (int s = 0; s < sources; ++s) {
            m_source.setText(s + 1, 0, m_choice.source(s).number);
            m_source.setText(s + 1, 1, m_choice.source(s).name);
        }
    }
    // A report that is not to be shown is hidden and keeps its row, so the step from grid row to
    // source index stays a plain minus one however many have been moved.
    for (int s = 0; s < sources; ++s) {
        m_source.setRowHeight(s + 1, kRowHeight);
        m_source.setRowHidden(s + 1, !m_choice.isShown(s));
    }
    if (sources > 0)
        m_source.setBackColor(grid::CellRange(1, 0, sources, 1), Qt::white);
    const int targets = m_choice.targetCount();
    // The target rows are written anew each time, in the order m_choice holds them. The row data
    // keeps the grid row of the source: a target taken from source 2 gets 3.
    m_target.setRows(targets + 1);
    for (int t = 0; t < targets; ++t) {
        m_target.setText(t + 1, 0, m_choice.target(t).number);
        m_target.setText(t + 1, 1, m_choice.target(t).name);
        m_target.setRowData(t + 1, m_choice.targetSource(t) + 1);
        m_target.setRowHeight(t + 1, kRowHeight);
    }
    goldBZ->setEnabled(m_choice.canMoveBack());
    goldBAZ->setEnabled(m_choice.canMoveBack());
}

// Takes the rows from the cursor to the other end of the selection. The ends are passed on
// unsorted: a cursor at row 4 with the selection ending at row 2 gives indexes 3 and 1. On the
// heading nothing is moved.
void frmPrint_DB::goldBY_Click()
{
    const int cursor = m_source.row();
    if (cursor < 1)
        return;
    m_choice.moveSelection(cursor - 1, m_source.rowSel() - 1);
    showLists();
}

void frmPrint_DB::goldBAY_Click()
{
    m_choice.moveAll();
    showLists();
}

// Sends back the cursor row alone, whatever the selection covers.
void frmPrint_DB::goldBZ_Click()
{
    const int cursor = m_target.row();
    if (cursor < 1)
        return;
    m_choice.moveBack(cursor - 1);
    showLists();
}

void frmPrint_DB::goldBAZ_Click()
{
    m_choice.moveAllBack();
    showLists();
}

// Goes by the row that was clicked, not by the cursor, and ignores the heading.
void frmPrint_DB::sourceDoubleClicked(int row)
{
    if (row < 1)
        return;
    m_choice.moveOne(row - 1);
    showLists();
}

void frmPrint_DB::targetDoubleClicked(int row)
{
    if (row < 1)
        return;
    m_choice.moveBack(row - 1);
    showLists();
}

// Without a result the user is told to choose a report and the dialog stays open with its state
// untouched. Otherwise the results are stored before the dialog closes, as the caller reads them
// afterwards: reports 3 and 7 give the code list "3;7;". A cancel leaves the code list alone.
void frmPrint_DB::finish(reports::ReportChoice::Finish how)
{
    const std::optional<reports::ReportChoice::Result> result = m_choice.finish(how, optL->isChecked());
    if (!result) {
        ui::MsgBox(QStringLiteral("请选择打印的报表！"), ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
        return;
    }
    m_formState = result->state;
    m_printKind = result->printKind;
    if (how != reports::ReportChoice::Finish::Cancel)
        m_codeArray = result->codeArray;
    if (how == reports::ReportChoice::Finish::Cancel)
        reject();
    else
        accept();
}

// These slots produce no output themselves; they record which one was asked for and close the
// dialog.
void frmPrint_DB::goldBPre_Click() { finish(reports::ReportChoice::Finish::Preview); }
void frmPrint_DB::goldBExcel_Click() { finish(reports::ReportChoice::Finish::Excel); }
void frmPrint_DB::goldBWps_Click() { finish(reports::ReportChoice::Finish::Wps); }
void frmPrint_DB::goldBCancel_Click() { finish(reports::ReportChoice::Finish::Cancel); }
