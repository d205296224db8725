#include "platform/office/XlsxReader.h"

#include <QFile>
#include <QRegularExpression>

#include <pugixml.hpp>
#include <zip.h>

#include <memory>

namespace office {

namespace {

struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};

bool readEntry(zip_t* z, const char* name, QByteArray& out)
{
    zip_stat_t st;
    if (zip_stat(z, name, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size > (64u << 20))
        return false;
    zip_file_t* f = zip_fopen(z, name, 0);
    if (!f)
        return false;
    out.resize(static_cast<qsizetype>(st.size));
    const zip_int64_t n = zip_fread(f, out.data(), st.size);
    zip_fclose(f);
    return n == static_cast<zip_int64_t>(st.size);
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

QString innerText(const pugi::xml_node& si)
{
    QString s;
    for (const pugi::xpath_node& t : si.select_nodes(".//*[local-name()='t']"))
        s += QString::fromUtf8(t.node().text().get());
    return s;
}

}  // namespace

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
    sheet = XlsxReadSheet();
    int zerr = 0;
    std::unique_ptr<zip_t, ZipCloser> z(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &zerr));
    if (!z)
        return fail(QStringLiteral("不是工作簿文件。"));
    QStringList shared;
    QByteArray bytes;
    if (readEntry(z.get(), "xl/sharedStrings.xml", bytes)) {
        pugi::xml_document doc;
        if (!doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size())))
            return fail(QStringLiteral("共享字符串已损坏。"));
        for (pugi::xml_node si : doc.child("sst").children("si"))
            shared << innerText(si);
    }
    // Bold formats by their index in cellXfs.
    QVector<bool> boldXf;
    if (readEntry(z.get(), "xl/styles.xml", bytes)) {
        pugi::xml_document doc;
        if (doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()))) {
            QVector<bool> boldFont;
            for (pugi::xml_node font : doc.child("styleSheet").child("fonts").children("font"))
                boldFont << bool(font.child("b"));
            for (pugi::xml_node xf : doc.child("styleSheet").child("cellXfs").children("xf"))
                boldXf << boldFont.value(xf.attribute("fontId").as_int(), false);
        }
    }
    {
        pugi::xml_document doc;
        if (!readEntry(z.get(), "xl/workbook.xml", bytes) || !doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size())))
            return fail(QStringLiteral("工作簿目录已损坏。"));
        int i = 0;
        for (pugi::xml_node s : doc.child("workbook").child("sheets").children("sheet")) {
            if (i++ == index)
                sheet.name = QString::fromUtf8(s.attribute("name").value());
        }
        if (i <= index)
            return fail(QStringLiteral("工作簿没有第%1张工作表。").arg(index + 1));
    }
    const QByteArray entry = QByteArrayLiteral("xl/worksheets/sheet") + QByteArray::number(index + 1) + ".xml";
    pugi::xml_document doc;
    if (!readEntry(z.get(), entry.constData(), bytes) || !doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size())))
        return fail(QStringLiteral("工作表已损坏。"));
    const pugi::xml_node ws = doc.child("worksheet");
    for (pugi::xml_node col : ws.child("cols").children("col")) {
        for (int c = col.attribute("min").as_int() - 1; c < col.attribute("max").as_int(); ++c) {
            sheet.widths.insert(c, col.attribute("width").as_double());
            sheet.hidden.insert(c, col.attribute("hidden").as_bool());
        }
    }
    for (pugi::xml_node row : ws.child("sheetData").children("row")) {
        for (pugi::xml_node c : row.children("c")) {
            int r = 0, k = 0;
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
            if (!value.isEmpty())
                sheet.cells.insert(QPoint(k, r), value);
            if (boldXf.value(c.attribute("s").as_int(), false))
                sheet.bold.insert(QPoint(k, r), true);
        }
    }
    for (pugi::xml_node m : ws.child("mergeCells").children("mergeCell")) {
        const QStringList ends = QString::fromUtf8(m.attribute("ref").value()).split(QLatin1Char(':'));
        int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
        if (ends.size() == 2 && cellRef(ends[0], &r1, &c1) && cellRef(ends[1], &r2, &c2))
            sheet.merges.push_back({r1, c1, r2, c2});
    }
    return true;
}

}  // namespace office
