// Every table and field the program reads or writes exists in the built reference databases with
// the right type, and text compares without regard to case, as the program's SQL expects.
#include "RefDb.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <gtest/gtest.h>

using refdata_test::RefDb;

namespace {

struct ExpectedField {
    QString name;
    QString type;  // INTEGER, REAL, TEXT, BLOB or ANY
};

struct ExpectedTable {
    QString database;
    QString table;
    // True when the line's third part is the word absent: the table must then not exist, and
    // fields stays empty.
    bool absent = false;
    std::vector<ExpectedField> fields;
    int line = 0;
};

// Reads lines of the form database|table|fields, where fields is a comma list of names and types:
// "a.mdb|t|ID INTEGER, Title TEXT" gives two fields. Blank lines and lines starting with # are
// skipped but still counted. A malformed line or field is reported and left out while the rest is
// read; an empty third part asks only for the table.
std::vector<ExpectedTable> loadExpectations()
{
    std::vector<ExpectedTable> tables;
    QFile file(QDir(refdata_test::sourceDir()).filePath(QStringLiteral("tests/data/expected-schema.txt")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
        return tables;
    }
    QTextStream in(&file);
    int line = 0;
    while (!in.atEnd()) {
        const QString text = in.readLine().trimmed();
        ++line;
        if (text.isEmpty() || text.startsWith(u'#'))
            continue;
        const QStringList parts = text.split(u'|');
        if (parts.size() != 3) {
            ADD_FAILURE() << "expected-schema.txt:" << line << ": three parts wanted";
            continue;
        }
        ExpectedTable t;
        t.database = parts[0].trimmed();
        t.table = parts[1].trimmed();
        t.line = line;
        const QString fields = parts[2].trimmed();
        if (fields == QLatin1String("absent")) {
            t.absent = true;
        } else if (!fields.isEmpty()) {
            for (const QString& f : fields.split(u',')) {
                const QStringList nameType = f.trimmed().split(u' ', Qt::SkipEmptyParts);
                // Name and type are split at spaces, so a field name with a space in it cannot be
                // listed.
                if (nameType.size() != 2) {
                    ADD_FAILURE() << "expected-schema.txt:" << line << ": bad field \"" << f.toStdString() << "\"";
                    continue;
                }
                t.fields.push_back({nameType[0], nameType[1]});
            }
        }
        tables.push_back(t);
    }
    return tables;
}

// The declared type reduced to the SQLite type it stands for, by SQLite's affinity rules
// ("TEXT(20)" -> "TEXT"): the Access type names of the exchange templates count for the affinity
// they keep ("LONGTEXT" and "DATETIME TEXT" TEXT, "CURRENCY REAL" REAL, "BIT INTEGER" INTEGER).
QString baseType(const char* declared)
{
    // The order of the tests decides: "FLOATING POINT" holds INT and so gives INTEGER, not REAL. A
    // null or empty declaration gives BLOB, and what matches nothing, such as "DECIMAL(10,2)",
    // gives NUMERIC.
    const QString t = QString::fromUtf8(declared ? declared : "").toUpper();
    if (t.contains(QLatin1String("INT")))
        return QStringLiteral("INTEGER");
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return QStringLiteral("TEXT");
    if (t.contains(QLatin1String("BLOB")) || t.trimmed().isEmpty())
        return QStringLiteral("BLOB");
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return QStringLiteral("REAL");
    return QStringLiteral("NUMERIC");
}

bool isView(const RefDb& db, const QString& table)
{
    // A name that is not there gives an invalid value, whose empty text is not "view".
    return db.value(QStringLiteral("SELECT type FROM sqlite_master WHERE name = ? COLLATE NOCASE"), {table}).toString() == QLatin1String("view");
}

// Databases built from data/ that this check covers: all but the norm-system databases, whose
// schema the norm library tests hold.
QStringList builtDatabases()
{
    QStringList out;
    const QDir root(refdata_test::refdataDir());
    // Subfolders are searched too, and names are kept relative to the root with forward slashes,
    // the form in which the listing must write them, since the two are compared as exact text.
    QDirIterator it(root.path(), {QStringLiteral("*.mdb")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = root.relativeFilePath(it.next());
        if (rel != QLatin1String("SysData/HJ.mdb"))
            out << rel;
    }
    out.sort();
    return out;
}

}  // namespace

TEST(ReferenceSchema, EveryListedTableAndFieldExistsWithItsType)
{
    const auto expected = loadExpectations();
    // An unreadable or nearly empty listing would let the loop below pass without checking
    // anything.
    ASSERT_GT(expected.size(), 100u);
    // Each database is opened once, at its first line. RefDb cannot be copied, so the map holds
    // shared pointers.
    QMap<QString, std::shared_ptr<RefDb>> dbs;
    for (const ExpectedTable& t : expected) {
        SCOPED_TRACE("expected-schema.txt:" + std::to_string(t.line) + " " + t.database.toStdString() + " " + t.table.toStdString());
        if (!dbs.contains(t.database))
            dbs.insert(t.database, std::make_shared<RefDb>(t.database));
        const RefDb& db = *dbs.value(t.database);
        // A database that cannot be opened ends the whole test here, as does a missing table
        // below; a missing field is only recorded and the loop goes on.
        ASSERT_TRUE(db.isOpen());
        if (t.absent) {
            EXPECT_FALSE(db.hasTable(t.table)) << "the template must not hold this table";
            continue;
        }
        ASSERT_TRUE(db.hasTable(t.table)) << "missing table";
        const bool view = isView(db, t.table);
        const QByteArray table = t.table.toUtf8();
        for (const ExpectedField& f : t.fields) {
            const char* declared = nullptr;
            const QByteArray field = f.name.toUtf8();
            // sqlite3_table_column_metadata reports an error for views, so a view's field is only
            // looked up by name and its type goes unchecked. count(*) gives one row even when
            // nothing matches.
            if (view) {
                const auto found = db.rows(QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"), {t.table, f.name});
                EXPECT_EQ(found.front().front().toInt(), 1) << "missing field " << f.name.toStdString();
                continue;
            }
            const int rc = sqlite3_table_column_metadata(db.handle(), nullptr, table.constData(), field.constData(), &declared, nullptr, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) {
                ADD_FAILURE() << "missing field " << f.name.toStdString();
                continue;
            }
            // declared points into SQLite's memory, valid only until a later SQLite call, so it is
            // turned into a type here, before the next field is asked for.
            if (f.type != QLatin1String("ANY"))
                EXPECT_EQ(baseType(declared).toStdString(), f.type.toStdString()) << "field " << f.name.toStdString();
        }
    }
}

TEST(ReferenceSchema, EveryBuiltDatabaseIsCoveredByTheExpectations)
{
    // The two sets must be equal, hence the loops in both directions. A database whose lines all
    // say absent still counts as listed.
    QSet<QString> listed;
    for (const ExpectedTable& t : loadExpectations())
        listed.insert(t.database);
    const QStringList built = builtDatabases();
    EXPECT_GE(built.size(), 12);
    for (const QString& db : built)
        EXPECT_TRUE(listed.contains(db)) << db.toStdString() << " is built but its tables are not listed";
    for (const QString& db : listed)
        EXPECT_TRUE(built.contains(db)) << db.toStdString() << " is listed but not built";
}

TEST(ReferenceSchema, TextFieldsCompareWithoutRegardToCase)
{
    for (const QString& rel : builtDatabases()) {
        RefDb db(rel);
        ASSERT_TRUE(db.isOpen());
        // SQLite's own tables, such as sqlite_sequence, are left out: the build does not declare
        // their columns.
        const auto tables = db.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"));
        for (const QVariantList& t : tables) {
            const QString table = t.front().toString();
            for (const QVariantList& col : db.rows(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table})) {
                if (baseType(col[1].toString().toUtf8().constData()) != QLatin1String("TEXT"))
                    continue;
                // Without a COLLATE clause SQLite names BINARY here, so each text column must
                // declare NOCASE itself.
                const char* collation = nullptr;
                sqlite3_table_column_metadata(db.handle(), nullptr, table.toUtf8().constData(), col[0].toString().toUtf8().constData(), nullptr, &collation, nullptr, nullptr, nullptr);
                EXPECT_STRCASEEQ(collation ? collation : "", "NOCASE") << rel.toStdString() << " " << table.toStdString() << "." << col[0].toString().toStdString();
            }
        }
    }
}

TEST(ReferenceSchema, TemplatesThatTheProgramFillsShipWithoutRows)
{
    // name -> tables allowed to hold preset rows
    const QMap<QString, QSet<QString>> templates = {
        {QStringLiteral("SysData/XMHZ.mdb"), {}},
        {QStringLiteral("SysData/BackData.mdb"), {}},
        {QStringLiteral("UserData/GCCJ.mdb"), {}},
        {QStringLiteral("ztb.mdb"), {}},
        {QStringLiteral("PBDW.mdb"), {}},
        {QStringLiteral("PBDWrz.mdb"), {}},
        {QStringLiteral("RZJK.mdb"), {}},
        {QStringLiteral("DataExchange_RiZhao.mdb"), {}},
        {QStringLiteral("单项工程.mdb"), {QStringLiteral("dxgcxx"), QStringLiteral("fl"), QStringLiteral("cbd")}},
        {QStringLiteral("单位工程.mdb"), {QStringLiteral("gcxx"), QStringLiteral("qdxm"), QStringLiteral("qdxmtp"), QStringLiteral("csxm"),
                                          QStringLiteral("csxmtp"), QStringLiteral("fywj"), QStringLiteral("qtxm")}},
    };
    // Tables named for a template must hold at least one row, and its other tables none. For
    // 单项工程.mdb, an empty fl fails, and so does a row in a table outside the three.
    for (auto it = templates.begin(); it != templates.end(); ++it) {
        RefDb db(it.key());
        ASSERT_TRUE(db.isOpen());
        for (const QVariantList& t : db.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"))) {
            const QString table = t.front().toString();
            // A table name cannot be a bound parameter, so it goes into the text in double quotes.
            const int n = db.value(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)).toInt();
            if (it.value().contains(table))
                EXPECT_GT(n, 0) << it.key().toStdString() << " " << table.toStdString() << " needs its preset rows";
            else
                EXPECT_EQ(n, 0) << it.key().toStdString() << " " << table.toStdString();
        }
    }
}

TEST(ReferenceSchema, CountersOfTheSummaryTemplateStartAtOne)
{
    // sqlite_sequence exists only when some table uses AUTOINCREMENT; without it the first query
    // fails the test through rows().
    RefDb db(QStringLiteral("SysData/XMHZ.mdb"));
    ASSERT_TRUE(db.isOpen());
    // No row in sqlite_sequence: the first row added gets ID 1.
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM sqlite_sequence WHERE name = 'h_ProjectOrg'")).toInt(), 0);
    // Numeric fields default to numbers, CorpCode to a value not above 0 and IsChange to false.
    for (const QVariantList& col : db.rows(QStringLiteral("SELECT name, type, dflt_value, pk FROM pragma_table_info('h_ProjectOrg')"))) {
        // dflt_value is the default's SQL text and NULL when none is declared, which arrives as an
        // invalid QVariant. Primary-key columns (pk above 0) are passed over.
        const QString type = col[1].toString();
        if ((type == QLatin1String("INTEGER") || type == QLatin1String("REAL")) && col[3].toInt() == 0)
            EXPECT_TRUE(col[2].isValid()) << "h_ProjectOrg." << col[0].toString().toStdString() << " has no default";
    }
    EXPECT_EQ(db.value(QStringLiteral("SELECT dflt_value FROM pragma_table_info('h_ProjectOrg') WHERE name = 'IsChange'")).toString().toStdString(), "0");
    EXPECT_LE(db.value(QStringLiteral("SELECT dflt_value FROM pragma_table_info('h_ProjectOrg') WHERE name = 'CorpCode'")).toInt(), 0);
}
