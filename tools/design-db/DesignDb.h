#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "common/ToolRun.h"

// design-db: the design tables of data/Database as a SQLite database the level designers can query and edit,
// and back again.
//
//   design-db build  --db FILE [--data DIR]          a table per design table, rows in table order
//   design-db check  --db FILE [--data DIR]          every difference from the JSON, by table, row and column
//   design-db export --db FILE [--out DIR] [--data DIR]   the tables back as the game's JSON (DIR: DIR/Database)
//   design-db select --db FILE TABLE COLUMN WHERE_COLUMN OPERATOR VALUE
//
// Exit status: 0 done (check: no differences), 1 bad data (a broken table, a difference, a missing database),
// 2 a usage error (an unknown command, a missing or malformed argument).
namespace designdb {

using tools::EXIT_BAD_DATA;
using tools::EXIT_OK;
using tools::EXIT_USAGE;

// args[0] is the program's name. Results go to out, errors to err.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace designdb
