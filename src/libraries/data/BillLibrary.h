#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The bill library of BillMain.mdb without a window: the table names of its two editions, the
// text formats stored in its fields (norm references, their lists, characteristic lists), the
// structure of bill codes and the norm databases and systems the library's letters name.
namespace billlib {

// ---- editions ------------------------------------------------------------------------------

// The 2013 bill spec (BillSpec 2) reads the "_2" twins; the 2003 and 2008 specs the plain tables.
inline constexpr long kSpec2013 = 2;

struct BillTables {
    QString bill;            // Bill
    QString workDM;          // WorkDM
    QString billWork;        // BillWork
    QString billWrite;       // BillWrite
    QString billWriteValue;  // BillWriteValue
    QString billWorkDM;      // BillWorkDM (references each followed by ";")
    QString dm = QStringLiteral("DM");  // one norm-name list serves both editions
};

// The tables of the edition a unit work of that BillSpec reads.
BillTables BillTablesOf(long billSpec);

// ---- outline and codes ---------------------------------------------------------------------

enum class GradeKind { System = 0, Chapter = 1, Section = 2, BillItem = 3 };

inline constexpr int kSectionCodeLength = 6;
inline constexpr int kBillItemCodeLength = 9;

// The norm database letter of a bill item by the first two characters of its code: "01" and "02"
// give "A", "03" "B", "04" "C", "05" "D"; any other beginning none (an empty text).
QString NormDatabaseLetter(const QString& billCode);
// The norm database a letter names ("A" HJ.mdb, "B" HA.mdb, "C" SD.mdb, "D" YL.mdb); empty for
// any other text.
QString NormDatabaseFile(const QString& letter);

// ---- norm references -----------------------------------------------------------------------

// One norm of the library's work contents: a database letter followed directly by a norm code
// ("A1-1-1"). The letter is the first character, the code the rest.
struct NormRef {
    QString letter;
    QString code;

    static NormRef parse(const QString& text);
    QString text() const { return letter + code; }
    bool isEmpty() const { return letter.isEmpty() && code.isEmpty(); }
};

// A NormRefList split at every ";": every piece, empty ones included (a final ";" gives an empty
// last piece); an empty text has none.
QStringList ReadNormRefList(const QString& text);
// The references that name something: the pieces that are not empty, blank or without a code.
QList<NormRef> NormRefsOf(const QString& text);
// Joined by ";", none after the last; no references give an empty text.
QString WriteNormRefList(const QStringList& refs);

// Whether a stored reference is the one asked for: a typed reference that begins with a letter
// must be the whole stored reference; a bare code (beginning with no letter) is the stored
// reference's code under any letter. Never a part of a longer code. Compared without regard to
// case, as the database compares text.
bool ReferenceMatches(const QString& stored, const QString& typed);

// ---- characteristics -----------------------------------------------------------------------

// The BillWrite IDs of a CharacteristicList in order; empty, blank or non-numeric pieces are
// skipped.
QList<long> ReadCharacteristicList(const QString& text);
QString WriteCharacteristicList(const QList<long>& ids);

// ---- letters and norm systems --------------------------------------------------------------

// The specialty code of decoration works (information row 26).
inline constexpr int kDecorationSpecialty = 2;

// The norm system a reference's norm is inserted under. "a" or "A": 3 for a decoration unit work,
// else 1; "B" 5; "C" 8; "D" 11; any other character, or none, 1 (letters are compared as they
// stand: "b" gives 1). "E" names norms Shandong has not issued: no system (notIssued).
struct ReferenceSystem {
    long systemId = 0;
    bool notIssued = false;
};
ReferenceSystem NormSystemOfReference(const QString& reference, int specialtyCode);
// The warning for "E".
inline const QString kNotIssuedMessage = QStringLiteral("此部分定额山东省未颁布相应定额数据！");
// The refusal for a letter whose norm system the program does not have.
QString MissingNormSystemMessage(const QString& reference);

// The letter the reverse lookup puts before a norm code of a system: 1 and 3 "A", 5 "B", 8 "C",
// 11 "D", any other system none.
QString LetterOfNormSystem(long systemId);

// ---- LIKE with user text -------------------------------------------------------------------

// User text made literal for a LIKE pattern: "\", "%" and "_" escaped with "\". Use the pattern
// as a parameter with kLikeEscape after it.
QString LikeLiteral(const QString& text);
inline const QString kLikeEscape = QStringLiteral(" ESCAPE '\\'");

}  // namespace billlib
