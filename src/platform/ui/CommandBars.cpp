/*
 * Turns lists of band and tool definitions into Qt menus, tool bars, docks and status panes, and
 * keeps a live definition per tool copy as the state the widgets are drawn from. A setter finds
 * the copies of a key, changes their definitions and has apply() push the result to the action or
 * widget. Clicks travel the other way, from an action's triggered signal through onTriggered() to
 * toolClick. build() works in passes, because child pages and sub-bands are looked up by name and
 * must find their band already made. Tool copies can go at run time, and release() must unhook one
 * before it is freed.
 */
#include "platform/ui/CommandBars.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QDockWidget>
#include <QEvent>
#include <QHash>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <vector>

namespace ui {
namespace {

// One band's copy of a tool.
struct ToolCopy {
    // Live state, not just the starting definition: setters write here, typing in a text box or
    // choosing in a list updates its text, and the getters read it back.
    ToolDef def;
    QString band;
    QAction* action = nullptr;      // the command, or the place of a widget in a tool bar
    bool ownAction = false;         // made here, so its text, icon and check mark are ours to set
    QWidget* widget = nullptr;      // text box, list, label or the holder of a hosted widget
    // Turns null by itself if the widget is deleted elsewhere, so release() and setToolWidget()
    // can test it before use.
    QPointer<QWidget> hosted;       // a Control tool's hosted widget
};

// One band with the Qt objects made for it. Code elsewhere tells bands apart by which pointer is
// set, not by def.kind. A top-level docked band has both dock and page; a child band has a page
// but no dock.
struct Band {
    BandDef def;
    // Held by pointer so that a copy keeps its address when the vector grows: signal handlers and
    // the lookup tables store raw ToolCopy pointers.
    std::vector<std::unique_ptr<ToolCopy>> tools;
    QMenuBar* menuBar = nullptr;
    QToolBar* toolBar = nullptr;
    QMenu* menu = nullptr;
    QDockWidget* dock = nullptr;
    QStatusBar* statusBar = nullptr;
    // The content of a docked band, or of one child band's page.
    QWidget* page = nullptr;
    // Set for docked bands and their children only, so attachChild() and addTool() use it to
    // recognise them.
    QVBoxLayout* pageLayout = nullptr;
    QToolBar* pageTools = nullptr;
    QTabWidget* childTabs = nullptr;
    // Set once the page has become a tab, which also keeps a later build() from attaching it
    // again.
    Band* parent = nullptr;

    // The outermost widget of the band. Dock is tested before page, so a docked band yields its
    // dock and a child band, having none, yields its page.
    QWidget* widget() const
    {
        if (menuBar) return menuBar;
        if (toolBar) return toolBar;
        if (menu) return menu;
        if (dock) return dock;
        if (statusBar) return statusBar;
        return page;
    }
};

// Floating has no tool bar counterpart and falls to the top together with Top.
Qt::ToolBarArea toolBarArea(DockArea a)
{
    switch (a) {
    case DockArea::Bottom: return Qt::BottomToolBarArea;
    case DockArea::Left: return Qt::LeftToolBarArea;
    case DockArea::Right: return Qt::RightToolBarArea;
    default: return Qt::TopToolBarArea;
    }
}

// Floating shares the left area with Left; makeBand() first adds the dock there and then floats
// it.
Qt::DockWidgetArea dockArea(DockArea a)
{
    switch (a) {
    case DockArea::Top: return Qt::TopDockWidgetArea;
    case DockArea::Bottom: return Qt::BottomDockWidgetArea;
    case DockArea::Right: return Qt::RightDockWidgetArea;
    default: return Qt::LeftDockWidgetArea;
    }
}

// A leading ':' or '/' marks a resource or absolute path: ":/save.png" is loaded as a file, while
// "document-save" is looked up in the icon theme. A relative path would therefore be taken for a
// theme name.
QIcon iconFor(const QString& name)
{
    if (name.isEmpty())
        return {};
    if (name.startsWith(QLatin1Char(':')) || name.startsWith(QLatin1Char('/')))
        return QIcon(name);
    return QIcon::fromTheme(name);
}

}  // namespace

struct CommandBars::Impl {
    CommandBars* q = nullptr;
    QWidget* host = nullptr;
    // Null when the host is some other widget; bars are then made as plain children of the host.
    QMainWindow* mainWindow = nullptr;
    std::vector<std::unique_ptr<Band>> bands;
    // Lets eventFilter() find the tool behind a line edit. An entry must go before its copy is
    // freed.
    QHash<QObject*, ToolCopy*> textBoxes;
    // The one copy per key whose action carries the shortcut.
    QHash<QString, ToolCopy*> shortcutOwners;
    QString clicked;

