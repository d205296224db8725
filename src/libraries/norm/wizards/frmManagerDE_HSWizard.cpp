/*
 * Runs the conversion wizard's window over a normwiz::HSWizard, which keeps the state and picks
 * the frame to show. showPage() writes that state into the controls and takeBoxes() brings the
 * typed values back before a step is taken. Next() has three outcomes here: the dialog is
 * accepted, a separate dialog for choosing mixes is opened, or the current frame is drawn again.
 * The coefficient page differs from the others, passing its edits on at once and being redrawn by
 * showCoefficients(). m_filling keeps changes made by the code from being handled as the user's.
 */
#include "libraries/norm/wizards/frmManagerDE_HSWizard.h"

#include <QApplication>
#include <QCheckBox>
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
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>

#include "foundation/AppError.h"
#include "libraries/data/NormConsumption.h"
#include "libraries/norm/wizards/WizardConsumption.h"
#include "libraries/norm/wizards/WizardDSKeys.h"
#include "libraries/norm/wizards/frmManagerDE_MixHS.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"

namespace D = normlib::DSGridColumns;
using normwiz::HSFocus;

namespace {

// A coefficient box refuses any key that would make it something other than a plain number.
class CoefficientValidator : public QValidator {
public:
    using QValidator::QValidator;
    // There is no Intermediate answer: a text is either accepted or the key is refused.
    // IsCoefficientText() must therefore accept the half-typed forms on the way to a number too,
    // or that number could not be typed.
    State validate(QString& input, int&) const override
    {
        return normwiz::IsCoefficientText(input) ? Acceptable : Invalid;
    }
};

}  // namespace

frmManagerDE_HSWizard::frmManagerDE_HSWizard(QWidget* parent)
    : normwiz::WizardDialog(QStringLiteral("frmManagerDE_HSWizard"), QStringLiteral("换算维护"), parent)
{
    // Made before the pages, whose grids are given the addresses of its lists and its consumption
    // model.
    m_wizard = std::make_unique<normwiz::HSWizard>(m_in);
    m_pages = new QStackedWidget(this);
    // The order in which pages are added fixes their numbers, and showPage() uses w.frame()
    // directly as the index: 0 choice, 1 lists, 2 kind, 3 consumption grid, 4 summary, 5 name, 6
    // coefficients. takeBoxes() depends on the same numbers.
    m_pages->addWidget(choicePage("fraHS0", QStringLiteral("添加新的换算"), QStringLiteral("修改原有换算")));
    // Switching the modify button off reports false here, so the other button needs no connection
    // of its own.
    connect(m_optModify, &QRadioButton::toggled, this, [this](bool on) { m_wizard->chooseModify(on); });
    m_pages->addWidget(buildListPage());
    m_pages->addWidget(buildKindPage());
    m_pages->addWidget(buildGridPage());
    m_pages->addWidget(buildSummaryPage());
    m_pages->addWidget(buildNamePage());
    m_pages->addWidget(buildCoefficientPage());
    // Needs m_dsView from buildGridPage(), and has to precede the two connections to the buttons.
    buildFrame(m_pages, m_dsView, "lblA", "cmdPreview", QStringLiteral("下一步>(&N)"));
    connect(m_previous, &QPushButton::clicked, this, &frmManagerDE_HSWizard::cmdPreview_Click);
    connect(m_next, &QPushButton::clicked, this, &frmManagerDE_HSWizard::cmdNext_Click);
    // A price box and a separate coefficient box select their whole text; the unified box keeps
    // its caret.
    for (QLineEdit* box : m_prices)
        m_selectAll << box;
    // Stops before index 3, which is the unified box.
    for (int i = 0; i < 3; ++i)
        m_selectAll << m_coes[i];

    // The 3 is the stack index of the grid page. Calling the lambda reads the connection, region
    // and system setting afresh, so values that arrive after construction are picked up.
    takeConsumptionKeys(m_dsView, m_pages, 3, [this] {
        return normwiz::DSContext{normwiz::ConnectionOf(m_norm), &m_wizard->region(), m_wizard->system().zc != 0};
    });
}

