/*
 * Groups static calls for local notifications, push registration and device facts; neither the
 * class nor its nested DeviceInfo can be constructed, and neither declares any data. Raw OLCB_
 * entry points in DeviceInfo sit beside typed versions that spare callers the integer code and the
 * buffer handling.
 */
#pragma once

#include <cstdint>
#include <string>

#include "online/bridge/NativeText.h"

// Notifications and device information.
class OnlineLibsUtils {
public:
    OnlineLibsUtils() = delete;

    // Entry points of the native library.
    static void OLCB_SendLocalNotification(NativeText subject, NativeText body, NativeText type, uint32_t delay,
                                           NativeText soundPath);
    static void OLCB_RegisterForPushNotifications();
    static void OLCB_CancelAllLocalNotifications();
    static void OLCB_AskForNotificationPermission();

    class DeviceInfo {
    public:
        DeviceInfo() = delete;

        // The leading underscore lets names such as _2G_CONNECTIVITY exist, since a C++ name
        // cannot start with a digit. Zero is not the offline value: a test for no connection
        // compares with 1.
        enum class ConnectivityType : int32_t {
            _NOT_IMPLEMENTED = 0,
            _NO_CONNECTIVITY = 1,
            _UNKNOWN_CONNECTIVITY = 2,
            _2G_CONNECTIVITY = 3,
            _3G_CONNECTIVITY = 4,
            _4G_CONNECTIVITY = 5,
            _BLUETOOTH_CONNECTIVITY = 6,
            _ETHERNET_CONNECTIVITY = 7,
            _MOBILE_CONNECTIVITY = 8,
            _WIFI_CONNECTIVITY = 9,
            _WIMAX_CONNECTIVITY = 10
        };

        // Entry points of the native library.
        static std::string OLCB_GetCountryCode();
        static int32_t OLCB_GetDeviceLanguageBufferSize();
        static bool OLCB_GetDeviceLanguage(char* buffer, int32_t size);
        static int32_t OLCB_GetConnectivityType();

        static ConnectivityType GetConnectivityType();
        // The device language code, read through its size query.
        static std::string GetDeviceLanguage();
    };
};
