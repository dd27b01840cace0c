#include "online/framework/SkerraWrapper.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>
#include <utility>

#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "online/bridge/IGP.h"
#include "online/bridge/InGameBrowser.h"
#include "online/bridge/NativeText.h"
#include "online/bridge/OnlineLibsCBridge.h"
#include "online/bridge/OnlineLibsUtils.h"
#include "online/bridge/SaveGameManager.h"
#include "online/framework/HTTPUtils.h"
#include "online/framework/IgnoreCase.h"
#include "online/framework/JobScheduler.h"
#include "online/framework/VXTrackingEvent.h"

namespace {

std::unique_ptr<SkerraWrapper>& Slot() {
    static std::unique_ptr<SkerraWrapper> instance;
    return instance;
}

// The thread that started the framework; start-up notices from any other thread are handed over to it.
std::atomic<std::thread::id>& MainThread() {
    static std::atomic<std::thread::id> id{};
    return id;
}

// The save library's answer for a save that is not there, as opposed to one it could not read.
constexpr int32_t NATIVE_SAVE_NOT_FOUND = 4;

bool Clear(int32_t status, SkerraWrapper::BRIDGE_STATUS bit) { return (status & static_cast<int32_t>(bit)) == 0; }

}  // namespace

SkerraWrapper::SkerraWrapper()
    : ads(std::make_unique<SkerraAdvertising>(SkerraAdvertising::Handlers{
          fullscreenAdOnScreenHandler, fullscreenAdFinishHandler, pauseUserMusicHandler, resumeUserMusicHandler,
          ivAdsAvailableHandler})) {}

SkerraWrapper& SkerraWrapper::Instance() {
    std::unique_ptr<SkerraWrapper>& slot = Slot();
    if (!slot) slot.reset(new SkerraWrapper());
    return *slot;
}

void SkerraWrapper::ResetForTests() {
    HTTPUtils::ResetForTests();
    JobScheduler::ResetForTests();
    Slot().reset(new SkerraWrapper());
    MainThread().store(std::thread::id{});
}

// ---- Start ----

void SkerraWrapper::Start() {
    if (started) return;
    started = true;
    MainThread().store(std::this_thread::get_id());

    // Callbacks first, so the library has them the moment it starts.
    RegisterBridgeCallbacks();

    // The settings records of every platform; the bridge decides which one is in force.
    LoadSettingsRecords();

    // A build with a content descriptor starts the library under the identity the descriptor gives it.
    ReadZEKOFileAndDecrypt(ContentDescriptor::FILE_NAME);
    UpdateZEKODataToSkerraSettings();

    // The bridge waits for the first successful reachability request.
    s_bridgeInitialized = false;
    s_brideInitRetryTimer.emplace(BRIDGE_INIT_RETRY_SEC, true);

    // Services, in the order they depend on each other.
    Start_LB();
    Start_CRM();
    ads->Start();
    Start_Social();
    StartConnectivity();
    Start_IAP();
    Start_PushNofication();

    // The library itself, with the creation settings of the record in force.
    OnlineLibsCBridge::Start();

    // Saves go through the library from here on, online or not.
    s_isSaveGameInit = true;

    currentSetting = OnlineLibsCBridge::s_config;
    EnableLocalPushNotification = currentSetting.enableLocalPN;
    EnableOnlinePushNotification = currentSetting.enableOnlinePN;

    // A first tick right away: both reachability requests leave now.
    Update(0.0f);
}

void SkerraWrapper::RegisterBridgeCallbacks() {
    OnlineLibsCBridge::RegisterBridgeInitCallback(&SkerraWrapper::BridgeInitDoneCallback);
    OnlineLibsCBridge::RegisterTriggerPointcutCallback(&SkerraWrapper::OnTriggerAction);
    OnlineLibsCBridge::RegisterCrmConfigRefreshedCallback(&SkerraWrapper::OnConfigRefreshed);
    OnlineLibsCBridge::RegisterOrrinInitCallback(&SkerraWrapper::OnOrrinInit);
    // The configuration answer has no slot in the bridge: it goes to the library straight away.
    Orrin::OLCB_RegisterGetCrmConfigCallback(&SkerraWrapper::GetConfigCallback);
    OnlineLibsCBridge::RegisterUserMusicStatusChangedCallback(&SkerraWrapper::UserMusicStatusChangedCallback);
    OnlineLibsCBridge::RegisterOrrinListDatacentersCallback(&SkerraWrapper::DataCentersCallback);
}

