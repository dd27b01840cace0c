#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class ResourceStore;
}

namespace gromble::test {

// The native stand-in's test control interface, reached through the same loaded library the game uses.
class StandInControl {
public:
    // Points the game's native library at the stand-in the build made, and resets the stand-in.
    static void UseBuiltLibrary();

    static void Reset();
    static bool LoadScript(const nlohmann::json& script);
    static void SetNetwork(bool online);
    static void SetDeliveryThread(bool worker);
    static void WaitForDeliveries();
    static void SetModuleFailures(int mask);
    static void FailNextSaveRename();
    static bool ScheduleCallback(const nlohmann::json& callback, unsigned delayMs = 0);
    static int PendingEvents();
    // The location of the ad of this AdType the stand-in has on screen, "" for none.
    static std::string ShownAd(int adType);

    // Every call the game made, as {"fn", "args", "t"} records.
    static nlohmann::json Journal();
    static std::vector<std::string> JournalNames();
    // The records of one function, in call order.
    static std::vector<nlohmann::json> Calls(const std::string& function);
    // The analytics events the library was handed, each wire text parsed with its members in sent order; a
    // wire text that is not JSON reads as a discarded value.
    static std::vector<nlohmann::ordered_json> SentTrackingEvents();
    static void ClearJournal();

    // A new, empty folder named after the running test: the library's data path (its saves and caches) and the
    // game's data folder.
    static std::filesystem::path UseFreshDataFolder(const std::string& prefix);
    // The shipped endpoints record, with its reachability address pointing at url, put into the store.
    static void UseReachabilityUrl(engine::ResourceStore& store, const std::string& url);
};

}  // namespace gromble::test
