#pragma once

#include <cstdint>
#include <string>

#include "online/bridge/NativeText.h"
#include "online/bridge/TemborLib.h"

// Rooms. Nothing in the game uses them; the declarations keep the interface whole.
class TemborManager {
public:
    TemborManager() = delete;

    using CallbackDelegate_WaitInRoom = void (*)(int32_t roomOwner, const char* roomName, int32_t capacity,
                                                 int32_t availableSlots);

    // Entry points of the native library.
    static void OLCB_RegisterTemborWaitInRoomCallback(CallbackDelegate_WaitInRoom callback);
    static int32_t OLCB_TemborQuickJoin(NativeText filters, NativeText createCommand, NativeText userName,
                                        NativeText serverType, bool isHttpRoom);
    static void OLCB_TemborLeaveRoom();

    // Keeps the wait-in-room callback until RegisterCallbacks passes it on.
    static void RegisterWaitInRoomCallback(CallbackDelegate_WaitInRoom callback);
    static void RegisterCallbacks();

private:
    static inline CallbackDelegate_WaitInRoom s_waitInRoomCallback = nullptr;
};
