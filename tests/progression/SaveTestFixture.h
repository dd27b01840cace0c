#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Prefs.h"
#include "engine/resources/Resources.h"
#include "generation/GrombleDatabase.h"
#include "progression/DailyRewardMgr.h"
#include "progression/FreeRewardMgr.h"
#include "progression/GameSave.h"
#include "progression/GameSettingMgr.h"
#include "progression/RateGameMgr.h"
#include "progression/SaveMgr.h"
#include "progression/ShopMgr.h"

// A save model over an in-memory save store, with neighbours that record what the model tells them.
class SaveTest : public ::testing::Test {
protected:
    static constexpr int32_t INITIAL_MEDAL = 250;
    static constexpr int32_t DEVICE_LANGUAGE = 3;

    void SetUp() override {
        engine::Prefs::ResetForTests();
        engine::Resources::ResetForTests();
        GrombleDatabase::ResetForTests();
        DropSettingsAndRewards();
        storage = std::make_shared<SaveStorage::InMemory>();
        SaveMgr::ResetForTests(storage);
        ResetModel();
    }

    void TearDown() override {
        DropSettingsAndRewards();
        SaveMgr::ResetForTests();
        GameSave::ResetForTests();
        engine::Resources::ResetForTests();
    }

    // The managers that the design tables and the campaign fill, and the rewards and rating state built on them.
    static void DropSettingsAndRewards() {
        ShopMgr::Destroy();
        GameSettingMgr::Destroy();
        DailyRewardMgr::Destroy();
        FreeRewardMgr::Destroy();
        RateGameMgr::Destroy();
    }

    // A fresh model, as at the next launch; the store and what it holds stay.
    void ResetModel() {
        GameSave::Services services;
        services.initialMedal = [] { return INITIAL_MEDAL; };
        services.unlockDefaultCharacters = [](GameSave& save) {
            save.UnlockCharacter("Commando");
            save.UnlockCharacter("Jedi");
        };
        services.countMedals = [this](int32_t amount) { medalsCounted += amount; };
        services.countCharacterUnlock = [this] { ++unlocksCounted; };
        services.deviceLanguage = [this] { return deviceLanguage; };
        services.setLanguage = [this](int32_t code) { languagesSent.push_back(code); };
        GameSave::ResetForTests(services);
        medalsCounted = 0;
        unlocksCounted = 0;
        languagesSent.clear();
    }

    // Loads what the store holds and fills the model, as start-up does.
    GameSave& Launch() {
        ResetModel();
        GameSave& save = GameSave::Instance();
        save.LoadSave();
        save.Init();
        return save;
    }

    std::string Stored() const {
        const auto found = storage->files.find(SaveMgr::fileName);
        return found == storage->files.end() ? "<none>" : found->second;
    }

    std::shared_ptr<SaveStorage::InMemory> storage;
    int64_t medalsCounted = 0;
    int unlocksCounted = 0;
    int32_t deviceLanguage = DEVICE_LANGUAGE;
    std::vector<int32_t> languagesSent;
};
