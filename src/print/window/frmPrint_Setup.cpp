/*
 * Edits page and table settings in two grids of captions and values, and passes them to the
 * settings files and the preview. Each tab has a saved text (m_savedPage, m_savedTable) and a
 * working list of values (m_page, m_table), which edits change. An edit goes from ValueDelegate
 * through the event queue to typeValue, chooseValue or choosePicture, which check it, change the
 * list and redraw the tab. SavePrintSet and ApplyPrintSet turn the lists back into text for the
 * file and the settings store. The constructor builds rows without values; setProgramFolder loads
 * the saved texts and sets the folder used by saving and the defaults.
 */
#include "print/window/frmPrint_Setup.h"

#include "platform/ui/CommandBars.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "print/window/frmPrint_Preview.h"
#include "reports/PrintSettings.h"
#include "reports/ReportInputs.h"
#include "reports/ReportsOwner.h"

#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

using print::EditorKind;
using print::SettingsTab;

namespace {

const QString kBand = QStringLiteral("barSet");
// Item data under this role is the row number counted from 1; 0 means that the cell has no setting
// behind it.
constexpr int kRowRole = Qt::UserRole + 1;

ui::ToolDef tool(const QString& key, const QString& caption, ui::ToolKind kind = ui::ToolKind::Button)
{
    ui::ToolDef t;
    t.key = key;
    t.caption = caption;
    t.kind = kind;
    return t;
}

// The tab is recognised by the tree's object name, so renaming vsgTableSet would send its edits to
// the page settings.
SettingsTab tabOf(const QTreeWidget* tree)
{
    return tree->objectName() == QStringLiteral("vsgTableSet") ? SettingsTab::Table : SettingsTab::Page;
}

// The value column's editors: a list of words, or a line of text; group rows and locked rows
// none. The value goes back through the dialog, which applies the rules, from the event queue.
class ValueDelegate : public QStyledItemDelegate {
public:
    ValueDelegate(frmPrint_Setup* dialog, QTreeWidget* tree) : QStyledItemDelegate(tree), m_dialog(dialog), m_tree(tree) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Missing data reads as 0, the same as a group row. The column test is needed too, because
        // caption cells carry a row number and the whole item is flagged editable.
        const int row = index.data(kRowRole).toInt();
        if (index.column() != 1 || row <= 0)
            return nullptr;
        const print::RowEditor editor = m_dialog->editorOf(tabOf(m_tree), row);
        if (editor.kind == EditorKind::List) {
            auto* box = new QComboBox(parent);
            box->addItems(editor.list);
            return box;
        }
        if (editor.kind == EditorKind::Text)
            return QStyledItemDelegate::createEditor(parent, option, index);
        // A picture row opens no cell editor. The file dialog is queued so that it runs after the
        // view has finished with the edit request, not inside it.
        if (editor.kind == EditorKind::Picture)
            QMetaObject::invokeMethod(m_dialog, [d = m_dialog] { d->choosePicture(); }, Qt::QueuedConnection);
        return nullptr;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            // findText gives -1 for a value that is not in the list, and the box then shows its
            // first word.
            const int at = box->findText(index.data().toString());
            box->setCurrentIndex(std::max(at, 0));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        // Nothing is written to the model here: the cell changes when refreshGrid redraws it from
        // the working list. Tab, row and text are copied into the queued call because the editor
        // may be gone by the time it runs, and because typeValue may open a message box, which
        // should not happen while the view is committing.
        const int row = index.data(kRowRole).toInt();
        const SettingsTab tab = tabOf(m_tree);
        frmPrint_Setup* d = m_dialog;
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            const QString word = box->currentText();
            QMetaObject::invokeMethod(d, [d, tab, row, word] { d->chooseValue(tab, row, word); }, Qt::QueuedConnection);
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            const QString text = line->text();
            QMetaObject::invokeMethod(d, [d, tab, row, text] { d->typeValue(tab, row, text); }, Qt::QueuedConnection);
        }
    }

private:
    frmPrint_Setup* m_dialog;
    QTreeWidget* m_tree;
};

}  // namespace

