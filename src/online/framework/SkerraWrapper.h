#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "online/bridge/CRM.h"
#include "online/bridge/IAPItemsData.h"
#include "online/bridge/IAPManager.h"
#include "online/bridge/Orrin.h"
#include "online/framework/ContentDescriptor.h"
#include "online/framework/Event.h"
#include "online/framework/SkerraAdvertising.h"
#include "online/framework/GameConfig.h"
#include "online/framework/HandlerList.h"
#include "online/framework/LockedQueue.h"
#include "online/framework/OnlineEndpoints.h"
#include "online/framework/Timer.h"

// The one facade of every online feature. Created on first use and alive for the whole process; started once by
// SkerraAppPravo, which then ticks it every 0.05 s of unscaled time. Everything here runs on the main thread
// except the native callbacks that feed the queues.
class SkerraWrapper {
public:
    using DateTime = std::chrono::system_clock::time_point;
    using TimeSpan = std::chrono::system_clock::duration;

    enum class INTERNET_STATUS : int32_t { DISCONNECTED = 0, CONNECTING = 1, POOR_SIGNAL = 2, CONNECTED = 3 };

    // The library's status word: a set bit means that service failed to start.
    enum class BRIDGE_STATUS : int32_t {
        INITIAL = 255,
        CREATED = 127,
        INITIALIZED = 0,
        ORRIN_INIT_FAILED = 1,
        IAP_INIT_FAILED = 2,
        FACEBOOK_INIT_FAILED = 4,
        DRAVIK_INIT_FAILED = 8,
        TEMBOR_INIT_FAILED = 16,
        SAVEGAME_INIT_FAILED = 32,
        OF_INIT_FAILED = 64,
    };

    enum class ACTION_RESULT : int32_t {
        SUCCESSFUL = 0,
        ORRIN_NOT_INIT_ERROR = 1,
        NOT_STARTED = 2,
        IS_RUNNING = 3,
        CACHE_FILE_NOT_EXIST = 4,
        SAVE_TO_CACHE_FILE = 5,
        CALLBACK = 6,
        UNKNOWN_ERROR = 7,
    };

    using InternetStatusCallback = Handler<INTERNET_STATUS>;
    using InitLibsStatusCallback = Handler<int32_t>;
    using ConnectToFedCallback = std::function<void(int32_t)>;
    using FullscreenAdOnScreenCallback = Handler<>;
    using FullscreenAdFinishCallback = Handler<bool>;
    using PauseUserMusicCallback = Handler<>;
    using ResumeUserMusicCallback = Handler<>;
    using IVAdsAvailableCallback = Handler<std::string, bool>;
    using UserMusicStatusCallback = Handler<bool>;
    using InternetCheckCallback = std::function<void(bool success, DateTime serverDate)>;

    struct UserMusicStatusChangedEvent {
        bool isPlaying = false;
    };

    // One operation notice of the account service, as the library reported it.
    struct OrrinInitEvent {
        Orrin::OrrinOperationCode orrinOperationCode = Orrin::OP_UNDEFINED;
        Orrin::OrrinErrorCode orrinErrorCode = Orrin::OPERATION_SUCCESSFULL;
        std::string response;
    };

    using ZEKO_Data = ContentDescriptor::Data;
    using GameConfigCallback = std::function<void(const std::string& config)>;
    using GetAssetURLCallback = std::function<void(int32_t code, const std::string& url)>;
    using UlmenAssetCallback = std::function<void(const std::string& bodyOrError)>;
    using ServerTimeCallback = std::function<void(bool success, DateTime serverTime)>;

    // An analytics event being built: add named parameters, then Send once. This base does nothing.
    class TrackingEvent {
    public:
        virtual ~TrackingEvent() = default;
        virtual void AddParameter(const std::string& parameterName, int32_t value);
        virtual void AddParameter(const std::string& parameterName, uint32_t value);
        virtual void AddParameter(const std::string& parameterName, const std::string& value);
        virtual void AddParameter(const std::string& parameterName, int64_t value);
        virtual void AddParameter(const std::string& parameterName, uint64_t value);
        virtual void AddParameter(const std::string& parameterName, float value);
        virtual void AddParameter(const std::string& parameterName, double value);
        virtual void AddParameter(const std::string& parameterName, bool value);
        virtual void Send();
        // A literal is text, not a bool.
        void AddParameter(const std::string& parameterName, const char* value) {
            AddParameter(parameterName, std::string(value ? value : ""));
        }
    };

