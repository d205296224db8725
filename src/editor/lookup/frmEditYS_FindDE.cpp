/*
 * Browses norms in three stacked panes: the list, the consumption of one norm, and its help
 * information. m_view names the pane, and onTool is the hub that changes it, refills the detail
 * panes and starts searches, marks and imports. The current row of m_list is the shared state:
 * both detail panes are filled from it, even while the list is hidden. load() runs at the first
 * show and needs the connection and m_in by then; it also picks the editor that receives norms.
 * When that editor is destroyed, the widget detaches from the command bars and deletes itself.
 */
#include "editor/lookup/frmEditYS_FindDE.h"

#include <QAction>
#include <QActionGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/entry/NormFollowUps.h"
#include "editor/lookup/NormDetails.h"
#include "editor/sheets/EditorEnvironment.h"
#include "foundation/CheckedNumber.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridWidget.h"
#include "platform/system/DesktopOpen.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"
#include "storage/StorageFolders.h"

namespace C = lookup::DMColumns;

namespace {

const QString kFindDialog = QStringLiteral("frmManagerDE_Find");
constexpr int kTreeWidth = 3000;  // twips

// A failure while a tool is handled: its description in a warning box.
template <class Action>
void guarded(Action&& action)
{
    try {
        // A return inside the action leaves just the action, not the method that called guarded.
        // Exceptions not derived from std::exception still pass through.
        action();
    } catch (const std::exception& e) {
        ui::Warning(QString::fromUtf8(e.what()));
    }
}

}  // namespace