    // First band with that name, in build order; with duplicate names the later one cannot be
    // reached by name.
    Band* band(const QString& name) const
    {
        for (const auto& b : bands)
            if (b->def.name == name)
                return b.get();
        return nullptr;
    }

    // An empty key never matches, so separators without a key cannot be changed or found this way.
    ToolCopy* copyIn(const QString& bandName, const QString& key) const
    {
        if (Band* b = band(bandName))
            for (const auto& t : b->tools)
                if (t->def.key == key && !key.isEmpty())
                    return t.get();
        return nullptr;
    }

    // Collected in band order, then tool order within the band. The pointers stay good only until
    // a copy is removed.
    QList<ToolCopy*> copies(const QString& key) const
    {
        QList<ToolCopy*> out;
        if (key.isEmpty())
            return out;
        for (const auto& b : bands)
            for (const auto& t : b->tools)
                if (t->def.key == key)
                    out << t.get();
        return out;
    }

    // The copy that answers queries by key alone. If "save" stands in a menu and then in a tool
    // bar, and only the tool bar's copy is disabled, isEnabled("save") still reports true from the
    // menu's copy.
    ToolCopy* first(const QString& key) const
    {
        const QList<ToolCopy*> all = copies(key);
        return all.isEmpty() ? nullptr : all.first();
    }

    ToolCopy* firstWith(const QString& key, bool (*pred)(const ToolCopy&)) const
    {
        for (ToolCopy* t : copies(key))
            if (pred(*t))
                return t;
        return nullptr;
    }

    // Makes the empty Qt shell of a band. Its tools follow later in build(), once all bands of the
    // list exist.
    void makeBand(const BandDef& def)
    {
        auto b = std::make_unique<Band>();
        b->def = def;
        // From here on the band's tools vector is the one list; a second one in the definition
        // would go stale with the first change.
        b->def.tools.clear();
        switch (def.kind) {
        case BandKind::MenuBar:
            // QMainWindow creates its menu bar on the first call and hands out the same one
            // afterwards, so two MenuBar bands in a main window would share it.
            b->menuBar = mainWindow ? mainWindow->menuBar() : new QMenuBar(host);
            b->menuBar->setHidden(!def.visible);
            break;
        case BandKind::ToolBar:
            b->toolBar = new QToolBar(def.caption, host);
            // QMainWindow identifies tool bars and docks by object name when it saves and restores
            // its layout.
            b->toolBar->setObjectName(def.name);
            if (mainWindow)
                mainWindow->addToolBar(toolBarArea(def.dock), b->toolBar);
            b->toolBar->setHidden(!def.visible);
            break;
        case BandKind::Popup:
            b->menu = new QMenu(def.caption, host);
            b->menu->setObjectName(def.name);
            break;
        case BandKind::Docked:
            // Made without a parent; the dock, or the parent band's tab widget, takes it over.
            b->page = new QWidget;
            b->pageLayout = new QVBoxLayout(b->page);
            b->pageLayout->setContentsMargins(0, 0, 0, 0);
            b->pageLayout->setSpacing(0);
            // A child band gets no dock of its own; its page waits for attachChild().
            if (def.parentBand.isEmpty()) {
                b->dock = new QDockWidget(def.caption, host);
                b->dock->setObjectName(def.name);
                b->dock->setWidget(b->page);
                // Brings the dock's close event to eventFilter(), which reports bandClosed.
                b->dock->installEventFilter(q);
                if (mainWindow)
                    mainWindow->addDockWidget(dockArea(def.dock), b->dock);
                // Hidden first: a dock made floating while it may be shown is shown at once, as a
                // window of its own, only to be hidden again.
                b->dock->setHidden(!def.visible);
                if (def.dock == DockArea::Floating)
                    b->dock->setFloating(true);
            }
            break;
        case BandKind::Status:
            b->statusBar = mainWindow ? mainWindow->statusBar() : new QStatusBar(host);
            b->statusBar->setHidden(!def.visible);
            break;
        }
        bands.push_back(std::move(b));
    }

