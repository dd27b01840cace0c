/*
 * Forwards room calls to the native library and registers the wait-in-room callback in two steps.
 * RegisterWaitInRoomCallback only stores the pointer; RegisterCallbacks hands it over, so it has
 * to run afterwards.
 */
#include "online/bridge/TemborManager.h"

#include "engine/platform/Log.h"
#include "online/bridge/NativeFunction.h"

void TemborManager::OLCB_RegisterTemborWaitInRoomCallback(CallbackDelegate_WaitInRoom callback) {
    static NativeFunction<void(CallbackDelegate_WaitInRoom)> fn(__func__);
    fn.Call(callback);
}

int32_t TemborManager::OLCB_TemborQuickJoin(NativeText filters, NativeText createCommand, NativeText userName,
                                            NativeText serverType, bool isHttpRoom) {
    static NativeFunction<int32_t(const char*, const char*, const char*, const char*, int32_t)> fn(__func__);
    return fn.CallOr(-1, filters.c_str(), createCommand.c_str(), userName.c_str(), serverType.c_str(),
                     NativeBool(isHttpRoom));
}

void TemborManager::OLCB_TemborLeaveRoom() {
    static NativeFunction<void()> fn(__func__);
    fn.Call();
}

void TemborManager::RegisterWaitInRoomCallback(CallbackDelegate_WaitInRoom callback) {
    s_waitInRoomCallback = callback;
}

void TemborManager::RegisterCallbacks() {
    // A null pointer is not passed on from here; a warning is logged instead. A callback stored
    // later does not reach the library until this runs again, and storing null does not withdraw
    // one already handed over.
    if (s_waitInRoomCallback)
        OLCB_RegisterTemborWaitInRoomCallback(s_waitInRoomCallback);
    else
        engine::Log::Warning("[TemborManager] Tembor wait in room callback not registered");
}
