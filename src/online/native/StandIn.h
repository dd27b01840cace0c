#pragma once

// Our offline stand-in for the publisher's native online library. It answers from local state, keeps a journal
// of every call for tests, and delivers every asynchronous answer as an event inside OLCB_OnUpdate, so a run is
// reproducible tick by tick.
//
// Its script ("OnlineLibsStandIn.json" in the streaming assets, read at OLCB_OnInit; tests load others with
// OLSI_LoadScript) holds, all optional:
//   startDelayMs        library time from OLCB_InitializeBridge to the start-up callback (0)
//   orrinInitOpCode     the account-service notice sent after the start-up callback when that service came up
//                       (0: none; 501 or 502 as the real library)
//   authorizeError      the error code of authorisation answers (0); offline they time out (408)
//   serverTimestamp     the seconds the server-time answers give (the machine's clock)
//   online              the network switch (true); answers look at it when they are delivered
//   moduleFailures      BridgeStatus bits of the modules that fail to start (0)
//   adsResult           a refusal every ad call returns at once (0: the ad inventory answers)
//   ads                 the ad inventory: fill per location, timings and rewards (AdInventory.h)
//   saveSizeInCharacters  whether a loaded save's size counts characters, as the interface says, rather than
//                       bytes (false)
//   bannerWidth, bannerHeight, versionUpdateStatus, userMusicPlaying, storagePermission, microphonePermission,
//   systemRateGame                        plain answers of the queries of the same names (0)
//   userAgeError, userGenderError         the profile service's answers to an age or a gender (0, accepted)
//   social, leaderboard, loggedIn<SNS>    the social networks, game services and leaderboard (SocialNetworks.h)
//   offlineStore        the back end's offline-store catalogue (a JSON value, or a text taken as it is). The library
//                       fetches it, while online, when the account service reports its start (501 or 502) and with
//                       each CRM refresh, and keeps it in a file under the data path, so a later launch without a
//                       network still reads it
//   offlineStoreReadResult  what filling the offline-store buffer answers (0: success)
//   crm                 {"refreshDelayMs": 0, "rules": {"<location>": [{"actionType": 19, "ads_location": "...",
//                       "delayMs": 0, "result": true}, ...]}}: once the library is up it refreshes the CRM
//                       configuration by itself (after refreshDelayMs, online only; also on each
//                       OLCB_CrmRefreshConfigs), and from then on a triggered location answers with its actions
//                       while online
//   texts               the texts the queries answer, by name: "CountryCode", "DeviceLanguage", "Credential",
//                       "Anonymous", "DataCenterID", "FacebookUserID", "IAPData" (the purchase catalogue; a
//                       purchase of one of its entry ids completes with 0 while online, anything else with 1),
//                       "VantrixShopDownloadLink[Beta]", "CustomerCareLink[Banned]", "ServiceURL:<service>",
//                       "KwendelField:<path>", "TLEData:<id>", "AccessToken",
//                       "DravikConfig:<selector>" (a remote configuration; none or offline: a failed answer),
//                       "AssetURL:<asset id>" (not listed: 404; offline: 408) ("")

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#define OLCB_EXPORT extern "C" __attribute__((visibility("default")))