    // A child band becomes a page of its docked band, shown as a tab.
    void attachChild(Band& child)
    {
        // build() offers all bands each time, so those already attached, those without a parent
        // name and those without a page are passed over.
        if (child.parent || child.def.parentBand.isEmpty() || !child.page)
            return;
        Band* parent = band(child.def.parentBand);
        // The child stays unattached, and the next build() tries it again.
        if (!parent || !parent->pageLayout) {
            qWarning("command bars: band %s has no docked band %s", qPrintable(child.def.name),
                     qPrintable(child.def.parentBand));
            return;
        }
        // The tab widget is made with the first child, so a docked band without children has no
        // empty tab bar. Its stretch of 1 lets it share the page's spare height.
        if (!parent->childTabs) {
            parent->childTabs = new QTabWidget(parent->page);
            parent->childTabs->setTabPosition(QTabWidget::South);
            parent->pageLayout->addWidget(parent->childTabs, 1);
        }
        const int index = parent->childTabs->addTab(child.page, child.def.caption);
        parent->childTabs->setTabVisible(index, child.def.visible);
        child.parent = parent;
    }

    // Made on first need and inserted at index 0, so the tools sit above hosted widgets and child
    // tabs whichever of them was added first.
    QToolBar* pageTools(Band& b)
    {
        if (!b.pageTools) {
            b.pageTools = new QToolBar(b.page);
            b.pageLayout->insertWidget(0, b.pageTools);
        }
        return b.pageTools;
    }

    // Makes the action for a command or menu tool. It is owned by the CommandBars object rather
    // than by the bar showing it, so release() has to delete it.
    QAction* newAction(ToolCopy& t)
    {
        auto* a = new QAction(t.def.caption, q);
        a->setObjectName(t.def.key);
        a->setIcon(iconFor(t.def.icon));
        t.action = a;
        t.ownAction = true;
        // Only the first copy of a key gets the shortcut. Two active actions with the same
        // sequence are ambiguous to Qt, and then neither would be triggered.
        if (!t.def.shortcut.isEmpty() && !shortcutOwners.contains(t.def.key)) {
            a->setShortcut(QKeySequence::fromString(t.def.shortcut, QKeySequence::PortableText));
            if (t.def.widgetShortcut) {
                a->setShortcutContext(Qt::WidgetShortcut);
            } else {
                // Registered on the host as well, so that it works while its menu is not on screen.
                host->addAction(a);
            }
            shortcutOwners.insert(t.def.key, &t);
        }
        ToolCopy* tp = &t;
        // The captured pointer holds because copies do not move, and release() disconnects the
        // action before the copy is freed.
        connect(a, &QAction::triggered, q, [this, tp] { onTriggered(tp); });
        return a;
    }

    // An empty frame that keeps the place of a hosted widget, so setToolWidget() can swap the
    // content without touching the band's layout.
    QWidget* newHolder(QWidget* parent)
    {
        auto* holder = new QWidget(parent);
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        return holder;
    }

    QLineEdit* newTextBox(ToolCopy& t, QWidget* parent)
    {
        auto* box = new QLineEdit(parent);
        box->setText(t.def.text);
        box->setToolTip(t.def.hint);
        box->installEventFilter(q);
        textBoxes.insert(box, &t);
        ToolCopy* tp = &t;
        // Connected after the first setText(), and keeps the definition in step with typing, so
        // text() needs no access to the box.
        connect(box, &QLineEdit::textChanged, q, [tp](const QString& s) { tp->def.text = s; });
        return box;
    }

    QComboBox* newList(ToolCopy& t, QWidget* parent)
    {
        auto* list = new QComboBox(parent);
        list->setToolTip(t.def.hint);
        ToolCopy* tp = &t;
        // Follows changes made by program code too, so the stored text matches the current entry
        // either way.
        connect(list, &QComboBox::currentTextChanged, q, [tp](const QString& s) { tp->def.text = s; });
        // Qt emits activated for a user's choice only, so setListIndex() changes the entry without
        // sending listChanged.
        connect(list, &QComboBox::activated, q, [this, tp](int index) {
            // Copied because a receiver may remove the tool, which frees the definition while the
            // signal is still being delivered.
            const QString key = tp->def.key;
            emit q->listChanged(key, index);
        });
        return list;
    }

    // Puts a tool into a tool bar: a command, or a widget in its place.
    void addToToolBar(QToolBar* bar, ToolCopy& t)
    {
        switch (t.def.kind) {
        case ToolKind::Separator:
            t.action = bar->addSeparator();
            return;
        case ToolKind::TextBox:
            t.widget = newTextBox(t, bar);
            break;
        case ToolKind::ComboList:
            t.widget = newList(t, bar);
            break;
        case ToolKind::Label:
            t.widget = new QLabel(t.def.caption, bar);
            break;
        case ToolKind::Control:
            t.widget = newHolder(bar);
            break;
        // Both become plain actions here; resolveSubBand() later sets how their button opens the
        // menu.
        case ToolKind::Button:
        case ToolKind::Menu:
            bar->addAction(newAction(t));
            return;
        }
        // Qt shows and hides a tool bar's widget through this action, which is why apply() sets
        // visibility on the action when there is one.
        t.action = bar->addWidget(t.widget);
    }