    // The online side's language codes; 0 to 9 coincide with the game's own languages.
    class Language {
    public:
        enum class LanguageCode : int32_t {
            English = 0,
            French = 1,
            German = 2,
            Spanish = 3,
            Russian = 4,
            Indonesian = 5,
            Vietnamese = 6,
            Thai = 7,
            Korean = 8,
            Chinese = 9,
            Malaysia = 10,
        };
        // Exact, case-sensitive lookup of a device code; anything else is English.
        static LanguageCode GetLanguageCode(const std::string& deviceCode);
        // The ISO code sent to the native libraries; "en" for a code outside the table.
        static std::string GetLanguageString(LanguageCode code);
    };

    class PushNotificationType {
    public:
        enum class E_Type : int32_t { LAUNCH = 0, INFO = 1, IGP = 2, URL = 3 };
        static constexpr const char* S_LAUNCH = "launch";
        static constexpr const char* S_INFO = "info";
        static constexpr const char* S_IGP = "igpcode";
        static constexpr const char* S_URL = "url";
        static std::string TypeText(E_Type type);
    };

    static constexpr const char* PLAYER_PREF_KEYSPACE = "Skerra.";
    static constexpr const char* DID_ONLINE_PN_REGISTER_KEY = "didOnlinePNRegister";
    static constexpr int32_t REGISTERRED = 1;
    static constexpr int32_t UNREGISTERRED = 0;
    static constexpr const char* DID_PN_ASK_PERMISSION = "didPNAskPermission";
    static constexpr int32_t PN_PERMISSION_ASKED = 1;
    static constexpr int32_t PN_PERMISSION_NOT_ASKED = 0;

    static constexpr float BRIDGE_INIT_RETRY_SEC = 5.0f;
    static constexpr float CHECK_INTERNET_PERIOD_SEC = 30.0f;
    static constexpr int32_t REACHABILITY_TIMEOUT_SEC = 10;

    static SkerraWrapper& Instance();
    // A fresh facade for the next test: queues, handlers, timers and flags back to their construction values.
    static void ResetForTests();

    // ---- Start, tick, application notices ----
    void Start();
    void Update(float dtSec);
    void OnApplicationPause(bool paused);
    void OnApplicationQuit();

    // ---- Settings and version ----
    const GameConfig& GetSkerraConfig() const { return currentSetting; }
    void SetSkerraSetting(const GameConfig& config) { currentSetting = config; }
    std::string GetJSONSkerraConfig() const { return currentSetting.ToJson(); }
    const OnlineEndpoints& GetEndpoints() const { return endpoints; }
    static std::string GetSkerraFrameworkVersion() { return "6.0.1.7388"; }
    static std::string GetLibrariesRevision();

    // ---- Status and connectivity ----
    bool IsOnline() const { return isOnline; }
    INTERNET_STATUS GetInternetStatus() const { return internetStatus; }
    bool IsBridgeInitialized() const { return s_bridgeInitialized; }
    int32_t GetBridgeStatus() const { return s_bridgeStatus; }
    bool IsOrrinInit() const { return s_isOrrinInit; }
    bool IsIapInit() const { return s_isIapInit; }
    bool IsFacebookInit() const { return s_isFacebookInit; }
    bool IsDravikInit() const { return s_isDravikInit; }
    bool IsTemborInit() const { return s_isTemborInit; }
    // The save model saves and loads through the framework only while this is set.
    bool IsSaveGameInit() const { return s_isSaveGameInit; }
    bool IsCloudSaveGameInit() const { return s_isSaveGameCloudInit; }
    bool IsOnlineFrameworkInit() const { return s_isOnlineFrameworkInit; }
    bool IsAllLibsInitialized() const { return true; }

    // The device clock corrected by the last server date seen; the device clock until a request succeeded.
    DateTime GetDateTimeNowSync() const;
    TimeSpan GetOffsetServerTime() const { return offsetServerTime; }

    // A one-off reachability request; changes neither IsOnline, the status nor the server-clock offset.
    void CheckInternetStatus(InternetCheckCallback handler);