frmEditYS_FindDE::frmEditYS_FindDE(lookup::LookupEditor* editor, QWidget* parent) : QWidget(parent), m_given(editor)
{
    setObjectName(QStringLiteral("frmEditYS_FindDE"));
    setWindowTitle(QStringLiteral("定额查询"));
    resize(px(8835), px(5595));

    barFind = new QToolBar(this);
    barFind->setObjectName(QStringLiteral("toolDE"));
    addTool(barFind, QStringLiteral("DS_Up"), QStringLiteral("▲"), QStringLiteral("上移一项"));
    addTool(barFind, QStringLiteral("DS_Down"), QStringLiteral("▼"), QStringLiteral("下移一项"));
    addTool(barFind, QStringLiteral("DE_ChangeChart"), QStringLiteral("换章"), QString())->setCheckable(true);
    addTool(barFind, QStringLiteral("DE_HM"), QStringLiteral("全部换算"), QStringLiteral("浏览全部换算"))->setEnabled(false);
    addTool(barFind, QStringLiteral("DE_Find"), QStringLiteral("查找"), QStringLiteral("查找匹配定额"));
    addTool(barFind, QStringLiteral("DE_FindAll"), QStringLiteral("集中查询"), QStringLiteral("查找所有类似匹配的定额名称"));
    m_findText = new QLineEdit(barFind);
    m_findText->setObjectName(QStringLiteral("DE_FindText"));
    m_findText->setMaximumWidth(px(1500));
    // The filter gives the box its search-as-you-type and Enter handling, both in eventFilter.
    m_findText->installEventFilter(this);
    barFind->addWidget(m_findText);
    addTool(barFind, QStringLiteral("DE_Tag"), QStringLiteral("标记"), QStringLiteral("标记当前项"));
    addTool(barFind, QStringLiteral("DE_ClearTag"), QStringLiteral("清除"), QStringLiteral("取消所有标记项"));
    addTool(barFind, QStringLiteral("DE_Call"), QStringLiteral("导入"), QStringLiteral("导入编制区"));
    for (const char* key : {"DE_DM", "DE_DS", "DE_GZNR"}) {
        static const QHash<QString, QString> captions = {{QStringLiteral("DE_DM"), QStringLiteral("定额名称")},
                                                         {QStringLiteral("DE_DS"), QStringLiteral("定额数据")},
                                                         {QStringLiteral("DE_GZNR"), QStringLiteral("定额信息")}};
        // The part after "DE_" is the value m_view takes: "DE_GZNR" stands for the view "GZNR".
        // onTool cuts the prefix off and switchView puts it back, so keys and view names must
        // change together.
        const QString k = QString::fromLatin1(key);
        addTool(barFind, k, captions.value(k), k == QLatin1String("DE_GZNR") ? QString() : captions.value(k))
            ->setCheckable(true);
    }
    // 查看: the view filter menu band_CK.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("band_CK"));
    // An action group is exclusive by default, so checking one filter unchecks the previous one.
    auto* filters = new QActionGroup(menu);
    const QList<QPair<QString, QString>> views = {{QStringLiteral("show_DEHS"), QStringLiteral("显示定额和换算")},
                                                  {QStringLiteral("show_DE"), QStringLiteral("只显示定额")},
                                                  {QStringLiteral("show_HS"), QStringLiteral("只显示换算")},
                                                  {QStringLiteral("show_BC"), QStringLiteral("补充定额")},
                                                  {QStringLiteral("show_KW"), QStringLiteral("勘误定额")}};
    for (const auto& view : views) {
        const QString key = view.first;
        QAction* a = menu->addAction(view.second);
        a->setObjectName(key);
        a->setCheckable(true);
        filters->addAction(a);
        m_tools.insert(key, a);
        connect(a, &QAction::triggered, this, [this, key] { onTool(key); });
    }
    QAction* ck = addTool(barFind, QStringLiteral("DE_CK"), QStringLiteral("查看"), QString());
    ck->setMenu(menu);
    // InstantPopup opens the menu on a plain click. Without it the button would trigger DE_CK,
    // which onTool ignores.
    if (auto* button = qobject_cast<QToolButton*>(barFind->widgetForAction(ck)))
        button->setPopupMode(QToolButton::InstantPopup);

    toolDM = new QToolBar(this);
    toolDM->setObjectName(QStringLiteral("toolDM"));
    DM_DECode = new QLabel(toolDM);
    DM_DECode->setObjectName(QStringLiteral("DM_DECode"));
    DM_DEName = new QLabel(toolDM);
    DM_DEName->setObjectName(QStringLiteral("DM_DEName"));
    toolDM->addWidget(DM_DECode);
    toolDM->addSeparator();
    toolDM->addWidget(DM_DEName);
    toolDM->hide();

    // The list pane: the chapter tree (hidden at first) and the norm list.
    m_listPane = new QWidget(this);
    auto* listLayout = new QHBoxLayout(m_listPane);
    listLayout->setContentsMargins(0, 0, 0, 0);
    vsgDMSY = new grid::GridWidget(&m_tree, m_listPane);
    vsgDMSY->setObjectName(QStringLiteral("vsgDMSY"));
    // 3000 twips are 200 pixels at 96 dpi. The width is fixed because toggleTree adds or removes
    // exactly this amount from the whole widget.
    vsgDMSY->setFixedWidth(px(kTreeWidth));
    vsgDMSY->hide();
    lookup::LayOutNormList(m_list, m_in);
    msgDM = new grid::GridWidget(&m_list, m_listPane);
    msgDM->setObjectName(QStringLiteral("msgDM"));
    msgDM->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The viewport is watched rather than the grid, since its width is what the columns have to
    // fill.
    msgDM->viewport()->installEventFilter(this);
    listLayout->addWidget(vsgDMSY);
    listLayout->addWidget(msgDM, 1);

    lookup::LayOutConsumption(m_ds);
    msgDS = new grid::GridWidget(&m_ds, this);
    msgDS->setObjectName(QStringLiteral("msgDS"));
    msgDS->setEditTriggers(QAbstractItemView::NoEditTriggers);

    vsgDEInFo = new grid::GridWidget(&m_info, this);
    vsgDEInFo->setObjectName(QStringLiteral("vsgDEInFo"));
    vsgDEInFo->setWordWrap(true);
    vsgDEInFo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A child of the information grid outside any layout, so it floats above the cells;
    // onInfoDoubleClick fills and places it.
    picFindHM = new QFrame(vsgDEInFo);
    picFindHM->setObjectName(QStringLiteral("picFindHM"));
    picFindHM->setStyleSheet(QStringLiteral("QFrame#picFindHM { border: 2px solid rgb(0, 0, 128); }"));
    lookup::LayOutMoreConversions(m_hm);
    vsgFindHM = new grid::GridWidget(&m_hm, picFindHM);
    vsgFindHM->setObjectName(QStringLiteral("vsgFindHM"));
    auto* hmLayout = new QVBoxLayout(picFindHM);
    hmLayout->setContentsMargins(2, 2, 2, 2);
    hmLayout->addWidget(vsgFindHM);
    picFindHM->resize(px(5200), px(2000));
    picFindHM->hide();

    m_panes = new QStackedWidget(this);
    // The order matters: switchView selects the panes by index, 0 for the list, 1 for consumption
    // and 2 for information.
    m_panes->addWidget(m_listPane);
    m_panes->addWidget(msgDS);
    m_panes->addWidget(vsgDEInFo);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(barFind);
    layout->addWidget(toolDM);
    layout->addWidget(m_panes, 1);

    connect(msgDM, &QAbstractItemView::clicked, this, [this] { onListClick(); });
    connect(msgDM, &QAbstractItemView::doubleClicked, this, [this] {
        onListClick();  // a double click is a click too
        const int r = m_list.row();
        // Norms start at row 1, so a double click with no norm row current sends nothing to the
        // editor.
        if (r >= 1 && r < m_list.rows())
            callNorm(m_list.text(r, C::Code));
    });
    // The conversions shown in the popup belong to the norm that was current, so moving in the
    // list hides it.
    connect(msgDM, &grid::GridWidget::rowColChange, this, [this] { picFindHM->hide(); });
    connect(vsgDMSY, &grid::GridWidget::rowColChange, this, [this](int row, int) {
        guarded([&] {
            // A positive result means the chapter was found in the list, whose current row is then
            // scrolled to the top. Otherwise the list stays where it is.
            if (lookup::LocateChapter(m_list, m_tree, row) > 0)
                msgDM->setTopRow(m_list.row());
        });
    });
    connect(vsgDEInFo, &QAbstractItemView::doubleClicked, this, [this] { onInfoDoubleClick(); });

    // The design width was made for the font the list's columns were laid out for; a wider font
    // widens the columns in proportion, and the band with them, so that the list still fits.
    const int inch = msgDM->columnTwipsToPixels(1440);
    // px(1440) is one inch at the screen's resolution, and inch is the same length as the columns
    // draw it. At 96 dpi with inch 120, the design width of 589 pixels becomes 589 * 120 / 96 =
    // 736.
    if (inch > px(1440))
        resize(px(8835) * inch / px(1440), height());
}

