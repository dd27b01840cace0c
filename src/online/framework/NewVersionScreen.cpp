#include "online/framework/NewVersionScreen.h"

#include <array>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Time.h"
#include "online/framework/HTTPUtils.h"
#include "online/framework/IgnoreCase.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/GameSave.h"
#include "progression/Localization.h"

namespace {

SkerraWrapper& Facade() { return SkerraWrapper::Instance(); }

// The version the stored answer belongs to; none without an online settings record.
const std::string& CurrentVersion() { return Facade().GetSkerraConfig().version; }
bool HasSettingsRecord() { return !CurrentVersion().empty(); }

std::string Localized(const char* key) { return Localization::Instance().GetString(key); }

// A live status the check knows; anything else counts as no update rather than a dialog that never comes.
NewVersionScreen::LumiskUpdateStatus ToUpdateStatus(int32_t value) {
    switch (value) {
        case 1: return NewVersionScreen::LumiskUpdateStatus::OPTIONAL;
        case 2: return NewVersionScreen::LumiskUpdateStatus::REQUIRED;
        default: return NewVersionScreen::LumiskUpdateStatus::NONE;
    }
}

// The download link of a shop reply: what follows the first "=" of the first line naming it.
std::string DownloadUrlOf(const std::string& body) {
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('\n', start);
        if (end == std::string::npos) end = body.size();
        std::string_view line(body.data() + start, end - start);
        // A reply written with CR LF line ends keeps no CR in the link.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find("DOWNLOAD_URL") != std::string_view::npos) {
            const size_t equals = line.find('=');
            return std::string(equals == std::string_view::npos ? line : line.substr(equals + 1));
        }
        start = end + 1;
    }
    return {};
}

}  // namespace

// ---- The message asset ----

std::optional<NewVersionScreen::NVSJSON> NewVersionScreen::NVSJSON::Parse(const std::string& text) {
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return std::nullopt;
    NVSJSON message;
    const std::array<std::pair<const char*, std::string*>, 10> members{{{"en", &message.en},
                                                                        {"fr", &message.fr},
                                                                        {"de", &message.de},
                                                                        {"es", &message.es},
                                                                        {"ru", &message.ru},
                                                                        {"id", &message.id},
                                                                        {"vi", &message.vi},
                                                                        {"th", &message.th},
                                                                        {"ko", &message.ko},
                                                                        {"zh", &message.zh}}};
    for (const auto& [key, field] : members) {
        const auto it = document.find(key);
        if (it != document.end() && it->is_string()) *field = it->get<std::string>();
    }
    return message;
}

// ---- Set-up ----

void NewVersionScreen::SetDialogs(std::shared_ptr<Dialogs> value) { dialogs = std::move(value); }

void NewVersionScreen::ResetForTests() {
    status = NVSStatus::START;
    versionUpdateStatus = LumiskUpdateStatus::NONE;
    NVSText.reset();
    isShowLoading = false;
    timeOut = 0.0f;
    directAPKURL.clear();
    pendingStatus = NVSStatus::START;
    dialogs.reset();
}

std::string NewVersionScreen::StatusName(NVSStatus value) {
    switch (value) {
        case NVSStatus::START: return "START";
        case NVSStatus::GET_STATUS: return "GET_STATUS";
        case NVSStatus::GET_ASSET_URL: return "GET_ASSET_URL";
        case NVSStatus::GET_JSON_MESSAGE: return "GET_JSON_MESSAGE";
        case NVSStatus::SHOW_POPUP: return "SHOW_POPUP";
        case NVSStatus::SHOW_POPUP_USE_OFFLINE_MESSAGE: return "SHOW_POPUP_USE_OFFLINE_MESSAGE";
        case NVSStatus::GET_DIRECT_URL_VANTRIX_SHOP: return "GET_DIRECT_URL_VANTRIX_SHOP";
        case NVSStatus::WAIT_FOR_VXSHOP_URL: return "WAIT_FOR_VXSHOP_URL";
        case NVSStatus::SHOWING: return "SHOWING";
        case NVSStatus::DONE: return "DONE";
    }
    return "UNKNOWN";
}

// ---- The step machine ----

void NewVersionScreen::NVSUpdate() {
    UpdateTimeOut();
    switch (status) {
        case NVSStatus::START: CheckOfflineData(); break;
        case NVSStatus::GET_STATUS: CheckNewVersion(); break;
        case NVSStatus::SHOW_POPUP:
        case NVSStatus::SHOW_POPUP_USE_OFFLINE_MESSAGE: ShowPopup(); break;
        case NVSStatus::GET_DIRECT_URL_VANTRIX_SHOP: GetDirectUrlFromShop(); break;
        default: break;  // waiting for an answer, showing, or done
    }
}

