/*
 * Carries the game's design tables between JSON files and a SQLite database, compares the two, and
 * prints single queries. Run parses the command line into Options and hands them to one command.
 * JSON is read into Tables of typed cells, and database rows into DbCells that keep the type
 * SQLite stored, which ToCell then turns into the same typed cells. Both sides are held to the
 * layout of the table's name, so a column's position means the same everywhere. Problems are
 * mostly gathered in lists and printed together, so one run shows as many as it can.
 */
#include "design-db/DesignDb.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "common/ToolRun.h"
#include "design-db/DesignTables.h"
#include "engine/platform/DiskFile.h"
#include "engine/platform/Invariant.h"
#include "generation/dbAccess.h"

namespace designdb {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// One cell of a design table, of its column's kind.
struct Cell {
    // Only the field of the column's kind is filled. The cell does not know its kind, so whoever
    // reads it must bring the column along.
    std::int64_t integer = 0;
    double real = 0.0;
    std::string text;
};

// rows[r][c] belongs to layout.columns[c], and a row has as many cells as the layout has columns.
// The code below indexes by that without checking.
struct Table {
    Layout layout;
    std::vector<std::vector<Cell>> rows;
};

// Gives the text as a JSON string, with its quotes and with control characters escaped, so odd
// input stays on one line of a message. A plain dump would throw on bad UTF-8.
std::string Quote(std::string_view text) {
    // Texts from a broken file may not be UTF-8; they are shown with the bad bytes replaced.
    return json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Rows count from 0 in the code and from 1 in messages: index 0 is shown as row 1.
std::string Where(const Table& table, std::size_t row, const Column& column) {
    return "table " + table.layout.name + ", row " + std::to_string(row + 1) + ", column " + std::string(column.name);
}

// ---- the JSON side ----

bool ReadJsonCell(const json& value, Kind kind, Cell& cell) {
    switch (kind) {
        case Kind::INTEGER:
            // True for signed and unsigned whole numbers, but not for 3.0, which JSON reads as a
            // floating-point number.
            if (!value.is_number_integer()) return false;
            // Has to come before the conversion below. 18446744073709551615 is read as unsigned
            // and would turn into -1 as a signed 64-bit number, which the range test would then
            // let through.
            if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max()) {
                return false;
            }
            cell.integer = value.get<std::int64_t>();
            return cell.integer >= std::numeric_limits<std::int32_t>::min() &&
                   cell.integer <= std::numeric_limits<std::int32_t>::max();
        case Kind::FLOAT:
            // Whole numbers are welcome in a FLOAT column: 3 is read as 3.0.
            if (!value.is_number()) return false;
            cell.real = value.get<double>();
            return true;
        case Kind::TEXT:
            if (!value.is_string()) return false;
            cell.text = value.get<std::string>();
            return true;
    }
    return false;
}

// A table file exactly as the game expects it: {"values": [rows]}, each row holding every column of the
// table's layout with its kind of value and nothing else.
std::optional<Table> ReadJsonTable(const fs::path& file, std::vector<std::string>& errors) {
    const std::string where = file.string();
    // The file name without its extension is the table's name, and it alone chooses the layout the
    // rows are held to.
    std::optional<Layout> layout = LayoutOf(file.stem().string());
    if (!layout) {
        errors.push_back(where + ": " + file.stem().string() + " is no design table");
        return std::nullopt;
    }
    const engine::DiskFile::ReadResult read = engine::DiskFile::Read(file);
    if (!read.Ok()) {
        errors.push_back(where + ": cannot be read");
        return std::nullopt;
    }
    json document;
    try {
        document = json::parse(read.data);
    } catch (const json::parse_error& e) {
        errors.push_back(where + ": not JSON (" + e.what() + ")");
        return std::nullopt;
    }
    // The order of the tests matters: size and contains come before the [] lookup, which on a
    // missing key would add an empty entry to the document.
    if (!document.is_object() || document.size() != 1 || !document.contains("values") || !document["values"].is_array()) {
        errors.push_back(where + ": expected one object {\"values\": [rows]}");
        return std::nullopt;
    }
    Table table{*layout, {}};
    // The error list is shared by all the files of the folder, so this table is judged by whether
    // the list grew and not by whether it is empty.
    const std::size_t before = errors.size();
    const json& rows = document["values"];
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string rowWhere = where + ": row " + std::to_string(r + 1);
        if (!rows[r].is_object()) {
            errors.push_back(rowWhere + ": not an object");
            // A bad row is skipped and the rest still checked, so that one run names every bad row
            // of the file.
            continue;
        }
        // The row starts with a default cell for each column. A cell that fails to read keeps its
        // default, which does no harm because a table with errors is not returned.
        std::vector<Cell>& cells = table.rows.emplace_back(layout->columns.size());
        for (std::size_t c = 0; c < layout->columns.size(); ++c) {
            const Column& column = layout->columns[c];
            const auto found = rows[r].find(std::string(column.name));
            if (found == rows[r].end()) {
                errors.push_back(rowWhere + ": column " + std::string(column.name) + " is missing");
            } else if (!ReadJsonCell(*found, column.kind, cells[c])) {
                errors.push_back(rowWhere + ": column " + std::string(column.name) + ": expected " +
                                 std::string(KindName(column.kind)) +
                                 (column.kind == Kind::INTEGER ? " of 32 bits" : "") + ", found " + found->dump());
            }
        }
        // The loop above finds columns that are missing; this one goes the other way and finds
        // keys the layout does not have, such as a misspelt name.
        for (const auto& [key, value] : rows[r].items()) {
            const bool known = std::any_of(layout->columns.begin(), layout->columns.end(),
                                           [&](const Column& column) { return column.name == key; });
            if (!known) errors.push_back(rowWhere + ": unknown column " + Quote(key));
        }
    }
    if (errors.size() != before) return std::nullopt;
    return table;
}

