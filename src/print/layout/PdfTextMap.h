#pragma once
#include <QByteArray>
#include <QFont>
#include <QList>
#include <QString>

class QFileDevice;

// The text a PDF gives back when it is searched or copied. Qt names each glyph of an embedded
// font by the lowest code point the font draws with that glyph, so a glyph that an ideograph
// shares with a radical (工 and ⼯ U+2F2F, 页 and ⻚ U+2EDA) reads back as the radical, and the
// space as a tab.
namespace print {

// Rewrites the glyph names (ToUnicode maps) of a PDF that Qt wrote so that each glyph reads as the
// character that was drawn with it: `drawn` holds the characters of the document, `fonts` the fonts
// they were drawn in. Only a name that is not a drawn character changes, and only to a drawn one
// the same glyph of one of the fonts draws. The file keeps its length byte for byte.
void mendPdfTextMaps(QByteArray& pdf, const QString& drawn, const QList<QFont>& fonts);
// The same in a file open for reading and writing, read a piece at a time and mended in place.
// False when the file could not be read or written.
bool mendPdfTextMaps(QFileDevice& pdf, const QString& drawn, const QList<QFont>& fonts);

}  // namespace print