QWidget* frmManagerDE_HSWizard::buildListPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("fraHS1"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto* band = new QWidget(page);
    band->setObjectName(QStringLiteral("barFind"));
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(0, 0, 0, 0);
    auto* find = new QLabel(QStringLiteral("快速定位"), band);
    find->setObjectName(QStringLiteral("tool_Find"));
    m_locate = new QLineEdit(band);
    m_locate->setObjectName(QStringLiteral("tool_FindTxt"));
    // Made without text: showPage() sets it from listCaption() each time the page comes up.
    m_listCaption = new QLabel(band);
    m_listCaption->setObjectName(QStringLiteral("tool_DE"));
    m_chosen = new QLineEdit(band);
    m_chosen->setObjectName(QStringLiteral("tool_DETxt"));
    m_chosen->setReadOnly(true);
    m_chosen->setFocusPolicy(Qt::NoFocus);
    row->addWidget(find);
    row->addWidget(m_locate, 2);
    row->addSpacing(12);
    row->addWidget(m_listCaption);
    row->addWidget(m_chosen, 1);
    column->addWidget(band);
    // The norm list and the conversion list lie on top of each other, and showPage() picks one by
    // w.modifying(). The handler for typing below makes the same choice, so it scrolls the list
    // that is on view.
    m_lists = new QStackedWidget(page);
    m_dmView = normwiz::WizardList(&m_wizard->normList(), "vsgDM", m_lists);
    m_hmView = normwiz::WizardList(&m_wizard->conversionList(), "vsgHM", m_lists);
    m_lists->addWidget(m_dmView);
    m_lists->addWidget(m_hmView);
    column->addWidget(m_lists, 1);
    // Fires for typing but not for setText(). When no row above 0 is found the list stays put,
    // while the code display is still brought up to date.
    connect(m_locate, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int r = m_wizard->LocateTyped(text);
        if (r > 0)
            (m_wizard->modifying() ? m_hmView : m_dmView)->setTopRow(r);
        m_chosen->setText(m_wizard->chosenCode());
    });
    // While showPage() is filling, a row change comes from the code and is ignored; otherwise it
    // becomes the wizard's chosen norm.
    connect(m_dmView, &grid::GridWidget::rowColChange, this, [this](int r, int) {
        if (m_filling)
            return;
        m_wizard->NormRowChanged(r);
        m_chosen->setText(m_wizard->chosenCode());
    });
    connect(m_hmView, &grid::GridWidget::rowColChange, this, [this](int r, int) {
        if (m_filling)
            return;
        m_wizard->ConversionRowChanged(r);
        m_chosen->setText(m_wizard->chosenCode());
    });
    return page;
}

// Builds the three kinds of conversion. The buttons are not connected: takeBoxes() reads them when
// the user moves on.
QWidget* frmManagerDE_HSWizard::buildKindPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("fraHS2"));
    auto* column = new QVBoxLayout(page);
    const char* names[3] = {"optPB", "optCommon", "optXS"};
    // The middle caption is a starting text, which load() replaces with resourcesCaption().
    const QString captions[3] = {QStringLiteral("标号换算  [只适用于含配比材料的定额项]"),
                                 QStringLiteral("在原定额的基础上添加或修改材机"),
                                 QStringLiteral("原定额材料或机械乘系数  [对原有定额的人工、材料、机械乘统一系数]")};
    column->addStretch(1);
    for (int i = 0; i < 3; ++i) {
        // Radio buttons with the same parent exclude one another by default, so no button group is
        // needed. The index is used again in showPage() and takeBoxes(): 0 mix, 1 resources, 2
        // coefficients.
        m_kinds[i] = new QRadioButton(captions[i], page);
        m_kinds[i]->setObjectName(QString::fromLatin1(names[i]));
        column->addWidget(m_kinds[i]);
    }
    column->addStretch(2);
    return page;
}

