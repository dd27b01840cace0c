#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/DiskFile.h"

namespace engine {

// The files resources are read from: a data folder on disk, an in-memory set of files, or both (files put in
// memory hide the folder's file of the same name, so a test can change one asset of the real data).
// Names are relative to the root, with "/" between folders and the extension included ("Sections/list.txt");
// a name that would leave the root reads as missing.
class ResourceStore {
public:
    static std::shared_ptr<ResourceStore> OverFolder(std::filesystem::path root);
    static std::shared_ptr<ResourceStore> InMemory();

    // False when the name is not a safe relative name.
    bool Put(std::string_view name, std::string content);
    void Remove(std::string_view name);

    bool Exists(std::string_view name) const;
    DiskFile::ReadResult Read(std::string_view name) const;
    // Where the file is on disk, for loaders that open files themselves; none for in-memory files.
    std::optional<std::filesystem::path> DiskPath(std::string_view name) const;
    // Every file name under a folder ("" for all), in subfolders too, sorted.
    std::vector<std::string> List(std::string_view folder) const;

    const std::optional<std::filesystem::path>& Root() const { return root; }
    // How a file is named in messages: its disk path, or its name for an in-memory file.
    std::string Describe(std::string_view name) const;

    int FileReads() const { return fileReads; }

private:
    std::optional<std::filesystem::path> root;
    std::map<std::string, std::string, std::less<>> memory;
    mutable int fileReads = 0;
};

}  // namespace engine
