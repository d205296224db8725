#pragma once
#include <QString>
#include <QStringView>

struct sqlite3;

// The Jet SQL functions the program's statements call, as SQLite functions of every connection.
// Text positions and lengths count UTF-16 units, as Jet's string functions do, so Left, Mid and
// Len count a Chinese character as one.
//
//   Val(x)                leading number of a text: blanks anywhere are skipped, &H and &O prefixes
//                         read hex and octal, reading stops at the first other character; 0 for none
//   Nz(x [, d])           d (or "") when x is Null
//   IIf(c, a, b)          SQLite's own iif
//   Left(s, n) Right(s, n) Mid(s, start [, n]) Len(s)
//   InStr([start,] s, t [, compare])  1-based position or 0; compare 0 is binary, otherwise (and by
//                         default, as in Jet SQL) without regard to case
//   Trim LTrim RTrim      SQLite's own (they remove blanks, as Jet's do)
//   UCase(s) LCase(s)
//   Format(x [, f])       numbers only (see jetFormatNumber); a text that is not a number comes back
//                         unchanged
//   Int(x) Fix(x)         towards minus infinity / towards zero
//   CStr CDbl CLng CInt   conversions; CLng and CInt round halves to even and check their range
//   Round(x [, n])        halves to even, as Jet's Round
//   IsNull(x)             -1 or 0
//   Abs                   SQLite's own
//
// Every function gives Null for a Null argument (except Nz, IsNull and IIf); Jet would raise
// "invalid use of Null" in some of them. A text that is not a number where a number is needed
// fails the statement with "类型不匹配。"; a negative length or a start below 1 with
// "无效的过程调用或参数。"; CLng and CInt beyond their range with "溢出。".
namespace db {

void registerJetFunctions(sqlite3* db);

// Val: the number at the start of a text (see above).
double jetVal(QStringView text);

// CStr of a number: at most 15 significant digits, exponent written "E+20".
QString jetNumberText(double value);

// Format of a number with a format text: placeholders 0 and #, one decimal point, a thousands
// comma, %, literal characters, \x and "quoted" literals, up to three sections
// (positive;negative;zero), and the named formats "General Number", "Fixed", "Standard" and
// "Percent". Rounds halves away from zero on the number's 15-digit decimal form, so 2.675 with
// "0.00" gives "2.68". An empty format gives CStr. A format "0.##" on a whole number keeps the
// point ("5."), as Jet does.
QString jetFormatNumber(double value, const QString& format);

}  // namespace db
