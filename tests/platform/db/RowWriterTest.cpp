/*
 * Writes the same generated rows through RowWriter into table w and through one INSERT a row into
 * table e of the same shape, then compares what SQLite stored, types and bytes included. The
 * fixture opens a fresh database for each test, and rows() reads a table back in ID order. The
 * other tests cover rows that were not flushed, rows of the wrong width and a row the engine
 * rejects, where an uncommitted Transaction has to take back what was written.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "common/QueryRows.h"
#include "platform/db/Connection.h"
#include "platform/db/RowWriter.h"

namespace {

using db::Connection;
using db::RowWriter;

// v has no declared type, so it keeps a value as it was bound and shows a wrong binding. k refuses
// NULL, which the failing-batch test uses.
const QString kColumns = QStringLiteral(
    "(ID INTEGER PRIMARY KEY AUTOINCREMENT, i INTEGER DEFAULT 0, r REAL DEFAULT 0, t TEXT, n NUMERIC, v, [a&b] REAL,"
    " k INTEGER NOT NULL DEFAULT 0)");
const QString kFields = QStringLiteral("i, r, t, n, v, [a&b], k");

class DbRowWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        conn.open(dir.filePath(QStringLiteral("w.db")), {}, Connection::OpenMode::CreateIfMissing);
        conn.executeScript(QStringLiteral("CREATE TABLE w ") + kColumns + QStringLiteral("; CREATE TABLE e ") + kColumns);
    }

    // Row n of a table of values of every kind the collectors write, varied with n.
    static QVariantList values(int n)
    {
        static const QVariant variants[] = {QVariant(7), QVariant(2.5), QVariant(QStringLiteral("12")), QVariant(),
                                            QVariant(true), QVariant(qlonglong(1) << 40), QVariant(QString())};
        // Texts of one to four UTF-8 bytes a character, and surrogates without their pair.
        static const QString texts[] = {QStringLiteral("挖一般土方"), QString(), QStringLiteral(""), QStringLiteral(" "),
                                        QStringLiteral("钢筋 Φ12"), QString(QChar(0xD800)), QStringLiteral("m³ é"),
                                        QString::fromUtf16(u"a\xD83D"), QString::fromUtf16(u"\xD83Dx\xDC00y"),
                                        QString::fromUtf16(u"\U0001F600 平方米")};
        // For n = 1 this gives 7, about 0.1, a null text, 1.5, 2.5, 123456789.123456789 and 1.
        // Texts repeat after ten rows and variants after seven, so their pairings keep shifting.
        return {n % 3 ? n * 7 : -n, n * 0.1 + 1e-9 * n, texts[n % 10], n % 2 ? QVariant(n * 1.5) : QVariant(n),
                variants[n % 7], (n % 4) * 123456789.123456789, n};
    }
    static void add(RowWriter& w, const QVariantList& v)
    {
        const QString text = v[2].toString();
        // Row 1 has i = 7 and takes the typed road, row 2 has 14 and takes the other; -3 leaves
        // the remainder -1, which also counts as odd.
        if (v[0].toInt() % 2)
            w.add({v[0].toInt(), v[1].toDouble(), v[2].isNull() ? QString() : text, v[3], v[4], v[5].toDouble(),
                   qint64(v[6].toInt())});
        else  // the same values, every one through a QVariant
            w.add({v[0], v[1], v[2], v[3], v[4], v[5], v[6]});
    }

    QStringList rows(const QString& table)
    {
        // typeof() tells NULL from empty text, and hex() shows the stored bytes of the text.
        return testdata::queryRows(conn, QStringLiteral("SELECT ID, typeof(i), i, typeof(r), quote(r), typeof(t), hex(t),"
                                                       " typeof(n), quote(n), typeof(v), quote(v), quote([a&b]), k FROM ")
                                             + table + QStringLiteral(" ORDER BY ID"));
    }

    // Declared before conn, so the connection is destroyed before the folder is removed.
    QTemporaryDir dir;
    Connection conn;
};

TEST_F(DbRowWriter, StoresEveryRowAsSingleInsertsDoAtEveryCountAroundABatch)
{
    const int batch = RowWriter(conn, QStringLiteral("w"), kFields).rowsPerBatch();
    ASSERT_GT(batch, 1);
    for (const int count : {0, 1, batch - 1, batch, batch + 1, 2 * batch + 3}) {
        // DELETE leaves the AUTOINCREMENT counters as they are; both tables have taken the same
        // number of rows, so their IDs still agree.
        conn.execute(QStringLiteral("DELETE FROM w"));
        conn.execute(QStringLiteral("DELETE FROM e"));
        db::Transaction tx(conn);
        {
            RowWriter w(conn, QStringLiteral("w"), kFields);
            for (int n = 0; n < count; ++n) {
                add(w, values(n));
                conn.execute(QStringLiteral("INSERT INTO e (i, r, t, n, v, [a&b], k) VALUES (?,?,?,?,?,?,?)"), values(n));
            }
            w.flush();
        }
        tx.commit();
        const QStringList written = rows(QStringLiteral("w"));
        EXPECT_EQ(written.size(), count);
        EXPECT_EQ(written, rows(QStringLiteral("e"))) << count << " rows";
    }
}

TEST_F(DbRowWriter, RowsNotFlushedAreNotWritten)
{
    {
        RowWriter w(conn, QStringLiteral("w"), kFields);
        // One row is less than a batch, so it is still pending when the writer goes.
        add(w, values(1));
    }
    EXPECT_TRUE(rows(QStringLiteral("w")).isEmpty());
}

TEST_F(DbRowWriter, ARowOfTheWrongWidthIsRefused)
{
    RowWriter w(conn, QStringLiteral("w"), kFields);
    EXPECT_THROW(w.add({1, 2.0}), db::Error);
    EXPECT_THROW(w.add({1, 2.0, QString(), 4, 5, 6, 7, 8}), db::Error);
    w.flush();
    EXPECT_TRUE(rows(QStringLiteral("w")).isEmpty());
}

TEST_F(DbRowWriter, AFailingBatchThrowsTheEnginesErrorAndTheTransactionUndoesTheRows)
{
    const int batch = RowWriter(conn, QStringLiteral("w"), kFields).rowsPerBatch();
    for (const int bad : {0, batch + 1}) {  // in a full batch, and among the rows written one by one
        // When row batch + 1 is the bad one, a full batch has gone before it, so the empty table
        // expected below depends on this uncommitted transaction being undone.
        db::Transaction tx(conn);
        RowWriter w(conn, QStringLiteral("w"), kFields);
        try {
            for (int n = 0; n < batch + 2; ++n)
                w.add({n, 1.0, QStringLiteral("x"), 0, 0, 0.0, n == bad ? QVariant() : QVariant(n)});
            w.flush();
            ADD_FAILURE() << "no error for row " << bad;
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("NOT NULL"))) << e.message().toStdString();
        }
    }
    EXPECT_TRUE(rows(QStringLiteral("w")).isEmpty());
    // The writer's statements are usable again after a failure.
    RowWriter w(conn, QStringLiteral("w"), kFields);
    add(w, values(2));
    w.flush();
    EXPECT_EQ(rows(QStringLiteral("w")).size(), 1);
}

}  // namespace
