// Builds the workbook twin FM<n>.xlsx of a cover's grid template FM<n> (itself built from its
// readable source pages/SysFile/PrintSet/FM<n>.tsv): the visible cover cells, without the grid's
// editing header row and column, become the first sheet from A1 on, with the template's widths,
// fonts and alignments; a text repeated along a row becomes one merged caption. Field cells keep their "&KEY&" text, which the
// spreadsheet cover outputs replace. Written through the program's own workbook writer.
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/office/XlsxWriter.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: mofan_build_cover_xlsx <output FM<n>.xlsx> <grid template FM<n>>\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    const QString source = QString::fromLocal8Bit(argv[2]);
    grid::GridModel cover;
    if (const grid::FileResult loaded = grid::GridFile::load(source, cover); !loaded) {
        std::fprintf(stderr, "%s: %s\n", argv[2], loaded.error.toUtf8().constData());
        return 1;
    }
    // Row 0 and column 0 are the grid's editing headers; the key and attribute columns are hidden.
    cover.setFixedRows(0);
    cover.setFixedCols(0);
    if (cover.rows() > 0)
        cover.removeRows(0, 1);
    if (cover.cols() > 0)
        cover.setColWidth(0, 0);
    office::GridSheetOptions options;
    options.sheetName = QFileInfo(output).completeBaseName();
    options.skipHiddenColumns = true;
    options.border = false;
    options.numbersAsNumbers = false;
    office::XlsxSheet sheet = office::sheetFromGrid(cover, options);
    // A text repeated along a row is one caption over those cells, as the cover shows it.
    for (int r = 0; r < sheet.rows; ++r) {
        for (int c = 0; c < sheet.cols;) {
            int end = c;
            while (end + 1 < sheet.cols && !sheet.cell(r, c).text.isEmpty()
                   && sheet.cell(r, end + 1).text == sheet.cell(r, c).text)
                ++end;
            if (end > c)
                sheet.merges.push_back({r, c, r, end});
            c = end + 1;
        }
    }
    sheet.page.paper = 9;  // A4
    sheet.page.centerHorizontally = true;
    // A cover is one page: a grid wider or taller than the paper prints scaled down onto it.
    sheet.page.fitPagesWide = 1;
    sheet.page.fitPagesTall = 1;
    if (const office::XlsxResult written = office::writeXlsx(output, {sheet}); !written) {
        std::fprintf(stderr, "%s: %s\n", argv[1], written.error.toUtf8().constData());
        return 1;
    }
    return 0;
}
