// A workbook or Word document as the spreadsheet import reads it: its kind told by its content
// and name, its sheets listed, the first two sheets (or the first table) previewed, and the
// preview's codes and names cleaned by the dialog's tools and classified in both pricing modes
// (first byte: the file's name, .xlsx, .docx, .DOCX or .doc). Workbooks of the .xls format go
// through the reader program and have their own target.
#include "FuzzSupport.h"

#include "imports/SheetSource.h"
#include "imports/core/SpreadsheetWriters.h"
#include "platform/grid/GridModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    fuzz::answerBoxes();
    static const char* const names[] = {"input.xlsx", "input.docx", "INPUT.DOCX", "input.doc"};
    const QString path = fuzz::writeInput(fuzz::scratch() + QLatin1Char('/') + QString::fromLatin1(names[data[0] & 3]),
                                          fuzz::bytesOf(data + 1, size - 1));
    if (imports::sourceKindOf(path) == imports::SourceKind::Xls)
        return 0;
    QString error;
    const QStringList sheets = imports::sourceSheets(path, &error);
    for (int sheet = 0; sheet < std::max<qsizetype>(1, std::min<qsizetype>(sheets.size(), 2)); ++sheet) {
        grid::GridModel preview;
        if (!imports::loadSource(path, sheet, preview).isEmpty())
            continue;
        if (preview.rows() > 5000 || preview.cols() > 200)
            continue;
        const int code = std::min(2, preview.cols() - 1);
        const int name = std::min(3, preview.cols() - 1);
        imports::replaceEnDashes(preview, code);
        imports::PadCodes(preview, code);
        imports::StripCodeZero(preview, code);
        imports::JoinNameLines(preview, code, name);
        for (int r = 1; r < preview.rows(); ++r) {
            const QString c = preview.text(r, code).trimmed();
            (void)imports::classifyBillRow(c, preview.text(r, name).trimmed(), preview.text(r, std::min(5, preview.cols() - 1)));
            (void)imports::classifyNormRow(c);
            (void)imports::columnOfBox(preview.text(r, name));
        }
    }
    return 0;
}
