/*
 * Gives the online tests one shared starting point: a controllable native library and a bridge
 * with its state cleared. StandIn opens the library at LIBRARY_PATH and looks its control
 * functions up by name, while the bridge is pointed at the same path, so a script loaded through
 * one is seen by the other. OnlineTest resets both sides before a test and collects log lines
 * until TearDown. A derived fixture should run the base SetUp before its own setup, because the
 * base clears the screen, file and time state.
 */
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/scene/Time.h"
#include "online/bridge/AdsManager.h"
#include "online/bridge/NativeLibrary.h"
#include "online/bridge/NativeText.h"
#include "online/bridge/OnlineLibsCBridge.h"
#include "online/bridge/OrientationScreen.h"
#include "online/bridge/VXAds.h"

namespace online_test {

// The path is built by joining adjacent string literals, so GROMBLE_BINARY_DIR has to be defined
// as a quoted literal.
inline const std::string LIBRARY_PATH = GROMBLE_BINARY_DIR "/lib/libOnlineLibsCBridge.so";

// The stand-in's control interface, reached the way tests reach it: by name, in the same loaded library.
class StandIn {
public:
    // The library is opened on the first call and the handle kept for the life of the process.
    // RTLD_LOCAL keeps its symbols out of the global scope, so lookups have to go through this
    // handle.
    static void* Handle() {
        static void* handle = dlopen(LIBRARY_PATH.c_str(), RTLD_NOW | RTLD_LOCAL);
        return handle;
    }
    template <typename Fn>
    static Fn* Get(const char* name) {
        // The handle is tested first because a null one given to dlsym can mean a search of the
        // default scope, not an error.
        void* address = Handle() ? dlsym(Handle(), name) : nullptr;
        if (!address) ADD_FAILURE() << "stand-in control function missing: " << name;
        // Nothing checks the cast, so Fn must match the exported function's real signature.
        return reinterpret_cast<Fn*>(address);
    }

    static void Reset() { Get<void()>("OLSI_Reset")(); }
    // The control functions return 0 for success; here and in Schedule that becomes true.
    static bool LoadScript(const std::string& json) { return Get<int(const char*)>("OLSI_LoadScript")(json.c_str()) == 0; }
    static void SetNetwork(bool online) { Get<void(int)>("OLSI_SetNetwork")(online ? 1 : 0); }
    static void SetWorkerDelivery(bool on) { Get<void(int)>("OLSI_SetDeliveryThread")(on ? 1 : 0); }
    static void WaitForDeliveries() { Get<void()>("OLSI_WaitForDeliveries")(); }
    static void SetModuleFailures(int mask) { Get<void(int)>("OLSI_SetModuleFailures")(mask); }
    static void FailNextSaveRename() { Get<void()>("OLSI_FailNextSaveRename")(); }
    static bool Schedule(const nlohmann::json& callback, unsigned delayMs = 0) {
        return Get<int(const char*, unsigned)>("OLSI_ScheduleCallback")(callback.dump().c_str(), delayMs) == 0;
    }
    static int PendingEvents() { return Get<int()>("OLSI_PendingEvents")(); }
    static unsigned long long Time() { return Get<unsigned long long()>("OLSI_GetTime")(); }
    static void ClearJournal() { Get<void()>("OLSI_ClearJournal")(); }

    static nlohmann::json Journal() {
        // Size query first, then the fill, as the bridge reads its own texts. An empty text is
        // replaced by "[]" because parsing an empty string would throw.
        const std::string text = NativeText::ReadSized([] { return Get<int()>("OLSI_GetJournalSize")(); },
                                                       [](char* buffer, int size) {
                                                           Get<void(char*, int)>("OLSI_GetJournal")(buffer, size);
                                                       });
        return nlohmann::json::parse(text.empty() ? "[]" : text);
    }
    // The names of the journalled calls, in order.
    static std::vector<std::string> Calls() {
        std::vector<std::string> names;
        for (const auto& entry : Journal()) names.push_back(entry["fn"].get<std::string>());
        return names;
    }
    // The last journal entry of a function, or null.
    static nlohmann::json Last(const std::string& fn) {
        // The search runs to the end and later matches overwrite earlier ones, so of two calls to
        // the same function the second is returned. With no match the value stays null, which
        // tests check with is_null().
        nlohmann::json found;
        for (const auto& entry : Journal())
            if (entry["fn"] == fn) found = entry;
        return found;
    }
};

// A fresh, empty folder of this test's own under the temporary folder.
inline std::filesystem::path FreshTestFolder(const std::string& prefix) {
    // The process id keeps parallel test processes apart and the test name keeps tests apart. The
    // name comes from the running test, so this may be called from SetUp or a test body but not
    // from static initialisation.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         (prefix + "-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Every test starts from a fresh stand-in and a fresh bridge, and captures the log.
class OnlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        NativeLibrary::Instance().SetPath(LIBRARY_PATH);
        ASSERT_NE(StandIn::Handle(), nullptr) << dlerror();
        StandIn::Reset();
        OnlineLibsCBridge::ResetForTests();
        AdsManager::ResetForTests();
        VXAds::ResetForTests();
        OrientationScreen::Use(nullptr);
        engine::Files::ResetForTests();
        engine::Time::ResetForTests();
        // The sink holds a pointer to this fixture, and the view is copied into an owned string.
        // The lock covers lines logged from another thread.
        engine::Log::SetCaptureSink([this](engine::Log::Level, std::string_view line) {
            std::lock_guard lock(logMutex);
            log.emplace_back(line);
        });
    }
    void TearDown() override {
        // The sink goes first, so the resets below and later tests cannot log into a fixture that
        // is being destroyed.
        engine::Log::SetCaptureSink({});
        engine::Files::ResetForTests();
        engine::Time::ResetForTests();
        StandIn::Reset();
        OrientationScreen::Use(nullptr);
    }
    // Matches a part of a line, among the lines gathered since SetUp; nothing empties the log
    // midway.
    bool Logged(const std::string& part) {
        std::lock_guard lock(logMutex);
        for (const auto& line : log)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::mutex logMutex;
    std::vector<std::string> log;
};

}  // namespace online_test
