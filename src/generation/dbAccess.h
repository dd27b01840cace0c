#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The level designers' local design database: one SQLite file in the save folder, seeded on first use from
// the resource of the same name. Nothing in a run uses it; the design tools do.
//
// Names that reach the SQL text (tables, columns, column types, comparison operators) are checked against plain
// identifiers and fixed lists before any statement is prepared, and every value travels as a bound parameter,
// so a designer's cell or a tool's argument can never change what a statement does.
class dbAccess {
public:
    // A cell: NULL, an integer, a real or a text.
    using Value = std::variant<std::monostate, std::int64_t, double, std::string>;
    using Rows = std::vector<std::vector<std::string>>;

    // The column types a table may declare.
    static constexpr std::array<std::string_view, 5> COLUMN_TYPES = {"INTEGER", "REAL", "TEXT", "BLOB", "NUMERIC"};
    // The comparisons a select may make.
    static constexpr std::array<std::string_view, 13> OPERATORS = {
        "=", "==", "!=", "<>", "<", "<=", ">", ">=", "LIKE", "NOT LIKE", "GLOB", "IS", "IS NOT"};

    // A statement written in our own code. Only a string literal converts to one, so no text from outside
    // (an argument, a cell, a file) can ever be run as SQL.
    class Statement {
    public:
        template <std::size_t N>
        consteval Statement(const char (&text)[N]) : text(text) {}
        const char* Text() const { return text; }

    private:
        const char* text;
    };

    // The rows of the last statement. A statement runs when it is made, so one that returns nothing has
    // already done its work; Read then walks the rows it returns. The reader belongs to the database and is
    // closed by its next operation.
    class Reader {
    public:
        enum class FieldType { NULL_VALUE, INTEGER, REAL, TEXT, BLOB };

        // The next row; false at the end, after an error (logged) or once closed.
        bool Read();
        int FieldCount() const;
        std::string GetName(int field) const;
        FieldType GetFieldType(int field) const;
        std::string GetString(int field) const;  // the cell as text ("" for NULL)
        std::int64_t GetInt64(int field) const;
        double GetDouble(int field) const;
        bool HasError() const { return failed; }
        bool IsClosed() const { return statement == nullptr; }
        void Close();

    private:
        friend class dbAccess;
        void Start(sqlite3_stmt* command, sqlite3* connection);
        bool Step();

        sqlite3_stmt* statement = nullptr;
        sqlite3* connection = nullptr;
        bool hasRow = false;    // the current step's result is a row
        bool fresh = false;     // that row has not been handed out by Read yet
        bool failed = false;
        std::string error;
    };

    // The save folder is the folder the stored preferences live in, unless given.
    explicit dbAccess(std::filesystem::path dataFolder = {});
    ~dbAccess();
    dbAccess(const dbAccess&) = delete;
    dbAccess& operator=(const dbAccess&) = delete;

    // Opens <save folder>/<name>, first writing it from the resource of that name when there is no such file
    // (a missing resource leaves an empty database). The name must be a plain file name. Any open connection
    // is closed first.
    bool OpenDB(std::string_view name);
    // The seed: the resource's bytes as they are, written only where there is no file yet.
    bool WriteDBToFiles(std::string_view name, const std::filesystem::path& file);
    void CloseDB();
    bool IsOpen() const { return dbcon != nullptr; }

    // Runs one of our own statements and returns its reader; null when there is no connection or it fails.
    Reader* BasicQuery(Statement statement);

    bool CreateTable(std::string_view table, const std::vector<std::string>& columns,
                     const std::vector<std::string>& types);
    bool InsertInto(std::string_view table, const std::vector<Value>& values);
    bool InsertIntoSingle(std::string_view table, std::string_view column, const Value& value);
    bool InsertIntoSpecific(std::string_view table, const std::vector<std::string>& columns,
                            const std::vector<Value>& values);
    // The selected field ("*": every field) of each row whose condition column compares to value, as text.
    Rows SingleSelectWhere(std::string_view table, std::string_view itemToSelect, std::string_view conditionColumn,
                           std::string_view comparison, const Value& value);

    // What the design tools read back: the tables (names in order, without SQLite's own), a table's columns with
    // their declared types in order, and all its rows in the order they were inserted.
    std::vector<std::string> TableNames();
    std::optional<std::vector<std::pair<std::string, std::string>>> ColumnsOf(std::string_view table);
    Reader* SelectAll(std::string_view table);

    // Letters, digits and "_", not starting with a digit nor with SQLite's reserved "sqlite_".
    static bool IsPlainIdentifier(std::string_view name);
    // A name without folders: no "/", "\\", ":" or NUL, and neither "." nor "..".
    static bool IsPlainFileName(std::string_view name);
    static bool IsColumnType(std::string_view type);
    static bool IsOperator(std::string_view comparison);

    // What went wrong in the last operation ("" when it went well), for tools to show.
    const std::string& LastError() const { return lastError; }
    const std::string& ConnectionString() const { return connection; }
    // The open SQLite connection (tests watch what it runs).
    sqlite3* Connection() const { return dbcon; }

private:
    std::filesystem::path Folder() const;
    bool Complain(std::string_view operation, std::string message);
    bool Refuse(std::string_view operation, std::string_view what, std::string_view text);
    bool Fail(std::string_view operation);
    // Prepares and binds the statement in the last-command slot, closing the previous one.
    bool Prepare(std::string_view operation, const std::string& sql, const std::vector<Value>& values);
    bool Execute(std::string_view operation, const std::string& sql, const std::vector<Value>& values);
    void DisposeCommand();

    std::filesystem::path dataFolder;
    std::string lastError;
    std::string connection;
    sqlite3* dbcon = nullptr;
    sqlite3_stmt* dbcmd = nullptr;
    Reader reader;
};