// Every table file of the folder, in name order.
std::optional<std::vector<Table>> ReadJsonTables(const fs::path& folder, std::ostream& err) {
    std::error_code ec;
    // With an error code given, a path that cannot be examined counts as no folder instead of
    // throwing.
    if (!fs::is_directory(folder, ec)) {
        err << "design-db: " << folder.string() << ": no such folder of design tables\n";
        return std::nullopt;
    }
    std::vector<fs::path> files;
    // If the folder cannot be opened, the loop has nothing to go through and ec is reported
    // further down. Subfolders are not entered.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // A folder is listed in no fixed order. Sorting gives the tables and the messages the same
    // order on every run.
    std::sort(files.begin(), files.end());
    std::vector<std::string> errors;
    std::vector<Table> tables;
    // Goes on after a bad file, so the errors of all the files come out together.
    for (const fs::path& file : files) {
        if (std::optional<Table> table = ReadJsonTable(file, errors)) tables.push_back(std::move(*table));
    }
    if (ec) errors.push_back(folder.string() + ": " + ec.message());
    for (const std::string& error : errors) err << "design-db: " << error << "\n";
    // One bad table holds back the whole set, so no command works on a part of it. A folder
    // without table files is no error and gives an empty list.
    if (!errors.empty()) return std::nullopt;
    return tables;
}

