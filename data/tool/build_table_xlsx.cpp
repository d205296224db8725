// Builds a shipped workbook from the grid page of its readable source (pages/<folder>/<name>.tsv,
// built by mofan_build_page): the grid's column 0 is left out, so its column 1 becomes column A,
// and its row 0 becomes the first row. Written through the program's own workbook writer.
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
        std::fprintf(stderr, "usage: mofan_build_table_xlsx <output.xlsx> <grid page>\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    grid::GridModel table;
    if (const grid::FileResult loaded = grid::GridFile::load(QString::fromLocal8Bit(argv[2]), table); !loaded) {
        std::fprintf(stderr, "%s: %s\n", argv[2], loaded.error.toUtf8().constData());
        return 1;
    }
    table.setFixedRows(0);
    table.setFixedCols(0);
    if (table.cols() > 0)
        table.setColWidth(0, 0);
    for (int c = 1; c < table.cols(); ++c)
        table.setColWidth(c, c == 3 ? 4000 : 1200);
    office::GridSheetOptions options;
    options.sheetName = QFileInfo(output).completeBaseName();
    options.skipHiddenColumns = true;
    if (const office::XlsxResult written = office::writeXlsx(output, {office::sheetFromGrid(table, options)}); !written) {
        std::fprintf(stderr, "%s: %s\n", argv[1], written.error.toUtf8().constData());
        return 1;
    }
    return 0;
}
