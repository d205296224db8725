/*
 * Reads a Word package into a DocxReadDocument: body paragraphs and tables, page setup, default
 * tab stop and the default header. readDocx unzips the package, parses its XML parts with pugixml
 * and walks them in document order, handing tables to readTable and paragraphs to paragraphText,
 * which also collects each run's text and font. Elements and attributes are matched by local name,
 * and a missing attribute reads as "", so optional settings mostly fall back to 0 or off instead
 * of failing the read. Results go into parallel lists that callers match by index. DocxReadTable
 * then answers cell lookups and works out merged rectangles from the cells stored while reading.
 */
#include "platform/office/DocxReader.h"

#include "platform/office/OfficeXml.h"
#include "platform/office/ZipPackage.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <functional>

namespace office {

namespace {

using xml::child;
using xml::is;

// The most columns a Word table has.
constexpr int kWordTableColumns = 63;

// An attribute by its local name.
const char* attr(const pugi::xml_node& node, const char* name)
{
    // The prefix is skipped, so "val" finds "w:val" as well as a bare "val"; the first match wins
    // and case counts. The pointer belongs to the parsed document and must not outlive it.
    for (pugi::xml_attribute a : node.attributes()) {
        const char* colon = std::strchr(a.name(), ':');
        if (std::strcmp(colon ? colon + 1 : a.name(), name) == 0)
            return a.value();
    }
    // Never null: intAttr dereferences the result at once, and callers build strings from it
    // without a check.
    return "";
}

// An attribute that is missing, empty or not a whole number gives the fallback, so "12.5" counts
// as absent.
int intAttr(const pugi::xml_node& node, const char* name, int otherwise = 0)
{
    const char* v = attr(node, name);
    if (!*v)
        return otherwise;
    bool ok = false;
    const int n = QByteArray(v).toInt(&ok);
    return ok ? n : otherwise;
}

// An on/off property: the element alone, without a value, means on, a missing element means off,
// and so does any value other than the three below, such as "0" or "false".
bool flag(const pugi::xml_node& node)
{
    if (!node)
        return false;
    const QByteArray v = attr(node, "val");
    return v.isEmpty() || v == "1" || v == "true" || v == "on";
}

DocxFont fontOf(const pugi::xml_node& rPr)
{
    DocxFont f;
    if (!rPr)
        return f;
    if (pugi::xml_node fonts = child(rPr, "rFonts")) {
        // The East Asian face comes first because it is the one Chinese text is shown in; the
        // ascii face is used only when none is named.
        QString name = QString::fromUtf8(attr(fonts, "eastAsia"));
        if (name.isEmpty())
            name = QString::fromUtf8(attr(fonts, "ascii"));
        f.name = name;
    }
    f.bold = flag(child(rPr, "b"));
    f.italic = flag(child(rPr, "i"));
    if (pugi::xml_node u = child(rPr, "u"))
        f.underline = QByteArray(attr(u, "val")) != "none";
    // Word stores sizes in half-points, so 21 becomes 10.5 points.
    if (pugi::xml_node sz = child(rPr, "sz"))
        f.size = intAttr(sz, "val") / 2.0;
    return f;
}

// A paragraph's text: runs' texts and tabs; a field's shown result is replaced by its name.
QString paragraphText(const pugi::xml_node& p, QStringList* runTexts = nullptr, QVector<DocxFont>* runFonts = nullptr)
{
    QString text;
    // Kept outside the walk because a field's begin, separator and end marks usually sit in
    // different runs, and the state has to carry over from one to the next.
    bool inResult = false;  // between a field's separator and its end
    const std::function<void(const pugi::xml_node&)> walk = [&](const pugi::xml_node& parent) {
        for (pugi::xml_node n : parent.children()) {
            if (is(n, "r")) {
                QString runText;
                for (pugi::xml_node e : n.children()) {
                    if (is(e, "fldChar")) {
                        const QByteArray kind = attr(e, "fldCharType");
                        // "separate" turns skipping on; "begin" and "end" both turn it off.
                        inResult = kind == "separate";
                    } else if (is(e, "instrText")) {
                        // Trimming comes first, since instructions usually start with a space and
                        // the first section would otherwise be empty: " PAGE \* MERGEFORMAT "
                        // becomes "{PAGE}".
                        const QString instruction = QString::fromUtf8(e.text().get()).trimmed();
                        const QString name = instruction.section(QLatin1Char(' '), 0, 0);
                        runText += QLatin1Char('{') + name + QLatin1Char('}');
                    } else if (inResult) {
                        continue;
                    } else if (is(e, "t")) {
                        runText += QString::fromUtf8(e.text().get());
                    } else if (is(e, "tab")) {
                        runText += QLatin1Char('\t');
                    } else if (is(e, "br") || is(e, "cr")) {
                        runText += QLatin1Char('\n');
                    }
                }
                text += runText;
                // Both lists must be given together, as only runTexts is tested. They grow by one
                // entry per run, even for a run without text, so equal indexes belong together. A
                // fldSimple adds to the paragraph's text but not to these lists.
                if (runTexts) {
                    *runTexts << runText;
                    *runFonts << fontOf(child(n, "rPr"));
                }
            } else if (is(n, "fldSimple")) {
                const QString name = QString::fromUtf8(attr(n, "instr")).trimmed().section(QLatin1Char(' '), 0, 0);
                text += QLatin1Char('{') + name + QLatin1Char('}');
            } else if (is(n, "hyperlink") || is(n, "smartTag") || is(n, "ins")) {
                // These only wrap runs, so their content is read as if it stood directly in the
                // paragraph.
                walk(n);
            }
        }
    };
    walk(p);
    return text;
}

QString alignOf(const pugi::xml_node& p)
{
    return QString::fromUtf8(attr(child(child(p, "pPr"), "jc"), "val"));
}

// -1 means the side is not declared, 0 that it is declared as no border; otherwise the result is
// the width in eighths of a point, so 4 is half a point.
int borderSize(const pugi::xml_node& borders, const char* side)
{
    pugi::xml_node b = child(borders, side);
    if (!b)
        return -1;
    const QByteArray v = attr(b, "val");
    if (v == "nil" || v == "none")
        return 0;
    return intAttr(b, "sz");
}

DocxReadTable readTable(const pugi::xml_node& tbl)
{
    DocxReadTable t;
    const pugi::xml_node pr = child(tbl, "tblPr");
    t.centred = QByteArray(attr(child(pr, "jc"), "val")) == "center";
    t.fixedLayout = QByteArray(attr(child(pr, "tblLayout"), "type")) == "fixed";
    if (pugi::xml_node borders = child(pr, "tblBorders")) {
        t.outerBorder = borderSize(borders, "top");
        t.innerBorder = borderSize(borders, "insideH");
    }
    for (pugi::xml_node g : child(tbl, "tblGrid").children())
        if (is(g, "gridCol"))
            t.gridWidths << intAttr(g, "w");
    // A row's cells lie within the table's columns: its grid, or Word's largest table when the
    // grid is smaller or missing. A row that claims more is cut there.
    const int columns = std::max<int>(kWordTableColumns, t.gridWidths.size());
    // Only an unbroken series of header rows from the top counts: the first row without the mark
    // ends it, and a later marked row is ignored.
    bool header = true;
    for (pugi::xml_node tr : tbl.children()) {
        if (!is(tr, "tr"))
            continue;
        const pugi::xml_node trPr = child(tr, "trPr");
        const bool isHeader = flag(child(trPr, "tblHeader"));
        if (header && isHeader)
            ++t.headerRows;
        else
            header = false;
        // One entry per row, 0 when no height is given, so the indexes match those of rows.
        t.rowHeights << intAttr(child(trPr, "trHeight"), "val");
        QVector<DocxReadCell> row;
        // gridBefore is the number of grid columns left empty before the first cell, so a row with
        // 2 starts at column 2.
        int col = std::clamp(intAttr(child(trPr, "gridBefore"), "val"), 0, columns);
        for (pugi::xml_node tc : tr.children()) {
            if (!is(tc, "tc"))
                continue;
            DocxReadCell cell;
            cell.col = col;
            const pugi::xml_node tcPr = child(tc, "tcPr");
            // With 63 columns, a cell at column 60 that claims a span of 10 gets 3. The inner max
            // keeps the upper bound at 1 once col has reached columns, because std::clamp requires
            // a lower bound no greater than the upper one.
            cell.span = std::clamp(intAttr(child(tcPr, "gridSpan"), "val", 1), 1, std::max(1, columns - col));
            // 1 starts a vertical merge and 2 continues one; a vMerge without a value is a
            // continuation, as Word writes it.
            if (pugi::xml_node v = child(tcPr, "vMerge"))
                cell.vmerge = QByteArray(attr(v, "val")) == "restart" ? 1 : 2;
            QStringList lines;
            bool first = true;
            for (pugi::xml_node p : tc.children()) {
                if (!is(p, "p"))
                    continue;
                // The run lists gather the runs of all the cell's paragraphs in sequence, with no
                // entry for the line break that joins them in the text. The alignment is the first
                // paragraph's.
                lines << paragraphText(p, &cell.runTexts, &cell.runFonts);
                if (first)
                    cell.align = alignOf(p);
                first = false;
            }
            cell.text = lines.join(QLatin1Char('\n'));
            col = std::min(columns, col + cell.span);
            row << cell;
        }
        t.rows << row;
    }
    return t;
}

// ws_pcdata_single keeps a text that is nothing but white space when it is its element's only
// child; by default pugixml drops it, and a run holding just a space would vanish. load_buffer
// copies the bytes, so they need not outlive the document.
bool parse(const QByteArray& bytes, pugi::xml_document& doc)
{
    return doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), pugi::parse_default | pugi::parse_ws_pcdata_single);
}

}  // namespace