    // Adds one tool at the end of a band. The kind of band decides what is built: the same Label
    // is an ordinary action in a menu, a QLabel in a tool bar and a pane in the status bar.
    void addTool(Band& b, const ToolDef& def)
    {
        auto owned = std::make_unique<ToolCopy>();
        ToolCopy& t = *owned;
        t.def = def;
        t.band = b.def.name;
        // The reference stays valid after the move, since only the owning pointer moves and not
        // the copy itself.
        b.tools.push_back(std::move(owned));

        if (b.menuBar || b.menu) {
            QWidget* container = b.menuBar ? static_cast<QWidget*>(b.menuBar) : b.menu;
            if (def.kind == ToolKind::Separator) {
                t.action = b.menuBar ? b.menuBar->addSeparator() : b.menu->addSeparator();
            } else {
                container->addAction(newAction(t));
            }
        } else if (b.toolBar) {
            addToToolBar(b.toolBar, t);
        } else if (b.statusBar) {
            // Nothing is drawn for it, but the copy stays in the band's list and toolKeys()
            // reports its key.
            if (def.kind == ToolKind::Separator)
                return;
            t.widget = def.kind == ToolKind::Control ? newHolder(b.statusBar)
                                                     : static_cast<QWidget*>(new QLabel(def.caption, b.statusBar));
            // A hosted widget takes the spare width; a label keeps to its own size.
            b.statusBar->addWidget(t.widget, def.kind == ToolKind::Control ? 1 : 0);
        } else if (b.pageLayout) {
            // Control tools stack in the page itself, while the other kinds share the tool bar at
            // its top.
            if (def.kind == ToolKind::Control) {
                t.widget = newHolder(b.page);
                b.pageLayout->addWidget(t.widget, 1);
            } else {
                addToToolBar(pageTools(b), t);
            }
        }
        // The definition may start out disabled, hidden or checked, and the new action or widget
        // does not show that yet.
        apply(t);
        resolveSubBand(t);
    }