    void RegisterInternetStatusCallback(InternetStatusCallback handler) { internetStatusHandler.Register(handler); }
    void UnregisterInternetStatusCallback(const InternetStatusCallback& handler) {
        internetStatusHandler.Unregister(handler);
    }
    void RegisterInitLibsStatusCallback(InitLibsStatusCallback handler) { initLibsStatusHandler.Register(handler); }
    void UnregisterInitLibsStatusCallback(const InitLibsStatusCallback& handler) {
        initLibsStatusHandler.Unregister(handler);
    }
    // One slot: a new handler replaces the old one.
    void RegisterConnectToFedCallback(ConnectToFedCallback handler) { m_connectToFedHandler = std::move(handler); }

    void RegisterFullScreenAdOnScreenCallback(FullscreenAdOnScreenCallback h) { fullscreenAdOnScreenHandler.Register(h); }
    void UnRegisterFullScreenAdOnScreenCallback(const FullscreenAdOnScreenCallback& h) {
        fullscreenAdOnScreenHandler.Unregister(h);
    }
    void RegisterFullScreenAdFinishCallback(FullscreenAdFinishCallback h) { fullscreenAdFinishHandler.Register(h); }
    void UnRegisterFullScreenAdFinishCallback(const FullscreenAdFinishCallback& h) {
        fullscreenAdFinishHandler.Unregister(h);
    }
    void RegisterPauseUserMusicCallback(PauseUserMusicCallback h) { pauseUserMusicHandler.Register(h); }
    void UnRegisterPauseUserMusicCallback(const PauseUserMusicCallback& h) { pauseUserMusicHandler.Unregister(h); }
    void RegisterResumeUserMusicCallback(ResumeUserMusicCallback h) { resumeUserMusicHandler.Register(h); }
    void UnRegisterResumeUserMusicCallback(const ResumeUserMusicCallback& h) { resumeUserMusicHandler.Unregister(h); }
    void RegisterIVAdsAvailableCallback(IVAdsAvailableCallback h) { ivAdsAvailableHandler.Register(h); }
    void UnRegisterIVAdsAvailableCallback(const IVAdsAvailableCallback& h) { ivAdsAvailableHandler.Unregister(h); }

    // ---- Advertising ----
    using IV_AD_LOCATION_STATUS = SkerraAdvertising::IV_AD_LOCATION_STATUS;
    using EAdsEventType = SkerraAdvertising::EAdsEventType;
    using BaseCallback = SkerraAdvertising::BaseCallback;
    using AdsEvent = SkerraAdvertising::AdsEvent;
    using AdsIvAvailableEvent = SkerraAdvertising::AdsIvAvailableEvent;
    using AdsIvRewardEvent = SkerraAdvertising::AdsIvRewardEvent;
    using AdsOrientationEvent = SkerraAdvertising::AdsOrientationEvent;
    using AdsIvReward = SkerraAdvertising::AdsIvReward;
    using AdsIvPointcutRequest = SkerraAdvertising::AdsIvPointcutRequest;
    using AdsIvWaitingDeliveryCheck = SkerraAdvertising::AdsIvWaitingDeliveryCheck;
    using RewardInfo = SkerraAdvertising::RewardInfo;
    using NativeAdsSize = SkerraAdvertising::NativeAdsSize;
    using CrmJsonAdsData = SkerraAdvertising::CrmJsonAdsData;

    // The remote switch that turns advertising off ("disable_ads"); off until the campaign settings say so.
    void SetDisableAds(bool disabled) { ads->SetAdsDisabled(disabled); }
    bool IsDisableAds() const { return ads->IsAdsDisabled(); }