void SkerraWrapper::LoadSettingsRecords() {
    const bool iPhone = engine::Device::Model().find("iPhone") != std::string::npos;
    OnlineLibsCBridge::iOSConfig =
        GameConfig::Load(iPhone ? "SkerraFramework/iPhoneConfig" : "SkerraFramework/iPadConfig");
    OnlineLibsCBridge::androidConfig = GameConfig::Load("SkerraFramework/AndroidConfig");
    OnlineLibsCBridge::win32Config = GameConfig::Load("SkerraFramework/Win32Config");
    endpoints = OnlineEndpoints::Load();
}

void SkerraWrapper::StartConnectivity() {
    isOnline = false;
    // The facade's own handlers are not in the game's lists: they run before any of the game's, so a game
    // handler that hears "connected" finds IsOnline already true.
    ownStatusHandlers = true;
    s_brideCheckInternetStatusTimer.emplace(CHECK_INTERNET_PERIOD_SEC, true);
}

// ---- Tick ----

void SkerraWrapper::Update(float dtSec) {
    UpdateInitializeBridge(dtSec);
    OnlineLibsCBridge::Update(dtSec);
    UpdateLibStatus();
    ConnectivityUpdate(dtSec);
    UpdateAdsEvents();
    UpdateLeaderboardResponses();
    UpdateAccountService();
    UpdateSocialEvents();
    UpdateCrmAction();
    UpdateUserMusicEvents();
    // The framework's log sinks keep nothing, so there is nothing to flush.
    HTTPUtils::Update();
    JobScheduler::Update(dtSec);
}

void SkerraWrapper::UpdateInitializeBridge(float dtSec) {
    if (s_bridgeInitialized || !s_brideInitRetryTimer) return;
    s_brideInitRetryTimer->Update(dtSec);
    if (!s_brideInitRetryTimer->JustDone()) return;
    CheckForFederationResponse(
        [](bool success, DateTime serverDate) { Instance().OnGatingResponse(success, serverDate); },
        REACHABILITY_TIMEOUT_SEC);
    s_brideInitRetryTimer->Reset();
}

void SkerraWrapper::OnGatingResponse(bool success, DateTime serverDate) {
    if (!success) return;  // the timer sends the next one
    SetServerTime(serverDate);
    // Requests overlap when answers are slow; only the first success starts the library.
    if (s_bridgeInitialized) return;
    OnlineLibsCBridge::OLCB_InitializeBridge();
    s_bridgeInitialized = true;
}

void SkerraWrapper::UpdateLibStatus() {
    // Start-up notices that came from another thread act here, on the main thread.
    while (bridgeInitDoneQueue.TryPop()) OnBridgeInitDone();

    if (!s_bridgeInitialized) return;
    s_bridgeStatus = OnlineLibsCBridge::OLCB_GetStatus();
    // A service that comes up later shows as its bit clearing; a flag once set stays set.
    if (Clear(s_bridgeStatus, BRIDGE_STATUS::ORRIN_INIT_FAILED)) s_isOrrinInit = true;
    if (Clear(s_bridgeStatus, BRIDGE_STATUS::IAP_INIT_FAILED)) s_isIapInit = true;
    if (Clear(s_bridgeStatus, BRIDGE_STATUS::FACEBOOK_INIT_FAILED)) s_isFacebookInit = true;
    if (Clear(s_bridgeStatus, BRIDGE_STATUS::DRAVIK_INIT_FAILED)) s_isDravikInit = true;
    if (Clear(s_bridgeStatus, BRIDGE_STATUS::TEMBOR_INIT_FAILED)) s_isTemborInit = true;
    if (Clear(s_bridgeStatus, BRIDGE_STATUS::SAVEGAME_INIT_FAILED)) s_isSaveGameCloudInit = true;
    if (Clear(s_bridgeStatus, BRIDGE_STATUS::OF_INIT_FAILED)) s_isOnlineFrameworkInit = true;
}

