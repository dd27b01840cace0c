/*
 * Drives the native online library through its life. The Register methods only store callbacks in
 * static fields; Start passes them on and initialises the library, after which Update feeds it
 * elapsed time and the application events become pause, resume and destroy calls. The OLCB_
 * wrappers at the end are the way into the library: each binds a function-local static
 * NativeFunction to its own name and converts texts and flags to C types. In the other direction,
 * the library calls ReadStreamingAsset to load its files.
 */
#include "online/bridge/OnlineLibsCBridge.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/platform/DiskFile.h"
#include "engine/platform/Log.h"
#include "engine/platform/Files.h"
#include "engine/scene/Time.h"
#include "online/bridge/AdsManager.h"
#include "online/bridge/NativeFunction.h"
#include "online/bridge/VXAds.h"
#include "online/bridge/VXSocialManager.h"

namespace {

// The data path the platform reports unless one was set.
std::string& DataPathOverride() {
    // Empty means that no override is set, so clearing this string brings the default path back.
    static std::string path;
    return path;
}

// The sources are tried in order, and an environment variable set to an empty string counts as
// unset. With no cache folder, no XDG_DATA_HOME and HOME=/home/u, the result is
// /home/u/.local/share/gromble. The last resort is a path relative to the working directory.
std::string DefaultDataPath() {
    // The save folder, as the engine's file area knows it.
    const std::filesystem::path cache = engine::Files::CacheFolder();
    // The parent drops the last path component: a cache folder /x/save/cache gives /x/save.
    if (!cache.empty()) return cache.parent_path().string();
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/gromble";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/gromble";
    return "gromble";
}

// A callback left unset only costs what it would have carried. The framework never sets the log callback, so
// that warning comes on every start: it belongs to the debug log, not in front of the player.
void Warn(const char* callback) {
    engine::Log::Info(std::string("[OnlineLibsCBridge] ") + callback + " callback not registered");
}

}  // namespace

// Stores a copy, so later edits to the record passed in do not show in s_config.
void OnlineLibsCBridge::SetGameConfig(const GameConfig& config) { s_config = config; }

void OnlineLibsCBridge::RegisterLogCallback(CallbackDelegate_Log callback) { s_logCallback = callback; }
void OnlineLibsCBridge::RegisterBridgeInitCallback(CallbackDelegate_BridgeInit callback) {
    s_bridgeInitCallback = callback;
}
void OnlineLibsCBridge::RegisterTransactionCompletedCallback(
    IAPManager::CallbackDelegate_TransactionCompleted callback) {
    s_transactionCompletedCallback = callback;
}
void OnlineLibsCBridge::RegisterTriggerPointcutCallback(CRM::CallbackDelegate_TriggerPointcut callback) {
    s_triggerPointcutCallback = callback;
}
void OnlineLibsCBridge::RegisterCrmConfigRefreshedCallback(CRM::CallbackDelegate_ConfigRefreshed callback) {
    s_crmConfigRefreshedCallback = callback;
}
void OnlineLibsCBridge::RegisterOrrinInitCallback(Orrin::CallbackDelegate_OrrinInit callback) {
    s_orrinInitCallback = callback;
}
void OnlineLibsCBridge::RegisterOrrinListDatacentersCallback(Orrin::CallbackDelegate_ListDatacenters callback) {
    s_orrinListDatacentersCallback = callback;
}
void OnlineLibsCBridge::RegisterReadStreamingAssetCallback(CallbackDelegate_ReadStreamingAsset callback) {
    s_readStreamingAssetCallback = callback;
}
void OnlineLibsCBridge::RegisterUserMusicStatusChangedCallback(CallbackDelegate_UserMusicStatusChanged callback) {
    s_userMusicStatusChangedCallback = callback;
}

