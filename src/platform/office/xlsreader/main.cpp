// The workbook reader: reads one .xls workbook with the system's freexl library and hands back
// what it found as plain texts on its standard output (see platform/office/XlsReply.h). The
// program runs it as a short-lived process of its own under limits (platform/process), so that a
// damaged or crafted workbook that trips up the library ends this process and never the program:
// the program then says the workbook is damaged and goes on.
//
//     mofan-xls-reader <workbook> <sheet index, or -1 for the sheet count alone>
#include "platform/office/XlsReply.h"
#include "platform/process/HelperOutput.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QString>

#include <freexl.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using office::XlsReadSheet;

namespace {

QString reasonOf(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("文件不存在或无法打开");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_INVALID_SECTOR_SIZE:
        return QStringLiteral("不是Excel 97-2003工作簿(*.xls)");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return QStringLiteral("文件中没有Excel工作簿");
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("内存不足");
    case FREEXL_UNSUPPORTED_CHARSET:
    case FREEXL_INVALID_CHARACTER:
        return QStringLiteral("工作簿的文字编码无法识别");
    default:
        return QStringLiteral("工作簿已损坏(错误%1)").arg(code);
    }
}

void fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
}

// An open workbook, closed when it goes.
class Workbook {
public:
    ~Workbook()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    bool open(const QString& path, QString* error)
    {
        if (!QFileInfo(path).isFile()) {
            fail(error, reasonOf(FREEXL_FILE_NOT_FOUND));
            return false;
        }
        const QByteArray name = QFile::encodeName(path);
        const int rc = freexl_open(name.constData(), &m_handle);
        if (rc != FREEXL_OK) {
            fail(error, reasonOf(rc));
            return false;
        }
        unsigned int password = FREEXL_BIFF_PLAIN;
        if (freexl_get_info(m_handle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED) {
            fail(error, QStringLiteral("工作簿设有密码，无法读取"));
            return false;
        }
        return true;
    }
    int sheetCount() const
    {
        unsigned int count = 0;
        if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
            return 0;
        return static_cast<int>(count);
    }
    const void* handle() const { return m_handle; }

private:
    const void* m_handle = nullptr;
};

QString numberText(double v)
{
    // Fixed notation with the fewest digits that give the value back: 101, 4000.5, 0.125.
    return QString::number(v, 'f', QLocale::FloatingPointShortest);
}

bool readSheet(const Workbook& book, int index, XlsReadSheet& sheet, QString* error)
{
    if (index < 0 || index >= book.sheetCount()) {
        fail(error, QStringLiteral("工作簿中没有第%1个工作表").arg(index + 1));
        return false;
    }
    const void* h = book.handle();
    int rc = freexl_select_active_worksheet(h, static_cast<unsigned short>(index));
    if (rc != FREEXL_OK) {
        fail(error, reasonOf(rc));
        return false;
    }
    XlsReadSheet out;
    const char* name = nullptr;
    if (freexl_get_worksheet_name(h, static_cast<unsigned short>(index), &name) == FREEXL_OK && name)
        out.name = QString::fromUtf8(name);
    unsigned int rows = 0;
    unsigned short cols = 0;
    rc = freexl_worksheet_dimensions(h, &rows, &cols);
    if (rc != FREEXL_OK) {
        fail(error, reasonOf(rc));
        return false;
    }
    // No more than a worksheet holds, whatever the file claims.
    rows = std::min<unsigned int>(rows, office::xlsreply::kRows);
    cols = static_cast<unsigned short>(std::min<int>(cols, office::xlsreply::kCols));
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue cell;
            rc = freexl_get_cell_value(h, r, c, &cell);
            if (rc != FREEXL_OK) {
                fail(error, reasonOf(rc));
                return false;
            }
            QString text;
            switch (cell.type) {
            case FREEXL_CELL_INT:
                text = QString::number(cell.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                text = numberText(cell.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                text = cell.value.text_value ? QString::fromUtf8(cell.value.text_value) : QString();
                break;
            default:
                break;
            }
            if (!text.isEmpty()) {
                out.cells.insert(QPoint(c, static_cast<int>(r)), text);
                out.rows = std::max(out.rows, static_cast<int>(r) + 1);
                out.cols = std::max(out.cols, c + 1);
            }
        }
    }
    sheet = std::move(out);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const QString path = QFile::decodeName(argv[1]);
    char* end = nullptr;
    const long index = std::strtol(argv[2], &end, 10);
    if (!end || *end || index < -1 || index > office::xlsreply::kSheets)
        return 2;
    QString error;
    Workbook book;
    if (!book.open(path, &error))
        return proc::writeToOutput(office::xlsreply::encodeRefusal(error)) ? 0 : 1;
    const int count = std::min(book.sheetCount(), office::xlsreply::kSheets);
    if (index < 0)
        return proc::writeToOutput(office::xlsreply::encodeSheet(count, nullptr)) ? 0 : 1;
    XlsReadSheet sheet;
    if (!readSheet(book, int(index), sheet, &error))
        return proc::writeToOutput(office::xlsreply::encodeRefusal(error)) ? 0 : 1;
    return proc::writeToOutput(office::xlsreply::encodeSheet(count, &sheet)) ? 0 : 1;
}
