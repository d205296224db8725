/*
 * Copies the other-items page and its detail lists into seven tables of the same twelve fields by
 * interpreting a table of rules. CollectOtherItems walks the rule sets in kPages and hands each
 * page that exists to collectPage, which checks the width, builds the insert statement and fills
 * every field by its rule. A change to which cell feeds which field is thus made in kPages, not in
 * the loop. A PageError from one page ends the walk, so the pages after it are not read.
 */
#include "summary/data/OtherItems.h"

#include "editor/sheets/SheetColumns.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

namespace summary {

namespace {

// How a field of an other-item row is filled.
struct Rule {
    // Text copies the cell, TextBlank adds one blank behind it, and Number stores its numeric
    // value. Running takes the count of copied rows, and Unit gives one blank without reading a
    // cell; both leave the value unused.
    enum Kind { Constant, Text, TextBlank, Number, Running, Unit } kind;
    int value;  // the column, or the constant
};

constexpr Rule con(int v) { return {Rule::Constant, v}; }
constexpr Rule txt(int c) { return {Rule::Text, c}; }
constexpr Rule blank(int c) { return {Rule::TextBlank, c}; }
constexpr Rule num(int c) { return {Rule::Number, c}; }
constexpr Rule running() { return {Rule::Running, 0}; }
constexpr Rule space() { return {Rule::Unit, 0}; }       // one blank
// Column -1 stands for no column: cell answers it without touching the page, and columnsRead is
// not raised by it.
constexpr Rule empty() { return {Rule::Text, -1}; }      // the empty text

// The fields in the order the table lists them, after pbID, TreeID and dtTreeID.
constexpr int kFields = 12;
// Position ties a name to its rule: the first rule of a page fills Code, the last one dRate. Both
// arrays have kFields entries, so a new field needs a name here and a rule in every page.
const char* const kFieldNames[kFields] = {"Code", "CorpID", "CorpCode", "Title", "Unit", "strExpress",
                                          "strRate", "Number", "dResult", "strBZ", "dExpress", "dRate"};

struct PageRules {
    const char* page;
    const char* table;
    // A row whose cell here is empty is left out and does not use up a running number.
    int deciding;  // the column whose text decides whether a row is copied
    std::array<Rule, kFields> fields;
};

// Read a line against kFieldNames. For QT_2, Code is the text of column 1, CorpID is -1, CorpCode
// the running number and Title column 2; further on, dResult is column 6 and dExpress column 5.
const PageRules kPages[] = {
    {"QT", "h_ProjectQT", 2,
     {con(0), con(-1), txt(1), txt(2), blank(3), space(), space(), num(4), num(6), txt(7), con(0), con(0)}},
    {"QT_1", "h_ProjectQT1", 1,
     {con(0), con(-1), txt(0), txt(1), blank(2), space(), space(), con(1), num(5), txt(6), num(3), num(4)}},
    {"QT_2", "h_ProjectQT2", 1,
     {txt(1), con(-1), running(), txt(2), blank(3), space(), space(), num(4), num(6), txt(7), num(5), con(0)}},
    {"QT_3", "h_ProjectQT3", 1,
     {con(0), con(-1), txt(0), txt(1), txt(3), txt(2), txt(4), con(0), num(5), txt(6), con(0), con(0)}},
    {"QT_4", "h_ProjectQT4", 3,
     {txt(1), txt(2), running(), txt(3), blank(4), space(), space(), num(5), num(7), empty(), num(6), con(0)}},
    {"QT_5", "h_ProjectQT5", 1,
     {con(0), con(-1), txt(0), txt(1), space(), txt(3), space(), con(0), num(5), empty(), num(2), num(4)}},
    {"QT_6", "h_ProjectQT6", 1,
     {con(0), con(-1), running(), txt(1), blank(2), txt(6), space(), num(3), num(5), empty(), num(4), con(0)}},
};

QString cell(const grid::GridModel& g, int row, int col)
{
    return col >= 0 ? g.text(row, col) : QString(QLatin1String(""));
}

// The width a page needs is worked out from its rules, so it follows a change in kPages by itself.
// QT reads up to column 7 and needs 8 columns; QT_5 reads up to 5 and needs 6. The values of
// constants are no columns and are passed over.
int columnsRead(const PageRules& rules)
{
    int last = rules.deciding;
    for (const Rule& r : rules.fields)
        if (r.kind == Rule::Text || r.kind == Rule::TextBlank || r.kind == Rule::Number)
            last = std::max(last, r.value);
    return last + 1;
}

void collectPage(const PageRules& rules, const QString& path, qint32 unitWorkId, db::Connection& conn)
{
    grid::GridModel page;
    const grid::FileResult loaded = grid::GridFile::load(path, page);
    if (!loaded)
        throw PageError(QString::fromLatin1(rules.page), loaded.error);
    const int needed = columnsRead(rules);
    if (page.rows() > 1 && page.cols() < needed)
        throw PageError(QString::fromLatin1(rules.page),
                        QStringLiteral("页面只有%1列，少于所读的%2列").arg(page.cols()).arg(needed));
    // A table name cannot be bound as a parameter, so it is put into the text; it comes from
    // kPages, not from the page read.
    QString sql = QStringLiteral("INSERT INTO %1 (pbID, TreeID, dtTreeID").arg(QLatin1String(rules.table));
    for (const char* name : kFieldNames)
        sql += QStringLiteral(", ") + QLatin1String(name);
    // 15 placeholders: the three fixed fields and the twelve of kFieldNames. A change of kFields
    // has to be made here by hand.
    sql += QStringLiteral(") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    qint32 number = 1;
    for (int row = 1; row < page.rows(); ++row) {
        if (cell(page, row, rules.deciding).isEmpty())
            continue;
        // pbID, TreeID and dtTreeID; the unit work is found by the third, and the first two are -1
        // on every row.
        QVariantList values{-1, -1, unitWorkId};
        for (const Rule& r : rules.fields) {
            switch (r.kind) {
            case Rule::Constant: values << r.value; break;
            case Rule::Text: values << cell(page, row, r.value); break;
            case Rule::TextBlank: values << cell(page, row, r.value) + QLatin1Char(' '); break;
            case Rule::Number: values << cellNumber(cell(page, row, r.value)); break;
            case Rule::Running: values << number; break;
            case Rule::Unit: values << QStringLiteral(" "); break;
            }
        }
        conn.execute(sql, values);
        // Raised only after a row is stored: if rows 1 and 3 are copied and row 2 is skipped, they
        // get 1 and 2.
        ++number;
    }
}

}  // namespace

void CollectOtherItems(const QString& folder, qint32 unitWorkId, db::Connection& conn, CollectMode)
{
    if (!QFileInfo(folder + QLatin1Char('/') + UnitWorkFiles::QT).isFile())
        return;
    for (const PageRules& rules : kPages) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(rules.page);
        if (QFileInfo(path).isFile())
            collectPage(rules, path, unitWorkId, conn);
    }
}

}  // namespace summary
