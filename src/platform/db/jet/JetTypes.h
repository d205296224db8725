#pragma once
#include <QString>
#include <cstdint>
#include <vector>

// Field types of an Access (Jet 4) table and the mapping between them and the declared types of
// our SQLite schemas (the table in data/README.md).
namespace jet {

// The type codes are those a Jet 4 table definition stores.
enum class Type : std::uint8_t {
    Bool = 0x01,      // Yes/No
    Byte = 0x02,      // Byte
    Integer = 0x03,   // Integer (16 bits)
    Long = 0x04,      // Long Integer (32 bits)
    Currency = 0x05,  // Currency (64 bits, 4 decimals)
    Single = 0x06,    // Single
    Double = 0x07,    // Double
    DateTime = 0x08,  // Date/Time
    Binary = 0x09,    // Binary (up to 255 bytes)
    Text = 0x0A,      // Text (up to 255 characters)
    Ole = 0x0B,       // OLE object (long binary)
    Memo = 0x0C,      // Memo (long text)
};

struct Column {
    QString name;
    Type type = Type::Text;
    int length = 0;  // characters for Text, bytes for Binary; unused otherwise
    bool autoNumber = false;
    QString defaultValue;  // the DefaultValue property as Access keeps it (an expression), empty for none
};

struct TableDef {
    QString name;
    std::vector<Column> columns;
    bool system = false;  // a catalog table of the engine (MSys...)
};

// Fixed-length types sit in the fixed part of a row; the others are variable.
bool isFixed(Type type);
int fixedSize(Type type);
bool isLongValue(Type type);  // Memo and OLE: stored apart from the row when long
QString typeName(Type type);  // as Access names it ("Text", "Long Integer", ...)

// The Jet column for a declared SQLite type: "TEXT(50)" Text 50, "TEXT" Text 255, "LONGTEXT"
// Memo, "INTEGER" Long, "SMALLINT" Integer, "REAL"/"DOUBLE" Double, "CURRENCY" Currency,
// "DATETIME" Date/Time, "BIT" Yes/No, an INTEGER PRIMARY KEY AUTOINCREMENT an autonumber Long.
// The first word decides, so "CURRENCY REAL" is a Currency field that SQLite keeps with REAL
// affinity. An unknown type gives Text 255.
Column columnForDeclaredType(const QString& name, const QString& declaredType, bool autoIncrement);

// The declared SQLite type that brings a Jet column back into a working copy.
QString declaredTypeFor(const Column& column);

}  // namespace jet
