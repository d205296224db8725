// Every shipped exchange template, written out as an Access file, lists all its tables and
// fields in mdbtools, with its preset rows; and its declared types keep SQLite's affinity.
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/RefData.h"
#include "platform/db/Connection.h"
#include "platform/db/jet/ExchangeDb.h"
#include "platform/db/jet/JetTestSupport.h"
#include "platform/db/jet/JetTypes.h"

namespace {

// The affinity a field of each Access type must keep in the working copy.
db::FieldInfo::Kind affinityOf(jet::Type type)
{
    // The expectation is kept apart from the code under test: the test finds a declared type's
    // Access type through columnForDeclaredType() and compares the field's kind with this table.
    switch (type) {
    case jet::Type::Text:
    case jet::Type::Memo:
    case jet::Type::DateTime:
        return db::FieldInfo::Kind::Text;
    case jet::Type::Double:
    case jet::Type::Single:
    case jet::Type::Currency:
        return db::FieldInfo::Kind::Real;
    case jet::Type::Binary:
    case jet::Type::Ole:
        return db::FieldInfo::Kind::Blob;
    default:
        // Types not named above land here, so a type added to jet::Type is expected to be an
        // integer until it gets a case of its own.
        return db::FieldInfo::Kind::Integer;
    }
}

TEST(ExchangeTemplates, EveryTemplateWrittenOutListsAllItsTablesFieldsAndRows)
{
    const QDir root(testdata::refdata(QString()));
    const QStringList templates = root.entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name);
    // Without the built reference data there is nothing to check, and the test reports itself as
    // skipped instead of passing over an empty list.
    if (templates.isEmpty())
        GTEST_SKIP() << "reference data not built";
    EXPECT_EQ(templates.size(), 7);
    QTemporaryDir dir;
    for (const QString& name : templates) {
        db::ExchangeDb x = db::ExchangeDb::fromTemplate(root.filePath(name));
        db::Connection& c = x.connection();
        const QString out = dir.filePath(name);
        x.saveAs(out);

        const QStringList tables = c.tableNames();
        ASSERT_FALSE(tables.isEmpty()) << name.toStdString();
        // With -1 the tool prints one name to a line; skipping empty parts drops the piece after
        // the last newline.
        QStringList listed = jettest::run({QStringLiteral("mdb-tables"), QStringLiteral("-1"), out}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The lists are compared element by element, so the tool's order has to be brought to the
        // case-insensitive one expected of tableNames().
        listed.sort(Qt::CaseInsensitive);
        EXPECT_EQ(listed, tables) << name.toStdString();
        const QString schema = jettest::run({QStringLiteral("mdb-schema"), out, QStringLiteral("access")});
        for (const QString& table : tables) {
            // The closing bracket belongs to the search text; without it a table whose name begins
            // another's could match the wrong block.
            const int at = schema.indexOf(QStringLiteral("CREATE TABLE [%1]").arg(table));
            ASSERT_GE(at, 0) << name.toStdString() << " " << table.toStdString();
            // The block stops at the first ");" after the table's heading, so a field of the same
            // name in a later table cannot satisfy the check.
            const int end = schema.indexOf(QStringLiteral(");"), at);
            const QString block = schema.mid(at, end - at);
            for (const db::FieldInfo& f : c.fields(table)) {
                const jet::Column col = jet::columnForDeclaredType(f.name, f.declaredType, false);
                EXPECT_TRUE(block.contains(QStringLiteral("[%1]").arg(f.name))) << name.toStdString() << " " << table.toStdString() << "." << f.name.toStdString();
                // Key fields must still appear in the listing above; just their affinity is left
                // uncompared.
                if (!f.primaryKey)
                    EXPECT_EQ(f.kind, affinityOf(col.type)) << name.toStdString() << " " << table.toStdString() << "." << f.name.toStdString() << " "
                                                          << f.declaredType.toStdString();
            }
            const long long rows = c.query(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table)).integer(0);
            // The export has one entry more than the table has rows, for the column headings: 3
            // rows give 4 entries.
            if (rows > 0)  // the preset rows
                EXPECT_EQ(jettest::exportTable(out, table).size() - 1, rows) << name.toStdString() << " " << table.toStdString();
        }
        // Our own reader takes the file back whole.
        db::ExchangeDb back = db::ExchangeDb::openAccess(out);
        EXPECT_EQ(back.connection().tableNames(), tables) << name.toStdString();
    }
}

}  // namespace
