#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "online/bridge/NativeText.h"
#include "online/bridge/OnlineLibsOrientationHelper.h"

// The ad module's own calls, and its two screen-orientation callbacks, which act at once on the screen.
class VXAds {
public:
    VXAds() = delete;

    enum class AdType : int32_t { BANNER = 0, FULLSCREEN = 1, NATIVEAD = 2 };
    enum class ControllerEvent : int32_t {
        UNDEFINED = 0,
        LEFT_TRIGGER = 1,
        RIGHT_TRIGGER = 2,
        LEFT_STICK_X = 3,
        LEFT_STICK_Y = 4,
        RIGHT_STICK_X = 5,
        RIGHT_STICK_Y = 6,
        DPAD_UP = 7,
        DPAD_DOWN = 8,
        DPAD_LEFT = 9,
        DPAD_RIGHT = 10,
        LEFT_BUMPER = 11,
        RIGHT_BUMPER = 12,
        BUTTON_Y = 13,
        BUTTON_A = 14,
        BUTTON_X = 15,
        BUTTON_B = 16,
        BUTTON_START = 17,
        BUTTON_SELECT = 18,
        BUTTON_BACK = 19,
        BUTTON_LEFT_STICK = 20,
        BUTTON_RIGHT_STICK = 21
    };

    using CallbackDelegate_LockOrientation = void (*)(int32_t value);
    using CallbackDelegate_RestoreOrientation = void (*)();

    static void RegisterCallbacks();

    // The library's orientation callbacks: a lock to 0, 1 or 2, anything else restores.
    static void LockOrientation(int32_t value);
    static void RestoreOrientation();
    static void SetOrientation(OnlineLibsOrientationHelper::Orientation orientation);

    // Forwarding operations.
    static bool OnBackPressed();
    static bool IsBannerMRAIDExpanded();
    static void OnControllerEvent(ControllerEvent controllerEvent, double value);
    static void GetBannerSize(int32_t& width, int32_t& height, int32_t renderWidth, int32_t renderHeight);
    static int32_t GetQueryTimeout(AdType adType);
    static void SetGameLanguage(NativeText language);

    // Entry points of the native library.
    static int32_t OLCB_VXAds_OnBackPressed();
    static void OLCB_VXAds_GetBannerSize(int32_t* width, int32_t* height, int32_t renderWidth, int32_t renderHeight);
    static void OLCB_VXAds_SetGameLanguage(NativeText language);
    static void VXAds_Pravo_Set_Callback_LockOrientation(CallbackDelegate_LockOrientation callback);
    static void VXAds_Pravo_Set_Callback_RestoreOrientation(CallbackDelegate_RestoreOrientation callback);
    static int32_t OLCB_VXAds_IsBannerMRAIDExpanded();
    static void OLCB_VXAds_OnControllerEvent(uint32_t controllerEvent, double value);
    static int32_t OLCB_VXAds_GetQueryTimeout(uint32_t adType);

    // Forgets the orientation snapshot, so the next callback takes a fresh one.
    static void ResetForTests();

private:
    static inline std::unique_ptr<OnlineLibsOrientationHelper> m_orientationHelper;
};