namespace standin {

// Callback shapes of the C interface. Booleans travel as 32-bit integers.
using VoidCallback = void (*)();
using IntCallback = void (*)(int);
using TextCallback = void (*)(const char*);
using IntTextCallback = void (*)(int, const char*);
using TextIntCallback = void (*)(const char*, int);
using IntIntCallback = void (*)(int, int);
using IntTextTextCallback = void (*)(int, const char*, const char*);
using IntIntTextCallback = void (*)(int, int, const char*);
using IntIntIntTextCallback = void (*)(int, int, int, const char*);
using ReadStreamingAssetCallback = void* (*)(const char*, int*);
using TriggerPointcutCallback = int (*)(int, int, const char*);
using RewardCallback = void (*)(int, int, int, int, const char*, const char*);
using WaitInRoomCallback = void (*)(int, const char*, int, int);
using CloudLoadCallback = void (*)(const char*, int);

// Every callback slot the library keeps, one per registration function.
struct Callbacks {
    TextCallback log = nullptr;
    ReadStreamingAssetCallback readStreamingAsset = nullptr;
    IntCallback userMusicStatusChanged = nullptr;
    VoidCallback initDone = nullptr;
    // Advertising, in registration order.
    IntIntTextCallback onAdLoaded = nullptr, onAdView = nullptr;
    IntIntIntTextCallback onAdError = nullptr;
    IntIntTextCallback onAdClicked = nullptr, onAdFinished = nullptr, onAdRequest = nullptr,
                       onAdChangeProvider = nullptr, onAdCheckAdAvailable = nullptr;
    RewardCallback onIncentivizedAdReward = nullptr;
    IntTextCallback onAdInGameRedirectTo = nullptr;
    VoidCallback onAdHasResumedUserMusic = nullptr;
    TextCallback onMRAIDBannerWillExpand = nullptr;
    VoidCallback onAdWillPauseUserMusic = nullptr;
    TextCallback onMRAIDBannerWasClosed = nullptr;
    IntCallback lockOrientation = nullptr;
    VoidCallback restoreOrientation = nullptr;
    // Commerce, CRM and the account service.
    TextIntCallback transactionCompleted = nullptr;
    TriggerPointcutCallback triggerPointcut = nullptr;
    VoidCallback crmConfigRefreshed = nullptr;
    IntIntTextCallback orrinInit = nullptr;
    TextCallback orrinListDatacenters = nullptr;
    IntCallback baltusImportFriendsResult = nullptr;
    IntTextCallback getCrmConfig = nullptr;
    WaitInRoomCallback temborWaitInRoom = nullptr;
    TextCallback chatRequest = nullptr;
    TextCallback popUpRedirect = nullptr;
    IntCallback popUpClosed = nullptr, popUpShown = nullptr;
    // Social networks and game services, by network and kind ("Fb.LoginChanged", "GC.UserIdResult" ...).
    std::map<std::string, void*> social;
};

// The BridgeStatus words the library reports.
constexpr int STATUS_INITIAL = 8191;
constexpr int STATUS_CREATED = 4095;
constexpr int STATUS_MODULE_BITS = 4095;
constexpr int ORRIN_MODULE_BIT = 1;

class Library {
public:
    static Library& Instance();

    // Journal: one entry per call, with its arguments and the library time.
    template <typename... Args>
    void Record(const char* function, const Args&... args) {
        nlohmann::json list = nlohmann::json::array();
        (list.push_back(ToJournal(args)), ...);
        Append(function, std::move(list));
    }
    std::string JournalText();
    void ClearJournal();

    // Events: an answer scheduled at library time + delay, delivered inside OnUpdate in due order. anyThread marks
    // the callbacks that the real library may make from threads of its own.
    void Schedule(uint32_t delayMs, bool anyThread, std::function<void()> deliver);
    void Advance(uint32_t ms);
    uint64_t Time();
    int PendingEvents();

    // Worker-thread delivery for the any-thread callbacks (tests of the game's locks).
    void SetWorkerDelivery(bool on);
    void WaitForDeliveries();

    void Reset();
    bool IsOnline();
    void SetOnline(bool online);
    bool IsDestroyed();

    // Callback slots, read and written under the library lock; never called under it.
    template <typename T>
    void SetCallback(T Callbacks::*slot, T value) {
        std::lock_guard lock(mutex_);
        callbacks_.*slot = value;
    }
    template <typename T>
    T GetCallback(T Callbacks::*slot) {
        std::lock_guard lock(mutex_);
        return callbacks_.*slot;
    }
    void SetSocialCallback(const std::string& key, void* callback);
    void* GetSocialCallback(const std::string& key);

