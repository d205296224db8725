/*
 * Shows the pages a normwiz::DEWizard steps through and carries text between their controls and
 * that object, which holds the state. The builders make the pages once; load() fills the combos,
 * and showPage() then copies the wizard's values into the current page. Before a step, takeBoxes()
 * copies the typed values back, and Next() or Previous() decides which page comes up. The lists
 * and the consumption grid sit directly on the wizard's own models, so they need no such copying.
 * m_filling is raised while showPage() writes, so that row changes it causes are not taken for the
 * user's.
 */
#include "libraries/norm/wizards/frmManagerDE_DEWizard.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "foundation/AppError.h"
#include "libraries/data/NormConsumption.h"
#include "libraries/norm/wizards/WizardConsumption.h"
#include "libraries/norm/wizards/WizardDSKeys.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"

namespace D = normlib::DSGridColumns;
using normwiz::Focus;

namespace {

// A page band: the quick-locate box, its find button, the label and the number display.
QWidget* locateBand(QWidget* parent, QLineEdit*& box, QPushButton*& find, QLabel*& label, QLineEdit*& display,
                    const QString& caption)
{
    // The four reference arguments are assigned here, so a caller can connect or fill them once
    // this returns. Qt owns the controls through the band, and the band through its parent.
    auto* band = new QWidget(parent);
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(0, 0, 0, 0);
    box = new QLineEdit(band);
    box->setObjectName(QStringLiteral("tool_FindTxt"));
    find = normwiz::WizardButton(QStringLiteral("快速定位"), "tool_Find", band);
    label = new QLabel(caption, band);
    label->setObjectName(QStringLiteral("tool_DE"));
    display = new QLineEdit(band);
    display->setObjectName(QStringLiteral("tool_DETxt"));
    // The display takes neither typing nor focus: it mirrors what the wizard holds and changes
    // through setText().
    display->setReadOnly(true);
    display->setFocusPolicy(Qt::NoFocus);
    row->addWidget(box, 2);
    row->addWidget(find);
    row->addSpacing(12);
    row->addWidget(label);
    row->addWidget(display, 1);
    return band;
}

}  // namespace

frmManagerDE_DEWizard::frmManagerDE_DEWizard(QWidget* parent)
    : normwiz::WizardDialog(QStringLiteral("frmManagerDE_DEWizard"), QStringLiteral("定额维护"), parent)
{
    // The dialog is made for each showing; the catalog unloads it afterwards.
    m_wizard = std::make_unique<normwiz::DEWizard>(m_in);
    // The wizard object has to exist by now, because the page builders hand the addresses of its
    // lists and its consumption model to the grids.
    m_pages = new QStackedWidget(this);
    // The order of these addWidget calls is a contract: showPage() passes w.page() straight to
    // setCurrentIndex(), so page 0 is this choice and page 4 the consumption grid. A page inserted
    // in between shifts the numbers used in takeBoxes(), showPage() and the call to
    // takeConsumptionKeys().
    m_pages->addWidget(choicePage("fra0", QStringLiteral("添加新定额"), QStringLiteral("修改原有定额")));
    // One connection serves both choices, since toggled reports false as well when the modify
    // button is switched off.
    connect(m_optModify, &QRadioButton::toggled, this, [this](bool on) { m_wizard->chooseModify(on); });
    m_pages->addWidget(buildPage1());
    m_pages->addWidget(buildPage2());
    m_pages->addWidget(buildPage3());
    m_pages->addWidget(buildPage4());
    m_pages->addWidget(buildPage5());
    // Comes after the page builders because it is given m_dsView, which buildPage4() makes, and
    // before the connections to m_previous and m_next below.
    buildFrame(m_pages, m_dsView, "lblShow", "cmdPrevious", normwiz::kNextCaption);
    connect(m_previous, &QPushButton::clicked, this, &frmManagerDE_DEWizard::cmdPrevious_Click);
    connect(m_next, &QPushButton::clicked, this, &frmManagerDE_DEWizard::cmdNext_Click);
    for (QLineEdit* box : m_prices)
        m_selectAll << box;
    // The 4 is the stack index of the consumption page. The context is put together when the
    // lambda is called, so it uses the connection, region and system values of that moment and not
    // those at construction.
    takeConsumptionKeys(m_dsView, m_pages, 4, [this] {
        return normwiz::DSContext{normwiz::ConnectionOf(m_norm), &m_wizard->region(), m_wizard->system().zc != 0};
    });
}