    bool IsIVAdsAvailable(const std::string& location) { return ads->IsIVAdsAvailable(location); }
    IV_AD_LOCATION_STATUS GetIVPointcutStatus(const std::string& location) {
        return ads->GetIVPointcutStatus(location);
    }
    void UpdateIVPointcutStatus(const std::string& location, IV_AD_LOCATION_STATUS status) {
        ads->UpdateIVPointcutStatus(location, status);
    }
    void TriggerIVPointcut(AdsIvPointcutRequest request) { ads->TriggerIVPointcut(std::move(request)); }
    void OnIvAdsRequestDone() { ads->OnIvAdsRequestDone(); }
    std::optional<RewardInfo> GetPendingReward() { return ads->GetPendingReward(); }
    void AddPendingReward(const std::string& name, int32_t amount) { ads->AddPendingReward(name, amount); }
    bool IsAdsOnScreen() const { return ads->IsAdsOnScreen(); }
    void HandleBackPressed() { ads->HandleBackPressed(); }
    bool IsAdsFinishCountDownTimeDone() const { return ads->IsAdsFinishCountDownTimeDone(); }
    void SetNativeAdsSize(float x, float y, float width, float height) { ads->SetNativeAdsSize(x, y, width, height); }
    const NativeAdsSize& GetNativeAdsSize() const { return ads->GetNativeAdsSize(); }
    void ShowBanner(const std::string& json) { ads->ShowBanner(json); }
    void ShowInterstitial(const std::string& json) { ads->ShowInterstitial(json); }
    void CheckIncentivesedAdsAvailable(const std::string& json) { ads->CheckIncentivesedAdsAvailable(json); }
    void ShowNativeAds(const std::string& json) { ads->ShowNativeAds(json); }
    static std::optional<std::string> GetAdsLocation(const std::string& json) {
        return SkerraAdvertising::GetAdsLocation(json);
    }
    void HideBanner() { ads->HideBanner(); }
    void HideNative() { ads->HideNative(); }
    void HideInterstitial() { ads->HideInterstitial(); }
    void HideAllAds() { ads->HideAllAds(); }
    void GetBannerSize(int32_t& width, int32_t& height) { ads->GetBannerSize(width, height); }
    void GetVXAdsBannerSize(int32_t& width, int32_t& height, int32_t renderWidth, int32_t renderHeight) {
        ads->GetVXAdsBannerSize(width, height, renderWidth, renderHeight);
    }
    void OnAdOrientaionLock(OnlineLibsOrientationHelper::Orientation orientation) {
        ads->OnAdOrientaionLock(orientation);
    }

    // The lists the advertising service fires.
    HandlerList<>& FullscreenAdOnScreenHandlers() { return fullscreenAdOnScreenHandler; }
    HandlerList<bool>& FullscreenAdFinishHandlers() { return fullscreenAdFinishHandler; }
    HandlerList<>& PauseUserMusicHandlers() { return pauseUserMusicHandler; }
    HandlerList<>& ResumeUserMusicHandlers() { return resumeUserMusicHandler; }
    HandlerList<std::string, bool>& IVAdsAvailableHandlers() { return ivAdsAvailableHandler; }

    // ---- Account service ----
    // The credential and an access token are fetched when the account service comes up and again whenever the
    // player's log-in changes.
    void RequestCredential();
    void RequestAccessToken();
    std::string GetCredential() const;
    // Empty after a failed authorisation.
    std::string GetAccessToken() const;
    // 0 no update, 1 optional, 2 required.
    int32_t GetVersionUpdateStatus();
    std::string GetDataCenter();
    // A new data centre only takes effect in a fresh process: both end the application 5 s later.
    void SetDataCenter(const std::string& name);
    void ResetDataCenter();
    void QuitGameLater(int32_t seconds);

    // ---- Remote campaign configuration ----
    void GetGameCampaignConfig();
    // One handler: a new one replaces the old. Called at once when a configuration was already delivered, and
    // again with every later one.
    void SetConfigCallbackAction(GameConfigCallback handler);
    ACTION_RESULT GetGameCampaignStatus() const;
    std::string GetGameCampaign() const;

    // ---- Assets and server time ----
    // The answer reaches the handler on a later tick.
    void GetAssetURL(const std::string& assetId, GetAssetURLCallback handler);
    // GET with a 5 s time-out: the handler receives the body, or the transport error text.
    void GetUlmenAsset(const std::string& url, UlmenAssetCallback handler);
    // Nothing happens while the account service is not up; the handler may then run on a library thread.
    void GetServerTime(ServerTimeCallback handler);

    // ---- Content descriptor ----
    // The plain text, or the empty text when the file is missing or does not decrypt; fills the descriptor data.
    std::string ReadZEKOFileAndDecrypt(const std::string& fileName);
    void UpdateZEKODataToSkerraSettings();
    bool IsVantrixShop() const;
    const ZEKO_Data& GetZEKOData() const { return zekoData; }
    bool IsUseZEKO() const { return isUseZEKO; }