QWidget* frmManagerDE_HSWizard::buildGridPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("fraHS3"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto* band = new QWidget(page);
    band->setObjectName(QStringLiteral("barDS"));
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(0, 0, 0, 0);
    // Adds the button to the row as it is made, so the order of the calls is the order on screen.
    // It returns the button for the caller to connect or disable.
    const auto tool = [&](const char* key, const char* caption) {
        auto* b = new QToolButton(band);
        b->setObjectName(QString::fromLatin1(key));
        b->setText(QString::fromUtf8(caption));
        // A click on a tool leaves the keyboard focus where it was, so a user working in the grid
        // can go on typing there.
        b->setFocusPolicy(Qt::NoFocus);
        row->addWidget(b);
        return b;
    };
    connect(tool("tool_Add", "插入"), &QToolButton::clicked, this,
            [this] { normwiz::InsertDSLine(m_wizard->consumption()); });
    connect(tool("tool_Del", "删除"), &QToolButton::clicked, this,
            [this] { normwiz::DeleteDSLine(m_wizard->consumption()); });
    // 查找 browses nothing yet: shown, without an action.
    tool("tool_Find", "查找")->setEnabled(false);
    // The conversion's name and unit, when it is modified.
    m_bandFields = new QWidget(band);
    // The separator, labels and boxes share one container, which lets showPage() show or hide them
    // all with a single setVisible() call.
    auto* fields = new QHBoxLayout(m_bandFields);
    fields->setContentsMargins(0, 0, 0, 0);
    auto* separator = new QFrame(m_bandFields);
    separator->setObjectName(QStringLiteral("tool_Line"));
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    m_bandName = new QLineEdit(m_bandFields);
    m_bandName->setObjectName(QStringLiteral("tool_DEName"));
    m_bandName->setMaxLength(40);
    m_bandUnit = new QComboBox(m_bandFields);
    m_bandUnit->setObjectName(QStringLiteral("tool_Unit"));
    m_bandUnit->setEditable(true);
    // A unit may be typed freely; it is read as text and not added to the list.
    m_bandUnit->setInsertPolicy(QComboBox::NoInsert);
    fields->addWidget(separator);
    fields->addWidget(new QLabel(QStringLiteral("名称"), m_bandFields));
    fields->addWidget(m_bandName, 3);
    fields->addWidget(new QLabel(QStringLiteral("单位"), m_bandFields));
    fields->addWidget(m_bandUnit, 1);
    row->addWidget(m_bandFields, 1);
    row->addStretch(0);
    column->addWidget(band);
    // The grid displays the same consumption model that the insert and delete buttons above
    // change.
    m_dsView = new grid::GridWidget(&m_wizard->consumption(), page);
    m_dsView->setObjectName(QStringLiteral("msgDS"));
    column->addWidget(m_dsView, 1);
    return page;
}

QWidget* frmManagerDE_HSWizard::buildSummaryPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("fraHS4"));
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    m_endView = normwiz::WizardList(&m_wizard->summary(), "msgEndDS", page);
    row->addWidget(m_endView, 1);
    auto* boxes = new QGridLayout;
    const char* captions[6] = {"基价", "人工费", "材料费", "机械费", "计费价格", "主材费"};
    // The index ties a label and box to w.prices[i]. Boxes 4 and 5 can be hidden by showPage(), so
    // their labels are kept as well, and NextPriceBox() decides where Enter goes from a given box.
    for (int i = 0; i < 6; ++i) {
        m_priceLabels[i] = new QLabel(QString::fromUtf8(captions[i]), page);
        m_priceLabels[i]->setObjectName(QStringLiteral("lblPrice%1").arg(i));
        m_prices[i] = new QLineEdit(page);
        m_prices[i]->setObjectName(QStringLiteral("txtPrice%1").arg(i));
        m_prices[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        boxes->addWidget(m_priceLabels[i], i, 0);
        boxes->addWidget(m_prices[i], i, 1);
    }
    // Row 6 lies under the last of the boxes and absorbs the spare height.
    boxes->setRowStretch(6, 1);
    row->addLayout(boxes);
    return page;
}

QWidget* frmManagerDE_HSWizard::buildNamePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("fraHS5"));
    auto* form = new QGridLayout(page);
    // The number is a label because it is not the user's to edit; showPage() fills it from
    // nextNumber().
    m_number = new QLabel(page);
    m_number->setObjectName(QStringLiteral("lblHSCode"));
    m_name = new QLineEdit(page);
    m_name->setObjectName(QStringLiteral("txtHSName"));
    m_name->setMaxLength(40);
    form->setRowStretch(0, 1);
    form->addWidget(new QLabel(QStringLiteral("换 算 号"), page), 1, 0);
    form->addWidget(m_number, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("换算名称"), page), 2, 0);
    form->addWidget(m_name, 2, 1);
    form->setRowStretch(3, 2);
    form->setColumnStretch(1, 1);
    return page;
}