QWidget* frmManagerDE_DEWizard::buildPage1()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("fra1"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    QWidget* band = locateBand(page, m_locate, m_find, m_numberLabel, m_number, QStringLiteral("补充定额号"));
    band->setObjectName(QStringLiteral("barFind"));
    column->addWidget(band);
    // Both lists are built at once and share the space; showPage() brings up the norm list when
    // modifying and the chapter tree when adding.
    m_page1Lists = new QStackedWidget(page);
    m_treeView = normwiz::WizardList(&m_wizard->tree(), "vsgDMSY", m_page1Lists);
    m_listView = normwiz::WizardList(&m_wizard->normList(), "vsgDM", m_page1Lists);
    m_page1Lists->addWidget(m_treeView);
    m_page1Lists->addWidget(m_listView);
    column->addWidget(m_page1Lists, 1);
    // textEdited reports typing but not setText(), so filling the box from code starts no search.
    // A result of 0 or less leaves the list where it stands, yet the number is refreshed in either
    // case because the wizard may hold another one now.
    connect(m_locate, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int row = m_wizard->LocateTyped(text);
        if (row > 0)
            (m_wizard->modifying() ? m_listView : m_treeView)->setTopRow(row);
        m_number->setText(m_wizard->numberDisplay());
    });
    connect(m_find, &QPushButton::clicked, this, [this] {
        const int row = m_wizard->FindInList(m_locate->text());
        if (row > 0)
            m_listView->setTopRow(row);
        m_number->setText(m_wizard->numberDisplay());
    });
    // Row changes made while showPage() fills the page are dropped here; passed on, they would
    // reach the wizard as a choice the user never made.
    connect(m_treeView, &grid::GridWidget::rowColChange, this, [this](int row, int) {
        if (m_filling)
            return;
        m_wizard->TreeRowChanged(row);
        m_number->setText(m_wizard->numberDisplay());
    });
    connect(m_listView, &grid::GridWidget::rowColChange, this, [this](int row, int) {
        if (m_filling)
            return;
        m_wizard->ListRowChanged(row);
        m_number->setText(m_wizard->numberDisplay());
    });
    return page;
}

// Builds the name, unit and fee page. Nothing is connected here: the values reach the wizard
// through takeBoxes(), or for the name through enterKey() when Enter is pressed.
QWidget* frmManagerDE_DEWizard::buildPage2()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("fra2"));
    auto* form = new QGridLayout(page);
    m_name = new QLineEdit(page);
    m_name->setObjectName(QStringLiteral("txtDEName"));
    m_name->setMaxLength(40);
    m_unit = new QComboBox(page);
    m_unit->setObjectName(QStringLiteral("cboUnit"));
    m_unit->setEditable(true);
    // A unit that is not in the list may be typed and is read with currentText(); NoInsert keeps
    // it from being added to the list on Enter.
    m_unit->setInsertPolicy(QComboBox::NoInsert);
    m_fee = new QComboBox(page);
    m_fee->setObjectName(QStringLiteral("cboJF"));
    // The label is kept as a member so that showPage() can hide it together with the combo.
    m_feeLabel = new QLabel(QStringLiteral("计费标识"), page);
    form->addWidget(new QLabel(QStringLiteral("定额名称"), page), 0, 0);
    form->addWidget(m_name, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("单    位"), page), 1, 0);
    form->addWidget(m_unit, 1, 1);
    form->addWidget(m_feeLabel, 2, 0);
    form->addWidget(m_fee, 2, 1);
    form->setColumnStretch(1, 1);
    form->setRowStretch(3, 1);
    return page;
}