// The game's own form of a table: one row a line, columns in the layout's order, numbers in their shortest
// exact text, so a table that goes through the database and back is the same file, byte for byte.
std::string FormatTable(const Table& table) {
    // Builds the text by hand, since a JSON library would pick its own line breaks. A table
    // without rows becomes {"values":[ and ]} on two lines.
    std::string text = "{\"values\":[\n";
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        text += "{";
        for (std::size_t c = 0; c < table.layout.columns.size(); ++c) {
            const Column& column = table.layout.columns[c];
            const Cell& cell = table.rows[r][c];
            // Column names are written unescaped, so a layout's names must hold no quotes or
            // backslashes.
            text += (c == 0 ? "\"" : ",\"") + std::string(column.name) + "\":";
            switch (column.kind) {
                case Kind::INTEGER: text += std::to_string(cell.integer); break;
                // Narrowed to a float before it is printed: the double 0.1 and the float nearest
                // to it then give the same text, and not one of them a long tail of digits.
                case Kind::FLOAT: text += engine::Invariant::FormatFloat(static_cast<float>(cell.real)); break;
                // dump throws on bad UTF-8; the texts that reach this point have passed ToCell,
                // which refuses those.
                case Kind::TEXT: text += json(cell.text).dump(); break;
            }
        }
        // JSON allows no comma after the last row.
        text += r + 1 < table.rows.size() ? "},\n" : "}\n";
    }
    text += "]}\n";
    return text;
}

// ---- the database side ----

struct DbCell {
    // A SQLite column can hold values of other types than it declares, so each stored value
    // carries its own type, unlike Cell.
    dbAccess::Reader::FieldType type = dbAccess::Reader::FieldType::NULL_VALUE;
    std::int64_t integer = 0;
    double real = 0.0;
    std::string text;
};

std::string Describe(const DbCell& cell) {
    using T = dbAccess::Reader::FieldType;
    switch (cell.type) {
        case T::NULL_VALUE: return "NULL";
        case T::INTEGER: return std::to_string(cell.integer);
        case T::REAL: return engine::Invariant::FormatDouble(cell.real);
        case T::TEXT: return Quote(cell.text);
        // A blob's bytes are held in text as well. Their number is shown instead of the bytes,
        // which need not be readable.
        case T::BLOB: return "a blob of " + std::to_string(cell.text.size()) + " bytes";
    }
    return "?";
}

std::string Describe(const Cell& cell, Kind kind) {
    switch (kind) {
        case Kind::INTEGER: return std::to_string(cell.integer);
        // Shown as the float that SameValue compares, so the message does not display digits that
        // played no part in the comparison.
        case Kind::FLOAT: return engine::Invariant::FormatFloat(static_cast<float>(cell.real));
        case Kind::TEXT: return Quote(cell.text);
    }
    return "?";
}

// A database cell as the game would read it from the JSON, when it can be one.
bool ToCell(const DbCell& from, Kind kind, Cell& cell) {
    using T = dbAccess::Reader::FieldType;
    switch (kind) {
        case Kind::INTEGER:
            // Filled in before the type and range are tested, so the cell means something only
            // when the result is true. NULL, text and numbers such as 1.5 or 3000000000 are
            // refused.
            cell.integer = from.integer;
            return from.type == T::INTEGER && from.integer >= std::numeric_limits<std::int32_t>::min() &&
                   from.integer <= std::numeric_limits<std::int32_t>::max();
        case Kind::FLOAT:
            // A whole number stored as INTEGER is accepted and widened: 2 becomes 2.0, just as the
            // JSON side reads a 2.
            if (from.type != T::REAL && from.type != T::INTEGER) return false;
            cell.real = from.type == T::REAL ? from.real : static_cast<double>(from.integer);
            // Tested after narrowing: 1e300 is finite as a double but not as a float, and JSON has
            // no way to write infinity.
            return std::isfinite(static_cast<float>(cell.real));
        case Kind::TEXT:
            if (from.type != T::TEXT) return false;
            cell.text = from.text;
            // dump serves here as the UTF-8 test: it throws a type_error on bad bytes, and its
            // result is thrown away.
            try {
                (void)json(cell.text).dump();  // the JSON must stay UTF-8
            } catch (const json::type_error&) {
                return false;
            }
            return true;
    }
    return false;
}

// Both cells must have been filled for this kind; the other fields hold defaults and would compare
// equal. Texts must match byte for byte, so upper and lower case differ.
bool SameValue(const Cell& a, const Cell& b, Kind kind) {
    switch (kind) {
        case Kind::INTEGER: return a.integer == b.integer;
        // The game keeps these as 32-bit floats: two texts of one float are one value.
        case Kind::FLOAT: return static_cast<float>(a.real) == static_cast<float>(b.real);
        case Kind::TEXT: return a.text == b.text;
    }
    return false;
}

