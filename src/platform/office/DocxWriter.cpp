/*
 * Builds the parts of a .docx package from a DocxDocument and hands them to the zip writer. The
 * small parts are made whole, while the main document part is given as a function that yields it
 * piece by piece, down to single table rows. Those pieces read the caller's document by reference,
 * so it must stay alive and unchanged until the package is written. A page header needs four
 * things to agree: its part, its content type, its relationship and the reference in the section;
 * all four depend on the header list not being empty.
 */
#include "platform/office/DocxWriter.h"

#include "platform/office/ZipPackage.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <memory>

namespace office {

namespace {

const char* const kNamespaces =
    " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

// Works on single UTF-8 bytes. The bytes of a multi-byte character are all 0x80 or above, so none
// can be mistaken for a character that needs escaping. The quote is escaped as well, because the
// same function writes attribute values.
void appendEscaped(QByteArray& out, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    for (const char ch : utf8) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        // The cast matters where char is signed: a byte such as 0xE5 would be negative there, pass
        // the test for below 0x20 and be dropped.
        default:
            // Control characters other than tab and line feed are not allowed in the format.
            if (static_cast<unsigned char>(ch) < 0x20 && ch != '\t' && ch != '\n')
                break;
            out += ch;
        }
    }
}

QByteArray number(int value)
{
    return QByteArray::number(value);
}

// A whole number's digits, as QByteArray::number writes them.
void appendNumber(QByteArray& out, int value)
{
    // The longest int, -2147483648, takes 11 characters, so the conversion cannot run out of room
    // and `ec` needs no check.
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    // to_chars writes no terminating zero, so the length has to be given.
    out.append(digits, end - digits);
}

// An attribute's quoted number after its opening text: `open` ends with the attribute's `="`.
void appendValue(QByteArray& out, const char* open, int value, const char* close)
{
    out += open;
    appendNumber(out, value);
    out += close;
}

// The elements stand in the order the format's schema sets: fonts, bold, italic, size, underline.
// A field left at its default writes nothing, and the document defaults from stylesPart apply.
QByteArray runProperties(const DocxFont& font)
{
    QByteArray out;
    out += "<w:rPr>";
    if (!font.name.isEmpty()) {
        out += "<w:rFonts w:ascii=\"";
        appendEscaped(out, font.name);
        out += "\" w:hAnsi=\"";
        appendEscaped(out, font.name);
        out += "\" w:eastAsia=\"";
        appendEscaped(out, font.name);
        out += "\"/>";
    }
    if (font.bold)
        out += "<w:b/><w:bCs/>";
    if (font.italic)
        out += "<w:i/><w:iCs/>";
    // The format counts sizes in half points: 10.5 points give 21. A size of 0 or less means none
    // was given, while a tiny one such as 0.1 is raised to 0.5 and written as 1.
    if (font.size > 0) {
        // checked: a size the format can hold (at most 1,638 points) before rounding.
        const int half = static_cast<int>(std::lround(std::clamp(font.size, 0.5, 1638.0) * 2));
        out += "<w:sz w:val=\"" + number(half) + "\"/><w:szCs w:val=\"" + number(half) + "\"/>";
    }
    if (font.underline)
        out += "<w:u w:val=\"single\"/>";
    out += "</w:rPr>";
    return out;
}

// w:rPr of a font. A table writes the same few fonts in every cell: the last font's properties
// are kept.
void appendRunProperties(QByteArray& out, const DocxFont& font)
{
    // A default font writes no properties at all, which keeps plain text short and leaves it to
    // the document defaults.
    if (font == DocxFont())
        return;
    struct Last {
        DocxFont font;
        QByteArray bytes;
    };
    // One copy a thread, so no lock is needed. The bytes depend on nothing but the font, so they
    // stay right from one document to the next. A new font field that runProperties writes must
    // also take part in DocxFont's comparison, or a stale entry would be used.
    thread_local Last last;
    // Empty bytes mean nothing has been kept yet: runProperties gives at least the opening and
    // closing tags.
    if (last.bytes.isEmpty() || !(last.font == font)) {
        last.bytes = runProperties(font);
        last.font = font;
    }
    out += last.bytes;
}

const char* alignWord(DocxAlign align)
{
    switch (align) {
    case DocxAlign::Center: return "center";
    case DocxAlign::Right: return "right";
    case DocxAlign::Both: return "both";
    // Left shares the return below, which also serves a value outside the enumeration.
    case DocxAlign::Left: break;
    }
    return "left";
}

