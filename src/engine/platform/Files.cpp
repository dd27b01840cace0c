/*
 * Maps names to paths in two folders and passes the file work to DiskFile or the standard library.
 * Each lookup finds the folder, explicitly set or derived, then joins the name through SafePath; a
 * refusal stops the operation before the disk is touched. Derived folders are worked out afresh on
 * each call, so they follow later changes to the preferences file or resource root.
 */
#include "engine/platform/Files.h"

#include <system_error>

#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/platform/SafePath.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// An empty path means "not set" and sends the lookup to the derived folder.
struct Folders {
    fs::path cache;
    fs::path streamingAssets;
};

Folders& State() {
    static Folders folders;
    return folders;
}

// The single gate for names: both path methods come through here, and the readers, writers and
// tests build on those. An unset folder and a refused name both give none but log different
// warnings; what only fills in the text.
std::optional<fs::path> Inside(const fs::path& folder, std::string_view name, const char* what) {
    if (folder.empty()) {
        Log::Warning(std::string("[Files] No ") + what + " folder is set (asked for \"" + std::string(name) + "\")");
        return std::nullopt;
    }
    std::optional<fs::path> path = SafePath::Join(folder, name);
    if (!path) Log::Warning(std::string("[Files] Refused ") + what + " name \"" + std::string(name) + "\"");
    return path;
}

}  // namespace

// An empty save folder yields the relative path "cache", which counts as set; only ResetForTests
// brings back the derived folder.
void Files::SetSaveFolder(const fs::path& saveFolder) { State().cache = saveFolder / CACHE_FOLDER; }
void Files::SetDataFolder(const fs::path& dataFolder) {
    State().streamingAssets = dataFolder / STREAMING_ASSETS_FOLDER;
}
fs::path Files::CacheFolder() {
    if (!State().cache.empty()) return State().cache;
    // Start-up opens the preferences in the save folder; the cache lives beside them.
    const fs::path& prefsFile = Prefs::CurrentStore().File();
    return prefsFile.empty() ? fs::path() : prefsFile.parent_path() / CACHE_FOLDER;
}

fs::path Files::StreamingAssetsFolder() {
    if (!State().streamingAssets.empty()) return State().streamingAssets;
    // Without an explicit folder, the assets are looked for under the resource store's root; with
    // no root either, the empty path makes Inside refuse.
    const std::optional<fs::path>& dataRoot = Resources::Store().Root();
    return dataRoot ? *dataRoot / STREAMING_ASSETS_FOLDER : fs::path();
}

std::optional<fs::path> Files::CachePath(std::string_view name) { return Inside(CacheFolder(), name, "cache"); }
std::optional<fs::path> Files::StreamingAssetPath(std::string_view name) {
    return Inside(StreamingAssetsFolder(), name, "streaming asset");
}

bool Files::WriteCache(std::string_view name, std::string_view bytes) {
    const std::optional<fs::path> path = CachePath(name);
    if (!path) return false;
    if (!DiskFile::WriteAtomically(*path, bytes)) {
        Log::Error("[Files] Cannot write " + path->string());
        return false;
    }
    return true;
}

DiskFile::ReadResult Files::ReadCache(std::string_view name) {
    const std::optional<fs::path> path = CachePath(name);
    // A default ReadResult has status MISSING, so callers handle a refused name like an absent
    // file.
    if (!path) return {};
    return DiskFile::Read(*path);
}

bool Files::CacheExists(std::string_view name) {
    const std::optional<fs::path> path = CachePath(name);
    std::error_code error;
    // Only regular files count, so a folder of that name gives false. The error_code overload
    // turns file system failures into false instead of an exception.
    return path && fs::is_regular_file(*path, error);
}

std::optional<Files::TimePoint> Files::CacheLastWriteTime(std::string_view name) {
    const std::optional<fs::path> path = CachePath(name);
    if (!path) return std::nullopt;
    std::error_code error;
    const fs::file_time_type written = fs::last_write_time(*path, error);
    if (error) return std::nullopt;
    // File times run on their own clock, whose epoch may differ from the system clock's. They are
    // converted first, then cast to the precision of TimePoint, so they can be compared with
    // system times.
    return std::chrono::time_point_cast<TimePoint::duration>(std::chrono::file_clock::to_sys(written));
}

bool Files::DeleteCache(std::string_view name) {
    const std::optional<fs::path> path = CachePath(name);
    std::error_code error;
    // False also when there was nothing to delete, so the result means "a file was removed", not
    // "the name is now free".
    return path && fs::remove(*path, error);
}

DiskFile::ReadResult Files::ReadStreamingAsset(std::string_view name) {
    const std::optional<fs::path> path = StreamingAssetPath(name);
    if (!path) return {};
    return DiskFile::Read(*path);
}

bool Files::StreamingAssetExists(std::string_view name) {
    const std::optional<fs::path> path = StreamingAssetPath(name);
    std::error_code error;
    return path && fs::is_regular_file(*path, error);
}

void Files::ResetForTests() { State() = {}; }

}  // namespace engine
