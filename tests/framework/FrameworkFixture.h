#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/platform/Clock.h"
#include "engine/platform/DiskFile.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Time.h"
#include "online/bridge/OnlineLibsCBridge.h"
#include "online/framework/HTTPUtils.h"
#include "online/framework/JobScheduler.h"
#include "online/framework/SkerraWrapper.h"
#include "support/LoopbackServer.h"
#include "support/StandInControl.h"
#include "support/TestPaths.h"

namespace gromble::test {

// The facade over the built native stand-in, with the game's own settings records from data/ except for the
// reachability address, which points at a loopback server the test owns. The library's clock and the date clock
// are fakes that only the test moves.
class FrameworkTest : public ::testing::Test {
protected:
    static constexpr float TICK = 0.05f;

    void SetUp() override {
        StandInControl::UseBuiltLibrary();
        OnlineLibsCBridge::ResetForTests();
        saveFolder = std::filesystem::temp_directory_path() /
                     ("gromble-framework-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(saveFolder);
        std::filesystem::create_directories(saveFolder);
        OnlineLibsCBridge::SetApplicationDataPath(saveFolder.string());
        // No stand-in script from data/: each test scripts the library itself.
        engine::Files::SetDataFolder(saveFolder);
        engine::Time::ResetForTests();

        engine::Prefs::ResetForTests();
        engine::Clock::SetFakeForTests(std::chrono::sys_days{std::chrono::December / 27 / 2026} + std::chrono::hours(15));

        store = engine::ResourceStore::OverFolder(DataDir());
        UseReachabilityUrl(server.Url());
        engine::Resources::UseStore(store);

        SkerraWrapper::ResetForTests();
    }

    void TearDown() override {
        // The stand-in first: its worker thread must be stopped before the facade it feeds goes.
        StandInControl::Reset();
        SkerraWrapper::ResetForTests();
        OnlineLibsCBridge::ResetForTests();
        engine::Resources::ResetForTests();
        engine::Prefs::ResetForTests();
        engine::Clock::ResetForTests();
        engine::Files::ResetForTests();
        engine::Time::ResetForTests();
        std::error_code error;
        std::filesystem::remove_all(saveFolder, error);
    }

    // Replaces the endpoints record the framework reads at start.
    void UseReachabilityUrl(const std::string& url) { StandInControl::UseReachabilityUrl(*store, url); }

    // Changes members of the Android settings record, the one in force.
    void PatchAndroidConfig(const nlohmann::json& patch) {
        nlohmann::json record = nlohmann::json::parse(
            engine::DiskFile::Read(std::filesystem::path(DataDir()) / "SkerraFramework/AndroidConfig.json").data);
        record.update(patch);
        store->Put("SkerraFramework/AndroidConfig.json", record.dump());
    }

    SkerraWrapper& Facade() { return SkerraWrapper::Instance(); }

    // Starts the facade and lets the two first reachability requests finish.
    void StartSettled() {
        Facade().Start();
        Settle();
    }

    // One framework tick, as SkerraAppPravo makes it.
    void Tick(int count = 1) {
        for (int i = 0; i < count; ++i) {
            librarySeconds += TICK;
            engine::Time::AdvanceFrame(TICK, librarySeconds);
            Facade().Update(TICK);
        }
    }

    // Ticks, letting every request finish after each one.
    void TickSettled(int count = 1) {
        for (int i = 0; i < count; ++i) {
            Tick();
            Settle();
        }
    }

    // Polls the HTTP completions (what the next tick would do) until none is pending.
    void Settle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        HTTPUtils::Update();
        while (HTTPUtils::PendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            HTTPUtils::Update();
        }
        ASSERT_EQ(HTTPUtils::PendingCount(), 0) << "HTTP requests still pending";
    }

    // Polls until the server has seen this many requests (requests held back stay pending).
    void WaitForRequests(int count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (server.RequestCount() < count && std::chrono::steady_clock::now() < deadline) {
            HTTPUtils::Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(server.RequestCount(), count);
    }

    static int CountCalls(const std::string& function) {
        return static_cast<int>(StandInControl::Calls(function).size());
    }

    LoopbackServer server;
    std::shared_ptr<engine::ResourceStore> store;
    std::filesystem::path saveFolder;
    double librarySeconds = 0.0;
};

}  // namespace gromble::test
