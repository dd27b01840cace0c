#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include "core/Singleton.h"
#include "progression/TrackingEvents.h"

// Turns moments of the game into analytics events and sends them through the online facade, fire and forget.
// Besides the events it keeps, in the stored preferences, the state of the run in play (so that a run the
// operating system cut off is reported at the next launch) and the launch status; it also keeps the run record's
// furthest-section counter up to date.
class TrackingMgr : public Singleton<TrackingMgr> {
public:
    enum class LAUNCH_STATUS : int32_t { NOT_CHECKED = 0, FIRST_LAUNCH = 1, NORMAL_LAUNCH = 2 };

    // The tutorial steps the callers pass: the five sub-steps of the main tutorial, then the three sequences.
    enum TRACKING_TUTORIAL_STAGE : int32_t {
        JUMP = 1,
        DOUBLE_JUMP = 2,
        FALL_DOWN = 3,
        COLLECT = 4,
        DASH = 5,
        CAGE = 101,
        AIR_STRIKE = 102,
        FRENZY = 103,
    };

    // The interrupted run, as stored.
    struct SingleMissionPlayedData {
        float distance = 0.0f;
        int32_t medal = 0;
        int32_t stage = 0;
        int32_t time = 0;
        std::string character;
        int32_t currentTutorialStep = 0;

        // A JSON object with exactly these members, in this order.
        std::string ToJson() const;
        // The record a stored text holds; a text that is not such a record reads as the cleared record, and a
        // missing or mistyped member as 0 or empty.
        static SingleMissionPlayedData FromJson(const std::string& text);
    };

    struct ConnectToFacebookData {
        bool status = false;
        std::string errorMsg;
    };

    // What the reports read of the run in play. The game core and the section spawner plug in here; an absent
    // piece reads 0, as when there is no game or no section spawner.
    struct RunSource {
        std::function<float()> totalRunTime;       // the run clock in seconds; it grows across runs
        std::function<float()> normalRunDistance;  // the run's distance for the records
        std::function<int32_t()> sectionCount;     // sections laid in this run
    };

    static constexpr const char* singleMissionPlayedSaveName = "SingleMissionPlayed.dat";
    static constexpr const char* launchStatusSaveName = "launchStatus.dat";
    static constexpr const char* LAUNCH_STATUS_PREFIX = "launchStatus=";

    // Listens for the online services' status report after the native library's start.
    void Init();
    void SetRunSource(RunSource source) { runSource = std::move(source); }
    // A run begins: its reported time counts from the run clock's value now.
    void MarkRunStart();
    // The run record has read the saved counters: medals of earlier launches were not earned in this one.
    void OnRunRecordLoaded();

    void ConnectToFed(int32_t status);
    void SetSelectedCharacter(const std::string& character) { characterSelected = character; }
    // The hero's item id by exact name; the first hero's for any other name.
    static TrackingEvents::TRACKING_ITEM_NAME GetCharacter(const std::string& characterName);

    void TutorialInteraction(TrackingEvents::TRACKING_TUTORIAL_ACTION tutorialAction, int32_t tutorialStep);
    // A run left for the main menu. Reports the run, then the tutorial step it cut short, and clears the stored
    // run record.
    void SingleMissionPlayedEvent(TrackingEvents::TRACKING_RESULT result, TrackingEvents::TRACKING_RESULT_PARAM resultParam);
    // The run reached more sections than ever before.
    void Progression();
    // The application goes to the background: the run in play is stored, to be reported at the next launch if
    // the game never comes back.
    void WriteSingleMissionPlayedData();

    void StartLoadingTimer();
    void LoadingTimes(TrackingEvents::TRACKING_ACTION_NAME actionName, double loadingTime);
    // Gender 1 male, 2 female, anything else not shared.
    void UserDemographicsInfo(int32_t age, int32_t gender);
    void InventoryStatus(TrackingEvents::TRACKING_INVENTORY_TRIGGER inventoryTrigger);

    // A social log-in finished; its event follows when the network tells the user id.
    void ConnectToSocialNetwork(bool status, const std::string& errorMsg);
    void OnFacebookGetUserIDCallback(bool isSuccess, const std::string& userId);

    void CurrencySpent(TrackingEvents::TRACKING_ITEM_NAME itemName, int32_t price,
                       TrackingEvents::TRACKING_SPEND_ACTION spendAction, TrackingEvents::TRACKING_SCREEN purchaseLocation,
                       int32_t spendStep);
    // Mission skips only: the item named by its text ("TRACKING_ITEM_NAME_MS_DASH"), sent as the text itself when
    // the service has no number for it.
    void CurrencySpent(const std::string& itemName, int32_t price, TrackingEvents::TRACKING_SPEND_ACTION spendAction,
                       TrackingEvents::TRACKING_SCREEN purchaseLocation, int32_t spendStep);
    // itemName is a TRACKING_ITEM_NAME, or 0 for none. The criteria text counts only for mission and achievement
    // claims.
    void CurrencyItemIncomes(TrackingEvents::TRACKING_INCOME_SOURCE incomeSource, int32_t incomeStep,
                             int32_t softCurrencyEarned, const std::string& incomeCriteria, int32_t itemName,
                             int32_t itemAmount);
    void RateTheGame(TrackingEvents::TRACKING_RATE_OPTIONS rateOptions);

    bool IsFirstLaunch();
    LAUNCH_STATUS GetLaunchStatus() const { return launchStatus; }
    int32_t GetCurrentTutorialStep() const { return currentTutorialStep; }

private:
    friend class Singleton<TrackingMgr>;
    TrackingMgr() = default;

    void InitializeData();
    void ReadLaunchStatus();
    void StoreLaunchStatus(int32_t digit);
    void StoreSingleMissionPlayedData(const SingleMissionPlayedData& data);
    void SendSingleMissionPlayed(int32_t character, int32_t progress, TrackingEvents::TRACKING_RESULT result,
                                 TrackingEvents::TRACKING_RESULT_PARAM resultParam, int32_t earned, int32_t time);
    // The item is its number, or the text the service is sent when it has no number for it.
    void SendCurrencySpent(const std::variant<int32_t, std::string>& itemName, int32_t price,
                           TrackingEvents::TRACKING_SPEND_ACTION spendAction,
                           TrackingEvents::TRACKING_SCREEN purchaseLocation, int32_t spendStep);
    void RegisterForUserId();
    void UnregisterForUserId();

    int32_t MedalCounter() const;
    int32_t SectionCount() const;
    float RunClock() const;
    // Whole seconds of the run in play.
    int32_t RunSeconds() const;

    RunSource runSource;
    float runStartTime = 0.0f;

    int32_t lastMedalCollected = 0;
    std::string characterSelected;
    bool isInitializedData = false;
    LAUNCH_STATUS launchStatus = LAUNCH_STATUS::NOT_CHECKED;
    std::chrono::system_clock::time_point loadingTimeStart{};
    int32_t currentTutorialStep = 0;
    ConnectToFacebookData connectToFacebookData;
    bool waitingForUserId = false;
};