void NewVersionScreen::UpdateTimeOut() {
    if (!isShowLoading) return;
    // Real time: the menus that run the check may stop the game's clock, and the wait must still end.
    timeOut -= engine::Time::UnscaledDeltaTime();
    if (timeOut > 0.0f) return;
    HideOwnLoading();
    status = NVSStatus::DONE;
}

void NewVersionScreen::CheckOfflineData() {
    if (Facade().IsOnline()) {
        status = NVSStatus::GET_STATUS;
        return;
    }
    // Offline: repeat the last online answer for this version, or wait for the account service.
    const int32_t stored = LoadVersionUpdateStatus();
    if (stored == 0) {
        status = NVSStatus::GET_STATUS;
        return;
    }
    versionUpdateStatus = ToUpdateStatus(stored);
    const std::string message = LoadCacheMessage();
    NVSText = message.empty() ? std::nullopt : NVSJSON::Parse(message);
    status = NVSText ? NVSStatus::SHOW_POPUP : NVSStatus::SHOW_POPUP_USE_OFFLINE_MESSAGE;
}

void NewVersionScreen::CheckNewVersion() {
    if (!Facade().IsOrrinInit()) return;
    const int32_t answer = Facade().GetVersionUpdateStatus();
    engine::Log::Info("[Game] GetVersionUpdateStatus = " + std::to_string(answer));
    versionUpdateStatus = ToUpdateStatus(answer);
    SaveVersionUpdateStatus(static_cast<int32_t>(versionUpdateStatus));
    if (versionUpdateStatus == LumiskUpdateStatus::NONE) {
        status = NVSStatus::DONE;
        return;
    }
    if (dialogs) dialogs->ShowLoading();
    isShowLoading = true;
    timeOut = LOADING_TIMEOUT_SEC;
    GetAssetURL();
}

void NewVersionScreen::GetAssetURL() {
    status = NVSStatus::GET_ASSET_URL;
    Facade().GetAssetURL(NVS_ASSET, &NewVersionScreen::GetAssetURLCallback);
}

void NewVersionScreen::GetAssetURLCallback(int32_t code, const std::string& url) {
    // An answer after the wait has run out changes nothing.
    if (status != NVSStatus::GET_ASSET_URL) return;
    if (code != 0) {
        status = NVSStatus::SHOW_POPUP_USE_OFFLINE_MESSAGE;
        return;
    }
    status = NVSStatus::GET_JSON_MESSAGE;
    Facade().GetUlmenAsset(url, &NewVersionScreen::GetNVSMessageCallback);
}

void NewVersionScreen::GetNVSMessageCallback(const std::string& text) {
    if (status != NVSStatus::GET_JSON_MESSAGE) return;
    // A failed download hands over its error text, which does not read as a message either.
    std::optional<NVSJSON> message = text.empty() ? std::nullopt : NVSJSON::Parse(text);
    if (!message) {
        status = NVSStatus::SHOW_POPUP_USE_OFFLINE_MESSAGE;
        return;
    }
    SaveCacheMessage(text);
    NVSText = std::move(message);
    status = NVSStatus::SHOW_POPUP;
}

void NewVersionScreen::ShowPopup() {
    // Builds from the publisher's own shop update from a direct download link, fetched first.
    if (directAPKURL.empty() && Facade().IsVantrixShop()) {
        pendingStatus = status;
        status = NVSStatus::GET_DIRECT_URL_VANTRIX_SHOP;
        return;
    }
    if (dialogs && dialogs->IsInTransition()) return;
    HideOwnLoading();

    std::string message = status == NVSStatus::SHOW_POPUP ? GetLocalizeText() : std::string();
    if (versionUpdateStatus == LumiskUpdateStatus::OPTIONAL) {
        if (message.empty()) message = Localized(OPTIONAL_TEXT_KEY);
        ShowOptionalNVS(message);
    } else if (versionUpdateStatus == LumiskUpdateStatus::REQUIRED) {
        if (message.empty()) message = Localized(MANDATORY_TEXT_KEY);
        ShowRequiredNVS(message);
    }
    status = NVSStatus::SHOWING;
}

void NewVersionScreen::GetDirectUrlFromShop() {
    const bool isBeta = IgnoreCase::Contains(Facade().GetDataCenter(), "beta");
    const std::string link = Facade().GetVantrixShopDownloadLink(isBeta);
    engine::Log::Info("[NVS] url: " + link);
    if (link.empty()) {
        DoneChecking();
        return;
    }
    status = NVSStatus::WAIT_FOR_VXSHOP_URL;
    HTTPUtils::SendHttpGet(
        link, [](const HTTPUtils::HTTPResponse& response) { OnShopReply(response.isSuccess, response.data); },
        SHOP_LINK_TIMEOUT_SEC);
}

