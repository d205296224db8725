/*
 * Reads one worksheet of an .xlsx package into plain lookup tables keyed by column and row. The
 * shared strings and styles are loaded first, because cells refer to them only by index; then come
 * the workbook's sheet list and at last the sheet's own XML. Positions written from 1 in the XML
 * are stored from 0. Missing strings or styles are tolerated, while an unreadable workbook or
 * sheet part ends the read with a reason.
 */
#include "platform/office/XlsxReader.h"

#include "platform/office/OfficeXml.h"
#include "platform/office/ZipPackage.h"

#include <pugixml.hpp>

#include <cmath>

namespace office {

namespace {

using xml::cellRef;

// Joins the t elements at any depth, so a rich text split into runs comes back as one string.
// Matching on the local name ignores a namespace prefix, and the leading dot keeps the search
// inside this item rather than the whole document.
QString innerText(const pugi::xml_node& si)
{
    QString s;
    for (const pugi::xpath_node& t : si.select_nodes(".//*[local-name()='t']"))
        s += QString::fromUtf8(t.node().text().get());
    return s;
}

}  // namespace

int xlsxSheetCount(const QString& path)
{
    const ZipPartReader package(path);
    QByteArray bytes;
    pugi::xml_document doc;
    if (!package.read(QStringLiteral("xl/workbook.xml"), bytes) || !doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size())))
        return -1;
    int n = 0;
    for ([[maybe_unused]] pugi::xml_node s : doc.child("workbook").child("sheets").children("sheet"))
        ++n;
    return n;
}

// Turns the stored width back into characters. A stored 10.714 is 75 pixels, and (75 - 5) / 7
// gives 10. Below one character the scale is 12 pixels to the character, so 6 pixels give 0.5; at
// 12 pixels both formulas give 1, so there is no jump.
double XlsxReadSheet::characterWidth(int col) const
{
    if (!widths.contains(col))
        return -1;
    // Seven pixels a character and five of padding, as the writer stores them.
    const double pixels = std::round(widths.value(col) * 7);
    return pixels <= 12 ? pixels / 12 : (pixels - 5) / 7;
}

// Counts up to the last row with a text, gaps included: texts in rows 0 and 4 give 5. Rows that
// have only formats or a height do not count.
int XlsxReadSheet::rowCount() const
{
    int n = 0;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        n = std::max(n, it.key().y() + 1);
    return n;
}

