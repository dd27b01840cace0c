#pragma once

#include <memory>
#include <string>

#include "progression/SaveStorage.h"

// The online save service as it is once the framework has started; the framework's start itself is not under
// test where this is used.
class StartedService : public SaveStorage {
public:
    bool IsReady() override { return true; }
    ReadResult Read(const std::string& name) override { return online->Read(name); }
    bool Write(const std::string& name, const std::string& text) override { return online->Write(name, text); }

private:
    std::shared_ptr<SaveStorage> online = SaveStorage::OnlineService();
};
