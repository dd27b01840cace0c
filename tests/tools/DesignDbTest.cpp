/*
 * Tests the design-db tool through its command line: each test builds a SQLite database from the
 * shipped JSON tables, then checks, exports or queries it and compares exit status and printed
 * text. Most steps depend on a build before them, since check, export and select read the database
 * file that build leaves in the fixture's folder. To provoke errors, the tests either change the
 * built database with plain SQL or overwrite one JSON file in a copy of the tables, so the shipped
 * data is only read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "design-db/DesignDb.h"
#include "engine/platform/DiskFile.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"
#include "support/ToolRun.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

namespace fs = std::filesystem;

using Result = gromble::test::ToolResult;

// design-db run in-process on the shipped tables, or on a copy of them the test may break.
class DesignDbTest : public ::testing::Test {
protected:
    Result Run(std::vector<std::string> args) {
        return gromble::test::RunTool(designdb::Run, "design-db", std::move(args));
    }

    std::string Db() const { return (folder.path / "design.db").string(); }
    std::string ShippedData() const { return gromble::test::DataDir(); }

    // A data folder whose Database/ is a copy of the shipped tables.
    fs::path CopyOfTables() {
        const fs::path data = folder.path / "data";
        fs::create_directories(data / "Database");
        for (const auto& entry : fs::directory_iterator(fs::path(ShippedData()) / "Database")) {
            // copy_file throws when the target already exists, so the data folder must be gone
            // before a second copy is made in the same test.
            fs::copy_file(entry.path(), data / "Database" / entry.path().filename());
        }
        return data;
    }

    // Changes the built database behind the tool's back, as a designer's SQL session would.
    void Edit(const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Db().c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        // SQLite allocates the message, so it must be released with sqlite3_free, which accepts
        // the null left by a successful statement.
        sqlite3_free(error);
        sqlite3_close(db);
    }

    gromble::test::TempFolder folder;
};

TEST_F(DesignDbTest, TheShippedTablesGoThroughTheDatabaseAndBackByteForByte) {
    const Result build = Run({"build", "--db", Db(), "--data", ShippedData()});
    ASSERT_EQ(build.status, designdb::EXIT_OK) << build.err;
    EXPECT_THAT(build.out, HasSubstr("13 tables"));

    const Result check = Run({"check", "--db", Db(), "--data", ShippedData()});
    EXPECT_EQ(check.status, designdb::EXIT_OK) << check.out << check.err;
    EXPECT_THAT(check.out, HasSubstr("check passed"));

    const fs::path out = folder.path / "out";
    const Result exported = Run({"export", "--db", Db(), "--out", out.string()});
    ASSERT_EQ(exported.status, designdb::EXIT_OK) << exported.err;
    // The count ties the loop to the 13 tables that build reported; without it, an empty shipped
    // folder would pass with nothing compared.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(ShippedData()) / "Database")) {
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(engine::DiskFile::Read(out / entry.path().filename()).data, engine::DiskFile::Read(entry.path()).data);
        ++files;
    }
    EXPECT_EQ(files, 13);
}

TEST_F(DesignDbTest, CheckNamesEachDifferenceByTableRowAndColumn) {
    struct Case {
        const char* edit;
        const char* difference;
    };
    // Each edit causes exactly one difference. Rows are numbered from 1, as SQLite numbers them in
    // a fresh table, so the row inserted into GroupSegmentType is row 4 after the three shipped
    // ones. A changed cell is reported with both values, text in quotes and numbers without, which
    // is how 0.5 and "half" show a change of type.
    const Case cases[] = {
        {"UPDATE Objects SET Min = 9 WHERE rowid = 2", "table Objects, row 2, column Min: JSON 1, database 9"},
        {"UPDATE Segments SET Name = 'S_9' WHERE rowid = 1", "table Segments, row 1, column Name: JSON \"S_2_01\", database \"S_9\""},
        {"UPDATE CharacterRescueProbability SET Probability = 'half' WHERE rowid = 1",
         "table CharacterRescueProbability, row 1, column Probability: JSON 0.5, database \"half\""},
        {"DELETE FROM GameSetting WHERE rowid = 5", "table GameSetting, row 5: missing from the database"},
        {"INSERT INTO GroupSegmentType VALUES ('1,1')", "table GroupSegmentType, row 4: only in the database"},
        {"CREATE TABLE Extra (a TEXT)", "table Extra: only in the database"},
        {"DROP TABLE UserDeadExperience", "table UserDeadExperience: missing from the database"},
        {"ALTER TABLE DailyReward ADD COLUMN Note TEXT", "table DailyReward: the database's columns are"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        // Building over the last case's database must undo its edit, including an added table or a
        // dropped one; otherwise differences would pile up and the count below would not stay at
        // one.
        ASSERT_EQ(Run({"build", "--db", Db(), "--data", ShippedData()}).status, designdb::EXIT_OK);
        Edit(c.edit);
        const Result check = Run({"check", "--db", Db(), "--data", ShippedData()});
        EXPECT_EQ(check.status, designdb::EXIT_BAD_DATA);
        EXPECT_THAT(check.out, HasSubstr(c.difference));
        // The newline right after the singular word keeps a count such as "11 differences" from
        // matching.
        EXPECT_THAT(check.out, HasSubstr("1 difference\n"));
    }
}

TEST_F(DesignDbTest, BrokenTablesAreNamedAndNothingIsBuilt) {
    struct Case {
        const char* file;
        const char* text;
        const char* error;
    };
    // The cases go from the whole file to a single cell: text that is not JSON, a wrong outer
    // shape, a cell of the wrong type, a missing column, an unknown one. "loop" beside "Loop"
    // shows that column names are matched by case. The last case adds a file instead of replacing
    // one, as a file that belongs to no table is an error too.
    const Case cases[] = {
        {"Objects.json", "{\"values\":[", "Objects.json: not JSON"},
        {"GameSetting.json", "[]", "GameSetting.json: expected one object"},
        {"DailyReward.json", R"({"values":[{"Type":"Medal","AdditionInfo":"","Amount":"100"}]})",
         "DailyReward.json: row 1: column Amount: expected an integer of 32 bits, found \"100\""},
        {"DailyReward.json", R"({"values":[{"Type":"Medal","AdditionInfo":"","Amount":1.5}]})",
         "row 1: column Amount: expected an integer"},
        {"DailyReward.json", R"({"values":[{"Type":"Medal","AdditionInfo":"","Amount":1},{"Type":"Medal","Amount":2}]})",
         "DailyReward.json: row 2: column AdditionInfo is missing"},
        {"GroupSegmentType.json", R"({"values":[{"Loop":"1","loop":"2"}]})", "row 1: unknown column \"loop\""},
        {"DifficultyByTime01.json", R"({"values":[]})", "DifficultyByTime01 is no design table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Starts from good tables again, so that only this case's file is broken and the error
        // found is the one expected.
        fs::remove_all(folder.path / "data");
        const fs::path data = CopyOfTables();
        ASSERT_TRUE(engine::DiskFile::WriteAtomically(data / "Database" / c.file, c.text));
        const Result build = Run({"build", "--db", Db(), "--data", data.string()});
        EXPECT_EQ(build.status, designdb::EXIT_BAD_DATA);
        EXPECT_THAT(build.err, HasSubstr(c.error));
        // All cases share one database path and no build here succeeds, so the file must be absent
        // after each of them.
        EXPECT_FALSE(fs::exists(Db()));
        EXPECT_EQ(Run({"check", "--db", Db(), "--data", data.string()}).status, designdb::EXIT_BAD_DATA);
    }
}

TEST_F(DesignDbTest, ADatabaseThatIsNoneOrHoldsBadCellsIsBadData) {
    // SQLite does not read a file when opening it, so the wrong header only comes to light at the
    // first query, with SQLite's own message.
    ASSERT_TRUE(engine::DiskFile::WriteAtomically(Db(), "this is not a database, only some text long enough"));
    const Result check = Run({"check", "--db", Db(), "--data", ShippedData()});
    EXPECT_EQ(check.status, designdb::EXIT_BAD_DATA);
    EXPECT_THAT(check.err, HasSubstr("design.db: file is not a database"));
    fs::remove(Db());
    EXPECT_THAT(Run({"check", "--db", Db()}).err, HasSubstr("no design database at"));

    // Export writes nothing when any cell cannot be the game's JSON.
    ASSERT_EQ(Run({"build", "--db", Db(), "--data", ShippedData()}).status, designdb::EXIT_OK);
    // An ordinary SQLite column accepts text even when declared as a number, so this edit succeeds
    // and the bad cell is left for export to find.
    Edit("UPDATE ShopCharacter SET UnlockPrice = 'free' WHERE rowid = 3");
    const fs::path out = folder.path / "out";
    const Result exported = Run({"export", "--db", Db(), "--out", out.string()});
    EXPECT_EQ(exported.status, designdb::EXIT_BAD_DATA);
    EXPECT_THAT(exported.err, HasSubstr("table ShopCharacter, row 3, column UnlockPrice: the database holds \"free\""));
    // Not even the output folder may exist, which means that the cells are checked before the
    // first file is written.
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(DesignDbTest, SelectPrintsMatchingRowsAndRefusesArgumentsThatAreNotNames) {
    ASSERT_EQ(Run({"build", "--db", Db(), "--data", ShippedData()}).status, designdb::EXIT_OK);
    // The arguments after the options are the table, the column to print, the column to compare,
    // the operator and the value.
    const Result select = Run({"select", "--db", Db(), "GameSetting", "Value", "ID", "=", "REVIVE_MEDAL_COST"});
    EXPECT_EQ(select.status, designdb::EXIT_OK) << select.err;
    EXPECT_EQ(select.out, "1000\n");
    // Loop is this table's only column, so each printed line is one cell and its commas belong to
    // the text. The third shipped row holds no 3 and is left out.
    const Result all = Run({"select", "--db", Db(), "GroupSegmentType", "*", "Loop", "LIKE", "%3%"});
    EXPECT_EQ(all.out, "1,2,3\n2,3,1,3\n");
    // The value is compared as plain text and equals no ID. Pasted into the statement, its quotes
    // would make the condition true for every row.
    EXPECT_EQ(Run({"select", "--db", Db(), "GameSetting", "Value", "ID", "=", "x' OR '1'='1"}).out, "");
    // A well-formed name that the database lacks is bad data; a malformed name, as in the cases
    // below, is a usage error.
    EXPECT_EQ(Run({"select", "--db", Db(), "NoSuchTable", "Value", "ID", "=", "x"}).status, designdb::EXIT_BAD_DATA);

    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Each error text names the argument at fault. The last path ends in a slash, so it has no
    // file name.
    const std::vector<Case> usage = {
        {{"select", "--db", Db(), "GameSetting; DROP TABLE GameSetting", "Value", "ID", "=", "x"}, "TABLE"},
        {{"select", "--db", Db(), "GameSetting", "Value FROM GameSetting --", "ID", "=", "x"}, "COLUMN"},
        {{"select", "--db", Db(), "GameSetting", "Value", "ID", "= 1 OR 1", "x"}, "OPERATOR"},
        {{"select", "--db", Db(), "GameSetting", "Value", "ID", "="}, "VALUE"},
        {{}, "A subcommand is required"},
        {{"rebuild", "--db", Db()}, "rebuild"},
        {{"build"}, "--db is required"},
        {{"build", "--db", (folder.path / "sub/").string()}, "does not name a database file"},
    };
    for (const Case& c : usage) {
        SCOPED_TRACE(c.error);
        const Result result = Run(c.args);
        EXPECT_EQ(result.status, designdb::EXIT_USAGE);
        EXPECT_THAT(result.err, HasSubstr(c.error));
    }
    // The same query still finds its row, so the refused DROP TABLE above never ran.
    EXPECT_EQ(Run({"select", "--db", Db(), "GameSetting", "Value", "ID", "=", "REVIVE_MEDAL_COST"}).out, "1000\n");
    EXPECT_EQ(Run({"--help"}).status, designdb::EXIT_OK);
}

}  // namespace
