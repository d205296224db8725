// The office package reader and the template fillers: the input as a zip package read as a Word
// document and as a workbook, then used as a cover template of each kind, filled into a fresh
// output (first byte: which of them run).
#include "FuzzSupport.h"

#include "platform/office/DocxReader.h"
#include "platform/office/DocxTemplate.h"
#include "platform/office/XlsxReader.h"
#include "platform/office/XlsxTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QString package = fuzz::writeInput(fuzz::scratch() + QStringLiteral("/input.zip"), fuzz::bytesOf(data + 1, size - 1));
    const QString out = fuzz::freshFolder(QStringLiteral("out"));
    const int which = data[0] & 3;
    if (which == 0) {
        office::DocxReadDocument document;
        if (office::readDocx(package, document))
            for (const office::DocxReadTable& table : document.tables)
                (void)table.merges();
    } else if (which == 1) {
        const int sheets = office::xlsxSheetCount(package);
        office::XlsxReadSheet sheet;
        for (int i = 0; i < std::min(sheets, 3); ++i)
            (void)office::readXlsxSheet(package, i, sheet);
        (void)office::readXlsxSheet(package, 0, sheet);
        (void)sheet.rowCount();
    } else if (which == 2) {
        (void)office::fillDocxTemplate(package, out + QStringLiteral("/FM1.docx"), [](const QString& text) -> std::optional<QString> {
            if (text.startsWith(QLatin1Char('{')))
                return QStringLiteral("值");
            return std::nullopt;
        });
    } else {
        (void)office::fillXlsxTemplate(package, out + QStringLiteral("/FM1.xlsx"), [](int, int, const QString& text) -> std::optional<QString> {
            if (text.startsWith(QLatin1Char('{')))
                return QStringLiteral("值");
            return std::nullopt;
        });
    }
    QDir(out).removeRecursively();
    return 0;
}