QAction* frmEditYS_FindDE::addTool(QToolBar* bar, const QString& key, const QString& caption, const QString& tip)
{
    QAction* a = bar->addAction(caption);
    a->setObjectName(key);
    if (!tip.isEmpty())
        a->setToolTip(tip);
    m_tools.insert(key, a);
    connect(a, &QAction::triggered, this, [this, key] { onTool(key); });
    return a;
}

int frmEditYS_FindDE::px(int value) const
{
    // Multiplying before dividing keeps the precision of integer arithmetic; the result is cut,
    // not rounded. At 96 dpi a pixel is 15 twips, so 8835 gives 589 and 14 gives 0. A resolution
    // that is not positive counts as 96.
    return value * (logicalDpiX() > 0 ? logicalDpiX() : 96) / 1440;
}

int frmEditYS_FindDE::twips(int value) const
{
    // The reverse of px, except for what px has cut off: at 96 dpi 8840 twips become 589 pixels,
    // which come back as 8835.
    return value * 1440 / (logicalDpiX() > 0 ? logicalDpiX() : 96);
}

bool frmEditYS_FindDE::treeShown() const
{
    // isHidden reports the tree's own state. isVisible would also be false while another pane is
    // in front or the whole band is hidden, and toggleTree would then add the width twice.
    return !vsgDMSY->isHidden();
}

void frmEditYS_FindDE::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_loaded)
        load();
}

void frmEditYS_FindDE::load()
{
    // Besides stopping a second load, this flag lets resizeEvent and eventFilter lay out the
    // columns, which they leave alone until now.
    m_loaded = true;
    // An editor passed to the constructor wins; otherwise the one active at the first show is
    // served, not the one active at construction.
    m_editor = m_given ? m_given : lookup::ActiveLookupEditor();
    // The editor is held through its lookup interface, so the cast finds the QObject behind it.
    // destroyed is emitted from the QObject destructor, when the derived parts of the editor no
    // longer exist.
    if (auto* window = dynamic_cast<QObject*>(m_editor.get()))
        connect(window, &QObject::destroyed, this, &frmEditYS_FindDE::closeWithEditor);
    m_view = QStringLiteral("DM");
    // Set outside the guarded block, so the tool has its right state even if filling the tree
    // throws before switchView runs.
    m_tools.value(QStringLiteral("DE_Find"))->setEnabled(editor::hasWindow(kFindDialog));
    guarded([&] {
        if (m_conn && m_conn->isOpen())
            lookup::FillChapterTree(m_tree, *m_conn);
        switchView();
        FillDMTomsgDM(QString());
    });
}

