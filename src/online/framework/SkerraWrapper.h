#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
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
#include "online/bridge/SNS.h"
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
    // What the reachability check last found, set directly: screens that follow the network without a server.
    void SetOnlineForTests(bool online) { isOnline = online; }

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
    // must never be written over. The text is cut at the size the library reports, counted in characters, never
    // inside one; a text shorter than that size (a zero byte in the file) could not be read.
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

    // ---- User profile ----
    enum class Gender : uint32_t { UNSPECIFIED = 0, DECLINED = 1, MALE = 2, FEMALE = 3 };

    // What the device keeps about the player. Stored whole as one JSON object, members in this order; absent
    // texts are null.
    struct Profile {
        uint32_t age = 0;  // 0: no age given
        Gender gender = Gender::UNSPECIFIED;
        std::optional<std::string> username;
        bool isAgeSentToKwendel = false;  // the profile service has accepted an age
        std::optional<std::string> country;
        std::optional<std::string> birthday;  // ISO 8601 date: the day the age was set, moved back by the age
        float bestScore = 0.0f;

        std::string ToJson() const;
        // None when the text is not a JSON object; a member that is missing or of the wrong kind takes its
        // construction value.
        static std::optional<Profile> FromJson(const std::string& text);
        bool operator==(const Profile&) const = default;
    };

    static constexpr const char* profileFileName = "UserProfile.dat";
    static constexpr float timeWaitSendAgeToOrrin = 30.0f;

    uint32_t GetAge();
    uint32_t GetAgeFromSaveFile();
    // Stores the age and sends it as it is; the age rule (Coppa::SetAge) decides what to pass.
    ACTION_RESULT SetAge(uint32_t age);
    // Stores the age and its birthday on the device only.
    void WriteAgeToSaveFile(uint32_t age);
    void UpdateAgeFromBirthday();
    std::string GetCountryCode();
    ACTION_RESULT SetGender(Gender gender);
    // Sends the stored age (as the age rule lets it out) and gender once the profile service runs; retried once.
    void SendUserProfile();
    void TrySendUserProfile() { SendUserProfile(); }
    static bool ShouldShowAgeGate() { return false; }
    // The display name, made up ("Player00042") when there is none.
    std::string Username();
    void Username(const std::string& name);
    void ResetBestScore() { profile.bestScore = 0.0f; }
    void WriteFile();
    // Whether the stored record gives an age.
    bool ReadFile();
    const Profile& GetProfile() const { return profile; }

    // ---- Social networks ----
    enum class SocialResultType : int32_t {
        NONE = 0,
        LOGIN_STATUS_CHANGED = 1,
        LOGIN_ORRIN_RESULT = 2,
        GET_FACEBOOK_SHARE_PICTURE_RESULT = 3,
        SHARE_FACEBOOK_RESULT = 4,
        GET_USER_ID_RESULT = 5,
        GET_ACCESS_TOKEN_RESULT = 6,
        GET_USERNAME_RESULT = 7,
        GET_AVATAR_RESULT = 8,
        IMPORT_FACEBOOK_FRIENDS_RESULT = 9,
        POST_ACHIEVEMENT_RESULT = 10,
        CHANGE_ACHIEVEMENT_RESULT = 11,
        RESET_ACHIEVEMENT_RESULT = 12,
        GET_ALL_ACHIEVEMENT_RESULT = 13,
        POST_LEADERBOARD_SCORE_RESULT = 14,
        SHOW_LEADERBOARD_RESULT = 15,
    };
    enum class SocialRequestType : int32_t {
        NONE = 0,
        GET_USER_ID = 1,
        GET_ACCESS_TOKEN = 2,
        GET_USERNAME = 3,
        GET_AVATAR = 4,
        POST_ACHIEVEMENT = 5,
        CHANGE_ACHIEVEMENT = 6,
        RESET_ACHIEVEMENT = 7,
        GET_ALL_ACHIEVEMENTS = 8,
        POST_LEADERBOARD = 9,
        SHOW_LEADERBOARD_BY_ID = 10,
        SHOW_ALL_LEADERBOARDS = 11,
    };
    enum class SocialResultCode : int32_t { SUCCESSFUL = 0, FAILED = 1, NOT_LOGGED_IN = 2 };

    // One answer of the social module, or a game-service request waiting for a sign-in. Values are texts; a
    // bool is "True" or "False" and reads back in any case.
    struct SocialEvent {
        SNS SNSType = SNS::None;
        SocialRequestType RequestType = SocialRequestType::NONE;
        SocialResultType ResultType = SocialResultType::NONE;
        std::map<std::string, std::string> data;

        void Set(const std::string& key, const std::string& value) { data.emplace(key, value); }
        void Set(const std::string& key, const char* value) { Set(key, std::string(value ? value : "")); }
        void Set(const std::string& key, bool value) { Set(key, std::string(value ? "True" : "False")); }
        // The empty text for a key that is missing.
        std::string GetString(const std::string& key) const;
        // False for a key that is missing or a text that is no bool.
        bool GetBool(const std::string& key) const;
    };

    struct FacebookUserInfo {
        std::string UID;
        std::string Avatar;
        std::string UserName;
        std::string AccessToken;
        void Clear() { *this = FacebookUserInfo{}; }
    };

    // The share in progress.
    struct FacebookPostContent {
        std::string Message;
        std::string Link;
        std::string Title;
        std::string Picture;  // the picture's asset name
        std::string Description;
        std::optional<std::string> ActionLabel;
        std::string GameName;
        std::optional<std::string> assetURL;  // the picture's address, once the account service resolved it
    };

    using FacebookLoginStatusCallback = Handler<bool, std::string>;
    using FacebookLoginOrrinCallback = Handler<bool>;
    using FacebookPostToWallResultCallback = Handler<bool>;
    using FacebookUserIdResultCallback = Handler<bool, std::string>;
    using FacebookAccessTokenResultCallback = Handler<std::string>;
    using FacebookUserNameResultCallback = Handler<bool, std::string>;
    using FacebookUserAvatarResultCallback = Handler<bool, std::string>;

    // Asks the library, and keeps the answer.
    bool IsFacebookLoggedIn();
    // The outcome comes later to the login-status handlers; nothing happens when the last known state is the one
    // asked for.
    void ConnectFacebook(bool doLogIn);
    // The handler joins the post-result handlers and stays there until unregistered, like any other.
    void FacebookShare(const std::string& message, const std::string& title, const std::string& picture,
                       const std::string& gameName, FacebookPostToWallResultCallback handler,
                       const std::string& language);
    std::string GetFacebookUserID();
    void RefreshFacebookUserId();
    void GetFacebookAccessToken();
    void RefreshFacebookUserName();
    void RefreshFacebookUserAvatar();
    const FacebookUserInfo& GetFacebookUserInfo() const { return _facebookUserInfo; }

    void RegisterFacebookLoginStatusChangedCallback(FacebookLoginStatusCallback h) { facebookLoginStatusHandler.Register(h); }
    void UnregisterFacebookLoginStatusChangedCallback(const FacebookLoginStatusCallback& h) {
        facebookLoginStatusHandler.Unregister(h);
    }
    void RegisterFacebookLoginOrrinCallback(FacebookLoginOrrinCallback h) { facebookLoginOrrinHandler.Register(h); }
    void UnregisterFacebookLoginOrrinCallback(const FacebookLoginOrrinCallback& h) {
        facebookLoginOrrinHandler.Unregister(h);
    }
    void RegisterFacebookPostToWallResultCallback(FacebookPostToWallResultCallback h) {
        facebookPostToWallResultHandler.Register(h);
    }
    void UnregisterFacebookPostToWallResultCallback(const FacebookPostToWallResultCallback& h) {
        facebookPostToWallResultHandler.Unregister(h);
    }
    // Analytics learns the Facebook user id here after a social log-in.
    void RegisterFacebookUserIdResultCallback(FacebookUserIdResultCallback h) { facebookUserIdResultHandler.Register(h); }
    void UnregisterFacebookUserIdResultCallback(const FacebookUserIdResultCallback& h) {
        facebookUserIdResultHandler.Unregister(h);
    }
    void RegisterFacebookAccessTokenResultCallback(FacebookAccessTokenResultCallback h) {
        facebookAccessTokenResultHandler.Register(h);
    }
    void UnregisterFacebookAccessTokenResultCallback(const FacebookAccessTokenResultCallback& h) {
        facebookAccessTokenResultHandler.Unregister(h);
    }
    void RegisterFacebookUserNameResultCallback(FacebookUserNameResultCallback h) {
        facebookUserNameResultHandler.Register(h);
    }
    void UnregisterFacebookUserNameResultCallback(const FacebookUserNameResultCallback& h) {
        facebookUserNameResultHandler.Unregister(h);
    }
    void RegisterFacebookUserAvatarResultCallback(FacebookUserAvatarResultCallback h) {
        facebookUserAvatarResultHandler.Register(h);
    }
    void UnregisterFacebookUserAvatarResultCallback(const FacebookUserAvatarResultCallback& h) {
        facebookUserAvatarResultHandler.Unregister(h);
    }

    // ---- Platform game services ----
    // One handler per slot: every operation that takes a handler replaces the one in its slot.
    using GameServiceLogInCallback = std::function<void(SocialResultCode, bool loggedIn, const std::string& error)>;
    using GameServiceUserIdCallback =
        std::function<void(SocialResultCode, const std::string& userId, const std::string& error)>;
    using GameServiceAccessTokenCallback = std::function<void(SocialResultCode, const std::string& token)>;
    using GameServiceResultCallback = std::function<void(SocialResultCode)>;

    void RegisterGameServiceLogInCallback(GameServiceLogInCallback handler);
    bool IsGameServiceLoggedIn();
    void GameServiceLogIn(GameServiceLogInCallback handler);
    void GameServiceLogOut(GameServiceLogInCallback handler);
    void GameServiceGetUserID(GameServiceUserIdCallback handler);
    void GameServiceGetAccessToken(GameServiceAccessTokenCallback handler);
    void GameServicePostLeaderboardScore(const std::string& leaderboardId, int32_t score,
                                         GameServiceResultCallback handler);
    // The three show operations sign in first when needed and then show what was asked for.
    void GameServiceShowAllLeaderboards(GameServiceResultCallback handler);
    void GameServiceShowLeaderboard(const std::string& leaderboardId, GameServiceResultCallback handler);
    void GameServicePostAchievement(const std::string& achievementId, GameServiceResultCallback handler);
    void GameServiceChangeAchievement(const std::string& achievementId, int32_t score,
                                      GameServiceResultCallback handler);
    void GameServiceResetAchievements(GameServiceResultCallback handler);
    void GameServiceShowAllAchievements(GameServiceResultCallback handler);

    // ---- Online leaderboard ----
    enum class LBType : int32_t { TOP = 0, AROUND_ME = 1, FRIENDS = 2, LOCATION = 3 };
    enum class LBREPLACE_SCORE_IF : int32_t { NONE = 0, LOWER = 1, HIGHER = 2 };
    enum class LBResultCode : int32_t {
        SUCCESS = 0,
        FAIL_EMPTY_RESULT = 1,
        FAIL_NO_LEADERBOARD = 2,
        FAIL_PARSE_RESPONSE_ERROR = 3,
        FAIL_INTERNAL_ERROR = 4,
        FAIL_UNKNOWN_REASON = 5,
    };

    // The answer's records; member names are the answer's JSON keys.
    struct LeaderboardEntry {
        int32_t index = 0;
        int32_t rank = 0;  // 1 for the first place
        std::string display_name;
        double score = 0.0;
        std::string credential;  // network prefix, a colon and the owner's id
    };
    struct Leaderboard {
        std::string id;
        std::string created;
        int32_t total_entries = 0;
        LBType type = LBType::TOP;  // the kind of the query that brought it, whatever the answer said
        LeaderboardEntry my_entry;
        std::vector<LeaderboardEntry> data;
    };
    struct LeaderboardList {
        std::vector<Leaderboard> Data;
    };
    struct LeaderboardResonseItem {
        int32_t responseCode = 0;
        std::string response;
        LBType type = LBType::TOP;
    };

    // The leaderboard is only valid during the call; none for every failure.
    using GetLeaderboardCallback = Handler<LBResultCode, const Leaderboard*>;

    static constexpr int32_t MAX_ENTRY_AMOUNT = 100;
    static constexpr int32_t OFFSET = 0;
    static constexpr bool CENTER_AROUND_USER = true;

    void RegisterGetLeaderboardCallback(GetLeaderboardCallback handler) { leaderboardHandler.Register(handler); }
    void UnRegisterGetLeaderboardCallback(const GetLeaderboardCallback& handler) {
        leaderboardHandler.Unregister(handler);
    }
    void GetTopLeaderboard(int32_t maxEntryAmount);
    void GetAroundMeLeaderboard(int32_t maxEntryAmount);
    void GetFriendLeaderboard(int32_t maxEntryAmount);
    void GetLocationLeaderboard(int32_t distance, int32_t maxEntryAmount);
    // Raises the stored best score when the score is higher, then posts the best to the portal.
    void PostScoreToLeaderboard(float score);
    float BestScore();
    // Stores the score only when it is higher than the best.
    void BestScore(float score);
    std::string DisplayName() { return Username(); }

    const std::string& LeaderboardName() const { return m_leaderboardName; }
    bool IsAscendent() const { return m_isAscendent; }
    const std::string& ReplaceScoreIf() const { return m_replaceScoreIf; }
    // An empty name is "DefaultLeaderboard"; a name of 64 characters or more keeps its first 63.
    void SetLeaderboardName(const std::string& name);
    void SetIsAscendent(bool ascending) { m_isAscendent = ascending; }
    void SetReplaceScoreIf(LBREPLACE_SCORE_IF rule);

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

    // User profile.
    ACTION_RESULT ProfileSend();
    // The stored record is read before the first use of the profile in a process, so a write never stores
    // construction values over what the device kept.
    void LoadProfileOnce();
    static std::string MakeUpUsername();
    static void OnSetAgeResult(int32_t errorCode);
    static void OnSetGenderResult(int32_t errorCode);

    // Social networks and game services.
    void Start_Social();
    void SocialHelperUpdate();
    void HandleFacebookEvent(const SocialEvent& event);
    void HandleGameServiceEvent(const SocialEvent& event);
    void PostFacebookShare();
    void ReplayPendingRequest(const SocialEvent& request);
    void DeferRequest(SocialRequestType type, std::map<std::string, std::string> data);
    void Enqueue(SocialEvent event) { _queuedSocialEvents.Push(std::move(event)); }
    static void OnFbLoginChanged(int32_t connected, const char* errorMsg);
    static void OnFbLoginOrrinResult(int32_t success);
    static void OnFbPostResult(int32_t success, const char* errorMsg);
    static void OnFbAccessTokenResult(const char* accessToken);
    static void OnFbUserAvatarResult(int32_t success, const char* avatarUrl, const char* errorMsg);
    static void OnFbUserIdResult(int32_t success, const char* userId, const char* errorMsg);
    static void OnFbUserNameResult(int32_t success, const char* userName, const char* errorMsg);
    static void OnImportFriendsResult(int32_t success);
    static void OnSharePictureResult(int32_t code, const char* url);
    template <SNS network>
    static void OnGameServiceLoginChanged(int32_t connected, const char* errorMsg);
    template <SNS network>
    static void OnGameServiceUserIdResult(int32_t success, const char* userId, const char* errorMsg);
    template <SNS network>
    static void OnGameServiceAccessTokenResult(const char* accessToken);
    template <SNS network, SocialResultType result>
    static void OnGameServiceResult(int32_t success);

    // Online leaderboard.
    void Start_LB();
    void SetupLeaderboard();
    void LBUpdate();
    void ProcessLeaderboard(const LeaderboardResonseItem& item);
    void QueryLeaderboard(LBType type, int32_t distance, int32_t maxEntryAmount);
    void PostLeaderboardEntry(float score);
    void RequestPostEntry(float score);
    // Raises the best score (and writes the profile) when the score is a finite, non-negative value above it.
    bool RaiseBestScore(float score);
    template <LBType type>
    static void OnLeaderboardAnswer(int32_t code, const char* response);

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
    bool ownStatusHandlers = false;  // from the connectivity start on, the facade hears status changes first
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

    // User profile.
    Profile profile;
    bool profileRead = false;

    // Social networks: the queue the social callbacks feed, and what the tick keeps of the answers.
    LockedQueue<SocialEvent> _queuedSocialEvents;
    FacebookUserInfo _facebookUserInfo;
    bool isFacebookLoggedIn = false;
    bool _shouldImportFriend = false;
    bool _isLoggingOut = false;
    SNS _supportedSNS = SNS::GameAPI;
    std::optional<SocialEvent> _pendingRequest;
    FacebookPostContent m_postContent;
    bool m_sharePending = false;         // a share waits for its picture's address
    int32_t m_sharePictureRequests = 0;  // picture addresses asked for and not yet answered
    HandlerList<bool, std::string> facebookLoginStatusHandler;
    HandlerList<bool> facebookLoginOrrinHandler;
    HandlerList<bool> facebookPostToWallResultHandler;
    HandlerList<bool, std::string> facebookUserIdResultHandler;
    HandlerList<std::string> facebookAccessTokenResultHandler;
    HandlerList<bool, std::string> facebookUserNameResultHandler;
    HandlerList<bool, std::string> facebookUserAvatarResultHandler;
    GameServiceLogInCallback gameServiceLogInHandler;
    GameServiceUserIdCallback gameServiceUserIdResultHandler;
    GameServiceAccessTokenCallback gameServiceGetAccessTokenResultHandler;
    GameServiceResultCallback gameServicePostLeaderboardScoreResultHandler;
    GameServiceResultCallback gameServiceShowLeaderboardResultHandler;
    GameServiceResultCallback gameServicePostAchievementResultHandler;
    GameServiceResultCallback gameServiceChangeAchievementResultHandler;
    GameServiceResultCallback gameServiceResetAchievementsResultHandler;
    GameServiceResultCallback gameServiceShowAllAchievementsResultHandler;

    // Online leaderboard. The native library keeps the answer callbacks' addresses for the whole process.
    std::string m_leaderboardName;
    bool m_isAscendent = false;
    std::string m_replaceScoreIf;
    LockedQueue<LeaderboardResonseItem> leaderboardResponses;
    HandlerList<LBResultCode, const Leaderboard*> leaderboardHandler;
    std::array<Orrin::CallbackDelegate_ResponseText, 4> leaderboardCallbacks{};
    LeaderboardList lastLeaderboardList;

    // After the handler lists it fires.
    std::unique_ptr<SkerraAdvertising> ads;
};
