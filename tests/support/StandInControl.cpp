#include "support/StandInControl.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>

#include "engine/platform/DiskFile.h"
#include "engine/platform/Files.h"
#include "engine/resources/ResourceStore.h"
#include "online/bridge/OnlineLibsCBridge.h"

#include "online/bridge/NativeLibrary.h"
#include "support/TestPaths.h"

namespace gromble::test {

namespace {

// Fn must match the exported function's C signature exactly, since nothing checks the cast. A
// missing name throws here, which fails the test with that name instead of jumping to a null
// address.
template <typename Fn>
Fn Lookup(const char* name) {
    void* address = NativeLibrary::Instance().Resolve(name);
    if (!address) throw std::runtime_error(std::string("stand-in control missing: ") + name);
    return reinterpret_cast<Fn>(address);
}

}  // namespace

void StandInControl::UseBuiltLibrary() {
    // The path is set before Reset, which already needs a function from the library.
    NativeLibrary::Instance().SetPath(BinaryDir() + "/lib/libOnlineLibsCBridge.so");
    Reset();
}

void StandInControl::Reset() { Lookup<void (*)()>("OLSI_Reset")(); }

bool StandInControl::LoadScript(const nlohmann::json& script) {
    // The C side answers 0 for success. The dumped text is a temporary that lives only until the
    // call returns.
    return Lookup<int (*)(const char*)>("OLSI_LoadScript")(script.dump().c_str()) == 0;
}

void StandInControl::SetNetwork(bool online) { Lookup<void (*)(int)>("OLSI_SetNetwork")(online ? 1 : 0); }
void StandInControl::SetDeliveryThread(bool worker) {
    Lookup<void (*)(int)>("OLSI_SetDeliveryThread")(worker ? 1 : 0);
}
void StandInControl::WaitForDeliveries() { Lookup<void (*)()>("OLSI_WaitForDeliveries")(); }
void StandInControl::SetModuleFailures(int mask) { Lookup<void (*)(int)>("OLSI_SetModuleFailures")(mask); }
void StandInControl::FailNextSaveRename() { Lookup<void (*)()>("OLSI_FailNextSaveRename")(); }

bool StandInControl::ScheduleCallback(const nlohmann::json& callback, unsigned delayMs) {
    return Lookup<int (*)(const char*, unsigned)>("OLSI_ScheduleCallback")(callback.dump().c_str(), delayMs) == 0;
}

int StandInControl::PendingEvents() { return Lookup<int (*)()>("OLSI_PendingEvents")(); }

std::string StandInControl::ShownAd(int adType) {
    const int size = Lookup<int (*)(int)>("OLSI_GetShownAdSize")(adType);
    // One byte more than the size passed on leaves room for a closing zero, and the resize below
    // cuts it off. A size of 5 makes a buffer of 6 and a string of 5; a size of 0 gives "".
    std::string buffer(static_cast<size_t>(size) + 1, '\0');
    Lookup<void (*)(int, char*, int)>("OLSI_GetShownAd")(adType, buffer.data(), size);
    buffer.resize(static_cast<size_t>(size));
    return buffer;
}

// Fetches and parses the whole journal on each call, so the result is a snapshot. Text that is not
// JSON throws.
nlohmann::json StandInControl::Journal() {
    const int size = Lookup<int (*)()>("OLSI_GetJournalSize")();
    std::string buffer(static_cast<size_t>(size) + 1, '\0');
    Lookup<void (*)(char*, int)>("OLSI_GetJournal")(buffer.data(), size);
    buffer.resize(static_cast<size_t>(size));
    return nlohmann::json::parse(buffer);
}

std::vector<std::string> StandInControl::JournalNames() {
    std::vector<std::string> names;
    for (const auto& record : Journal()) names.push_back(record["fn"].get<std::string>());
    return names;
}

std::vector<nlohmann::json> StandInControl::Calls(const std::string& function) {
    std::vector<nlohmann::json> calls;
    for (const auto& record : Journal())
        if (record["fn"] == function) calls.push_back(record);
    return calls;
}

std::vector<nlohmann::ordered_json> StandInControl::SentTrackingEvents() {
    std::vector<nlohmann::ordered_json> events;
    for (const auto& call : Calls("OLCB_AddTrackingEvent")) {
        // The first argument is itself JSON text, so it is parsed a second time. The false turns
        // exceptions off: a bad text keeps its place, and the results line up with the calls.
        events.push_back(nlohmann::ordered_json::parse(call["args"][0].get<std::string>(), nullptr, false));
    }
    return events;
}

void StandInControl::ClearJournal() { Lookup<void (*)()>("OLSI_ClearJournal")(); }

std::filesystem::path StandInControl::UseFreshDataFolder(const std::string& prefix) {
    // The process id keeps test programs running side by side apart. The suite's name is not
    // included, so tests of the same name need different prefixes. Works only while a test runs,
    // as there is no current test otherwise.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    OnlineLibsCBridge::SetApplicationDataPath(folder.string());
    engine::Files::SetDataFolder(folder);
    return folder;
}

void StandInControl::UseReachabilityUrl(engine::ResourceStore& store, const std::string& url) {
    nlohmann::json record = nlohmann::json::parse(
        engine::DiskFile::Read(std::filesystem::path(DataDir()) / "SkerraFramework/OnlineEndpoints.json").data);
    // Only this field changes, in the copy put into the store; the other endpoints and the file on
    // disk stay as they are.
    record["reachabilityUrl"] = url;
    store.Put("SkerraFramework/OnlineEndpoints.json", record.dump());
}

}  // namespace gromble::test