void frmEditYS_FindDE::closeWithEditor()
{
    // The editor this band serves is gone: the band goes with it, never calling into it.
    if (ui::CommandBars* bars = editor::mainBars()) {
        // The slot is cleared only while it still holds this widget, so a widget that has taken
        // its place is not thrown out.
        if (bars->toolWidget(QStringLiteral("FindDEWin")) == this)
            bars->setToolWidget(QStringLiteral("FindDEWin"), nullptr);
        bars->setBandVisible(QStringLiteral("FindDE"), false);
    }
    hide();
    // This runs inside the editor's destroyed signal, so the deletion waits for the event loop
    // instead of happening in the middle of the call.
    deleteLater();
}

void frmEditYS_FindDE::FillDMTomsgDM(const QString& SendName)
{
    guarded([&] {
        if (!m_conn || !m_conn->isOpen())
            return;
        lookup::FillNormList(m_list, *m_conn, m_in, SendName);
        // The help table is loaded anew with each fill, and the flags are set after the list
        // because they belong to its new rows. When loading fails, nullptr is passed on, so
        // leftovers in m_help are not used.
        m_hasHelp = lookup::LoadNormHelpTable(storage::AppPath(), m_in.systemCode, m_help);
        lookup::ApplyHelpFlags(m_list, m_hasHelp ? &m_help : nullptr);
        layOutList();
    });
}

void frmEditYS_FindDE::FillDSTomsgDS(int row)
{
    if (row < 1 || row >= m_list.rows() || !m_conn)
        return;
    // The labels are set before the query, so they name the norm even if reading its consumption
    // fails.
    DM_DECode->setText(m_list.text(row, C::Code));
    DM_DEName->setText(m_list.text(row, C::Name));
    guarded([&] {
        lookup::FillConsumption(m_ds, *m_conn, checked::leadingIntegerOr<long long>(m_list.text(row, C::Id), 0));
    });
}

void frmEditYS_FindDE::FillGZNR(int row)
{
    if (row < 1 || row >= m_list.rows())
        return;
    const long long id = checked::leadingIntegerOr<long long>(m_list.text(row, C::Id), 0);
    // Works from the help table already in memory, so no connection is needed. There is no guard
    // here; the callers run it inside the one in onTool.
    lookup::FillInformation(m_info, lookup::HelpBlocks(m_hasHelp ? &m_help : nullptr, id));
    // The text wraps, so the row heights depend on the new content and are measured again after
    // each fill.
    for (int r = 0; r < m_info.rows(); ++r)
        vsgDEInFo->resizeRowToContents(r);
    DM_DECode->setText(m_list.text(row, C::Code));
    DM_DEName->setText(m_list.text(row, C::Name));
}

void frmEditYS_FindDE::FillFindHM(int infoRow)
{
    if (infoRow < 0 || infoRow >= m_info.rows() || !m_conn)
        return;
    // Column 2 of the information grid carries the key behind a link: here the one for the
    // conversions, in the errata and supplement rows the one for the help file.
    guarded([&] { lookup::FillMoreConversions(m_hm, *m_conn, m_info.text(infoRow, 2)); });
}

void frmEditYS_FindDE::switchView()
{
    const QString own = QStringLiteral("DE_") + m_view;
    const bool list = m_view == QLatin1String("DM");
    for (const char* key : {"DE_Find", "DE_Tag", "DE_ClearTag", "DE_Call", "DE_FindAll", "DE_ChangeChart"}) {
        QAction* a = m_tools.value(QString::fromLatin1(key));
        // These tools act on the list and are off in the detail views. DE_Find also needs its
        // dialog to exist.
        a->setEnabled(list && (a->objectName() != QLatin1String("DE_Find") || editor::hasWindow(kFindDialog)));
    }
    // A click flips a checkable action before onTool runs, so clicking the current view's button
    // would leave it unchecked. Setting the three checks from m_view puts that right.
    for (const char* key : {"DE_DM", "DE_DS", "DE_GZNR"})
        m_tools.value(QString::fromLatin1(key))->setChecked(own == QLatin1String(key));
    m_panes->setCurrentIndex(list ? 0 : (m_view == QLatin1String("DS") ? 1 : 2));
    // The code and name labels are needed only where the list itself is out of sight.
    toolDM->setVisible(!list);
}