// A run of text; tabs become tab elements.
void appendTextRuns(QByteArray& out, const QString& text, const DocxFont& font)
{
    // No run is written for empty text; the paragraph around it then stands empty, which is valid.
    if (text.isEmpty())
        return;
    const QStringList pieces = text.contains(QLatin1Char('\t')) ? text.split(QLatin1Char('\t')) : QStringList{text};
    for (int i = 0; i < pieces.size(); ++i) {
        // A tab element goes before each piece but the first. "a\tb" gives a text run, a tab run
        // and a text run; for "\tb" the empty first piece is skipped below, yet its tab is still
        // written.
        if (i > 0) {
            out += "<w:r>";
            appendRunProperties(out, font);
            out += "<w:tab/></w:r>";
        }
        if (pieces[i].isEmpty())
            continue;
        out += "<w:r>";
        appendRunProperties(out, font);
        out += "<w:t xml:space=\"preserve\">";
        appendEscaped(out, pieces[i]);
        out += "</w:t></w:r>";
    }
}

// A field: its instruction and a shown result the reader updates.
void appendField(QByteArray& out, const char* instruction, const DocxFont& font)
{
    // A complex field takes five runs: begin, instruction, separator, shown result and end. Each
    // repeats the font, so the number keeps its look when the field is updated.
    out += "<w:r>";
    appendRunProperties(out, font);
    out += "<w:fldChar w:fldCharType=\"begin\"/></w:r><w:r>";
    appendRunProperties(out, font);
    out += "<w:instrText xml:space=\"preserve\"> ";
    out += instruction;
    out += " </w:instrText></w:r><w:r>";
    appendRunProperties(out, font);
    out += "<w:fldChar w:fldCharType=\"separate\"/></w:r><w:r>";
    appendRunProperties(out, font);
    out += "<w:t>1</w:t></w:r><w:r>";
    appendRunProperties(out, font);
    out += "<w:fldChar w:fldCharType=\"end\"/></w:r>";
}

// The children of w:pPr keep the schema's order: tabs, spacing, alignment, then the run
// properties, which there format the paragraph mark.
void appendParagraph(QByteArray& out, const DocxParagraph& p)
{
    out += "<w:p><w:pPr>";
    if (p.rightTab >= 0 || !p.leftTabs.isEmpty()) {
        QVector<std::pair<int, const char*>> stops;
        for (int at : p.leftTabs)
            stops.push_back({at, "left"});
        if (p.rightTab >= 0)
            stops.push_back({p.rightTab, "right"});
        // The right stop was added last and may lie before some left ones, so the stops are put in
        // order of position. The sort is stable: at equal positions the left stop stays first.
        std::stable_sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        out += "<w:tabs>";
        for (const auto& [at, kind] : stops) {
            out += "<w:tab w:val=\"";
            out += kind;
            out += "\" w:leader=\"none\" w:pos=\"" + number(at) + "\"/>";
        }
        out += "</w:tabs>";
    }
    // beforeLines counts hundredths of a line, and `before` gives the same space in twips for a
    // line of 312, the pitch of the line grid in appendDocumentEnd. 50 gives 156; the division
    // rounds down, so 33 gives 102.
    if (p.spaceBeforeLines > 0)
        out += "<w:spacing w:beforeLines=\"" + number(p.spaceBeforeLines) + "\" w:before=\"" + number(p.spaceBeforeLines * 312 / 100)
               + "\"/>";
    out += "<w:jc w:val=\"";
    out += alignWord(p.align);
    out += "\"/>";
    appendRunProperties(out, p.font);
    out += "</w:pPr>";
    // The page fields by their place holders.
    QString rest = p.text;
    // Each turn writes the text before the nearest place holder, then its field, and goes on with
    // what follows. "A{PAGE}B" writes A, the PAGE field and, on the second turn, B.
    while (!rest.isEmpty()) {
        const qsizetype page = rest.indexOf(QStringLiteral("{PAGE}"));
        const qsizetype pages = rest.indexOf(QStringLiteral("{NUMPAGES}"));
        qsizetype at = -1;
        const char* instruction = nullptr;
        qsizetype length = 0;
        // The nearer place holder wins; -1 means there is none. The lengths below are those of
        // "{PAGE}" and "{NUMPAGES}" and must change with them.
        if (page >= 0 && (pages < 0 || page < pages)) {
            at = page;
            instruction = "PAGE";
            length = 6;
        } else if (pages >= 0) {
            at = pages;
            instruction = "NUMPAGES";
            length = 10;
        }
        if (at < 0) {
            appendTextRuns(out, rest, p.font);
            break;
        }
        appendTextRuns(out, rest.left(at), p.font);
        appendField(out, instruction, p.font);
        rest = rest.mid(at + length);
    }
    out += "</w:p>";
}

