// The account side of the facade: the account service's notices, credential and token, the remote campaign
// configuration, asset addresses and downloads, the server time, data centres and the content descriptor.

#include <utility>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "online/bridge/OnlineLibsCBridge.h"
#include "online/bridge/Orrin.h"
#include "online/framework/ContentDescriptorSettings.h"
#include "online/framework/HTTPUtils.h"
#include "online/framework/JobScheduler.h"
#include "online/framework/SkerraWrapper.h"

namespace {

// Library answers arrive in static callbacks that reach the object through Instance() and mostly
// just store what they are given, in mOrrinEventQueue or in fields guarded by accountMutex.
// UpdateAccountService then takes the stored answers out and calls the game's handlers. Server
// time and downloads differ: their handlers run straight from the callback that brings the answer.
// An initialise event starts the credential, token and campaign requests. The content descriptor
// has its own path: ReadZEKOFileAndDecrypt must run before UpdateZEKODataToSkerraSettings, which
// otherwise changes nothing.
constexpr const char* AUTHORIZE_SCOPE = "auth config leaderboard";
constexpr const char* CAMPAIGN_SELECTOR = "game";
constexpr int32_t DATA_CENTER_QUIT_DELAY_SEC = 5;
constexpr int32_t RESTART_QUIT_DELAY_SEC = 3;
constexpr int32_t ASSET_DOWNLOAD_TIMEOUT_SEC = 5;

}  // namespace

// ---- Account service ----

void SkerraWrapper::RequestCredential() {
    // The library is asked before the lock is taken, so threads reading the credential or token
    // wait only for the move, not for the library.
    std::string credential = Orrin::OLCB_GetCredential();
    std::lock_guard lock(accountMutex);
    m_credential = std::move(credential);
}

void SkerraWrapper::RequestAccessToken() {
    // The answer comes through the callback; the call's own result says nothing more.
    Orrin::OLCB_OrrinAuthorize(AUTHORIZE_SCOPE, true, &SkerraWrapper::AuthorizeCallback);
}

// Returns a copy: a reference would be read after the lock is gone, while another thread may be
// replacing the text.
std::string SkerraWrapper::GetCredential() const {
    std::lock_guard lock(accountMutex);
    return m_credential;
}

std::string SkerraWrapper::GetAccessToken() const {
    std::lock_guard lock(accountMutex);
    return m_accessToken;
}

// An error code or a null response both leave the token empty, so an empty GetAccessToken means
// there is no token to use.
void SkerraWrapper::AuthorizeCallback(int32_t errorCode, const char* response) {
    SkerraWrapper& self = Instance();
    std::lock_guard lock(self.accountMutex);
    // A token from an earlier log-in must not outlive a failed one: it may belong to another account.
    self.m_accessToken = errorCode == Orrin::OPERATION_SUCCESSFULL && response ? response : "";
}

int32_t SkerraWrapper::GetVersionUpdateStatus() { return Orrin::OLCB_GetVersionUpdateStatus(); }

std::string SkerraWrapper::GetDataCenter() { return Orrin::GetDataCenterID(); }

void SkerraWrapper::SetDataCenter(const std::string& name) {
    Orrin::OLCB_SetDataCenter(name);
    QuitGameLater(DATA_CENTER_QUIT_DELAY_SEC);
}

void SkerraWrapper::ResetDataCenter() {
    Orrin::OLCB_ResetDataCenter();
    QuitGameLater(DATA_CENTER_QUIT_DELAY_SEC);
}

void SkerraWrapper::QuitGameLater(int32_t seconds) {
    // Returns at once; the quit is requested when the job fires, so code after the call still
    // runs.
    JobScheduler::AddJobs([] { engine::Engine::Instance().RequestQuit(); }, static_cast<float>(seconds));
}

// A null response becomes empty text. The codes are cast without a range check, and an operation
// that HandleOrrinEvent does not list falls to its default branch.
void SkerraWrapper::OnOrrinInit(int32_t opCode, int32_t errorCode, const char* response) {
    Instance().mOrrinEventQueue.Push(OrrinInitEvent{static_cast<Orrin::OrrinOperationCode>(opCode),
                                                    static_cast<Orrin::OrrinErrorCode>(errorCode),
                                                    response ? response : ""});
}

