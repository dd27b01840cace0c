#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"
#include "generation/GrombleDatabase.h"
#include "progression/MiniMissionMgr.h"
#include "progression/MiniMissionRow.h"
#include "support/TestPaths.h"

// The shipped mission table, read as the game reads it. The slots walk through it by comparing each row's "No"
// with row positions, so a table numbered from 1 (or with a gap) would skip a mission and, at its end, hand a
// slot a row that does not exist.
namespace {

TEST(MissionTable, RowsAreNumberedByPositionAndEachFollowsACounter) {
    ASSERT_TRUE(engine::Resources::SetDataRoot(gromble::test::DataDir()));
    GrombleDatabase::ResetForTests();
    std::vector<std::string> problems;
    const engine::Log::Sink previous = engine::Log::SetCaptureSink([&](engine::Log::Level level, std::string_view line) {
        if (level != engine::Log::Level::INFO) problems.emplace_back(line);
    });
    std::vector<MiniMissionRow> rows;
    GrombleDatabase::Instance()->QueryMiniMissionData(rows);
    engine::Log::SetCaptureSink(previous);

    EXPECT_TRUE(problems.empty()) << problems.front();
    // With no more rows than slots, a freed slot could find no row that another slot does not hold.
    EXPECT_GT(rows.size(), static_cast<size_t>(MiniMissionMgr::MISSION_COUNT));
    for (size_t position = 0; position < rows.size(); ++position) {
        SCOPED_TRACE(rows[position].DescriptionID);
        EXPECT_EQ(rows[position].No, static_cast<int32_t>(position));
        EXPECT_NE(rows[position].Id, RecordElement::NONE) << "the ID names no counter";
        EXPECT_GT(rows[position].Amount, 0);
        EXPECT_GE(rows[position].Reward, 0);
    }
    engine::Resources::ResetForTests();
}

}  // namespace