// A width of 0 or less writes an explicit "nil", so the side has no line. 4 gives a line of half a
// point.
void appendBorder(QByteArray& out, const char* side, int eighths)
{
    out += "<w:";
    out += side;
    if (eighths > 0)
        appendValue(out, " w:val=\"single\" w:sz=\"", eighths, "\" w:space=\"0\" w:color=\"auto\"/>");
    else
        out += " w:val=\"nil\"/>";
}

struct CellPlace {
    int span = 1;       // columns it spans; 0: covered by a merge to its left
    int vmerge = 0;     // 0 none, 1 restart, 2 continue
};

// Where the merges lie, a place a cell, row by row.
QVector<CellPlace> mergePlaces(const DocxTable& t)
{
    // Places outside any merge keep the defaults: one column, no vertical merge.
    QVector<CellPlace> place(t.rows * t.cols);
    for (const DocxMerge& m : t.merges) {
        // A block that is reversed or reaches outside the table is left out whole, which keeps the
        // indexes below within `place`.
        if (m.row1 < 0 || m.col1 < 0 || m.row2 >= t.rows || m.col2 >= t.cols || m.row2 < m.row1 || m.col2 < m.col1)
            continue;
        // A block over rows 1 to 2 and columns 0 to 2 marks column 0 with span 3 in both rows,
        // vmerge 1 in row 1 and 2 in row 2; columns 1 and 2 get span 0. Blocks must not overlap,
        // since a later one writes over the marks of an earlier one.
        for (int r = m.row1; r <= m.row2; ++r) {
            CellPlace& first = place[r * t.cols + m.col1];
            first.span = m.col2 - m.col1 + 1;
            first.vmerge = m.row2 > m.row1 ? (r == m.row1 ? 1 : 2) : 0;
            for (int c = m.col1 + 1; c <= m.col2; ++c)
                place[r * t.cols + c].span = 0;
        }
    }
    return place;
}

// The table's opening: its properties and grid.
void appendTableStart(QByteArray& out, const DocxTable& t)
{
    // The table's width is the sum of its columns. `widths` may be shorter than `cols`: value()
    // gives 0 for a missing entry.
    int total = 0;
    for (int c = 0; c < t.cols; ++c)
        total += t.widths.value(c, 0);
    out += "<w:tbl><w:tblPr><w:tblW w:w=\"" + number(total) + "\" w:type=\"dxa\"/>";
    if (t.centred)
        out += "<w:jc w:val=\"center\"/>";
    out += "<w:tblBorders>";
    appendBorder(out, "top", t.outerBorder);
    appendBorder(out, "left", t.outerBorder);
    appendBorder(out, "bottom", t.outerBorder);
    appendBorder(out, "right", t.outerBorder);
    appendBorder(out, "insideH", t.innerBorder);
    appendBorder(out, "insideV", t.innerBorder);
    // Fixed layout makes the widths given here hold, rather than being fitted to the cells'
    // content.
    out += "</w:tblBorders><w:tblLayout w:type=\"fixed\"/><w:tblCellMar>";
    out += "<w:top w:w=\"" + number(t.cellMarginTop) + "\" w:type=\"dxa\"/>";
    out += "<w:left w:w=\"" + number(t.cellMarginLeft) + "\" w:type=\"dxa\"/>";
    out += "<w:bottom w:w=\"" + number(t.cellMarginBottom) + "\" w:type=\"dxa\"/>";
    out += "<w:right w:w=\"" + number(t.cellMarginRight) + "\" w:type=\"dxa\"/>";
    out += "</w:tblCellMar><w:tblLook w:val=\"0000\"/></w:tblPr><w:tblGrid>";
    // One grid column for each table column, because the spans in appendTableRow are counted in
    // these.
    for (int c = 0; c < t.cols; ++c)
        out += "<w:gridCol w:w=\"" + number(t.widths.value(c, 0)) + "\"/>";
    out += "</w:tblGrid>";
}

