#pragma once

#include <cstdint>
#include <string>

#include "online/bridge/BridgeStatus.h"
#include "online/bridge/CRM.h"
#include "online/bridge/IAPManager.h"
#include "online/bridge/NativeText.h"
#include "online/bridge/Orrin.h"
#include "online/framework/GameConfig.h"

// The game's side of the native online library: keeps the settings records and the framework's callbacks, and
// starts, ticks, pauses and stops the library. The framework drives it from its tick and application events.
class OnlineLibsCBridge {
public:
    OnlineLibsCBridge() = delete;

    static constexpr const char* dllname = "OnlineLibsCBridge";

    using CallbackDelegate_Log = void (*)(const char* msg);
    // The library's file read: the file name and where its size goes; returns a block the library then owns.
    using CallbackDelegate_ReadStreamingAsset = void* (*)(const char* fileName, int32_t* size);
    using CallbackDelegate_BridgeInit = void (*)();
    using CallbackDelegate_UserMusicStatusChanged = void (*)(int32_t isPlaying);

    static inline GameConfig win32Config;
    static inline GameConfig androidConfig;
    static inline GameConfig iOSConfig;
    static inline GameConfig s_config;
    static inline double m_timestamp = 0;

    static void SetGameConfig(const GameConfig& config);

    // Each stores its callback; nothing goes to the library until Start.
    static void RegisterLogCallback(CallbackDelegate_Log callback);
    static void RegisterBridgeInitCallback(CallbackDelegate_BridgeInit callback);
    static void RegisterTransactionCompletedCallback(IAPManager::CallbackDelegate_TransactionCompleted callback);
    static void RegisterTriggerPointcutCallback(CRM::CallbackDelegate_TriggerPointcut callback);
    static void RegisterCrmConfigRefreshedCallback(CRM::CallbackDelegate_ConfigRefreshed callback);
    static void RegisterOrrinInitCallback(Orrin::CallbackDelegate_OrrinInit callback);
    static void RegisterOrrinListDatacentersCallback(Orrin::CallbackDelegate_ListDatacenters callback);
    static void RegisterReadStreamingAssetCallback(CallbackDelegate_ReadStreamingAsset callback);
    static void RegisterUserMusicStatusChangedCallback(CallbackDelegate_UserMusicStatusChanged callback);

    // Starts the library with the Android record, on every platform; once per process, after the registrations.
    static void Start();
    // One tick of the library with the whole milliseconds since the previous one; dtSec is not used.
    static void Update(float dtSec);
    static void OnApplicationPause(bool paused);
    // Quit: a pause, then the library's end.
    static void OnApplicationQuit();

    // True when every bit of the flag is set in the library's status (so always true for INITIALIZED).
    static bool CheckBridgeFlag(BridgeStatus flag);
    static void UnRegisterAllCallback();

    // The library's file-read callback: the whole file from the engine's streaming-assets folder in a block of
    // exactly its length (the library owns it), or null with size untouched when it cannot be read.
    static void* ReadStreamingAsset(const char* fileName, int32_t* size);

    // The application's data path handed to the library: the save folder unless one is set.
    static void SetApplicationDataPath(std::string path);
    static std::string ApplicationDataPath();

    // Entry points of the native library.
    static void OLCB_OnInit(CallbackDelegate_BridgeInit initDone, NativeText creationSettings);
    static void OLCB_OnUpdate(uint32_t milliseconds);
    static void OLCB_OnPause();
    static void OLCB_OnResume();
    static void OLCB_OnDestroy();
    static void OLCB_InitializeBridge();
    static int32_t OLCB_GetStatus();
    static void OLCB_RegisterLogCallback(CallbackDelegate_Log callback);
    static void OLCB_EnableConsoleLogs();
    static void OLCB_RegisterReadStreamingAssetCallback(CallbackDelegate_ReadStreamingAsset callback);
    static void OLCB_SetGameLanguage(NativeText isoCode);
    static void OLCB_ShowCannotGoBack();
    static bool OLCB_IsUserMusicIsPlaying();
    static bool OLCB_RequestStoragePermission();
    static bool OLCB_IsStoragePermissionEnabled();
    static bool OLCB_RequestMicrophonePermission();
    static bool OLCB_IsMicrophonePermissionEnabled();
    static bool OLCB_CanUseSystemRateGameFunction();
    static void OLCB_RegisterUserMusicStatusChanged(CallbackDelegate_UserMusicStatusChanged callback);
    static void OLCB_NativeShare(NativeText body, NativeText subject, NativeText url, NativeText filePath,
                                 NativeText mimeType, bool chooser, NativeText chooserText);
    static int32_t OLCB_GetVantrixShopDownloadLinkBufferSize(bool isBeta);
    static void OLCB_GetVantrixShopDownloadLink(char* link, int32_t bufferSize, bool isBeta);
    static void OLCB_SetApplicationDataPath(NativeText path);

    // The vantrix shop link, read through its size query.
    static std::string GetVantrixShopDownloadLink(bool isBeta);

    static void ResetForTests();

private:
    static inline CallbackDelegate_Log s_logCallback = nullptr;
    static inline CallbackDelegate_BridgeInit s_bridgeInitCallback = nullptr;
    static inline IAPManager::CallbackDelegate_TransactionCompleted s_transactionCompletedCallback = nullptr;
    static inline CRM::CallbackDelegate_TriggerPointcut s_triggerPointcutCallback = nullptr;
    static inline CRM::CallbackDelegate_ConfigRefreshed s_crmConfigRefreshedCallback = nullptr;
    static inline Orrin::CallbackDelegate_OrrinInit s_orrinInitCallback = nullptr;
    static inline Orrin::CallbackDelegate_ListDatacenters s_orrinListDatacentersCallback = nullptr;
    static inline CallbackDelegate_ReadStreamingAsset s_readStreamingAssetCallback = nullptr;
    static inline CallbackDelegate_UserMusicStatusChanged s_userMusicStatusChangedCallback = nullptr;
};