// Two columns A and B come out as "(A type, B type)", and an empty list as "()".
std::string ColumnList(const std::vector<std::pair<std::string, std::string>>& columns) {
    std::string text;
    for (const auto& [name, type] : columns) text += (text.empty() ? "" : ", ") + name + " " + type;
    return "(" + text + ")";
}

// Uses SqlType just as Build does when it creates the tables. Callers compare the lists whole, so
// names, types and order must all agree.
std::vector<std::pair<std::string, std::string>> ExpectedColumns(const Layout& layout) {
    std::vector<std::pair<std::string, std::string>> columns;
    for (const Column& column : layout.columns) columns.emplace_back(column.name, SqlType(column.kind));
    return columns;
}

// The rows of a table as stored, in the order they were added; none (with the error) when it cannot be read.
std::optional<std::vector<std::vector<DbCell>>> ReadDbRows(dbAccess& db, const std::string& table,
                                                           std::vector<std::string>& errors) {
    // The reader comes from db and is not freed here; null means that the query itself failed,
    // with the reason in LastError.
    dbAccess::Reader* reader = db.SelectAll(table);
    if (reader == nullptr) {
        errors.push_back("table " + table + ": " + db.LastError());
        return std::nullopt;
    }
    std::vector<std::vector<DbCell>> rows;
    // Read also ends the loop when a row cannot be fetched, so HasError is asked afterwards.
    // Without that, a table cut short would pass for a complete one.
    while (reader->Read()) {
        std::vector<DbCell>& row = rows.emplace_back(static_cast<std::size_t>(reader->FieldCount()));
        for (int f = 0; f < reader->FieldCount(); ++f) {
            DbCell& cell = row[static_cast<std::size_t>(f)];
            // All three values are fetched whatever the type is; the type decides which of them
            // later code looks at.
            cell.type = reader->GetFieldType(f);
            cell.integer = reader->GetInt64(f);
            cell.real = reader->GetDouble(f);
            cell.text = reader->GetString(f);
        }
    }
    if (reader->HasError()) {
        errors.push_back("table " + table + ": reading its rows failed");
        return std::nullopt;
    }
    return rows;
}

// The database of --db: the folder is where the database lives and the name must be a plain file name.
struct DbFile {
    // Kept in two parts because dbAccess takes the folder when it is constructed and the file's
    // name when it is opened.
    fs::path folder;
    std::string name;
    fs::path Path() const { return folder / name; }
};

std::optional<DbFile> SplitDbPath(const std::string& path, std::ostream& err) {
    const fs::path given(path);
    DbFile file{given.parent_path(), given.filename().string()};
    // A bare name such as design.db has no parent path and means the current folder.
    if (file.folder.empty()) file.folder = ".";
    if (!dbAccess::IsPlainFileName(file.name)) {
        err << "design-db: --db " << Quote(path) << " does not name a database file\n";
        return std::nullopt;
    }
    return file;
}

bool OpenExisting(dbAccess& db, const DbFile& file, std::ostream& err) {
    std::error_code ec;
    // Build relies on OpenDB making a missing file. The commands that only read must not, or a
    // mistyped path would leave an empty database behind, so the file is looked for first.
    if (!fs::is_regular_file(file.Path(), ec)) {
        err << "design-db: no design database at " << file.Path().string() << " (make one with build)\n";
        return false;
    }
    if (!db.OpenDB(file.name)) {
        err << "design-db: " << file.Path().string() << ": " << db.LastError() << "\n";
        return false;
    }
    // A file that is not a database only shows when it is first read.
    db.TableNames();
    // The list of names is not used here. The call makes SQLite read the file, and LastError tells
    // whether that worked.
    if (!db.LastError().empty()) {
        err << "design-db: " << file.Path().string() << ": " << db.LastError() << "\n";
        return false;
    }
    return true;
}

