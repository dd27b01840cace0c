#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "StartedSaveService.h"
#include "core/Game.h"
#include "engine/scene/Engine.h"
#include "engine/platform/Log.h"
#include "framework/FrameworkFixture.h"
#include "generation/GrombleDatabase.h"
#include "online/bridge/OnlineLibsCBridge.h"
#include "progression/DailyRewardMgr.h"
#include "progression/FreeRewardMgr.h"
#include "progression/GameSave.h"
#include "progression/GameSettingMgr.h"
#include "progression/RateGameMgr.h"
#include "progression/RunRecord.h"
#include "progression/SaveMgr.h"
#include "progression/ShopMgr.h"
#include "progression/TrackingMgr.h"

namespace gromble::test {

// The settings, shop and reward managers as the game runs them: the shipped design tables, the online facade
// started over the native stand-in (its store catalogue, its campaign text, its save on disk under the test's
// folder) and a reachability server whose date is the device's, so the server-corrected clock is the test's
// fake date until a test moves one of them.
class OnlineProgressionTest : public FrameworkTest {
protected:
    // The device's date at the start of every test (the framework fixture's), as the server's date header.
    static constexpr const char* SERVER_DATE = "Sun, 27 Dec 2026 15:00:00 GMT";

    void SetUp() override {
        FrameworkTest::SetUp();
        server.SetReply(LoopbackServer::Reply::Answer(200, SERVER_DATE));
        previousSink = engine::Log::SetCaptureSink(
            [this](engine::Log::Level, std::string_view line) { logged.emplace_back(line); });
        recordingBefore = Game::EnableRecord;
        Game::EnableRecord = true;
        DropManagers();
        FreshModel();
    }

    void TearDown() override {
        DropManagers();
        Game::EnableRecord = recordingBefore;
        engine::Log::SetCaptureSink(previousSink);
        SaveMgr::ResetForTests();
        GameSave::ResetForTests();
        FrameworkTest::TearDown();
    }

    // A catalogue item of the offline store with one price.
    static nlohmann::json Item(const std::string& name, int price) {
        return {{"name", name},
                {"_id", "id-" + name},
                {"amount", 1},
                {"prices", {{{"currency", "medal"}, {"price", price}, {"replaced_price", price}}}}};
    }
    static nlohmann::json Catalogue(const std::vector<nlohmann::json>& items) { return {{"items", items}}; }

    // A campaign with a free reward of these packs and timers.
    static nlohmann::json Campaign(std::vector<int> energy, std::vector<int> timers,
                                   std::vector<std::string> boosters = {"ROCKET_BOOSTER"}) {
        nlohmann::json packs = nlohmann::json::array();
        for (const std::string& name : boosters) packs.push_back({{"name", name}, {"amount", 2}});
        return {{"FreeRewards", {{"EnergyPacks", energy}, {"BoosterPacks", packs}, {"Timers", timers}}}};
    }

    // The library's script: the account service comes up at once, with this catalogue and campaign (none: the
    // back end has neither).
    static nlohmann::json Script(const nlohmann::json& catalogue, const nlohmann::json& campaign) {
        nlohmann::json script = {{"startDelayMs", 0}, {"orrinInitOpCode", 501}, {"texts", nlohmann::json::object()}};
        if (!catalogue.is_null()) script["offlineStore"] = catalogue;
        if (!campaign.is_null()) script["texts"]["DravikConfig:game"] = campaign.dump();
        return script;
    }

    // The framework online with the library up: the catalogue has been read and the campaign delivered.
    void Online(const nlohmann::json& script) {
        ASSERT_TRUE(StandInControl::LoadScript(script));
        StartSettled();
        TickSettled(3);
        ASSERT_TRUE(Facade().IsOnline());
        ASSERT_TRUE(Facade().IsOrrinInit());
    }

    // Start-up of the game's side, in the game's order: the design tables fill the shop and the settings, the
    // save is loaded, then the settings, run record and rewards read it.
    GameSave& Launch() {
        GrombleDatabase::ResetForTests();
        GrombleDatabase::Init();
        GameSave& save = GameSave::Instance();
        save.LoadSave();
        save.Init();
        GameSettingMgr::Instance().Init();
        RunRecord::Instance().Init();
        DailyRewardMgr::Instance().Init();
        FreeRewardMgr::Instance().Init();
        return save;
    }

    // The account service hands over a campaign text, successful or not, at the next tick.
    void Deliver(const std::string& text, bool success = true) {
        ASSERT_TRUE(StandInControl::ScheduleCallback(
            {{"callback", "GetCrmConfig"}, {"success", success}, {"response", text}}));
        Tick();
    }

    // The process ends without a word and starts again on the same device: what reached the disk stays, and
    // the framework comes back online with this script. The caller launches the game's side again.
    void Restart(const nlohmann::json& script) {
        DropManagers();
        StandInControl::Reset();
        SkerraWrapper::ResetForTests();
        OnlineLibsCBridge::ResetForTests();
        OnlineLibsCBridge::SetApplicationDataPath(saveFolder.string());
        FreshModel();
        Online(script);
    }

    static void DropManagers() {
        ShopMgr::Destroy();
        GameSettingMgr::Destroy();
        DailyRewardMgr::Destroy();
        FreeRewardMgr::Destroy();
        RateGameMgr::Destroy();
        RunRecord::Destroy();
        TrackingMgr::Destroy();
        GrombleDatabase::ResetForTests();
        // The sound manager lives in the scene: the engine's reset takes it.
        engine::Engine::Instance().ResetForTests();
    }

    // The save model over the stand-in's save service, with the game's own neighbours.
    static void FreshModel() {
        SaveMgr::ResetForTests(std::make_shared<StartedService>());
        GameSave::ResetForTests();
    }

    // For tests about anything but the disk: the save kept in memory, so a claim's write costs nothing.
    static void SaveInMemory() {
        SaveMgr::ResetForTests(std::make_shared<SaveStorage::InMemory>());
        GameSave::ResetForTests();
    }

    // A value of the save on disk; "<none>" when the key is not there.
    std::string OnDisk(std::string_view key) const {
        const std::string text = engine::DiskFile::Read(saveFolder / SaveMgr::fileName).data;
        const SaveMgr::SaveDict dict = SaveMgr::ConvertStringToDict(text);
        const std::string* value = dict.Find(key);
        return value ? *value : "<none>";
    }

    // The keys of the save on disk, in their order.
    std::vector<std::string> KeysOnDisk() const {
        const std::string text = engine::DiskFile::Read(saveFolder / SaveMgr::fileName).data;
        const SaveMgr::SaveDict dict = SaveMgr::ConvertStringToDict(text);
        std::vector<std::string> keys;
        for (const auto& entry : dict.Entries()) keys.push_back(entry.first);
        return keys;
    }

    // The analytics events of one type the library was handed, in sent order.
    static std::vector<nlohmann::ordered_json> Events(int type) {
        std::vector<nlohmann::ordered_json> events;
        for (const nlohmann::ordered_json& event : StandInControl::SentTrackingEvents()) {
            if (event.is_object() && event.value("type", 0) == type) events.push_back(event);
        }
        return events;
    }

    void Advance(std::chrono::system_clock::duration by) { engine::Clock::AdvanceForTests(by); }

    bool Logged(std::string_view text) const {
        for (const std::string& line : logged) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    // Every line logged, of every level.
    std::vector<std::string> logged;

private:
    engine::Log::Sink previousSink;
    bool recordingBefore = false;
};

}  // namespace gromble::test
