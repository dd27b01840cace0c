// The library's lifecycle, registrations and device-level queries.

#include "online/native/StandIn.h"

using standin::Callbacks;
using standin::Library;

namespace {
Library& L() { return Library::Instance(); }
int Flag(const char* key) { return L().ScriptInt(key, 0) != 0 ? 1 : 0; }
}  // namespace

OLCB_EXPORT void OLCB_OnInit(standin::VoidCallback initDone, const char* creationSettings) {
    L().Record(__func__, initDone, creationSettings);
    L().Init(initDone, creationSettings);
}

OLCB_EXPORT void OLCB_OnUpdate(unsigned milliseconds) {
    L().Record(__func__, milliseconds);
    L().Advance(milliseconds);
}

OLCB_EXPORT void OLCB_OnPause() { L().Record(__func__); }
OLCB_EXPORT void OLCB_OnResume() { L().Record(__func__); }

OLCB_EXPORT void OLCB_OnDestroy() {
    L().Record(__func__);
    L().Destroy();
}

OLCB_EXPORT void OLCB_InitializeBridge() {
    L().Record(__func__);
    L().InitializeBridge();
}

OLCB_EXPORT int OLCB_GetStatus() {
    L().Record(__func__);
    return L().Status();
}

OLCB_EXPORT void OLCB_RegisterLogCallback(standin::TextCallback callback) {
    L().Record(__func__, callback);
    L().SetCallback(&Callbacks::log, callback);
}

OLCB_EXPORT void OLCB_EnableConsoleLogs() { L().Record(__func__); }

OLCB_EXPORT void OLCB_RegisterReadStreamingAssetCallback(standin::ReadStreamingAssetCallback callback) {
    L().Record(__func__, callback);
    L().SetCallback(&Callbacks::readStreamingAsset, callback);
}

OLCB_EXPORT void OLCB_SetGameLanguage(const char* isoCode) { L().Record(__func__, isoCode); }
OLCB_EXPORT void OLCB_ShowCannotGoBack() { L().Record(__func__); }

OLCB_EXPORT int OLCB_IsUserMusicIsPlaying() {
    L().Record(__func__);
    return Flag("userMusicPlaying");
}

OLCB_EXPORT int OLCB_RequestStoragePermission() {
    L().Record(__func__);
    return Flag("storagePermission");
}

OLCB_EXPORT int OLCB_IsStoragePermissionEnabled() {
    L().Record(__func__);
    return Flag("storagePermission");
}

OLCB_EXPORT int OLCB_RequestMicrophonePermission() {
    L().Record(__func__);
    return Flag("microphonePermission");
}

OLCB_EXPORT int OLCB_IsMicrophonePermissionEnabled() {
    L().Record(__func__);
    return Flag("microphonePermission");
}

OLCB_EXPORT int OLCB_CanUseSystemRateGameFunction() {
    L().Record(__func__);
    return Flag("systemRateGame");
}

OLCB_EXPORT void OLCB_RegisterUserMusicStatusChanged(standin::IntCallback callback) {
    L().Record(__func__, callback);
    L().SetCallback(&Callbacks::userMusicStatusChanged, callback);
}

OLCB_EXPORT void OLCB_NativeShare(const char* body, const char* subject, const char* url, const char* filePath,
                                  const char* mimeType, int chooser, const char* chooserText) {
    L().Record(__func__, body, subject, url, filePath, mimeType, chooser, chooserText);
}

namespace {
std::string ShopLink(int isBeta) {
    return L().ScriptText(isBeta ? "VantrixShopDownloadLinkBeta" : "VantrixShopDownloadLink");
}
}  // namespace

OLCB_EXPORT int OLCB_GetVantrixShopDownloadLinkBufferSize(int isBeta) {
    L().Record(__func__, isBeta);
    return static_cast<int>(ShopLink(isBeta).size());
}

OLCB_EXPORT void OLCB_GetVantrixShopDownloadLink(char* link, int bufferSize, int isBeta) {
    L().Record(__func__, link, bufferSize, isBeta);
    standin::FillBuffer(ShopLink(isBeta), link, bufferSize);
}

OLCB_EXPORT void OLCB_SetApplicationDataPath(const char* path) {
    L().Record(__func__, path);
    L().SetDataPath(path);
}