// The callbacks go in before OLCB_OnInit, so that whatever the library reports while starting
// already has its receiver. Keep new registrations above that call.
void OnlineLibsCBridge::Start() {
    // The Android record is the one in force, whatever the platform.
    SetGameConfig(androidConfig);

    // Callbacks the framework handed over; a missing one costs only its warning.
    if (s_logCallback)
        OLCB_RegisterLogCallback(s_logCallback);
    else
        Warn("Log");
    // Called with or without a log callback.
    OLCB_EnableConsoleLogs();
    if (s_transactionCompletedCallback)
        IAPManager::OLCB_RegisterTransactionCompletedCallback(s_transactionCompletedCallback);
    else
        Warn("Transaction completed");
    if (s_triggerPointcutCallback)
        CRM::OLCB_RegisterTiggerPointcutCallback(s_triggerPointcutCallback);
    else
        Warn("Trigger pointcut");
    if (s_crmConfigRefreshedCallback)
        CRM::OLCB_RegisterConfigRefreshedCallback(s_crmConfigRefreshedCallback);
    else
        Warn("CRM config refreshed");
    if (s_orrinInitCallback)
        Orrin::OLCB_RegisterOrrinInitCallback(s_orrinInitCallback);
    else
        Warn("Orrin init");
    if (s_orrinListDatacentersCallback)
        Orrin::OLCB_RegisterOrrinListDatacentersCallback(s_orrinListDatacentersCallback);
    else
        Warn("Orrin list datacenters");
    if (s_userMusicStatusChangedCallback)
        OLCB_RegisterUserMusicStatusChanged(s_userMusicStatusChangedCallback);
    else
        Warn("User music status changed");

    // The ad module's own callbacks.
    VXAds::RegisterCallbacks();
    AdsManager::RegisterCallbacks();

    // The library reads its files through us.
    RegisterReadStreamingAssetCallback(&OnlineLibsCBridge::ReadStreamingAsset);
    // The line above replaces whatever file-read callback was stored earlier, so after Start the
    // bridge's own reader is the one in force.
    OLCB_RegisterReadStreamingAssetCallback(s_readStreamingAssetCallback);

    // Creation settings, then the data path and the ad language. Without the start-up callback the framework
    // would never learn that the library is ready.
    if (!s_bridgeInitCallback) engine::Log::Error("[OnlineLibsCBridge] Bridge init callback not registered");
    // The settings are turned into JSON at this moment, so androidConfig must be filled in before
    // Start; later edits to it do not reach the library from here. A null start-up callback is
    // logged above but still passed, and the start goes on.
    OLCB_OnInit(s_bridgeInitCallback, androidConfig.ToJson());
    OLCB_SetApplicationDataPath(ApplicationDataPath());
    VXAds::SetGameLanguage("en");
}

void OnlineLibsCBridge::Update(float /*dtSec*/) {
    // Real time since start-up as single precision, widened.
    const double now = static_cast<double>(static_cast<float>(engine::Time::RealtimeSinceStartup()));
    // m_timestamp holds seconds and begins at 0, so the first tick passes the whole time since
    // start-up. A tick from 2.0 s to 2.015625 s is 15.625 ms and passes 15.
    const double elapsedMs = (now - m_timestamp) * 1000.0;
    // Whole milliseconds, truncated; the fraction is dropped, not carried to the next tick. A gap beyond what 32
    // bits hold (about 50 days) passes the most they do.
    constexpr double MOST_MS = std::numeric_limits<uint32_t>::max();
    // Both bounds are tested before the cast, because converting a double that does not fit in
    // uint32_t is undefined. A clock that stands still or steps back gives 0.
    const uint32_t milliseconds =
        elapsedMs >= MOST_MS ? std::numeric_limits<uint32_t>::max() : (elapsedMs > 0 ? static_cast<uint32_t>(elapsedMs) : 0);
    // Set even when the elapsed time came out as 0 or negative, so after a step back the next tick
    // measures from the new, lower time.
    m_timestamp = now;
    OLCB_OnUpdate(milliseconds);
}