    // Hangs the tool's popup band under it: a submenu in menus, a drop-down on tool buttons.
    void resolveSubBand(ToolCopy& t)
    {
        // Runs again for all tools at the end of build(), so a tool that has its menu is left
        // alone. Separators and embedded widgets have no action of their own to hang a menu on.
        if (t.def.subBand.isEmpty() || !t.ownAction || t.action->menu())
            return;
        Band* sub = band(t.def.subBand);
        if (!sub || !sub->menu)
            return;  // made by a later build(), or not a popup band
        t.action->setMenu(sub->menu);
        if (Band* b = band(t.band)) {
            QToolBar* bar = b->toolBar ? b->toolBar : b->pageTools;
            // Only tool bars have a button to set up. A Menu tool opens its menu on any press; a
            // Button tool keeps its own click and opens the menu from the arrow part.
            if (bar)
                if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(t.action)))
                    button->setPopupMode(t.def.kind == ToolKind::Menu ? QToolButton::InstantPopup
                                                                      : QToolButton::MenuButtonPopup);
        }
    }

    // A widget of a band without an action: a status pane, or a hosted widget. The status bar
    // hides its panes while it shows a passing message (the hint of the tool under the pointer)
    // and shows them again when it goes; a pane shown now would paint over the message, so it is
    // left to the bar, hidden the bar's way.
    static void applyVisible(QWidget& widget, bool visible)
    {
        // Outside a status bar, when hiding, or with no message showing, the ordinary call is
        // right.
        auto* status = qobject_cast<QStatusBar*>(widget.parentWidget());
        if (!visible || !status || status->currentMessage().isEmpty()) {
            widget.setVisible(visible);
            return;
        }
        // A pane hidden earlier by setVisible(false) carries Qt's explicit mark, and the bar would
        // leave it hidden when the message goes. Clearing the mark hands the pane back to the bar,
        // which then shows it.
        if (widget.isVisible() || widget.testAttribute(Qt::WA_WState_ExplicitShowHide)) {
            widget.hide();
            widget.setAttribute(Qt::WA_WState_ExplicitShowHide, false);
        }
    }

    // Shows the copy's state: caption, hint, enabled, visible and check mark.
    void apply(ToolCopy& t)
    {
        if (t.action) {
            if (t.ownAction) {
                t.action->setText(t.def.caption);
                t.action->setToolTip(t.def.hint.isEmpty() ? t.def.caption : t.def.hint);
                t.action->setStatusTip(t.def.hint);
                // A check mark only while checked; a click never flips it, the command decides.
                t.action->setCheckable(t.def.checked);
                // This may emit toggled but not triggered, so apply() can run inside onTriggered()
                // without starting another click.
                t.action->setChecked(t.def.checked);
            }
            t.action->setEnabled(t.def.enabled);
            t.action->setVisible(t.def.visible);
        }
        if (t.widget) {
            t.widget->setEnabled(t.def.enabled);
            if (!t.action)
                applyVisible(*t.widget, t.def.visible);
            if (auto* label = qobject_cast<QLabel*>(t.widget))
                label->setText(t.def.caption);
        }
    }

    // The path of a click, whether it came from a menu, a button or the shortcut.
    void onTriggered(ToolCopy* t)
    {
        apply(*t);  // undo the toggle Qt makes on a checkable action
        if (!t->def.enabled)
            return;
        // Copied first, because a receiver may remove this tool and free t. Nothing after the
        // signal may touch t.
        const QString key = t->def.key, caption = t->def.caption, tag = t->def.tag;
        // Saved so that nested clicks unwind properly: if a handler for band "main" triggers a
        // tool in band "extra", clickedBand() gives "main", then "extra", then "main" again, and
        // is empty once all are done.
        const QString previous = clicked;
        clicked = t->band;
        emit q->toolClick(key, caption, tag);  // may remove the tool itself
        clicked = previous;
    }

    // Detaches a copy from Qt and from the lookup tables. The caller erases the copy afterwards,
    // so no table entry or connection may still point to it.
    void release(ToolCopy& t)
    {
        // Taken out first, as the holder would otherwise delete the caller's widget along with
        // itself.
        if (t.hosted) {
            t.hosted->hide();
            t.hosted->setParent(nullptr);
        }
        // Compared by address, so removing another copy of the same key leaves the owner's entry
        // in place.
        if (shortcutOwners.value(t.def.key) == &t)
            shortcutOwners.remove(t.def.key);
        if (t.action) {
            // The action lives on until the event loop deletes it, and a signal in that time would
            // reach a freed copy.
            QObject::disconnect(t.action, nullptr, q, nullptr);
            // Taken off its menus, bars and the host at once, so it disappears now and its
            // shortcut stops working, rather than when the deferred deletion runs.
            const QList<QObject*> users = t.action->associatedObjects();
            for (QObject* o : users)
                if (auto* w = qobject_cast<QWidget*>(o))
                    w->removeAction(t.action);
            t.action->deleteLater();  // it may be the action being triggered right now
        }
        if (t.widget) {
            // The box can still receive events before its deletion, and eventFilter() must no
            // longer find the copy.
            textBoxes.remove(t.widget);
            QObject::disconnect(t.widget, nullptr, q, nullptr);
            t.widget->hide();
            t.widget->deleteLater();
        }
    }

    // Changes the definition of all copies of a key and redraws them one by one. False means that
    // the key is unknown, not that the value was already set.
    bool eachCopy(const QString& key, const std::function<void(ToolCopy&)>& change)
    {
        const QList<ToolCopy*> all = copies(key);
        for (ToolCopy* t : all) {
            change(*t);
            apply(*t);
        }
        return !all.isEmpty();
    }

    // Like eachCopy(), but limited to one band, after which copies of the same key may differ.
    bool oneCopy(const QString& bandName, const QString& key, const std::function<void(ToolCopy&)>& change)
    {
        ToolCopy* t = copyIn(bandName, key);
        if (!t)
            return false;
        change(*t);
        apply(*t);
        return true;
    }

    // The first copy that is a real combo box. Entries belong to that one box: a list placed in
    // two bands is filled and read in the first only.
    QComboBox* list(const QString& key) const
    {
        for (ToolCopy* t : copies(key))
            if (auto* box = qobject_cast<QComboBox*>(t->widget))
                return box;
        return nullptr;
    }
};

CommandBars::CommandBars(QWidget* host) : QObject(host), d(std::make_unique<Impl>())
{
    d->q = this;
    d->host = host;
    d->mainWindow = qobject_cast<QMainWindow*>(host);
}

// Defined here because deleting Impl through unique_ptr needs its full type, which the header only
// declares.
CommandBars::~CommandBars() = default;