    // ---- Store catalogue ----
    // The facade's copy of the offline store: remote values by item name, nearly all of them prices in medals.
    struct OfflinePrice {
        std::string Currency;
        int32_t Price = 0;
        int32_t ReplacedPrice = 0;
    };
    struct OfflineBundleItem {
        std::string Item;
        int32_t ReplacedQuantity = 0;
        int32_t Quantity = 0;
    };
    struct OfflineItem {
        std::string Name;
        std::vector<OfflinePrice> Prices;
        std::string ID;
        int32_t Amount = 0;
        int32_t ReplacedAmount = 0;
        std::optional<std::vector<OfflineBundleItem>> Bundles;  // none when the item has no bundle
    };
    using IAPTransactionCompletedCallback = IAPManager::CallbackDelegate_TransactionCompleted;

    // The first price of the first item of that name in any letter case; -1 when there is no catalogue, no such
    // item or the item has no price. Callers use their own value for anything not above 0.
    int32_t GetItemPriceByName(const std::string& name);
    // The copy, read first while there is none yet (so every request reads again until one read succeeds).
    const std::optional<std::vector<OfflineItem>>& OfflineItems();
    // Reads the catalogue and replaces the copy; a read that finds nothing or cannot be parsed keeps it.
    void UpdateOfflineItems();
    // A readable dump of the copy, for diagnostics.
    std::string OfflineItemsToString() const;

    // The real-money purchase path; the game sells nothing for money, so nothing calls these.
    const std::optional<std::vector<IAP::Item>>& GetItems();
    // Starts the purchase of a cached catalogue entry; false (and nothing sent) for an entry not in it.
    bool BuyItem(const std::string& entryId);
    void RegisterIAPTransactionCompletedCallback(IAPTransactionCompletedCallback handler);

    // ---- CRM pointcuts and actions ----
    struct CRMEvent {
        CRM::ActionType actionType = CRM::ActionType::LOG;
        bool result = false;
        std::string jsondata;
    };
    // The pointcut table "SkerraFramework/Pointcuts": each name the game triggers, the CRM location it stands
    // for and up to three parameters.
    struct PointcutParams {
        std::string ParamName;
        std::string ParamValue;
    };
    struct PointcutData {
        std::string Name;
        std::string Location;
        std::vector<PointcutParams> Params;
    };
    struct PointcutsList {
        static constexpr std::string_view TYPE_NAME = "PointcutsList";
        static constexpr std::string_view PATH = "SkerraFramework/Pointcuts";
        std::vector<PointcutData> Pointcuts;
        // Members that are missing, or of another kind, read as empty; none when the document is no object.
        static std::optional<PointcutsList> FromJson(const nlohmann::json& json);
    };

    // The table's pointcut of that exact name; nothing when the table is not loaded or has no such name.
    void TriggerPointcut(const std::string& name);
    // A location with the first three parameters; empty names and values go as empty texts.
    void TriggerPointcut(const std::string& location, const std::vector<PointcutParams>& params);
    void TriggerPointcut(const std::string& location, const std::string& param1Name, const std::string& param1Value,
                         const std::string& param2Name, const std::string& param2Value,
                         const std::string& param3Name, const std::string& param3Value);
    // Set by the first configuration-refreshed notice and never cleared.
    bool IsCRMInitialized() const { return m_isCRMInitialized; }
    bool IsConfigRefreshed() const { return s_isConfigRefreshed; }
    bool IsPointcutsLoaded() const { return m_isLoadedPointcuts; }
    // Asks the library for a fresh CRM configuration, once the account service is up.
    void RefreshConfig();
    // The table's names in table order.
    const std::vector<std::string>& PointcutStringList();

    // ---- Analytics ----
    std::unique_ptr<TrackingEvent> CreateTrackingEvent(int32_t id);

    // ---- Save service and framework records ----
    // Hands the text to the native save library; its result is not looked at.
    void Save(const std::string& fileName, const std::string& data);
    // The stored text; empty when the library reports an error or nothing is stored.
    std::string Load(const std::string& fileName);
    // The same read, telling a save that is not there (a fresh install) from one that could not be read, which
    // must never be written over.
    enum class LoadStatus { LOADED, MISSING, READ_ERROR };
    struct LoadResult {
        LoadStatus status = LoadStatus::MISSING;
        std::string text;
    };
    LoadResult LoadWithStatus(const std::string& fileName);
    // Stored preference strings under "Skerra." + key, written through at once.
    void SaveFileUnSafe(const std::string& key, const std::string& value);
    std::string LoadFileUnSafe(const std::string& key);