void SkerraWrapper::HandleOrrinEvent(const OrrinInitEvent& event) {
    switch (event.orrinOperationCode) {
        case Orrin::OP_ORRIN_INITIALIZE:
        case Orrin::OP_ORRIN_INITIALIZE_WITH_DATA_CENTER:
            // The credential is stored by the time this call returns, whereas the token and the
            // campaign arrive later through callbacks.
            RequestCredential();
            RequestAccessToken();
            UpdateOfflineItems();
            GetGameCampaignConfig();
            break;
        case Orrin::OP_DATA_CENTER_MGR_RESTART_REQUIRED:
            QuitGameLater(RESTART_QUIT_DELAY_SEC);
            break;
        default:
            // Waiting for a data-centre choice included: the game offers none, so the library picks.
            break;
    }
}

void SkerraWrapper::UpdateAccountService() {
    // Takes one event a call, so two queued notices need two calls. It must stay ahead of the lock
    // below, because the handling itself takes accountMutex.
    if (std::optional<OrrinInitEvent> event = mOrrinEventQueue.TryPop()) HandleOrrinEvent(*event);

    // Handlers run outside the lock: they may well call back into the facade.
    GameConfigCallback configHandler;
    std::string config;
    bool deliverConfig = false;
    GetAssetURLCallback assetHandler;
    int32_t assetCode = 0;
    std::string assetUrl;
    bool deliverAsset = false;
    {
        std::lock_guard lock(accountMutex);
        if (gameCampaignStatus == ACTION_RESULT::CALLBACK) {
            // CALLBACK marks an answer not yet handed out. Moving on to SUCCESSFUL makes this
            // delivery happen once and lets SetConfigCallbackAction serve a handler that registers
            // later.
            gameCampaignStatus = ACTION_RESULT::SUCCESSFUL;
            configHandler = gameConfigCallback;
            config = gameCampaign;
            deliverConfig = true;
        }
        if (hasResponseGetAssetURL) {
            hasResponseGetAssetURL = false;
            assetHandler = gameGetAssetURLCallback;
            assetCode = orrinResponseGetAssetURL;
            assetUrl = responseGetAssetURL;
            deliverAsset = true;
        }
    }
    // An answer that finds no handler is still used up here; a configuration stays readable
    // through GetGameCampaign.
    if (deliverConfig && configHandler) configHandler(config);
    if (deliverAsset && assetHandler) assetHandler(assetCode, assetUrl);
}

// ---- Remote campaign configuration ----

void SkerraWrapper::GetGameCampaignConfig() {
    {
        // The status is set before the request, so an answer that comes quickly is not overwritten
        // by IS_RUNNING. The lock ends before the library call because GetConfigCallback takes the
        // same mutex.
        std::lock_guard lock(accountMutex);
        gameCampaignStatus = ACTION_RESULT::IS_RUNNING;
    }
    Orrin::OLCB_GetDravikConfig(CAMPAIGN_SELECTOR);
}

void SkerraWrapper::GetConfigCallback(int32_t success, const char* response) {
    SkerraWrapper& self = Instance();
    std::lock_guard lock(self.accountMutex);
    // Here nonzero means success, the reverse of ServerTimestampCallback, where zero does.
    if (success) {
        self.gameCampaign = response ? response : "";
        self.gameCampaignStatus = ACTION_RESULT::CALLBACK;
    } else {
        // The last good configuration stays for anyone who asks.
        self.gameCampaignStatus = ACTION_RESULT::UNKNOWN_ERROR;
    }
}

void SkerraWrapper::SetConfigCallbackAction(GameConfigCallback handler) {
    std::string config;
    bool deliver = false;
    {
        std::lock_guard lock(accountMutex);
        gameConfigCallback = handler;
        // A handler registered after delivery gets the stored configuration at once, on the
        // caller's thread. In the CALLBACK state nothing is sent here, since UpdateAccountService
        // is about to do it; otherwise the handler would run twice.
        if (handler && gameCampaignStatus == ACTION_RESULT::SUCCESSFUL) {
            config = gameCampaign;
            deliver = true;
        }
    }
    if (deliver) handler(config);
}

