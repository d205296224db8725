#include "platform/office/XlsxTemplate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <pugixml.hpp>
#include <zip.h>

#include <deque>
#include <memory>
#include <sstream>
#include <vector>

namespace office {

namespace {

struct ZipDiscard {
    void operator()(zip_t* z) const { zip_discard(z); }
};

bool readEntry(zip_t* z, zip_uint64_t index, QByteArray& out)
{
    zip_stat_t st;
    if (zip_stat_index(z, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size > (64u << 20))
        return false;
    zip_file_t* f = zip_fopen_index(z, index, 0);
    if (!f)
        return false;
    out.resize(static_cast<qsizetype>(st.size));
    const zip_int64_t n = st.size ? zip_fread(f, out.data(), st.size) : 0;
    zip_fclose(f);
    return n == static_cast<zip_int64_t>(st.size);
}

bool readEntry(zip_t* z, const QString& name, QByteArray& out)
{
    const zip_int64_t index = zip_name_locate(z, name.toUtf8().constData(), 0);
    return index >= 0 && readEntry(z, static_cast<zip_uint64_t>(index), out);
}

bool parse(pugi::xml_document& doc, const QByteArray& bytes)
{
    return bool(doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), pugi::parse_full));
}

// "B12" -> column 1, row 11.
bool cellRef(const QString& ref, int* row, int* col)
{
    static const QRegularExpression re(QStringLiteral("^([A-Z]{1,3})(\\d{1,7})$"));
    const QRegularExpressionMatch m = re.match(ref);
    if (!m.hasMatch())
        return false;
    int c = 0;
    for (const QChar ch : m.captured(1))
        c = c * 26 + (ch.unicode() - 'A' + 1);
    *col = c - 1;
    *row = m.captured(2).toInt() - 1;
    return *row >= 0;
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
QString firstSheetPart(zip_t* z)
{
    QByteArray bytes;
    pugi::xml_document workbook, rels;
    if (!readEntry(z, QStringLiteral("xl/workbook.xml"), bytes) || !parse(workbook, bytes))
        return {};
    const pugi::xml_node sheet = workbook.child("workbook").child("sheets").child("sheet");
    QString id;
    for (pugi::xml_attribute a : sheet.attributes())
        if (QString::fromUtf8(a.name()).endsWith(QLatin1String(":id")))
            id = QString::fromUtf8(a.value());
    if (id.isEmpty() || !readEntry(z, QStringLiteral("xl/_rels/workbook.xml.rels"), bytes) || !parse(rels, bytes))
        return {};
    for (pugi::xml_node r : rels.child("Relationships").children("Relationship")) {
        if (QString::fromUtf8(r.attribute("Id").value()) != id)
            continue;
        const QString target = QString::fromUtf8(r.attribute("Target").value());
        if (target.startsWith(QLatin1Char('/')))
            return target.mid(1);
        return QDir::cleanPath(QStringLiteral("xl/") + target);
    }
    return {};
}

void putText(pugi::xml_node cell, const QString& text, const pugi::xml_node& firstRunFormat)
{
    for (const char* child : {"f", "v", "is"})
        while (pugi::xml_node n = cell.child(child))
            cell.remove_child(n);
    if (text.isEmpty()) {
        cell.remove_attribute("t");
        return;
    }
    if (!cell.attribute("t"))
        cell.append_attribute("t");
    cell.attribute("t").set_value("inlineStr");
    const pugi::xml_node ext = cell.child("extLst");
    pugi::xml_node is = ext ? cell.insert_child_before("is", ext) : cell.append_child("is");
    pugi::xml_node holder = is;
    if (firstRunFormat) {
        holder = is.append_child("r");
        holder.append_copy(firstRunFormat);
    }
    pugi::xml_node t = holder.append_child("t");
    t.append_attribute("xml:space").set_value("preserve");
    t.text().set(text.toUtf8().constData());
}

}  // namespace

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
    int zerr = 0;
    std::unique_ptr<zip_t, ZipDiscard> in(zip_open(QFile::encodeName(templatePath).constData(), ZIP_RDONLY, &zerr));
    if (!in)
        return damaged();
    const QString sheetPart = firstSheetPart(in.get());
    if (sheetPart.isEmpty())
        return damaged();
    QByteArray bytes;
    pugi::xml_document shared;
    std::vector<pugi::xml_node> items;
    if (zip_name_locate(in.get(), "xl/sharedStrings.xml", 0) >= 0) {
        if (!readEntry(in.get(), QStringLiteral("xl/sharedStrings.xml"), bytes) || !parse(shared, bytes))
            return damaged();
        for (pugi::xml_node si : shared.child("sst").children("si"))
            items.push_back(si);
    }
    pugi::xml_document sheet;
    if (!readEntry(in.get(), sheetPart, bytes) || !parse(sheet, bytes) || !sheet.child("worksheet"))
        return damaged();
    for (pugi::xml_node row : sheet.child("worksheet").child("sheetData").children("row")) {
        for (pugi::xml_node c : row.children("c")) {
            int r = 0, k = 0;
            if (!cellRef(QString::fromUtf8(c.attribute("r").value()), &r, &k) || r >= 20 || k >= 10)
                continue;
            const QString type = QString::fromUtf8(c.attribute("t").value());
            QString text;
            pugi::xml_node runFormat;
            if (type == QLatin1String("s")) {
                const int index = c.child("v").text().as_int(-1);
                if (index < 0 || index >= int(items.size()))
                    continue;
                text = itemText(items[size_t(index)]);
                runFormat = items[size_t(index)].child("r").child("rPr");
            } else if (type == QLatin1String("inlineStr")) {
                text = itemText(c.child("is"));
                runFormat = c.child("is").child("r").child("rPr");
            } else {
                text = QString::fromUtf8(c.child("v").text().get());
            }
            const std::optional<QString> value = fill(r, k, text);
            if (!value)
                continue;
            putText(c, *value, runFormat);
            ++result.filled;
        }
    }
    std::ostringstream xml;
    sheet.save(xml, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    const std::string filledSheet = xml.str();

    std::unique_ptr<zip_t, ZipDiscard> out(
        zip_open(QFile::encodeName(outputPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &zerr));
    if (!out) {
        result.error = QStringLiteral("文件“%1”不能写入。").arg(QDir::toNativeSeparators(outputPath));
        return result;
    }
    std::deque<QByteArray> kept;  // the entries' bytes live until the archive is closed
    const zip_int64_t count = zip_get_num_entries(in.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(in.get(), static_cast<zip_uint64_t>(i), 0);
        if (!name)
            return damaged();
        if (QString::fromUtf8(name) == sheetPart) {
            kept.emplace_back(filledSheet.data(), qsizetype(filledSheet.size()));
        } else {
            kept.emplace_back();
            if (!readEntry(in.get(), static_cast<zip_uint64_t>(i), kept.back()))
                return damaged();
        }
        zip_source_t* src = zip_source_buffer(out.get(), kept.back().constData(), zip_uint64_t(kept.back().size()), 0);
        if (!src || zip_file_add(out.get(), name, src, ZIP_FL_ENC_UTF_8) < 0) {
            if (src)
                zip_source_free(src);
            result.error = QString::fromUtf8(zip_strerror(out.get()));
            return result;
        }
    }
    if (zip_close(out.get()) != 0) {
        result.error = QString::fromUtf8(zip_strerror(out.get()));
        return result;
    }
    out.release();
    result.ok = true;
    return result;
}

}  // namespace office