// Row r of the table.
void appendTableRow(QByteArray& out, const DocxTable& t, const QVector<CellPlace>& place, int r)
{
    out += "<w:tr><w:trPr><w:cantSplit w:val=\"0\"/>";
    // The row's own height comes first, then the table's minimum. `rowHeights` may be shorter than
    // the table; with neither height above 0 the row is as tall as its content.
    const int height = r < t.rowHeights.size() && t.rowHeights[r] > 0 ? t.rowHeights[r] : t.minRowHeight;
    if (height > 0)
        appendValue(out, "<w:trHeight w:val=\"", height, "\" w:hRule=\"atLeast\"/>");
    if (r < t.headerRows)
        out += "<w:tblHeader/>";
    out += "</w:trPr>";
    // Columns covered by a merge write no cell, as the span of the cell to their left already
    // counts them. The spans of a row therefore add up to `cols`.
    for (int c = 0; c < t.cols; ++c) {
        const CellPlace& at = place[r * t.cols + c];
        if (at.span == 0)
            continue;
        // A merged cell is as wide as the columns it covers: 500, 700 and 800 give 2000.
        int width = 0;
        for (int k = c; k < c + at.span; ++k)
            width += t.widths.value(k, 0);
        const DocxCell& cell = t.cell(r, c);
        appendValue(out, "<w:tc><w:tcPr><w:tcW w:w=\"", width, "\" w:type=\"dxa\"/>");
        if (at.span > 1)
            appendValue(out, "<w:gridSpan w:val=\"", at.span, "\"/>");
        // A vMerge element without a value continues the merge from the row above. Continued cells
        // have to be written too, with the same span, for the block to line up.
        if (at.vmerge == 1)
            out += "<w:vMerge w:val=\"restart\"/>";
        else if (at.vmerge == 2)
            out += "<w:vMerge/>";
        // These replace the table's border on the marked sides; an unmarked side keeps the table's
        // line. The order top, left, bottom, right is the schema's.
        if (cell.top || cell.bottom || cell.left || cell.right) {
            out += "<w:tcBorders>";
            if (cell.top)
                appendBorder(out, "top", 4);
            if (cell.left)
                appendBorder(out, "left", 4);
            if (cell.bottom)
                appendBorder(out, "bottom", 4);
            if (cell.right)
                appendBorder(out, "right", 4);
            out += "</w:tcBorders>";
        }
        if (t.verticalCentre)
            out += "<w:vAlign w:val=\"center\"/>";
        out += "</w:tcPr>";
        // A continued cell of a vertical merge shows nothing of its own.
        const QStringList lines = at.vmerge == 2 || !cell.text.contains(QLatin1Char('\n'))
                                      ? QStringList{at.vmerge == 2 ? QString() : cell.text}
                                      : cell.text.split(QLatin1Char('\n'));
        // `lines` holds at least one entry, so even an empty or continued cell gets the paragraph
        // the format requires. "a\nb" gives two paragraphs.
        for (const QString& line : lines) {
            out += "<w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"0\"/><w:jc w:val=\"";
            out += alignWord(cell.align);
            out += "\"/>";
            appendRunProperties(out, cell.font);
            out += "</w:pPr>";
            appendTextRuns(out, line, cell.font);
            out += "</w:p>";
        }
        out += "</w:tc>";
    }
    out += "</w:tr>";
}

// The document's last paragraph and its section.
void appendDocumentEnd(QByteArray& out, const DocxDocument& d)
{
    // A document ends with a paragraph; its section follows.
    out += "<w:p/><w:sectPr>";
    // The id must match the relationship that writeDocx adds under the same condition.
    if (!d.header.isEmpty())
        out += "<w:headerReference w:type=\"default\" r:id=\"rIdHeader1\"/>";
    // Width and height are written as given. Landscape adds just the orientation word and does not
    // swap them, so the caller sets the longer side as the width.
    out += "<w:pgSz w:w=\"" + number(d.pageWidth) + "\" w:h=\"" + number(d.pageHeight) + "\"";
    if (d.landscape)
        out += " w:orient=\"landscape\"";
    out += "/><w:pgMar w:top=\"" + number(d.marginTop) + "\" w:right=\"" + number(d.marginRight) + "\" w:bottom=\""
           + number(d.marginBottom) + "\" w:left=\"" + number(d.marginLeft) + "\" w:header=\"" + number(d.marginHeader)
           + "\" w:footer=\"" + number(d.marginFooter) + "\" w:gutter=\"" + number(d.gutter) + "\"/>";
    out += "<w:pgNumType/><w:cols w:space=\"425\"/><w:vAlign w:val=\"top\"/>";
    if (d.lineGrid)
        out += "<w:docGrid w:type=\"lines\" w:linePitch=\"312\"/>";
    out += "</w:sectPr></w:body></w:document>";
}

