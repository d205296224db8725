// Builds one shipped reference database from its source folder:
//   mofan_build_refdb <output database> <source folder> [<reference set folder>]
// The folder holds schema.sql, then content files applied in name order: *.sql statements, or *.csv
// rows for the table named by the file (a leading "NN-" is dropped: "20-Bill.csv" fills Bill).
// An optional attach.txt names databases already built, one "<schema> <path in the reference set>"
// a line, that the content statements may read from (INSERT ... SELECT ... FROM <schema>.<table>).
// Any SQL or CSV error stops the build with "file:line: message". The database is written under a
// temporary name and renamed into place only when every file went in, so a failed build never
// leaves half a database behind.
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct BuildError : std::runtime_error {
    BuildError(const fs::path& file, int line, const std::string& message)
        : std::runtime_error(file.string() + ":" + std::to_string(line) + ": " + message) {}
};

std::string readFile(const fs::path& path)
{
    // Binary mode keeps the bytes as they are, so offsets and line counts match the file. The CSV
    // parser handles "\r\n" itself.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw BuildError(path, 0, "cannot read the file");
    std::ostringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    // A UTF-8 byte order mark would otherwise become part of the first CSV column name or the
    // first SQL token.
    if (s.compare(0, 3, "\xEF\xBB\xBF") == 0)
        s.erase(0, 3);
    return s;
}

// Lines count from 1: in "a\nb", offset 0 gives 1 and offset 2 gives 2. The offset is clamped
// because an iterator past the end of the text would be undefined.
int lineAt(const std::string& text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// Offset of the first character after blanks and comments, from where a statement's line is counted.
std::size_t skipBlanksAndComments(const std::string& text, std::size_t pos)
{
    // A comment that is not closed runs to the end of the text, so the result can equal
    // text.size(), which runSqlFile takes as nothing left to run.
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++pos;
        } else if (text.compare(pos, 2, "--") == 0) {
            const std::size_t end = text.find('\n', pos);
            pos = end == std::string::npos ? text.size() : end + 1;
        } else if (text.compare(pos, 2, "/*") == 0) {
            const std::size_t end = text.find("*/", pos + 2);
            pos = end == std::string::npos ? text.size() : end + 2;
        } else {
            break;
        }
    }
    return pos;
}