frmPrint_Setup::frmPrint_Setup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrint_Setup"));
    setWindowTitle(QStringLiteral("页面设置"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_bars = new ui::CommandBars(this);
    buildBars();
    layout->addWidget(m_bars->bandWidget(kBand));
    vsgPrintSet = new QTreeWidget(this);
    vsgPrintSet->setObjectName(QStringLiteral("vsgPrintSet"));
    vsgTableSet = new QTreeWidget(this);
    vsgTableSet->setObjectName(QStringLiteral("vsgTableSet"));
    for (QTreeWidget* tree : {vsgPrintSet, vsgTableSet}) {
        // setItemDelegate does not take ownership; the delegate is freed through its parent, the
        // tree.
        tree->setItemDelegate(new ValueDelegate(this, tree));
        tree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                              | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
        // The cursor stays in the value column.
        connect(tree, &QTreeWidget::currentItemChanged, tree, [tree](QTreeWidgetItem* item) {
            if (item && tree->currentColumn() != 1)
                tree->setCurrentItem(item, 1);
        });
        layout->addWidget(tree, 1);
    }
    // One handler serves the whole bar and tells the tools apart by key; the other two arguments
    // are not used.
    connect(m_bars, &ui::CommandBars::toolClick, this,
            [this](const QString& key, const QString&, const QString&) { barSet_ToolClick(key); });
    BuildSettingGrids();
    showTab(SettingsTab::Page);
    resize(420, 560);
}

frmPrint_Setup::~frmPrint_Setup() = default;

void frmPrint_Setup::buildBars()
{
    ui::BandDef band;
    band.name = kBand;
    band.kind = ui::BandKind::ToolBar;
    band.caption = QStringLiteral("页面设置");
    // The keys are the contract with barSet_ToolClick and showTab, which compare the same strings;
    // a key changed here alone leaves its button without effect.
    band.tools = {tool(QStringLiteral("tool_Page"), QStringLiteral("页面属性")),
                  tool(QStringLiteral("tool_Table"), QStringLiteral("表格属性")),
                  tool(QString(), QString(), ui::ToolKind::Separator),
                  tool(QStringLiteral("tool_Preview"), QStringLiteral("预览")),
                  tool(QStringLiteral("tool_Save"), QStringLiteral("保存")),
                  tool(QString(), QString(), ui::ToolKind::Separator),
                  tool(QStringLiteral("tool_Default"), QStringLiteral("初始值")),
                  tool(QStringLiteral("tool_Close"), QStringLiteral("关闭"))};
    m_bars->build({band});
}

void frmPrint_Setup::setProgramFolder(const QString& folder)
{
    m_programFolder = folder;
    // Both texts are cleared first, so a file that cannot be read leaves its tab with an empty
    // text rather than that of the previous folder.
    m_savedPage.clear();
    m_savedTable.clear();
    if (const auto page = print::loadSettingString(reports::userPageFile(folder).path, 1, 1))
        m_savedPage = *page;
    if (const auto table = print::loadSettingString(reports::userTableFile(folder).path, 1, 2))
        m_savedTable = *table;
    // Both tabs are filled, the hidden one too, because ApplyPrintSet always sends both.
    LoadSettingGrids(false);
}

QTreeWidget* frmPrint_Setup::grid(SettingsTab tab) const
{
    return tab == SettingsTab::Page ? vsgPrintSet : vsgTableSet;
}

void frmPrint_Setup::BuildSettingGrids()
{
    for (const SettingsTab tab : {SettingsTab::Page, SettingsTab::Table}) {
        QTreeWidget* tree = grid(tab);
        tree->clear();
        tree->setColumnCount(2);
        tree->setHeaderLabels({QStringLiteral("属性"), QStringLiteral("值")});
        tree->header()->setDefaultAlignment(Qt::AlignCenter);
        tree->setColumnWidth(0, 190);
        QTreeWidgetItem* group = nullptr;
        const QList<print::SettingRow>& rows = print::settingRows(tab);
        // Group rows count in the numbering. With a group at r = 0, the first setting under it has
        // r = 1, is stored as row 2 and reads index 1 of the value list. The list has to begin
        // with a group, since an item made before one would have no parent and appear in no tree.
        for (int r = 0; r < rows.size(); ++r) {
            if (rows[r].group) {
                group = new QTreeWidgetItem(tree, {rows[r].caption});
                QFont bold = group->font(0);
                bold.setBold(true);
                group->setFont(0, bold);
                group->setBackground(0, palette().button());
                group->setBackground(1, palette().button());
                group->setFirstColumnSpanned(true);
                group->setData(0, kRowRole, r + 1);
                // Column 0 keeps the group's row number, while 0 in the value column makes the
                // delegate refuse an editor.
                group->setData(1, kRowRole, 0);
                group->setExpanded(true);
                continue;
            }
            auto* item = new QTreeWidgetItem(group, {rows[r].caption, QString()});
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            item->setData(0, kRowRole, r + 1);
            item->setData(1, kRowRole, r + 1);
        }
        tree->expandAll();
    }
}

void frmPrint_Setup::refreshGrid(SettingsTab tab)
{
    QTreeWidget* tree = grid(tab);
    const QStringList& v = values(tab);
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = tree->topLevelItem(g);
        for (int c = 0; c < group->childCount(); ++c) {
            QTreeWidgetItem* item = group->child(c);
            const int row = item->data(1, kRowRole).toInt();
            // value() gives an empty string when the list is shorter than the grid, so a short or
            // empty saved text shows blank cells.
            item->setText(1, v.value(row - 1));
            // rowEditor is given the tab's current values, so a row's lock can depend on another
            // row. That is why an edit redraws the whole tab and not just its own cell.
            const bool locked = editorOf(tab, row).kind == EditorKind::Locked;
            item->setForeground(1, locked ? palette().brush(QPalette::Disabled, QPalette::Text) : palette().text());
        }
    }
}

