#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "progression/MiniMissionDone.h"

class SaveMgr;

// The save model: the player's lasting progress in memory, filled from the save text at start-up and stored
// back into it by Save. Other progression managers keep their own state and plug it into the same save text.
class GameSave {
public:
    static constexpr int32_t ACCEPT_VERSION = 38;

    // The keys of the save text, in the order Save stores them.
    static constexpr const char* KEY_SAVE_VERSION = "SaveVersion";
    static constexpr const char* KEY_MEDAL_AMOUNT = "MedalAmount";
    static constexpr const char* KEY_LANGUAGE_SETTING = "LanguageSetting";
    static constexpr const char* KEY_DAILY_REWARD_COUNT = "DailyRewardCount";
    static constexpr const char* KEY_DAILY_REWARD_TIME = "DailyRewardTime";
    static constexpr const char* KEY_BOOSTER_DOUBLE_MEDALS = "BoosterDoubleMedals";
    static constexpr const char* KEY_BOOSTER_HELICOPTER = "BoosterHelicopter";
    static constexpr const char* KEY_IS_VIBRATION = "IsVibration";
    static constexpr const char* KEY_IS_RATED = "IsRated";
    static constexpr const char* KEY_FIRST_RATE_POPUP = "FirstRatePopup";
    static constexpr const char* KEY_CURRENT_DAY = "CurrentDay";
    static constexpr const char* KEY_LAST_START_TIME = "LastStartTime";
    static constexpr const char* KEY_UNLOCKED_CHARACTER = "UnlockedCharacter";
    static constexpr const char* KEY_RUN_RECORD = "RunRecord";
    static constexpr const char* KEY_CURRENT_MISSION = "CurrentMission";
    static constexpr const char* KEY_DONE_MISSION = "DoneMission";
    static constexpr const char* KEY_IS_DONE_ALL_MISSION = "IsDoneAllMission";
    static constexpr const char* KEY_ACHIEVEMENT = "Achievement";
    static constexpr const char* KEY_FREE_REWARD_TIMER_INDEX = "FreeRewardTimerIndex";
    static constexpr const char* KEY_FREE_REWARD_TIME = "FreeRewardTime";
    static constexpr const char* KEY_WATCHED_INTRO = "watchedIntro";
    // Stored only once a claim has owed medals, so a save without claims keeps the keys above alone.
    static constexpr const char* KEY_OWED_MEDALS = "OwedMedals";

    // The stored preference beside the save text.
    static constexpr const char* PREF_COMPLETED_STEP_TUTORIAL = "IsCompletedStepTutorial";

    static constexpr int32_t LANGUAGE_COUNT = 10;

    // What the model asks of its neighbours. The defaults ask the game settings and the shop (both loaded with the
    // design tables), the run record and the online framework; tests plug in their own answers.
    struct Services {
        std::function<int32_t()> initialMedal;            // the medal balance of a new save
        std::function<void(GameSave&)> unlockDefaultCharacters;  // the heroes owned from the start
        std::function<void(int32_t)> countMedals;         // medals earned, for the lifetime counter
        std::function<void()> countCharacterUnlock;       // one hero unlocked, for the lifetime counter
        std::function<int32_t()> deviceLanguage;          // the device's language code
        std::function<void(int32_t)> setLanguage;         // tells the online side the game's language
    };
    static Services DefaultServices();

    // Stores one key that another manager owns (the run record, missions, achievements, rewards) into the map;
    // a writer that stores nothing leaves the key's loaded value in place.
    using KeyWriter = std::function<void(SaveMgr& save, std::string_view key)>;

    static GameSave& Instance();
    // A fresh model with the given services (the defaults when none).
    static void ResetForTests(Services services = DefaultServices());

    void SetServices(Services services);
    // Only for the keys other managers own; false for any other key.
    bool SetKeyWriter(std::string_view key, KeyWriter writer);

    // Reads the stored save and enforces the save version.
    void LoadSave();
    // Fills the model from the loaded map.
    void Init();
    // Stores every key into the map and writes the save text. False when nothing reached storage.
    bool Save();