void frmEditYS_FindDE::refillDetail()
{
    // The list view needs no refill, as moving the current row is already visible there.
    if (m_view == QLatin1String("DS"))
        FillDSTomsgDS(m_list.row());
    else if (m_view == QLatin1String("GZNR"))
        FillGZNR(m_list.row());
}

void frmEditYS_FindDE::callNorm(const QString& code)
{
    lookup::LookupEditor* editor = m_editor.get();
    if (!editor || !editor->isLoaded() || code.isEmpty())
        return;
    try {
        // Failures are caught for each norm, so during an import of marked norms one bad code does
        // not stop those after it.
        editor->AutoFillDeInfo(code, m_in.systemId);
    } catch (const std::exception&) {
        // A norm the editor cannot fill fills nothing.
    }
}

void frmEditYS_FindDE::onListClick()
{
    // Clicks collect norms by marking them; DE_Call later sends the marked ones to the editor
    // together.
    lookup::ToggleMark(m_list, m_list.row());
}

void frmEditYS_FindDE::onTool(const QString& key)
{
    if (key.startsWith(QLatin1String("show_"))) {
        // A click has already checked the filter. This covers calls of onTool from code, which
        // would otherwise leave the menu showing the old choice.
        if (QAction* a = m_tools.value(key))
            a->setChecked(true);
        lookup::ApplyViewFilter(m_list, key);
        return;
    }
    // Only the three view keys run through to switchView at the end. The other branches return
    // from the lambda first, so they leave the view as it is.
    guarded([&] {
        if (key == QLatin1String("DE_DM")) {
            m_view = QStringLiteral("DM");
        } else if (key == QLatin1String("DE_DS") || key == QLatin1String("DE_GZNR")) {
            m_view = key.mid(3);
            const int r = m_list.row();
            // Uses the current row if it is a norm, else the first norm, else -1. With 5 rows and
            // row 0 current the result is 1; with the heading row alone it is -1 and nothing is
            // filled.
            const int row = r >= 1 && r < m_list.rows() ? r : (m_list.rows() > 1 ? 1 : -1);
            if (row > 0) {
                if (m_view == QLatin1String("DS"))
                    FillDSTomsgDS(row);
                else
                    FillGZNR(row);
            }
        } else if (key == QLatin1String("DS_Up") || key == QLatin1String("DS_Down")) {
            const int r = lookup::MoveCurrentNorm(m_list, key == QLatin1String("DS_Up") ? -1 : 1);
            if (r > 0) {
                msgDM->setTopRow(r);
                // Keeps an open detail pane in step with the row just moved to, so norms can be
                // paged through without going back to the list.
                refillDetail();
            }
            return;
        } else if (key == QLatin1String("DE_Tag")) {
            lookup::ToggleMark(m_list, m_list.row());
            return;
        } else if (key == QLatin1String("DE_ClearTag")) {
            lookup::ClearMarks(m_list);
            return;
        } else if (key == QLatin1String("DE_Call")) {
            for (const QString& code : lookup::MarkedCodes(m_list))
                callNorm(code);
            return;
        } else if (key == QLatin1String("DE_FindAll")) {
            // An empty search is refused here, while Enter in the box accepts it and refills the
            // list without a name.
            if (m_findText->text().isEmpty()) {
                ui::Warning(lookup::kEnterSearchText, ui::kShortTitle);
                return;
            }
            FillDMTomsgDM(m_findText->text());
            return;
        } else if (key == QLatin1String("DE_ChangeChart")) {
            toggleTree();
            return;
        } else if (key == QLatin1String("DE_Find")) {
            if (!editor::hasWindow(kFindDialog))
                return;
            const int c = m_list.col();
            // The search starts in the column the user stands in if it is the name or one of the
            // prices; from any other column it falls back to the code.
            const int findCol = (c == C::Name || c == C::BasePrice || c == C::CorePrice) ? c : C::Code;
            editor::showWithInputs(kFindDialog, {{"GetMsg", QVariant::fromValue<QObject*>(msgDM)},
                                                 {"GetCodeCol", C::Code},
                                                 {"GetNameCol", C::Name},
                                                 {"GetPriceCol", c == C::CorePrice && m_list.colWidth(C::CorePrice) != 0
                                                                     ? C::CorePrice
                                                                     : C::BasePrice},
                                                 {"GetFindCol", findCol},
                                                 {"GetOptCodeCaption", QStringLiteral("定额号")},
                                                 {"GetOptNameCaption", QStringLiteral("定额名称")}});
            return;
        } else {
            return;  // DE_HM, DE_CK and the labels have no action
        }
        switchView();
    });
}

