/*
 * Builds and runs the window around a derived wizard's pages. The derived class makes the pages
 * and the consumption grid and has to call buildFrame before takeConsumptionKeys, which passes on
 * the Next button made there. The first showEvent installs an application-wide event filter and
 * calls load(). From then until done() the filter sees keys before the controls do, closing the
 * wizard on Esc and offering Enter to enterKey().
 */
#include "libraries/norm/wizards/WizardDialog.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/AppError.h"
#include "libraries/norm/wizards/WizardDSKeys.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"

namespace normwiz {

// An empty QVariant yields a null pointer, which connectionsOpen tests for. The value must have
// been stored as a void* made from a db::Connection*, since the cast cannot check it.
db::Connection* ConnectionOf(const QVariant& value)
{
    return static_cast<db::Connection*>(value.value<void*>());
}

QPushButton* WizardButton(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // QDialog makes its push buttons auto-default, and Enter in a line edit would then press one
    // of them.
    b->setAutoDefault(false);
    return b;
}

grid::GridWidget* WizardList(grid::GridModel* model, const char* name, QWidget* parent)
{
    auto* view = new grid::GridWidget(model, parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    return view;
}

WizardDialog::WizardDialog(const QString& objectName, const QString& title, QWidget* parent) : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
}

bool WizardDialog::connectionsOpen(db::Connection* billMain, db::Connection* norm)
{
    if (billMain && norm && billMain->isOpen() && norm->isOpen())
        return true;
    ui::Warning(QStringLiteral("未成功加载定额库!"), ui::kShortTitle);
    return false;
}

void WizardDialog::refused(const std::exception& e)
{
    ui::Warning(errorDescription(e), ui::kShortTitle);
}

WizardDialog::~WizardDialog()
{
    // Covers a wizard destroyed without done(); removing a filter that is no longer installed does
    // nothing.
    qApp->removeEventFilter(this);
}

// A twip is 1/1440 inch. At 96 dpi, 120 twips give 120 * 96 / 1440 = 8 pixels; the multiplication
// comes first because 120 / 1440 in integers is 0.
int WizardDialog::px(int twips) const
{
    return twips * logicalDpiX() / 1440;
}

QWidget* WizardDialog::choicePage(const char* name, const QString& add, const QString& modify)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    auto* column = new QVBoxLayout(page);
    m_optAdd = new QRadioButton(add, page);
    m_optAdd->setObjectName(QStringLiteral("optAdd"));
    m_optModify = new QRadioButton(modify, page);
    m_optModify->setObjectName(QStringLiteral("optModify"));
    m_optAdd->setChecked(true);
    column->addStretch(1);
    column->addWidget(m_optAdd);
    column->addWidget(m_optModify);
    column->addStretch(2);
    return page;
}

void WizardDialog::takeConsumptionKeys(grid::GridWidget* lines, QStackedWidget* pages, int page,
                                       std::function<DSContext()> context)
{
    WizardDSKeys::Hooks hooks;
    hooks.context = std::move(context);
    // The hook keeps pages as a bare pointer, so pages has to live as long as m_keys uses it.
    hooks.active = [pages, page] { return pages->currentIndex() == page; };
    hooks.nextButton = m_next;
    m_keys = new WizardDSKeys(lines, std::move(hooks), this);
}