    int32_t MedalAmount() const { return medalAmount; }
    // A higher balance also counts the increase as earned medals.
    void SetMedalAmount(int32_t value);
    // Adds (or with a negative amount, takes) medals, saturating instead of overflowing; never below 0.
    void AddMedalAmount(int32_t amount);
    int32_t BoosterDoubleMedalsAmount() const { return boosterDoubleMedalAmount; }
    void SetBoosterDoubleMedalsAmount(int32_t value) { boosterDoubleMedalAmount = value; }
    int32_t BoosterHelicopterAmount() const { return boosterHelicopterAmount; }
    void SetBoosterHelicopterAmount(int32_t value) { boosterHelicopterAmount = value; }
    int32_t LanguageSetting() const { return languageSetting; }
    void SetLanguageSetting(int32_t value) { languageSetting = value; }
    bool IsVibration() const { return isVibration; }
    void SetIsVibration(bool value) { isVibration = value; }
    bool IsRated() const { return isRated; }
    void SetIsRated(bool value) { isRated = value; }
    bool FirstRatePopup() const { return firstRatePopup; }
    void SetFirstRatePopup(bool value) { firstRatePopup = value; }
    int32_t CurrentDay() const { return currentDay; }
    void SetCurrentDay(int32_t value) { currentDay = value; }
    float LastStartTime() const { return lastStartTime; }
    void SetLastStartTime(float value) { lastStartTime = value; }
    // Medals a claim has granted whose coins are still flying to the balance. They are saved with the claim, so a
    // game killed mid-flight still pays them: Init credits whatever a launch finds owed.
    int32_t OwedMedals() const { return owedMedals; }
    void AddOwedMedals(int32_t amount);
    // The coins have landed: up to amount of the owed medals move into the balance (counted as earned, as any
    // rise of the balance). Returns how many moved.
    int32_t CollectOwedMedals(int32_t amount);
    bool IsDoneAllMission() const { return isDoneAllMission; }
    void SetIsDoneAllMission(bool value) { isDoneAllMission = value; }

    const std::vector<std::string>& UnlockedCharacter() const { return unlockedCharacter; }
    MiniMissionDone& DoneMission() { return doneMission; }
    bool ShouldWatchIntroStory() const { return shouldWatchIntroStory; }
    int32_t SaveVersion() const { return saveVersion; }

    // The finished tutorial steps, as bits; written to the stored preferences at once.
    int32_t IsCompletedStepTutorial() const;
    void SetIsCompletedStepTutorial(int32_t steps);

    void UnlockCharacter(const std::string& id);
    bool IsCharacterUnlocked(std::string_view id) const;
    int32_t GetCharacterUnlockedNum() const { return static_cast<int32_t>(unlockedCharacter.size()); }

    void SaveLastMedal() { lastmedalAmount = medalAmount; }
    int32_t GetLastMedal() const { return lastmedalAmount; }
    void DoneWatchedIntro() { shouldWatchIntroStory = false; }

    // Keys other managers read and parse themselves; -1 or the empty text when absent.
    std::string GetRunRecordSave() const;
    std::string GetAchievementSave() const;
    std::string GetCurrentMission() const;
    int32_t GetDailyRewardCount() const;
    std::string GetDailyRewardTime() const;
    std::string GetFreeRewardTime() const;
    int32_t GetFreeRewardTimerIndex() const;

private:
    GameSave();

    void StoreWritten(SaveMgr& save, const char* key) const;

    Services services;
    std::vector<std::pair<std::string, KeyWriter>> keyWriters;

    int32_t medalAmount = 0;
    int32_t owedMedals = 0;
    int32_t lastmedalAmount = 0;
    int32_t boosterDoubleMedalAmount = 0;
    int32_t boosterHelicopterAmount = 0;
    std::vector<std::string> unlockedCharacter;
    MiniMissionDone doneMission;
    bool isDoneAllMission = false;
    int32_t languageSetting = 0;
    bool isVibration = false;
    bool isRated = false;
    bool firstRatePopup = true;
    int32_t currentDay = -1;
    float lastStartTime = 0.0f;
    bool shouldWatchIntroStory = true;
    int32_t saveVersion = -1;
};
