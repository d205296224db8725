#pragma once
#include "reports/PrintSettings.h"
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <iterator>
#include <map>
#include <memory>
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

// What a page holds without drawing it.
struct PageInfo {
    QList<int> reports;       // ordinals of the reports on the page, in order
    int pageInReport = 0;     // of the first report that begins or continues here
    int reportPageCount = 0;  // pages of that report
};

// Draws the pages of a layout from what the layout decided (where each page breaks, where each
// row stands) and the report tables it laid out.
class PageSource {
public:
    virtual ~PageSource() = default;
    virtual Page draw(size_t index) const = 0;
};

// The pages of a set. A laid-out report keeps a few numbers a page and draws a page's texts and
// lines when it is asked for them, so a set of thousands of pages costs little more than its
// report tables; pages given whole (a cover) are kept as they are.
class PageList {
public:
    PageList() = default;
    PageList(std::shared_ptr<const PageSource> source, std::vector<PageInfo> info);

    size_t size() const { return m_info.size(); }
    bool empty() const { return m_info.empty(); }
    const PageInfo& info(size_t index) const { return m_info[index]; }
    // Page `index` drawn afresh; nothing of it is kept. Painting and writing draw this way.
    Page draw(size_t index) const;
    // Page `index`, drawn once and kept with the set for as long as it lives (for looking into a
    // few pages; a set whose every page is asked for this way holds them all).
    const Page& operator[](size_t index) const;
    const Page& at(size_t index) const;  // throws std::out_of_range past the end
    // Adds a page drawn already; only to a list that draws none.
    void push_back(Page page);

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Page;
        using difference_type = std::ptrdiff_t;
        using pointer = const Page*;
        using reference = const Page&;
        const_iterator(const PageList* list, size_t i) : m_list(list), m_i(i) {}
        const Page& operator*() const { return (*m_list)[m_i]; }
        const Page* operator->() const { return &(*m_list)[m_i]; }
        const_iterator& operator++() { ++m_i; return *this; }
        bool operator==(const const_iterator& o) const { return m_i == o.m_i; }
    private:
        const PageList* m_list;
        size_t m_i;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    std::shared_ptr<const PageSource> m_source;
    std::vector<PageInfo> m_info;
    std::vector<Page> m_whole;  // pages given whole, when there is no source
    mutable std::map<size_t, Page> m_kept;
};

struct PageSet {
    PageGeometry geometry;
    PageList pages;
    QStringList messages;  // what could not be laid out, each said once
    bool ok() const { return !pages.empty(); }
};

// The values of the unit work that the pages show.
struct WorkValues {
    QString projectName, singleWorksName, unitWorkName;
    int pricingMode = 2;  // 1 norm pricing
    QString preparedBy, reviewer, organisation, workDate, bidder, representative;
};

// The pages of a layout draw their texts from the report tables when they are shown or written:
// a table must stay, unchanged, as long as the pages laid out from it; `keep` holds one that has
// no other owner.
struct LayoutReport {
    int number = 0;                      // the report's number, for messages
    const grid::GridModel* data = nullptr;  // null: the print data could not be read
    std::shared_ptr<const grid::GridModel> keep;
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
