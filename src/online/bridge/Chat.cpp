/*
 * Passes chat requests to the native library and hands back its int32_t answer. Each OLCB_ method
 * looks up the symbol named by __func__ on first use and then reuses the address until the library
 * is opened anew. The fallback -1 means the library or the function could not be reached.
 */
#include "online/bridge/Chat.h"

#include "online/bridge/NativeFunction.h"

int32_t Chat::OLCB_RegisterChatRequestCallback(CallbackDelegate_ChatRequest callback) {
    static NativeFunction<int32_t(CallbackDelegate_ChatRequest)> fn(__func__);
    return fn.CallOr(-1, callback);
}

// The pointer is taken from a by-value parameter, so it is not promised to hold once the call has
// returned.
int32_t Chat::OLCB_ChatJoinRoom(NativeText roomName) {
    static NativeFunction<int32_t(const char*)> fn(__func__);
    return fn.CallOr(-1, roomName.c_str());
}

int32_t Chat::OLCB_ChatSetNickname(NativeText nickname) {
    static NativeFunction<int32_t(const char*)> fn(__func__);
    return fn.CallOr(-1, nickname.c_str());
}

// Room and message have the same type, so swapped arguments would compile; the room goes first.
int32_t Chat::OLCB_ChatSendMessageInRoom(NativeText roomName, NativeText message) {
    static NativeFunction<int32_t(const char*, const char*)> fn(__func__);
    return fn.CallOr(-1, roomName.c_str(), message.c_str());
}

int32_t Chat::OLCB_ChatLeaveRoom(NativeText roomName) {
    static NativeFunction<int32_t(const char*)> fn(__func__);
    return fn.CallOr(-1, roomName.c_str());
}

int32_t Chat::OLCB_ChatJoinChannel(NativeText channelName) {
    static NativeFunction<int32_t(const char*)> fn(__func__);
    return fn.CallOr(-1, channelName.c_str());
}

int32_t Chat::OLCB_ChatSendMessageInChannel(NativeText channelName, NativeText message) {
    static NativeFunction<int32_t(const char*, const char*)> fn(__func__);
    return fn.CallOr(-1, channelName.c_str(), message.c_str());
}

int32_t Chat::OLCB_ChatLeaveChannel(NativeText channelName) {
    static NativeFunction<int32_t(const char*)> fn(__func__);
    return fn.CallOr(-1, channelName.c_str());
}

// Gives -1 when the registration did not reach the library.
int32_t Chat::RegisterChatRequestCallback(CallbackDelegate_ChatRequest callback) {
    return OLCB_RegisterChatRequestCallback(callback);
}