void SkerraWrapper::ConnectivityUpdate(float dtSec) {
    UpdateCheckInternetStatus(dtSec);
    if (s_isNeedCallConnectToFedCallback) {
        s_isNeedCallConnectToFedCallback = false;
        if (m_connectToFedHandler) m_connectToFedHandler(s_connectToFedStatus);
    }
}

void SkerraWrapper::UpdateCheckInternetStatus(float dtSec) {
    if (!s_brideCheckInternetStatusTimer) return;
    s_brideCheckInternetStatusTimer->Update(dtSec);
    if (!s_brideCheckInternetStatusTimer->JustDone()) return;
    s_brideCheckInternetStatusTimer->Reset();
    CheckForFederationResponse(
        [](bool success, DateTime serverDate) { Instance().OnPeriodicResponse(success, serverDate); },
        REACHABILITY_TIMEOUT_SEC);
}

void SkerraWrapper::OnPeriodicResponse(bool success, DateTime serverDate) {
    // Handlers hear only the edges.
    if (!success) {
        if (internetStatus == INTERNET_STATUS::CONNECTED) SetInternetStatus(INTERNET_STATUS::DISCONNECTED);
        return;
    }
    SetServerTime(serverDate);
    if (internetStatus != INTERNET_STATUS::CONNECTED) SetInternetStatus(INTERNET_STATUS::CONNECTED);
}

void SkerraWrapper::UpdateAdsEvents() { ads->Update(); }

void SkerraWrapper::UpdateLeaderboardResponses() { LBUpdate(); }
void SkerraWrapper::UpdateSocialEvents() { SocialHelperUpdate(); }
void SkerraWrapper::UpdateCrmAction() { CRMUpdate(); }

void SkerraWrapper::UpdateUserMusicEvents() {
    // The sound manager learns the music state when it registers and on resume; the notices only drain.
    mUserMusicStatusChangedEventQueue.TryPop();
}

// ---- Reachability and the server clock ----

void SkerraWrapper::CheckForFederationResponse(InternetCheckCallback handler, int32_t timeoutSec) {
    HTTPUtils::SendHttpGet(
        endpoints.reachabilityUrl,
        [handler = std::move(handler)](const HTTPUtils::HTTPResponse& response) {
            // Any HTTP status means the back end answered; only a transport error means offline.
            if (handler) handler(response.isSuccess, response.receiveTime);
        },
        timeoutSec);
}

void SkerraWrapper::CheckInternetStatus(InternetCheckCallback handler) {
    CheckForFederationResponse(std::move(handler), REACHABILITY_TIMEOUT_SEC);
}

void SkerraWrapper::SetServerTime(DateTime serverDate) {
    // An answer without a readable date says nothing about the server clock: the last good offset stays, rather
    // than an offset of fifty years that would unlock every reward wait.
    if (serverDate == DateTime{}) return;
    offsetServerTime = engine::Clock::Now() - serverDate;
}

SkerraWrapper::DateTime SkerraWrapper::GetDateTimeNowSync() const { return engine::Clock::Now() - offsetServerTime; }

void SkerraWrapper::SetInternetStatus(INTERNET_STATUS status) {
    internetStatus = status;
    if (ownStatusHandlers) OnOwnInternetStatus(status);
    internetStatusHandler.Invoke(status);
}

void SkerraWrapper::OnOwnInternetStatus(INTERNET_STATUS status) { isOnline = status == INTERNET_STATUS::CONNECTED; }

// ---- Library start-up ----

bool SkerraWrapper::OnMainThread() {
    const std::thread::id main = MainThread().load();
    return main == std::thread::id{} || main == std::this_thread::get_id();
}

void SkerraWrapper::BridgeInitDoneCallback() {
    if (OnMainThread())
        Instance().OnBridgeInitDone();
    else
        Instance().bridgeInitDoneQueue.Push(true);
}

