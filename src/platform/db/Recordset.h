#pragma once
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace db {

namespace detail {
class Handle;
struct Statement;
struct Columns;
}  // namespace detail

// The rows of one query, read forward. A new recordset stands on its first row (eof() when
// there is none); moveNext() steps to the next one. Rows are read from the engine as the
// recordset moves, so a large result costs no memory; reaching the end frees the statement.
//
// Fields are addressed by 0-based index or by name without regard to case. When a result
// holds two fields of one name (SELECT * over a join), the name addresses the last of them:
// for the price joins of the norm builders that is the regional row's price, which is what
// their readers expect.
//
// Values: Null is an invalid QVariant; whole numbers come as qlonglong, other numbers as
// double, text as QString, binary data as QByteArray. The typed readers read Null as "" or 0
// (isNull() tells them apart), a text as a number by its leading number (Jet's Val), and a
// fraction as a whole number rounded half to even (Jet's CLng).
//
// Reading a field with no current row fails with "无当前记录。"; a field name that the result
// does not have with "在对应所需名称或序数的集合中，未找到项目。"; a recordset whose connection was
// closed under it with "对象关闭时，不允许操作。".
//
// While a recordset has rows left to read it holds the engine's read lock on the file, which
// keeps other connections to the same file from writing. A recordset kept open for long (a
// list behind a window) should be read to its end or buffered with recordCount() first.
//
// Edits are written with UPDATE and INSERT statements with parameters through
// Connection::execute (Connection::lastInsertId gives a new row's automatic number); there is
// no updatable recordset.
// A field's value as the engine holds it, read without a QVariant of its own: for readers that
// copy many values on (the Access writer). Its text (UTF-8) and data stay valid until the
// recordset moves. A recordset buffered by recordCount() gives its QVariant instead (Variant).
struct FieldView {
    enum class Kind { Null, Integer, Real, Text, Blob, Variant } kind = Kind::Null;
    qint64 integer = 0;
    double real = 0;
    const char* data = nullptr;  // Text, Blob
    int size = 0;
    const QVariant* variant = nullptr;

    // The value as value() gives it.
    QVariant toVariant() const;
};

class Recordset {
public:
    Recordset();  // closed: eof(), no fields
    ~Recordset();
    Recordset(Recordset&& other) noexcept;
    Recordset& operator=(Recordset&& other) noexcept;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool eof() const;
    void moveNext();
    // The number of rows of the whole result. Reads the rows not read yet into memory once
    // (the recordset then goes on from there), so call it only where the count is needed.
    long long recordCount();
    void close();

    int fieldCount() const;
    QString fieldName(int index) const;
    int fieldIndex(const QString& name) const;  // -1 when the result has no such field

    QVariant value(int index) const;
    QVariant value(const QString& name) const;
    FieldView view(int index) const;
    bool isNull(int index) const;
    bool isNull(const QString& name) const;
    QString text(int index) const;
    QString text(const QString& name) const;
    double number(int index) const;
    double number(const QString& name) const;
    long long integer(int index) const;
    long long integer(const QString& name) const;

private:
    friend class Connection;
    Recordset(std::shared_ptr<detail::Handle> handle, std::shared_ptr<detail::Statement> statement);

    int indexOf(const QString& name) const;  // throws for an unknown name
    void checkRow(int index) const;
    void release();
    void step();

    std::shared_ptr<detail::Handle> m_handle;
    std::shared_ptr<detail::Statement> m_statement;  // while rows are read from the engine
    std::shared_ptr<const detail::Columns> m_columns;
    std::vector<QVariant> m_buffer;  // rows read ahead by recordCount()
    size_t m_bufferPos = 0;          // current row within m_buffer
    long long m_bufferBase = 0;      // number of the buffer's first row in the result
    long long m_position = 0;        // number of the current row in the result
    bool m_buffered = false;
    bool m_eof = true;
};

}  // namespace db