QWidget* frmManagerDE_DEWizard::buildPage3()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("fra3"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    // The caption of this band stays as given, so its label is dropped after the call; page 1
    // keeps its label because the wizard changes that text.
    QLabel* label = nullptr;
    QWidget* band = locateBand(page, m_callLocate, m_callFind, label, m_reference, QStringLiteral("参考定额号"));
    band->setObjectName(QStringLiteral("barCall"));
    column->addWidget(band);
    m_callView = normwiz::WizardList(&m_wizard->callList(), "vsgCallDM", page);
    column->addWidget(m_callView, 1);
    connect(m_callLocate, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The false marks a search during typing; enterKey() makes the same call with true when
        // Enter is pressed.
        const int row = m_wizard->CallLocateTyped(text, false);
        if (row > 0)
            m_callView->setTopRow(row);
        m_reference->setText(m_wizard->referenceDisplay());
    });
    connect(m_callFind, &QPushButton::clicked, this, [this] {
        const int row = m_wizard->CallFind(m_callLocate->text());
        if (row > 0)
            m_callView->setTopRow(row);
        m_reference->setText(m_wizard->referenceDisplay());
    });
    connect(m_callView, &grid::GridWidget::rowColChange, this, [this](int row, int) {
        if (m_filling)
            return;
        m_wizard->CallRowChanged(row);
        m_reference->setText(m_wizard->referenceDisplay());
    });
    return page;
}

// Builds the consumption page. The insert and delete tools work on the same model the grid
// displays, so they need no reference to the grid itself.
QWidget* frmManagerDE_DEWizard::buildPage4()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("fra4"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    m_barDS = new ui::CommandBars(page);
    ui::BandDef band;
    band.name = QStringLiteral("barDS");
    band.kind = ui::BandKind::ToolBar;
    // Keys are plain Latin-1 and are compared in the toolClick handler below; captions hold
    // Chinese text and must go through fromUtf8.
    const auto tool = [](const char* key, const char* caption, bool enabled = true) {
        ui::ToolDef t;
        t.key = QString::fromLatin1(key);
        t.caption = QString::fromUtf8(caption);
        t.enabled = enabled;
        return t;
    };
    // 查找 browses nothing yet: shown, without an action.
    band.tools = {tool("tool_Add", "插入"), tool("tool_Del", "删除"), tool("tool_Find", "查找", false)};
    m_barDS->build({band});
    // The bar exists only after build(), which is why it is looked up here. Should the band not be
    // a QToolBar, the cast gives null and the page carries just the grid.
    if (auto* bar = qobject_cast<QToolBar*>(m_barDS->bandWidget(QStringLiteral("barDS")))) {
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->setParent(page);
        column->addWidget(bar);
    }
    connect(m_barDS, &ui::CommandBars::toolClick, this, [this](const QString& key) {
        if (key == QLatin1String("tool_Add"))
            normwiz::InsertDSLine(m_wizard->consumption());
        else if (key == QLatin1String("tool_Del"))
            normwiz::DeleteDSLine(m_wizard->consumption());
    });
    m_dsView = new grid::GridWidget(&m_wizard->consumption(), page);
    m_dsView->setObjectName(QStringLiteral("msgDS"));
    column->addWidget(m_dsView, 1);
    return page;
}

QWidget* frmManagerDE_DEWizard::buildPage5()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("fra5"));
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    m_endView = normwiz::WizardList(&m_wizard->summary(), "msgEndDS", page);
    row->addWidget(m_endView, 1);
    auto* boxes = new QGridLayout;
    const char* captions[5] = {"地区价", "人工费", "材料费", "机械费", "计费价格  "};
    const char* names[5] = {"txtCorePrice", "txtManPrice", "txtMatePrice", "txtMachPrice", "txtJFPrice"};
    // The index of a box is its meaning throughout the class: takeBoxes() and showPage() map 0 to
    // corePrice, 1 to manPrice, 2 to matePrice, 3 to machPrice and 4 to jfPrice, and enterKey()
    // walks them in this order.
    for (int i = 0; i < 5; ++i) {
        auto* label = new QLabel(QString::fromUtf8(captions[i]), page);
        m_prices[i] = new QLineEdit(page);
        m_prices[i]->setObjectName(QString::fromLatin1(names[i]));
        m_prices[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        boxes->addWidget(label, i, 0);
        boxes->addWidget(m_prices[i], i, 1);
        if (i == 4)
            m_jfLabel = label;
    }
    // Row 5 lies below the last box (index 4) and takes the spare height, which keeps the boxes
    // together at the top.
    boxes->setRowStretch(5, 1);
    row->addLayout(boxes);
    return page;
}

