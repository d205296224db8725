/*
 * Converts the bill library's codes and stored field texts into values and back, keeping no state,
 * so the functions can be called in any order. A bill code leads through its letter to a database
 * file name. Reference text is split into pieces, then parsed into letter and code. A reference's
 * letter selects a norm system, and a system id maps back to a letter.
 */
#include "libraries/data/BillLibrary.h"

namespace billlib {

BillTables BillTablesOf(long billSpec)
{
    // Every spec other than kSpec2013, unknown numbers included, gets the plain names. The dm
    // member is not set here and keeps its default.
    const QString twin = billSpec == kSpec2013 ? QStringLiteral("_2") : QString();
    BillTables t;
    t.bill = QStringLiteral("Bill") + twin;
    t.workDM = QStringLiteral("WorkDM") + twin;
    t.billWork = QStringLiteral("BillWork") + twin;
    t.billWrite = QStringLiteral("BillWrite") + twin;
    t.billWriteValue = QStringLiteral("BillWriteValue") + twin;
    t.billWorkDM = QStringLiteral("BillWorkDM") + twin;
    return t;
}

QString NormDatabaseLetter(const QString& billCode)
{
    const QString head = billCode.left(2);
    if (head == QLatin1String("01") || head == QLatin1String("02"))
        return QStringLiteral("A");
    if (head == QLatin1String("03"))
        return QStringLiteral("B");
    if (head == QLatin1String("04"))
        return QStringLiteral("C");
    if (head == QLatin1String("05"))
        return QStringLiteral("D");
    return {};
}

QString NormDatabaseFile(const QString& letter)
{
    if (letter == QLatin1String("A"))
        return QStringLiteral("HJ.mdb");
    if (letter == QLatin1String("B"))
        return QStringLiteral("HA.mdb");
    if (letter == QLatin1String("C"))
        return QStringLiteral("SD.mdb");
    if (letter == QLatin1String("D"))
        return QStringLiteral("YL.mdb");
    return {};
}

NormRef NormRef::parse(const QString& text)
{
    if (text.isEmpty())
        return {};
    // The first character is taken as the letter unchecked: "A1-1-1" gives "A" and "1-1-1", but
    // "1-1" gives "1" and "-1".
    return NormRef{text.left(1), text.mid(1)};
}

QStringList ReadNormRefList(const QString& text)
{
    // Splitting an empty text would otherwise yield one empty piece instead of none.
    if (text.isEmpty())
        return {};
    return text.split(u';');
}

QList<NormRef> NormRefsOf(const QString& text)
{
    QList<NormRef> refs;
    for (const QString& piece : ReadNormRefList(text)) {
        const QString trimmed = piece.trimmed();
        if (trimmed.size() < 2)
            continue;  // empty, blank, or a letter without a code
        refs << NormRef::parse(trimmed);
    }
    return refs;
}

QString WriteNormRefList(const QStringList& refs)
{
    return refs.join(u';');
}

namespace {

bool startsWithLetter(const QString& text)
{
    // The limit of 128 matters because isLetter() also accepts Chinese characters, which must not
    // count as database letters.
    return !text.isEmpty() && text.front().unicode() < 128 && text.front().isLetter();
}

}  // namespace

bool ReferenceMatches(const QString& stored, const QString& typed)
{
    if (typed.isEmpty() || stored.isEmpty())
        return false;
    if (startsWithLetter(typed))
        return stored.compare(typed, Qt::CaseInsensitive) == 0;
    // A typed "1-1-1" matches stored "A1-1-1" and "B1-1-1", but not "A1-1-10".
    return startsWithLetter(stored) && stored.mid(1).compare(typed, Qt::CaseInsensitive) == 0;
}

QList<long> ReadCharacteristicList(const QString& text)
{
    QList<long> ids;
    for (const QString& piece : text.split(u';')) {
        bool ok = false;
        // A number too large for long also clears ok and is dropped; duplicates stay, so
        // "12;x;7;12" gives 12, 7, 12.
        const long id = piece.trimmed().toLong(&ok);
        if (ok)
            ids << id;
    }
    return ids;
}

QString WriteCharacteristicList(const QList<long>& ids)
{
    QStringList pieces;
    for (long id : ids)
        pieces << QString::number(id);
    return pieces.join(u';');
}

ReferenceSystem NormSystemOfReference(const QString& reference, int specialtyCode)
{
    const QChar letter = reference.isEmpty() ? QChar() : reference.front();
    switch (letter.unicode()) {
    case u'a':
    // The specialty affects this letter alone. LetterOfNormSystem folds 1 and 3 back into "A", so
    // a round trip needs the specialty to recover 3.
    case u'A': return {specialtyCode == kDecorationSpecialty ? 3 : 1, false};
    case u'B': return {5, false};
    case u'C': return {8, false};
    case u'D': return {11, false};
    // The id 0 names no system here, so the flag has to be tested before the id is used.
    case u'E': return {0, true};
    default: return {1, false};
    }
}

QString MissingNormSystemMessage(const QString& reference)
{
    return QStringLiteral("没有安装定额%1所属的定额库，无法加载！").arg(reference);
}

QString LetterOfNormSystem(long systemId)
{
    switch (systemId) {
    case 1:
    case 3: return QStringLiteral("A");
    case 5: return QStringLiteral("B");
    case 8: return QStringLiteral("C");
    case 11: return QStringLiteral("D");
    default: return {};
    }
}

QString LikeLiteral(const QString& text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (QChar c : text) {
        // The escape character itself is escaped too, or a typed backslash would alter the
        // character after it; "5%_" becomes "5\%\_".
        if (c == u'\\' || c == u'%' || c == u'_')
            out += u'\\';
        out += c;
    }
    return out;
}

}  // namespace billlib