// Events are forwarded as they come, with no memory of the current state; two pauses in a row
// reach the library as two.
void OnlineLibsCBridge::OnApplicationPause(bool paused) {
    if (paused)
        OLCB_OnPause();
    else
        OLCB_OnResume();
}

// The pause is sent whether or not the library is already paused, so quitting while paused sends
// it a second time before the destroy call.
void OnlineLibsCBridge::OnApplicationQuit() {
    OLCB_OnPause();
    OLCB_OnDestroy();
}

// Comparing with the whole flag, not with zero, demands every bit of a combined flag. With a
// status of 5, a flag of 4 passes, but 6 fails because 5 & 6 is 4.
bool OnlineLibsCBridge::CheckBridgeFlag(BridgeStatus flag) {
    const int32_t bits = static_cast<int32_t>(flag);
    return (OLCB_GetStatus() & bits) == bits;
}

// Works on the library's side only: the static fields here keep their callbacks, and a later Start
// would hand them over again.
void OnlineLibsCBridge::UnRegisterAllCallback() {
    VXSocialManager::OLCB_RegisterFbLoginChangedCallback(nullptr);
    VXSocialManager::OLCB_RegisterFbPostResultCallback(nullptr);
    VXSocialManager::OLCB_RegisterFbAccessTokenResultCallback(nullptr);
    VXSocialManager::OLCB_RegisterFbUserAvatarResultCallback(nullptr);
    VXSocialManager::OLCB_RegisterFbUserIdResultCallback(nullptr);
    VXSocialManager::OLCB_RegisterFbUserNameResultCallback(nullptr);
    OLCB_RegisterReadStreamingAssetCallback(nullptr);
    IAPManager::OLCB_RegisterTransactionCompletedCallback(nullptr);
    CRM::OLCB_RegisterTiggerPointcutCallback(nullptr);
    CRM::OLCB_RegisterConfigRefreshedCallback(nullptr);
    Orrin::OLCB_RegisterOrrinInitCallback(nullptr);
    OLCB_RegisterUserMusicStatusChanged(nullptr);
}

void* OnlineLibsCBridge::ReadStreamingAsset(const char* fileName, int32_t* size) {
    // A null name becomes an empty one, since building a std::string from null is undefined; it
    // then goes through the same folder check as other names.
    const std::string name = fileName ? fileName : "";
    // The name comes from the library: it must not reach outside the streaming-assets folder.
    const std::optional<std::filesystem::path> path = engine::Files::StreamingAssetPath(name);
    if (!path) {
        engine::Log::Error("[OnlineLibsCBridge] Refused a streaming asset outside its folder: " + name);
        return nullptr;
    }
    // The error_code overload keeps exists from throwing into the library that made this call. The
    // check only adds a log line; the read below decides whether a block is returned.
    std::error_code error;
    if (!std::filesystem::exists(*path, error)) engine::Log::Info("[OnlineLibsCBridge] " + path->string() + " not found");

    const engine::DiskFile::ReadResult read = engine::DiskFile::Read(*path);
    if (!read.Ok()) {
        engine::Log::Info(std::string("---------------") +
                          (read.status == engine::DiskFile::Status::MISSING ? "file not found: " : "read error: ") +
                          path->string());
        return nullptr;
    }
    // Exactly the file's length, from the standard allocator: the library frees it. An empty file is an empty
    // block, which malloc(0) may give as null, so one spare byte keeps it a real block.
    void* block = std::malloc(read.data.empty() ? 1 : read.data.size());
    if (!block) return nullptr;
    // memcpy must not be given a null pointer even for zero bytes, and an empty container's data
    // may be null.
    if (!read.data.empty()) std::memcpy(block, read.data.data(), read.data.size());
    // Written only once the block is filled, so the library must test the returned pointer before
    // it uses the size. A null size pointer is accepted, and the length is then simply not
    // reported.
    if (size) *size = static_cast<int32_t>(read.data.size());
    return block;
}

