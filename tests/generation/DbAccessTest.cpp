/*
 * Drives dbAccess against real SQLite files in a temporary folder and checks what it accepts, what
 * it refuses and what it leaves on disk. Most tests begin with OpenHeroes, which builds a two-row
 * table through the class's own calls, and read the results back as rows of strings. A failure is
 * judged by the returned value, by LastError or the captured log, and often by the number of rows
 * afterwards. Seed files come from a memory store that SetUp installs before the test body runs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/platform/DiskFile.h"
#include "engine/platform/Prefs.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/Resources.h"
#include "generation/dbAccess.h"
#include "support/CapturedLog.h"
#include "support/TempFolder.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

namespace fs = std::filesystem;
using Rows = dbAccess::Rows;

// No text from outside can become a statement: only literals convert.
static_assert(!std::is_convertible_v<std::string, dbAccess::Statement>);
// An lvalue is checked as well as the temporary above, because a constructor can accept one and
// not the other.
static_assert(!std::is_convertible_v<const std::string&, dbAccess::Statement>);

// A database in a folder of the test's own, with a table of heroes, seed resources in memory and the log caught.
class DbAccessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The resource registry is static, so what an earlier test left in it is cleared before
        // this test's store goes in.
        engine::Resources::ResetForTests();
        store = engine::ResourceStore::InMemory();
        engine::Resources::UseStore(store);
    }
    void TearDown() override { engine::Resources::ResetForTests(); }

    // Returns void because an ASSERT returns from the function it stands in: a failure ends this
    // helper, and the calling test goes on with its next line.
    void OpenHeroes() {
        ASSERT_TRUE(db.OpenDB("design.db"));
        ASSERT_TRUE(db.CreateTable("Heroes", {"Name", "Price", "Speed"}, {"TEXT", "INTEGER", "REAL"}));
        // Values follow the column order of CreateTable. 1.5 and 2.25 are exact in binary, so
        // their text can be compared without rounding.
        ASSERT_TRUE(db.InsertInto("Heroes", {std::string("Commando"), std::int64_t{0}, 1.5}));
        ASSERT_TRUE(db.InsertInto("Heroes", {std::string("Jedi"), std::int64_t{5000}, 2.25}));
    }

    // How many statements the connection starts while f runs.
    int StatementsRunBy(const std::function<void()>& f) {
        int count = 0;
        // SQLITE_TRACE_STMT fires when a prepared statement starts to run, so one that is prepared
        // and never stepped adds nothing to the count.
        sqlite3_trace_v2(
            db.Connection(), SQLITE_TRACE_STMT,
            [](unsigned, void* context, void*, void*) {
                // The lambda captures nothing, since SQLite takes a plain function pointer; the
                // counter travels through the context pointer instead.
                ++*static_cast<int*>(context);
                return 0;
            },
            &count);
        f();
        // The trace has to come off before count goes out of scope, or the connection would keep a
        // pointer into a finished stack frame.
        sqlite3_trace_v2(db.Connection(), 0, nullptr, nullptr);
        return count;
    }

    // Rowids that SQLite hands out in a new table start at 1, so the condition holds for every row
    // the tests insert.
    Rows AllHeroes() { return db.SingleSelectWhere("Heroes", "*", "rowid", ">", std::int64_t{0}); }

    gromble::test::TempFolder folder;
    gromble::test::CapturedLog log;
    // Kept as a member so that a test can still add seeds after SetUp has installed the store.
    std::shared_ptr<engine::ResourceStore> store;
    // Declared after folder because members are built in order and destroyed in reverse: the path
    // exists before db takes it, and db goes before the folder does.
    dbAccess db{folder.path};
};

TEST_F(DbAccessTest, CreatesInsertsAndSelectsThroughEveryForm) {
    OpenHeroes();
    EXPECT_TRUE(db.InsertIntoSingle("Heroes", "Name", std::string("Agent")));
    // The columns are named out of table order, and values pair with them by position: 3.0 goes to
    // Speed and RoboCop to Name.
    EXPECT_TRUE(db.InsertIntoSpecific("Heroes", {"Speed", "Name"}, {3.0, std::string("RoboCop")}));

    // Agent and RoboCop have no Price. In SQL NULL >= 0 is not true, so they drop out even though
    // the bound is zero.
    EXPECT_THAT(db.SingleSelectWhere("Heroes", "Name", "Price", ">=", std::int64_t{0}),
                ElementsAre(ElementsAre("Commando"), ElementsAre("Jedi")));
    // A text compared with a numeric column is taken as a number, as a designer typing 100 would expect.
    EXPECT_THAT(db.SingleSelectWhere("Heroes", "Name", "Price", ">", std::string("100")), ElementsAre(ElementsAre("Jedi")));
    // NULL reads as an empty string, and a REAL keeps its decimal point: 3.0 comes back as 3.0 and
    // not as 3.
    EXPECT_THAT(AllHeroes(), ElementsAre(ElementsAre("Commando", "0", "1.5"), ElementsAre("Jedi", "5000", "2.25"),
                                         ElementsAre("Agent", "", ""), ElementsAre("RoboCop", "", "3.0")));
    EXPECT_THAT(db.SingleSelectWhere("Heroes", "Name", "Name", "LIKE", std::string("R%")), ElementsAre(ElementsAre("RoboCop")));

    dbAccess::Reader* reader = db.BasicQuery("SELECT count(*), sum(Price) FROM Heroes");
    ASSERT_NE(reader, nullptr);
    ASSERT_TRUE(reader->Read());
    // count(*) takes in the two rows without a Price, while sum skips NULL: 0 + 5000 gives 5000.
    EXPECT_EQ(reader->GetInt64(0), 4);
    EXPECT_EQ(reader->GetString(1), "5000");
    EXPECT_FALSE(reader->Read());

    const fs::path file = folder.path / "design.db";
    EXPECT_TRUE(log.HasLineWith({"[dbAccess] Call to OpenDB:design.db"}));
    EXPECT_TRUE(log.HasLineWith({"[dbAccess] Stablishing connection to: " + file.string()}));
    EXPECT_EQ(db.ConnectionString(), file.string());
    db.CloseDB();
    // The second close finds nothing open and logs nothing, which the count of one below confirms.
    db.CloseDB();
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "[dbAccess] Close DB Connection"), 1);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(db.BasicQuery("SELECT 1"), nullptr);
}

TEST_F(DbAccessTest, ValuesAreBoundSoTheirTextNeverBecomesSql) {
    OpenHeroes();
    // Spliced into the SQL, the quote and bracket would end the VALUES list early; bound, the text
    // is stored and read back as it stands.
    const std::string hostile = "x'); DROP TABLE Heroes; --";
    EXPECT_TRUE(db.InsertInto("Heroes", {hostile, std::int64_t{1}, 1.0}));
    EXPECT_THAT(db.SingleSelectWhere("Heroes", "Name", "Price", "=", std::int64_t{1}), ElementsAre(ElementsAre(hostile)));
    // As part of the SQL text this would make the condition true for each row; as a bound value it
    // is just a name that no hero has.
    EXPECT_THAT(db.SingleSelectWhere("Heroes", "Name", "Name", "=", std::string("' OR '1'='1")), IsEmpty());
    EXPECT_EQ(AllHeroes().size(), 3u);
}

// Every name that reaches the SQL text is refused before anything is prepared, and the table is untouched.
TEST_F(DbAccessTest, RefusesNamesTypesAndOperatorsBeforeAnySqlRuns) {
    OpenHeroes();
    struct Case {
        const char* what;
        std::function<bool(dbAccess&)> call;  // true when the operation reported success
    };
    // Calls that return rows or a reader are turned into a bool, so a refusal is false in each
    // case. The selects ask for Price = 0, which Commando has, so an empty result does not come
    // from a lack of matching rows.
    const std::vector<Case> cases = {
        {"table in create", [](dbAccess& d) { return d.CreateTable("T; DROP TABLE Heroes", {"a"}, {"TEXT"}); }},
        {"column in create", [](dbAccess& d) { return d.CreateTable("T", {"a TEXT, b"}, {"TEXT"}); }},
        {"type in create", [](dbAccess& d) { return d.CreateTable("T", {"a"}, {"TEXT); DROP TABLE Heroes; --"}); }},
        {"unlisted type", [](dbAccess& d) { return d.CreateTable("T", {"a"}, {"VARCHAR"}); }},
        {"reserved table", [](dbAccess& d) { return d.CreateTable("sqlite_master", {"a"}, {"TEXT"}); }},
        {"table in insert", [](dbAccess& d) { return d.InsertInto("Heroes\" --", {std::string("x")}); }},
        {"column in insert", [](dbAccess& d) { return d.InsertIntoSingle("Heroes", "Name) VALUES ('x'); --", std::string("y")); }},
        {"table in select", [](dbAccess& d) { return !d.SingleSelectWhere("Heroes WHERE 1=1 --", "Name", "Price", "=", std::int64_t{0}).empty(); }},
        {"item in select", [](dbAccess& d) { return !d.SingleSelectWhere("Heroes", "Name FROM Heroes; --", "Price", "=", std::int64_t{0}).empty(); }},
        {"condition column", [](dbAccess& d) { return !d.SingleSelectWhere("Heroes", "Name", "1=1 OR Price", "=", std::int64_t{0}).empty(); }},
        {"operator", [](dbAccess& d) { return !d.SingleSelectWhere("Heroes", "Name", "Price", "= 0 OR 1=1 --", std::int64_t{0}).empty(); }},
        {"table in select all", [](dbAccess& d) { return d.SelectAll("Heroes; DROP TABLE Heroes") != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as true so that a call which never assigned it would fail the check below.
        bool reported = true;
        EXPECT_EQ(StatementsRunBy([&] { reported = c.call(db); }), 0);
        EXPECT_FALSE(reported);
        // A syntax error found by SQLite would also start no statement and report false; the word
        // in the message shows that dbAccess itself turned the name down.
        EXPECT_THAT(db.LastError(), HasSubstr("refused"));
    }
    EXPECT_EQ(AllHeroes().size(), 2u);
    EXPECT_THAT(db.TableNames(), ElementsAre("Heroes"));
}

TEST_F(DbAccessTest, OpensOnlyPlainFileNamesInsideItsFolder) {
    // Parent steps, absolute paths, subfolders, dot names, an empty name and a drive prefix. The
    // backslash and the colon are refused on platforms where they are ordinary file name
    // characters too.
    for (const char* name : {"../escape.db", "/tmp/absolute.db", "sub/inner.db", "back\\slash.db", "..", ".", "", "c:x.db"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(db.OpenDB(name));
        EXPECT_FALSE(db.IsOpen());
    }
    // A refused name must leave no file behind, neither beside the folder nor in it.
    EXPECT_FALSE(fs::exists(folder.path.parent_path() / "escape.db"));
    EXPECT_TRUE(fs::is_empty(folder.path));
}

TEST_F(DbAccessTest, ATableThatExistsIsADatabaseErrorReportedAsFalse) {
    OpenHeroes();
    // The names in this test are well formed, so the errors come from SQLite and its own message
    // reaches LastError.
    EXPECT_FALSE(db.CreateTable("Heroes", {"Name"}, {"TEXT"}));
    EXPECT_THAT(db.LastError(), HasSubstr("already exists"));
    EXPECT_TRUE(log.HasLineWith({"[dbAccess] CreateTable Heroes", "already exists"}));
    EXPECT_FALSE(db.InsertInto("Heroes", {std::string("too few")}));
    EXPECT_FALSE(db.InsertInto("Missing", {std::string("x")}));
    // An empty result stands for a failed select as well as for one without matches; LastError
    // tells the two apart.
    EXPECT_THAT(db.SingleSelectWhere("Missing", "*", "a", "=", std::int64_t{1}), IsEmpty());
    EXPECT_THAT(db.LastError(), HasSubstr("no such table"));
    EXPECT_EQ(AllHeroes().size(), 2u);
}

TEST_F(DbAccessTest, ABasicQueryRunsOneOfOurStatementsAtOnce) {
    OpenHeroes();
    // A statement that returns nothing has done its work once the query returns.
    ASSERT_NE(db.BasicQuery("DELETE FROM Heroes WHERE Price > 0"), nullptr);
    EXPECT_EQ(AllHeroes().size(), 1u);
    // The text is refused as a whole. A null result shows that the SELECT was not run alone, and
    // the row count shows that the DELETE was not run either.
    EXPECT_EQ(db.BasicQuery("SELECT 1; DELETE FROM Heroes"), nullptr);
    EXPECT_THAT(db.LastError(), HasSubstr("more than one statement"));
    EXPECT_EQ(AllHeroes().size(), 1u);
}

// The seed is a real database holding every byte value; it must arrive unchanged, and only where there is no file.
TEST_F(DbAccessTest, SeedsAMissingFileByteForByteAndNeverWritesOverOne) {
    std::string seed;
    {
        // The seed is made in a subfolder by a second dbAccess and then removed, so db's own
        // folder holds no designer.db when it is first opened.
        const fs::path maker = folder.path / "maker";
        fs::create_directories(maker);
        dbAccess source(maker);
        ASSERT_TRUE(source.OpenDB("seed.db"));
        ASSERT_TRUE(source.CreateTable("Blobs", {"Data"}, {"BLOB"}));
        // The second row fixes some bytes whatever randomblob gives: a zero would cut a C string
        // short, and FF cannot occur in UTF-8 text.
        ASSERT_NE(source.BasicQuery("INSERT INTO Blobs VALUES (randomblob(600)), (x'00FF80C3E2')"), nullptr);
        source.CloseDB();
        seed = engine::DiskFile::Read(maker / "seed.db").data;
        fs::remove_all(maker);
    }
    // These two lines check the input, since a seed without such bytes could not reveal a text
    // conversion.
    ASSERT_NE(seed.find('\0'), std::string::npos);
    ASSERT_NE(seed.find('\xff'), std::string::npos);
    // The resource carries the database's name with .txt added, and OpenDB finds it when asked for
    // designer.db.
    ASSERT_TRUE(store->Put("designer.db.txt", seed));

    ASSERT_TRUE(db.OpenDB("designer.db"));
    EXPECT_EQ(engine::DiskFile::Read(folder.path / "designer.db").data, seed);
    dbAccess::Reader* count = db.BasicQuery("SELECT count(*) FROM Blobs");
    ASSERT_TRUE(count != nullptr && count->Read());
    EXPECT_EQ(count->GetInt64(0), 2);

    // The designer's changes survive the next opening; the seed is not written again.
    ASSERT_NE(db.BasicQuery("DELETE FROM Blobs"), nullptr);
    // Closed before reading, so the bytes compared are those of a file that no connection of this
    // test holds open.
    db.CloseDB();
    const std::string edited = engine::DiskFile::Read(folder.path / "designer.db").data;
    ASSERT_TRUE(db.OpenDB("designer.db"));
    db.CloseDB();
    EXPECT_EQ(engine::DiskFile::Read(folder.path / "designer.db").data, edited);
    // Asked for directly, the copy reports false for a target that exists and leaves its bytes
    // alone.
    EXPECT_FALSE(db.WriteDBToFiles("designer.db", folder.path / "designer.db"));
    EXPECT_EQ(engine::DiskFile::Read(folder.path / "designer.db").data, edited);
}

TEST_F(DbAccessTest, WithoutASeedTheDatabaseStartsEmptyInTheSaveFolder) {
    // A dbAccess built without a folder works in the save folder, so that folder has to be opened
    // first.
    engine::Prefs::OpenSaveFolder(folder.path);
    dbAccess inSaveFolder;
    ASSERT_TRUE(inSaveFolder.OpenDB("fresh.db"));
    EXPECT_EQ(inSaveFolder.ConnectionString(), (folder.path / "fresh.db").string());
    EXPECT_THAT(inSaveFolder.TableNames(), IsEmpty());
    EXPECT_TRUE(log.HasLineWith({"No seed resource fresh.db"}));
    inSaveFolder.CloseDB();
    // TearDown resets the resources and not the preferences, so the test puts this static state
    // back itself.
    engine::Prefs::ResetForTests();
}

}  // namespace