void frmEditYS_FindDE::toggleTree()
{
    const bool show = !treeShown();
    vsgDMSY->setVisible(show);
    m_tools.value(QStringLiteral("DE_ChangeChart"))->setChecked(show);
    // The widget grows or shrinks by the width of the tree, so the list keeps its own room: at 96
    // dpi 589 pixels become 789 and go back to 589.
    resize(width() + (show ? px(kTreeWidth) : -px(kTreeWidth)), height());
    // The list's width is known once the pane has been laid out again.
    QTimer::singleShot(0, this, [this] { layOutList(); });
}

void frmEditYS_FindDE::layOutList()
{
    // The view's width in the twips its columns are drawn with (they grow with a wider font).
    const int inch = msgDM->columnTwipsToPixels(1440);
    // A viewport of 480 pixels with columns drawn at 120 pixels an inch gives 480 * 1440 / 120 =
    // 5760 twips. Counting with 96 would give 7200, and the columns would overflow the view.
    // Before the first layout the width can be 0, and the columns are then left alone.
    const int width = inch > 0 ? msgDM->viewport()->width() * 1440 / inch : 0;
    if (width <= 0)
        return;
    lookup::ResizeNormList(m_list, m_in, width);
    // The list fits its view again: it shows from its first column.
    msgDM->horizontalScrollBar()->setValue(0);
}

void frmEditYS_FindDE::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_loaded)
        layOutList();
}

void frmEditYS_FindDE::onInfoDoubleClick()
{
    const int r = m_info.row();
    if (r < 0 || r >= m_info.rows() || m_info.col() != 1 || m_info.text(r, 1).isEmpty() || m_info.text(r, 0).isEmpty())
        return;  // only the link cells open something
    const QString heading = m_info.text(r, 0);
    if (heading == lookup::kConversionBasis) {
        // Filled before it is shown, so the popup does not appear with the conversions of an
        // earlier row.
        FillFindHM(r);
        // Places the popup near the lower right corner, 20 and 6 pixels from the edges at 96 dpi.
        // With a pane 589 wide and a popup 346 wide, x is 589 - 346 - 20 = 223. The lower bound of
        // 0 keeps its top left corner in view when the pane is smaller.
        picFindHM->move(std::max(vsgDEInFo->width() - picFindHM->width() - px(300), 0),
                        std::max(vsgDEInFo->height() - picFindHM->height() - px(90), 0));
        picFindHM->show();
        picFindHM->raise();
        return;
    }
    if (heading == lookup::kErrata || heading == lookup::kSupplementBasis) {
        // HelpFilePath may yield no file, and the double click then does nothing.
        if (const auto file = lookup::HelpFilePath(storage::AppPath(), m_info.text(r, 2)))
            sys::openFile(*file);
    }
}

bool frmEditYS_FindDE::eventFilter(QObject* watched, QEvent* event)
{
    // The list's own view is sized by the band's layout after the band was loaded and after every
    // change of the chapter tree's room: the columns follow its width.
    // Laid out from the event loop: the band may be going away under this event.
    if (msgDM && watched == msgDM->viewport() && event->type() == QEvent::Resize && m_loaded && !m_layoutQueued) {
        // One pending layout is enough for a burst of resize events, since it reads the width only
        // when it runs.
        m_layoutQueued = true;
        // Passing this as context cancels the call if the widget is destroyed first. The flag is
        // cleared before the layout, so a resize caused by the layout itself can queue another.
        QTimer::singleShot(0, this, [this] {
            m_layoutQueued = false;
            layOutList();
        });
    }
    // On key release the box already contains the typed character; on key press the search would
    // lag one character behind.
    if (watched == m_findText && event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // With an empty box this refills the list with an empty name, just as load() does,
            // which undoes an earlier search.
            FillDMTomsgDM(m_findText->text());
        } else if (!m_findText->text().isEmpty()) {
            // Other keys jump to a code beginning with the text so far, without a query. When
            // nothing matches, the list does not scroll.
            if (lookup::LocateCodePrefix(m_list, m_findText->text()) > 0)
                msgDM->setTopRow(m_list.row());
        }
    }
    return QWidget::eventFilter(watched, event);
}
