#pragma once
#include <QString>
#include <QStringList>

// The program's SQL is written in the dialect of the Jet engine. SQLite runs most of it as it
// stands; the few forms it does not are rewritten here, on tokens, so that nothing inside a
// string literal or a bracketed name is ever touched. Every rewrite is listed:
//
//   a & b                       ->  a || b          text join. Differences kept: a Null operand
//                                                   gives Null (Jet treats it as ""), and || binds
//                                                   tighter than + and * where & binds looser; wrap
//                                                   a nullable operand in Nz(x,'') and bracket sums.
//   True / False                ->  -1 / 0          Jet's Yes/No values (bare words only)
//   Left( Right( IsNull(        ->  jet_left( ...   these names are keywords in SQLite; the
//                                                   functions themselves are in JetFunctions.h
//   x LIKE 'a*b?'               ->  x LIKE 'a%b_'   Jet's * and ? wildcards in a pattern written
//                                                   as literals (also "double-quoted" ones, and
//                                                   each literal of 'a*' & y & '*'); % and _
//                                                   already work. A one-character bracket is the
//                                                   character itself: 'a[*]' -> 'a*', and
//   x LIKE '5[%]'               ->  x LIKE '5\%' ESCAPE '\'  where the pattern is literals only
//                                                   (a joined value could hold the escape).
//                                                   Bracket lists ([a-z], [!x]) are left alone
//                                                   and match nothing useful. A pattern passed
//                                                   as a parameter is a value and is not changed.
//   DELETE * FROM t             ->  DELETE FROM t
//   SELECT DISTINCTROW          ->  SELECT DISTINCT
//   SELECT list INTO t FROM ... ->  CREATE TABLE t AS SELECT list FROM ...   (Jet's make-table)
//   SELECT TOP n ...            ->  SELECT ... LIMIT n   only for a plain statement (no UNION,
//                                                   no LIMIT of its own); TOP n PERCENT is left
//                                                   alone and fails.
//   CREATE TABLE / ALTER TABLE ... ADD: a column of a text type gets COLLATE NOCASE (unless it
//                                  names a collation), and the Jet text types MEMO, NOTE,
//                                  LONGCHAR, STRING and ALPHANUMERIC become TEXT (SQLite would
//                                  give them numeric affinity and turn "007" into 7).
//
// Text compares as Jet does: without regard to case. SQLite's LIKE already ignores ASCII case;
// `=`, ORDER BY, GROUP BY and DISTINCT ignore it on every column declared COLLATE NOCASE, which
// every text column made through this layer is (see above), and which schema files run through
// db::Connection::executeScript get as well. Chinese text has no case. A table made by
// SELECT ... INTO takes no collation from its source: compare such columns with COLLATE NOCASE
// when case may differ.
//
// Not rewritten: "double-quoted" words outside LIKE (Jet reads them as text, SQLite as a name
// when one exists, else as text), #date# literals (no statement of the program uses them),
// Jet's + on two texts (SQLite adds numbers), Mod and \ operators, COUNTER columns.
namespace db {

// Rewrites one statement (a trailing semicolon may follow it).
QString translateJetSql(const QString& sql);

// Splits a script into statements at the semicolons that end them (none inside literals,
// names, comments or a trigger's BEGIN ... END). Empty statements are dropped.
QStringList splitStatements(const QString& script);

}  // namespace db
