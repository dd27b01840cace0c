/*
 * Describes the chat calls of the native library: joining, leaving, setting a nickname and
 * sending, with one callback that receives responses as text. Rooms and channels have separate
 * calls, each addressed by name. The enumerations number the channel kinds, report reasons and
 * response kinds, and the two records give a response and a report a typed form.
 */
#pragma once

#include <cstdint>
#include <string>

#include "online/bridge/NativeText.h"

// Chat. Nothing in the game uses it.
class Chat {
public:
    Chat() = delete;

    using CallbackDelegate_ChatRequest = void (*)(const char* responseStr);

    enum class ChannelType : int32_t { UNDEFINED = 0, ROOM = 1, CHANNEL = 2 };
    // The numbers run 0, 2, 3, 4, 5 with no 1, so they do not work as a dense index.
    enum class ReportType : int32_t {
        NONE = 0,
        INDECENT_LANGUAGE = 2,
        FLAMING = 3,
        SPAMING = 4,
        INAPPROPRIATE_NAME = 5
    };
    // Failures do not form one range: InviteFailed is 4 and ReportFailed 6, but Muted is 7 and
    // InitializeSuccessfully 21, so test for single values.
    enum class ResponseType : int32_t {
        MessageReceived = 0,
        MessageSent = 1,
        Motd = 2,
        Invite = 3,
        InviteFailed = 4,
        Report = 5,
        ReportFailed = 6,
        Muted = 7,
        Leave = 8,
        Join = 9,
        ChannelDisconnected = 10,
        MessageTooLong = 11,
        TooManyMessages = 12,
        InviteRequestFailed = 13,
        ReportRequestFailed = 14,
        JoinRequestFailed = 15,
        SendMessageRequestFailed = 16,
        ServiceUnavailable = 17,
        ConnectionError = 18,
        MessageFilter = 19,
        InitializeFailed = 20,
        InitializeSuccessfully = 21
    };

    // Records of the chat answers; nothing reads or writes them.
    struct ClientResponse {
        // The default equals a real kind, 0, so the type alone does not tell a fresh record from a
        // received message.
        ResponseType type = ResponseType::MessageReceived;
        std::string channelName, message, untranslatedMessage, time, messageId, nickname, credential, avatarLink,
            customFields, userCustomFields;
        bool isModerator = false;
        bool isCensored = false;
        ChannelType channelType = ChannelType::UNDEFINED;
    };
    struct ReportInfo {
        std::string channelName, reportedNickname, reportedCredential, description;
        ChannelType channelType = ChannelType::UNDEFINED;
        // Held as a plain number, so a value without a ReportType enumerator fits too; the default
        // 0 equals ReportType::NONE.
        int32_t reportType = 0;
    };

    // Entry points of the native library.
    static int32_t OLCB_RegisterChatRequestCallback(CallbackDelegate_ChatRequest callback);
    static int32_t OLCB_ChatJoinRoom(NativeText roomName);
    static int32_t OLCB_ChatSetNickname(NativeText nickname);
    static int32_t OLCB_ChatSendMessageInRoom(NativeText roomName, NativeText message);
    static int32_t OLCB_ChatLeaveRoom(NativeText roomName);
    static int32_t OLCB_ChatJoinChannel(NativeText channelName);
    static int32_t OLCB_ChatSendMessageInChannel(NativeText channelName, NativeText message);
    static int32_t OLCB_ChatLeaveChannel(NativeText channelName);

    static int32_t RegisterChatRequestCallback(CallbackDelegate_ChatRequest callback);
};
