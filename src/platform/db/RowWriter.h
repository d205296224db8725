#pragma once
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// Many rows appended to one table: the rows are gathered and sent a batch at a time, each batch
// one INSERT of many rows, which costs the engine a fraction of one statement per row. Every value
// is stored exactly as Connection::execute() stores the same value in a QVariant (its type, its
// digits, an empty text as the empty text), and the rows get their automatic numbers in the order
// they were added.
//
// Rows still gathered when the writer goes away are not written: call flush() when the rows are
// complete. A failing batch throws db::Error like execute() and leaves its rows unwritten; run the
// writer inside a transaction so that the rows sent before it are undone with it.
namespace db {

class Connection;
namespace detail {
struct Statement;
}

class RowWriter {
public:
    // One value of a row. Texts and QVariants are read when the row is added, so temporaries
    // in the row's list are fine.
    class Value {
    public:
        Value(int v) : m_kind(Kind::Integer), m_integer(v) {}
        Value(qint64 v) : m_kind(Kind::Integer), m_integer(v) {}
        Value(double v) : m_kind(Kind::Real), m_real(v) {}
        Value(const QString& v) : m_kind(Kind::Text), m_text(&v) {}
        Value(const QVariant& v) : m_kind(Kind::Variant), m_variant(&v) {}
        Value(bool) = delete;  // a QVariant(bool) is stored as Jet's -1 or 0: say which
        Value(const char*) = delete;

    private:
        friend class RowWriter;
        enum class Kind { Integer, Real, Text, Variant } m_kind;
        union {
            qint64 m_integer;
            double m_real;
            const QString* m_text;
            const QVariant* m_variant;
        };
    };

    // The rows of `table` with the fields named in `fields` ("Code, Name, [ChargeM&L]"), in that
    // order; names as the statements of execute() spell them.
    RowWriter(Connection& connection, const QString& table, const QString& fields);
    ~RowWriter();
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;

    // Adds a row of one value per field; db::Error when the count differs. May send a batch.
    void add(std::initializer_list<Value> row);
    // Writes every row gathered so far.
    void flush();

    int fieldCount() const { return m_fields; }
    int rowsPerBatch() const { return m_batchRows; }

private:
    struct Cell {
        Value::Kind kind;
        union {
            qint64 integer;
            double real;
            struct {
                quint32 offset;  // in m_utf8
                quint32 size;
            } text;
            size_t variant;  // in m_variants
        };
    };
    void addValues(std::initializer_list<Value> row);
    void addText(Cell& cell, QStringView text);
    void write(detail::Statement& statement, size_t firstRow, size_t rows);
    void clear();
    detail::Statement& statement(std::shared_ptr<detail::Statement>& slot, int rows);

    Connection& m_connection;
    QString m_head;  // INSERT INTO table (fields) VALUES
    QString m_row;   // (?,?,…)
    // The head as SQLite reads it once translated from Jet's SQL (null: not yet known, or a head
    // whose translation does not end in the row's parameters, which is then translated whole).
    QString m_sqliteHead;
    bool m_sqliteHeadKnown = false;
    int m_fields;
    int m_batchRows;
    std::vector<Cell> m_cells;
    std::string m_utf8;  // the texts of the rows gathered, one after the other
    std::vector<QVariant> m_variants;
    std::shared_ptr<detail::Statement> m_batch;
    std::shared_ptr<detail::Statement> m_single;
};

// The ID the database gives the next row of an AUTOINCREMENT table: one past the largest it ever
// gave (its sqlite_sequence entry) or holds. A writer that must know its rows' IDs before they are
// written (rows that name each other) gives them this way, counting up from it.
qint64 nextAutoNumber(Connection& connection, const QString& table);

}  // namespace db
