// The save text: read entry by entry, every value read as each kind, and the model filled from it.

#include <memory>

#include "FuzzInput.h"
#include "progression/GameSave.h"
#include "progression/SaveMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = gromble::fuzz::Text(data, size);

    // What was read writes back as a text that reads as the very same entries.
    const SaveMgr::SaveDict dict = SaveMgr::ConvertStringToDict(text);
    const std::string written = SaveMgr::ConvertDictToString(&dict);
    if (!(SaveMgr::ConvertStringToDict(written) == dict)) __builtin_trap();

    auto storage = std::make_shared<SaveStorage::InMemory>();
    storage->files[SaveMgr::fileName] = std::string(text);
    SaveMgr::ResetForTests(storage);
    SaveMgr& save = SaveMgr::Instance();
    save.LoadGame();
    for (const SaveMgr::SaveDict::Entry& entry : save.GetSaveDict().Entries()) {
        save.GetInt(entry.first);
        save.GetFloat(entry.first);
        save.GetDateTime(entry.first);
        SaveMgr::SplitList(entry.second, ',');
    }

    GameSave::Services services;
    services.initialMedal = [] { return 250; };
    services.unlockDefaultCharacters = [](GameSave& model) { model.UnlockCharacter("Commando"); };
    services.deviceLanguage = [] { return 0; };
    services.setLanguage = [](int32_t) {};
    GameSave::ResetForTests(services);
    GameSave& model = GameSave::Instance();
    model.LoadSave();
    model.Init();
    model.Save();
    return 0;
}
