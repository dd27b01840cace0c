#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// The check for a newer version of the game. It asks the account service whether an update is out, fetches the
// update message in every language, remembers both for launches without a network, and shows the update dialog:
// an optional update can be declined, a required one holds the game behind its dialog for good. The menus that
// open the game (consent, age gate, main menu) advance it one step a frame through NVSUpdate; the check runs
// once per process.
class NewVersionScreen {
public:
    enum class NVSStatus : int32_t {
        START = 0,
        GET_STATUS = 1,
        GET_ASSET_URL = 2,
        GET_JSON_MESSAGE = 3,
        SHOW_POPUP = 4,
        SHOW_POPUP_USE_OFFLINE_MESSAGE = 5,
        GET_DIRECT_URL_VANTRIX_SHOP = 6,
        WAIT_FOR_VXSHOP_URL = 7,
        SHOWING = 8,
        DONE = 9,
    };

    enum class LumiskUpdateStatus : int32_t { NONE = 0, OPTIONAL = 1, REQUIRED = 2 };

    // The update message asset "NVS.JSON": one text per language, empty when the asset has none.
    struct NVSJSON {
        std::string en, fr, de, es, ru, id, vi, th, ko, zh;

        // None when the text is not a JSON object; members that are missing or not text read as empty.
        static std::optional<NVSJSON> Parse(const std::string& text);
    };

    // What the check needs of the user interface: the loading indicator, whether the menu stack is moving, and
    // the two update dialogs, both titled. The menus' own dialogs plug in here; without any, nothing is shown.
    class Dialogs {
    public:
        virtual ~Dialogs() = default;
        virtual void ShowLoading() = 0;
        virtual void HideLoading() = 0;
        virtual bool IsInTransition() const = 0;
        // A Yes/No question that closes itself when answered; the back key answers No.
        virtual void ShowQuestion(const std::string& title, const std::string& message, std::function<void()> onYes,
                                  std::function<void()> onNo) = 0;
        // An OK dialog that stays on screen whatever is pressed; the back key runs onBack.
        virtual void ShowKeptOK(const std::string& title, const std::string& message, std::function<void()> onOK,
                                std::function<void()> onBack) = 0;
    };

    static constexpr const char* NVS_ASSET = "NVS.JSON";
    static constexpr float LOADING_TIMEOUT_SEC = 30.0f;
    static constexpr int32_t SHOP_LINK_TIMEOUT_SEC = 5;
    // The stored preferences (under the framework's "Skerra." prefix).
    static constexpr const char* SAVED_VERSION_KEY = "savedVersion";
    static constexpr const char* VERSION_UPDATE_STATUS_KEY = "versionUpdateStatus";
    static constexpr const char* UPDATE_MESSAGE_KEY = "updateMessage";
    // The texts of the dialogs.
    static constexpr const char* TITLE_KEY = "UI_NVS_TITLE";
    static constexpr const char* OPTIONAL_TEXT_KEY = "UI_NVS_OPTIONAL_TEXT";
    static constexpr const char* MANDATORY_TEXT_KEY = "UI_NVS_MANDATORY_TEXT";

    // One step of the check; nothing once it is done or while it waits for an answer.
    static void NVSUpdate();
    static bool IsFinished() { return status == NVSStatus::DONE; }

    static NVSStatus GetStatus() { return status; }
    static LumiskUpdateStatus GetVersionUpdateStatus() { return versionUpdateStatus; }
    static const std::string& GetDirectAPKURL() { return directAPKURL; }
    static void SetDialogs(std::shared_ptr<Dialogs> dialogs);
    static std::string StatusName(NVSStatus value);

    // The check as at process start, with no dialogs.
    static void ResetForTests();

private:
    // The steps.
    static void UpdateTimeOut();
    static void CheckOfflineData();
    static void CheckNewVersion();
    static void GetAssetURL();
    static void GetAssetURLCallback(int32_t code, const std::string& url);
    static void GetNVSMessageCallback(const std::string& text);
    static void ShowPopup();
    static void GetDirectUrlFromShop();
    static void OnShopReply(bool success, const std::string& body);
    static std::string GetLocalizeText();
    static void ShowOptionalNVS(const std::string& message);
    static void ShowRequiredNVS(const std::string& message);
    static void RedirectToNewVersion(bool isRequire);
    static void DoneChecking();
    static void HideOwnLoading();

    // The stored answer of the last online check of this version.
    static int32_t LoadVersionUpdateStatus();
    static void SaveVersionUpdateStatus(int32_t value);
    static std::string LoadCacheMessage();
    static void SaveCacheMessage(const std::string& text);

    inline static NVSStatus status = NVSStatus::START;
    inline static LumiskUpdateStatus versionUpdateStatus = LumiskUpdateStatus::NONE;
    inline static std::optional<NVSJSON> NVSText;
    inline static bool isShowLoading = false;
    inline static float timeOut = 0.0f;
    inline static std::string directAPKURL;
    inline static NVSStatus pendingStatus = NVSStatus::START;
    inline static std::shared_ptr<Dialogs> dialogs;
};