void SkerraWrapper::OnBridgeInitDone() {
    s_bridgeStatus = OnlineLibsCBridge::OLCB_GetStatus();
    s_isOrrinInit = Clear(s_bridgeStatus, BRIDGE_STATUS::ORRIN_INIT_FAILED);
    if (s_bridgeStatus == static_cast<int32_t>(BRIDGE_STATUS::INITIALIZED)) {
        s_isIapInit = s_isFacebookInit = s_isDravikInit = s_isTemborInit = true;
        s_isSaveGameInit = s_isOnlineFrameworkInit = true;
    } else if (!s_isOrrinInit) {
        // Without the account service nothing else of the start-up is of use.
        return;
    }
    // The profile service runs: the profile goes out, and every start sends a gender.
    SendUserProfile();
    SetGender(Gender::DECLINED);
    if (ownStatusHandlers) OnOwnInitLibsStatus(0);
    initLibsStatusHandler.Invoke(0);
}

void SkerraWrapper::OnOwnInitLibsStatus(int32_t status) {
    s_connectToFedStatus = status;
    s_isNeedCallConnectToFedCallback = true;
    if (status == 0) RegisterOnlinePN();
}

void SkerraWrapper::RegisterOnlinePN() {
    if (!EnableOnlinePushNotification) return;
    if (engine::Prefs::GetInt(DID_ONLINE_PN_REGISTER_KEY, UNREGISTERRED) != UNREGISTERRED) return;
    OnlineLibsUtils::OLCB_RegisterForPushNotifications();
    engine::Prefs::SetInt(DID_ONLINE_PN_REGISTER_KEY, REGISTERRED);
    engine::Prefs::Save();
}

void SkerraWrapper::UserMusicStatusChangedCallback(int32_t isPlaying) {
    Instance().mUserMusicStatusChangedEventQueue.Push(UserMusicStatusChangedEvent{isPlaying != 0});
}

void SkerraWrapper::DataCentersCallback(const char* /*list*/) {}

// ---- Application notices ----

void SkerraWrapper::OnApplicationPause(bool paused) {
    // Back from the background the network may have changed: offline until a fresh request says otherwise.
    if (!paused && s_brideCheckInternetStatusTimer) {
        isOnline = false;
        internetStatus = INTERNET_STATUS::CONNECTING;
        s_brideCheckInternetStatusTimer->ForceDone();
    }
    OnlineLibsCBridge::OnApplicationPause(paused);
    if (!paused && !m_userMusicStatusHandler.Empty())
        m_userMusicStatusHandler.Invoke(OnlineLibsCBridge::OLCB_IsUserMusicIsPlaying());
}

void SkerraWrapper::OnApplicationQuit() { OnlineLibsCBridge::OnApplicationQuit(); }

// ---- Settings and version ----

std::string SkerraWrapper::GetLibrariesRevision() {
    return "OnlineLibsCBridge: 6.0.1\n"
           "Orrin: 6.0.1\n"
           "Trelm: 6.0.1\n"
           "VXAds: 6.0.1\n"
           "InGameBrowser: 6.0.1\n";
}

void SkerraWrapper::Log(const char* /*message*/) {
    // The framework's log sinks keep nothing; callers may still describe what they do.
}

// ---- Analytics ----

void SkerraWrapper::TrackingEvent::AddParameter(const std::string&, int32_t) {}
void SkerraWrapper::TrackingEvent::AddParameter(const std::string&, uint32_t) {}
void SkerraWrapper::TrackingEvent::AddParameter(const std::string&, const std::string&) {}
void SkerraWrapper::TrackingEvent::AddParameter(const std::string&, int64_t) {}
void SkerraWrapper::TrackingEvent::AddParameter(const std::string&, uint64_t) {}
void SkerraWrapper::TrackingEvent::AddParameter(const std::string&, float) {}
void SkerraWrapper::TrackingEvent::AddParameter(const std::string&, double) {}
void SkerraWrapper::TrackingEvent::AddParameter(const std::string&, bool) {}
void SkerraWrapper::TrackingEvent::Send() {}

