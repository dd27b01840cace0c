/*
 * Declares the game's side of the CRM exchange with the native library. The game reports pointcuts
 * and asks for refreshes or pop-ups through static calls, while the library calls back through two
 * plain function pointers handed over by the OLCB_Register methods. An action arrives as a bare
 * number, and ActionType names the known ones.
 */
#pragma once

#include <cstdint>
#include <string>

#include "online/bridge/NativeText.h"

// CRM: pointcuts, configuration refresh and the actions the library sends back.
class CRM {
public:
    CRM() = delete;

    // The library's CRM action: action type, result flag, JSON data; returns 0 when handled.
    using CallbackDelegate_TriggerPointcut = int32_t (*)(int32_t actionType, int32_t result, const char* jsondata);
    using CallbackDelegate_ConfigRefreshed = void (*)();

    // The callback passes its action as int32_t, so these numbers must stay fixed, and a value
    // without an enumerator can still arrive.
    enum class ActionType : int32_t {
        LOG = 5,
        CRM_ACTION_POPUP = 6,
        CRM_ACTION_GIFT = 7,
        CRM_ACTION_GIFT_SECURED = 8,
        CRM_ACTION_GIVE_BUNDLE = 9,
        CRM_ACTION_GIVE_BUNDLE_SECURED = 10,
        CRM_ACTION_LAUNCH_URL = 11,
        CRM_ACTION_LAUNCH_STORE_ITEM = 12,
        CRM_ACTION_LOG = 13,
        CRM_ACTION_LOG_NAME = 14,
        CRM_ACTION_LOG_STATS = 15,
        CRM_ACTION_NOTIFICATION_ICON = 16,
        CRM_ACTION_NATIVE_POPUP = 17,
        CRM_LISTNER_INITIALIZE_CRM = 18,
        CRM_ACTION_VXADS_BANNER = 19,
        CRM_ACTION_VXADS_INTERSTITIAL = 20,
        CRM_ACTION_VXADS_INCENTIVIZED_VIDEO = 21,
        CRM_ACTION_NATIVE_AD = 22,
        CRM_LISTNER_DISPLAY_ADS_FAILED = 23,
        CRM_LISTNER_DISPLAY_BANNER_FAILED = 24,
        CRM_LISTNER_BANNER_STATE_CHANGE = 25,
        CRM_LISTNER_FULLSCREEN_STATE_CHANGE = 26,
        // One past the last action, 26: a bound rather than an action, to be raised when one is
        // added at the end.
        CRM_ACTION_COUNT = 27
    };

    // Entry points of the native library.
    static int32_t OLCB_CrmRefreshConfigs();
    // All seven texts have the same type, so a swapped name and value would still compile.
    static void OLCB_CrmTriggerPointcut(NativeText location, NativeText param1Name, NativeText param1Value,
                                        NativeText param2Name, NativeText param2Value, NativeText param3Name,
                                        NativeText param3Value);
    static void OLCB_RegisterTiggerPointcutCallback(CallbackDelegate_TriggerPointcut callback);
    static void OLCB_RegisterConfigRefreshedCallback(CallbackDelegate_ConfigRefreshed callback);
    static int32_t OLCB_CrmLaunchPopUp(NativeText popup);

    static int32_t LaunchPopUp(NativeText popup);
};
