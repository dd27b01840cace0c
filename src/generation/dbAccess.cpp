/*
 * Keeps one SQLite database open and runs one statement on it at a time. OpenDB finds the file,
 * seeds it from a resource when it does not exist yet, and opens it. The table methods check the
 * names they are given, build SQL with ? in place of values and pass it to Execute, which
 * prepares, binds and takes the first step. Results come through the single shared reader, so
 * starting a new statement ends the reading of the previous one. A refused or failed statement
 * leaves its reason in lastError.
 */
#include "generation/dbAccess.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <system_error>

#include "engine/platform/DiskFile.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/resources/Resources.h"

namespace {

constexpr std::string_view TAG = "[dbAccess] ";

void Info(std::string_view line) { engine::Log::Info(std::string(TAG) + std::string(line)); }
void Error(std::string_view line) { engine::Log::Error(std::string(TAG) + std::string(line)); }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// Identifiers are checked before they get here; quoting them as well lets a column be named like a keyword.
std::string Quoted(std::string_view identifier) {
    // A quote inside the name is not doubled, so the name must have passed IsPlainIdentifier,
    // which lets no quote through.
    std::string text;
    text.reserve(identifier.size() + 2);
    text.push_back('"');
    text.append(identifier);
    text.push_back('"');
    return text;
}

std::string Placeholders(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += i == 0 ? "?" : ", ?";
    return text;
}

std::string QuotedList(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) text += (i == 0 ? "" : ", ") + Quoted(names[i]);
    return text;
}

int Bind(sqlite3_stmt* statement, int index, const dbAccess::Value& value) {
    struct Binder {
        sqlite3_stmt* statement;
        int index;
        int operator()(std::monostate) const { return sqlite3_bind_null(statement, index); }
        int operator()(std::int64_t v) const { return sqlite3_bind_int64(statement, index, v); }
        int operator()(double v) const { return sqlite3_bind_double(statement, index, v); }
        int operator()(const std::string& v) const {
            // SQLITE_TRANSIENT makes SQLite keep its own copy. SingleSelectWhere reads rows after
            // the temporary vector with its value is gone, so a borrowed pointer would dangle.
            return sqlite3_bind_text64(statement, index, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
    };
    return std::visit(Binder{statement, index}, value);
}

}  // namespace

// ---- reader ----

void dbAccess::Reader::Start(sqlite3_stmt* command, sqlite3* db) {
    statement = command;
    connection = db;
    failed = false;
    hasRow = false;
    fresh = false;
    // Run at once, so a statement that returns no rows has done its work whether or not anyone reads.
    error.clear();
    // The first row is already fetched here, and fresh marks it as not yet handed out. With two
    // rows, the first Read returns row 1 without a step, the second steps to row 2 and the third
    // steps to the end and returns false.
    hasRow = Step();
    fresh = hasRow;
}

bool dbAccess::Reader::Step() {
    const int result = sqlite3_step(statement);
    if (result == SQLITE_ROW) return true;
    if (result != SQLITE_DONE) {
        failed = true;
        error = sqlite3_errmsg(connection);
    }
    return false;
}

bool dbAccess::Reader::Read() {
    // Stops after the last row. Stepping a finished statement again would make SQLite start it
    // over.
    if (statement == nullptr || !hasRow) return false;
    if (fresh) {
        fresh = false;
        return true;
    }
    hasRow = Step();
    if (failed) Error("Reading a row failed: " + error);
    return hasRow;
}

int dbAccess::Reader::FieldCount() const { return statement ? sqlite3_column_count(statement) : 0; }

std::string dbAccess::Reader::GetName(int field) const {
    const char* name = statement ? sqlite3_column_name(statement, field) : nullptr;
    return name ? name : "";
}

// Gives the type of the value in this row, which in SQLite may differ from the column's declared
// type. Ask before GetString, since a conversion leaves the reported type undefined.
dbAccess::Reader::FieldType dbAccess::Reader::GetFieldType(int field) const {
    if (statement == nullptr || !hasRow) return FieldType::NULL_VALUE;
    switch (sqlite3_column_type(statement, field)) {
        case SQLITE_INTEGER: return FieldType::INTEGER;
        case SQLITE_FLOAT: return FieldType::REAL;
        case SQLITE_TEXT: return FieldType::TEXT;
        case SQLITE_BLOB: return FieldType::BLOB;
        default: return FieldType::NULL_VALUE;
    }
}

std::string dbAccess::Reader::GetString(int field) const {
    if (statement == nullptr || !hasRow) return "";
    // The text is asked for before its byte count, so the count is that of the converted UTF-8
    // form. Passing the length on keeps zero bytes inside the text. NULL and empty text both come
    // out as ""; GetFieldType tells them apart.
    const unsigned char* text = sqlite3_column_text(statement, field);
    if (text == nullptr) return "";
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(statement, field)));
}

