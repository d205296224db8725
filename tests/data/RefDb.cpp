/*
 * Opens a reference SQLite database for a test, runs SQL on it and turns the result rows into Qt
 * values. When opening fails, the constructor reports it to GoogleTest and leaves a null handle,
 * so callers check isOpen() before relying on results. Queries go through rows(): value() takes
 * its first cell, hasTable() asks value(), and attach() sends its statement the same way. A
 * failing query is recorded without stopping the test, and the caller gets the rows gathered so
 * far.
 */
#include "RefDb.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace refdata_test {

QString refdataDir()
{
    return qEnvironmentVariable("MOFAN_REFDATA_DIR");
}

QString sourceDir()
{
    return qEnvironmentVariable("MOFAN_SOURCE_DIR");
}

RefDb::RefDb(const QString& relative)
{
    const QString path = QDir(refdataDir()).filePath(relative);
    if (!QFileInfo::exists(path)) {
        ADD_FAILURE() << "missing reference database " << path.toStdString();
        return;
    }
    // SQLite usually hands back a handle even when opening fails; it is needed for the message and
    // must still be closed. Nulling it then makes isOpen() false and the destructor's close a
    // no-op.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path.toStdString() << ": " << sqlite3_errmsg(db_);
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

RefDb::~RefDb()
{
    sqlite3_close(db_);
}

std::vector<QVariantList> RefDb::rows(const QString& sql, const QVariantList& params) const
{
    std::vector<QVariantList> out;
    if (!db_)
        return out;
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db_, text.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(db_);
        return out;
    }
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& p = params.at(i);
        if (p.typeId() == QMetaType::Int || p.typeId() == QMetaType::LongLong)
            sqlite3_bind_int64(stmt, i + 1, p.toLongLong());
        else if (p.typeId() == QMetaType::Double)
            sqlite3_bind_double(stmt, i + 1, p.toDouble());
        else {
            const QByteArray s = p.toString().toUtf8();
            // s ends with this block, before the statement is stepped, so SQLITE_TRANSIENT has
            // SQLite take its own copy.
            sqlite3_bind_text(stmt, i + 1, s.constData(), s.size(), SQLITE_TRANSIENT);
        }
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QVariantList row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER: row << QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt, c))); break;
            case SQLITE_FLOAT: row << QVariant(sqlite3_column_double(stmt, c)); break;
            case SQLITE_NULL: row << QVariant(); break;
            default:
                row << QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)), sqlite3_column_bytes(stmt, c)));
            }
        }
        out.push_back(row);
    }
    // Any code but SQLITE_ROW ends the loop, an error too, so a failing query can still return the
    // rows read before it.
    if (rc != SQLITE_DONE)
        ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
    return out;
}

QVariant RefDb::value(const QString& sql, const QVariantList& params) const
{
    const auto r = rows(sql, params);
    return r.empty() || r.front().isEmpty() ? QVariant() : r.front().front();
}

bool RefDb::hasTable(const QString& name) const
{
    return value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE"), {name}).toInt() > 0;
}

void RefDb::attach(const QString& relative, const QString& schema)
{
    const QString path = QDir(refdataDir()).filePath(relative);
    ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    // The main connection is read-only, and attached databases are opened with its flags.
    rows(QStringLiteral("ATTACH DATABASE ? AS ") + schema, {path});
}

}  // namespace refdata_test