bool frmManagerDE_DEWizard::load()
{
    // A failed open returns before any control is touched, and cmdNext_Click() then stops as well.
    if (!openCore(*m_wizard, m_in))
        return false;
    m_unit->clear();
    m_unit->addItems(m_wizard->units());
    // Adding items to an empty combo selects the first one, so the selection is cleared again;
    // otherwise a unit nobody chose would be shown.
    m_unit->setCurrentIndex(-1);
    m_fee->clear();
    // The items keep the order of feeFlags(), so a combo index is also the position in that list.
    // takeBoxes() stores that index as w.feeIndex, and -1 stands for no choice.
    for (const normwiz::FeeFlag& f : m_wizard->feeFlags())
        m_fee->addItem(f.text, f.id);
    m_fee->setCurrentIndex(-1);
    m_optAdd->setChecked(!m_wizard->modifyChosen());
    m_optModify->setChecked(m_wizard->modifyChosen());
    showPage();
    return true;
}

// Goes by the page the wizard is on, so it must run before Next() or Previous() moves it. Pages 0,
// 1, 3 and 4 have nothing to collect because their handlers and models pass changes on as they
// happen.
void frmManagerDE_DEWizard::takeBoxes()
{
    normwiz::DEWizard& w = *m_wizard;
    switch (w.page()) {
    case 2:
        w.name = m_name->text();
        w.unit = m_unit->currentText();
        w.feeIndex = m_fee->currentIndex();
        break;
    case 5:
        w.corePrice = m_prices[0]->text();
        w.manPrice = m_prices[1]->text();
        w.matePrice = m_prices[2]->text();
        w.machPrice = m_prices[3]->text();
        w.jfPrice = m_prices[4]->text();
        break;
    default:
        break;
    }
}

void frmManagerDE_DEWizard::showPage()
{
    normwiz::DEWizard& w = *m_wizard;
    // Raised before the first control is changed and lowered after the last, so the rowColChange
    // handlers ignore whatever the filling sets off.
    m_filling = true;
    m_pages->setCurrentIndex(w.page());
    m_help->setText(w.helpText());
    m_previous->setEnabled(w.previousEnabled());
    m_next->setText(w.nextCaption());
    // The fee combo on page 2 and the fifth price box on page 5 appear together or not at all, by
    // this one setting. enterKey() relies on the visibility of that box.
    const bool fee = w.system().jf == 1;
    m_feeLabel->setVisible(fee);
    m_fee->setVisible(fee);
    m_jfLabel->setVisible(fee);
    m_prices[4]->setVisible(fee);
    switch (w.page()) {
    case 1:
        m_page1Lists->setCurrentWidget(w.modifying() ? m_listView : m_treeView);
        m_numberLabel->setText(w.numberLabel());
        m_number->setText(w.numberDisplay());
        // Scrolls to the list's current row, so that coming back to the page shows the earlier
        // choice. A row below 1 means there is none to bring into view.
        if (grid::GridModel* g = (w.modifying() ? m_listView : m_treeView)->grid(); g->row() >= 1)
            (w.modifying() ? m_listView : m_treeView)->setTopRow(g->row());
        break;
    case 2:
        m_name->setText(w.name);
        m_unit->setCurrentText(w.unit);
        m_fee->setCurrentIndex(w.feeIndex);
        break;
    case 3:
        m_reference->setText(w.referenceDisplay());
        if (w.callList().row() >= 1)
            m_callView->setTopRow(w.callList().row());
        break;
    case 5:
        m_prices[0]->setText(w.corePrice);
        m_prices[1]->setText(w.manPrice);
        m_prices[2]->setText(w.matePrice);
        m_prices[3]->setText(w.machPrice);
        m_prices[4]->setText(w.jfPrice);
        break;
    default:
        break;
    }
    m_filling = false;
    // Focus is set last, when the page holding the target is the current one and its text is in
    // place for selectAll().
    applyFocus(w.focus());
}