std::unique_ptr<SkerraWrapper::TrackingEvent> SkerraWrapper::CreateTrackingEvent(int32_t id) {
    return std::make_unique<VXTrackingEvent>(id);
}

// ---- Save service and framework records ----

void SkerraWrapper::Save(const std::string& fileName, const std::string& data) {
    // The length the library reads is in bytes: a count of characters would cut a save holding non-ASCII text.
    SaveGameManager::OLCB_SaveGame(fileName, data, static_cast<int32_t>(data.size()));
}

SkerraWrapper::LoadResult SkerraWrapper::LoadWithStatus(const std::string& fileName) {
    std::string text;
    int32_t size = 0;
    const int32_t result = SaveGameManager::OLCB_LoadGame(fileName, text, size);
    if (result == NATIVE_SAVE_NOT_FOUND) return {LoadStatus::MISSING, {}};
    if (result != 0 || size < 0) return {LoadStatus::READ_ERROR, {}};
    // An empty file is no save yet; text the library holds but sizes at nothing cannot be trusted.
    if (size == 0) return text.empty() ? LoadResult{LoadStatus::MISSING, {}} : LoadResult{LoadStatus::READ_ERROR, {}};
    // The text arrives up to its first zero byte. Fewer bytes than the reported size, in bytes or in characters,
    // means a zero byte inside the file (a disk that lost its data): unreadable, never a fresh install to be
    // written over. More bytes than the size means the library counts characters, as its interface says.
    const auto reported = static_cast<size_t>(size);
    const bool countsCharacters = text.size() > reported;
    if (text.size() < reported || (countsCharacters && static_cast<size_t>(NativeText::CountCharacters(text)) < reported)) {
        engine::Log::Error("[SkerraWrapper] " + fileName + " is shorter than its reported size (a zero byte inside?)");
        return {LoadStatus::READ_ERROR, {}};
    }
    if (countsCharacters) text = NativeText::KeepCharacters(text, size);
    return {LoadStatus::LOADED, std::move(text)};
}

std::string SkerraWrapper::Load(const std::string& fileName) { return LoadWithStatus(fileName).text; }

void SkerraWrapper::SaveFileUnSafe(const std::string& key, const std::string& value) {
    engine::Prefs::SetString(PLAYER_PREF_KEYSPACE + key, value);
    engine::Prefs::Save();
}

std::string SkerraWrapper::LoadFileUnSafe(const std::string& key) {
    return engine::Prefs::GetString(PLAYER_PREF_KEYSPACE + key, "");
}

// ---- Device and language ----

namespace {

struct LanguageEntry {
    const char* deviceCode;
    SkerraWrapper::Language::LanguageCode code;
};

using LC = SkerraWrapper::Language::LanguageCode;
constexpr std::array<LanguageEntry, 13> DEVICE_LANGUAGES{{
    {"en", LC::English},    {"fr", LC::French},     {"de", LC::German},     {"es", LC::Spanish},
    {"ru", LC::Russian},    {"in", LC::Indonesian}, {"id", LC::Indonesian}, {"vi", LC::Vietnamese},
    {"vn", LC::Vietnamese}, {"th", LC::Thai},       {"ko", LC::Korean},     {"zh", LC::Chinese},
    {"ms", LC::Malaysia},
}};

constexpr std::array<const char*, 11> ISO_CODES{"en", "fr", "de", "es", "ru", "id", "vi", "th", "ko", "zh", "ms"};

}  // namespace

SkerraWrapper::Language::LanguageCode SkerraWrapper::Language::GetLanguageCode(const std::string& deviceCode) {
    for (const LanguageEntry& entry : DEVICE_LANGUAGES)
        if (deviceCode == entry.deviceCode) return entry.code;
    return LanguageCode::English;
}

std::string SkerraWrapper::Language::GetLanguageString(LanguageCode code) {
    const auto index = static_cast<uint32_t>(code);
    return index < ISO_CODES.size() ? ISO_CODES[index] : "en";
}

