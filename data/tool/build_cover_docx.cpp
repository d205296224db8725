// Builds the Word twin FM<n>.docx of a cover page from the cover's grid template (the page built
// from pages/SysFile/PrintSet/FM<n>.tsv): the visible cells of the cover (rows and columns from 1,
// columns wider than 0) become the first table of the document, each cell with its text (fields
// such as "&BZR&" stay as the text a filled cover replaces), font, size, bold, italic, underline
// and alignment; equal neighbours of a row whose merging is on become one cell; row heights are
// kept as "at least". The table has no lines, as the cover grid prints none.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "foundation/CheckedNumber.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/office/DocxWriter.h"

namespace {

// Attribute columns of a cover cell in column c.
constexpr int kFontName = 15, kFontSize = 20, kBold = 25, kItalic = 30, kUnderline = 35;

office::DocxAlign alignOf(grid::Alignment a)
{
    switch (a) {
    case grid::Alignment::CenterTop:
    case grid::Alignment::CenterCenter:
    case grid::Alignment::CenterBottom: return office::DocxAlign::Center;
    case grid::Alignment::RightTop:
    case grid::Alignment::RightCenter:
    case grid::Alignment::RightBottom: return office::DocxAlign::Right;
    default: return office::DocxAlign::Left;
    }
}

bool isOn(const grid::GridModel& g, int row, int col)
{
    return col < g.cols() && g.text(row, col).trimmed() == QStringLiteral("1");
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: mofan_build_cover_docx <output FM<n>.docx> <cover grid file FM<n>>\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    const QString source = QString::fromLocal8Bit(argv[2]);
    grid::GridModel cover;
    if (!grid::GridFile::load(source, cover)) {
        std::fprintf(stderr, "%s: cannot be read\n", argv[2]);
        return 1;
    }
    QVector<int> cols;
    for (int c = 1; c < cover.cols() && c < 10; ++c)
        if (cover.colWidth(c) > 0)
            cols << c;
    // Trailing empty rows of the template are part of the cover's height.
    const int rows = std::max(0, cover.rows() - 1);
    office::DocxDocument d;
    d.pageWidth = office::docxTwipsFromCm(21);
    d.pageHeight = office::docxTwipsFromCm(29.7);
    d.marginTop = d.marginBottom = office::docxTwipsFromCm(2.5);
    d.marginLeft = d.marginRight = office::docxTwipsFromCm(2.5);
    d.marginHeader = d.marginFooter = office::docxTwipsFromCm(1.5);
    office::DocxTable& t = d.table;
    t.resize(rows, int(cols.size()));
    t.centred = true;
    t.cellMarginLeft = t.cellMarginRight = office::docxTwipsFromCm(0.19);
    for (int k = 0; k < cols.size(); ++k)
        t.widths[k] = office::docxTwipsFromCm(cover.colWidth(cols[k]) / 567.0);
    t.rowHeights.resize(rows);
    for (int r = 0; r < rows; ++r) {
        const int row = r + 1;
        const int h = cover.rowHeight(row);
        t.rowHeights[r] = h > 0 ? office::docxTwipsFromCm(h / 567.0) : 0;
        for (int k = 0; k < cols.size(); ++k) {
            const int c = cols[k];
            office::DocxCell& cell = t.cell(r, k);
            cell.text = cover.text(row, c);
            const QString name = c + kFontName < cover.cols() ? cover.text(row, c + kFontName).trimmed() : QString();
            cell.font.name = name.isEmpty() ? QStringLiteral("宋体") : name;
            double size = c + kFontSize < cover.cols() ? checked::leadingNumberOf(cover.text(row, c + kFontSize)) : 0;
            if (size <= 0)
                size = cover.cellFontSize(row, c);
            cell.font.size = size > 0 ? size : 12;
            cell.font.bold = isOn(cover, row, c + kBold) || cover.cellBold(row, c);
            cell.font.italic = isOn(cover, row, c + kItalic) || cover.cellItalic(row, c);
            cell.font.underline = isOn(cover, row, c + kUnderline) || cover.cellUnderline(row, c);
            cell.align = alignOf(cover.cellAlignment(row, c).value_or(cover.colAlignment(c)));
        }
        if (!cover.mergeRow(row))
            continue;
        for (int k = 0; k < cols.size();) {
            int end = k;
            const QString text = cover.text(row, cols[k]);
            while (!text.isEmpty() && end + 1 < cols.size() && cover.text(row, cols[end + 1]) == text)
                ++end;
            if (end > k)
                t.merges << office::DocxMerge{r, k, r, end};
            k = end + 1;
        }
    }
    const office::XlsxResult result = office::writeDocx(output, d);
    if (!result.ok) {
        std::fprintf(stderr, "%s: %s\n", argv[1], result.error.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