// The document part in pieces, so that a large table's text never stands whole in memory: the
// opening, then a piece per paragraph, page break, table opening and table row of the body's
// pieces and of the last table, then the section.
std::function<std::function<bool(QByteArray&)>()> documentPieces(const DocxDocument& d)
{
    // Each call of the outer function makes a writer with a fresh State, so the part can be
    // produced again from its beginning. Both levels hold `d` by reference.
    return [&d] {
        struct State {
            int block = -1;  // -1 the opening; body.size() the last table; beyond it the end
            int row = -1;    // within a table: -1 its opening, rows its closing
            QVector<CellPlace> place;  // the merges of the table being written
            bool done = false;
        };
        // The state lives inside the function object, hence `mutable`; a copy of the object goes
        // on independently from where it was copied.
        return std::function<bool(QByteArray&)>([&d, st = State()](QByteArray& out) mutable {
            // False means the end was reached on an earlier call. A true result may come with
            // nothing appended, as for an empty table, so an empty piece is not the end.
            if (st.done)
                return false;
            const int blocks = static_cast<int>(d.body.size());
            if (st.block == -1) {
                out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document";
                out += kNamespaces;
                out += "><w:body>";
                st.block = 0;
                return true;
            }
            // One piece of a table; true once it is finished.
            const auto tableStep = [&](const DocxTable& t) {
                // A table without rows or columns is finished at once and leaves no trace in the
                // body.
                if (t.rows <= 0 || t.cols <= 0)
                    return true;
                if (st.row == -1) {
                    // The merges are worked out once, when the table opens, and serve all its
                    // rows.
                    st.place = mergePlaces(t);
                    appendTableStart(out, t);
                    st.row = 0;
                    return false;
                }
                if (st.row < t.rows) {
                    appendTableRow(out, t, st.place, st.row++);
                    return false;
                }
                out += "</w:tbl>";
                st.place.clear();
                // Back to the opening state, since the next table, or the last one after the
                // blocks, uses the same counter.
                st.row = -1;
                return true;
            };
            if (st.block < blocks) {
                const DocxBlock& b = d.body[st.block];
                switch (b.kind) {
                case DocxBlock::Kind::Paragraph:
                    appendParagraph(out, b.paragraph);
                    ++st.block;
                    break;
                case DocxBlock::Kind::PageBreak:
                    out += "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>";
                    ++st.block;
                    break;
                case DocxBlock::Kind::Table:
                    // The block advances when its table is finished: a table of 3 rows takes 5
                    // calls, for the opening, the rows and the closing.
                    if (tableStep(b.table))
                        ++st.block;
                    break;
                }
                return true;
            }
            // The document's own table follows the body's blocks; when it is empty, this step just
            // moves on to the end.
            if (st.block == blocks) {
                if (tableStep(d.table))
                    ++st.block;
                return true;
            }
            appendDocumentEnd(out, d);
            // The closing piece itself still returns true, so that its bytes are used; the next
            // call returns false.
            st.done = true;
            return true;
        });
    };
}

// Uses the same paragraph writer as the body, so page place holders become fields here too.
QByteArray headerPart(const DocxDocument& d)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:hdr";
    out += kNamespaces;
    out += ">";
    for (const DocxParagraph& p : d.header)
        appendParagraph(out, p);
    out += "</w:hdr>";
    return out;
}

QByteArray settingsPart(const DocxDocument& d)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:settings";
    out += kNamespaces;
    out += "><w:defaultTabStop w:val=\"" + number(d.defaultTabStop) + "\"/>";
    // Without a compatibility mode in the settings, Word opens the document in compatibility mode.
    out += "<w:compat><w:compatSetting w:name=\"compatibilityMode\""
           " w:uri=\"http://schemas.microsoft.com/office/word\" w:val=\"15\"/></w:compat></w:settings>";
    return out;
}