// Owns the connection. Copying is deleted because two owners would close the same handle twice.
class Database {
public:
    explicit Database(const fs::path& path)
    {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            // SQLite usually hands back a handle even when opening fails, and it has to be closed
            // here, since a constructor that throws gets no destructor call. The message is copied
            // first because its memory belongs to the connection.
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw BuildError(path, 0, "cannot create the database: " + message);
        }
    }
    ~Database() { sqlite3_close(db_); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    sqlite3* handle() const { return db_; }
    std::string error() const { return sqlite3_errmsg(db_); }

    void exec(const char* sql)
    {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            // The text is copied before sqlite3_free releases SQLite's buffer. The exception
            // carries no file or line, as these statements come from build and not from a source
            // file.
            const std::string text = message ? message : error();
            sqlite3_free(message);
            throw std::runtime_error(text);
        }
    }

    // Closes with a check, which the destructor cannot report. sqlite3_close refuses while a
    // statement is still unfinalized, so each Statement on this connection must be gone by now.
    // Clearing db_ turns the destructor's later close into a no-op.
    void close()
    {
        if (sqlite3_close(db_) != SQLITE_OK)
            throw std::runtime_error("cannot close the database: " + error());
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

// Finalizes its statement on scope exit, also when an exception passes through. Declare it after
// the Database it uses, so that it is destroyed before the connection closes.
class Statement {
public:
    Statement() = default;
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // For sqlite3_prepare_v2 to fill, once per object: a second prepare would overwrite the
    // pointer without finalizing the first statement.
    sqlite3_stmt** out() { return &stmt_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Prepares and runs one statement at a time, because a statement can only be compiled once the
// tables it names exist, and those may be created earlier in the same file.
void runSqlFile(Database& db, const fs::path& path)
{
    const std::string text = readFile(path);
    const char* const begin = text.c_str();
    const char* rest = begin;
    while (true) {
        // Used to find the end of the file and the statement's line. Preparing still starts at
        // rest, since SQLite skips leading comments itself.
        const std::size_t start = skipBlanksAndComments(text, static_cast<std::size_t>(rest - begin));
        if (start >= text.size())
            break;
        Statement stmt;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db.handle(), rest, -1, stmt.out(), &tail) != SQLITE_OK) {
            // The offset is relative to rest, so the position of rest in the file is added. It is
            // -1 when the error belongs to no particular token, and then the start of the
            // statement is reported.
            const int offset = sqlite3_error_offset(db.handle());
            const std::size_t at = offset >= 0 ? static_cast<std::size_t>(rest - begin) + static_cast<std::size_t>(offset) : start;
            throw BuildError(path, lineAt(text, at), db.error());
        }
        // Advances before the check for an empty statement; a lone ";" yields no statement, and
        // without the advance the loop would stay on it forever.
        rest = tail;
        if (!stmt.get())
            continue;
        int rc;
        // Rows are discarded, but a statement that returns some must still be stepped to its end
        // to take full effect.
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            throw BuildError(path, lineAt(text, start), db.error());
    }
}

// One CSV record with the line on which it starts.
struct CsvRecord {
    int line = 0;
    std::vector<std::optional<std::string>> fields;  // nullopt: an empty field without quotes
};

// Splits the text into records, keeping NULL and the empty string apart: the record 1,,"" gives
// "1", nullopt and an empty string. Quoted fields may hold commas and line breaks, so a record can
// span several lines. Field counts are not compared here; importCsvFile does that against the
// header.
std::vector<CsvRecord> parseCsv(const fs::path& path, const std::string& text)
{
    std::vector<CsvRecord> records;
    std::size_t pos = 0;
    int line = 1;
    while (pos < text.size()) {
        // A line with nothing on it separates nothing: skip it.
        if (text[pos] == '\n' || (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n')) {
            pos += text[pos] == '\r' ? 2 : 1;
            ++line;
            continue;
        }
        CsvRecord record;
        record.line = line;
        bool endOfRecord = false;
        while (!endOfRecord) {
            std::optional<std::string> field;
            if (pos < text.size() && text[pos] == '"') {
                // An unclosed quote swallows the rest of the file, so the error names the line
                // where the quote opened and not the last line.
                const int quoteLine = line;
                std::string value;
                ++pos;
                while (true) {
                    if (pos >= text.size())
                        throw BuildError(path, quoteLine, "quoted field is not closed");
                    const char c = text[pos++];
                    if (c == '"') {
                        // A doubled quote stands for one quote character: "a""b" in the file reads
                        // as a"b. A single one ends the field.
                        if (pos < text.size() && text[pos] == '"') {
                            value += '"';
                            ++pos;
                        } else {
                            break;
                        }
                    } else {
                        if (c == '\n')
                            ++line;
                        value += c;
                    }
                }
                if (pos < text.size() && text[pos] != ',' && text[pos] != '\n' && text[pos] != '\r')
                    throw BuildError(path, line, "text after a closing quote");
                field = std::move(value);
            } else {
                std::string value;
                while (pos < text.size() && text[pos] != ',' && text[pos] != '\n' && text[pos] != '\r') {
                    if (text[pos] == '"')
                        throw BuildError(path, line, "quote inside an unquoted field");
                    value += text[pos++];
                }
                if (!value.empty())
                    field = std::move(value);
            }
            record.fields.push_back(std::move(field));
            if (pos >= text.size()) {
                endOfRecord = true;
            } else if (text[pos] == ',') {
                // The loop then reads one more field even at the end of the text, so "a," is two
                // fields, the second nullopt.
                ++pos;
            } else {
                // "\r\n" is taken as one line end, so the line number rises by one.
                if (text[pos] == '\r')
                    ++pos;
                if (pos < text.size() && text[pos] == '\n')
                    ++pos;
                ++line;
                endOfRecord = true;
            }
        }
        records.push_back(std::move(record));
    }
    return records;
}

// Only digits followed directly by "-" are dropped, and only once: "20-Bill" gives "Bill", while
// "20Bill" and "2024" stay whole.
std::string tableNameOf(const fs::path& csvFile)
{
    std::string name = csvFile.stem().string();
    std::size_t digits = 0;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9')
        ++digits;
    if (digits > 0 && digits < name.size() && name[digits] == '-')
        name.erase(0, digits + 1);
    return name;
}

// Makes a name usable in SQL whatever characters it holds, by doubling inner quotes: a"b becomes
// "a""b". Names cannot be bound as parameters, so they need this before going into a statement.
std::string quoteIdentifier(const std::string& identifier)
{
    std::string out = "\"";
    for (char c : identifier) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

enum class ColumnKind { Integer, Real, Text, Other };

// Follows the order of SQLite's affinity rules, where the first match wins: a type holding both
// "CHAR" and "INT" counts as Integer. "DECIMAL(10,2)" matches nothing and becomes Other, whose
// values are bound as text and left to the column's own affinity to convert.
ColumnKind kindOfDeclaredType(std::string type)
{
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (type.find("INT") != std::string::npos)
        return ColumnKind::Integer;
    if (type.find("CHAR") != std::string::npos || type.find("CLOB") != std::string::npos || type.find("TEXT") != std::string::npos)
        return ColumnKind::Text;
    if (type.find("REAL") != std::string::npos || type.find("FLOA") != std::string::npos || type.find("DOUB") != std::string::npos)
        return ColumnKind::Real;
    return ColumnKind::Other;
}

// Returns one kind per header column, in header order, so that kinds[c] matches columns[c]. A
// missing table fails the same lookup and gives the same message as a missing column.
std::vector<ColumnKind> columnKinds(Database& db, const fs::path& path, const std::string& table, const std::vector<std::string>& columns)
{
    std::vector<ColumnKind> kinds;
    for (const std::string& column : columns) {
        const char* declared = nullptr;
        if (sqlite3_table_column_metadata(db.handle(), nullptr, table.c_str(), column.c_str(), &declared, nullptr, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw BuildError(path, 1, "no column \"" + column + "\" in table \"" + table + "\"");
        // A column declared without a type has a null type name; it becomes an empty string and so
        // Other.
        kinds.push_back(kindOfDeclaredType(declared ? declared : ""));
    }
    return kinds;
}

bool parseInteger(const std::string& text, sqlite3_int64& value)
{
    if (text.empty())
        return false;
    // strtoll sets errno on overflow but never clears it, so an old value would reject good input.
    // With the check below, 9223372036854775808 is refused as out of range, and "12x" or "1.5"
    // because characters remain. On failure value is left untouched.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size())
        return false;
    value = v;
    return true;
}

bool parseReal(const std::string& text, double& value)
{
    // strtod would skip leading blanks, so they are refused here. The finite check below turns
    // away "nan" and "inf", which strtod accepts, and overflow such as 1e999.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())))
        return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// Reads and parses the whole file before inserting, so a syntax error near its end is found before
// the first row goes in. The first record names the columns; a file with only a header inserts
// nothing, but its table and columns are still checked.
void importCsvFile(Database& db, const fs::path& path)
{
    const std::string text = readFile(path);
    const std::vector<CsvRecord> records = parseCsv(path, text);
    if (records.empty())
        throw BuildError(path, 1, "no header row");
    const std::string table = tableNameOf(path);

    std::vector<std::string> columns;
    for (const auto& name : records.front().fields) {
        if (!name || name->empty())
            throw BuildError(path, records.front().line, "empty column name");
        columns.push_back(*name);
    }
    const std::vector<ColumnKind> kinds = columnKinds(db, path, table, columns);

    // For a table Bill with the header Id,Name this gives INSERT INTO "Bill" ("Id","Name") VALUES
    // (?,?). Columns the header leaves out get their defaults.
    std::string sql = "INSERT INTO " + quoteIdentifier(table) + " (";
    std::string marks;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        sql += std::string(i ? "," : "") + quoteIdentifier(columns[i]);
        marks += i ? ",?" : "?";
    }
    sql += ") VALUES (" + marks + ")";
    Statement insert;
    if (sqlite3_prepare_v2(db.handle(), sql.c_str(), -1, insert.out(), nullptr) != SQLITE_OK)
        throw BuildError(path, records.front().line, db.error());

    for (std::size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        if (record.fields.size() != columns.size())
            throw BuildError(path, record.line, "expected " + std::to_string(columns.size()) + " fields, found " + std::to_string(record.fields.size()));
        // A statement that has been stepped must be reset before it takes new bindings. Clearing
        // them keeps values of the previous row from carrying over.
        sqlite3_reset(insert.get());
        sqlite3_clear_bindings(insert.get());
        for (std::size_t c = 0; c < columns.size(); ++c) {
            // SQLite numbers parameters from 1, the field vectors from 0.
            const int index = static_cast<int>(c) + 1;
            const auto& field = record.fields[c];
            if (!field) {
                sqlite3_bind_null(insert.get(), index);
                continue;
            }
            if (kinds[c] == ColumnKind::Integer) {
                sqlite3_int64 value = 0;
                if (!parseInteger(*field, value))
                    throw BuildError(path, record.line, "column \"" + columns[c] + "\" wants a whole number, not \"" + *field + "\"");
                sqlite3_bind_int64(insert.get(), index, value);
            } else if (kinds[c] == ColumnKind::Real) {
                double value = 0;
                if (!parseReal(*field, value))
                    throw BuildError(path, record.line, "column \"" + columns[c] + "\" wants a number, not \"" + *field + "\"");
                sqlite3_bind_double(insert.get(), index, value);
            } else {
                sqlite3_bind_text(insert.get(), index, field->data(), static_cast<int>(field->size()), SQLITE_TRANSIENT);
            }
        }
        if (sqlite3_step(insert.get()) != SQLITE_DONE)
            throw BuildError(path, record.line, db.error());
    }
}

// Directory iteration has no defined order, so the sort makes builds repeatable and lets a file
// rely on earlier ones. Names compare as text: "10-A.csv" comes before "9-B.csv", so number
// prefixes need equal width. schema.sql is left out because build runs it first.
std::vector<fs::path> contentFiles(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        const fs::path& p = entry.path();
        const std::string ext = p.extension().string();
        if ((ext == ".sql" || ext == ".csv") && p.filename() != "schema.sql")
            files.push_back(p);
    }
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
    return files;
}

// "<schema> <relative path>" lines of attach.txt; blank lines and "#" comments are skipped.
void attachDatabases(Database& db, const fs::path& folder, const fs::path& refdata)
{
    const fs::path list = folder / "attach.txt";
    if (!fs::exists(list))
        return;
    std::istringstream lines(readFile(list));
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::string schema, relative, extra;
        if (!(words >> schema) || schema.front() == '#')
            continue;
        // The words are split at blanks, so a path holding a space, or a remark after the path,
        // counts as a third word and is refused.
        if (!(words >> relative) || (words >> extra))
            throw BuildError(list, number, "want \"<schema> <path in the reference set>\"");
        if (refdata.empty())
            throw BuildError(list, number, "no reference set folder given to attach from");
        const fs::path path = refdata / relative;
        // ATTACH would create a missing file: refuse it first.
        if (!fs::is_regular_file(path))
            throw BuildError(list, number, "no database " + path.string());
        Statement attach;
        const std::string sql = "ATTACH DATABASE ? AS " + quoteIdentifier(schema);
        if (sqlite3_prepare_v2(db.handle(), sql.c_str(), -1, attach.out(), nullptr) != SQLITE_OK)
            throw BuildError(list, number, db.error());
        sqlite3_bind_text(attach.get(), 1, path.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(attach.get()) != SQLITE_DONE)
            throw BuildError(list, number, db.error());
    }
}

// The output is touched only by the final rename. The checks before the try block run while no
// temporary file has been made, so they leave nothing to clean up.
void build(const fs::path& output, const fs::path& folder, const fs::path& refdata)
{
    const fs::path schema = folder / "schema.sql";
    if (!fs::is_regular_file(schema))
        throw BuildError(schema, 0, "missing");
    const std::vector<fs::path> files = contentFiles(folder);

    fs::path temporary = output;
    // Appended to the full output name ("x.db" gives "x.db.tmp"), which keeps both in the same
    // folder, so the rename need not cross file systems.
    temporary += ".tmp";
    // A leftover from an interrupted run would be opened as an existing database, and the schema
    // would then meet its old tables.
    fs::remove(temporary);
    try {
        Database db(temporary);
        // A build artefact written once: no journal, no syncs; the rename below is what makes it appear.
        db.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF");
        attachDatabases(db, folder, refdata);
        db.exec("BEGIN");
        runSqlFile(db, schema);
        for (const fs::path& file : files) {
            if (file.extension() == ".sql")
                runSqlFile(db, file);
            else
                importCsvFile(db, file);
        }
        db.exec("COMMIT");
        // Closing comes before the rename, so that the file is complete and released when it takes
        // its final name.
        db.close();
        fs::rename(temporary, output);
    } catch (...) {
        // The error code overload keeps a failed removal from throwing and replacing the error
        // that stopped the build, which is rethrown.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s <output database> <source folder> [<reference set folder>]\n", argv[0]);
        return 2;
    }
    // Also catches file system errors and plain runtime errors, which print without a line number.
    // Exit code 1 means a failed build, 2 a wrong call.
    try {
        build(fs::path(argv[1]), fs::path(argv[2]), argc == 4 ? fs::path(argv[3]) : fs::path());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
