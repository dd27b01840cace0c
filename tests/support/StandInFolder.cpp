#include "StandInFolder.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <system_error>

#include <unistd.h>

#include "HeadlessHarness.h"
#include "StandInControl.h"
#include "TestPaths.h"
#include "engine/platform/DiskFile.h"
#include "engine/platform/Files.h"
#include "online/bridge/OnlineLibsCBridge.h"
#include "online/framework/SkerraWrapper.h"

namespace gromble::test {

StandInFolder::StandInFolder(HeadlessHarness& harness, const std::string& tag) {
    StandInControl::UseBuiltLibrary();
    OnlineLibsCBridge::ResetForTests();
    folder = std::filesystem::temp_directory_path() /
             ("gromble-" + tag + "-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    OnlineLibsCBridge::SetApplicationDataPath(folder.string());
    engine::Files::SetDataFolder(folder);
    nlohmann::json endpoints = nlohmann::json::parse(
        engine::DiskFile::Read(std::filesystem::path(DataDir()) / "SkerraFramework/OnlineEndpoints.json").data);
    endpoints["reachabilityUrl"] = server.Url();
    harness.Resources().Put("SkerraFramework/OnlineEndpoints.json", endpoints.dump());
}

StandInFolder::~StandInFolder() {
    // The stand-in first: its deliveries must stop before the facade they feed goes.
    StandInControl::Reset();
    SkerraWrapper::ResetForTests();
    OnlineLibsCBridge::ResetForTests();
    engine::Files::ResetForTests();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

}  // namespace gromble::test
