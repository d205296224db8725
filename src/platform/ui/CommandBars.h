#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>

class QAction;
class QMenu;
class QPoint;
class QRect;
class QWidget;

// Command bars: menus, toolbars, popup menus, docked bands and a status band built from a
// declarative list of bands and tools. Every tool click, wherever the tool sits, arrives as the
// one signal toolClick with the tool's key, caption and tag; the window's dispatcher compares
// the key.
namespace ui {

enum class BandKind {
    MenuBar,  // the window's menu bar; its tools are usually Menu tools opening popup bands
    ToolBar,
    Popup,    // a popup menu: shown at the pointer, or the drop-down menu of a tool
    Docked,   // a docked (or floating) window; its Control tools host widgets; may hold child bands
    Status,   // the status bar: Label tools show their caption, Control tools host a widget
};

enum class DockArea { Top, Bottom, Left, Right, Floating };

enum class ToolKind {
    Button,     // a command; with a sub-band it is a split button (click, or open the menu)
    Menu,       // only opens its sub-band (a menu-bar title, a drop-down button, a submenu)
    Separator,
    TextBox,    // a line of text to type in (tool bars)
    ComboList,  // a drop-down list with an item datum per entry (tool bars)
    Label,      // a caption only (status panes)
    Control,    // a place that hosts a widget (docked bands, status panes, tool bars)
};

struct ToolDef {
    QString key;  // the tool's name; the dispatcher compares it exactly
    QString caption;
    ToolKind kind = ToolKind::Button;
    int id = 0;
    QString tag;
    QString hint;      // tool tip and status tip
    QString shortcut;  // as QKeySequence reads it: "Ctrl+S", "F5"
    QString icon;      // a theme icon name, or a resource or file path
    QString subBand;   // the popup band this tool opens
    QString text;      // the tool's text (a text box's contents; free text for other tools)
    bool checked = false;
    bool enabled = true;
    bool visible = true;
};

struct BandDef {
    QString name;
    BandKind kind = BandKind::ToolBar;
    QString caption;
    QList<ToolDef> tools;
    DockArea dock = DockArea::Top;  // tool bars and docked bands
    QString parentBand;             // a docked band's child band (one page of it)
    bool visible = true;
};

class CommandBars : public QObject {
    Q_OBJECT
public:
    // The bars belong to host; a QMainWindow host gets its menu bar, tool bars, docks and
    // status bar placed. For any other host, place bandWidget(name) in its layout.
    explicit CommandBars(QWidget* host);
    ~CommandBars() override;

    // Makes the bands in order. Sub-bands and child bands may be named before they are made.
    void build(const QList<BandDef>& bands);

    bool hasBand(const QString& band) const;
    bool hasTool(const QString& key) const;
    bool hasTool(const QString& band, const QString& key) const;

    // A tool's current state, from its first copy (a key may stand in several bands); a
    // default ToolDef with an empty key when there is none.
    ToolDef tool(const QString& key) const;
    ToolDef tool(const QString& band, const QString& key) const;

    // By key the change reaches every copy of the tool; by band and key only that band's copy.
    // Each returns false for an unknown band or key.
    bool setEnabled(const QString& key, bool on);
    bool setEnabled(const QString& band, const QString& key, bool on);
    bool setVisible(const QString& key, bool on);
    bool setVisible(const QString& band, const QString& key, bool on);
    bool setChecked(const QString& key, bool on);
    bool setChecked(const QString& band, const QString& key, bool on);
    bool setCaption(const QString& key, const QString& caption);
    bool setTag(const QString& key, const QString& tag);
    bool setText(const QString& key, const QString& text);

    // False, or an empty text, for an unknown key.
    bool isEnabled(const QString& key) const;
    bool isEnabled(const QString& band, const QString& key) const;
    bool isVisible(const QString& key) const;
    bool isChecked(const QString& key) const;
    QString caption(const QString& key) const;
    QString tag(const QString& key) const;
    QString text(const QString& key) const;

    // Changing a band's tools while the program runs (recent files, part titles, window buttons).
    bool addTool(const QString& band, const ToolDef& tool);
    bool removeTool(const QString& band, const QString& key);
    bool clearBand(const QString& band);
    QStringList toolKeys(const QString& band) const;

    // Bands.
    bool popupMenu(const QString& band);  // at the mouse pointer; returns at once
    bool popupMenu(const QString& band, const QPoint& globalPos);
    bool setBandVisible(const QString& band, bool on);
    bool isBandVisible(const QString& band) const;
    bool setCurrentChildBand(const QString& band, const QString& child);
    QString currentChildBand(const QString& band) const;
    // In pixels: a floating band's place and size; a docked band's width (left or right) or height.
    bool setBandGeometry(const QString& band, const QRect& rect);

    // A Control tool's hosted widget. While hosted it is a child of the band; nullptr takes the
    // current one out again (it is hidden and given back without a parent, not deleted).
    bool setToolWidget(const QString& key, QWidget* widget);
    QWidget* toolWidget(const QString& key) const;

    // ComboList tools.
    bool clearList(const QString& key);
    bool addListItem(const QString& key, const QString& text, const QVariant& data = {});
    int listCount(const QString& key) const;
    int listIndex(const QString& key) const;  // -1 when nothing is chosen
    bool setListIndex(const QString& key, int index);
    QVariant listItemData(const QString& key, int index) const;

    // The widgets made for the bands: QMenuBar, QToolBar, QMenu, QDockWidget or QStatusBar.
    QWidget* bandWidget(const QString& band) const;
    QMenu* popup(const QString& band) const;
    QAction* action(const QString& key) const;
    QAction* action(const QString& band, const QString& key) const;

    // The band of the tool being clicked, while toolClick is being delivered.
    QString clickedBand() const;

signals:
    void toolClick(const QString& key, const QString& caption, const QString& tag);
    // A key pressed in a TextBox tool (Qt::Key_Return for Enter); the box still gets the key.
    void toolKeyPress(const QString& key, int qtKey);
    // The user chose an entry in a ComboList tool.
    void listChanged(const QString& key, int index);
    // The user closed a docked band.
    void bandClosed(const QString& band);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace ui
