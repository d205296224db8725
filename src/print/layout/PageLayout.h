#pragma once
#include "reports/PrintSettings.h"
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace grid {
class GridModel;
}

// One engine lays out report tables into pages for every target (preview, printer, PDF): the
// pages are decided here as plain data, in twips, and painting only draws them. Lengths are
// twips (1440 an inch); y grows downwards from the top edge of the paper.
namespace print {

struct FontSpec {
    QString family;  // the settings' name (宋体, 黑体 ...), as the files hold it
    double size = 10;  // points
    bool bold = false, italic = false, underline = false;
    bool operator==(const FontSpec&) const = default;
};

// How wide a text is and how tall a line of it stands. Qt's metrics on screen and paper; a fixed
// measurer makes page breaks exact in tests.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual double textWidth(const FontSpec& font, const QString& text) const = 0;
    virtual double lineHeight(const FontSpec& font) const = 0;
    // The lines a text takes in `width` when it wraps at any character: a line feed starts a line,
    // and so does a character that would pass the width (never the first of a line). One at least.
    // Measures each character with textWidth; a measurer may keep what it measured.
    virtual int wrappedLines(const FontSpec& font, const QString& text, double width) const;
};

// Every character one em wide (the font size in twips: points × 20); a line 1.5 em high.
class FixedMeasurer : public TextMeasurer {
public:
    double textWidth(const FontSpec& font, const QString& text) const override;
    double lineHeight(const FontSpec& font) const override;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct PageText {
    QString text;
    FontSpec font;
    QRectF box;  // the text is placed inside, vertically centred unless `valign` says otherwise
    HAlign align = HAlign::Left;
    bool wrap = false;
    VAlign valign = VAlign::Center;
};

struct PageLine {
    QLineF line;
    double pen = 0;  // twips
};

// A body cell as placed on a page: its table row and column (from 0) and how many it covers there.
struct PageCell {
    int report = 0;  // ordinal from 1
    int row = -1;    // body row (from 0) of the print data; -1 for a page-subtotal row
    int col = 0;
    int rowSpan = 1;
    int colSpan = 1;
};

struct Page {
    std::vector<PageText> texts;
    std::vector<PageLine> lines;
    std::vector<PageCell> cells;  // the body cells in reading order, the text of each in `texts`
    std::vector<int> cellText;    // index into `texts` of each cell
    QList<int> reports;           // ordinals of the reports on the page, in order
    int pageInReport = 0;         // of the first report that begins or continues here
    int reportPageCount = 0;      // pages of that report
    // The texts of a cell of a report's body row and column, when placed on this page.
    const PageText* cellAt(int report, int row, int col) const;
};

struct PageGeometry {
    double width = 0, height = 0;  // the page
    double paperHeight = 0;
    double left = 0, top = 0, right = 0, bottom = 0;  // margins
};

struct PageSet {
    PageGeometry geometry;
    std::vector<Page> pages;
    QStringList messages;  // what could not be laid out, each said once
    bool ok() const { return !pages.empty(); }
};

// The values of the unit work that the pages show.
struct WorkValues {
    QString projectName, singleWorksName, unitWorkName;
    int pricingMode = 2;  // 1 norm pricing
    QString preparedBy, reviewer, organisation, workDate, bidder, representative;
};

struct LayoutReport {
    int number = 0;                      // the report's number, for messages
    const grid::GridModel* data = nullptr;  // null: the print data could not be read
};

struct LayoutInputs {
    reports::PrintSettings settings;
    QList<LayoutReport> reports;
    QString printKind;   // "L" continuous, "D" each report on new pages
    int pageKind = 0;    // 3 and 17 carry page subtotals
    int minRowHeight = 0;  // twips
    WorkValues work;
};

inline constexpr double kCellSpacing = 50;   // twips on each side of a cell's text
inline constexpr double kHeadingRowHeight = 400;
inline constexpr double kReportGap = 500;

// The message when the page leaves no room for the headings and one row.
QString noRoomMessage();
// The message naming a report whose print data could not be read.
QString missingReportMessage(int number);

// The page of the settings' paper and margins.
PageGeometry pageGeometry(const reports::PageSettings& page);

// The private signs of the superscript unit display, which no installed font draws and no reader
// of a PDF understands, printed as the standard signs: U+E008 as "m²", U+E001 as "m³".
inline constexpr char16_t kSquareSign = 0xE008;
inline constexpr char16_t kCubeSign = 0xE001;
QString printedUnits(const QString& text);

PageSet layoutReports(const LayoutInputs& inputs, const TextMeasurer& measurer);

}  // namespace print
