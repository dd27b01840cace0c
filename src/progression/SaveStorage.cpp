/*
 * Backs the in-memory store with a map and produces read and write failures on request.
 */
#include "progression/SaveStorage.h"

SaveStorage::ReadResult SaveStorage::InMemory::Read(const std::string& name) {
    if (unreadable.count(name)) return {ReadStatus::ERROR, ""};
    const auto found = files.find(name);
    if (found == files.end()) return {ReadStatus::MISSING, ""};
    return {ReadStatus::OK, found->second};
}

bool SaveStorage::InMemory::Write(const std::string& name, const std::string& text) {
    // The flag clears itself, so just one write fails.
    if (failNextWrite) {
        failNextWrite = false;
        return false;
    }
    files[name] = text;
    ++writes;
    return true;
}