// Replaces the working values with the saved ones, dropping edits not yet saved. With shownOnly
// the hidden tab keeps its edits, as the defaults tool needs.
void frmPrint_Setup::LoadSettingGrids(bool shownOnly)
{
    if (!shownOnly || m_tab == SettingsTab::Page) {
        m_page = print::valuesOf(m_savedPage);
        refreshGrid(SettingsTab::Page);
    }
    if (!shownOnly || m_tab == SettingsTab::Table) {
        m_table = print::valuesOf(m_savedTable);
        refreshGrid(SettingsTab::Table);
    }
}

void frmPrint_Setup::showTab(SettingsTab tab)
{
    // m_tab does more than choose the visible grid: SavePrintSet and the defaults tool act on the
    // tab it names.
    m_tab = tab;
    m_bars->setChecked(QStringLiteral("tool_Page"), tab == SettingsTab::Page);
    m_bars->setChecked(QStringLiteral("tool_Table"), tab == SettingsTab::Table);
    vsgPrintSet->setVisible(tab == SettingsTab::Page);
    vsgTableSet->setVisible(tab == SettingsTab::Table);
}

QStringList frmPrint_Setup::PrinterFontList()
{
    return QFontDatabase::families();
}

print::RowEditor frmPrint_Setup::editorOf(SettingsTab tab, int row) const
{
    // The font list is read once, at the first call, and reused for the rest of the run;
    // refreshGrid calls this for each row, so reading it every time would be costly.
    static const QStringList fonts = PrinterFontList();
    return print::rowEditor(tab, row, values(tab), fonts);
}