void NewVersionScreen::OnShopReply(bool success, const std::string& body) {
    if (status != NVSStatus::WAIT_FOR_VXSHOP_URL) return;
    if (!success || IgnoreCase::Contains(body, "error")) {
        DoneChecking();
    } else {
        directAPKURL = DownloadUrlOf(body);
        if (directAPKURL.empty())
            DoneChecking();
        else
            status = pendingStatus;
    }
    engine::Log::Info("[NVS] response data: " + body + " with next status : " + StatusName(status));
}

std::string NewVersionScreen::GetLocalizeText() {
    if (!NVSText) return {};
    // The message asset's own language codes, by the game's languages in their order.
    const std::array<const std::string*, 10> byLanguage{&NVSText->en, &NVSText->fr, &NVSText->de, &NVSText->es,
                                                        &NVSText->ru, &NVSText->id, &NVSText->vi, &NVSText->th,
                                                        &NVSText->ko, &NVSText->zh};
    const int32_t language = GameSave::Instance().LanguageSetting();
    return language >= 0 && language < static_cast<int32_t>(byLanguage.size()) ? *byLanguage[language] : NVSText->en;
}

void NewVersionScreen::ShowOptionalNVS(const std::string& message) {
    engine::Log::Info("[NVS] Optional update: " + message);
    if (!dialogs) return;
    dialogs->ShowQuestion(
        Localized(TITLE_KEY), message, [] { RedirectToNewVersion(false); }, [] { status = NVSStatus::DONE; });
}

void NewVersionScreen::ShowRequiredNVS(const std::string& message) {
    engine::Log::Info("[NVS] Required update: " + message);
    if (!dialogs) return;
    // The dialog never goes: back only sends the game to the background, and it is still there on return.
    dialogs->ShowKeptOK(
        Localized(TITLE_KEY), message, [] { RedirectToNewVersion(true); }, [] { engine::Platform::MoveToBackground(); });
}

void NewVersionScreen::RedirectToNewVersion(bool isRequire) {
    if (!isRequire) status = NVSStatus::DONE;
    // The shop's link came over the network: it is opened only when it points where our downloads live.
    if (!directAPKURL.empty() && Facade().GetEndpoints().IsAllowedDownloadLink(directAPKURL)) {
        Facade().ShowCustomURL(directAPKURL, true);
        return;
    }
    if (!directAPKURL.empty()) engine::Log::Warning("[NVS] Refused download link " + directAPKURL);
    Facade().ShowGameUpdateVersion(true);
}

void NewVersionScreen::DoneChecking() {
    status = NVSStatus::DONE;
    HideOwnLoading();
}

void NewVersionScreen::HideOwnLoading() {
    if (!isShowLoading) return;
    isShowLoading = false;
    if (dialogs) dialogs->HideLoading();
}

// ---- Stored answer ----

int32_t NewVersionScreen::LoadVersionUpdateStatus() {
    if (!HasSettingsRecord()) return 0;
    // A first launch, or the first after an update: what was stored belongs to another version.
    if (Facade().LoadFileUnSafe(SAVED_VERSION_KEY) != CurrentVersion()) {
        Facade().SaveFileUnSafe(SAVED_VERSION_KEY, CurrentVersion());
        Facade().SaveFileUnSafe(VERSION_UPDATE_STATUS_KEY, "");
        Facade().SaveFileUnSafe(UPDATE_MESSAGE_KEY, "");
        return 0;
    }
    // The check itself only ever stores these three; anything else is no update.
    const std::string stored = Facade().LoadFileUnSafe(VERSION_UPDATE_STATUS_KEY);
    if (stored == "1") return 1;
    if (stored == "2") return 2;
    return 0;
}

void NewVersionScreen::SaveVersionUpdateStatus(int32_t value) {
    if (!HasSettingsRecord()) return;
    Facade().SaveFileUnSafe(SAVED_VERSION_KEY, CurrentVersion());
    Facade().SaveFileUnSafe(VERSION_UPDATE_STATUS_KEY, std::to_string(value));
}

std::string NewVersionScreen::LoadCacheMessage() { return Facade().LoadFileUnSafe(UPDATE_MESSAGE_KEY); }

void NewVersionScreen::SaveCacheMessage(const std::string& text) { Facade().SaveFileUnSafe(UPDATE_MESSAGE_KEY, text); }
