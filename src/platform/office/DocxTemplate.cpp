/*
 * Fills the first table of a template by editing the parsed main document part in memory.
 * fillDocxTemplate reads the package, finds the table and gathers its cells, then offers each
 * cell's text to the callback and lets fillCell rewrite those that get a value. The tree is then
 * saved back into the same package part, and the whole package goes to the output. The node
 * handles point into one parsed document, which has to live until the save.
 */
#include "platform/office/DocxTemplate.h"

#include "platform/office/OfficeXml.h"
#include "platform/office/ZipPackage.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <pugixml.hpp>

#include <cstring>
#include <vector>

namespace office {

namespace {

using xml::is;

// The prefix the document gives the word-processing namespace ("w").
std::string prefixOf(const pugi::xml_node& node)
{
    // A table named "w:tbl" gives "w:", and a name without a colon gives an empty prefix. New
    // elements are named with it, so they fall in the same namespace as the table.
    const char* name = node.name();
    const char* colon = std::strchr(name, ':');
    return colon ? std::string(name, colon) + ":" : std::string();
}

// The first table of the body, or of the first block that holds one (a content control).
pugi::xml_node firstTable(const pugi::xml_node& parent)
{
    for (pugi::xml_node n : parent.children()) {
        if (is(n, "tbl"))
            return n;
        // A content control keeps its content one level down, in sdtContent, which may itself hold
        // another control; hence the recursion.
        if (is(n, "sdt"))
            for (pugi::xml_node c : n.children())
                if (is(c, "sdtContent"))
                    if (pugi::xml_node t = firstTable(c))
                        return t;
    }
    return {};
}

// Runs of a paragraph in reading order, through hyperlinks and the like.
void collectRuns(const pugi::xml_node& parent, std::vector<pugi::xml_node>& runs)
{
    for (pugi::xml_node n : parent.children()) {
        if (is(n, "r"))
            runs.push_back(n);
        else if (is(n, "hyperlink") || is(n, "smartTag") || is(n, "ins") || is(n, "fldSimple"))
            collectRuns(n, runs);
    }
}

QString runText(const pugi::xml_node& run)
{
    // Children other than text and tabs add nothing, so a line break inside a run does not show in
    // the text the callback sees.
    QString s;
    for (pugi::xml_node e : run.children()) {
        if (is(e, "t"))
            s += QString::fromUtf8(e.text().get());
        else if (is(e, "tab"))
            s += QLatin1Char('\t');
    }
    return s;
}

// A run holding just a tab does not count here, though runText gives a tab for it.
bool hasText(const pugi::xml_node& run)
{
    for (pugi::xml_node e : run.children())
        if (is(e, "t"))
            return true;
    return false;
}

// The cells of a table, its rows in order (nested tables not entered).
void collectCells(const pugi::xml_node& table, std::vector<pugi::xml_node>& cells)
{
    for (pugi::xml_node row : table.children()) {
        if (!is(row, "tr"))
            continue;
        for (pugi::xml_node cell : row.children())
            if (is(cell, "tc"))
                cells.push_back(cell);
    }
}

// The new run is built and formatted before the old content goes, because `keep` points to a run
// that the clean-up destroys.
void fillCell(pugi::xml_node cell, const QString& value, const std::string& w)
{
    std::vector<pugi::xml_node> paragraphs;
    for (pugi::xml_node n : cell.children())
        if (is(n, "p"))
            paragraphs.push_back(n);
    // The format of the field is that of its first run with text.
    pugi::xml_node keep;
    for (const pugi::xml_node& p : paragraphs) {
        std::vector<pugi::xml_node> runs;
        collectRuns(p, runs);
        for (const pugi::xml_node& r : runs)
            if (hasText(r)) {
                keep = r;
                break;
            }
        if (keep)
            break;
    }
    // A cell without a paragraph of its own gets one, since the format wants a paragraph in each
    // cell.
    pugi::xml_node first = paragraphs.empty() ? cell.append_child((w + "p").c_str()) : paragraphs.front();
    pugi::xml_node run = first.append_child((w + "r").c_str());
    if (keep)
        if (pugi::xml_node rPr = keep.child((w + "rPr").c_str()))
            run.append_copy(rPr);
    if (!keep) {
        // No text run: the paragraph mark's format.
        if (pugi::xml_node markFormat = first.child((w + "pPr").c_str()).child((w + "rPr").c_str()))
            run.append_copy(markFormat);
    }
    pugi::xml_node t = run.append_child((w + "t").c_str());
    // Without this, spaces at the start or end of the value could be dropped when the document is
    // opened.
    t.append_attribute("xml:space") = "preserve";
    t.text().set(value.toUtf8().constData());
    // Everything else of the cell's content goes: other paragraphs, and in the first one all but
    // its properties and the new run.
    for (pugi::xml_node n = cell.first_child(); n;) {
        // Taken before the removal, which destroys the node along with its link to the next one.
        pugi::xml_node next = n.next_sibling();
        if (n != first && !is(n, "tcPr"))
            cell.remove_child(n);
        n = next;
    }
    for (pugi::xml_node n = first.first_child(); n;) {
        pugi::xml_node next = n.next_sibling();
        if (n != run && !is(n, "pPr"))
            first.remove_child(n);
        n = next;
    }
}

// pugixml hands over its output in chunks; they are joined here.
struct StringWriter : pugi::xml_writer {
    QByteArray bytes;
    void write(const void* data, size_t size) override { bytes.append(static_cast<const char*>(data), qsizetype(size)); }
};

}  // namespace

DocxFillResult fillDocxTemplate(const QString& templatePath, const QString& output,
                                const std::function<std::optional<QString>(const QString& cellText)>& valueOf)
{
    DocxFillResult result;
    const QString shown = QDir::toNativeSeparators(templatePath);
    if (!QFileInfo(templatePath).isFile()) {
        result.error = QStringLiteral("封面模板“%1”不存在。").arg(shown);
        return result;
    }
    const QString damaged = QStringLiteral("封面模板“%1”已损坏，不能填写。").arg(shown);
    QVector<ZipPart> parts;
    if (!readZipPackage(templatePath, parts)) {
        result.error = damaged;
        return result;
    }
    // Points into `parts`, so that list must not be changed until the new bytes are stored.
    ZipPart* document = findZipPart(parts, QStringLiteral("word/document.xml"));
    pugi::xml_document doc;
    // parse_default drops text made up of white space alone, which would lose the space in a run
    // holding a single blank.
    const unsigned options = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata;
    if (!document || !doc.load_buffer(document->bytes.constData(), static_cast<size_t>(document->bytes.size()), options)) {
        result.error = damaged;
        return result;
    }
    pugi::xml_node root = doc.document_element();
    pugi::xml_node body;
    for (pugi::xml_node n : root.children())
        if (is(n, "body"))
            body = n;
    // A missing body is a null node without children, so it gives no table and ends in the same
    // error.
    const pugi::xml_node table = firstTable(body);
    if (!is(root, "document") || !table) {
        result.error = QStringLiteral("封面模板“%1”中没有表格，不能填写。").arg(shown);
        return result;
    }
    const std::string w = prefixOf(table);
    std::vector<pugi::xml_node> cells;
    collectCells(table, cells);
    for (const pugi::xml_node& cell : cells) {
        QStringList lines;
        // Empty paragraphs count too: a cell with the paragraphs "A", "" and "B" is offered as
        // "A\r\rB".
        for (pugi::xml_node p : cell.children()) {
            if (!is(p, "p"))
                continue;
            std::vector<pugi::xml_node> runs;
            collectRuns(p, runs);
            QString line;
            for (const pugi::xml_node& r : runs)
                line += runText(r);
            lines << line;
        }
        const std::optional<QString> value = valueOf(lines.join(QLatin1Char('\r')));
        // No value leaves the cell untouched, while an empty string is a value: it blanks the cell
        // and is counted.
        if (!value)
            continue;
        fillCell(cell, *value, w);
        ++result.filled;
    }
    StringWriter writer;
    // Raw format adds no indentation, so no white space comes in between the elements.
    doc.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    document->bytes = writer.bytes;
    result.error = writeZipPackage(output, parts);
    // A template in which no cell was a field is still written and is a success, with `filled` at
    // 0.
    result.ok = result.error.isEmpty();
    return result;
}

}  // namespace office
