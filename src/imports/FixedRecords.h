#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <optional>

// Fields of the fixed-length records that older programs of the family wrote: little-endian
// numbers and fixed-width texts in code page 936 (GBK), padded on the right with blanks or NUL
// bytes. The record readers of the rebar summaries and of the older editions' unit works read
// their fields here, so every one of them takes a text the same way.
namespace imports::records {

// The numbers at an offset of a record; the caller has checked that the record holds them.
double doubleAt(const char* record, int offset);
qint32 int32At(const char* record, int offset);
qint16 int16At(const char* record, int offset);

// GBK text: single bytes 0x00-0x7F, or a lead byte 0x81-0xFE followed by a trail byte 0x40-0x7E
// or 0x80-0xFE. Nothing when the bytes are not such a text. A lead byte left alone at the very
// end (a double-byte character cut by a field's width) is dropped when `dropCutCharacter` is set,
// as the old programs' own reading dropped it; otherwise it is an error.
std::optional<QString> decodeGbk(QByteArrayView bytes, bool dropCutCharacter = false);

// A text field of `length` bytes at `offset`: cut at its first NUL, decoded as GBK (a character
// cut by the field's end dropped), trailing blanks and NULs removed. Nothing when it is not GBK.
std::optional<QString> textAt(const char* record, int offset, int length);

// The text of a field as text is written into a file: GBK bytes, cut or padded with blanks to
// `length`. For the tests' and seeds' fixtures.
QByteArray gbkField(const QString& text, int length);

}  // namespace imports::records
