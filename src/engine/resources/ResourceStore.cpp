/*
 * Finds files by relative name, first in a map held in memory and then under a root folder if
 * there is one. Put, Remove and the look-ups pass names through Key, so different spellings of one
 * name meet at the same map entry. DiskPath is where the hiding rule lives: it gives none for a
 * name held in memory, and Exists, Read and Describe rely on it for the folder side. List merges
 * both sources into one sorted set of names.
 */
#include "engine/resources/ResourceStore.h"

#include <algorithm>
#include <system_error>

#include "engine/platform/SafePath.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// "a/./b" and "a/b" are one file.
std::string Key(std::string_view name) { return fs::path(std::string(name)).lexically_normal().generic_string(); }

}  // namespace

std::shared_ptr<ResourceStore> ResourceStore::OverFolder(fs::path root) {
    auto store = std::make_shared<ResourceStore>();
    store->root = std::move(root);
    return store;
}

std::shared_ptr<ResourceStore> ResourceStore::InMemory() { return std::make_shared<ResourceStore>(); }

bool ResourceStore::Put(std::string_view name, std::string content) {
    if (!SafePath::IsSafeRelative(name)) return false;
    memory.insert_or_assign(Key(name), std::move(content));
    return true;
}

// Taking a file out of memory uncovers the folder's file of the same name, if there is one.
void ResourceStore::Remove(std::string_view name) {
    const auto found = memory.find(Key(name));
    if (found != memory.end()) memory.erase(found);
}

bool ResourceStore::Exists(std::string_view name) const {
    if (!SafePath::IsSafeRelative(name)) return false;
    if (memory.count(Key(name)) != 0) return true;
    const std::optional<fs::path> path = DiskPath(name);
    std::error_code error;
    return path && fs::is_regular_file(*path, error);
}

DiskFile::ReadResult ResourceStore::Read(std::string_view name) const {
    if (!SafePath::IsSafeRelative(name)) return {};
    const auto found = memory.find(Key(name));
    if (found != memory.end()) {
        // A memory hit counts as a read too, so the count means the same with and without a
        // folder.
        ++fileReads;
        return {DiskFile::Status::OK, found->second};
    }
    const std::optional<fs::path> path = DiskPath(name);
    if (!path) return {};
    DiskFile::ReadResult result = DiskFile::Read(*path);
    // A file that is there but fails to read still counts; only a missing one does not.
    if (result.status != DiskFile::Status::MISSING) ++fileReads;
    return result;
}

std::optional<fs::path> ResourceStore::DiskPath(std::string_view name) const {
    if (!root) return std::nullopt;
    if (memory.count(Key(name)) != 0) return std::nullopt;
    return SafePath::Join(*root, name);
}

std::vector<std::string> ResourceStore::List(std::string_view folder) const {
    std::vector<std::string> names;
    std::string prefix;
    if (!folder.empty()) {
        if (!SafePath::IsSafeRelative(folder)) return names;
        prefix = Key(folder);
        // The closing slash keeps the match to whole folder names: "Sections" becomes "Sections/",
        // which "SectionsOld/a.txt" does not start with.
        if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    }
    for (const auto& [name, content] : memory) {
        if (name.compare(0, prefix.size(), prefix) == 0) names.push_back(name);
    }
    if (root) {
        const std::optional<fs::path> start = folder.empty() ? std::optional<fs::path>(*root) : SafePath::Join(*root, folder);
        std::error_code error;
        if (start && fs::is_directory(*start, error)) {
            // The error_code forms do not throw on file system errors: a folder that cannot be
            // opened or stepped through ends the walk, and the names found so far are kept.
            for (auto it = fs::recursive_directory_iterator(*start, error); !error && it != fs::recursive_directory_iterator();
                 it.increment(error)) {
                if (!it->is_regular_file(error)) continue;
                // Relative to the root, not to the start folder, so a listed name can go straight
                // back into Read.
                names.push_back(it->path().lexically_relative(*root).generic_string());
            }
        }
    }
    std::sort(names.begin(), names.end());
    // A memory file that hides a disk file was found twice; unique drops only neighbours, hence
    // the sort first.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::string ResourceStore::Describe(std::string_view name) const {
    if (const std::optional<fs::path> path = DiskPath(name)) return path->string();
    return std::string(name);
}

}  // namespace engine