std::int64_t dbAccess::Reader::GetInt64(int field) const {
    return statement && hasRow ? sqlite3_column_int64(statement, field) : 0;
}

double dbAccess::Reader::GetDouble(int field) const {
    return statement && hasRow ? sqlite3_column_double(statement, field) : 0.0;
}

// Resets the statement but does not finalize it, as DisposeCommand does that. failed and error
// keep their values until the next Start.
void dbAccess::Reader::Close() {
    if (statement != nullptr) sqlite3_reset(statement);
    statement = nullptr;
    connection = nullptr;
    hasRow = false;
    fresh = false;
}

// ---- connection ----

dbAccess::dbAccess(std::filesystem::path folder) : dataFolder(std::move(folder)) {}

dbAccess::~dbAccess() { CloseDB(); }

std::filesystem::path dbAccess::Folder() const {
    if (!dataFolder.empty()) return dataFolder;
    // The game's persistent folder is where start-up opened the stored preferences.
    const std::filesystem::path& prefs = engine::Prefs::CurrentStore().File();
    return prefs.empty() ? std::filesystem::path() : prefs.parent_path();
}

bool dbAccess::OpenDB(std::string_view name) {
    lastError.clear();
    Info("Call to OpenDB:" + std::string(name));
    // Closing comes before the checks, so a refused name also leaves no database open.
    CloseDB();
    if (!IsPlainFileName(name)) return Refuse("OpenDB", "database name", name);
    const std::filesystem::path folder = Folder();
    if (folder.empty()) {
        return Complain("OpenDB", "there is no save folder to keep " + std::string(name) + " in");
    }
    const std::filesystem::path file = folder / std::string(name);
    std::error_code ec;
    // Seeds the file only if it is certainly absent; when the lookup itself fails nothing is
    // written. The result is not needed, since opening with SQLITE_OPEN_CREATE makes an empty
    // database if no file came of it.
    if (!std::filesystem::exists(file, ec) && !ec) WriteDBToFiles(name, file);

    connection = file.string();
    Info("Stablishing connection to: " + connection);
    const int result = sqlite3_open_v2(connection.c_str(), &dbcon, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails. The message is read from it
        // first, then it must be closed all the same; closing null does nothing.
        Complain("OpenDB " + connection, dbcon ? sqlite3_errmsg(dbcon) : sqlite3_errstr(result));
        sqlite3_close(dbcon);
        dbcon = nullptr;
        return false;
    }
    return true;
}

bool dbAccess::WriteDBToFiles(std::string_view name, const std::filesystem::path& file) {
    std::error_code ec;
    // Checked again here so that no caller can replace an existing database with the seed. A
    // failed lookup counts as existing.
    if (std::filesystem::exists(file, ec) || ec) {
        return Complain("WriteDBToFiles", file.string() + " is already there; it is kept");
    }
    // Text resources hold their file's bytes untouched, so a binary database survives the trip.
    const std::shared_ptr<engine::TextAsset> seed = engine::Resources::LoadText(name);
    if (seed == nullptr) {
        Info("No seed resource " + std::string(name) + "; starting an empty database");
        return false;
    }
    const std::string bytes = seed->text;
    engine::Resources::Release(name);
    if (!engine::DiskFile::WriteAtomically(file, bytes)) {
        return Complain("WriteDBToFiles", "cannot write " + file.string());
    }
    return true;
}

void dbAccess::CloseDB() {
    if (!reader.IsClosed()) reader.Close();
    // The statement must go before the connection: sqlite3_close refuses with SQLITE_BUSY and
    // keeps the connection open while a statement is left.
    DisposeCommand();
    if (dbcon != nullptr) {
        sqlite3_close(dbcon);
        dbcon = nullptr;
        Info("Close DB Connection");
    }
}

void dbAccess::DisposeCommand() {
    // The reader holds a bare pointer to dbcmd, so it lets go before the finalize. A Reader
    // pointer the caller still holds then reads as finished.
    if (!reader.IsClosed()) reader.Close();
    if (dbcmd != nullptr) {
        sqlite3_finalize(dbcmd);
        dbcmd = nullptr;
    }
}

// ---- statements ----

bool dbAccess::Complain(std::string_view operation, std::string message) {
    lastError = std::move(message);
    Error(std::string(operation) + ": " + lastError);
    return false;
}

bool dbAccess::Refuse(std::string_view operation, std::string_view what, std::string_view text) {
    return Complain(operation, "refused " + std::string(what) + " \"" + std::string(text) + "\"");
}

bool dbAccess::Fail(std::string_view operation) {
    // The message is read before DisposeCommand, as finalizing is another call on the connection
    // and may change it.
    Complain(operation, dbcon ? sqlite3_errmsg(dbcon) : "no open database");
    DisposeCommand();
    return false;
}

