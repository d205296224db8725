// Builds a page of the shipped reference set (a grid file) from its readable source: lines of
// tab-separated cell texts, one grid row a line from row 0, "#" lines are comments and a line
// "cols<TAB>N" gives the number of columns. A line "at<TAB>N" makes the next line row N (rows
// between stay empty; N never goes back), so sparse files such as the report lists stay short.
// In a cell "\n" stands for a line break and "\\" for a backslash. Writes through the grid's
// own save, so the file is exactly what the program reads.
// Layout lines, for the cover templates (applied after the texts): "fixed<TAB>R<TAB>C" the fixed
// rows and columns; "width<TAB>C1<TAB>C2<TAB>twips" column widths (0 hides); "height<TAB>R1<TAB>R2
// <TAB>twips" row heights; "align<TAB>R1<TAB>C1<TAB>R2<TAB>C2<TAB>code" cell alignment (0..8);
// "bold<TAB>R1<TAB>C1<TAB>R2<TAB>C2"; "size<TAB>R1<TAB>C1<TAB>R2<TAB>C2<TAB>points"; "mergerow
// <TAB>R" free merging of equal neighbours allowed in row R.
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mofan_build_page <output grid file> <source.tsv>\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    const QString source = QString::fromLocal8Bit(argv[2]);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "%s: cannot be read\n", argv[2]);
        return 1;
    }
    grid::GridModel page;
    page.setFixedRows(0);
    page.setFixedCols(0);
    int cols = 0;
    QList<QStringList> rows;
    QList<QStringList> layout;
    // A cell's text with its escapes resolved.
    const auto unescape = [](const QString& cell) {
        if (!cell.contains(QLatin1Char('\\')))
            return cell;
        QString out;
        for (qsizetype i = 0; i < cell.size(); ++i) {
            if (cell[i] == QLatin1Char('\\') && i + 1 < cell.size()) {
                const QChar next = cell[++i];
                out += next == QLatin1Char('n')   ? QChar(QLatin1Char('\n'))
                       : next == QLatin1Char('r') ? QChar(QLatin1Char('\r'))
                                                  : next;
            } else {
                out += cell[i];
            }
        }
        return out;
    };
    QTextStream text(&in);
    int lineNumber = 0;
    while (!text.atEnd()) {
        const QString line = text.readLine();
        ++lineNumber;
        if (line.startsWith(QLatin1Char('#')) || line.isEmpty())
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        if (cells.first() == QLatin1String("cols")) {
            bool ok = false;
            cols = cells.value(1).toInt(&ok);
            if (!ok || cols < 1) {
                std::fprintf(stderr, "%s:%d: bad column count\n", argv[2], lineNumber);
                return 1;
            }
            continue;
        }
        static const QStringList layoutWords{QStringLiteral("fixed"), QStringLiteral("width"),
                                             QStringLiteral("height"), QStringLiteral("align"),
                                             QStringLiteral("bold"), QStringLiteral("size"),
                                             QStringLiteral("mergerow")};
        if (layoutWords.contains(cells.first())) {
            layout.append(cells);
            continue;
        }
        if (cells.first() == QLatin1String("at")) {
            bool ok = false;
            const int at = cells.value(1).toInt(&ok);
            if (!ok || at < rows.size() || at > 1000000) {
                std::fprintf(stderr, "%s:%d: bad row number\n", argv[2], lineNumber);
                return 1;
            }
            while (rows.size() < at)
                rows.append(QStringList());
            continue;
        }
        if (cells.size() > cols) {
            std::fprintf(stderr, "%s:%d: more cells than columns\n", argv[2], lineNumber);
            return 1;
        }
        rows.append(cells);
    }
    page.setCols(cols);
    page.setRows(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            page.setText(r, c, unescape(rows[r][c]));
    for (const QStringList& l : layout) {
        const auto n = [&](int i) { return l.value(i).toInt(); };
        const QString& word = l.first();
        if (word == QLatin1String("fixed")) {
            page.setFixedRows(n(1));
            page.setFixedCols(n(2));
        } else if (word == QLatin1String("width")) {
            for (int c = n(1); c <= n(2) && c < page.cols(); ++c)
                page.setColWidth(c, n(3));
        } else if (word == QLatin1String("height")) {
            for (int r = n(1); r <= n(2) && r < page.rows(); ++r)
                page.setRowHeight(r, n(3));
        } else if (word == QLatin1String("align")) {
            page.setCellAlignment(grid::CellRange(n(1), n(2), n(3), n(4)), grid::Alignment(n(5)));
        } else if (word == QLatin1String("bold")) {
            page.setBold(grid::CellRange(n(1), n(2), n(3), n(4)), true);
        } else if (word == QLatin1String("size")) {
            page.setFontSize(grid::CellRange(n(1), n(2), n(3), n(4)), n(5));
        } else if (word == QLatin1String("mergerow")) {
            page.setMergeCells(grid::MergeMode::Free);
            page.setMergeRow(n(1), true);
        }
    }
    const QString temporary = output + QStringLiteral(".part");
    const grid::FileResult saved = grid::GridFile::save(page, temporary);
    if (!saved) {
        std::fprintf(stderr, "%s: %s\n", argv[1], saved.error.toLocal8Bit().constData());
        return 1;
    }
    QFile::remove(output);
    if (!QFile::rename(temporary, output)) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[1]);
        return 1;
    }
    return 0;
}
