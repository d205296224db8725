/*
 * Loads a worksheet or the first table of a Word document into a preview grid. The file's first
 * bytes choose the reader, the reader's cells are gathered by position, and one shared routine
 * lays them out below a heading row and beside a heading column. sourceSheets() gives the names of
 * a workbook's sheets, while loadSource() takes a sheet's index and returns an empty string on
 * success or a message for the user. The preview is replaced only when loading succeeds.
 */
#include "platform/office/SheetSource.h"

#include "platform/grid/GridModel.h"
#include "platform/office/DocxReader.h"
#include "platform/office/XlsReader.h"
#include "platform/office/XlsxReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPoint>

namespace office {

namespace {

QString named(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The cells of a sheet into the preview: rows and columns to the last used one.
void fillPreview(grid::GridModel& preview, const QHash<QPoint, QString>& cells, bool rowNumbers)
{
    // Keys hold the column in x and the row in y. Empty texts do not extend the area: with texts
    // at row 0, column 0 and row 4, column 2, rows is 5 and cols is 3, so the grid becomes 6 by 4
    // with its headings.
    int rows = 0, cols = 0;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        if (it.value().isEmpty())
            continue;
        rows = std::max(rows, it.key().y() + 1);
        cols = std::max(cols, it.key().x() + 1);
    }
    // Built apart and moved in at the end, so nothing of the preview's earlier content or size
    // remains.
    grid::GridModel g;
    g.setRows(rows + 1);
    g.setCols(cols + 1);
    g.setFixedRows(1);
    g.setFixedCols(1);
    // Empty cells beyond the used area are still in the hash, and the bounds test keeps them out
    // of the grid.
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        if (it.key().y() < rows && it.key().x() < cols)
            g.setText(it.key().y() + 1, it.key().x() + 1, it.value());
    for (int c = 1; c <= cols; ++c)
        g.setText(0, c, QString::number(c));
    if (rowNumbers)
        for (int r = 1; r <= rows; ++r)
            g.setText(r, 0, QString::number(r));
    for (int r = 0; r < g.rows(); ++r)
        g.setRowHeight(r, 300);
    g.setColWidth(0, 500);
    preview = std::move(g);
}

}  // namespace

// The content decides the container and the suffix only the kind within it: a zip package is Docx
// when named .docx and Xlsx under any other name. A file that cannot be opened, or is shorter than
// the signature, is Unknown.
SourceKind sourceKindOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return SourceKind::Unknown;
    const QByteArray head = f.read(8);
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (head.startsWith("PK\x03\x04"))
        return suffix == QLatin1String("docx") ? SourceKind::Docx : SourceKind::Xlsx;
    if (head.startsWith("\xD0\xCF\x11\xE0"))
        return suffix == QLatin1String("doc") ? SourceKind::Doc : SourceKind::Xls;
    return SourceKind::Unknown;
}

// A sheet that cannot be read is left out of the list without an error; error is set only when the
// count is negative. Word documents and unknown files give an empty list and leave error alone.
QStringList sourceSheets(const QString& path, QString* error)
{
    QStringList names;
    switch (sourceKindOf(path)) {
    case SourceKind::Xlsx: {
        const int n = xlsxSheetCount(path);
        for (int i = 0; i < n; ++i) {
            XlsxReadSheet sheet;
            if (readXlsxSheet(path, i, sheet))
                names << sheet.name;
        }
        if (n < 0 && error)
            *error = QStringLiteral("无法读取工作簿：%1").arg(named(path));
        break;
    }
    case SourceKind::Xls: {
        QString why;
        const int n = xlsSheetCount(path, &why);
        for (int i = 0; i < n; ++i) {
            XlsReadSheet sheet;
            if (readXlsSheet(path, i, sheet))
                names << sheet.name;
        }
        if (n < 0 && error)
            *error = QStringLiteral("无法读取工作簿：%1\n%2").arg(named(path), why);
        break;
    }
    default: break;
    }
    return names;
}

// Every kind of break becomes a single line feed first, so that trailing ones can be cut in one
// loop. "A\r\nB\r" followed by the 0x07 mark passes through "A\nB\n" and ends as "A\r\nB".
QString cleanWordCell(QString text)
{
    text.remove(QChar(0x0007));
    // Paragraphs and manual line breaks inside a cell are lines of the name, as the sheet keeps
    // them: CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Must follow the CR LF replacement, or each such pair would turn into two line breaks.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QChar(0x000B), QLatin1Char('\n'));
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

QString loadSource(const QString& path, int sheetIndex, grid::GridModel& preview)
{
    // Tested first because sourceKindOf() also answers Unknown for a file it cannot open, and a
    // missing file needs its own message.
    if (!QFileInfo(path).isFile())
        return QStringLiteral("找不到文件：%1").arg(named(path));
    switch (sourceKindOf(path)) {
    case SourceKind::Doc:
        return QStringLiteral("不能读取Word 97-2003文档（.doc）：%1\n请在Word中另存为.docx文档后再导入。").arg(named(path));
    case SourceKind::Unknown:
        return QStringLiteral("不是Excel工作簿或Word文档：%1").arg(named(path));
    case SourceKind::Xlsx: {
        XlsxReadSheet sheet;
        QString why;
        if (!readXlsxSheet(path, sheetIndex, sheet, &why))
            return QStringLiteral("无法读取工作簿：%1\n%2").arg(named(path), why);
        // Tests for no cells at all; a sheet whose cells are all empty texts passes and gives a
        // grid of headings only.
        if (sheet.cells.isEmpty())
            return QStringLiteral("工作表中没有数据：%1").arg(named(path));
        fillPreview(preview, sheet.cells, true);
        return QString();
    }
    case SourceKind::Xls: {
        XlsReadSheet sheet;
        QString why;
        if (!readXlsSheet(path, sheetIndex, sheet, &why))
            return QStringLiteral("无法读取工作簿：%1\n%2").arg(named(path), why);
        if (sheet.cells.isEmpty())
            return QStringLiteral("工作表中没有数据：%1").arg(named(path));
        fillPreview(preview, sheet.cells, true);
        return QString();
    }
    case SourceKind::Docx: {
        DocxReadDocument document;
        QString why;
        if (!readDocx(path, document, &why))
            return QStringLiteral("无法读取Word文档：%1\n%2").arg(named(path), why);
        if (document.tables.isEmpty() || document.tables.first().rowCount() == 0)
            return QStringLiteral("Word文档中没有表格：%1").arg(named(path));
        // Later tables of the document are ignored, and sheetIndex has no part in this case.
        const DocxReadTable& table = document.tables.first();
        QHash<QPoint, QString> cells;
        // Cells are placed by their own col, not by their position in the row, so columns that a
        // row has no cell for stay blank.
        for (int r = 0; r < table.rowCount(); ++r)
            for (const DocxReadCell& c : table.rows[r])
                cells.insert(QPoint(c.col, r), cleanWordCell(c.text));
        // The heading column stays without row numbers for a Word table, unlike for a worksheet.
        fillPreview(preview, cells, false);
        return QString();
    }
    }
    return QString();
}

}  // namespace office
