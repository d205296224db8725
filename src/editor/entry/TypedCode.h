#pragma once
#include <QString>

// The code language of the code column: what a typed code is (bill, norm, main material, ...)
// and its parts. GetInputinfo reads a typed text into a TypedCode; it never changes a sheet.
namespace editor {

// The kind of a typed code.
enum class CodeKind {
    None,   // the last parse failed ("定额号非法！"): nothing to act on
    Bill,   // a bill-item or measure-bill code
    XJ,     // a subtotal row ("0", "00")
    ZC,     // a main-material ("*"n, "主材-"n) or explanation ("说明-"n) row; number in mlCJCode
    BC,     // a supplementary item ("补-"n, "B-"n)
    CJ,     // a labour, material or machine row ("CJ"n, "材机-"n); number in mlCJCode
    BT,     // a title row
    Tome,   // a norm code naming a volume only
    Chart,  // a norm code naming a volume and a chapter (three-level systems)
    Nucha,  // a complete norm code
};

// The kind's name as the code column's users call it ("Bill", "Nucha", ...; "" for None).
QString codeKindName(CodeKind kind);

// The parts of the last typed code. mlCurSystemXH and mlCurSystemID are set by the caller before
// a parse (the row's norm system, or the unit work's main system); a parse changes them only for
// a code that begins with a system letter.
struct TypedCode {
    CodeKind msCodeKind = CodeKind::None;
    int miCodeMark = 0;          // 1 the code holds "'"; 2 a volume-only code ending in "B"
    long mlTomeCode = 0;         // volume
    long mlChartCode = 0;        // chapter (0 when the code has none)
    long mlNuchaCode = 0;        // item
    QString msDECode;            // volume-chapter-item rebuilt from the compact form only
    long mlCJCode = 0;           // number of a main-material, explanation or material code
    double mdBS = 1;             // multiple ("*" suffix)
    long mlMixMateSysCode = 0;   // mix selector ("." suffix); -1 deduct plywood, -2 class 3-4 materials
    int miHSCode = 0;            // common conversion variant (third "-" in three-level codes)
    QString msSystemLetter;      // the upper-case system letter that led the code
    long mlCurSystemXH = 0;      // position of the code's norm system in the norm-system table
    long mlCurSystemID = 0;      // that system's code
};

// The norm-system codes of the system letters (J 1, A 5, S 8, X 15, F 13, Y 11); 0 for any other
// character.
long systemOfLetter(QChar letter);

// Parses SendCode (trimmed, "’" already read as "'") into `code`. A leading system letter is
// removed from SendCode, and the code's system becomes that system: its position is looked up by
// its code in the norm-system table and its database opened (editor::openNormSystem). Reads the
// chapter index D_DMSY of the current system for a two-level "B" item.
// A failure (a system not installed or not opened, a number too large for its part, a database
// error) shows "定额号非法！" and leaves msCodeKind None; the result is then false.
bool GetInputinfo(QString& SendCode, TypedCode& code);

// The bill code to look up for a typed bill code: "" for less than two characters; the whole
// text in upper case when its second character is "B"; "补" and characters 2 to 11 for a code
// beginning "b", "B" or "补"; else its first nine characters.
QString AnalyzBillCode(const QString& SendCode);

// The mix selector of a "." suffix (SendCode is the text from the point on); SendCode is cut at its first
// "*" or "'". One digit after the point gives n × 100, two or three digits the number itself,
// longer tails their first three decimals rounded.
long GetMixMateSysCode(QString& SendCode);

// Serial numbers of bill codes: "007", "042", "512", "" from 1000; "07", "42", "" from 1000.
QString GetLastThree(long SendValue);
QString GetLastTwo(long SendValue);

// The number a piece of code text begins with: an optional sign, digits with at most one point;
// 0 when it begins with none.
double codeValue(QStringView text);

}  // namespace editor
