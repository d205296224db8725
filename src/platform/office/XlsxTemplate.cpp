/*
 * Fills a workbook template by changing cells in the XML of its first worksheet and writing the
 * package out again. All parts are held in memory; the first sheet is found through the workbook's
 * relations, its cells are offered to the caller, and the answers are stored as inline text. Only
 * that sheet's bytes are replaced before the parts are written. Nothing is written if the template
 * fails a check on the way.
 */
#include "platform/office/XlsxTemplate.h"

#include "platform/office/OfficeXml.h"
#include "platform/office/ZipPackage.h"

#include <QDir>
#include <QFileInfo>

#include <pugixml.hpp>

#include <sstream>
#include <vector>

namespace office {

namespace {

using xml::cellRef;

// Full parsing also keeps comments, processing instructions and the XML declaration, which the
// default mode drops and which would then be lost when the sheet is saved.
bool parse(pugi::xml_document& doc, const QByteArray& bytes)
{
    return bool(doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), pugi::parse_full));
}

// The shown text of a string item: its text, or its runs' texts joined (phonetic runs left out).
QString itemText(const pugi::xml_node& item)
{
    QString s;
    for (pugi::xml_node n : item.children()) {
        if (QLatin1String(n.name()) == QLatin1String("t"))
            s += QString::fromUtf8(n.text().get());
        else if (QLatin1String(n.name()) == QLatin1String("r"))
            s += QString::fromUtf8(n.child("t").text().get());
    }
    return s;
}

// The first sheet's part name ("xl/worksheets/sheet1.xml"), through the workbook's relations.
QString firstSheetPart(const QVector<ZipPart>& parts)
{
    pugi::xml_document workbook, rels;
    const ZipPart* book = findZipPart(parts, QStringLiteral("xl/workbook.xml"));
    if (!book || !parse(workbook, book->bytes))
        return {};
    const pugi::xml_node sheet = workbook.child("workbook").child("sheets").child("sheet");
    QString id;
    // The relation id is matched by its ending because the namespace prefix may differ from r. The
    // colon keeps sheetId from matching.
    for (pugi::xml_attribute a : sheet.attributes())
        if (QString::fromUtf8(a.name()).endsWith(QLatin1String(":id")))
            id = QString::fromUtf8(a.value());
    const ZipPart* relations = findZipPart(parts, QStringLiteral("xl/_rels/workbook.xml.rels"));
    if (id.isEmpty() || !relations || !parse(rels, relations->bytes))
        return {};
    for (pugi::xml_node r : rels.child("Relationships").children("Relationship")) {
        if (QString::fromUtf8(r.attribute("Id").value()) != id)
            continue;
        const QString target = QString::fromUtf8(r.attribute("Target").value());
        // A target may be given from the package root or relative to xl:
        // "/xl/worksheets/sheet1.xml" and "worksheets/sheet1.xml" both give
        // "xl/worksheets/sheet1.xml", the form part names have here.
        if (target.startsWith(QLatin1Char('/')))
            return target.mid(1);
        return QDir::cleanPath(QStringLiteral("xl/") + target);
    }
    return {};
}

void putText(pugi::xml_node cell, const QString& text, const pugi::xml_node& firstRunFormat)
{
    // The formula goes along with the old value, since otherwise a recalculation would replace the
    // new text. The cell's style attribute is not touched, so its format stays.
    for (const char* child : {"f", "v", "is"})
        while (pugi::xml_node n = cell.child(child))
            cell.remove_child(n);
    // With neither type nor content left, the cell is blank but still styled.
    if (text.isEmpty()) {
        cell.remove_attribute("t");
        return;
    }
    if (!cell.attribute("t"))
        cell.append_attribute("t");
    cell.attribute("t").set_value("inlineStr");
    // The file format wants extLst last in a cell, so the text goes in before it.
    const pugi::xml_node ext = cell.child("extLst");
    pugi::xml_node is = ext ? cell.insert_child_before("is", ext) : cell.append_child("is");
    pugi::xml_node holder = is;
    // Run properties are valid only inside a run, so the text gets an r element when there are any
    // and otherwise stands directly in is.
    if (firstRunFormat) {
        holder = is.append_child("r");
        holder.append_copy(firstRunFormat);
    }
    pugi::xml_node t = holder.append_child("t");
    // Without this, spreadsheet programs may drop blanks at the start and end of the text.
    t.append_attribute("xml:space").set_value("preserve");
    t.text().set(text.toUtf8().constData());
}

}  // namespace

