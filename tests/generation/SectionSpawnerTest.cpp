/*
 * Drives a section spawner by hand against small sections put in memory and checks what it lays. A
 * catalogue text turns names into slots, generators or an override supply the next name, and Run
 * or ForceSpawn lays that section at the current offset, which then moves on by the section's
 * width. Expectations are therefore mostly offsets and marker positions, with log lines for the
 * failures. Init comes first in each test, because it reads the catalogue and puts the offset at
 * 0; sync mode and screen bounds are set after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SectionFixture.h"
#include "engine/resources/Resources.h"

namespace gromble::test {
namespace {

// Catalogue texts below spell this name out as SectionIsNotFound, so the constant and those
// literals have to stay equal.
constexpr const char* DUMMY = SectionSpawner::DUMMY_SECTION;

// Widths serve as fingerprints: an offset that grows by 1 means the placeholder was laid, by 10
// means A, by 5 means the name with the leading space.
class SectionSpawnerTest : public SectionTest {
protected:
    void SetUp() override {
        SectionTest::SetUp();
        PutSection("A", 10);
        PutSection("B", 20);
        PutSection("C", 30);
        // Differs from A by its leading space alone, so it is found just when a catalogue line is
        // kept untrimmed.
        PutSection(" A", 5);
        PutSection(DUMMY, 1);
        PutSection("W20", 20);
        PutSection("W35", 35);
        // A half is exact in binary floating point, so sums such as 20 + 35 + 12.5 can be compared
        // without a tolerance.
        PutSection("W12", 12.5f);
        // Counting from 0 after the count line, W20 has index 3, which the cache test relies on
        // when it looks into the slots.
        PutText("Sections/list", "7\nA\nB\nC\nW20\nW35\nW12\nSectionIsNotFound\n");
    }
    // The frame count is a static setting that some tests raise to 3; without this it would carry
    // over into the tests that follow.
    void TearDown() override { engine::Resources::SetAsyncFramesForTests(1); }

    // Drops the catalogue loaded earlier before storing the new text, so that the next Init reads
    // this text and not the cached one. Nothing changes in the spawner until that Init.
    void UseCatalogue(std::string_view text) {
        engine::Resources::Release(SectionSpawner::CATALOGUE);
        PutText(SectionSpawner::CATALOGUE, text);
    }
    // Sections come as soon as asked: the next one's start is always near the screen.
    void FarScreen() { SetScreen(1000); }
};

// --- the catalogue ---

TEST_F(SectionSpawnerTest, CatalogueIsReadAsWritten) {
    // One forced spawn: the name asked for, the name expected to be laid and the expected growth
    // of the offset.
    struct Request {
        const char* name;
        const char* placed;
        float width;
    };
    // Requests of a row run in order on the same spawner with no Init between them, so an earlier
    // one can show whether it spoils a slot for a later one.
    struct Row {
        const char* what;
        const char* text;
        bool complains;
        std::vector<Request> requests;
    };
    // In the row with lines past the count, "2" admits A and the placeholder, so B on the third
    // line is unknown and lays the placeholder, 1 wide, although a section B exists.
    const Row rows[] = {
        {"line feeds", "3\nA\nB\nSectionIsNotFound\n", false, {{"A", "A", 10}, {"B", "B", 20}, {"C", DUMMY, 1}}},
        {"carriage returns and line feeds", "3\r\nA\r\nB\r\nSectionIsNotFound\r\n", false,
         {{"A", "A", 10}, {"B", "B", 20}, {"C", DUMMY, 1}}},
        {"carriage returns, no end on the last line", "3\rA\rB\rSectionIsNotFound", false,
         {{"A", "A", 10}, {"B", "B", 20}}},
        {"lines past the count", "2\nA\nSectionIsNotFound\nB\nC\n", false, {{"B", DUMMY, 1}, {"A", "A", 10}}},
        {"names taken whole", "2\n A\nSectionIsNotFound\n", false, {{" A", " A", 5}, {"A", DUMMY, 1}}},
        // The placeholder goes to a slot of its own: the first section still places itself afterwards.
        {"no placeholder", "2\nA\nB\n", true, {{"C", DUMMY, 1}, {"A", "A", 10}, {"Z", DUMMY, 1}}},
        {"fewer names than counted", "4\nA\nSectionIsNotFound", true, {{"A", "A", 10}, {"B", DUMMY, 1}}},
        {"count not a number", "three\nA\nSectionIsNotFound\n", true, {{"A", DUMMY, 1}}},
        {"a name twice", "3\nA\nA\nSectionIsNotFound\n", true, {{"A", "A", 10}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        UseCatalogue(row.text);
        // Cleared before Init so that complaints from the previous row are not counted for this
        // one.
        logLines.clear();
        sections->Init({});
        // Checked before any request, since a spawn may log under the same prefix.
        EXPECT_EQ(LogCount("[SectionSpawner]") > 0, row.complains);
        for (const Request& request : row.requests) {
            SCOPED_TRACE(request.name);
            // Offsets add up over the requests of a row, so the width is taken as a difference.
            const float before = sections->GetOffsetX();
            sections->ForceSpawn(request.name, nullptr);
            EXPECT_EQ(sections->GetLastSectionName(), request.placed);
            EXPECT_FLOAT_EQ(sections->GetOffsetX() - before, request.width);
        }
    }
}

// Gone is listed in the catalogue but no asset is put for it: the name is found and the load is
// what fails.
TEST_F(SectionSpawnerTest, SectionWithoutAssetBecomesThePlaceholderOrIsSkipped) {
    UseCatalogue("3\nA\nGone\nSectionIsNotFound\n");
    for (const bool routine : {false, true}) {
        SCOPED_TRACE(routine ? "over frames" : "at once");
        // Init must forget the earlier pass. The second one again expects an offset of 1 and one
        // failure line, which would not hold if the old offset or the replaced slot survived.
        sections->Init({});
        sections->SetSyncMode(!routine);
        logLines.clear();
        bool done = false;
        sections->ForceSpawn("Gone", [&] { done = true; });
        // At once, done is already true here; over frames, the load gets up to 10 frames to fail
        // and fall back.
        ASSERT_TRUE(harness.RunUntil([&] { return done; }, 10));
        EXPECT_EQ(sections->GetLastSectionName(), DUMMY);
        EXPECT_FLOAT_EQ(sections->GetOffsetX(), 1);
        EXPECT_EQ(LogCount("[SectionSpawner] Section Gone does not load"), 1);
        // The placeholder now stands in that slot: no second attempt, no second line.
        sections->ForceSpawn("Gone", nullptr);
        // Gives the over-frames pass time to finish, as this spawn has no end action to wait for.
        // Two placeholders of width 1 make the offset 2.
        harness.RunFrames(3);
        EXPECT_FLOAT_EQ(sections->GetOffsetX(), 2);
        EXPECT_EQ(LogCount("[SectionSpawner] Section Gone does not load"), 1);
    }

    // Neither loads: nothing is laid, and the level goes on from where it was.
    Put("Sections/SectionIsNotFound", R"({"$type": "ObjectDef"})");
    // The passes above loaded the working placeholder, so the cached one has to go before the
    // replacement, which is no section, is seen.
    engine::Resources::Release("Sections/SectionIsNotFound");
    sections->Init({});
    sections->SetSyncMode(true);
    // Placements are counted on across resets, so the test compares with the value before the
    // spawn instead of a fixed number.
    const int placements = SectionSpawnerTestPeer::SpawnCount(*sections);
    sections->ForceSpawn("Gone", nullptr);
    EXPECT_FLOAT_EQ(sections->GetOffsetX(), 0);
    EXPECT_EQ(SectionSpawnerTestPeer::SpawnCount(*sections), placements + 1) << "a forced spawn waiting on it ends";
    EXPECT_EQ(LogCount("[SectionSpawner] Neither Gone nor SectionIsNotFound loads"), 1);
}

// --- the order of names ---

TEST_F(SectionSpawnerTest, NamesComeFromOverrideThenGeneratorsInTurn) {
    // A third argument of true makes the sequence loop, as the Loop row shows: after l3 it gives
    // l1 again and One never gets its turn.
    PutSequence("Three", {"s1", "s2", "s3"});
    PutSequence("Loop", {"l1", "l2", "l3"}, true);
    PutSequence("Pair", {"a1", "a2"});
    PutSequence("One", {"b1"});
    PutSequence("Empty", {});
    PutSequence("EmptyLoop", {}, true);
    PutRandom("NoNames", {});
    PutRandom("Only", {"r1"});
    // Has names but the wrong type, so it must be passed over like the generator called Missing,
    // which is never put.
    Put("SectionGenerators/Odd", R"({"$type": "SomethingElse", "sectionNames": ["x"]})");

    // A null overrideName means no override. The length of names also sets how many names are
    // drawn.
    struct Row {
        const char* what;
        std::vector<std::string> generators;
        const char* overrideName;
        int overrideCount;
        std::vector<std::string> names;
    };
    // Traced for Pair then One: a1 and a2 use up Pair, b1 uses up One, and the turn returns to
    // Pair, which starts over at a1.
    const Row rows[] = {
        {"a sequence, then the next", {"Three", "One"}, nullptr, 0, {"s1", "s2", "s3", "b1", "s1", "s2", "s3", "b1"}},
        {"a loop never hands over", {"Loop", "One"}, nullptr, 0, {"l1", "l2", "l3", "l1", "l2", "l3", "l1"}},
        {"two sequences in turn", {"Pair", "One"}, nullptr, 0, {"a1", "a2", "b1", "a1", "a2", "b1"}},
        {"an override once", {"Pair"}, "O", 1, {"O", "a1", "a2", "a1"}},
        {"an override three times", {"Pair"}, "O", 3, {"O", "O", "O", "a1", "a2"}},
        {"generators that give nothing are passed",
         {"Empty", "EmptyLoop", "NoNames", "Odd", "Missing", "Pair"}, nullptr, 0, {"a1", "a2", "a1", "a2"}},
        {"a random list never runs out", {"Only", "One"}, nullptr, 0, {"r1", "r1", "r1", "r1"}},
        {"no generators", {}, nullptr, 0, {DUMMY, DUMMY}},
        {"none with a name", {"Empty", "EmptyLoop"}, nullptr, 0, {DUMMY, DUMMY}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        sections->Init(row.generators);
        if (row.overrideName != nullptr) sections->SetOverrideSection(row.overrideName, row.overrideCount);
        logLines.clear();
        std::vector<std::string> names;
        // Asks for names alone, which is why s1, O and the others need no section assets.
        for (std::size_t i = 0; i < row.names.size(); ++i) names.push_back(SectionSpawnerTestPeer::NextName(*sections));
        EXPECT_EQ(names, row.names);
        // One line for each round that found nothing, and none otherwise.
        int placeholders = 0;
        // An expected placeholder stands for one full round of the generators without a name, so
        // the two fruitless rows log twice each.
        for (const std::string& name : row.names) placeholders += name == DUMMY ? 1 : 0;
        EXPECT_EQ(LogCount("[SectionSpawner] No generator gives a section"), placeholders);
    }
}

// A count of 0 and a negative one mean the same: no limit.
TEST_F(SectionSpawnerTest, UncountedOverrideHoldsUntilClearedAndGeneratorsWait) {
    PutSequence("Pair", {"a1", "a2"});
    for (const int count : {0, -1}) {
        SCOPED_TRACE(count);
        sections->Init({"Pair"});
        EXPECT_EQ(SectionSpawnerTestPeer::NextName(*sections), "a1");
        // Set after a1 was drawn, so getting a2 once it is cleared proves that Pair kept its
        // position through five overridden names.
        sections->SetOverrideSection("Menu", count);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(SectionSpawnerTestPeer::NextName(*sections), "Menu");
        sections->ClearOverrideSection();
        EXPECT_EQ(SectionSpawnerTestPeer::NextName(*sections), "a2");
    }
}

// --- placement ---

TEST_F(SectionSpawnerTest, SectionsFollowOneAnotherOnePerRun) {
    PutSequence("Widths", {"W20", "W35", "W12"});
    sections->Init({"Widths"});
    FarScreen();
    for (std::size_t placed = 1; placed <= 3; ++placed) {
        sections->Run();
        EXPECT_EQ(MarkerStarts().size(), placed) << "one section a call";
    }
    // Each start is the sum of the widths before it: 0, then 20, then 20 + 35 = 55. The last
    // width, 12.5, brings the offset to 67.5.
    EXPECT_EQ(MarkerStarts(), (std::vector<float>{0, 20, 55}));
    EXPECT_FLOAT_EQ(sections->GetOffsetX(), 67.5f);
    EXPECT_EQ(sections->GetSectionCount(), 3);
    EXPECT_EQ(sections->GetLastSectionName(), "W12");

    // A new run starts at 0 with the first generator from its beginning; the counts of placements go on.
    spawner->Reset();
    sections->Reset();
    EXPECT_EQ(sections->GetSectionCount(), 0);
    EXPECT_EQ(sections->GetLastSectionName(), "");
    sections->Run();
    EXPECT_EQ(MarkerStarts(), (std::vector<float>{0}));
    EXPECT_EQ(sections->GetLastSectionName(), "W20");
    // Three placements before the reset and one after it, although GetSectionCount went back to 0.
    EXPECT_EQ(SectionSpawnerTestPeer::SpawnCount(*sections), 4);
}

TEST_F(SectionSpawnerTest, NextSectionIsQueuedOnceItsStartIsWithinReach) {
    PutSequence("Widths", {"W20", "W35"});
    sections->Init({"Widths"});
    // Reach is the right edge, the second argument of UpdateBound, plus this offset. At -50 it is
    // -15, short of the first start at 0.
    sections->SetSpawnOffset(35);
    game->UpdateBound(-100, -50, 10, -10);
    sections->Run();
    EXPECT_EQ(MarkerStarts().size(), 0u) << "the first section starts 50 beyond the screen";
    game->UpdateBound(-100, -35, 10, -10);
    sections->Run();
    ASSERT_EQ(MarkerStarts().size(), 1u) << "0 is exactly 35 beyond the right edge";

    // The next one starts at 20.
    game->UpdateBound(-100, -15.01f, 10, -10);
    // The reach is -15.01 + 35 = 19.99, just short of 20.
    sections->Run();
    EXPECT_EQ(MarkerStarts().size(), 1u);
    // The reach is now exactly 20; the comparison includes equality, as it did for the first
    // section.
    game->UpdateBound(-100, -15, 10, -10);
    sections->Run();
    EXPECT_EQ(MarkerStarts(), (std::vector<float>{0, 20}));
}

TEST_F(SectionSpawnerTest, OverFramesFirstPlacementLoadsThenTheCacheServes) {
    PutSequence("Same", {"W20"}, true);
    sections->Init({"Same"});
    sections->SetSyncMode(false);
    FarScreen();
    engine::Resources::SetAsyncFramesForTests(3);

    // The first time: loaded over frames, and nothing more queued meanwhile.
    sections->Run();
    EXPECT_TRUE(sections->IsSpawning());
    EXPECT_EQ(sections->GetSectionCount(), 0) << "counted when its objects start to register";
    // A second Run during a placement must neither queue a section nor move the offset.
    sections->Run();
    EXPECT_EQ(SectionSpawnerTestPeer::Queued(*sections), 0u);
    EXPECT_FLOAT_EQ(sections->GetOffsetX(), 0) << "the start of the section being laid";
    int frames = 0;
    // The limit of 20 keeps a load that never ends from hanging the test; the marker check then
    // fails instead.
    while (sections->IsSpawning() && frames < 20) {
        harness.RunFrames(1);
        ++frames;
    }
    EXPECT_GE(frames, 2) << "the load took its frames";
    EXPECT_EQ(MarkerStarts(), (std::vector<float>{0}));
    EXPECT_FLOAT_EQ(sections->GetOffsetX(), 20);
    ASSERT_NE(SectionSpawnerTestPeer::Slots(*sections)[3], nullptr) << "cached by its catalogue index";

    // Again: from the cache, laid within the call.
    const int loads = Loads();
    // Sync mode is still off, so finishing within the call is due to the cached slot, and the
    // unchanged load count confirms it.
    sections->Run();
    EXPECT_FALSE(sections->IsSpawning());
    EXPECT_EQ(MarkerStarts(), (std::vector<float>{0, 20}));
    EXPECT_EQ(Loads(), loads);
}

TEST_F(SectionSpawnerTest, ForcedSectionAtOnce) {
    // Nothing under way: laid before ForceSpawn returns, and only then the end action.
    sections->Init({});
    // Offsets here are never negative, so -1 remains only if the end action did not run. Reading
    // 20 shows the offset had moved before the action.
    float offsetAtEnd = -1;
    sections->ForceSpawn("W20", [&] { offsetAtEnd = sections->GetOffsetX(); });
    EXPECT_FLOAT_EQ(offsetAtEnd, 20);
    EXPECT_EQ(MarkerStarts(), (std::vector<float>{0}));

    // A placement over frames under way: the forced one is laid at once after the sections queued, the one
    // under way takes the offset that follows, and is still under way afterwards.
    spawner->Reset();
    PutSequence("Long", {"W35"});
    sections->Init({"Long"});
    sections->SetSyncMode(false);
    engine::Resources::SetAsyncFramesForTests(3);
    FarScreen();
    sections->Run();
    ASSERT_TRUE(sections->IsSpawning());
    // Switching the mode affects the forced spawn but does not hurry the placement already
    // loading.
    sections->SetSyncMode(true);
    bool done = false;
    sections->ForceSpawn("W12", [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_TRUE(sections->IsSpawning());
    EXPECT_EQ(MarkerStarts(), (std::vector<float>{0}));
    ASSERT_TRUE(harness.RunUntil([&] { return !sections->IsSpawning(); }, 20));
    // W12 took the start at 0, so W35 begins at 12.5 and ends at 12.5 + 35 = 47.5.
    EXPECT_EQ(MarkerStarts(), (std::vector<float>{0, 12.5f}));
    EXPECT_FLOAT_EQ(sections->GetOffsetX(), 47.5f);
}

TEST_F(SectionSpawnerTest, ForcedSectionOverFrames) {
    sections->Init({});
    sections->SetSyncMode(false);
    engine::Resources::SetAsyncFramesForTests(3);

    // Nothing under way: the end action waits until the section's objects are registered and the offset is past it.
    float offsetAtEnd = -1;
    std::size_t markersAtEnd = 0;
    // Both values are captured inside the action, because reading them after RunUntil would not
    // show what was true when it ran.
    sections->ForceSpawn("W20", [&] {
        offsetAtEnd = sections->GetOffsetX();
        markersAtEnd = MarkerStarts().size();
    });
    EXPECT_FLOAT_EQ(offsetAtEnd, -1) << "not before it is laid";
    ASSERT_TRUE(harness.RunUntil([&] { return offsetAtEnd >= 0; }, 20));
    EXPECT_FLOAT_EQ(offsetAtEnd, 20);
    EXPECT_EQ(markersAtEnd, 1u);

    // A placement under way: the forced one waits its turn in the queue; its end action runs once the
    // placements queued before it are done, which is before its own.
    PutSequence("Long", {"W35"});
    spawner->Reset();
    sections->Init({"Long"});
    sections->SetSyncMode(false);
    FarScreen();
    sections->Run();
    ASSERT_TRUE(sections->IsSpawning());
    bool done = false;
    sections->ForceSpawn("W12", [&] { done = true; });
    EXPECT_EQ(SectionSpawnerTestPeer::Queued(*sections), 1u);
    ASSERT_TRUE(harness.RunUntil([&] { return done; }, 20));
    EXPECT_EQ(MarkerStarts(), (std::vector<float>{0})) << "the forced section is not laid yet";
    // Frames alone do not start a queued section; it takes another Run, which lays W12 where W35
    // ended, at 35.
    sections->Run();
    ASSERT_TRUE(harness.RunUntil([&] { return !sections->IsSpawning(); }, 20));
    EXPECT_EQ(MarkerStarts(), (std::vector<float>{0, 35}));
    EXPECT_EQ(sections->GetLastSectionName(), "W12");
}

}  // namespace
}  // namespace gromble::test
