/*
 * Holds the player's progress in memory, between the keys of SaveMgr and the rest of the game.
 * LoadSave comes first and settles the version, Init then turns the stored keys into members, and
 * Save writes them back. Changes to medals, boosters and heroes stay in memory until Save is
 * called. Values owned by other managers are not members here: those managers register key
 * writers, which Save calls in its own fixed order. Calls to other managers go through replaceable
 * services.
 */
#include "progression/GameSave.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/platform/Invariant.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/GameSettingMgr.h"
#include "progression/RunRecord.h"
#include "progression/Saturating.h"
#include "progression/SaveMgr.h"
#include "progression/ShopMgr.h"

namespace {

// The one model lives in a function-local static, so it is created on demand and ResetForTests can
// replace it.
std::unique_ptr<GameSave>& Slot() {
    static std::unique_ptr<GameSave> instance;
    return instance;
}

// The keys whose values other managers keep; the model only places them in the save text.
constexpr const char* WRITTEN_KEYS[] = {
    GameSave::KEY_DAILY_REWARD_COUNT, GameSave::KEY_DAILY_REWARD_TIME,        GameSave::KEY_RUN_RECORD,
    GameSave::KEY_CURRENT_MISSION,    GameSave::KEY_ACHIEVEMENT,              GameSave::KEY_FREE_REWARD_TIMER_INDEX,
    GameSave::KEY_FREE_REWARD_TIME,
};

// A code outside the range, such as -1, reads as 0.
int32_t ValidLanguage(int32_t language) { return language >= 0 && language < GameSave::LANGUAGE_COUNT ? language : 0; }

}  // namespace

// Each lambda looks up its manager when called, not when built, so constructing a GameSave does
// not touch the other singletons.
GameSave::Services GameSave::DefaultServices() {
    Services defaults;
    defaults.initialMedal = [] { return GameSettingMgr::Instance().GetInitialMedal(); };
    defaults.unlockDefaultCharacters = [](GameSave& save) { ShopMgr::Instance().UnlockDefaultCharacter(save); };
    defaults.countMedals = [](int32_t amount) { RunRecord::Instance().Add(RecordElement::MEDAL, amount); };
    defaults.countCharacterUnlock = [] { RunRecord::Instance().Increase(RecordElement::CHARACTER_UNLOCK); };
    defaults.deviceLanguage = [] { return static_cast<int32_t>(SkerraWrapper::Instance().GetDeviceLanguage()); };
    defaults.setLanguage = [](int32_t code) {
        SkerraWrapper::Instance().SetLanguage(static_cast<SkerraWrapper::Language::LanguageCode>(code));
    };
    return defaults;
}

GameSave::GameSave() : services(DefaultServices()) {}

GameSave& GameSave::Instance() {
    std::unique_ptr<GameSave>& instance = Slot();
    if (!instance) instance.reset(new GameSave());
    return *instance;
}

void GameSave::ResetForTests(Services services) {
    // The old model is destroyed here along with its key writers, so references obtained from
    // Instance() before this call must not be used afterwards.
    Slot().reset(new GameSave());
    Slot()->SetServices(std::move(services));
}

void GameSave::SetServices(Services newServices) {
    // A service left empty keeps its default rather than failing on the first call.
    const Services defaults = DefaultServices();
    if (!newServices.initialMedal) newServices.initialMedal = defaults.initialMedal;
    if (!newServices.unlockDefaultCharacters) newServices.unlockDefaultCharacters = defaults.unlockDefaultCharacters;
    if (!newServices.countMedals) newServices.countMedals = defaults.countMedals;
    if (!newServices.countCharacterUnlock) newServices.countCharacterUnlock = defaults.countCharacterUnlock;
    if (!newServices.deviceLanguage) newServices.deviceLanguage = defaults.deviceLanguage;
    if (!newServices.setLanguage) newServices.setLanguage = defaults.setLanguage;
    // Stored only after the gaps are filled, so callers can invoke a service without testing it
    // first.
    services = std::move(newServices);
}