// May be called again to add more bands; earlier ones keep their tools.
void CommandBars::build(const QList<BandDef>& bands)
{
    // Links new bands to their definitions. With 3 bands present and 2 added, firstNew is 3 and
    // d->bands[4] takes its tools from bands.at(1).
    const size_t firstNew = d->bands.size();
    for (const BandDef& def : bands)
        d->makeBand(def);
    // Goes over the old bands too, so a child from an earlier call finds a parent made in this
    // one.
    for (const auto& b : d->bands)
        d->attachChild(*b);
    for (size_t i = firstNew; i < d->bands.size(); ++i)
        for (const ToolDef& tool : bands.at(static_cast<qsizetype>(i - firstNew)).tools)
            d->addTool(*d->bands[i], tool);
    // addTool() has already linked the new tools. This pass serves tools from earlier calls whose
    // popup band has only now been made.
    for (const auto& b : d->bands)
        for (const auto& t : b->tools)
            d->resolveSubBand(*t);
}

bool CommandBars::hasBand(const QString& band) const { return d->band(band) != nullptr; }
bool CommandBars::hasTool(const QString& key) const { return d->first(key) != nullptr; }
bool CommandBars::hasTool(const QString& band, const QString& key) const { return d->copyIn(band, key) != nullptr; }

// Returns a snapshot: changing it does not affect the tool.
ToolDef CommandBars::tool(const QString& key) const
{
    ToolCopy* t = d->first(key);
    return t ? t->def : ToolDef{};
}

ToolDef CommandBars::tool(const QString& band, const QString& key) const
{
    ToolCopy* t = d->copyIn(band, key);
    return t ? t->def : ToolDef{};
}

bool CommandBars::isEnabled(const QString& key) const
{
    ToolCopy* t = d->first(key);
    return t && t->def.enabled;
}

bool CommandBars::isEnabled(const QString& band, const QString& key) const
{
    ToolCopy* t = d->copyIn(band, key);
    return t && t->def.enabled;
}

// The tool's own flag; it can be true while the band around it is hidden.
bool CommandBars::isVisible(const QString& key) const
{
    ToolCopy* t = d->first(key);
    return t && t->def.visible;
}

bool CommandBars::isChecked(const QString& key) const
{
    ToolCopy* t = d->first(key);
    return t && t->def.checked;
}

QString CommandBars::caption(const QString& key) const { return tool(key).caption; }
QString CommandBars::tag(const QString& key) const { return tool(key).tag; }
QString CommandBars::text(const QString& key) const { return tool(key).text; }

bool CommandBars::setEnabled(const QString& key, bool on)
{
    return d->eachCopy(key, [on](ToolCopy& t) { t.def.enabled = on; });
}

bool CommandBars::setEnabled(const QString& band, const QString& key, bool on)
{
    return d->oneCopy(band, key, [on](ToolCopy& t) { t.def.enabled = on; });
}

bool CommandBars::setVisible(const QString& key, bool on)
{
    return d->eachCopy(key, [on](ToolCopy& t) { t.def.visible = on; });
}

bool CommandBars::setVisible(const QString& band, const QString& key, bool on)
{
    return d->oneCopy(band, key, [on](ToolCopy& t) { t.def.visible = on; });
}

bool CommandBars::setChecked(const QString& key, bool on)
{
    return d->eachCopy(key, [on](ToolCopy& t) { t.def.checked = on; });
}

bool CommandBars::setChecked(const QString& band, const QString& key, bool on)
{
    return d->oneCopy(band, key, [on](ToolCopy& t) { t.def.checked = on; });
}

bool CommandBars::setCaption(const QString& key, const QString& caption)
{
    return d->eachCopy(key, [&caption](ToolCopy& t) { t.def.caption = caption; });
}

// Not shown anywhere; the new tag goes out with the next toolClick.
bool CommandBars::setTag(const QString& key, const QString& tag)
{
    return d->eachCopy(key, [&tag](ToolCopy& t) { t.def.tag = tag; });
}

// For tools other than text boxes the text is only stored. In a list it does not select the
// matching entry.
bool CommandBars::setText(const QString& key, const QString& text)
{
    return d->eachCopy(key, [&text](ToolCopy& t) {
        t.def.text = text;
        // apply() does not draw text, so the box is set here.
        if (auto* box = qobject_cast<QLineEdit*>(t.widget))
            box->setText(text);
    });
}