// ---- the commands ----

struct Options {
    // Stands unless --data is given. One Options serves all the commands, each filling in the
    // fields it has arguments for.
    std::string dataDir = GROMBLE_DEFAULT_DATA_DIR;
    std::string db;
    std::string outDir;
    std::string table, column, whereColumn, comparison, value;
};

// Build and Check read their tables here, and Export writes here when no --out is given.
fs::path TablesFolder(const Options& options) { return fs::path(options.dataDir) / "Database"; }

int Build(const Options& options, std::ostream& out, std::ostream& err) {
    const std::optional<DbFile> target = SplitDbPath(options.db, err);
    if (!target) return EXIT_USAGE;
    // Read in full before anything on disk is touched: bad JSON ends the command with the old
    // database and its folder as they were.
    const std::optional<std::vector<Table>> tables = ReadJsonTables(TablesFolder(options), err);
    if (!tables) return EXIT_BAD_DATA;

    // Built beside the old database and moved over it at the end, so a failed build leaves the old one whole.
    const DbFile building{target->folder, target->name + ".building"};
    std::error_code ec;
    fs::create_directories(target->folder, ec);
    // A file left by an interrupted build would still hold its tables and get in the way of
    // creating them. A file that is not there is no error.
    fs::remove(building.Path(), ec);
    std::size_t rowCount = 0;
    {
        // The inner scope ends db before the rename below, so the file is not moved while it is
        // still in use.
        dbAccess db(building.folder);
        if (!db.OpenDB(building.name)) {
            err << "design-db: " << building.Path().string() << ": " << db.LastError() << "\n";
            return EXIT_BAD_DATA;
        }
        // One transaction around all the tables. Without it SQLite would commit every insert on
        // its own, which is far slower.
        bool ok = db.BasicQuery("BEGIN") != nullptr;
        for (const Table& table : *tables) {
            std::vector<std::string> names, types;
            for (const Column& column : table.layout.columns) {
                names.emplace_back(column.name);
                types.emplace_back(SqlType(column.kind));
            }
            // After a first failure, "ok &&" keeps any further statement from running, so
            // LastError still holds the reason when it is printed below.
            ok = ok && db.CreateTable(table.layout.name, names, types);
            for (const std::vector<Cell>& row : table.rows) {
                std::vector<dbAccess::Value> values;
                // Values go in by position, in the same column order the table was created with.
                for (std::size_t c = 0; c < row.size(); ++c) {
                    switch (table.layout.columns[c].kind) {
                        case Kind::INTEGER: values.emplace_back(row[c].integer); break;
                        // Stored as the full double. Check and Export narrow it to a float, so the
                        // extra digits make no difference to them.
                        case Kind::FLOAT: values.emplace_back(row[c].real); break;
                        case Kind::TEXT: values.emplace_back(row[c].text); break;
                    }
                }
                ok = ok && db.InsertInto(table.layout.name, values);
            }
            if (!ok) {
                err << "design-db: table " << table.layout.name << ": " << db.LastError() << "\n";
                break;
            }
            rowCount += table.rows.size();
        }
        ok = ok && db.BasicQuery("COMMIT") != nullptr;
        if (!ok) {
            // Closed before the file is removed, since some systems refuse to delete an open file.
            db.CloseDB();
            fs::remove(building.Path(), ec);
            return EXIT_BAD_DATA;
        }
    }
    // Replaces an existing database in one step. A successful rename also clears ec, so what the
    // earlier calls left in it does not count.
    fs::rename(building.Path(), target->Path(), ec);
    if (ec) {
        err << "design-db: cannot move the new database to " << target->Path().string() << ": " << ec.message() << "\n";
        return EXIT_BAD_DATA;
    }
    out << "built " << target->Path().string() << ": " << tables->size() << " tables, " << rowCount << " rows\n";
    return EXIT_OK;
}