// Registers who supplies the value of a key. A key outside WRITTEN_KEYS is refused, since Save
// would never ask for it. A second writer for the same key replaces the first, so a manager can be
// initialised again without being called twice.
bool GameSave::SetKeyWriter(std::string_view key, KeyWriter writer) {
    if (std::find(std::begin(WRITTEN_KEYS), std::end(WRITTEN_KEYS), key) == std::end(WRITTEN_KEYS)) return false;
    for (auto& [writtenKey, existing] : keyWriters) {
        if (writtenKey == key) {
            existing = std::move(writer);
            return true;
        }
    }
    // The key is copied into a string because the view may not outlive the call.
    keyWriters.emplace_back(std::string(key), std::move(writer));
    return true;
}

void GameSave::LoadSave() {
    SaveMgr& save = SaveMgr::Instance();
    const SaveMgr::LoadResult loaded = save.LoadGame();
    // saveVersion keeps the version that was found, even when the save is replaced below.
    saveVersion = save.GetInt(KEY_SAVE_VERSION);
    if (saveVersion == ACCEPT_VERSION) return;

    // A save of another version is replaced, but kept first: an upgrade must never cost a player progress.
    if (loaded == SaveMgr::LoadResult::LOADED && !save.LoadedText().empty()) {
        engine::Log::Info("[GameSave] Save version " + engine::Invariant::FormatInt(saveVersion) +
                          " replaced; the old save is kept as " + SaveMgr::BACKUP_FILE_NAME);
        save.BackupLoadedSave();
    }

    // Wipe to a save that holds the version alone.
    save.ClearSaveFile();
    // Written after the wipe, so the next start accepts the save. Init then finds the other keys
    // missing and falls back on its starting values.
    save.SaveInt(KEY_SAVE_VERSION, ACCEPT_VERSION);
    save.SaveGame();
}

// Fills the members from the stored keys and must run after LoadSave. A missing integer reads as
// -1, and each line below decides what that means for its value.
void GameSave::Init() {
    const SaveMgr& save = SaveMgr::Instance();

    // Medal balance: -1 is how a missing balance reads; a balance never loads negative.
    const int32_t storedMedals = save.GetInt(KEY_MEDAL_AMOUNT);
    // With -1 stored and an initial balance of 100 the result is 100; a stored 0 stays 0, and -20
    // becomes 0. The member is assigned directly, not through SetMedalAmount, so loading a balance
    // is not counted as earning it.
    medalAmount = std::max(0, storedMedals == -1 ? services.initialMedal() : storedMedals);

    // Medals still owed when the game last stopped: their coins never landed, so they are paid now. The balance
    // and the owed medals are always stored together, so however often the game is killed before the next save,
    // each launch starts again from the same stored pair and pays them once.
    owedMedals = 0;
    const int32_t storedOwed = save.GetInt(KEY_OWED_MEDALS);
    if (storedOwed > 0) {
        // With 100 and 30 stored, memory holds 130 and nothing owed, while the stored pair stays
        // 100 and 30 until Save replaces it with 130 and 0.
        medalAmount = SaturatingAdd(medalAmount, storedOwed);
        engine::Log::Info("[GameSave] " + engine::Invariant::FormatInt(storedOwed) +
                          " medals owed by an unfinished claim are paid");
    }

    // Boosters.
    boosterDoubleMedalAmount = std::max(0, save.GetInt(KEY_BOOSTER_DOUBLE_MEDALS));
    // The lower bound also turns the -1 of a missing key into no boosters.
    boosterHelicopterAmount = std::max(0, save.GetInt(KEY_BOOSTER_HELICOPTER));

    // Heroes: the stored list without empty pieces and repeats; with none left, the heroes owned from the start.
    unlockedCharacter.clear();
    for (std::string& id : SaveMgr::SplitList(save.GetString(KEY_UNLOCKED_CHARACTER), ',')) {
        // The check searches the list being built, so "a,,b,a" gives a and b in first-seen order.
        // Going through UnlockCharacter instead would count the heroes as newly unlocked at every
        // start.
        if (!id.empty() && !IsCharacterUnlocked(id)) unlockedCharacter.push_back(std::move(id));
    }
    if (unlockedCharacter.empty()) services.unlockDefaultCharacters(*this);

    // Missions.
    doneMission = MiniMissionDone(save.GetString(KEY_DONE_MISSION));
    // Comparing with 1 makes a missing key read as false.
    isDoneAllMission = save.GetInt(KEY_IS_DONE_ALL_MISSION) == 1;

    // Language: the device's when none is stored; a code the game has no texts for becomes English.
    const int32_t storedLanguage = save.GetInt(KEY_LANGUAGE_SETTING);
    // The check covers the device's answer as well as the stored code, so the service below
    // receives a valid one in either case.
    languageSetting = ValidLanguage(storedLanguage == -1 ? services.deviceLanguage() : storedLanguage);
    services.setLanguage(languageSetting);

    // Options, rating rule and intro.
    isVibration = save.GetInt(KEY_IS_VIBRATION) == 1;
    isRated = save.GetInt(KEY_IS_RATED) == 1;
    // True when the key is missing, unlike the flags above. Save therefore writes -1 for true and
    // 0 for false, and shouldWatchIntroStory works the same way.
    firstRatePopup = save.GetInt(KEY_FIRST_RATE_POPUP) == -1;
    currentDay = save.GetInt(KEY_CURRENT_DAY);
    lastStartTime = std::max(0.0f, save.GetFloat(KEY_LAST_START_TIME));
    shouldWatchIntroStory = save.GetInt(KEY_WATCHED_INTRO) == -1;
}