// A key already in the band is accepted again, but lookups by band and key keep finding the
// earlier copy.
bool CommandBars::addTool(const QString& band, const ToolDef& tool)
{
    Band* b = d->band(band);
    if (!b)
        return false;
    d->addTool(*b, tool);
    return true;
}

// Removes the first match only, so a key added twice needs two calls.
bool CommandBars::removeTool(const QString& band, const QString& key)
{
    Band* b = d->band(band);
    if (!b)
        return false;
    for (auto it = b->tools.begin(); it != b->tools.end(); ++it) {
        if ((*it)->def.key == key && !key.isEmpty()) {
            // Must come before the erase, which frees the copy that release() reads.
            d->release(**it);
            b->tools.erase(it);
            return true;
        }
    }
    return false;
}

// Empties the band but keeps its widget, so it can be filled again with addTool(). An already
// empty band also gives true.
bool CommandBars::clearBand(const QString& band)
{
    Band* b = d->band(band);
    if (!b)
        return false;
    for (const auto& t : b->tools)
        d->release(*t);
    b->tools.clear();
    return true;
}

// In display order, with an empty string for a tool without a key. An unknown band gives an empty
// list.
QStringList CommandBars::toolKeys(const QString& band) const
{
    QStringList keys;
    if (Band* b = d->band(band))
        for (const auto& t : b->tools)
            keys << t->def.key;
    return keys;
}

bool CommandBars::popupMenu(const QString& band) { return popupMenu(band, QCursor::pos()); }

bool CommandBars::popupMenu(const QString& band, const QPoint& globalPos)
{
    Band* b = d->band(band);
    if (!b || !b->menu)
        return false;
    // Does not wait for a choice; the click arrives later as toolClick.
    b->menu->popup(globalPos);
    return true;
}

// What showing means depends on the band: a child band's tab appears, a popup opens at the
// pointer, and other bands show their widget.
bool CommandBars::setBandVisible(const QString& band, bool on)
{
    Band* b = d->band(band);
    if (!b)
        return false;
    b->def.visible = on;
    // Tested first, because a child's page is managed by the tab widget and must not be shown or
    // hidden directly.
    if (b->parent) {
        QTabWidget* tabs = b->parent->childTabs;
        tabs->setTabVisible(tabs->indexOf(b->page), on);
    } else if (b->menu) {
        if (on)
            b->menu->popup(QCursor::pos());
        else
            b->menu->hide();
    } else if (QWidget* w = b->widget()) {
        w->setVisible(on);
    }
    return true;
}

bool CommandBars::isBandVisible(const QString& band) const
{
    Band* b = d->band(band);
    if (!b)
        return false;
    // Tells whether the tab is offered, not whether it is the current one.
    if (b->parent)
        return b->parent->childTabs->isTabVisible(b->parent->childTabs->indexOf(b->page));
    if (b->menu)
        return b->menu->isVisible();
    QWidget* w = b->widget();
    // isHidden() rather than isVisible(), so a band that is switched on counts as visible even
    // before the host window is shown.
    return w && !w->isHidden();
}

bool CommandBars::setCurrentChildBand(const QString& band, const QString& child)
{
    Band* b = d->band(band);
    Band* c = d->band(child);
    // A matching parent also proves that the tab widget exists and contains the page.
    if (!b || !c || c->parent != b)
        return false;
    b->childTabs->setCurrentWidget(c->page);
    return true;
}

// Finds the band by comparing the current tab's page with the children's pages. The result is
// empty for an unknown band or one without children.
QString CommandBars::currentChildBand(const QString& band) const
{
    Band* b = d->band(band);
    if (!b || !b->childTabs)
        return {};
    QWidget* page = b->childTabs->currentWidget();
    for (const auto& c : d->bands)
        if (c->parent == b && c->page == page)
            return c->def.name;
    return {};
}

bool CommandBars::setBandGeometry(const QString& band, const QRect& rect)
{
    Band* b = d->band(band);
    if (!b || !b->dock)
        return false;
    if (b->dock->isFloating()) {
        b->dock->setGeometry(rect);
    } else if (d->mainWindow && d->mainWindow->dockWidgetArea(b->dock) != Qt::NoDockWidgetArea) {
        // A docked band is sized by its main window's layout: only the extent across its dock
        // area is its own.
        const Qt::DockWidgetArea area = d->mainWindow->dockWidgetArea(b->dock);
        // For a 300 by 200 rectangle, a band docked left or right becomes 300 wide and one at the
        // top or bottom 200 high; the position is ignored.
        const bool across = area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
        d->mainWindow->resizeDocks({b->dock}, {across ? rect.width() : rect.height()},
                                   across ? Qt::Horizontal : Qt::Vertical);
    } else {
        // Not placed by a main window, so only the size is taken from the rectangle.
        b->dock->resize(rect.size());
    }
    return true;
}