// Start reads the path once, so call this before it; a later change stays on this side unless
// OLCB_SetApplicationDataPath is called as well. An empty path removes the override.
void OnlineLibsCBridge::SetApplicationDataPath(std::string path) { DataPathOverride() = std::move(path); }

std::string OnlineLibsCBridge::ApplicationDataPath() {
    // The default is worked out anew on each call while no override is set.
    return DataPathOverride().empty() ? DefaultDataPath() : DataPathOverride();
}

// isBeta goes to both calls, because the size must belong to the same link as the text. For a size
// of 40 the library is told 40, while the buffer holds 41 bytes, the last kept for the zero.
std::string OnlineLibsCBridge::GetVantrixShopDownloadLink(bool isBeta) {
    return NativeText::ReadSized(
        [&] { return OLCB_GetVantrixShopDownloadLinkBufferSize(isBeta); },
        [&](char* buffer, int32_t size) { OLCB_GetVantrixShopDownloadLink(buffer, size, isBeta); });
}

// Resets this side only: callbacks the library already holds stay there. With m_timestamp back at
// 0, the next Update again passes the whole time since start-up.
void OnlineLibsCBridge::ResetForTests() {
    win32Config = androidConfig = iOSConfig = s_config = GameConfig{};
    m_timestamp = 0;
    s_logCallback = nullptr;
    s_bridgeInitCallback = nullptr;
    s_transactionCompletedCallback = nullptr;
    s_triggerPointcutCallback = nullptr;
    s_crmConfigRefreshedCallback = nullptr;
    s_orrinInitCallback = nullptr;
    s_orrinListDatacentersCallback = nullptr;
    s_readStreamingAssetCallback = nullptr;
    s_userMusicStatusChangedCallback = nullptr;
    DataPathOverride().clear();
}

// Entry points of the native library.

void OnlineLibsCBridge::OLCB_OnInit(CallbackDelegate_BridgeInit initDone, NativeText creationSettings) {
    // __func__ is the bare function name, here OLCB_OnInit, without the class. Renaming a wrapper
    // therefore changes the symbol it asks the library for.
    static NativeFunction<void(CallbackDelegate_BridgeInit, const char*)> fn(__func__);
    fn.Call(initDone, creationSettings.c_str());
}

void OnlineLibsCBridge::OLCB_OnUpdate(uint32_t milliseconds) {
    static NativeFunction<void(uint32_t)> fn(__func__);
    fn.Call(milliseconds);
}

void OnlineLibsCBridge::OLCB_OnPause() {
    static NativeFunction<void()> fn(__func__);
    fn.Call();
}

void OnlineLibsCBridge::OLCB_OnResume() {
    static NativeFunction<void()> fn(__func__);
    fn.Call();
}

void OnlineLibsCBridge::OLCB_OnDestroy() {
    static NativeFunction<void()> fn(__func__);
    fn.Call();
}

// Start does not use this entry point; it initialises the library through OLCB_OnInit.
void OnlineLibsCBridge::OLCB_InitializeBridge() {
    static NativeFunction<void()> fn(__func__);
    fn.Call();
}

int32_t OnlineLibsCBridge::OLCB_GetStatus() {
    static NativeFunction<int32_t()> fn(__func__);
    // When the call cannot be made, CheckBridgeFlag tests its flag against the bits of INITIAL.
    return fn.CallOr(static_cast<int32_t>(BridgeStatus::INITIAL));
}

void OnlineLibsCBridge::OLCB_RegisterLogCallback(CallbackDelegate_Log callback) {
    static NativeFunction<void(CallbackDelegate_Log)> fn(__func__);
    fn.Call(callback);
}

void OnlineLibsCBridge::OLCB_EnableConsoleLogs() {
    static NativeFunction<void()> fn(__func__);
    fn.Call();
}

void OnlineLibsCBridge::OLCB_RegisterReadStreamingAssetCallback(CallbackDelegate_ReadStreamingAsset callback) {
    static NativeFunction<void(CallbackDelegate_ReadStreamingAsset)> fn(__func__);
    fn.Call(callback);
}