SkerraWrapper::ACTION_RESULT SkerraWrapper::GetGameCampaignStatus() const {
    std::lock_guard lock(accountMutex);
    return gameCampaignStatus;
}

std::string SkerraWrapper::GetGameCampaign() const {
    std::lock_guard lock(accountMutex);
    return gameCampaign;
}

// ---- Assets and server time ----

void SkerraWrapper::GetAssetURL(const std::string& assetId, GetAssetURLCallback handler) {
    {
        std::lock_guard lock(accountMutex);
        // Stored before the request, so the answer cannot arrive ahead of its handler. There is
        // one slot: a new call replaces the previous handler.
        gameGetAssetURLCallback = std::move(handler);
    }
    Orrin::OLCB_GetAssetURL(assetId, &SkerraWrapper::AssetURLCallback);
}

void SkerraWrapper::AssetURLCallback(int32_t code, const char* url) {
    SkerraWrapper& self = Instance();
    std::lock_guard lock(self.accountMutex);
    self.orrinResponseGetAssetURL = code;
    self.responseGetAssetURL = url ? url : "";
    self.hasResponseGetAssetURL = true;
}

void SkerraWrapper::GetUlmenAsset(const std::string& url, UlmenAssetCallback handler) {
    HTTPUtils::SendHttpGet(
        url,
        [handler = std::move(handler)](const HTTPUtils::HTTPResponse& response) {
            // The handler gets one string, the body on success or the error text on failure.
            if (handler) handler(response.isSuccess ? response.data : response.error);
        },
        ASSET_DOWNLOAD_TIMEOUT_SEC);
}

void SkerraWrapper::GetServerTime(ServerTimeCallback handler) {
    {
        std::lock_guard lock(accountMutex);
        m_serverTimeCallback = std::move(handler);
    }
    // Until the library is initialised no request goes out; the handler is kept but not called.
    if (!s_isOrrinInit) return;
    Orrin::OLCB_GetServerTimestamp(&SkerraWrapper::ServerTimestampCallback);
}

void SkerraWrapper::ServerTimestampCallback(int32_t code, int32_t seconds) {
    SkerraWrapper& self = Instance();
    ServerTimeCallback handler;
    {
        std::lock_guard lock(self.accountMutex);
        // Copied under the lock and called after it, so the handler may itself call GetServerTime.
        // With code 0, 86400 seconds gives the instant one day after DateTime's zero point.
        handler = self.m_serverTimeCallback;
    }
    if (!handler) return;
    // A time point is the same instant in every zone; the local form is a matter of how it is shown.
    if (code == 0)
        handler(true, DateTime{} + std::chrono::seconds(seconds));
    else
        handler(false, DateTime{});
}

// ---- Content descriptor ----

std::string SkerraWrapper::ReadZEKOFileAndDecrypt(const std::string& fileName) {
    const engine::DiskFile::ReadResult file = engine::Files::ReadStreamingAsset(fileName);
    if (!file.Ok()) return "";  // most builds have none
    const std::string password = ContentDescriptorSettings::Load().password;
    const std::optional<std::string> plain = ContentDescriptor::Decrypt(file.data, password);
    if (!plain || plain->empty()) {
        engine::Log::Warning("[SkerraWrapper] The content descriptor does not decrypt; it is ignored");
        return "";
    }
    ZEKO_Data data;
    // The decrypted text is returned whatever Parse says; isUseZEKO, not the text, decides whether
    // the fields are applied.
    isUseZEKO = ContentDescriptor::Parse(*plain, data);
    zekoData = std::move(data);
    return *plain;
}

void SkerraWrapper::UpdateZEKODataToSkerraSettings() {
    if (!isUseZEKO) return;
    ContentDescriptor::Apply(zekoData, OnlineLibsCBridge::androidConfig);
}

// Compares text, not a number: "1" matches, "01" does not.
bool SkerraWrapper::IsVantrixShop() const { return zekoData.drm_type == "1"; }
