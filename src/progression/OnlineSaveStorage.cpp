// The online framework's save service, seen as save storage.

#include "online/framework/SkerraWrapper.h"
#include "progression/SaveStorage.h"

namespace {

class OnlineSaveStorage : public SaveStorage {
public:
    bool IsReady() override { return SkerraWrapper::Instance().IsSaveGameInit(); }

    ReadResult Read(const std::string& name) override {
        SkerraWrapper::LoadResult loaded = SkerraWrapper::Instance().LoadWithStatus(name);
        switch (loaded.status) {
            case SkerraWrapper::LoadStatus::LOADED: return {ReadStatus::OK, std::move(loaded.text)};
            case SkerraWrapper::LoadStatus::MISSING: return {ReadStatus::MISSING, ""};
            case SkerraWrapper::LoadStatus::READ_ERROR: break;
        }
        return {ReadStatus::ERROR, ""};
    }

    bool Write(const std::string& name, const std::string& text) override {
        // The service does not say whether a save reached the disk, and the save model must know before it
        // replaces an old save by a new one; a save is a few hundred bytes, so reading it back is cheap.
        SkerraWrapper& wrapper = SkerraWrapper::Instance();
        wrapper.Save(name, text);
        const SkerraWrapper::LoadResult stored = wrapper.LoadWithStatus(name);
        return stored.status == SkerraWrapper::LoadStatus::LOADED && stored.text == text;
    }
};

}  // namespace

std::shared_ptr<SaveStorage> SaveStorage::OnlineService() { return std::make_shared<OnlineSaveStorage>(); }