bool readXlsxSheet(const QString& path, int index, XlsxReadSheet& sheet, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // The result is cleared at once and filled along the way, so after a failure it may be empty
    // or partly filled.
    sheet = XlsxReadSheet();
    const ZipPartReader package(path);
    if (!package.isOpen())
        return fail(QStringLiteral("不是工作簿文件。"));
    QStringList shared;
    QByteArray bytes;
    // A workbook without this part is accepted, since its cells may hold only numbers or inline
    // texts. A part that is there but cannot be parsed is refused, because cells pointing into it
    // would lose their texts.
    if (package.read(QStringLiteral("xl/sharedStrings.xml"), bytes)) {
        pugi::xml_document doc;
        if (!doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size())))
            return fail(QStringLiteral("共享字符串已损坏。"));
        for (pugi::xml_node si : doc.child("sst").children("si"))
            shared << innerText(si);
    }
    // Bold, wrap and number formats by their index in cellXfs.
    QVector<bool> boldXf;
    // The three lists grow together, one entry for each xf, so a cell's style index fits all of
    // them.
    QVector<bool> wrapXf;
    QVector<QString> formatXf;
    if (package.read(QStringLiteral("xl/styles.xml"), bytes)) {
        pugi::xml_document doc;
        // Unreadable styles are passed over: the lists stay empty, the lookups below give their
        // defaults and the texts are still read.
        if (doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()))) {
            QVector<bool> boldFont;
            for (pugi::xml_node font : doc.child("styleSheet").child("fonts").children("font"))
                boldFont << bool(font.child("b"));
            // Built-in formats are used by number without being listed in numFmts, so these three
            // are entered by hand. An id found in neither place gives an empty code, and the cell
            // then gets no numberFormat entry.
            QHash<int, QString> codes{{49, QStringLiteral("@")}, {1, QStringLiteral("0")}, {2, QStringLiteral("0.00")}};
            for (pugi::xml_node f : doc.child("styleSheet").child("numFmts").children("numFmt"))
                codes.insert(f.attribute("numFmtId").as_int(), QString::fromUtf8(f.attribute("formatCode").value()));
            for (pugi::xml_node xf : doc.child("styleSheet").child("cellXfs").children("xf")) {
                boldXf << boldFont.value(xf.attribute("fontId").as_int(), false);
                wrapXf << xf.child("alignment").attribute("wrapText").as_bool();
                formatXf << codes.value(xf.attribute("numFmtId").as_int());
            }
        }
    }
    {
        pugi::xml_document doc;
        if (!package.read(QStringLiteral("xl/workbook.xml"), bytes) || !doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size())))
            return fail(QStringLiteral("工作簿目录已损坏。"));
        int i = 0;
        for (pugi::xml_node s : doc.child("workbook").child("sheets").children("sheet")) {
            // The loop runs on after the match so that i ends as the number of sheets. With two
            // sheets and index 2, i is 2 and the check below refuses it as sheet 3.
            if (i++ == index)
                sheet.name = QString::fromUtf8(s.attribute("name").value());
        }
        if (i <= index)
            return fail(QStringLiteral("工作簿没有第%1张工作表。").arg(index + 1));
        // A missing activeTab reads as 0, which makes the first sheet the active one.
        sheet.active = doc.child("workbook").child("bookViews").child("workbookView").attribute("activeTab").as_int() == index;
        for (pugi::xml_node n : doc.child("workbook").child("definedNames").children("definedName"))
            if (QString::fromUtf8(n.attribute("name").value()) == QLatin1String("_xlnm.Print_Titles")
                && n.attribute("localSheetId").as_int() == index)
                sheet.printTitles = QString::fromUtf8(n.text().get());
    }
    const QString entry = QStringLiteral("xl/worksheets/sheet%1.xml").arg(index + 1);
    pugi::xml_document doc;
    if (!package.read(entry, bytes) || !doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size())))
        return fail(QStringLiteral("工作表已损坏。"));
    const pugi::xml_node ws = doc.child("worksheet");
    // Without this element the margins keep their -1, which tells "not written" from a margin of
    // zero.
    if (const pugi::xml_node m = ws.child("pageMargins")) {
        sheet.marginLeft = m.attribute("left").as_double();
        sheet.marginRight = m.attribute("right").as_double();
        sheet.marginTop = m.attribute("top").as_double();
        sheet.marginBottom = m.attribute("bottom").as_double();
        sheet.marginHeader = m.attribute("header").as_double();
        sheet.marginFooter = m.attribute("footer").as_double();
    }
    sheet.paper = ws.child("pageSetup").attribute("paperSize").as_int();
    sheet.orientation = QString::fromUtf8(ws.child("pageSetup").attribute("orientation").value());
    sheet.fitToPage = ws.child("sheetPr").child("pageSetUpPr").attribute("fitToPage").as_bool();
    if (sheet.fitToPage) {
        // Absent attributes stand for one page.
        sheet.fitPagesWide = ws.child("pageSetup").attribute("fitToWidth").as_int(1);
        sheet.fitPagesTall = ws.child("pageSetup").attribute("fitToHeight").as_int(1);
    }
    sheet.centerHorizontally = ws.child("printOptions").attribute("horizontalCentered").as_bool();
    sheet.centerVertically = ws.child("printOptions").attribute("verticalCentered").as_bool();
    sheet.printGridlines = ws.child("printOptions").attribute("gridLines").as_bool();
    for (pugi::xml_node b : ws.child("rowBreaks").children("brk"))
        sheet.rowBreaks.append(b.attribute("id").as_int());
    sheet.header = QString::fromUtf8(ws.child("headerFooter").child("oddHeader").text().get());
    sheet.footer = QString::fromUtf8(ws.child("headerFooter").child("oddFooter").text().get());
    // A column range is read within the sheet's columns, each column once: a range beyond the
    // sheet is cut to it, and a column that overlapping ranges give again keeps its first width
    // (so many ranges over the whole sheet cost no more than one).
    // unread[k]: the first column from k on not read yet (a sheet's worth of columns plus one end).
    QVector<int> unread(xml::kSheetColumns + 1);
    // An entry pointing to itself is unread. The extra last entry is never marked as read, so
    // every search ends there at the latest.
    for (int k = 0; k <= xml::kSheetColumns; ++k)
        unread[k] = k;
    // Follows the links to the next unread column and shortens them on the way, so later searches
    // over the same stretch take fewer steps.
    const auto firstUnread = [&unread](int k) {
        while (unread[k] != k) {
            unread[k] = unread[unread[k]];
            k = unread[k];
        }
        return k;
    };
    for (pugi::xml_node col : ws.child("cols").children("col")) {
        // min and max count from 1 and both belong to the range, so it covers k from first - 1 up
        // to last - 1. A missing min is raised to 1, while a missing max reads as 0 and the range
        // is skipped.
        const long long first = std::max(1LL, col.attribute("min").as_llong());
        const long long last = std::min<long long>(xml::kSheetColumns, col.attribute("max").as_llong());
        if (first > last)
            continue;
        // With ranges 1 to 3 and then 2 to 5, the first fills columns 0, 1 and 2; the second
        // starts at 1, is led on to 3 and fills only 3 and 4.
        for (int k = firstUnread(static_cast<int>(first - 1)); k < last; k = firstUnread(k)) {
            sheet.widths.insert(k, col.attribute("width").as_double());
            sheet.hidden.insert(k, col.attribute("hidden").as_bool());
            unread[k] = k + 1;
        }
    }
    for (pugi::xml_node row : ws.child("sheetData").children("row")) {
        if (const pugi::xml_attribute ht = row.attribute("ht"))
            sheet.rowHeights.insert(row.attribute("r").as_int() - 1, ht.as_double());
        for (pugi::xml_node c : row.children("c")) {
            int r = 0, k = 0;
            // A cell whose reference is missing or unreadable has no known place and is skipped.
            if (!cellRef(QString::fromUtf8(c.attribute("r").value()), &r, &k))
                continue;
            const QString type = QString::fromUtf8(c.attribute("t").value());
            QString value;
            if (type == QLatin1String("s"))
                value = shared.value(c.child("v").text().as_int());
            else if (type == QLatin1String("inlineStr"))
                value = innerText(c.child("is"));
            else
                value = QString::fromUtf8(c.child("v").text().get());
            // Only the text is left out for a blank cell; its bold, wrap and number format are
            // still recorded below.
            if (!value.isEmpty())
                sheet.cells.insert(QPoint(k, r), value);
            // A cell without a style attribute gets index 0, the first xf, as the format defines
            // it.
            const int xf = c.attribute("s").as_int();
            if (boldXf.value(xf, false))
                sheet.bold.insert(QPoint(k, r), true);
            if (wrapXf.value(xf, false))
                sheet.wrap.insert(QPoint(k, r), true);
            if (!formatXf.value(xf).isEmpty())
                sheet.numberFormat.insert(QPoint(k, r), formatXf.value(xf));
            // No type attribute together with a stored value is taken as a number; shared, inline
            // and formula texts carry a type.
            if (type.isEmpty() && !value.isEmpty())
                sheet.isNumber.insert(QPoint(k, r), true);
        }
    }
    // A block "A1:C2" becomes rows 0 to 1 and columns 0 to 2. A reference that is not two readable
    // corners is skipped.
    for (pugi::xml_node m : ws.child("mergeCells").children("mergeCell")) {
        const QStringList ends = QString::fromUtf8(m.attribute("ref").value()).split(QLatin1Char(':'));
        int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
        if (ends.size() == 2 && cellRef(ends[0], &r1, &c1) && cellRef(ends[1], &r2, &c2))
            sheet.merges.push_back({r1, c1, r2, c2});
    }
    return true;
}

}  // namespace office
