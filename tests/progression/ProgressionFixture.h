#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "SaveTestFixture.h"
#include "core/Game.h"
#include "engine/platform/Log.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/Resources.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/AchievementMgr.h"
#include "progression/AchievementRow.h"
#include "progression/CountingMission.h"
#include "progression/Localization.h"
#include "progression/MiniMissionMgr.h"
#include "progression/RunRecord.h"
#include "progression/TrackingMgr.h"
#include "support/StandInControl.h"

// The run record, the achievements and analytics over the save model of SaveTest, design tables held in memory
// and the built native stand-in, whose journal shows every analytics event sent. Recording is on unless a test
// turns it off; every warning and error logged is kept.
class ProgressionTest : public SaveTest {
public:
    // One achievement of the design table, four stages.
    struct Achievement {
        std::string id;  // "AC_" + counter name
        std::vector<int> amounts;
        std::vector<int> rewards;
    };

protected:
    void SetUp() override {
        SaveTest::SetUp();
        gromble::test::StandInControl::UseBuiltLibrary();
        SkerraWrapper::ResetForTests();
        resources = engine::ResourceStore::InMemory();
        engine::Resources::UseStore(resources);
        recordingBefore = Game::EnableRecord;
        Game::EnableRecord = true;
        DropManagers();
        previousSink = engine::Log::SetCaptureSink([this](engine::Log::Level level, std::string_view line) {
            if (level != engine::Log::Level::INFO) problems.emplace_back(line);
        });
    }

    void TearDown() override {
        engine::Log::SetCaptureSink(previousSink);
        DropManagers();
        Game::EnableRecord = recordingBefore;
        gromble::test::StandInControl::Reset();
        SkerraWrapper::ResetForTests();
        SaveTest::TearDown();
    }

    // As when the process ends: every manager of this kind is gone; the save store and the preferences stay.
    static void DropManagers() {
        RunRecord::Destroy();
        AchievementMgr::Destroy();
        MiniMissionMgr::Destroy();
        TrackingMgr::Destroy();
        Localization::Destroy();
        AchievementRow::SetCompleteNotice({});
        CountingMission::SetFinishNotice({});
    }

    // The achievement design table, one entry after the other.
    void AchievementTable(const std::vector<Achievement>& achievements) {
        std::string rows;
        for (const Achievement& achievement : achievements) {
            for (size_t stage = 0; stage < achievement.amounts.size(); ++stage) {
                if (!rows.empty()) rows += ",";
                rows += R"({"ID":")" + achievement.id + R"(","Icon":"ico_)" + achievement.id +
                        R"(","Amount":)" + std::to_string(achievement.amounts[stage]) +
                        R"(,"Reward":)" + std::to_string(achievement.rewards[stage]) + "}";
            }
        }
        ASSERT_TRUE(resources->Put("Database/AchievementSystem.json", "{\"values\":[" + rows + "]}"));
    }

    // Start-up of the global managers: the save model first, then the run record and the achievements.
    GameSave& StartManagers() {
        GameSave& save = Launch();
        RunRecord::Instance().Init();
        AchievementMgr::Instance().ResetData();
        return save;
    }

    static RunRecord& Record() { return RunRecord::Instance(); }

    // Puts a save text in the store, as an earlier launch left it.
    void StoreSave(const std::string& text) { storage->files[SaveMgr::fileName] = text; }

    // One value of the save text in the store; "<none>" when the key is not there.
    std::string StoredValue(std::string_view key) const {
        const SaveMgr::SaveDict dict = SaveMgr::ConvertStringToDict(Stored());
        const std::string* value = dict.Find(key);
        return value ? *value : "<none>";
    }

    std::shared_ptr<engine::ResourceStore> resources;
    std::vector<std::string> problems;

private:
    bool recordingBefore = false;
    engine::Log::Sink previousSink;
};
