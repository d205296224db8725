#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/db/jet/JetTypes.h"

// A Jet 4 file held in memory and read with bounds checks on every access: the structural checks
// made before libmdb sees a file from outside, and the decoding of row values that the reader
// takes from the file itself. Every failure throws db::Error naming the file.
namespace jet {

struct FileColumn {
    QString name;
    Type type = Type::Text;
    int length = 0;  // bytes as stored (Text: twice the characters)
    int number = 0;  // position in the row's null mask
    int varIndex = 0;
    int fixedOffset = 0;
    bool fixed = false;
    bool autoNumber = false;
};

struct FileTable {
    QString name;
    std::uint32_t tdefPage = 0;
    std::uint32_t rowCount = 0;
    std::uint32_t nextAutoNumber = 0;
    std::vector<FileColumn> columns;  // in the order of their numbers
    std::vector<std::uint32_t> dataPages;
    bool system = false;
};

// The most an import reads of a file from outside: far above the largest real exchange
// database, far below what would take the machine's memory.
inline constexpr qint64 MaxFileBytes = qint64(512) << 20;
inline constexpr qint64 MaxRows = 500000;  // over all the user tables of a file

// Sees how far a long read has come: rows done of a total (an estimate until the end).
using Progress = std::function<void(qint64 done, qint64 total)>;

class File {
public:
    // Reads the file and checks all of it (throws db::Error naming the file):
    // - the header page first, before the rest is read: the signature "Standard Jet DB" and Jet
    //   version 4 (Jet 3 and later formats refused), no database key (encryption) and no
    //   password, a length that is a whole number of pages and at most MaxFileBytes;
    // - the catalog and every table's definition on pages of the right type inside the file,
    //   their continuation chains inside the file and without loops;
    // - usage maps inside the file, naming data pages of their table;
    // - row-offset tables and rows inside their pages, overflow pointers inside the file;
    // - long values whose chains stay inside the file, do not loop and give their stated length;
    // - every catalog row's properties (LvProp) whole (see JetProperties.h);
    // - row counts that the file can hold, at most MaxRows over the user tables.
    // `progress` sees the rows checked.
    explicit File(const QString& path, const Progress& progress = {});

    // The checks of the header page alone (the first page and the file's size), as the
    // constructor makes them before it reads the rest.
    static void checkHeaderOf(const QString& path);

    const std::vector<FileTable>& tables() const { return m_tables; }  // user tables
    const FileTable* table(const QString& name) const;                  // without regard to case

    // The values of the row at (page, row), overflow followed; a value per column, NULL as an
    // invalid QVariant: numbers as qlonglong or double (currency too), Yes/No as -1/0, dates as
    // Jet's day count (double), texts (compressed or not) as QString, binary as QByteArray.
    std::vector<QVariant> row(const FileTable& table, std::uint32_t page, int row) const;

    std::uint32_t pageCount() const { return m_pages; }
    qint64 rowTotal() const { return m_rows; }  // rows of the user tables
    const std::vector<QByteArray>& properties() const { return m_properties; }  // the catalog's non-empty LvProp
    QString path() const { return m_path; }

private:
    File() = default;
    [[noreturn]] void damaged(const QString& what) const;
    const std::uint8_t* page(std::uint32_t number) const;
    void checkHeader(const QByteArray& first, qint64 size);
    QByteArray tdefBytes(std::uint32_t first) const;
    FileTable readTable(std::uint32_t tdefPage, const QString& name) const;
    std::vector<std::uint32_t> usageMapPages(std::uint32_t pointer) const;
    void rowBounds(std::uint32_t page, int row, int* start, int* end, bool followOverflow, std::uint32_t* atPage) const;
    // A long value whole, its chain checked; with keep false only checked (and empty).
    QByteArray longValue(const std::uint8_t* field, int size, bool keep) const;
    // The values of a row into `out` (a value per column), or with out null the row only checked.
    void readRow(const FileTable& table, std::uint32_t page, int row, std::vector<QVariant>* out) const;
    qint64 checkTable(const FileTable& table, const std::function<void(qint64)>& checked) const;

    QString m_path;
    QByteArray m_bytes;
    std::uint32_t m_pages = 0;
    qint64 m_rows = 0;
    std::vector<FileTable> m_tables;
    std::vector<QByteArray> m_properties;
};

}  // namespace jet