// Each difference between a JSON table and its database table, by row and column.
void CompareTable(dbAccess& db, const Table& table, std::vector<std::string>& differences) {
    // Asked for before the rows, because cells are matched by position: with other columns or
    // another order every cell comparison would be meaningless, so a mismatch is reported once and
    // the rows are left alone.
    const std::optional<std::vector<std::pair<std::string, std::string>>> columns = db.ColumnsOf(table.layout.name);
    const auto expected = ExpectedColumns(table.layout);
    if (!columns) {
        differences.push_back("table " + table.layout.name + ": " + db.LastError());
        return;
    }
    if (*columns != expected) {
        differences.push_back("table " + table.layout.name + ": the database's columns are " + ColumnList(*columns) +
                              ", the game's are " + ColumnList(expected));
        return;
    }
    // A read error lands in the list of differences, so the table cannot pass as equal.
    const auto rows = ReadDbRows(db, table.layout.name, differences);
    if (!rows) return;
    // Rows are matched by position, not by a key. With 5 rows in the JSON and 7 in the database,
    // rows 1 to 5 are compared and 6 and 7 reported as extra; a row put in at the top shifts all
    // those after it.
    const std::size_t common = std::min(rows->size(), table.rows.size());
    for (std::size_t r = 0; r < common; ++r) {
        for (std::size_t c = 0; c < table.layout.columns.size(); ++c) {
            const Column& column = table.layout.columns[c];
            const DbCell& stored = (*rows)[r][c];
            Cell read;
            // A stored value that cannot be of the column's kind counts as a difference too;
            // SameValue is reached only once read has been filled.
            if (!ToCell(stored, column.kind, read) || !SameValue(read, table.rows[r][c], column.kind)) {
                differences.push_back(Where(table, r, column) + ": JSON " + Describe(table.rows[r][c], column.kind) +
                                      ", database " + Describe(stored));
            }
        }
    }
    for (std::size_t r = common; r < table.rows.size(); ++r) {
        differences.push_back("table " + table.layout.name + ", row " + std::to_string(r + 1) +
                              ": missing from the database");
    }
    for (std::size_t r = common; r < rows->size(); ++r) {
        differences.push_back("table " + table.layout.name + ", row " + std::to_string(r + 1) +
                              ": only in the database");
    }
}

// Differences are this command's result and go to out, while trouble with the input goes to err.
// Either way the status is EXIT_BAD_DATA, so a script can rely on the status alone.
int Check(const Options& options, std::ostream& out, std::ostream& err) {
    const std::optional<DbFile> file = SplitDbPath(options.db, err);
    if (!file) return EXIT_USAGE;
    const std::optional<std::vector<Table>> tables = ReadJsonTables(TablesFolder(options), err);
    if (!tables) return EXIT_BAD_DATA;
    dbAccess db(file->folder);
    if (!OpenExisting(db, *file, err)) return EXIT_BAD_DATA;

    const std::vector<std::string> stored = db.TableNames();
    // The set answers lookups; the vector keeps the database's order for the second loop.
    const std::set<std::string> storedSet(stored.begin(), stored.end());
    std::vector<std::string> differences;
    std::set<std::string> inJson;
    std::size_t rowCount = 0;
    for (const Table& table : *tables) {
        inJson.insert(table.layout.name);
        rowCount += table.rows.size();
        if (!storedSet.contains(table.layout.name)) {
            differences.push_back("table " + table.layout.name + ": missing from the database");
            continue;
        }
        CompareTable(db, table, differences);
    }
    // The other direction: tables the database has and the JSON folder does not.
    for (const std::string& name : stored) {
        if (!inJson.contains(name)) differences.push_back("table " + name + ": only in the database");
    }
    for (const std::string& difference : differences) out << difference << "\n";
    if (!differences.empty()) {
        out << differences.size() << (differences.size() == 1 ? " difference\n" : " differences\n");
        return EXIT_BAD_DATA;
    }
    // The count is taken from the JSON side. With no differences found, the database has just as
    // many rows.
    out << "check passed: " << tables->size() << " tables, " << rowCount << " rows match\n";
    return EXIT_OK;
}

