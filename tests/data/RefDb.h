#pragma once
// Read-only access to the built reference databases for the tests of the shipped reference set.
#include <sqlite3.h>

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <string>
#include <vector>

namespace refdata_test {

// The folder the build put the reference set in (from the environment the test runner sets).
QString refdataDir();
// The source tree's root.
QString sourceDir();

class RefDb {
public:
    // Opens <reference set>/<relative> read-only; a missing file fails the calling test.
    explicit RefDb(const QString& relative);
    ~RefDb();
    RefDb(const RefDb&) = delete;
    RefDb& operator=(const RefDb&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    sqlite3* handle() const { return db_; }

    // All rows of a query, each row a list of values (NULL gives an invalid QVariant).
    std::vector<QVariantList> rows(const QString& sql, const QVariantList& params = {}) const;
    // First column of the first row; an invalid QVariant when there is none.
    QVariant value(const QString& sql, const QVariantList& params = {}) const;
    bool hasTable(const QString& name) const;
    // ATTACH another reference database under a schema name.
    void attach(const QString& relative, const QString& schema);

private:
    sqlite3* db_ = nullptr;
};

}  // namespace refdata_test