SkerraWrapper::Language::LanguageCode SkerraWrapper::GetDeviceLanguage() {
    return Language::GetLanguageCode(OnlineLibsUtils::DeviceInfo::GetDeviceLanguage());
}

void SkerraWrapper::SetLanguage(Language::LanguageCode code) {
    OnlineLibsCBridge::OLCB_SetGameLanguage(Language::GetLanguageString(code));
}

bool SkerraWrapper::IsIPhoneX() const {
    const std::string& model = engine::Device::Model();
    return model.find("iPhone10,3") != std::string::npos || model.find("iPhone10,6") != std::string::npos;
}


// ---- Permissions and platform queries ----

bool SkerraWrapper::IsStoragePermissionEnabled() { return OnlineLibsCBridge::OLCB_IsStoragePermissionEnabled(); }
bool SkerraWrapper::IsMicrophonePermissionEnabled() { return OnlineLibsCBridge::OLCB_IsMicrophonePermissionEnabled(); }

void SkerraWrapper::RequestStoragePermission() {
    if (m_isRequestStoragePermission) return;
    m_isRequestStoragePermission = OnlineLibsCBridge::OLCB_RequestStoragePermission();
}

void SkerraWrapper::RequestMicrophonePermission() {
    // One flag serves both requests: once either is granted, neither is asked again.
    if (m_isRequestStoragePermission) return;
    m_isRequestStoragePermission = OnlineLibsCBridge::OLCB_RequestMicrophonePermission();
}

bool SkerraWrapper::CanUseSystemRateGameFunction() { return OnlineLibsCBridge::OLCB_CanUseSystemRateGameFunction(); }

std::string SkerraWrapper::GetVantrixShopDownloadLink(bool isBeta) {
    return OnlineLibsCBridge::GetVantrixShopDownloadLink(isBeta);
}

void SkerraWrapper::NativeShare(const std::string& body, const std::string& subject, const std::string& url,
                                const std::string& filePath, const std::string& mimeType, bool chooser,
                                const std::string& chooserText) {
    OnlineLibsCBridge::OLCB_NativeShare(body, subject, url, filePath, mimeType, chooser, chooserText);
}

// ---- User music ----

void SkerraWrapper::RegisterUserMusicStatusCallback(UserMusicStatusCallback handler) {
    m_userMusicStatusHandler.Register(std::move(handler));
    if (!m_userMusicStatusHandler.Empty())
        m_userMusicStatusHandler.Invoke(OnlineLibsCBridge::OLCB_IsUserMusicIsPlaying());
}

void SkerraWrapper::UnregisterUserMusicStatusCallback(const UserMusicStatusCallback& handler) {
    m_userMusicStatusHandler.Unregister(handler);
}

bool SkerraWrapper::IsUserMusicIsPlaying() { return OnlineLibsCBridge::OLCB_IsUserMusicIsPlaying(); }

// ---- Pages and cross-promotion ----

void SkerraWrapper::OpenShortLegalLink(const std::string& page) {
    // The publisher's own shop and the platform store each have their own legal short links.
    const bool shop = IgnoreCase::Equals(OnlineLibsCBridge::androidConfig.game_operator, "FVVX");
    const std::string* link = nullptr;
    if (page == "privacy") link = shop ? &endpoints.privacyPolicyShopLink : &endpoints.privacyPolicyStoreLink;
    if (page == "terms") link = shop ? &endpoints.termsOfUseShopLink : &endpoints.termsOfUseStoreLink;
    if (page == "eula") link = shop ? &endpoints.eulaShopLink : &endpoints.eulaStoreLink;
    if (link) ShowCustomURL(*link, false);
}

void SkerraWrapper::ShowPrivacyPolicy(bool useShortLink) {
    if (useShortLink)
        OpenShortLegalLink("privacy");
    else
        InGameBrowser::OLCB_ShowPrivacyPolicy();
}

void SkerraWrapper::ShowTermsOfUse(bool useShortLink) {
    if (useShortLink)
        OpenShortLegalLink("terms");
    else
        InGameBrowser::OLCB_ShowTermsOfUse();
}