int Export(const Options& options, std::ostream& out, std::ostream& err) {
    const std::optional<DbFile> file = SplitDbPath(options.db, err);
    if (!file) return EXIT_USAGE;
    dbAccess db(file->folder);
    if (!OpenExisting(db, *file, err)) return EXIT_BAD_DATA;

    // Every table is turned into its text before any file is written, so bad data writes nothing.
    std::vector<std::string> errors;
    std::vector<Table> tables;
    for (const std::string& name : db.TableNames()) {
        // A table the game has no layout for is an error and is not passed over, since leaving it
        // out would lose its data without a word.
        std::optional<Layout> layout = LayoutOf(name);
        if (!layout) {
            errors.push_back("table " + name + ": is no design table");
            continue;
        }
        const auto columns = db.ColumnsOf(name);
        const auto expected = ExpectedColumns(*layout);
        // columns is tested first because the comparison reads through it.
        if (!columns || *columns != expected) {
            errors.push_back("table " + name + ": the database's columns are " +
                             (columns ? ColumnList(*columns) : "unreadable") + ", the game's are " +
                             ColumnList(expected));
            continue;
        }
        const auto rows = ReadDbRows(db, name, errors);
        if (!rows) continue;
        // The reference holds until the next table is added, which happens in the next round of
        // the loop.
        Table& table = tables.emplace_back(Table{*layout, {}});
        for (std::size_t r = 0; r < rows->size(); ++r) {
            std::vector<Cell>& cells = table.rows.emplace_back(layout->columns.size());
            for (std::size_t c = 0; c < layout->columns.size(); ++c) {
                const Column& column = layout->columns[c];
                // Goes on after a bad cell so that all of them are listed; the half-filled table
                // is dropped when the errors are checked below.
                if (!ToCell((*rows)[r][c], column.kind, cells[c])) {
                    errors.push_back(Where(table, r, column) + ": the database holds " + Describe((*rows)[r][c]) +
                                     ", not " + std::string(KindName(column.kind)) +
                                     (column.kind == Kind::INTEGER ? " of 32 bits" : ""));
                }
            }
        }
    }
    for (const std::string& error : errors) err << "design-db: " << error << "\n";
    if (!errors.empty()) return EXIT_BAD_DATA;

    // Without --out the export goes over the very files that Build and Check read.
    const fs::path folder = options.outDir.empty() ? TablesFolder(options) : fs::path(options.outDir);
    for (const Table& table : tables) {
        const fs::path target = folder / (table.layout.name + ".json");
        // Each file is replaced whole or not at all. The set is not one unit: files already
        // written stay when a later one fails.
        if (!engine::DiskFile::WriteAtomically(target, FormatTable(table))) {
            err << "design-db: cannot write " << target.string() << "\n";
            return EXIT_BAD_DATA;
        }
    }
    out << "exported " << tables.size() << " tables to " << folder.string() << "\n";
    return EXIT_OK;
}