// Lets the registered writer put its value under the key. Without a writer the stored value stays
// as it was, so saving before a manager has started does not erase that manager's progress.
void GameSave::StoreWritten(SaveMgr& save, const char* key) const {
    for (const auto& [writtenKey, writer] : keyWriters) {
        if (writtenKey == key && writer) writer(save, key);
    }
}

bool GameSave::Save() {
    SaveMgr& save = SaveMgr::Instance();
    std::string unlocked;
    for (const std::string& id : unlockedCharacter) {
        // The separator goes before each id but the first, giving "a,b". An id must not contain a
        // comma, because Init splits the list there.
        if (!unlocked.empty()) unlocked += ',';
        unlocked += id;
    }

    save.SaveInt(KEY_SAVE_VERSION, ACCEPT_VERSION);
    save.SaveInt(KEY_MEDAL_AMOUNT, medalAmount);
    save.SaveInt(KEY_LANGUAGE_SETTING, languageSetting);
    StoreWritten(save, KEY_DAILY_REWARD_COUNT);
    StoreWritten(save, KEY_DAILY_REWARD_TIME);
    save.SaveInt(KEY_BOOSTER_DOUBLE_MEDALS, boosterDoubleMedalAmount);
    save.SaveInt(KEY_BOOSTER_HELICOPTER, boosterHelicopterAmount);
    save.SaveInt(KEY_IS_VIBRATION, isVibration ? 1 : 0);
    save.SaveInt(KEY_IS_RATED, isRated ? 1 : 0);
    save.SaveInt(KEY_FIRST_RATE_POPUP, firstRatePopup ? -1 : 0);
    save.SaveInt(KEY_CURRENT_DAY, currentDay);
    save.SaveFloat(KEY_LAST_START_TIME, lastStartTime);
    save.SaveString(KEY_UNLOCKED_CHARACTER, unlocked);
    StoreWritten(save, KEY_RUN_RECORD);
    StoreWritten(save, KEY_CURRENT_MISSION);
    save.SaveString(KEY_DONE_MISSION, doneMission.GetSaveString());
    save.SaveInt(KEY_IS_DONE_ALL_MISSION, isDoneAllMission ? 1 : 0);
    StoreWritten(save, KEY_ACHIEVEMENT);
    StoreWritten(save, KEY_FREE_REWARD_TIMER_INDEX);
    StoreWritten(save, KEY_FREE_REWARD_TIME);
    save.SaveInt(KEY_WATCHED_INTRO, shouldWatchIntroStory ? -1 : 0);
    // Once stored, the key stays and goes back to 0 when the medals are paid.
    if (owedMedals > 0 || save.HasKey(KEY_OWED_MEDALS)) save.SaveInt(KEY_OWED_MEDALS, owedMedals);
    return save.SaveGame();
}

