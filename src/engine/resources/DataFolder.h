#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The game's data folder carries a marker file naming its format, so that pointing the game at some other folder
// (a checkout's root, a save folder, an old copy of the data) is caught at start with a clear message instead of
// a game that starts with nothing to show.
class DataFolder {
public:
    static constexpr const char* MARKER = "gromble-data.json";
    static constexpr const char* TYPE = "GameDataFolder";
    // The data format this build reads; data made for another one is refused.
    static constexpr int FORMAT = 1;

    // Empty when the folder holds the game's data in this build's format; otherwise why not, as one sentence.
    static std::string Problem(const std::filesystem::path& folder);
};

}  // namespace engine
