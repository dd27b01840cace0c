#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/platform/DiskFile.h"

// Where the save text is kept: named texts written whole. The game keeps its save with the online library's save
// service; tests use the in-memory store. Unlike the service's plain text load, a read tells a file that is not
// there (a fresh install) from one that could not be read, and a write says whether it reached storage, so the
// save model never mistakes a failing disk for a new player.
class SaveStorage {
public:
    // A read is what a whole-file read is: OK with the stored text (possibly empty), MISSING or ERROR.
    using ReadStatus = engine::DiskFile::Status;
    using ReadResult = engine::DiskFile::ReadResult;

    virtual ~SaveStorage() = default;

    // Whether saves may be read and written now.
    virtual bool IsReady() = 0;
    virtual ReadResult Read(const std::string& name) = 0;
    // True once the whole text is stored; on false the text stored before is still there, whole.
    virtual bool Write(const std::string& name, const std::string& text) = 0;

    // The online library's save service, usable while the framework reports it initialised.
    static std::shared_ptr<SaveStorage> OnlineService();

    class InMemory;
};

// Saves held in memory, with the failures a real disk can show.
class SaveStorage::InMemory : public SaveStorage {
public:
    bool IsReady() override { return ready; }
    ReadResult Read(const std::string& name) override;
    bool Write(const std::string& name, const std::string& text) override;

    bool ready = true;
    std::map<std::string, std::string> files;
    std::set<std::string> unreadable;  // names whose reads fail
    bool failNextWrite = false;        // the next write fails as a kill before the rename would
    int writes = 0;                    // writes that reached storage
};