void frmManagerDE_DEWizard::applyFocus(Focus focus)
{
    switch (focus) {
    case Focus::Locate:
        m_locate->setFocus();
        break;
    case Focus::Name:
        m_name->setFocus();
        // With the whole name selected, the first key typed replaces it.
        m_name->selectAll();
        break;
    case Focus::Unit:
        m_unit->setFocus();
        break;
    case Focus::FeeFlag:
        m_fee->setFocus();
        break;
    case Focus::NextButton:
        m_next->setFocus();
        break;
    case Focus::Grid:
        m_keys->focusGrid();
        break;
    case Focus::CallLocate:
        m_callLocate->setFocus();
        break;
    case Focus::None:
        break;
    }
}

void frmManagerDE_DEWizard::cmdNext_Click()
{
    // The wizard may be asked to step before the first showing has loaded it, so it is loaded here
    // on demand. If that fails, m_loaded stays false and the step is not made.
    if (!m_loaded && !load())
        return;
    m_loaded = true;
    takeBoxes();
    const normwiz::DEWizard::Step step = m_wizard->Next();
    if (step == normwiz::DEWizard::Step::Finished) {
        accept();
        return;
    }
    // Runs also when Next() has kept the same page. The boxes were taken beforehand, so redrawing
    // puts back the wizard's values without losing what was typed.
    showPage();
}

void frmManagerDE_DEWizard::cmdPrevious_Click()
{
    // What was typed is stored on the way back too, so it is there again when the user returns to
    // the page.
    takeBoxes();
    m_wizard->Previous();
    showPage();
}

// Returns true when Enter has been dealt with here, false for a control this window does not
// handle.
bool frmManagerDE_DEWizard::enterKey(QObject* watched)
{
    normwiz::DEWizard& w = *m_wizard;
    if (watched == m_locate) {
        applyFocus(w.EnterInLocate());
        return true;
    }
    if (watched == m_callLocate) {
        const int row = w.CallLocateTyped(m_callLocate->text(), true);
        if (row > 0)
            m_callView->setTopRow(row);
        m_reference->setText(w.referenceDisplay());
        return true;
    }
    if (watched == m_name) {
        // EnterInName() works on the wizard's copy of the name, so the box is stored first. The
        // name, unit and fee flag are then read back, because the wizard may have changed them; a
        // negative feeIndex leaves the fee combo as it is.
        w.name = m_name->text();
        const Focus focus = w.EnterInName();
        m_name->setText(w.name);
        m_unit->setCurrentText(w.unit);
        if (w.feeIndex >= 0)
            m_fee->setCurrentIndex(w.feeIndex);
        applyFocus(focus);
        return true;
    }
    // In an editable combo the inner line edit holds the keyboard focus, so either of the two may
    // be the watched object.
    if (watched == m_unit || (m_unit->lineEdit() && watched == m_unit->lineEdit())) {
        applyFocus(w.EnterInUnit());
        return true;
    }
    if (watched == m_fee) {
        applyFocus(Focus::NextButton);
        return true;
    }
    for (int i = 0; i < 5; ++i) {
        if (watched != m_prices[i])
            continue;
        // Each box hands on to the next, the last to the Next button.
        const int next = i + 1;
        // From box 2, next is 3 and box 3 gets the focus. From box 3, next is 4 and box 4 gets it
        // only when visible. From box 4, next is 5 and the focus goes to the Next button.
        if (next < 4 || (next == 4 && m_prices[4]->isVisible()))
            m_prices[next]->setFocus();
        else
            m_next->setFocus();
        return true;
    }
    return false;
}