    // ---- Device and language ----
    Language::LanguageCode GetDeviceLanguage();
    void SetLanguage(Language::LanguageCode code);
    // True on the two notch-screen phone models, by the device's model text.
    bool IsIPhoneX() const;

    // ---- Permissions and platform queries ----
    bool IsStoragePermissionEnabled();
    bool IsMicrophonePermissionEnabled();
    void RequestStoragePermission();
    void RequestMicrophonePermission();
    bool CanUseSystemRateGameFunction();
    std::string GetVantrixShopDownloadLink(bool isBeta);
    void NativeShare(const std::string& body, const std::string& subject, const std::string& url,
                     const std::string& filePath, const std::string& mimeType, bool chooser,
                     const std::string& chooserText);

    // ---- User music ----
    void RegisterUserMusicStatusCallback(UserMusicStatusCallback handler);
    void UnregisterUserMusicStatusCallback(const UserMusicStatusCallback& handler);
    bool IsUserMusicIsPlaying();

    // ---- Pages and cross-promotion ----
    void ShowPrivacyPolicy(bool useShortLink);
    void ShowTermsOfUse(bool useShortLink);
    void ShowEULA(bool useShortLink);
    void ShowCustomURL(const std::string& url, bool isExternal);
    void ShowCustomerCare();
    void ShowGameReview(bool useExternalBrowser);
    void ShowGameReviewCustomURL();
    void ShowGameUpdateVersion(bool useExternalBrowser);
    void ShowGameUpdateCustomURL();
    void ShowFacebookPage(bool useExternalBrowser);
    void ShowFacebookPageCustomURL();
    void ShowIGP();
    static void ShowCannotGoBack();

    // ---- Notifications ----
    bool EnableLocalPushNotification = false;
    bool EnableOnlinePushNotification = false;
    void Start_PushNofication();
    void SendLocalPN(const std::string& subject, const std::string& body, PushNotificationType::E_Type type,
                     uint32_t delaySec);
    void SendLocalPN(const std::string& subject, const std::string& body, const std::string& typeText,
                     uint32_t delaySec);
    void CancelAllLocalNotifications();
    void AskForNotificationPermission();
    void SetNotificationSoundPath(const std::string& path) { soundPath = path; }
    const std::string& GetNotificationSoundPath() const { return soundPath; }

    static void Log(const char* message);

    SkerraWrapper(const SkerraWrapper&) = delete;
    SkerraWrapper& operator=(const SkerraWrapper&) = delete;

private:
    SkerraWrapper();

    // Start-up pieces.
    void RegisterBridgeCallbacks();
    void LoadSettingsRecords();
    void StartConnectivity();

    // The tick's pumps.
    void UpdateInitializeBridge(float dtSec);
    void UpdateLibStatus();
    void ConnectivityUpdate(float dtSec);
    void UpdateCheckInternetStatus(float dtSec);
    void UpdateAdsEvents();
    void UpdateLeaderboardResponses();
    void UpdateAccountService();
    void UpdateSocialEvents();
    void UpdateCrmAction();
    void UpdateUserMusicEvents();

    // Reachability.
    void CheckForFederationResponse(InternetCheckCallback handler, int32_t timeoutSec);
    void OnGatingResponse(bool success, DateTime serverDate);
    void OnPeriodicResponse(bool success, DateTime serverDate);
    void SetServerTime(DateTime serverDate);
    void SetInternetStatus(INTERNET_STATUS status);
    void OnOwnInternetStatus(INTERNET_STATUS status);
    void OnOwnInitLibsStatus(int32_t status);
    void RegisterOnlinePN();

    // The library's start-up callback, handed over to the main thread when it arrives from elsewhere.
    void OnBridgeInitDone();
    static void BridgeInitDoneCallback();
    static void UserMusicStatusChangedCallback(int32_t isPlaying);
    static void DataCentersCallback(const char* list);

