/*
 * Passes notification requests to the native library and reads device facts from it. Text comes
 * back in two ways: the country code as a block to free, the device language through a size query
 * and a fill.
 */
#include "online/bridge/OnlineLibsUtils.h"

#include "engine/platform/Log.h"
#include "online/bridge/NativeFunction.h"

void OnlineLibsUtils::OLCB_SendLocalNotification(NativeText subject, NativeText body, NativeText type, uint32_t delay,
                                                 NativeText soundPath) {
    // delay is unsigned and passed on unchanged, so a caller's -1 would arrive as 4294967295.
    static NativeFunction<void(const char*, const char*, const char*, uint32_t, const char*)> fn(__func__);
    fn.Call(subject.c_str(), body.c_str(), type.c_str(), delay, soundPath.c_str());
}

void OnlineLibsUtils::OLCB_RegisterForPushNotifications() {
    static NativeFunction<void()> fn(__func__);
    fn.Call();
}

void OnlineLibsUtils::OLCB_CancelAllLocalNotifications() {
    static NativeFunction<void()> fn(__func__);
    fn.Call();
}

void OnlineLibsUtils::OLCB_AskForNotificationPermission() {
    static NativeFunction<void()> fn(__func__);
    fn.Call();
}

std::string OnlineLibsUtils::DeviceInfo::OLCB_GetCountryCode() {
    static NativeFunction<char*()> fn(__func__);
    // A null result, also the fallback, reads as empty text.
    return NativeText::TakeHandedOver(fn.CallOr(nullptr));
}

int32_t OnlineLibsUtils::DeviceInfo::OLCB_GetDeviceLanguageBufferSize() {
    static NativeFunction<int32_t()> fn(__func__);
    return fn.CallOr(0);
}

bool OnlineLibsUtils::DeviceInfo::OLCB_GetDeviceLanguage(char* buffer, int32_t size) {
    static NativeFunction<int32_t(char*, int32_t)> fn(__func__);
    return FromNativeBool(fn.CallOr(0, buffer, size));
}

int32_t OnlineLibsUtils::DeviceInfo::OLCB_GetConnectivityType() {
    static NativeFunction<int32_t()> fn(__func__);
    // The fallback 0 cannot be told from a 0 the library reports.
    return fn.CallOr(0);
}

OnlineLibsUtils::DeviceInfo::ConnectivityType OnlineLibsUtils::DeviceInfo::GetConnectivityType() {
    const int32_t type = OLCB_GetConnectivityType();
    engine::Log::Info("[OnlineLibsUtils] Connectivity type " + std::to_string(type));
    // The cast keeps the library's number even if the enum has no name for it, so a switch over
    // the result needs a default case.
    return static_cast<ConnectivityType>(type);
}

std::string OnlineLibsUtils::DeviceInfo::GetDeviceLanguage() {
    // The fill's flag is not looked at; a buffer left unwritten is all zeros and reads as empty.
    return NativeText::ReadSized([] { return OLCB_GetDeviceLanguageBufferSize(); },
                                 [](char* buffer, int32_t size) { OLCB_GetDeviceLanguage(buffer, size); });
}
