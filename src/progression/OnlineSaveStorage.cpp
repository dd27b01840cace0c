// The save service of the online library, seen as save storage.
//
// The framework's plain save calls drop the library's result codes, but the save model must tell a missing save
// from an unreadable one and know whether a write (or a backup) reached the disk. So the texts go to the same
// native save entry points directly, while the framework's readiness flag still decides when they may be used.

#include <limits>

#include "online/bridge/NativeLibrary.h"
#include "online/bridge/SaveGameManager.h"
#include "progression/SaveStorage.h"

namespace {

// The library's answer for a save name that has nothing stored.
constexpr int32_t NATIVE_SAVE_OK = 0;
constexpr int32_t NATIVE_SAVE_NOT_FOUND = 4;

class OnlineSaveStorage : public SaveStorage {
public:
    bool IsReady() override { return NativeLibrary::Instance().IsOpen(); }

    ReadResult Read(const std::string& name) override {
        std::string data;
        int32_t size = 0;
        const int32_t result = SaveGameManager::OLCB_LoadGame(name, data, size);
        if (result == NATIVE_SAVE_NOT_FOUND) return {ReadStatus::MISSING, ""};
        if (result != NATIVE_SAVE_OK) return {ReadStatus::ERROR, ""};
        if (size <= 0) return {ReadStatus::OK, ""};
        if (data.size() > static_cast<size_t>(size)) data.resize(static_cast<size_t>(size));
        return {ReadStatus::OK, std::move(data)};
    }

    bool Write(const std::string& name, const std::string& text) override {
        // The library counts the length in bytes: a save holding multi-byte text must not be cut short.
        if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return false;
        return SaveGameManager::OLCB_SaveGame(name, text, static_cast<int32_t>(text.size())) == NATIVE_SAVE_OK;
    }
};

}  // namespace

std::shared_ptr<SaveStorage> SaveStorage::OnlineService() { return std::make_shared<OnlineSaveStorage>(); }