// Builds the coefficient page. Boxes 0 to 2 are the separate coefficients, each with a tick box of
// the same index, and box 3 is the unified one, which has none. Edits and ticks go to the wizard
// at once, which is why takeBoxes() has no case for this page.
QWidget* frmManagerDE_HSWizard::buildCoefficientPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("fraHS6"));
    auto* form = new QGridLayout(page);
    m_optUnified = new QRadioButton(QStringLiteral("定额系数"), page);
    m_optUnified->setObjectName(QStringLiteral("optDECoe"));
    m_optSeparate = new QRadioButton(QStringLiteral("分项系数"), page);
    m_optSeparate->setObjectName(QStringLiteral("optFen"));
    const char* captions[3] = {"人工系数", "材料系数", "机械系数"};
    for (int i = 0; i < 4; ++i) {
        m_coes[i] = new QLineEdit(page);
        m_coes[i]->setObjectName(QStringLiteral("txtCoe%1").arg(i));
        // The box is the validator's parent, so the two are deleted together.
        m_coes[i]->setValidator(new CoefficientValidator(m_coes[i]));
        m_coes[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Typing is stored first and the page then redrawn from the wizard, so the boxes and ticks
        // agree with what it holds after the change. The setText() calls of that redraw do not
        // raise textEdited, so this does not call itself.
        connect(m_coes[i], &QLineEdit::textEdited, this, [this, i](const QString& text) {
            m_wizard->setCoefficient(i, text);
            showCoefficients();
        });
    }
    form->setRowStretch(0, 1);
    form->addWidget(m_optUnified, 1, 0);
    form->addWidget(m_coes[3], 1, 1);
    form->addWidget(m_optSeparate, 2, 0);
    for (int i = 0; i < 3; ++i) {
        m_ticks[i] = new QCheckBox(QString::fromUtf8(captions[i]), page);
        m_ticks[i]->setObjectName(QStringLiteral("chkCoe%1").arg(i));
        // Rows 1 and 2 hold the two options, so the separate coefficients start at row 3; the
        // last, i = 2, lands in row 5, and row 6 is left for the stretch.
        form->addWidget(m_ticks[i], 3 + i, 0);
        form->addWidget(m_coes[i], 3 + i, 1);
        // The redraw sets the ticks as well, and toggled fires for that too, so the guard is
        // needed to keep it from being stored as a user's choice.
        connect(m_ticks[i], &QCheckBox::toggled, this, [this, i](bool on) {
            if (!m_filling)
                m_wizard->setTicked(i, on);
        });
    }
    form->setRowStretch(6, 2);
    form->setColumnStretch(2, 1);
    // Going from one option to the other raises toggled on both buttons, off for one and on for
    // the other. Acting on the switch to on alone gives a single choose call for each change.
    connect(m_optUnified, &QRadioButton::toggled, this, [this](bool on) {
        if (m_filling || !on)
            return;
        m_wizard->chooseUnified();
        showCoefficients();
        applyFocus(m_wizard->focus());
    });
    connect(m_optSeparate, &QRadioButton::toggled, this, [this](bool on) {
        if (m_filling || !on)
            return;
        m_wizard->chooseSeparate();
        showCoefficients();
        applyFocus(m_wizard->focus());
    });
    return page;
}

bool frmManagerDE_HSWizard::load()
{
    // On failure the controls are left as they were and the caller gets false.
    if (!openCore(*m_wizard, m_in))
        return false;
    const normwiz::HSWizard& w = *m_wizard;
    m_bandUnit->clear();
    m_bandUnit->addItems(w.units());
    m_kinds[1]->setText(w.resourcesCaption());
    m_optAdd->setChecked(!w.modifyChosen());
    m_optModify->setChecked(w.modifyChosen());
    showPage();
    return true;
}