bool CommandBars::setToolWidget(const QString& key, QWidget* widget)
{
    // The holder is required too: in a menu a Control tool is a plain action with no room for a
    // widget.
    ToolCopy* t = d->firstWith(key, [](const ToolCopy& c) { return c.def.kind == ToolKind::Control && c.widget; });
    if (!t)
        return false;
    // Setting the same widget again leaves it as it is, without hiding or reparenting it. This
    // also covers nullptr when nothing is hosted.
    if (t->hosted == widget)
        return true;
    if (t->hosted) {
        t->hosted->hide();
        // Ownership goes back to the caller, who must delete the old widget or place it elsewhere.
        t->hosted->setParent(nullptr);
    }
    t->hosted = widget;
    if (widget) {
        // Adding it to the layout makes it a child of the holder, which deletes it if it is still
        // there at the end.
        t->widget->layout()->addWidget(widget);
        widget->show();
    }
    return true;
}

// Also null when the hosted widget was deleted elsewhere in the meantime.
QWidget* CommandBars::toolWidget(const QString& key) const
{
    ToolCopy* t = d->firstWith(key, [](const ToolCopy& c) { return c.def.kind == ToolKind::Control && c.widget; });
    return t ? t->hosted.data() : nullptr;
}

bool CommandBars::clearList(const QString& key)
{
    QComboBox* box = d->list(key);
    if (box)
        box->clear();
    return box != nullptr;
}

bool CommandBars::addListItem(const QString& key, const QString& text, const QVariant& data)
{
    QComboBox* box = d->list(key);
    // Qt makes the first entry of an empty box current, so listIndex() goes from -1 to 0 here
    // without a listChanged signal.
    if (box)
        box->addItem(text, data);
    return box != nullptr;
}

int CommandBars::listCount(const QString& key) const
{
    QComboBox* box = d->list(key);
    return box ? box->count() : 0;
}

int CommandBars::listIndex(const QString& key) const
{
    QComboBox* box = d->list(key);
    return box ? box->currentIndex() : -1;
}

bool CommandBars::setListIndex(const QString& key, int index)
{
    QComboBox* box = d->list(key);
    // With 3 entries, -1 to 2 are accepted and 3 is refused; -1 clears the choice.
    if (!box || index < -1 || index >= box->count())
        return false;
    box->setCurrentIndex(index);
    return true;
}

QVariant CommandBars::listItemData(const QString& key, int index) const
{
    QComboBox* box = d->list(key);
    return box ? box->itemData(index) : QVariant();
}

// For a child band this is its page, not the dock around it.
QWidget* CommandBars::bandWidget(const QString& band) const
{
    Band* b = d->band(band);
    return b ? b->widget() : nullptr;
}

QMenu* CommandBars::popup(const QString& band) const
{
    Band* b = d->band(band);
    return b ? b->menu : nullptr;
}

// Null also for tools that have no action, such as status panes and Control tools in a docked
// page.
QAction* CommandBars::action(const QString& key) const
{
    ToolCopy* t = d->first(key);
    return t ? t->action : nullptr;
}

QAction* CommandBars::action(const QString& band, const QString& key) const
{
    ToolCopy* t = d->copyIn(band, key);
    return t ? t->action : nullptr;
}

QAction* CommandBars::shortcutAction(const QString& key) const
{
    ToolCopy* t = d->shortcutOwners.value(key);
    return t ? t->action : nullptr;
}

QString CommandBars::clickedBand() const { return d->clicked; }

// Watches the text boxes and docks on which this object was installed as filter.
bool CommandBars::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        if (ToolCopy* t = d->textBoxes.value(watched)) {
            // Copied because a receiver may remove the text box's tool, and its definition with
            // it.
            const QString key = t->def.key;
            emit toolKeyPress(key, static_cast<QKeyEvent*>(event)->key());
        }
    } else if (event->type() == QEvent::Close) {
        for (const auto& b : d->bands) {
            // Bands without a dock hold null here and cannot match.
            if (b->dock == watched) {
                const QString name = b->def.name;
                emit bandClosed(name);
                // Needed for more than speed: a receiver may call build(), which can move the
                // vector and invalidate this loop.
                break;
            }
        }
    }
    // The base class returns false, so the key still reaches the box and the dock still closes.
    return QObject::eventFilter(watched, event);
}

}  // namespace ui
