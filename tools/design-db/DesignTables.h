#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The columns of each design table under "Database/", as the game reads them: every table's file name is its
// table name in the design database, and its columns keep their order and their kind of value.
namespace designdb {

enum class Kind { INTEGER, FLOAT, TEXT };

struct Column {
    std::string_view name;
    Kind kind;
};

struct Layout {
    std::string name;  // "Objects", "DifficultyByTime2"
    std::vector<Column> columns;
};

// The layout of a table by name; none for a name that is no design table. "DifficultyByTime" followed by a
// number from 1 (without leading zeros) is one table per experience level, all of one layout.
std::optional<Layout> LayoutOf(std::string_view table);

// The SQL column type a kind is stored as.
std::string_view SqlType(Kind kind);
std::string_view KindName(Kind kind);

}  // namespace designdb