void frmManagerDE_HSWizard::showCoefficients()
{
    const normwiz::HSWizard& w = *m_wizard;
    const bool unified = w.coeMode() == normwiz::CoeMode::Unified;
    const bool separate = w.coeMode() == normwiz::CoeMode::Separate;
    // This method raises and lowers the flag itself and does not restore an earlier value. A
    // caller that is filling must therefore finish first, as showPage() does.
    m_filling = true;
    m_optUnified->setChecked(unified);
    m_optSeparate->setChecked(separate);
    for (int i = 0; i < 4; ++i) {
        // setText() moves the caret to the end. Leaving an equal text alone keeps the caret in
        // place while the user types in the middle of a number.
        if (m_coes[i]->text() != w.coefficient(i))
            m_coes[i]->setText(w.coefficient(i));
        // In unified mode box 3 is on and boxes 0 to 2 are off; in separate mode it is the other
        // way round. If the mode is neither, all four are on, so the user can start in any of
        // them.
        const bool on = i == 3 ? !separate : !unified;
        m_coes[i]->setEnabled(on);
        // Off, a box is painted grey; on, on the window's background.
        QPalette pal = m_coes[i]->palette();
        pal.setColor(QPalette::Base, on ? palette().color(QPalette::Base) : palette().color(QPalette::Window));
        m_coes[i]->setPalette(pal);
        if (i < 3) {
            // The ticks follow the same on and off state as their boxes, and the raised flag keeps
            // setChecked() from reaching setTicked().
            m_ticks[i]->setChecked(w.ticked(i));
            m_ticks[i]->setEnabled(on);
        }
    }
    m_filling = false;
}

void frmManagerDE_HSWizard::takeBoxes()
{
    normwiz::HSWizard& w = *m_wizard;
    // Goes by the page on display, so the values are taken from the controls the user has just
    // seen. It has to run before the wizard steps and showPage() changes the index.
    switch (m_pages->currentIndex()) {
    case 2:
        // Resources is the fallback: it is stored when its own button is checked and also when
        // none of the three is.
        w.kindChoice = m_kinds[0]->isChecked()   ? normwiz::kKindMix
                       : m_kinds[2]->isChecked() ? normwiz::kKindCoefficients
                                                 : normwiz::kKindResources;
        break;
    case 3:
        // The name and unit fields are hidden when a conversion is being added, so their contents
        // are not taken then.
        if (w.modifying()) {
            w.bandName = m_bandName->text();
            w.bandUnit = m_bandUnit->currentText();
        }
        break;
    case 4:
        for (int i = 0; i < 6; ++i)
            w.prices[i] = m_prices[i]->text();
        break;
    case 5:
        w.hsName = m_name->text();
        break;
    default:
        break;
    }
}

void frmManagerDE_HSWizard::showPage()
{
    normwiz::HSWizard& w = *m_wizard;
    m_filling = true;
    m_pages->setCurrentIndex(w.frame());
    m_help->setText(w.helpText());
    m_previous->setEnabled(w.previousEnabled());
    m_next->setText(w.nextCaption());
    switch (w.frame()) {
    case 1: {
        // Picks the view once, so the list shown and the list scrolled to its current row are the
        // same. With no row of 1 or more there is nothing to scroll to.
        grid::GridWidget* view = w.modifying() ? m_hmView : m_dmView;
        m_lists->setCurrentWidget(view);
        m_listCaption->setText(w.listCaption());
        m_chosen->setText(w.chosenCode());
        if (view->grid()->row() >= 1)
            view->setTopRow(view->grid()->row());
        break;
    }
    case 2:
        // The mix kind can be refused by the wizard; the button then stays visible but cannot be
        // picked.
        m_kinds[0]->setEnabled(w.mixKindEnabled());
        m_kinds[0]->setChecked(w.kindChoice == normwiz::kKindMix);
        m_kinds[1]->setChecked(w.kindChoice == normwiz::kKindResources);
        m_kinds[2]->setChecked(w.kindChoice == normwiz::kKindCoefficients);
        break;
    case 3:
        m_bandFields->setVisible(w.modifying());
        m_bandName->setText(w.bandName);
        m_bandUnit->setCurrentText(w.bandUnit);
        break;
    case 4:
        for (int i = 0; i < 6; ++i)
            m_prices[i]->setText(w.prices[i]);
        // A label goes with its box, so a hidden price leaves no caption behind. The text is set
        // even in hidden boxes, so that takeBoxes(), which reads all six, returns the same values.
        m_priceLabels[4]->setVisible(w.feeBoxShown());
        m_prices[4]->setVisible(w.feeBoxShown());
        m_priceLabels[5]->setVisible(w.mainMaterialBoxShown());
        m_prices[5]->setVisible(w.mainMaterialBoxShown());
        break;
    case 5:
        m_number->setText(QString::number(w.nextNumber()));
        m_name->setText(w.hsName);
        break;
    default:
        break;
    }
    m_filling = false;
    // Called after m_filling is lowered, since showCoefficients() runs the flag on its own. Focus
    // follows, because that call also enables the boxes and a disabled box cannot take the focus.
    if (w.frame() == 6)
        showCoefficients();
    applyFocus(w.focus());
}