bool dbAccess::Prepare(std::string_view operation, const std::string& sql, const std::vector<Value>& values) {
    DisposeCommand();
    if (dbcon == nullptr) {
        return Complain(operation, "no open database");
    }
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(dbcon, sql.c_str(), static_cast<int>(sql.size()), &dbcmd, &tail) != SQLITE_OK) {
        return Fail(operation);
    }
    // Text made of blanks or comments compiles without an error but yields no statement.
    if (dbcmd == nullptr) {
        return Complain(operation, "the statement is empty");
    }
    // One statement at a time: anything after the first is a mistake in our own text.
    if (tail != nullptr && std::any_of(tail, sql.c_str() + sql.size(), [](char c) {
            return !std::isspace(static_cast<unsigned char>(c)) && c != ';';
        })) {
        // Nothing has run yet at this point. "SELECT 1; " gets through, while "SELECT 1; SELECT 2"
        // ends here, and so does a comment after the semicolon.
        DisposeCommand();
        return Complain(operation, "more than one statement");
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        // values[0] goes to parameter 1, as SQLite counts from there. A value too many makes the
        // bind fail; a parameter without a value stays NULL.
        if (Bind(dbcmd, static_cast<int>(i + 1), values[i]) != SQLITE_OK) return Fail(operation);
    }
    return true;
}

// On success the statement stays open with the reader at the first row, if any, so the caller
// either disposes it or hands the reader on. On failure it is already disposed.
bool dbAccess::Execute(std::string_view operation, const std::string& sql, const std::vector<Value>& values) {
    if (!Prepare(operation, sql, values)) return false;
    reader.Start(dbcmd, dbcon);
    if (reader.HasError()) {
        Complain(operation, reader.error);
        DisposeCommand();
        return false;
    }
    return true;
}

// Runs the text as given, without name checks. The result is the shared reader member: the caller
// must not delete it, and the next statement on this object ends its rows.
dbAccess::Reader* dbAccess::BasicQuery(Statement statement) {
    lastError.clear();
    if (!Execute("BasicQuery", statement.Text(), {})) return nullptr;
    return &reader;
}

bool dbAccess::CreateTable(std::string_view table, const std::vector<std::string>& columns,
                           const std::vector<std::string>& types) {
    lastError.clear();
    if (!IsPlainIdentifier(table)) return Refuse("CreateTable", "table name", table);
    if (columns.empty() || columns.size() != types.size()) {
        return Complain("CreateTable " + std::string(table),
                        std::to_string(columns.size()) + " columns and " + std::to_string(types.size()) + " types");
    }
    std::string sql = "CREATE TABLE " + Quoted(table) + " (";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!IsPlainIdentifier(columns[i])) return Refuse("CreateTable", "column name", columns[i]);
        if (!IsColumnType(types[i])) return Refuse("CreateTable", "column type", types[i]);
        // The type stands unquoted in the SQL, which is why it must be a known one. Columns id and
        // name give a list like "id" INTEGER, "name" TEXT.
        sql += (i == 0 ? "" : ", ") + Quoted(columns[i]) + " " + types[i];
    }
    sql += ")";
    const bool done = Execute("CreateTable " + std::string(table), sql, {});
    DisposeCommand();
    return done;
}

// Without a column list SQLite expects one value for each column, in the table's order; another
// count fails in Execute.
bool dbAccess::InsertInto(std::string_view table, const std::vector<Value>& values) {
    lastError.clear();
    if (!IsPlainIdentifier(table)) return Refuse("InsertInto", "table name", table);
    if (values.empty()) {
        return Complain("InsertInto " + std::string(table), "no values");
    }
    const bool done = Execute("InsertInto " + std::string(table),
                              "INSERT INTO " + Quoted(table) + " VALUES (" + Placeholders(values.size()) + ")", values);
    DisposeCommand();
    return done;
}

// The row's other columns take their default values, or NULL when they have none.
bool dbAccess::InsertIntoSingle(std::string_view table, std::string_view column, const Value& value) {
    return InsertIntoSpecific(table, {std::string(column)}, {value});
}

bool dbAccess::InsertIntoSpecific(std::string_view table, const std::vector<std::string>& columns,
                                  const std::vector<Value>& values) {
    lastError.clear();
    if (!IsPlainIdentifier(table)) return Refuse("InsertInto", "table name", table);
    for (const std::string& column : columns) {
        if (!IsPlainIdentifier(column)) return Refuse("InsertInto", "column name", column);
    }
    if (columns.empty() || columns.size() != values.size()) {
        return Complain("InsertInto " + std::string(table),
                        std::to_string(columns.size()) + " columns and " + std::to_string(values.size()) + " values");
    }
    const bool done = Execute("InsertInto " + std::string(table),
                              "INSERT INTO " + Quoted(table) + " (" + QuotedList(columns) + ") VALUES (" +
                                  Placeholders(values.size()) + ")",
                              values);
    DisposeCommand();
    return done;
}

