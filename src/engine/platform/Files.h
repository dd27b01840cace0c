#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/DiskFile.h"

namespace engine {

// The two folders of plain files the game reaches by name: a cache area under the save folder (downloaded
// pictures, framework records) and the read-only streaming assets in data/StreamingAssets (for the native
// library and the content descriptor). Names often come from outside (a friend's id, a file name the library
// asks for), so a name is refused when it is absolute, has "..", or resolves outside its folder.
class Files {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static constexpr const char* CACHE_FOLDER = "cache";
    static constexpr const char* STREAMING_ASSETS_FOLDER = "StreamingAssets";

    // The cache area becomes <saveFolder>/cache; streaming assets are read from <dataFolder>/StreamingAssets.
    // Until they are set, the folders follow the preferences' save folder and the resources' data folder.
    static void SetSaveFolder(const std::filesystem::path& saveFolder);
    static void SetDataFolder(const std::filesystem::path& dataFolder);
    static std::filesystem::path CacheFolder();
    static std::filesystem::path StreamingAssetsFolder();

    // Written atomically (the old file stays whole if the write fails). False for a refused name.
    static bool WriteCache(std::string_view name, std::string_view bytes);
    // MISSING for an absent file or a refused name; OK with empty data for an empty file.
    static DiskFile::ReadResult ReadCache(std::string_view name);
    static bool CacheExists(std::string_view name);
    static std::optional<TimePoint> CacheLastWriteTime(std::string_view name);
    static bool DeleteCache(std::string_view name);

    static DiskFile::ReadResult ReadStreamingAsset(std::string_view name);
    static bool StreamingAssetExists(std::string_view name);

    // The full path of a name in its folder, or none when the name is refused.
    static std::optional<std::filesystem::path> CachePath(std::string_view name);
    static std::optional<std::filesystem::path> StreamingAssetPath(std::string_view name);

    static void ResetForTests();
};

}  // namespace engine
