/*
 * Checks how the spawner turns placed ground pieces into runs: it joins what touches, keeps one
 * static body for each run, picks the display pieces and lets the run go again. A test places
 * pieces through Place or PlaceRun, moves the right edge with ShowUpTo or lets the whole spawner
 * step after SetScreen, then compares Runs, Shown and the body with expected values. A run starts
 * in the to-show list, moves to the shown list once nothing more of it can be shown, and goes back
 * when it is lengthened. Tests that loop over rows or seeds reset the spawner each time, so that
 * no earlier run can join in.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "SpawnerFixture.h"
#include "core/GraphicProfiler.h"
#include "engine/platform/Random.h"
#include "generation/GroundSpawner.h"
#include "generation/SectionDef.h"
#include "physics/Body.h"
#include "physics/Shape.h"

// Reaches into a run for what only tests do: give it a piece the spawner does not list.
struct GroundSpawnerTestPeer {
    // Enters the piece in the run's own list and ties the list node to the piece, so that the
    // piece's link count tells whether the run still holds it. The run gets only the address: the
    // caller keeps the piece alive until the run is gone.
    static void AddPiece(GroundSpawner& run, LevelObject& piece) {
        auto node = run.groundObjects.AddLast(&piece);
        piece.AddLink(node.get());
    }
};

namespace gromble::test {
namespace {

using physics::Vector2;
// Body and look are separate choices, and it takes both to name a run's kind. Ground pieces go
// with SOLID and GROUND, Platform pieces with LINE and PLATFORM, and HighGround pieces with LINE
// and GROUND.
constexpr int SOLID = GroundSpawner::SOLID_BODY;
constexpr int LINE = GroundSpawner::LINE_BODY;
constexpr int GROUND = GroundSpawner::GROUND_DISPLAY;
constexpr int PLATFORM = GroundSpawner::PLATFORM_DISPLAY;

// What a test compares of a run. Equality is exact, floats included, which works because the right
// end is the left end plus a whole length: a piece reaching to 4.0009 still gives a right end of
// 4.
struct RunSpan {
    float left, right, y;
    int bodyType, displayType;
    bool operator==(const RunSpan&) const = default;
};
// Lets a failed comparison print readable values instead of raw bytes. It has to stand in the
// namespace of RunSpan for the test library to find it.
std::ostream& operator<<(std::ostream& out, const RunSpan& run) {
    return out << "[" << run.left << ", " << run.right << "] at " << run.y << " body " << run.bodyType << " look "
               << run.displayType;
}

// A live object by name and placing point. What x means depends on the piece: left pieces are
// placed by their right edge, right pieces by their left edge, the others by their centre. So a
// GroundLeft and a GroundRight, both at 12, cover 10 to 14.
struct Piece {
    std::string name;
    float x;
    bool operator==(const Piece&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Piece& piece) { return out << piece.name << "@" << piece.x; }

// Reads the spawner's inner lists through test peers and owns nothing it finds there. Run and body
// pointers hold only until the run retires; after that a test may use a body's address for a
// lookup, but must not read through it.
class GroundSpawnerTest : public SpawnerTest {
protected:
    void SetUp() override {
        SpawnerTest::SetUp();
        // Decorations stand in the same list as the ground pieces, so at level 0 Shown() holds
        // ground pieces alone and can be compared whole. The decoration test raises the level for
        // itself.
        GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::DECORATION_LEVEL, 0);
        // Far from everything, so that nothing retires unless a test moves the screen.
        game->UpdateBound(-1000, -960, 10, -12);
    }

    // Hands one object to the spawner at once. A ground piece shows nothing by this: it only makes
    // or lengthens a run, and the display pieces wait for ShowUpTo or Run.
    void Place(const std::string& name, Vector2 at, std::vector<std::string> properties = {}) {
        SectionObjectDef object;
        object.name = name;
        object.position = at;
        object.properties = std::move(properties);
        spawner->RegisterSpawnSync(object, {});
    }
    // A run of any length and kind in one piece, placed by its left end.
    void PlaceRun(float x, int length, const char* type = "BASE", float y = 0) {
        // Length and type travel as text in the first two properties. A run placed where another
        // of its kind and height ends joins that one: length 3 at x 4 turns a run from 0 to 4 into
        // one from 0 to 7.
        Place("ScalePlatform", {x, y}, {std::to_string(length), type, "", ""});
    }

    // Runs still to be shown come first, then those shown whole, so the order is not simply left
    // to right. Tests that pick runs by index rely on this: among runs to be shown with equal left
    // bounds, the one placed first comes first.
    std::vector<GroundSpawner*> AllRuns() const {
        std::vector<GroundSpawner*> runs = ObjectSpawnerTestPeer::RunsToShow(*spawner);
        for (GroundSpawner* run : ObjectSpawnerTestPeer::RunsShown(*spawner)) runs.push_back(run);
        return runs;
    }
    std::vector<RunSpan> Runs() const {
        std::vector<RunSpan> out;
        for (const GroundSpawner* run : AllRuns()) {
            out.push_back({run->GetLeft(), run->GetRight(), run->GetY(), run->GetBodyType(), run->GetDisplayType()});
        }
        return out;
    }
    // Every live static object, left to right by where it was placed.
    std::vector<Piece> Shown(std::string_view holding = "") const {
        std::vector<Piece> out;
        // Walks the spawner's own list, so nothing may spawn or retire inside the loop. Names and
        // positions are copied out, and the result stays good after the pieces are gone.
        for (auto* node = spawner->GetStaticLevelObjectList().First(); node != nullptr; node = node->Next()) {
            const std::string& name = node->value->GetName();
            if (name.find(holding) != std::string::npos) out.push_back({name, node->value->GetPosition().x});
        }
        // Stable, since neighbours can share a point: GroundLeft and GroundRight of a run of 4
        // both stand at its middle. They keep their order in the spawner's list, where the tests
        // expect the left piece first.
        std::stable_sort(out.begin(), out.end(), [](const Piece& a, const Piece& b) { return a.x < b.x; });
        return out;
    }
    // Goes straight to the ground step with a right edge of the test's choosing, wherever the
    // screen is. An edge far past the run, such as 1000, shows it whole in one call.
    void ShowUpTo(float right) { ObjectSpawnerTestPeer::SpawnGround(*spawner, right); }
    bool InWorld(const physics::Body* body) const { return GameTestPeer::World(*game).Contains(body); }
    // Copies the outline of the body's first shape. The points are relative to the body, which
    // stands at the run's left end: x 3.75 on a run from 5 lies at 8.75 in the world.
    static std::vector<Vector2> Points(const GroundSpawner& run) {
        const physics::Shape* shape = run.GetBody()->GetShape(0);
        return {shape->GetPoints(), shape->GetPoints() + shape->GetNumPoints()};
    }
    static void ExpectPoints(const GroundSpawner& run, const std::vector<Vector2>& expected) {
        const std::vector<Vector2> points = Points(run);
        // The loop indexes both lists, so a difference in size has to end it here. A failed ASSERT
        // leaves only this helper, and the calling test goes on.
        ASSERT_EQ(points.size(), expected.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].x, expected[i].x, 1e-5f) << "point " << i;
            EXPECT_NEAR(points[i].y, expected[i].y, 1e-5f) << "point " << i;
        }
    }
};

// --- merging ---

TEST_F(GroundSpawnerTest, TouchingPiecesOfOneKindAndHeightMakeOneRun) {
    struct Placed {
        const char* name;
        Vector2 at;
        std::vector<std::string> properties = {};
    };
    // Runs are listed in the order Runs() gives them. The logs flag marks scaled platforms that
    // are refused with exactly one line; one that lacks its type property, or a piece of unknown
    // name, makes no run and stays silent.
    struct Row {
        const char* what;
        std::vector<Placed> pieces;
        std::vector<RunSpan> runs;
        bool logs = false;
    };
    // Two rules decide most rows. A piece joins if it begins no more than a small tolerance past
    // the run's end: a gap of 0.0009 joins, one of 0.01 does not. The run then grows by a whole
    // number, halves going to the even one: from 2 to 2.5 is 0.5 and gives none, from 2 to 3.5 is
    // 1.5 and gives two. The left end stays: GroundMid3 at 5 covers 2 to 8, yet the run still
    // begins at 5.
    const Row rows[] = {
        {"Left and Right at one point", {{"GroundLeft", {10, 0}}, {"GroundRight", {10, 0}}}, {{8, 12, 0, SOLID, GROUND}}},
        {"within the end tolerance", {{"GroundMid", {1, 0}}, {"GroundMid", {3.0009f, 0}}}, {{0, 4, 0, SOLID, GROUND}}},
        {"a hundredth beyond the end",
         {{"GroundMid", {1, 0}}, {"GroundMid", {3.01f, 0}}},
         {{0, 2, 0, SOLID, GROUND}, {2.01f, 4.01f, 0, SOLID, GROUND}}},
        {"within the height tolerance",
         {{"GroundMid", {1, 0}}, {"GroundMid", {3, 0.0005f}}},
         {{0, 4, 0, SOLID, GROUND}}},
        {"heights apart",
         {{"GroundMid", {1, 0}}, {"GroundMid", {3, 0.002f}}},
         {{0, 2, 0, SOLID, GROUND}, {2, 4, 0.002f, SOLID, GROUND}}},
        {"kinds apart",
         {{"GroundMid", {1, 0}}, {"PlatformMid", {1, 0}}, {"HighGroundMid", {1, 0}}},
         {{0, 2, 0, SOLID, GROUND}, {0, 2, 0, LINE, PLATFORM}, {0, 2, 0, LINE, GROUND}}},
        {"half a unit past the end rounds to even, none",
         {{"GroundMid", {1, 0}}, {"GroundMid", {1.5f, 0}}},
         {{0, 2, 0, SOLID, GROUND}}},
        {"one and a half past the end rounds to even, two",
         {{"GroundMid", {1, 0}}, {"GroundMid", {2.5f, 0}}},
         {{0, 4, 0, SOLID, GROUND}}},
        {"overlapping from the left keeps the left end",
         {{"GroundMid", {6, 0}}, {"GroundMid3", {5, 0}}},
         {{5, 8, 0, SOLID, GROUND}}},
        {"a piece inside the run changes nothing",
         {{"GroundMid3", {3, 0}}, {"GroundMid1_2", {2.5f, 0}}},
         {{0, 6, 0, SOLID, GROUND}}},
        {"scaled low platform", {{"ScalePlatform", {3, 4}, {"7", "LOW_PLATFORM", "", ""}}}, {{3, 10, 4, LINE, PLATFORM}}},
        {"scaled thick platform by number", {{"ScalePlatform", {3, 4}, {"4", "2"}}}, {{3, 7, 4, LINE, GROUND}}},
        {"scaled base", {{"ScalePlatform", {3, 4}, {" 5 ", "BASE"}}}, {{3, 8, 4, SOLID, GROUND}}},
        {"scaled with one property", {{"ScalePlatform", {3, 4}, {"3"}}}, {}},
        {"scaled length that does not parse", {{"ScalePlatform", {3, 4}, {"three", "BASE"}}}, {}, true},
        {"scaled type that does not parse", {{"ScalePlatform", {3, 4}, {"3", "TALL"}}}, {}, true},
        {"scaled to nothing", {{"ScalePlatform", {3, 4}, {"0", "BASE"}}}, {}, true},
        {"names only like pieces", {{"GroundWide", {3, 0}}, {"PlatformTall", {3, 0}}}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        spawner->Reset();
        // Emptied after the reset, so that only lines from placing this row's pieces count.
        logLines.clear();
        for (const Placed& piece : row.pieces) Place(piece.name, piece.at, piece.properties);
        EXPECT_EQ(Runs(), row.runs);
        EXPECT_EQ(logLines.size(), row.logs ? 1u : 0u);
        EXPECT_TRUE(PendingNames().empty()) << "pieces are no pending objects";
    }
}

// The spawn left bound is the left end plus the length shown so far, so it grows as a run is
// shown. The three runs overlap in x, and one can pass another's bound, which is when the list has
// to be put in order again.
TEST_F(GroundSpawnerTest, RunsToShowStaySortedBySpawnLeftBound) {
    // Apart in height, so that they stay three runs.
    PlaceRun(20, 20, "BASE", 2);
    PlaceRun(0, 30, "BASE", 0);
    PlaceRun(10, 4, "BASE", 4);
    auto lefts = [&] {
        std::vector<float> out;
        for (const GroundSpawner* run : ObjectSpawnerTestPeer::RunsToShow(*spawner)) out.push_back(run->GetLeft());
        return out;
    };
    EXPECT_EQ(lefts(), (std::vector<float>{0, 10, 20}));
    // Steps of one, to past the last end at 40, check the order between pieces too. After each
    // step the first run still waiting must reach beyond the edge, or ground inside the window
    // would be missing.
    for (float right = 0; right <= 45; right += 1) {
        ShowUpTo(right);
        float bound = -1e9f;
        for (const GroundSpawner* run : ObjectSpawnerTestPeer::RunsToShow(*spawner)) {
            EXPECT_GE(run->GetSpawnLeftBound(), bound) << "at right edge " << right;
            bound = run->GetSpawnLeftBound();
        }
        EXPECT_TRUE(ObjectSpawnerTestPeer::RunsToShow(*spawner).empty() ||
                    ObjectSpawnerTestPeer::RunsToShow(*spawner).front()->GetSpawnLeftBound() > right);
    }
    // Shown whole in the order they were finished.
    std::vector<float> shown;
    // The right end decides, not the left one: the runs end at 14, 30 and 40, so the one that
    // begins at 10 is finished first.
    for (const GroundSpawner* run : ObjectSpawnerTestPeer::RunsShown(*spawner)) shown.push_back(run->GetLeft());
    EXPECT_EQ(shown, (std::vector<float>{10, 0, 20}));
}

// --- the body ---

TEST_F(GroundSpawnerTest, OneBodyPerRunFollowsItsLength) {
    Place("GroundLeft", {7, 2});
    Place("GroundRight", {7, 2});
    Place("PlatformLeft", {7, 5});
    Place("PlatformRight", {7, 5});
    // Each pair has made one run from 5 to 9: the left piece covers 5 to 7, the right piece 7 to
    // 9.
    const std::vector<GroundSpawner*> runs = AllRuns();
    ASSERT_EQ(runs.size(), 2u);
    const GroundSpawner& solid = *runs[0];
    const GroundSpawner& line = *runs[1];
    for (const GroundSpawner* run : runs) {
        const physics::Body* body = run->GetBody();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(InWorld(body)) << "from the start, before any piece shows";
        EXPECT_TRUE(body->IsStatic());
        EXPECT_TRUE(body->UseCCD());
        EXPECT_EQ(body->GetCategory(), Game::ENVIRONMENT);
        EXPECT_EQ(body->GetMask(), 62);
        EXPECT_EQ(body->GetUserData(), run);
        EXPECT_EQ(body->GetPosition(), Vector2(5, run->GetY()));
    }
    const physics::Shape* block = solid.GetBody()->GetShape(0);
    EXPECT_EQ(block->GetShapeType(), physics::Shape::ShapeType::POLYGON);
    EXPECT_FLOAT_EQ(block->GetRadius(), 0.25f);
    // The points are drawn in by the radius of 0.25, so that the rounded block has its top at 0
    // and its sides at 0 and 4. The bottom is narrower: it begins at 0.95 and ends 0.95 before the
    // length, here 4 - 0.95 = 3.05.
    ExpectPoints(solid, {{0.95f, -9.75f}, {3.05f, -9.75f}, {3.75f, -0.25f}, {0.25f, -0.25f}});
    const physics::Shape* edge = line.GetBody()->GetShape(0);
    EXPECT_EQ(edge->GetShapeType(), physics::Shape::ShapeType::LINE);
    EXPECT_TRUE(edge->IsOneWay());
    ExpectPoints(line, {{0, 0}, {4, 0}});

    // Three more units move the right end, and the world's box with it.
    Place("GroundMid1_2", {9.5f, 2});
    Place("GroundMid", {11, 2});
    Place("PlatformFull", {10.5f, 5});
    // Both runs are now 7 long. Only the right-hand points move, each by 3: 3.05 to 6.05 and 3.75
    // to 6.75. The left ones stay, as does the body's position.
    ExpectPoints(solid, {{0.95f, -9.75f}, {6.05f, -9.75f}, {6.75f, -0.25f}, {0.25f, -0.25f}});
    ExpectPoints(line, {{0, 0}, {7, 0}});
    // From the body at 5, the outermost point at 6.75 and the radius of 0.25 add up to 12, the
    // run's right end.
    EXPECT_FLOAT_EQ(solid.GetBody()->GetAABB().max.x, 12.0f);
}

// At length 1 the usual bottom would begin at 0.95 and end at 1 - 0.95 = 0.05, left of its own
// beginning, and the outline would cross itself. The test pins only the top corners; the bottom
// may take any form that keeps the point set valid.
TEST_F(GroundSpawnerTest, ShortSolidRunIsStillConvex) {
    Place("GroundMid1_2", {0.5f, 0});
    ASSERT_EQ(AllRuns().size(), 1u);
    const GroundSpawner& run = *AllRuns().front();
    const std::vector<Vector2> points = Points(run);
    EXPECT_TRUE(physics::Shape::IsValidPointSet(points.data(), static_cast<int>(points.size())));
    EXPECT_EQ(points[2], Vector2(0.75f, -0.25f)) << "the top is the run's own";
    EXPECT_EQ(points[3], Vector2(0.25f, -0.25f));
    EXPECT_TRUE(InWorld(run.GetBody()));

    // Grown, it takes the usual block.
    Place("GroundMid3", {4, 0});
    // The piece covers 1 to 7, so the run is 7 long and has the same points as the run of 7 in the
    // test before.
    ExpectPoints(run, {{0.95f, -9.75f}, {6.05f, -9.75f}, {6.75f, -0.25f}, {0.25f, -0.25f}});
}

TEST_F(GroundSpawnerTest, RunPastTheLimitLosesItsShownLeftPart) {
    // Shown whole, then lengthened past 200: the shown cut goes, the right end stays.
    PlaceRun(0, 198);
    ShowUpTo(1000);
    ASSERT_EQ(ObjectSpawnerTestPeer::RunsShown(*spawner).size(), 1u);
    GroundSpawner& run = *ObjectSpawnerTestPeer::RunsShown(*spawner).front();
    ASSERT_EQ(run.GetSpawnLength(), 198);
    Place("GroundMid3", {201, 0});
    ASSERT_EQ(ObjectSpawnerTestPeer::RunsToShow(*spawner), std::vector<GroundSpawner*>{&run}) << "back to be shown";
    // The piece covers 198 to 204, which is 4 over the limit. These 4 come off the left, where
    // they have been shown: the left end goes from 0 to 4 and the shown length from 198 to 194.
    // The spawn bound, 4 + 194, stays at 198, so showing goes on where it stopped.
    EXPECT_EQ(run.GetLength(), 200);
    EXPECT_FLOAT_EQ(run.GetLeft(), 4);
    EXPECT_FLOAT_EQ(run.GetRight(), 204);
    EXPECT_EQ(run.GetSpawnLength(), 194);
    EXPECT_FLOAT_EQ(run.GetSpawnLeftBound(), 198);
    EXPECT_EQ(run.GetBody()->GetPosition(), Vector2(4, 0));
    // The body has moved with the left end, so its points follow from the new length: the top
    // right is 200 - 0.25.
    EXPECT_NEAR(Points(run)[2].x, 199.75f, 1e-4f);
    EXPECT_FLOAT_EQ(run.GetBody()->GetAABB().max.x, 204.0f);

    // Not shown far enough yet: it stays longer until a later lengthening finds the cut shown.
    spawner->Reset();
    PlaceRun(0, 198);
    Place("GroundMid3", {201, 0});
    GroundSpawner& late = *AllRuns().front();
    EXPECT_EQ(late.GetLength(), 204);
    EXPECT_FLOAT_EQ(late.GetLeft(), 0);
    ShowUpTo(20);
    // The next piece brings the run to 210, which makes the cut 10, and that much has to be shown
    // before it can go. How much more is shown depends on the random pieces, so the count is kept
    // and compared with itself.
    ASSERT_GE(late.GetSpawnLength(), 10);
    const int shown = late.GetSpawnLength();
    Place("GroundMid3", {207, 0});
    EXPECT_EQ(late.GetLength(), 200);
    EXPECT_FLOAT_EQ(late.GetLeft(), 10);
    EXPECT_EQ(late.GetSpawnLength(), shown - 10);
}

// --- display pieces ---

TEST_F(GroundSpawnerTest, PiecesShownByRunLength) {
    struct Row {
        int length;
        const char* type;
        std::vector<Piece> pieces;
    };
    // End pieces take 2 units each, so 4 is the shortest run with both; at 5 the unit between them
    // goes to GroundMid1_2. A run of 3 takes the full piece, centred at 10 + 1.5. Below 3 nothing
    // fits, yet the run still counts as shown. A thick platform has the look of ground, hence its
    // Ground piece.
    const Row rows[] = {
        {1, "BASE", {}},
        {2, "BASE", {}},
        {3, "BASE", {{"GroundFull", 11.5f}}},
        {4, "BASE", {{"GroundLeft", 12}, {"GroundRight", 12}}},
        {5, "BASE", {{"GroundLeft", 12}, {"GroundMid1_2", 12.5f}, {"GroundRight", 13}}},
        {4, "LOW_PLATFORM", {{"PlatformLeft", 12}, {"PlatformRight", 12}}},
        {3, "THICK_PLATFORM", {{"GroundFull", 11.5f}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.length) + " " + row.type);
        spawner->Reset();
        PlaceRun(10, row.length, row.type);
        ShowUpTo(100);
        EXPECT_EQ(Shown(), row.pieces);
        EXPECT_EQ(ObjectSpawnerTestPeer::RunsShown(*spawner).size(), 1u) << "shown whole";
    }
}

TEST_F(GroundSpawnerTest, MiddlePiecesLeaveRoomForTheRightEnd) {
    std::map<std::string, int> lengths = {{"GroundLeft", 2}, {"GroundRight", 2}, {"GroundMid1_2", 1},
                                          {"GroundMid", 2},  {"GroundMid2", 4},  {"GroundMid3", 6}};
    std::set<std::string> seenInLong;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        // With both ends placed, 7 leaves 3 units: room for GroundMid1_2 and GroundMid, but not
        // for the pieces of 4 and 6. A length of 30 leaves 26, enough for each of them.
        for (const int length : {7, 30}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", length " + std::to_string(length));
            // Seeded before anything is placed, so that the seed named in a failure brings back
            // the same pieces.
            engine::Random::InitState(seed);
            spawner->Reset();
            PlaceRun(0, length);
            ShowUpTo(100);
            const std::vector<Piece> pieces = Shown();
            ASSERT_GE(pieces.size(), 2u);
            EXPECT_EQ(pieces.front().name, "GroundLeft");
            EXPECT_EQ(pieces.back().name, "GroundRight");
            // Piece after piece without a gap, each placed from its left end, up to the run's end.
            float end = 0;
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                const std::string& name = pieces[i].name;
                // Undoes the placing rule of each piece to get its left end: GroundMid3 at 5
                // begins at 5 - 6 / 2 = 2, GroundLeft at 2 begins at 0, and GroundRight begins
                // where it is placed.
                const float left = name == "GroundRight" ? pieces[i].x : pieces[i].x - (name == "GroundLeft" ? 2 : lengths[name] / 2.0f);
                EXPECT_FLOAT_EQ(left, end) << name;
                end = left + static_cast<float>(lengths[name]);
                if (length == 7) {
                    EXPECT_TRUE(name != "GroundMid3" && name != "GroundMid2") << name;
                } else {
                    seenInLong.insert(name);
                }
            }
            EXPECT_FLOAT_EQ(end, static_cast<float>(length));
        }
    }
    EXPECT_TRUE(seenInLong.count("GroundMid3") && seenInLong.count("GroundMid2") && seenInLong.count("GroundMid"))
        << "every middle piece turns up in long runs";
}

TEST_F(GroundSpawnerTest, RunShownWholeGoesOnAfterItsRightPiece) {
    struct Row {
        int more;
        std::vector<std::string> added;
    };
    // The right piece already shown stays where it is, and new units follow behind it. One unit
    // adds nothing, as a right piece needs two; three take a GroundMid1_2 and then the second
    // GroundRight.
    const Row rows[] = {{0, {}}, {1, {}}, {2, {"GroundRight"}}, {3, {"GroundMid1_2", "GroundRight"}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.more);
        spawner->Reset();
        PlaceRun(0, 4);
        ShowUpTo(100);
        ASSERT_EQ(ObjectSpawnerTestPeer::RunsShown(*spawner).size(), 1u);
        if (row.more > 0) {
            PlaceRun(4, row.more);
        } else {
            Place("GroundMid", {2, 0});  // inside the run: covered already
        }
        EXPECT_EQ(AllRuns().size(), 1u);
        EXPECT_EQ(ObjectSpawnerTestPeer::RunsToShow(*spawner).size(), row.more > 0 ? 1u : 0u);
        ShowUpTo(100);
        std::vector<std::string> names;
        for (const Piece& piece : Shown()) names.push_back(piece.name);
        std::vector<std::string> expected = {"GroundLeft", "GroundRight"};
        expected.insert(expected.end(), row.added.begin(), row.added.end());
        EXPECT_EQ(names, expected);
        EXPECT_FLOAT_EQ(AllRuns().front()->GetRight(), 4.0f + static_cast<float>(row.more));
    }
}

TEST_F(GroundSpawnerTest, DecorationsStandAlongTheRunWhenTheProfileAllowsThem) {
    // Off: none at all.
    PlaceRun(0, 150);
    ShowUpTo(1000);
    EXPECT_TRUE(Shown("Deco").empty());

    GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::DECORATION_LEVEL, 1);
    std::map<std::string, int> counts;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::InitState(seed);
        spawner->Reset();
        // The run covers 10 to 160. With 3 units kept free at either end, decorations stand from
        // 13 to just below 157.
        PlaceRun(10, 150, "BASE", 2);
        ShowUpTo(1000);
        const std::vector<Piece> decorations = Shown("Deco");
        ASSERT_FALSE(decorations.empty());
        EXPECT_LE(decorations.front().x, 10 + 3 + 4.0f) << "the first comes early";
        // Far enough to the left that the first decoration passes the gap check.
        float previous = -1e9f;
        for (const Piece& decoration : decorations) {
            ++counts[decoration.name];
            EXPECT_GE(decoration.x, 13.0f);
            EXPECT_LT(decoration.x, 160.0f - 3.0f) << "none near the right end";
            EXPECT_GE(decoration.x - previous, 6.0f) << "the smallest gap";
            previous = decoration.x;
        }
        for (auto* node = spawner->GetStaticLevelObjectList().First(); node != nullptr; node = node->Next()) {
            if (node->value->GetName().find("Deco") == std::string::npos) continue;
            EXPECT_FLOAT_EQ(node->value->GetPosition().y, 2) << "on the run's top";
        }
    }
    // Summed over all seeds, because one run is too small a sample: with gaps of 6 or more between
    // 13 and 157 it holds at most 24 decorations. The seeds are fixed, so the counts repeat.
    EXPECT_EQ(counts.size(), 3u);
    EXPECT_GT(counts["SmallDeco"], counts["MediumDeco"]);
    EXPECT_GT(counts["MediumDeco"], counts["LargeDeco"]);
}

// --- retirement ---

TEST_F(GroundSpawnerTest, RunKeepsItsBodyWhilePiecesLive) {
    PlaceRun(0, 4);
    // The window ends 45 past the screen value, so -20 shows everything up to 25 and the run of 4
    // is whole after one step.
    SetScreen(-20);
    spawner->Run();
    ASSERT_EQ(ObjectSpawnerTestPeer::RunsShown(*spawner).size(), 1u);
    const physics::Body* body = AllRuns().front()->GetBody();
    spawner->Run();
    EXPECT_EQ(AllRuns().size(), 1u) << "its pieces are still on screen";
    EXPECT_TRUE(InWorld(body));

    // Its pieces retire behind the screen, and with the last one the run goes.
    SetScreen(14.5f);
    spawner->Run();
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(AllRuns().empty());
    EXPECT_FALSE(InWorld(body));
}

// A run without pieces has none whose retiring could take it along, so it must go by itself. It
// does so when the window's end meets its left end at 50: 4.9 + 45 falls short, 5 + 45 reaches it.
TEST_F(GroundSpawnerTest, RunTooShortForAnyPieceGoesAsTheWindowReachesIt) {
    for (const int length : {1, 2}) {
        SCOPED_TRACE(length);
        spawner->Reset();
        PlaceRun(50, length);
        const physics::Body* body = AllRuns().front()->GetBody();
        SetScreen(4.9f);  // the window ends at 49.9
        spawner->Run();
        EXPECT_TRUE(InWorld(body));
        SetScreen(5);
        spawner->Run();
        EXPECT_TRUE(AllRuns().empty());
        EXPECT_FALSE(InWorld(body));
        EXPECT_TRUE(Shown().empty());
    }
}

TEST_F(GroundSpawnerTest, RestartRetiresEveryRun) {
    PlaceRun(0, 10);
    PlaceRun(100, 10);
    SetScreen(-20);
    spawner->Run();
    // The window ends at 25, so the first run is shown and the second, at 100, still waits. The
    // reset has to clear both lists.
    ASSERT_EQ(ObjectSpawnerTestPeer::RunsShown(*spawner).size(), 1u);
    ASSERT_EQ(ObjectSpawnerTestPeer::RunsToShow(*spawner).size(), 1u);
    std::vector<const physics::Body*> bodies;
    for (const GroundSpawner* run : AllRuns()) bodies.push_back(run->GetBody());
    spawner->Reset();
    EXPECT_TRUE(AllRuns().empty());
    for (const physics::Body* body : bodies) EXPECT_FALSE(InWorld(body));
    // Asked before the stray piece comes in: if a plain restart logged this too, the later check
    // would prove nothing.
    EXPECT_FALSE(Logged("WTF"));

    // A piece that outlives the restart is reported, and leaves with its run.
    PlaceRun(0, 4);
    spawner->Run();
    GroundSpawner& run = *ObjectSpawnerTestPeer::RunsShown(*spawner).front();
    const physics::Body* body = run.GetBody();
    // Declared before the piece because locals are destroyed in reverse order, and the piece's
    // link item points to this manager.
    LinkManager<LevelObject*> links;
    LevelObject stray;
    stray.Reset();
    stray.SetLinkItem(LevelObject::LinkItem(&links));
    // From the next reset on, the run reference is dead and must not be used.
    GroundSpawnerTestPeer::AddPiece(run, stray);
    spawner->Reset();
    EXPECT_TRUE(Logged("WTF"));
    EXPECT_TRUE(AllRuns().empty());
    EXPECT_FALSE(InWorld(body));
    EXPECT_EQ(stray.GetLinkItem().GetLinkCount(), 0);
}

}  // namespace
}  // namespace gromble::test
