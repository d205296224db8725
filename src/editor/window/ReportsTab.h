#pragma once
#include "platform/grid/GridModel.h"
#include "reports/CoverFill.h"
#include "reports/CoverTools.h"
#include "reports/PrintData.h"
#include "reports/ReportInputs.h"
#include "reports/ReportsOwner.h"

#include <QWidget>

#include <functional>
#include <memory>

class QPushButton;
class QSplitter;

namespace grid {
class GridWidget;
}
namespace ui {
class CommandBars;
}

// The reports tab's page: the report index at the left, a splitter, and the white page with the
// shown table (title and body grids) or the editable cover grid; above them the bar barPreview
// with the table tools (band_Top), the cover tools (band_FM) and the designer's band (band_Pop).
namespace editor {

class ReportsTab : public QWidget, public reports::ReportsOwner {
    Q_OBJECT
public:
    // What the page takes from its editor window at each entry.
    struct Context {
        reports::ReportInputs inputs;
        std::shared_ptr<reports::ReportTab> tab;
        std::shared_ptr<reports::KindFeeRates> feeRates;
        QString summaryPath;                             // the project's cost summary (XMFY)
        std::function<reports::CoverSource()> coverSource;  // the record's information values
        // An information value typed on a cover: into the record and the information page.
        std::function<void(int infoRow, const QString& text)> storeInfo;
    };

    explicit ReportsTab(QWidget* parent = nullptr);
    ~ReportsTab() override;

    // Entering the tab after the data files were built: the fonts and sizes, the two title
    // settings switched on, and the first report or cover shown.
    void enter(Context context);

    // The two bar handlers.
    void barPreview_ToolClick(const QString& key);
    void barPreview_ComboChange(const QString& key);
    // The cover tools and the state of a cover cell on them.
    void FMToolClick(const QString& key);
    void SetFMTools(int row, int col);
    void SetPrintMode();
    // Choosing a row of the index (a group row is refused).
    void chooseRow(int row);
    // Show report n from its data file, or the print data as it stands.
    void ShowPrintTable(const QString& number, bool reload);
    void FillFM(int number);

    // reports::ReportsOwner
    void ChangeSaveBSet() override;
    grid::GridModel& printData() override { return m_printData; }
    grid::GridModel& coverGrid() override { return m_cover; }
    int currentReportRow() const override;
    const reports::ReportInputs& reportInputs() const override { return m_context.inputs; }
    void designSaved(int listRow, const QString& title) override;
    void showDesigner(QWidget* pane) override;
    reports::CoverSource coverSource() const override;

    QString pageMode() const { return m_pageMode; }
    QString dragMode() const { return m_dragMode; }
    ui::CommandBars* bars() const { return m_bars; }
    grid::GridWidget* indexView() const { return m_indexView; }
    grid::GridWidget* titleView() const { return m_titleView; }
    grid::GridWidget* bodyView() const { return m_bodyView; }
    grid::GridWidget* coverView() const { return m_coverView; }
    QPushButton* waitButton() const { return m_wait; }
    // A cover or body row's height on screen for a height in twips.
    int coverRowPixels(int twips) const { return rowPixels(m_coverView, twips); }
    const grid::GridModel& titleGrid() const override { return m_title; }
    const grid::GridModel& bodyGrid() const override { return m_body; }
    const grid::GridModel& reportIndex() const override;
    // cmdWait, centred in picView, while an export writes its file.
    void showWait(bool on) override;
    const reports::ReportInputs& inputs() const { return m_context.inputs; }
    // The unit work's information values, as the covers and the printed pages show them.
    reports::CoverSource workInfo() const { return m_context.coverSource ? m_context.coverSource() : reports::CoverSource{}; }

    // The tools that hand work to the outputs are live only while their hooks are set.
    void updateOutputTools();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildBars();
    void runTool(const std::function<void()>& action);
    reports::OutputRequest request() const;
    QString currentNumber() const;
    void titleColumnResized(int col, int before);
    void coverColumnResized(int col, int before);
    void coverEdited(int row, int col);
    void layoutPage();
    // The index's name column as wide as its texts, and the index pane with it.
    void fitIndexColumn();
    // The body rows as high as the texts of their columns 1 and 2 (0 and 1 for a table of two
    // columns or fewer), plus 250 twips.
    void fitBodyRows();
    void coverRowResized(int viewRow, int newPx);
    // The grid's own row heights (twips) on a view, kept there as its rows change.
    void showRowHeights(grid::GridWidget* view);
    void keepRowHeightsShown(grid::GridWidget* view);
    static int rowPixels(const grid::GridWidget* view, int twips);
    static int rowTwips(const grid::GridWidget* view, int pixels);
    reports::CoverSelection selection() const;
    // Tells the column designer the report of an index row (a table report).
    void tellDesigner(int row);
    // Rebuilds the report of an index row; shows it again when it is the one shown.
    void rebuild(int row);

    Context m_context;
    ui::CommandBars* m_bars = nullptr;
    QSplitter* m_splitter = nullptr;
    QWidget* m_popBand = nullptr;  // band_Pop, beside the page
    QWidget* m_picView = nullptr;
    QPushButton* m_wait = nullptr;
    QWidget* m_page = nullptr;
    grid::GridModel m_emptyIndex;
    grid::GridModel m_printData;
    grid::GridModel m_title;
    grid::GridModel m_body;
    grid::GridModel m_cover;
    grid::GridWidget* m_indexView = nullptr;
    grid::GridWidget* m_titleView = nullptr;
    grid::GridWidget* m_bodyView = nullptr;
    grid::GridWidget* m_coverView = nullptr;
    QString m_pageMode = QStringLiteral("QT");
    QString m_dragMode;
    int m_shownRow = -1;
    int m_coverRow = -1, m_coverCol = -1;
    bool m_choosing = false;
    bool m_syncingWidths = false;
    bool m_showingHeights = false;
};

}  // namespace editor