// Finds a cell by the grid column it starts at. A column that is merely covered by a span gives
// null: with a cell at 0 spanning 2, column 1 has no cell.
const DocxReadCell* DocxReadTable::cellAt(int row, int gridCol) const
{
    if (row < 0 || row >= rows.size())
        return nullptr;
    for (const DocxReadCell& c : rows[row])
        if (c.col == gridCol)
            return &c;
    return nullptr;
}

QString DocxReadTable::text(int row, int gridCol) const
{
    const DocxReadCell* c = cellAt(row, gridCol);
    return c ? c->text : QString();
}

// Rectangles with inclusive ends, row and column from 0. A cell at row 1, column 2 with span 2,
// continued in rows 2 and 3, gives {1, 2, 3, 3}.
QVector<DocxMerge> DocxReadTable::merges() const
{
    QVector<DocxMerge> out;
    for (int r = 0; r < rows.size(); ++r) {
        for (const DocxReadCell& c : rows[r]) {
            // Continuations are covered by the rectangle of the cell that started the merge.
            if (c.vmerge == 2)
                continue;
            int last = r;
            if (c.vmerge == 1) {
                for (int k = r + 1; k < rows.size(); ++k) {
                    const DocxReadCell* below = cellAt(k, c.col);
                    if (!below || below->vmerge != 2)
                        break;
                    last = k;
                }
            }
            // A merge start with nothing continuing it and a span of 1 is an ordinary cell, so it
            // is left out.
            if (last > r || c.span > 1)
                out << DocxMerge{r, c.col, last, c.col + c.span - 1};
        }
    }
    return out;
}