// Sets the balance and reports only a rise as earned: going from 100 to 150 counts 50, and going
// from 150 to 120 counts nothing.
void GameSave::SetMedalAmount(int32_t value) {
    if (value > medalAmount) {
        // The difference is taken in 64 bits because it can exceed 32: from -1,000,000,000 to
        // 2,000,000,000 is 3,000,000,000, which is then capped at the int32_t maximum.
        const int64_t earned = static_cast<int64_t>(value) - medalAmount;
        services.countMedals(static_cast<int32_t>(std::min<int64_t>(earned, std::numeric_limits<int32_t>::max())));
    }
    medalAmount = value;
}

// A negative amount spends, and the balance stops at zero: 30 with -50 gives 0. Whether the player
// can afford something must be checked beforehand.
void GameSave::AddMedalAmount(int32_t amount) { SetMedalAmount(std::max(0, SaturatingAdd(medalAmount, amount))); }

// Owed medals are neither in the balance nor counted as earned until CollectOwedMedals moves them.
void GameSave::AddOwedMedals(int32_t amount) {
    if (amount > 0) owedMedals = SaturatingAdd(owedMedals, amount);
}

int32_t GameSave::CollectOwedMedals(int32_t amount) {
    // With 30 owed, a request for 50 pays 30 and a negative one pays 0. The clamp needs owedMedals
    // to be at least 0, which holds because only positive amounts are added and no more than the
    // debt is taken.
    const int32_t paid = std::clamp(amount, 0, owedMedals);
    owedMedals -= paid;
    AddMedalAmount(paid);
    return paid;
}

int32_t GameSave::IsCompletedStepTutorial() const { return engine::Prefs::GetInt(PREF_COMPLETED_STEP_TUTORIAL, 0); }

// Goes to engine::Prefs and is saved at once, so this value does not wait for Save.
void GameSave::SetIsCompletedStepTutorial(int32_t steps) {
    engine::Prefs::SetInt(PREF_COMPLETED_STEP_TUTORIAL, steps);
    engine::Prefs::Save();
}

// An id already in the list is ignored, so a hero is stored once and counted once.
void GameSave::UnlockCharacter(const std::string& id) {
    if (IsCharacterUnlocked(id)) return;
    unlockedCharacter.push_back(id);
    services.countCharacterUnlock();
}

bool GameSave::IsCharacterUnlocked(std::string_view id) const {
    return std::find(unlockedCharacter.begin(), unlockedCharacter.end(), id) != unlockedCharacter.end();
}

// This getter and those below return what SaveMgr holds under the key, which can lag behind the
// owning manager until the next Save calls its writer.
std::string GameSave::GetRunRecordSave() const { return SaveMgr::Instance().GetString(KEY_RUN_RECORD); }
std::string GameSave::GetAchievementSave() const { return SaveMgr::Instance().GetString(KEY_ACHIEVEMENT); }
std::string GameSave::GetCurrentMission() const { return SaveMgr::Instance().GetString(KEY_CURRENT_MISSION); }
int32_t GameSave::GetDailyRewardCount() const { return SaveMgr::Instance().GetInt(KEY_DAILY_REWARD_COUNT); }
std::string GameSave::GetDailyRewardTime() const { return SaveMgr::Instance().GetString(KEY_DAILY_REWARD_TIME); }
std::string GameSave::GetFreeRewardTime() const { return SaveMgr::Instance().GetString(KEY_FREE_REWARD_TIME); }
int32_t GameSave::GetFreeRewardTimerIndex() const {
    return SaveMgr::Instance().GetInt(KEY_FREE_REWARD_TIMER_INDEX);
}
