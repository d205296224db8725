/*
 * Defines both directions of the byte format between the workbook reader and the program. A reply
 * starts with the magic number, the version and a status; status 1 is followed by a reason, status
 * 0 by the sheet count and, if asked for, one sheet. The encoders and decode must agree on field
 * order and integer widths, so a change to one side needs the same change on the other.
 */
#include "platform/office/XlsReply.h"

#include <QDataStream>
#include <QIODevice>

namespace office::xlsreply {

namespace {

constexpr quint32 kMagic = 0x4D465853;  // "MFXS"
constexpr quint32 kVersion = 1;

// The stream version is pinned so that both programs lay out strings alike whatever Qt 6 release
// each is built with.
QDataStream& prepared(QDataStream& s)
{
    s.setVersion(QDataStream::Qt_6_0);
    return s;
}

}  // namespace

QByteArray encodeRefusal(const QString& reason)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    prepared(s) << kMagic << kVersion << qint32(1) << reason;
    return bytes;
}

QByteArray encodeSheet(int sheetCount, const XlsReadSheet* sheet)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    prepared(s) << kMagic << kVersion << qint32(0) << qint32(sheetCount);
    if (sheet) {
        s << sheet->name << qint32(sheet->rows) << qint32(sheet->cols) << qint32(sheet->cells.size());
        for (auto it = sheet->cells.constBegin(); it != sheet->cells.constEnd(); ++it)
            s << qint32(it.key().y()) << qint32(it.key().x()) << it.value();
    }
    return bytes;
}

// The reply is reset first and filled while reading, so after false it may hold part of a sheet
// and must not be used.
bool decode(const QByteArray& bytes, bool withSheet, Reply& reply)
{
    reply = Reply();
    QDataStream s(bytes);
    prepared(s);
    quint32 magic = 0, version = 0;
    qint32 status = -1;
    s >> magic >> version >> status;
    if (s.status() != QDataStream::Ok || magic != kMagic || version != kVersion)
        return false;
    if (status == 1) {
        s >> reply.reason;
        reply.refused = true;
        return s.status() == QDataStream::Ok && s.atEnd() && !reply.reason.isEmpty();
    }
    if (status != 0)
        return false;
    qint32 count = -1;
    s >> count;
    if (s.status() != QDataStream::Ok || count < 0 || count > kSheets)
        return false;
    reply.sheetCount = count;
    if (withSheet) {
        XlsReadSheet& sheet = reply.sheet;
        qint32 rows = -1, cols = -1, cells = -1;
        s >> sheet.name >> rows >> cols >> cells;
        // The cell count is checked against the size before the loop: a 2 by 3 sheet may claim at
        // most 6 cells.
        if (s.status() != QDataStream::Ok || rows < 0 || rows > kRows || cols < 0 || cols > kCols || cells < 0
            || qint64(cells) > qint64(rows) * cols)
            return false;
        sheet.rows = rows;
        sheet.cols = cols;
        for (qint32 i = 0; i < cells; ++i) {
            qint32 row = -1, col = -1;
            QString text;
            s >> row >> col >> text;
            // Empty texts are refused because a sheet's cells leave them out. A position given
            // twice passes, and the later text wins.
            if (s.status() != QDataStream::Ok || row < 0 || row >= rows || col < 0 || col >= cols || text.isEmpty())
                return false;
            sheet.cells.insert(QPoint(col, row), text);
        }
    }
    // Bytes left over make the reply invalid, including a sheet that was not asked for.
    return s.status() == QDataStream::Ok && s.atEnd();
}

}  // namespace office::xlsreply
