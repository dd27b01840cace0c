#pragma once

#include <filesystem>
#include <string>

#include "LoopbackServer.h"

namespace gromble::test {

class HeadlessHarness;

// The native stand-in for a test on the real game scene: a data folder of the test's own (for the library and
// the game's files) and the reachability check answered by a loopback server, so the game goes online. Made
// before the game starts; gone after it, with the stand-in and the facade reset.
class StandInFolder {
public:
    StandInFolder(HeadlessHarness& harness, const std::string& tag);
    ~StandInFolder();
    StandInFolder(const StandInFolder&) = delete;
    StandInFolder& operator=(const StandInFolder&) = delete;

    const std::filesystem::path& Path() const { return folder; }

private:
    LoopbackServer server;
    std::filesystem::path folder;
};

}  // namespace gromble::test