// Start does not call this; the language it sets goes to VXAds.
void OnlineLibsCBridge::OLCB_SetGameLanguage(NativeText isoCode) {
    static NativeFunction<void(const char*)> fn(__func__);
    fn.Call(isoCode.c_str());
}

void OnlineLibsCBridge::OLCB_ShowCannotGoBack() {
    static NativeFunction<void()> fn(__func__);
    fn.Call();
}

bool OnlineLibsCBridge::OLCB_IsUserMusicIsPlaying() {
    static NativeFunction<int32_t()> fn(__func__);
    // The fallback 0 reads as false, so a call that cannot be made looks the same as music not
    // playing. The permission and rating queries below answer in the same way.
    return FromNativeBool(fn.CallOr(0));
}

bool OnlineLibsCBridge::OLCB_RequestStoragePermission() {
    static NativeFunction<int32_t()> fn(__func__);
    return FromNativeBool(fn.CallOr(0));
}

bool OnlineLibsCBridge::OLCB_IsStoragePermissionEnabled() {
    static NativeFunction<int32_t()> fn(__func__);
    return FromNativeBool(fn.CallOr(0));
}

bool OnlineLibsCBridge::OLCB_RequestMicrophonePermission() {
    static NativeFunction<int32_t()> fn(__func__);
    return FromNativeBool(fn.CallOr(0));
}

bool OnlineLibsCBridge::OLCB_IsMicrophonePermissionEnabled() {
    static NativeFunction<int32_t()> fn(__func__);
    return FromNativeBool(fn.CallOr(0));
}

bool OnlineLibsCBridge::OLCB_CanUseSystemRateGameFunction() {
    static NativeFunction<int32_t()> fn(__func__);
    return FromNativeBool(fn.CallOr(0));
}

void OnlineLibsCBridge::OLCB_RegisterUserMusicStatusChanged(CallbackDelegate_UserMusicStatusChanged callback) {
    static NativeFunction<void(CallbackDelegate_UserMusicStatusChanged)> fn(__func__);
    fn.Call(callback);
}

// A text built from null arrives as a null pointer, while an empty string arrives as a pointer to
// a zero byte, so the library can tell the two apart.
void OnlineLibsCBridge::OLCB_NativeShare(NativeText body, NativeText subject, NativeText url, NativeText filePath,
                                         NativeText mimeType, bool chooser, NativeText chooserText) {
    // This signature must match the native one in order and width. The function is found by name
    // alone, so the compiler cannot notice a mismatch; that is also why the flag is an int32_t
    // here and not a bool.
    static NativeFunction<void(const char*, const char*, const char*, const char*, const char*, int32_t, const char*)>
        fn(__func__);
    fn.Call(body.c_str(), subject.c_str(), url.c_str(), filePath.c_str(), mimeType.c_str(), NativeBool(chooser),
            chooserText.c_str());
}

int32_t OnlineLibsCBridge::OLCB_GetVantrixShopDownloadLinkBufferSize(bool isBeta) {
    static NativeFunction<int32_t(int32_t)> fn(__func__);
    // The fallback 0 makes ReadSized return empty text without asking for the link.
    return fn.CallOr(0, NativeBool(isBeta));
}

// No result comes back; if nothing is written, the zeroed buffer of ReadSized reads as empty text.
void OnlineLibsCBridge::OLCB_GetVantrixShopDownloadLink(char* link, int32_t bufferSize, bool isBeta) {
    static NativeFunction<void(char*, int32_t, int32_t)> fn(__func__);
    fn.Call(link, bufferSize, NativeBool(isBeta));
}

// Start calls this after OLCB_OnInit, so the library begins its initialisation before it is given
// the path.
void OnlineLibsCBridge::OLCB_SetApplicationDataPath(NativeText path) {
    static NativeFunction<void(const char*)> fn(__func__);
    fn.Call(path.c_str());
}