void WizardDialog::buildFrame(QStackedWidget* pages, const grid::GridWidget* lines, const char* helpName,
                              const char* previousName, const QString& nextCaption)
{
    auto* banner = new QFrame(this);
    banner->setObjectName(QStringLiteral("picTop"));
    banner->setAutoFillBackground(true);
    QPalette pal = banner->palette();
    pal.setColor(QPalette::Window, Qt::white);
    banner->setPalette(pal);
    m_help = new QLabel(banner);
    m_help->setObjectName(QString::fromLatin1(helpName));
    auto* bannerLayout = new QVBoxLayout(banner);
    bannerLayout->setContentsMargins(px(120), px(120), px(120), px(60));
    bannerLayout->addWidget(m_help);
    bannerLayout->addStretch(1);
    banner->setFixedHeight(px(900));

    // The widths are read once, so the grid needs its columns set before this call. They are added
    // in twips and converted as one sum, which rounds once instead of per column.
    int lineTwips = 0;
    const grid::GridModel& g = *lines->grid();
    for (int c = 0; c < g.cols(); ++c)
        if (!g.isColHidden(c))
            lineTwips += std::max(0, g.colWidth(c));
    const int lineWidth = lines->columnTwipsToPixels(lineTwips) + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + px(300);
    // At 96 dpi the floor is 7365 * 96 / 1440 = 491 pixels: a lineWidth of 450 gives 491, and one
    // of 520 gives 520.
    pages->setFixedSize(std::max(px(7365), lineWidth), px(3800));

    m_previous = WizardButton(QStringLiteral("<上一步(&P)"), previousName, this);
    m_next = WizardButton(nextCaption, "cmdNext", this);
    // Enter on the focused Next button presses it; Enter in a box is the box's own.
    m_next->setAutoDefault(true);
    m_cancel = WizardButton(QStringLiteral("取消(&C)"), "cmdCancel", this);
    m_previous->setEnabled(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_previous);
    buttons->addWidget(m_next);
    buttons->addSpacing(px(240));
    buttons->addWidget(m_cancel);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, px(120));
    layout->setSpacing(px(60));
    layout->addWidget(banner);
    auto* pageRow = new QHBoxLayout;
    pageRow->setContentsMargins(px(120), 0, px(120), 0);
    pageRow->addWidget(pages);
    layout->addLayout(pageRow);
    layout->addWidget(line);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(px(120), 0, px(120), 0);
    buttonRow->addLayout(buttons);
    layout->addLayout(buttonRow);
    // The window follows its contents' size, so the fixed size of pages carries through and the
    // user cannot drag it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void WizardDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_loaded)
        return;
    // Set before load(), so a show event that arrives while load() has a message box open does not
    // load again.
    m_loaded = true;
    // The form sees every key first: Esc closes the wizard wherever the focus is.
    qApp->installEventFilter(this);
    // Closing waits for the event loop, because the dialog is still in the middle of being shown
    // here.
    if (!load())
        QTimer::singleShot(0, this, &QDialog::reject);
}

// accept() and reject() both pass through here, so a closed wizard no longer looks at the
// program's keys.
void WizardDialog::done(int result)
{
    qApp->removeEventFilter(this);
    QDialog::done(result);
}

bool WizardDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Qt gives a key to the window object before the widget. That QWindow fails the cast, so
        // the key is acted on when it reaches the control, not twice.
        auto* widget = qobject_cast<QWidget*>(watched);
        const bool here = widget && widget->window() == this;
        // Esc anywhere in the wizard closes it, writing nothing (a box shown over it keeps its own).
        // The Esc the consumption grid sends to close its cell editor leaves the wizard open.
        const bool closingEditor = m_keys && m_keys->closingEditor();
        if (key->key() == Qt::Key_Escape && !closingEditor && here && QApplication::activeModalWidget() == this) {
            reject();
            return true;
        }
        // Key_Return is the main key and Key_Enter the one on the keypad. When enterKey() returns
        // false, the key goes on to the control.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && here && enterKey(watched))
            return true;
    }
    // Selecting waits for the event loop: on a mouse click the press comes after FocusIn and would
    // set the cursor and undo the selection. With box as the timer's context, a deleted box gets
    // no call.
    if (event->type() == QEvent::FocusIn)
        for (QLineEdit* box : m_selectAll)
            if (watched == box)
                QTimer::singleShot(0, box, [box] { box->selectAll(); });
    return QDialog::eventFilter(watched, event);
}

}  // namespace normwiz
