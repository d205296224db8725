#pragma once
#include "print/preview/SetupRules.h"

#include <QDialog>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;
class frmPrint_Preview;
namespace ui {
class CommandBars;
}

// 页面设置: the page string and the table string in two property grids, the shown one saved to
// the user's file, the factory values brought back, and both applied to the run's settings and
// the open preview.
class frmPrint_Setup : public QDialog {
    Q_OBJECT
public:
    explicit frmPrint_Setup(QWidget* parent = nullptr);
    ~frmPrint_Setup() override;

    // The preview laid out again when settings are applied.
    void setPreview(frmPrint_Preview* preview) { m_preview = preview; }
    // The program folder (its UserData and SysFile/PrintSet); by default the preview owner's.
    void setProgramFolder(const QString& folder);

    void barSet_ToolClick(const QString& key);
    void SavePrintSet();
    void ApplyPrintSet();
    // Fills the grids from the hidden strings; only the shown tab's with `shownOnly`.
    void LoadSettingGrids(bool shownOnly);
    // The families of the font rows.
    static QStringList PrinterFontList();

    print::SettingsTab shownTab() const { return m_tab; }
    const QStringList& values(print::SettingsTab tab) const { return tab == print::SettingsTab::Page ? m_page : m_table; }
    // A value typed into a row; a number row refuses a non-number, saying so. True when taken.
    bool typeValue(print::SettingsTab tab, int row, const QString& text);
    // A word chosen from a row's list (with the paper rules on the page tab). True when taken.
    bool chooseValue(print::SettingsTab tab, int row, const QString& word);
    // The picture chooser of the icon row. True when the row could be edited.
    bool choosePicture();
    print::RowEditor editorOf(print::SettingsTab tab, int row) const;

    ui::CommandBars* bars() const { return m_bars; }
    QTreeWidget* grid(print::SettingsTab tab) const;

private:
    void buildBars();
    void BuildSettingGrids();
    void showTab(print::SettingsTab tab);
    void refreshGrid(print::SettingsTab tab);
    QStringList& valuesOf(print::SettingsTab tab) { return tab == print::SettingsTab::Page ? m_page : m_table; }
    void editItem(QTreeWidgetItem* item);

    frmPrint_Preview* m_preview = nullptr;
    QString m_programFolder;
    ui::CommandBars* m_bars = nullptr;
    QTreeWidget* vsgPrintSet = nullptr;
    QTreeWidget* vsgTableSet = nullptr;
    print::SettingsTab m_tab = print::SettingsTab::Page;
    QStringList m_page, m_table;        // the grids' values
    QString m_savedPage, m_savedTable;  // the hidden grids' strings
};