    // Lifecycle.
    void Init(VoidCallback initDone, const char* creationSettings);
    void InitializeBridge();
    void Destroy();
    int Status();
    void SetModuleFailures(int mask);
    std::string CreationSettings();
    std::string DataPath();
    void SetDataPath(const char* path);

    // The stand-in's script: start-up delay, network, failure masks and the texts that the queries answer.
    bool LoadScript(const std::string& json);
    std::string ScriptText(const std::string& key, const std::string& fallback = "");
    int ScriptInt(const std::string& key, int fallback);
    // A whole member of the script, or null when it has none.
    nlohmann::json ScriptValue(const std::string& key);

    // Library-kept texts, valid until the next call that changes the same slot.
    const char* KeepText(const std::string& slot, const std::string& text);

    // Saves, stored whole and atomically under the data path.
    int SaveGame(const char* name, const char* data);
    int LoadGame(const char* name, const char** data, int* dataSize);
    void SetFailNextRename(bool fail);

    // The account service's start notice; at a start while online the offline store is fetched first.
    void DeliverOrrinInit(int opCode, int errorCode, const std::string& response);
    // The cached offline store ("" when none is cached), and its fetch from the back end.
    void FetchOfflineStore();
    std::string OfflineStoreText();

    // CRM: a refresh answered after the script's delay while online, the notice itself, and the scripted
    // answers to a triggered location once refreshed.
    void RequestCrmRefresh();
    void DeliverCrmRefreshed();
    void TriggerCrm(const std::string& location);

private:
    Library();
    ~Library();
    void Append(const char* function, nlohmann::json args);
    int WriteDataFile(const char* name, const std::string& text, bool failRename);
    int ReadDataFile(const char* name, std::string& text);
    void StopWorker();
    void WorkerLoop();

    static nlohmann::json ToJournal(const char* text) { return text ? nlohmann::json(text) : nlohmann::json(); }
    static nlohmann::json ToJournal(char* buffer) { return buffer ? "<buffer>" : nlohmann::json(); }
    static nlohmann::json ToJournal(int value) { return value; }
    static nlohmann::json ToJournal(unsigned value) { return value; }
    static nlohmann::json ToJournal(double value) { return value; }
    template <typename T>
    static nlohmann::json ToJournal(T* pointer) {
        if (!pointer) return nullptr;
        if constexpr (std::is_function_v<T>)
            return "<callback>";
        else
            return "<out>";
    }

    struct Event {
        uint64_t due;
        uint64_t sequence;
        bool anyThread;
        std::function<void()> deliver;
    };

    std::mutex mutex_;
    Callbacks callbacks_;
    nlohmann::json journal_ = nlohmann::json::array();
    std::vector<Event> events_;
    uint64_t time_ = 0;
    uint64_t nextSequence_ = 0;
    bool online_ = true;
    bool initCalled_ = false;
    bool startRequested_ = false;
    bool destroyed_ = false;
    int status_ = STATUS_INITIAL;
    int moduleFailures_ = 0;
    bool failNextRename_ = false;
    bool crmRefreshed_ = false;
    std::string creationSettings_;
    std::string dataPath_;
    nlohmann::json script_ = nlohmann::json::object();
    std::map<std::string, std::string> keptTexts_;

    // Worker delivery.
    std::mutex workerMutex_;
    std::condition_variable workerWake_;
    std::condition_variable workerIdle_;
    std::deque<std::function<void()>> workerQueue_;
    bool workerBusy_ = false;
    bool workerStop_ = false;
    std::thread worker_;
};

// Out-text helpers of the C interface.
// Fills a caller buffer of capacity bytes (plus one for the zero); never writes past it and never cuts a
// multi-byte character in half.
void FillBuffer(const std::string& text, char* buffer, int capacity);
// Texts handed over to the caller, who frees them.
char* HandOver(const std::string& text);

}  // namespace standin
