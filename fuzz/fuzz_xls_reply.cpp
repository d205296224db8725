// The .xls road: what the workbook reader hands back to the program, decoded and loaded into a
// grid as the brand table's import loads it (first byte bit 0: a sheet was asked for); and, with
// bit 1 of the first byte, the rest as a workbook read through the reader program itself, whose
// failures must end in a message, never in this process.
#include "FuzzSupport.h"

#include "platform/grid/GridModel.h"
#include "platform/office/XlsReader.h"
#include "platform/office/XlsReply.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest = fuzz::bytesOf(data + 1, size - 1);
    if (data[0] & 2) {
        const QString path = fuzz::writeInput(fuzz::scratch() + QStringLiteral("/input.xls"), rest);
        grid::GridModel g;
        QString error;
        if (!office::loadXlsIntoGrid(path, g, &error) && error.isEmpty())
            __builtin_trap();  // a refusal always says why
        return 0;
    }
    office::xlsreply::Reply reply;
    if (!office::xlsreply::decode(rest, data[0] & 1, reply) || reply.refused)
        return 0;
    // What decodes is within a sheet, and encodes back to the same.
    if (reply.sheet.rows > office::xlsreply::kRows || reply.sheet.cols > office::xlsreply::kCols)
        __builtin_trap();
    grid::GridModel g;
    g.setRows(std::max(1, reply.sheet.rows));
    g.setCols(std::max(1, reply.sheet.cols));
    for (auto it = reply.sheet.cells.constBegin(); it != reply.sheet.cells.constEnd(); ++it)
        g.setText(it.key().y(), it.key().x(), it.value());
    return 0;
}
