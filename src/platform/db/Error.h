#pragma once
#include <QString>
#include <stdexcept>

namespace db {

// A failure of the database layer: the engine's message (or ours, worded as the Chinese Jet
// engine words it) and a code. The code is SQLite's extended result code for failures the
// engine reports; our own failures use the nearest SQLite code (see the constants below).
class Error : public std::runtime_error {
public:
    Error(int code, QString message)
        : std::runtime_error(message.toStdString()), m_code(code), m_message(std::move(message))
    {
    }

    int code() const { return m_code; }
    const QString& message() const { return m_message; }

private:
    int m_code;
    QString m_message;
};

// Codes of the failures the layer reports itself (values of SQLite's primary result codes).
namespace code {
inline constexpr int Failed = 1;          // SQLITE_ERROR: a statement or argument is wrong
inline constexpr int Corrupt = 11;         // SQLITE_CORRUPT: the file's content is damaged
inline constexpr int Misuse = 21;         // SQLITE_MISUSE: closed connection or recordset, no current record
inline constexpr int WrongPassword = 23;  // SQLITE_AUTH
inline constexpr int NotADatabase = 26;   // SQLITE_NOTADB
inline constexpr int CannotOpen = 14;     // SQLITE_CANTOPEN: the file is missing or unreadable
}  // namespace code

}  // namespace db
