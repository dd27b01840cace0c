// Cross-promotion, the in-game browser, pop-ups, rooms, chat, QeLib and device utilities.

#include "online/native/StandIn.h"

using standin::Callbacks;
using standin::Library;

namespace {
Library& L() { return Library::Instance(); }
}  // namespace

OLCB_EXPORT void OLCB_LaunchIGP() { L().Record(__func__); }

OLCB_EXPORT void OLCB_ShowPrivacyPolicy() { L().Record(__func__); }
OLCB_EXPORT void OLCB_ShowEULA() { L().Record(__func__); }
OLCB_EXPORT void OLCB_ShowTermsOfUse() { L().Record(__func__); }
OLCB_EXPORT void OLCB_ShowCustomerCare() { L().Record(__func__); }
OLCB_EXPORT void OLCB_IGBOpenURL(const char* url, int useExternalBrowser) {
    L().Record(__func__, url, useExternalBrowser);
}
OLCB_EXPORT void OLCB_ShowGameReview(int useExternalBrowser) { L().Record(__func__, useExternalBrowser); }
OLCB_EXPORT void OLCB_ShowGameUpdateVersion(int useExternalBrowser) { L().Record(__func__, useExternalBrowser); }
OLCB_EXPORT void OLCB_ShowFacebookPage(int useExternalBrowser) { L().Record(__func__, useExternalBrowser); }

// Pop-ups.

OLCB_EXPORT int OLCB_PopUpsSetDefaultLayout(const char* jsonPopUpPosition) {
    L().Record(__func__, jsonPopUpPosition);
    return 0;
}

OLCB_EXPORT int OLCB_PopUpsSetDefaultAnimatedLayout(const char* jsonPopUpPosition) {
    L().Record(__func__, jsonPopUpPosition);
    return 0;
}

OLCB_EXPORT int OLCB_PopUpsShowPopUpsView(const char* url, const char* crmData) {
    L().Record(__func__, url, crmData);
    return 0;
}

OLCB_EXPORT int OLCB_PopUps_SetOnRedirectCallback(standin::TextCallback callback) {
    L().Record(__func__, callback);
    L().SetCallback(&Callbacks::popUpRedirect, callback);
    return 0;
}

OLCB_EXPORT int OLCB_PopUps_SetOnPopUpClosedCallback(standin::IntCallback callback) {
    L().Record(__func__, callback);
    L().SetCallback(&Callbacks::popUpClosed, callback);
    return 0;
}

OLCB_EXPORT int OLCB_PopUps_SetOnPopUpShownCallback(standin::IntCallback callback) {
    L().Record(__func__, callback);
    L().SetCallback(&Callbacks::popUpShown, callback);
    return 0;
}

// Rooms.

OLCB_EXPORT void OLCB_RegisterTemborWaitInRoomCallback(standin::WaitInRoomCallback callback) {
    L().Record(__func__, callback);
    L().SetCallback(&Callbacks::temborWaitInRoom, callback);
}

OLCB_EXPORT int OLCB_TemborQuickJoin(const char* filters, const char* createCommand, const char* userName,
                                     const char* serverType, int isHttpRoom) {
    L().Record(__func__, filters, createCommand, userName, serverType, isHttpRoom);
    return 0;
}

OLCB_EXPORT void OLCB_TemborLeaveRoom() { L().Record(__func__); }

// QeLib.

OLCB_EXPORT char* OLCB_GetTLEData(const char* id) {
    L().Record(__func__, id);
    return standin::HandOver(L().ScriptText(std::string("TLEData:") + (id ? id : "")));
}

// Chat.

OLCB_EXPORT int OLCB_RegisterChatRequestCallback(standin::TextCallback callback) {
    L().Record(__func__, callback);
    L().SetCallback(&Callbacks::chatRequest, callback);
    return 0;
}

OLCB_EXPORT int OLCB_ChatJoinRoom(const char* roomName) {
    L().Record(__func__, roomName);
    return 0;
}

OLCB_EXPORT int OLCB_ChatSetNickname(const char* nickname) {
    L().Record(__func__, nickname);
    return 0;
}

OLCB_EXPORT int OLCB_ChatSendMessageInRoom(const char* roomName, const char* message) {
    L().Record(__func__, roomName, message);
    return 0;
}

OLCB_EXPORT int OLCB_ChatLeaveRoom(const char* roomName) {
    L().Record(__func__, roomName);
    return 0;
}

OLCB_EXPORT int OLCB_ChatJoinChannel(const char* channelName) {
    L().Record(__func__, channelName);
    return 0;
}

OLCB_EXPORT int OLCB_ChatSendMessageInChannel(const char* channelName, const char* message) {
    L().Record(__func__, channelName, message);
    return 0;
}

OLCB_EXPORT int OLCB_ChatLeaveChannel(const char* channelName) {
    L().Record(__func__, channelName);
    return 0;
}

// Device utilities and notifications.

OLCB_EXPORT void OLCB_SendLocalNotification(const char* subject, const char* body, const char* type, unsigned delay,
                                            const char* soundPath) {
    L().Record(__func__, subject, body, type, delay, soundPath);
}

OLCB_EXPORT void OLCB_RegisterForPushNotifications() { L().Record(__func__); }
OLCB_EXPORT void OLCB_CancelAllLocalNotifications() { L().Record(__func__); }
OLCB_EXPORT void OLCB_AskForNotificationPermission() { L().Record(__func__); }

OLCB_EXPORT char* OLCB_GetCountryCode() {
    L().Record(__func__);
    return standin::HandOver(L().ScriptText("CountryCode"));
}

OLCB_EXPORT int OLCB_GetDeviceLanguageBufferSize() {
    L().Record(__func__);
    return static_cast<int>(L().ScriptText("DeviceLanguage").size());
}

OLCB_EXPORT int OLCB_GetDeviceLanguage(char* buffer, int size) {
    L().Record(__func__, buffer, size);
    const std::string language = L().ScriptText("DeviceLanguage");
    standin::FillBuffer(language, buffer, size);
    return language.empty() ? 0 : 1;
}

OLCB_EXPORT int OLCB_GetConnectivityType() {
    L().Record(__func__);
    // _WIFI_CONNECTIVITY online, _NO_CONNECTIVITY offline.
    return L().IsOnline() ? 9 : 1;
}
