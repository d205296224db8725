#pragma once
#include "reports/PrintSettings.h"

#include <QString>
#include <QStringList>

#include <optional>

// The preview's toolbar as plain state: which page tools are live, which tools are ticked, the
// zoom a tool chooses and the row height a layout takes.
namespace print {

// The page tools after a move ("首页", "上页", the page box, "下页", "末页").
struct PageTools {
    bool first = false, previous = false, next = false, last = false, box = false;
    QString boxText;  // the shown page's number
    bool operator==(const PageTools&) const = default;
};
// One page or none: all four and the box off; otherwise the box on, "下页"/"末页" off on the last
// page and "首页"/"上页" off on the first.
PageTools RefreshPageTools(int pageCount, int shownPage);

// The page a typed page-box text asks for: its leading number rounded (halves to even), brought
// to the nearest page of 1 to `pageCount`; text that is not a number goes to page 1.
int pageFromBox(const QString& text, int pageCount);

// The grid-line tools and GridLines: "tool_Y" 3, "tool_H" 1, "tool_S" 2, "tool_W" 0.
inline const QStringList kGridLineTools = {QStringLiteral("tool_Y"), QStringLiteral("tool_H"),
                                           QStringLiteral("tool_S"), QStringLiteral("tool_W")};
QString gridLineTool(int gridLines);
std::optional<int> gridLinesOfTool(const QString& key);

// The eight tools of columns, grid lines and widths: off for a cover.
inline const QStringList kTableTools = {QStringLiteral("tool_CCol"), QStringLiteral("tool_ACol"),
                                        QStringLiteral("tool_AtoCol"), QStringLiteral("tool_Y"),
                                        QStringLiteral("tool_H"), QStringLiteral("tool_S"),
                                        QStringLiteral("tool_W"), QStringLiteral("tool_Save")};

// Zoom: a percentage, or a mode that fits pages into the view.
enum class ZoomMode { Percent, SeveralPages = 1, TwoPages = 2, WholePage = 3, PageWidth = 4 };
struct Zoom {
    ZoomMode mode = ZoomMode::Percent;
    int percent = 100;
    bool operator==(const Zoom&) const = default;
};
// The nine zoom tools, which act as one choice.
inline const QStringList kZoomTools = {QStringLiteral("SF_100"), QStringLiteral("SF_75"), QStringLiteral("SF_50"),
                                       QStringLiteral("SF_25"),  QStringLiteral("SF_150"), QStringLiteral("SF_W"),
                                       QStringLiteral("SF_D"),   QStringLiteral("SF_T"),  QStringLiteral("SF_Y")};
std::optional<Zoom> zoomOfTool(const QString& key);

// How many pages a zoom shows side by side and in rows.
struct PageGrid {
    int across = 1, down = 1;
};
PageGrid pagesShown(const Zoom& zoom);

// The percentage at which a zoom shows its pages in a view of the given size (twips of the
// screen), the pages `pageWidth` by `pageHeight` twips and `gap` twips apart; a percentage zoom
// is its own.
double effectiveZoom(const Zoom& zoom, double viewWidth, double viewHeight, double pageWidth, double pageHeight,
                     double gap);

// The minimum row height of a layout: the base less 120 twips with no horizontal lines ("竖格",
// "无格") when the base is at least 281, else the base.
int layoutRowHeight(int rowHeight, int gridLines);

// Landscape for "横向", portrait for any other text.
bool isLandscape(const reports::PageSettings& page);

// The printer document's margins (twips): the report page centred across the printer's page and
// kept at its top; a wider page grows both sides by half the difference, a taller one the bottom.
struct PrinterMargins {
    double left = 0, top = 0, right = 0, bottom = 0;
};
PrinterMargins printerMargins(const reports::PageSettings& page, double printerPageWidth, double printerPageHeight);

}  // namespace print