bool frmPrint_Setup::typeValue(SettingsTab tab, int row, const QString& text)
{
    // The kind is checked again because the call arrives from the queue, after the editor was
    // opened. A row that no longer takes text is left alone without a message.
    if (editorOf(tab, row).kind != EditorKind::Text)
        return false;
    if (print::isNumberRow(tab, row)) {
        // A value here is the message to show, so no value means that the number is accepted. The
        // list is still untouched at this point, and the redraw puts the old value back in the
        // cell.
        if (const std::optional<QString> refused = print::refusedNumber(text)) {
            ui::MsgBox(*refused, ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
            refreshGrid(tab);
            return false;
        }
    }
    // Rows count from 1 and the list from 0, so row 3 is stored at index 2.
    valuesOf(tab)[row - 1] = text.trimmed();
    refreshGrid(tab);
    return true;
}

bool frmPrint_Setup::chooseValue(SettingsTab tab, int row, const QString& word)
{
    const print::RowEditor editor = editorOf(tab, row);
    if (editor.kind != EditorKind::List || !editor.list.contains(word))
        return false;
    // A page choice is handed the whole list, not one cell, so the print code can settle related
    // rows together; a table choice replaces its own cell alone.
    if (tab == SettingsTab::Page)
        print::choosePageValue(m_page, row, word);
    else
        m_table[row - 1] = word;
    refreshGrid(tab);
    return true;
}

bool frmPrint_Setup::choosePicture()
{
    // Counted from 1 like the other rows, so the picture is stored at index 16. It has to match
    // the picture row in the table's setting rows, or the check below refuses.
    constexpr int kIconRow = 17;
    if (editorOf(SettingsTab::Table, kIconRow).kind != EditorKind::Picture)
        return false;
    const QString chosen = ui::getOpenFileName(print::kPictureCaption, QString(), print::kPictureFilter);
    m_table[kIconRow - 1] = print::pictureValue(chosen);
    refreshGrid(SettingsTab::Table);
    return true;
}

// Writes the shown tab alone. The saved text is updated after the file was written, so a failed
// save leaves it as it was, while the edits stay in the working list.
void frmPrint_Setup::SavePrintSet()
{
    const bool page = m_tab == SettingsTab::Page;
    const reports::SettingFile file =
        page ? reports::userPageFile(m_programFolder) : reports::userTableFile(m_programFolder);
    const QString text = print::stringOf(page ? m_page : m_table);
    const QString failed = print::saveSettingString(file.path, file.row, file.col, text);
    if (!failed.isEmpty()) {
        ui::MsgBox(QStringLiteral("页面设置未能保存到“%1”：%2").arg(QDir::toNativeSeparators(file.path), failed),
                   ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
        return;
    }
    (page ? m_savedPage : m_savedTable) = text;
}

void frmPrint_Setup::ApplyPrintSet()
{
    reports::PrintSettingsStore& store = reports::printSettingsStore();
    // Both tabs are applied, including edits on the hidden tab that were not written to its file.
    // The store goes first because the row height is read back from it and ShowPre lays out from
    // the settings.
    store.apply({print::stringOf(m_page), print::stringOf(m_table)});
    if (m_preview) {
        m_preview->setRowHeight(store.settings().table.minRowHeight);
        m_preview->ShowPre();
    }
}

void frmPrint_Setup::barSet_ToolClick(const QString& key)
{
    if (key == QStringLiteral("tool_Page")) {
        showTab(SettingsTab::Page);
    } else if (key == QStringLiteral("tool_Table")) {
        showTab(SettingsTab::Table);
    } else if (key == QStringLiteral("tool_Save") || key == QStringLiteral("tool_Preview")) {
        // Preview and save do the same: write the shown tab, then apply. Applying does not depend
        // on the save, so the preview shows the new values even if the file could not be written.
        SavePrintSet();
        ApplyPrintSet();
    } else if (key == QStringLiteral("tool_Default")) {
        const bool page = m_tab == SettingsTab::Page;
        const reports::SettingFile file =
            page ? reports::factoryPageFile(m_programFolder) : reports::factoryTableFile(m_programFolder);
        // The defaults replace the saved text in memory and the shown grid. The user's file and
        // the preview change when save or preview is pressed next. If the file cannot be read, the
        // current values stay.
        const std::optional<QString> text = print::loadSettingString(file.path, file.row, file.col);
        if (!text) {
            ui::MsgBox(QStringLiteral("无法读取初始值文件“%1”。").arg(QDir::toNativeSeparators(file.path)), ui::Buttons::Ok,
                       ui::Icon::Warning, ui::kProductTitle);
            return;
        }
        (page ? m_savedPage : m_savedTable) = *text;
        LoadSettingGrids(true);
    } else if (key == QStringLiteral("tool_Close")) {
        close();
    }
}