// The caller's function is asked only about cells present in the sheet's XML, in the order they
// stand there; a position with no c element is never offered.
XlsxFillResult fillXlsxTemplate(const QString& templatePath, const QString& outputPath, const XlsxFieldFill& fill)
{
    XlsxFillResult result;
    const QString native = QDir::toNativeSeparators(templatePath);
    const auto damaged = [&result, &native] {
        result.error = QStringLiteral("模板文件“%1”已损坏，不能读取。").arg(native);
        return result;
    };
    if (!QFileInfo(templatePath).isFile()) {
        result.error = QStringLiteral("模板文件“%1”不存在。").arg(native);
        return result;
    }
    // Every part is read first: the filled package is written whole from them.
    QVector<ZipPart> parts;
    if (!readZipPackage(templatePath, parts))
        return damaged();
    const QString sheetPart = firstSheetPart(parts);
    if (sheetPart.isEmpty())
        return damaged();
    pugi::xml_document shared;
    // These are handles into the shared document, which must stay alive as long as they are used.
    std::vector<pugi::xml_node> items;
    if (const ZipPart* strings = findZipPart(parts, QStringLiteral("xl/sharedStrings.xml"))) {
        if (!parse(shared, strings->bytes))
            return damaged();
        for (pugi::xml_node si : shared.child("sst").children("si"))
            items.push_back(si);
    }
    // This points into parts, so the list must not grow or shrink before the new bytes are stored
    // through it.
    ZipPart* sheetBytes = findZipPart(parts, sheetPart);
    pugi::xml_document sheet;
    if (!sheetBytes || !parse(sheet, sheetBytes->bytes) || !sheet.child("worksheet"))
        return damaged();
    for (pugi::xml_node row : sheet.child("worksheet").child("sheetData").children("row")) {
        for (pugi::xml_node c : row.children("c")) {
            int r = 0, k = 0;
            // Row and column count from 0, so J20, at row 19 and column 9, is the last cell
            // offered.
            if (!cellRef(QString::fromUtf8(c.attribute("r").value()), &r, &k) || r >= 20 || k >= 10)
                continue;
            const QString type = QString::fromUtf8(c.attribute("t").value());
            QString text;
            pugi::xml_node runFormat;
            if (type == QLatin1String("s")) {
                const int index = c.child("v").text().as_int(-1);
                // A string index outside the table leaves the cell as it is, without asking the
                // caller.
                if (index < 0 || index >= int(items.size()))
                    continue;
                // The shared table is only read. A filled cell gets its own inline text, so other
                // cells using the same string keep theirs.
                text = itemText(items[size_t(index)]);
                runFormat = items[size_t(index)].child("r").child("rPr");
            } else if (type == QLatin1String("inlineStr")) {
                text = itemText(c.child("is"));
                runFormat = c.child("is").child("r").child("rPr");
            } else {
                text = QString::fromUtf8(c.child("v").text().get());
            }
            // No value leaves the cell alone, whereas an empty string is an answer: it blanks the
            // cell and counts as filled.
            const std::optional<QString> value = fill(r, k, text);
            if (!value)
                continue;
            putText(c, *value, runFormat);
            ++result.filled;
        }
    }
    std::ostringstream xml;
    // Raw output adds no indentation or line breaks. The flag only stops a default declaration
    // from being added; one read from the template is still written.
    sheet.save(xml, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    const std::string filled = xml.str();
    sheetBytes->bytes = QByteArray(filled.data(), qsizetype(filled.size()));
    // An empty text from the writer means success. After a failed write, filled still holds the
    // number of cells changed in memory.
    result.error = writeZipPackage(outputPath, parts);
    result.ok = result.error.isEmpty();
    return result;
}

}  // namespace office