void SkerraWrapper::ShowEULA(bool useShortLink) {
    if (useShortLink)
        OpenShortLegalLink("eula");
    else
        InGameBrowser::OLCB_ShowEULA();
}

void SkerraWrapper::ShowCustomURL(const std::string& url, bool isExternal) {
    InGameBrowser::OLCB_IGBOpenURL(url, isExternal);
}

void SkerraWrapper::ShowCustomerCare() { InGameBrowser::OLCB_ShowCustomerCare(); }

void SkerraWrapper::ShowGameReview(bool useExternalBrowser) {
    if (!CanUseSystemRateGameFunction() && currentSetting.useShortLinkForRateGame)
        ShowGameReviewCustomURL();
    else
        InGameBrowser::OLCB_ShowGameReview(useExternalBrowser);
}

void SkerraWrapper::ShowGameReviewCustomURL() {
    if (currentSetting.rateGameLink.empty())
        InGameBrowser::OLCB_ShowGameReview(true);
    else
        ShowCustomURL(currentSetting.rateGameLink, true);
}

void SkerraWrapper::ShowGameUpdateVersion(bool useExternalBrowser) {
    if (currentSetting.useShortLinkForUpdateGame)
        ShowGameUpdateCustomURL();
    else
        InGameBrowser::OLCB_ShowGameUpdateVersion(useExternalBrowser);
}

void SkerraWrapper::ShowGameUpdateCustomURL() {
    if (currentSetting.updateGameLink.empty())
        InGameBrowser::OLCB_ShowGameUpdateVersion(true);
    else
        ShowCustomURL(currentSetting.updateGameLink, true);
}

void SkerraWrapper::ShowFacebookPage(bool useExternalBrowser) {
    InGameBrowser::OLCB_ShowFacebookPage(useExternalBrowser);
}

void SkerraWrapper::ShowFacebookPageCustomURL() {
    if (currentSetting.facebookPageLink.empty())
        ShowFacebookPage(true);
    else
        ShowCustomURL(currentSetting.facebookPageLink, true);
}

void SkerraWrapper::ShowIGP() { IGP::OLCB_LaunchIGP(); }

void SkerraWrapper::ShowCannotGoBack() { OnlineLibsCBridge::OLCB_ShowCannotGoBack(); }

// ---- Notifications ----

std::string SkerraWrapper::PushNotificationType::TypeText(E_Type type) {
    switch (type) {
        case E_Type::LAUNCH: return S_LAUNCH;
        case E_Type::INFO: return S_INFO;
        case E_Type::IGP: return S_IGP;
        case E_Type::URL: return S_URL;
    }
    return S_LAUNCH;
}

void SkerraWrapper::Start_PushNofication() {
    EnableLocalPushNotification = false;
    EnableOnlinePushNotification = false;
}

void SkerraWrapper::SendLocalPN(const std::string& subject, const std::string& body, PushNotificationType::E_Type type,
                                uint32_t delaySec) {
    SendLocalPN(subject, body, PushNotificationType::TypeText(type), delaySec);
}

void SkerraWrapper::SendLocalPN(const std::string& subject, const std::string& body, const std::string& typeText,
                                uint32_t delaySec) {
    if (!EnableLocalPushNotification) return;
    OnlineLibsUtils::OLCB_SendLocalNotification(subject, body, typeText, delaySec, soundPath);
}

void SkerraWrapper::CancelAllLocalNotifications() {
    if (!EnableLocalPushNotification) return;
    OnlineLibsUtils::OLCB_CancelAllLocalNotifications();
}

void SkerraWrapper::AskForNotificationPermission() {
    if (!EnableLocalPushNotification && !EnableOnlinePushNotification) return;
    if (engine::Prefs::GetInt(DID_PN_ASK_PERMISSION, PN_PERMISSION_NOT_ASKED) != PN_PERMISSION_NOT_ASKED) return;
    OnlineLibsUtils::OLCB_AskForNotificationPermission();
    engine::Prefs::SetInt(DID_PN_ASK_PERMISSION, PN_PERMISSION_ASKED);
    engine::Prefs::Save();
}
