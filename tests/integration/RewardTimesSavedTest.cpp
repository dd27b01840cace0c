// A new player's first reward times: started online from the boot scene, the game saves when the first daily and
// free rewards come, and the next start keeps those times instead of starting the wait again.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/platform/DiskFile.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/DailyRewardMgr.h"
#include "progression/FreeRewardMgr.h"
#include "progression/GameSave.h"
#include "progression/SaveMgr.h"
#include "support/GameSession.h"
#include "support/LoopbackServer.h"
#include "support/StandInControl.h"
#include "support/TempFolder.h"

namespace gromble::test {
namespace {

namespace fs = std::filesystem;

// Starts the game from the boot scene over a temporary save folder and looks in the save file for
// the daily and free reward times. The online test runs two sessions on one folder: each points
// the reachability check at the loopback server, boots, waits in RunUntilOnline, pauses so that
// the save is written, and reads the keys through OnDisk. The times found after the first session
// must come back unchanged after the second. The offline test follows the same path with the
// network off and expects neither time in the file.
std::string OnDisk(const fs::path& folder, std::string_view key) {
    const SaveMgr::SaveDict saved =
        SaveMgr::ConvertStringToDict(engine::DiskFile::Read(folder / SaveMgr::fileName).data);
    const std::string* value = saved.Find(key);
    return value != nullptr ? *value : "<none>";
}

// The connectivity check is a real request to the loopback server: frames run until its answer has come.
bool RunUntilOnline(HeadlessHarness& harness) {
    // The answer takes real time while the frames are simulated, so the limit is 20 seconds on a
    // steady clock and not a number of frames. The short sleep in the loop leaves the server time
    // to answer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!SkerraWrapper::Instance().IsOnline() && std::chrono::steady_clock::now() < deadline) {
        harness.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked once more after the loop, so an answer that came with the last frame still counts and
    // a timeout returns false.
    return SkerraWrapper::Instance().IsOnline();
}

TEST(RewardTimesSavedTest, AnOnlineStartSavesTheFirstRewardTimesAndTheNextStartKeepsThem) {
    TempFolder folder;
    LoopbackServer server;
    // Declared outside the scopes so that the second session can be compared with the first.
    std::string daily, free;
    {
        HeadlessHarness harness;
        GameSession session(harness, folder.path);
        // The address must be in place before the boot, so that the game's check goes to the
        // loopback server.
        StandInControl::UseReachabilityUrl(harness.Resources(), server.Url());
        ASSERT_NE(session.StartFromBoot(), nullptr);
        ASSERT_TRUE(RunUntilOnline(harness));
        EXPECT_TRUE(DailyRewardMgr::Instance().IsReady());
        EXPECT_TRUE(FreeRewardMgr::Instance().IsRewardTimeReady());

        harness.Pause();
        daily = OnDisk(folder.path, GameSave::KEY_DAILY_REWARD_TIME);
        free = OnDisk(folder.path, GameSave::KEY_FREE_REWARD_TIME);
        EXPECT_NE(daily, "<none>");
        EXPECT_NE(free, "<none>");
        EXPECT_EQ(OnDisk(folder.path, GameSave::KEY_DAILY_REWARD_COUNT), "0");
    }
    {
        HeadlessHarness harness;
        GameSession session(harness, folder.path);
        StandInControl::UseReachabilityUrl(harness.Resources(), server.Url());
        ASSERT_NE(session.StartFromBoot(), nullptr);
        // The second session has to get online too, since that is the state in which the first one
        // got its times. Without it, unchanged times would prove little.
        ASSERT_TRUE(RunUntilOnline(harness));
        harness.Pause();
        EXPECT_EQ(OnDisk(folder.path, GameSave::KEY_DAILY_REWARD_TIME), daily) << "the first wait is not started again";
        EXPECT_EQ(OnDisk(folder.path, GameSave::KEY_FREE_REWARD_TIME), free);
    }
}

TEST(RewardTimesSavedTest, AnOfflineStartSavesNoRewardTime) {
    TempFolder folder;
    HeadlessHarness harness;
    GameSession session(harness, folder.path);
    StandInControl::SetNetwork(false);
    StandInControl::UseReachabilityUrl(harness.Resources(), LoopbackServer::RefusedUrl());
    ASSERT_NE(session.StartFromBoot(), nullptr);
    // One second of frames at 60 a second, so that the game has run for a while before its state
    // is judged.
    harness.RunFrames(60);
    // A fatal check, because the missing keys below mean something only if the game really stayed
    // offline.
    ASSERT_FALSE(SkerraWrapper::Instance().IsOnline());
    harness.Pause();
    EXPECT_EQ(OnDisk(folder.path, GameSave::KEY_DAILY_REWARD_TIME), "<none>");
    EXPECT_EQ(OnDisk(folder.path, GameSave::KEY_FREE_REWARD_TIME), "<none>");
}

}  // namespace
}  // namespace gromble::test
