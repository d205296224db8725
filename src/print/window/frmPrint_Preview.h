#pragma once
#include "platform/grid/GridModel.h"
#include "print/layout/PageLayout.h"
#include "print/layout/PagePainter.h"
#include "print/preview/ColumnWidths.h"
#include "print/preview/PreviewTools.h"
#include "reports/PreviewInputs.h"

#include <QDialog>

#include <functional>

class QScrollArea;
namespace ui {
class CommandBars;
}
namespace reports {
class ReportsOwner;
}
namespace printwindow {
class PageView;
class Ruler;
}

// 打印预览: report tables of the open unit work as printed pages, one table, a list of tables
// (continuous or each from a new page) or the cover page; paged and zoomed, grid lines switched,
// columns dragged on the ruler, fitted and saved, page settings edited and pages printed.
class frmPrint_Preview : public QDialog {
    Q_OBJECT
public:
    explicit frmPrint_Preview(QWidget* parent = nullptr);
    ~frmPrint_Preview() override;

    // The input properties; they keep their values from one use to the next.
    static reports::PreviewInputs& properties();
    // The editor window the preview works for: its work folder, cover grid and report rebuild.
    void setOwner(reports::ReportsOwner* owner) { m_owner = owner; }
    reports::ReportsOwner* owner() const { return m_owner; }
    // The unit work's values that the pages print.
    void setWorkValues(const print::WorkValues& values) { m_work = values; }

    // Form_Load: the state set up, the print data loaded, both documents laid out.
    void load();
    // Lays the pages out again from the properties, the settings and the print data.
    void ShowPre();
    // The page-setup dialog's apply: the base row height.
    void setRowHeight(int twips) { properties().rowHeight = twips; }

    void barPreview_ToolClick(const QString& key);
    // Enter in the page box.
    void pageBoxEntered(const QString& text);
    // A marker dropped on the ruler, `rulerDelta` ruler twips from where it stood.
    void dropMarker(int marker, double rulerDelta);

    // What the printer dialog takes: the shown pages and the printer's pages (the same pages,
    // centred on the printer's paper when printed), the shown page, the page count.
    const print::PageSet& screenPages() const { return m_pages; }
    const print::PageSet& printerPages() const { return m_pages; }
    int pageCount() const;
    int shownPage() const { return m_shown; }
    void setShownPage(int page);
    // The cover as one page: its picture and paper (twips); null for tables.
    bool isCover() const { return m_inputs.isCover(); }
    bool isListMode() const { return m_inputs.isListMode(); }

    grid::GridModel& printData() { return vsgPrintData; }
    const reports::PreviewState& state() const { return m_state; }
    QString columnMode() const { return m_columnMode; }
    print::Zoom zoom() const { return m_zoom; }
    double zoomPercent() const;
    int lastLayoutRowHeight() const { return m_layoutRowHeight; }
    print::RulerModel ruler() const;
    ui::CommandBars* bars() const { return m_bars; }
    printwindow::PageView* pageView() const { return m_view; }
    printwindow::Ruler* rulerView() const { return m_ruler; }
    QScrollArea* scrollArea() const { return m_scroll; }

    // How the preview opens its dialogs: the printer dialog (by its catalog name, set at
    // start-up; nothing while unset) and the modal run of the page-setup dialog (QDialog::exec
    // unless a test sets it).
    static std::function<void(frmPrint_Preview&)>& printerDialog();
    static std::function<void(QDialog&)>& runModal();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildBars();
    void layoutTables();
    void layoutCover();
    void refreshPageTools();
    void DrawRuler();
    void applyZoom();
    void tickZoom(const QString& key);

    reports::ReportsOwner* m_owner = nullptr;
    reports::PreviewInputs m_inputs;
    reports::PreviewState m_state;
    print::WorkValues m_work;
    grid::GridModel vsgPrintData;
    print::PageSet m_pages;
    // Kept between layouts: a column drop measures again only the texts of the columns it changed.
    print::QtMeasurer m_measurer;
    int m_shown = 1;
    print::Zoom m_zoom;
    QString m_columnMode = QStringLiteral("C");
    bool m_keepColumnWidths = false;
    bool m_dataLoaded = false;
    int m_layoutRowHeight = 0;

    ui::CommandBars* m_bars = nullptr;
    QScrollArea* m_scroll = nullptr;
    printwindow::PageView* m_view = nullptr;
    printwindow::Ruler* m_ruler = nullptr;
    QWidget* m_panel = nullptr;
};
