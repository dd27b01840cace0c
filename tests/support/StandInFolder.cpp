#include "StandInFolder.h"

#include <system_error>

#include "HeadlessHarness.h"
#include "StandInControl.h"
#include "engine/platform/Files.h"
#include "online/bridge/OnlineLibsCBridge.h"
#include "online/framework/SkerraWrapper.h"

namespace gromble::test {

StandInFolder::StandInFolder(HeadlessHarness& harness, const std::string& tag) {
    StandInControl::UseBuiltLibrary();
    OnlineLibsCBridge::ResetForTests();
    folder = StandInControl::UseFreshDataFolder("gromble-" + tag);
    // The server is a member, so it is already listening and its port is known here.
    StandInControl::UseReachabilityUrl(harness.Resources(), server.Url());
}

StandInFolder::~StandInFolder() {
    // The stand-in first: its deliveries must stop before the facade they feed goes.
    StandInControl::Reset();
    SkerraWrapper::ResetForTests();
    OnlineLibsCBridge::ResetForTests();
    engine::Files::ResetForTests();
    // With an error code a failed removal is ignored; a throw from a destructor would end the
    // program.
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

}  // namespace gromble::test