    // Account-service callbacks; all but the first act at once, on whatever thread the library uses.
    static void OnOrrinInit(int32_t opCode, int32_t errorCode, const char* response);
    static void GetConfigCallback(int32_t success, const char* response);
    static void AuthorizeCallback(int32_t errorCode, const char* response);
    static void AssetURLCallback(int32_t code, const char* url);
    static void ServerTimestampCallback(int32_t code, int32_t seconds);
    void HandleOrrinEvent(const OrrinInitEvent& event);

    // Store catalogue and CRM start-up, and their library callbacks.
    void Start_IAP();
    void Start_CRM();
    void LoadPointcuts();
    static void OnIAPTransactionCompleted(const char* items, int32_t result);
    static int32_t OnTriggerAction(int32_t actionType, int32_t result, const char* jsondata);
    static void OnConfigRefreshed();
    void HandleConfigRefreshed();
    void CRMUpdate();
    // Whether the caller runs on the thread that started the framework (or the framework has not started).
    static bool OnMainThread();

    void OpenShortLegalLink(const std::string& page);

    GameConfig currentSetting;
    OnlineEndpoints endpoints;

    int32_t s_bridgeStatus = static_cast<int32_t>(BRIDGE_STATUS::INITIAL);
    bool s_bridgeInitialized = false;
    std::optional<Timer> s_brideInitRetryTimer;
    std::optional<Timer> s_brideCheckInternetStatusTimer;
    INTERNET_STATUS internetStatus = INTERNET_STATUS::DISCONNECTED;
    bool isOnline = false;
    TimeSpan offsetServerTime{};
    bool started = false;

    bool s_isOrrinInit = false;
    bool s_isIapInit = false;
    bool s_isFacebookInit = false;
    bool s_isDravikInit = false;
    bool s_isTemborInit = false;
    bool s_isSaveGameInit = false;
    bool s_isSaveGameCloudInit = false;
    bool s_isOnlineFrameworkInit = false;

    HandlerList<INTERNET_STATUS> internetStatusHandler;
    HandlerList<int32_t> initLibsStatusHandler;
    ConnectToFedCallback m_connectToFedHandler;
    int32_t s_connectToFedStatus = 0;
    bool s_isNeedCallConnectToFedCallback = false;

    HandlerList<> fullscreenAdOnScreenHandler;
    HandlerList<bool> fullscreenAdFinishHandler;
    HandlerList<> pauseUserMusicHandler;
    HandlerList<> resumeUserMusicHandler;
    HandlerList<std::string, bool> ivAdsAvailableHandler;
    HandlerList<bool> m_userMusicStatusHandler;

    LockedQueue<UserMusicStatusChangedEvent> mUserMusicStatusChangedEventQueue;
    // Start-up notices that arrived on a thread of the library's own, acted on at the next tick.
    LockedQueue<bool> bridgeInitDoneQueue;

    // The account side. The callbacks write these from library threads and the tick reads them: accountMutex
    // guards every one of them but the queue, which has its own lock.
    LockedQueue<OrrinInitEvent> mOrrinEventQueue;
    mutable std::mutex accountMutex;
    std::string m_credential;
    std::string m_accessToken;
    ACTION_RESULT gameCampaignStatus = ACTION_RESULT::NOT_STARTED;
    std::string gameCampaign;
    GameConfigCallback gameConfigCallback;
    GetAssetURLCallback gameGetAssetURLCallback;
    int32_t orrinResponseGetAssetURL = 0;
    std::string responseGetAssetURL;
    bool hasResponseGetAssetURL = false;
    ServerTimeCallback m_serverTimeCallback;
    ZEKO_Data zekoData;
    bool isUseZEKO = false;

    // The store catalogue: the copy of the offline store, and the purchase catalogue nobody uses.
    std::optional<std::vector<OfflineItem>> m_offlineItemData;
    std::optional<std::vector<IAP::Item>> m_items;

    // CRM: actions from the library (any thread), configuration notices that came from another thread, the table.
    LockedQueue<CRMEvent> m_CRMEventQueue;
    LockedQueue<bool> configRefreshedQueue;
    std::optional<PointcutsList> m_pointcutsData;
    bool m_isLoadedPointcuts = false;
    std::optional<std::vector<std::string>> m_pointcutStringList;
    bool m_isCRMInitialized = false;
    bool s_isConfigRefreshed = false;

    std::string soundPath = "hbpn";
    bool m_isRequestStoragePermission = false;

    // After the handler lists it fires.
    std::unique_ptr<SkerraAdvertising> ads;
};