void frmManagerDE_HSWizard::applyFocus(HSFocus focus)
{
    switch (focus) {
    case HSFocus::NextButton:
        m_next->setFocus();
        break;
    case HSFocus::Locate:
        m_locate->setFocus();
        break;
    case HSFocus::Grid:
        m_keys->focusGrid();
        break;
    case HSFocus::BandName:
        m_bandName->setFocus();
        m_bandName->selectAll();
        break;
    case HSFocus::UnifiedOption:
        m_optUnified->setFocus();
        break;
    case HSFocus::SeparateOption:
        m_optSeparate->setFocus();
        break;
    case HSFocus::UnifiedBox:
        m_coes[3]->setFocus();
        break;
    case HSFocus::SeparateBox:
        // The separate coefficients are entered from the first box; enterKey() leads through the
        // rest.
        m_coes[0]->setFocus();
        break;
    case HSFocus::Name:
        m_name->setFocus();
        m_name->selectAll();
        break;
    case HSFocus::None:
        break;
    }
}

void frmManagerDE_HSWizard::cmdNext_Click()
{
    // Loads on demand when Next comes before the first showing has done so; a failed load leaves
    // the wizard where it was.
    if (!m_loaded && !load())
        return;
    m_loaded = true;
    takeBoxes();
    // takeBoxes() has run by now, so Next() decides on what is on screen. A step that is neither
    // of the two named ones redraws the current frame, whether or not it has changed.
    switch (m_wizard->Next()) {
    case normwiz::HSWizard::Step::Finished:
        accept();
        return;
    case normwiz::HSWizard::Step::MixChoice:
        chooseMixes();
        return;
    default:
        showPage();
    }
}

void frmManagerDE_HSWizard::cmdPreview_Click()
{
    // Going back stores the page's values as well, so they reappear when the user comes forward
    // again.
    takeBoxes();
    m_wizard->Previous();
    showPage();
}

void frmManagerDE_HSWizard::chooseMixes()
{
    // The grade substitution of the chosen norm is its choice of mixes: stored there, the wizard
    // is done; cancelled, the kind page stays.
    QPointer<frmManagerDE_HSWizard> self(this);
    frmManagerDE_MixHS mixes(this);
    // The inputs are handed over as properties and have to be set before exec(), which does not
    // return until that dialog closes.
    mixes.setProperty("GetConnection", m_norm);
    mixes.setProperty("GetDMID", m_wizard->baseId());
    mixes.setProperty("GetSystemCode", m_wizard->system().systemCode);
    mixes.exec();
    // exec() runs its own event loop, and the pointer turns null if this dialog is destroyed
    // meanwhile. No member may be used after that, so the method returns at once.
    if (!self)
        return;
    // "Sure" is the one result that closes the wizard as accepted; with any other, the current
    // frame is drawn again.
    if (mixes.formUnloadState() == QLatin1String("Sure")) {
        accept();
        return;
    }
    showPage();
}

bool frmManagerDE_HSWizard::enterKey(QObject* watched)
{
    normwiz::HSWizard& w = *m_wizard;
    // Typing has already moved the choice through LocateTyped(), so Enter has nothing left to
    // search for and goes on to Next.
    if (watched == m_locate) {
        applyFocus(HSFocus::NextButton);
        return true;
    }
    // Enter walks the separate coefficients, then goes to Next.
    if (watched == m_coes[0] || watched == m_coes[1]) {
        // Enter in box 0 leads to box 1, and in box 1 to box 2; from box 2 the next test sends the
        // focus to the Next button.
        m_coes[watched == m_coes[0] ? 1 : 2]->setFocus();
        return true;
    }
    if (watched == m_coes[2] || watched == m_coes[3] || watched == m_name) {
        applyFocus(HSFocus::NextButton);
        return true;
    }
    for (int i = 0; i < 6; ++i) {
        if (watched != m_prices[i])
            continue;
        // The wizard names the next box; a negative answer means there is none after box i, and
        // the focus goes to the Next button.
        const int next = w.NextPriceBox(i);
        if (next >= 0)
            m_prices[next]->setFocus();
        else
            m_next->setFocus();
        return true;
    }
    // False reports that Enter was not handled here, as for the kind buttons and the name and unit
    // fields above the grid.
    return false;
}