dbAccess::Rows dbAccess::SingleSelectWhere(std::string_view table, std::string_view itemToSelect,
                                           std::string_view conditionColumn, std::string_view comparison,
                                           const Value& value) {
    lastError.clear();
    Rows rows;
    if (!IsPlainIdentifier(table)) {
        Refuse("SingleSelectWhere", "table name", table);
        return rows;
    }
    if (itemToSelect != "*" && !IsPlainIdentifier(itemToSelect)) {
        Refuse("SingleSelectWhere", "column name", itemToSelect);
        return rows;
    }
    if (!IsPlainIdentifier(conditionColumn)) {
        Refuse("SingleSelectWhere", "column name", conditionColumn);
        return rows;
    }
    if (!IsOperator(comparison)) {
        Refuse("SingleSelectWhere", "comparison", comparison);
        return rows;
    }
    // Quoted, the star would be taken for a column of that name.
    const std::string item = itemToSelect == "*" ? "*" : Quoted(itemToSelect);
    // comparison enters the text directly, so it must have passed IsOperator; the value is bound.
    // With = a null value matches no row, since SQL never finds anything equal to NULL.
    const std::string sql = "SELECT " + item + " FROM " + Quoted(table) + " WHERE " + Quoted(conditionColumn) + " " +
                            std::string(comparison) + " ?";
    if (!Execute("SingleSelectWhere " + std::string(table), sql, {value})) return rows;
    while (reader.Read()) {
        std::vector<std::string>& row = rows.emplace_back();
        for (int field = 0; field < reader.FieldCount(); ++field) row.push_back(reader.GetString(field));
    }
    if (reader.HasError()) {
        // Rows read before the failure are dropped. An empty result thus means no match or an
        // error, and lastError, cleared on entry, tells which.
        rows.clear();
        lastError = reader.error;
    }
    DisposeCommand();
    return rows;
}

std::vector<std::string> dbAccess::TableNames() {
    lastError.clear();
    std::vector<std::string> names;
    // In LIKE a bare _ matches any character, so without the escape a table named sqlitedata would
    // be left out too.
    Reader* tables = BasicQuery(
        "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name");
    if (tables == nullptr) return names;
    while (tables->Read()) names.push_back(tables->GetString(0));
    DisposeCommand();
    return names;
}

std::optional<std::vector<std::pair<std::string, std::string>>> dbAccess::ColumnsOf(std::string_view table) {
    lastError.clear();
    if (!IsPlainIdentifier(table)) {
        Refuse("ColumnsOf", "table name", table);
        return std::nullopt;
    }
    if (!Execute("ColumnsOf " + std::string(table), "SELECT name, type FROM pragma_table_info(?) ORDER BY cid",
                 {std::string(table)})) {
        return std::nullopt;
    }
    std::vector<std::pair<std::string, std::string>> columns;
    while (reader.Read()) columns.emplace_back(reader.GetString(0), reader.GetString(1));
    const bool failed = reader.HasError();
    if (failed) lastError = reader.error;
    DisposeCommand();
    if (failed) return std::nullopt;
    return columns;
}

dbAccess::Reader* dbAccess::SelectAll(std::string_view table) {
    lastError.clear();
    if (!IsPlainIdentifier(table)) {
        Refuse("SelectAll", "table name", table);
        return nullptr;
    }
    // The order needs a rowid, which tables from CreateTable have; a table made WITHOUT ROWID
    // makes the query fail. The statement stays open for the caller to read.
    if (!Execute("SelectAll " + std::string(table), "SELECT * FROM " + Quoted(table) + " ORDER BY rowid", {})) {
        return nullptr;
    }
    return &reader;
}

// ---- checks ----

bool dbAccess::IsPlainIdentifier(std::string_view name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front()))) return false;
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
    // SQLite reserves names that begin with sqlite_, in any case: "SQLite_x" is refused, "sqlite"
    // passes.
    return plain && !EqualsIgnoringCase(name.substr(0, std::min<std::size_t>(7, name.size())), "sqlite_");
}

bool dbAccess::IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The length 4 is given because the last character is a zero byte, at which a plain literal
    // would end.
    return name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

bool dbAccess::IsColumnType(std::string_view type) {
    return std::any_of(COLUMN_TYPES.begin(), COLUMN_TYPES.end(),
                       [&](std::string_view known) { return EqualsIgnoringCase(known, type); });
}

bool dbAccess::IsOperator(std::string_view comparison) {
    return std::any_of(OPERATORS.begin(), OPERATORS.end(),
                       [&](std::string_view known) { return EqualsIgnoringCase(known, comparison); });
}