bool readDocx(const QString& path, DocxReadDocument& document, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // Clears what an earlier read left. A failure further down can still leave the document partly
    // filled, so its content counts only when true is returned.
    document = DocxReadDocument();
    QVector<ZipPart> parts;
    if (!readZipPackage(path, parts, error))
        return false;
    // The pointers returned point into parts, which must stay unchanged while they are in use.
    const auto part = [&parts](const QString& name) -> const QByteArray* {
        const ZipPart* p = findZipPart(parts, name);
        return p ? &p->bytes : nullptr;
    };
    const QByteArray* body = part(QStringLiteral("word/document.xml"));
    pugi::xml_document doc;
    if (!body || !parse(*body, doc))
        return fail(QStringLiteral("文件“%1”不是有效的文档。").arg(path));
    const pugi::xml_node bodyNode = child(child(doc, "document"), "body");
    // bodyBlocks keeps the order: each "table" stands for the next entry of tables, and each
    // "paragraph" or "break" for the next entry of bodyParagraphs, bodyFonts and bodyLeftTabs. A
    // "break" paragraph keeps its text too.
    for (pugi::xml_node n : bodyNode.children()) {
        if (is(n, "tbl")) {
            document.tables << readTable(n);
            document.bodyBlocks << QStringLiteral("table");
        } else if (is(n, "p")) {
            bool pageBreak = false;
            for (pugi::xml_node r : n.children())
                for (pugi::xml_node e : r.children())
                    pageBreak = pageBreak || (is(r, "r") && is(e, "br") && QByteArray(attr(e, "type")) == "page");
            QStringList texts;
            QVector<DocxFont> fonts;
            document.bodyParagraphs << paragraphText(n, &texts, &fonts);
            // A paragraph without runs has no run font, so the font of its paragraph mark is
            // taken.
            document.bodyFonts << (fonts.isEmpty() ? fontOf(child(child(n, "pPr"), "rPr")) : fonts.first());
            QVector<int> tabs;
            for (pugi::xml_node t : child(child(n, "pPr"), "tabs").children())
                if (QByteArray(attr(t, "val")) == "left")
                    tabs << intAttr(t, "pos");
            document.bodyLeftTabs << tabs;
            document.bodyBlocks << (pageBreak ? QStringLiteral("break") : QStringLiteral("paragraph"));
        }
    }
    // The section properties directly under the body are those of the last section; sizes and
    // margins are in twips, and absent ones read as 0.
    const pugi::xml_node section = child(bodyNode, "sectPr");
    const pugi::xml_node size = child(section, "pgSz");
    document.pageWidth = intAttr(size, "w");
    document.pageHeight = intAttr(size, "h");
    document.landscape = QByteArray(attr(size, "orient")) == "landscape";
    const pugi::xml_node margins = child(section, "pgMar");
    document.marginTop = intAttr(margins, "top");
    document.marginBottom = intAttr(margins, "bottom");
    document.marginLeft = intAttr(margins, "left");
    document.marginRight = intAttr(margins, "right");
    document.marginHeader = intAttr(margins, "header");
    document.marginFooter = intAttr(margins, "footer");
    document.gutter = intAttr(margins, "gutter");
    document.lineGrid = QByteArray(attr(child(section, "docGrid"), "type")) == "lines";
    // The settings are optional: without a readable part the default tab stop stays as the
    // document was initialised.
    if (const QByteArray* settings = part(QStringLiteral("word/settings.xml"))) {
        pugi::xml_document s;
        if (parse(*settings, s))
            document.defaultTabStop = intAttr(child(child(s, "settings"), "defaultTabStop"), "val");
    }
    // The default header, through the document's relationships.
    QString headerId;
    // The reference holds only a relationship id; the relationships part maps it to a file name.
    // With no default header the read still succeeds and the header lists stay empty.
    for (pugi::xml_node n : section.children())
        if (is(n, "headerReference") && QByteArray(attr(n, "type")) == "default")
            headerId = QString::fromUtf8(attr(n, "id"));
    const QByteArray* rels = part(QStringLiteral("word/_rels/document.xml.rels"));
    pugi::xml_document r;
    if (!headerId.isEmpty() && rels && parse(*rels, r)) {
        for (pugi::xml_node rel : child(r, "Relationships").children()) {
            if (QString::fromUtf8(attr(rel, "Id")) != headerId)
                continue;
            // Targets are taken relative to the word folder, so "header1.xml" is looked up as
            // "word/header1.xml". Once a header is named, failing to find or parse it fails the
            // whole read.
            const QByteArray* header = part(QStringLiteral("word/") + QString::fromUtf8(attr(rel, "Target")));
            pugi::xml_document h;
            if (!header || !parse(*header, h))
                return fail(QStringLiteral("文件“%1”的页眉已损坏。").arg(path));
            for (pugi::xml_node p : child(h, "hdr").children()) {
                if (!is(p, "p"))
                    continue;
                QStringList texts;
                QVector<DocxFont> fonts;
                document.headerParagraphs << paragraphText(p, &texts, &fonts);
                document.headerAligns << alignOf(p);
                document.headerFonts << (fonts.isEmpty() ? fontOf(child(child(p, "pPr"), "rPr")) : fonts.first());
                // -1 stands for no right tab; when there are several, the last one counts. Each
                // header paragraph adds one entry to all four header lists, which keeps them in
                // step.
                int tab = -1;
                for (pugi::xml_node t : child(child(p, "pPr"), "tabs").children())
                    if (QByteArray(attr(t, "val")) == "right")
                        tab = intAttr(t, "pos");
                document.headerRightTabs << tab;
            }
        }
    }
    return true;
}

}  // namespace office