QByteArray stylesPart()
{
    // These defaults apply to runs written without properties: 21 half points are 10.5 points. The
    // table style's side margins of 108 give way to the margins appendTableStart writes in each
    // table. The font name is not ASCII, so the source must be compiled as UTF-8 to match the
    // declared encoding.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
           "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"宋体\" w:hAnsi=\"宋体\" w:eastAsia=\"宋体\"/>"
           "<w:sz w:val=\"21\"/><w:szCs w:val=\"21\"/><w:lang w:val=\"en-US\" w:eastAsia=\"zh-CN\"/></w:rPr></w:rPrDefault>"
           "<w:pPrDefault><w:pPr><w:widowControl w:val=\"0\"/></w:pPr></w:pPrDefault></w:docDefaults>"
           "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
           "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\"><w:name w:val=\"Normal Table\"/>"
           "<w:tblPr><w:tblInd w:w=\"0\" w:type=\"dxa\"/><w:tblCellMar><w:top w:w=\"0\" w:type=\"dxa\"/>"
           "<w:left w:w=\"108\" w:type=\"dxa\"/><w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"108\" w:type=\"dxa\"/>"
           "</w:tblCellMar></w:tblPr></w:style></w:styles>";
}

}  // namespace

// An inch is 2.54 cm or 72 points, and a point is 20 twips: 2.54 cm give 1440 and 21 cm give
// 11906. Even at the clamped limits the result fits an int.
int docxTwipsFromCm(double cm)
{
    // checked: lengths past a kilometre are no page's; clamped before rounding.
    return static_cast<int>(std::lround(std::clamp(cm, -1e5, 1e5) * 72.0 / 2.54 * 20.0));
}

void DocxTable::resize(int rowCount, int colCount)
{
    rows = rowCount;
    cols = colCount;
    // All cells are made anew, so earlier content is lost; size the table before filling it. The
    // cast makes the product a qsizetype, beyond the range of int.
    cells = QVector<DocxCell>(qsizetype(rowCount) * colCount);
    // Unlike the cells, the widths of columns that remain are kept.
    widths.resize(colCount);
}

XlsxResult writeDocx(const QString& path, const DocxDocument& document)
{
    const bool hasHeader = !document.header.isEmpty();
    // The default for .xml is a plain type, so each WordprocessingML part needs an override naming
    // its own.
    QByteArray types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "<Override PartName=\"/word/styles.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
        "<Override PartName=\"/word/settings.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>";
    if (hasHeader)
        types += "<Override PartName=\"/word/header1.xml\" "
                 "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/>";
    types += "</Types>";
    const QByteArray rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/></Relationships>";
    // Targets are relative to the folder of the main document part, so "styles.xml" means
    // word/styles.xml.
    QByteArray documentRels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rIdStyles\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
        "Target=\"styles.xml\"/>"
        "<Relationship Id=\"rIdSettings\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings\" "
        "Target=\"settings.xml\"/>";
    if (hasHeader)
        documentRels += "<Relationship Id=\"rIdHeader1\" "
                        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" "
                        "Target=\"header1.xml\"/>";
    documentRels += "</Relationships>";

    QVector<ZipPart> parts;
    // The document part carries no bytes here, just the function that yields them while the
    // package is written. This happens before the return, so the reference to `document` is still
    // good.
    parts << ZipPart{QStringLiteral("[Content_Types].xml"), types}
          << ZipPart{QStringLiteral("_rels/.rels"), rels}
          << ZipPart{QStringLiteral("word/document.xml"), QByteArray(), true, documentPieces(document)}
          << ZipPart{QStringLiteral("word/_rels/document.xml.rels"), documentRels}
          << ZipPart{QStringLiteral("word/styles.xml"), stylesPart()}
          << ZipPart{QStringLiteral("word/settings.xml"), settingsPart(document)};
    if (hasHeader)
        parts << ZipPart{QStringLiteral("word/header1.xml"), headerPart(document)};
    XlsxResult result;
    result.error = writeZipPackage(path, parts);
    // writeZipPackage returns the reason for a failure, and an empty string means success.
    result.ok = result.error.isEmpty();
    return result;
}

}  // namespace office