// The checks run before the database is opened, so a wrong argument gives EXIT_USAGE even when the
// file does not exist.
int Select(const Options& options, std::ostream& out, std::ostream& err) {
    // Every name is checked here too, so the message can say which argument is wrong.
    auto refuse = [&](const char* what, const std::string& text) {
        err << "design-db: select: " << what << " " << Quote(text) << " is not allowed\n";
        return EXIT_USAGE;
    };
    if (!dbAccess::IsPlainIdentifier(options.table)) return refuse("TABLE", options.table);
    // The star is no identifier and has to be let through by itself; only COLUMN may be one.
    if (options.column != "*" && !dbAccess::IsPlainIdentifier(options.column)) return refuse("COLUMN", options.column);
    if (!dbAccess::IsPlainIdentifier(options.whereColumn)) return refuse("WHERE_COLUMN", options.whereColumn);
    if (!dbAccess::IsOperator(options.comparison)) return refuse("OPERATOR", options.comparison);
    const std::optional<DbFile> file = SplitDbPath(options.db, err);
    if (!file) return EXIT_USAGE;
    dbAccess db(file->folder);
    if (!OpenExisting(db, *file, err)) return EXIT_BAD_DATA;

    const dbAccess::Rows rows =
        db.SingleSelectWhere(options.table, options.column, options.whereColumn, options.comparison, options.value);
    // No matching rows and a failed query can both leave rows empty, and LastError tells them
    // apart. A query that matches nothing prints nothing and succeeds.
    if (!db.LastError().empty()) {
        err << "design-db: select: " << db.LastError() << "\n";
        return EXIT_BAD_DATA;
    }
    for (const std::vector<std::string>& row : rows) {
        // One line a row with tabs between the fields; the values are written as they are, without
        // quoting.
        for (std::size_t f = 0; f < row.size(); ++f) out << (f == 0 ? "" : "\t") << row[f];
        out << "\n";
    }
    return EXIT_OK;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // The parser keeps references to these two and writes into them during Parse, so they must
    // live as long as app and be read after parsing.
    Options options;
    bool log = false;
    CLI::App app("The design tables as a SQLite database, and back", args.empty() ? "design-db" : args[0]);
    // Exactly one command must be given; the last lines of this function depend on it.
    app.require_subcommand(1);
    app.add_flag("--log", log, "Print the game's log lines");

    auto withDb = [&](CLI::App* command) {
        command->add_option("--db", options.db, "The database file")->required();
    };
    auto withData = [&](CLI::App* command) {
        command->add_option("--data", options.dataDir, "The game's data folder (its tables are in Database/)")
            ->capture_default_str();
    };
    CLI::App* build = app.add_subcommand("build", "Make the database from the JSON tables");
    withDb(build);
    withData(build);
    CLI::App* check = app.add_subcommand("check", "List every difference between the database and the JSON");
    withDb(check);
    withData(check);
    CLI::App* exporting = app.add_subcommand("export", "Write the database's tables as the game's JSON");
    withDb(exporting);
    withData(exporting);
    exporting->add_option("--out", options.outDir, "Where to write the tables (default: the data's Database/)");
    CLI::App* select = app.add_subcommand("select", "Print a column of the rows that meet a condition");
    withDb(select);
    select->add_option("TABLE", options.table)->required();
    select->add_option("COLUMN", options.column, "A column, or * for all")->required();
    select->add_option("WHERE_COLUMN", options.whereColumn)->required();
    select->add_option("OPERATOR", options.comparison, "= == != <> < <= > >= LIKE, NOT LIKE, GLOB, IS, IS NOT")
        ->required();
    select->add_option("VALUE", options.value)->required();

    // Said here, since the parser would only say that a command is missing.
    const auto commands = app.get_subcommands([](const CLI::App*) { return true; });
    // A missing first argument, or one that starts with a dash, is left to the parser: in
    // "design-db --log build" args[1] is --log, which is no misspelt command.
    const bool known = args.size() < 2 || args[1].starts_with("-") ||
                       std::any_of(commands.begin(), commands.end(),
                                   [&](const CLI::App* command) { return command->get_name() == args[1]; });
    if (!known) {
        err << "design-db: unknown command \"" << args[1] << "\" (build, check, export or select)\n";
        return EXIT_USAGE;
    }
    // Any status ends the run here, be it 0 after help or EXIT_USAGE, before a command touches a
    // file.
    if (const std::optional<int> status = tools::Parse(app, args, out, err)) return *status;
    return tools::WithLog(log, [&] {
        if (build->parsed()) return Build(options, out, err);
        if (check->parsed()) return Check(options, out, err);
        if (exporting->parsed()) return Export(options, out, err);
        // Needs no test: one of the four commands was parsed, and it was none of the three above.
        return Select(options, out, err);
    });
}

}  // namespace designdb
