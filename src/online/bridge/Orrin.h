/*
 * Declares the static interface to the account service together with its callback signatures and
 * numeric codes. OLCB_ entry points take C-like arguments, and a few wrappers return a std::string
 * or pass a callback on. Answers arrive as a return value, in a buffer the caller supplies, or
 * through a callback. Callbacks are plain function pointers without a context argument, so a
 * receiver has to reach its own state through statics or globals.
 */
#pragma once

#include <cstdint>
#include <string>

#include "online/bridge/NativeText.h"

// The account service: data centres, credentials, authorisation, leaderboards and remote configuration.
class Orrin {
public:
    Orrin() = delete;

    using CallbackDelegate_OrrinInit = void (*)(int32_t opCode, int32_t errorCode, const char* response);
    using CallbackDelegate_ListDatacenters = void (*)(const char* response);
    using CallbackDelegate_Response = void (*)(int32_t response);
    using CallbackDelegate_ServerTimestamp = void (*)(int32_t response, int32_t timestamp);
    using CallbackDelegate_ResponseText = void (*)(int32_t response, const char* text);
    using CallbackDelegate_BaltusImportFriendsResult = void (*)(int32_t success);
    using CallbackDelegate_GetCrmConfig = void (*)(int32_t success, const char* response);

    // Codes are grouped by a base value: 501 and 502 follow 500, and 2501 to 2504 follow 2500.
    // OP_ORRIN_LOGIN is 2501, so by number it falls in the CRAVO group despite its name. The enum
    // is unscoped, so its values compare with a plain int32_t such as opCode without a cast.
    enum OrrinOperationCode : int32_t {
        UNKNOWN_OPERATION = -1,
        OP_UNDEFINED = 0,
        ORRIN_OPERATION = 500,
        OP_ORRIN_INITIALIZE = 501,
        OP_ORRIN_INITIALIZE_WITH_DATA_CENTER = 502,
        CRAVO_OPERATION = 2500,
        OP_ORRIN_LOGIN = 2501,
        OP_CRAVO_AUTHORIZE = 2502,
        OP_CRAVO_AUTHORIZE_EXCLUSIVE = 2503,
        OP_CRAVO_AUTHORIZE_EXCLUSIVE2 = 2504,
        // The data-centre group and its listing operation have no names of their own.
        OP_DATA_CENTER_MGR_GET_SERVER_DATA_CONFIGS = 9002,
        OP_DATA_CENTER_MGR_WAIT_USER_DC_SELECTION = 9003,
        OP_DATA_CENTER_MGR_RESTART_REQUIRED = 9004
    };
    // With 9000 as the base and 9001 just before the enumerators above, the operations of this
    // group run from 9001 to 9004.
    static constexpr int32_t DATA_CENTER_OPERATION_GROUP = 9000;
    static constexpr int32_t DATA_CENTER_LIST_OPERATION = 9001;

    // Success has two values, 0 and 200, so a test for 0 alone would count 200 as a failure. The
    // codes from 200 to 409 match HTTP status numbers, while -1, 0 and 800 lie outside the HTTP
    // range.
    enum OrrinErrorCode : int32_t {
        OPERATION_SUCCESSFULL = 0,
        FAILED_TO_INIT_SERVICE = -1,
        URLREQUEST_ENDED_SUCCESFULLY = 200,
        BAD_REQUEST = 400,
        REQUEST_UNAUTHORIZED = 401,
        REQUEST_FORBIDDEN = 403,
        RESOURCE_NOT_FOUND = 404,
        REQUEST_TIMEOUT = 408,
        RESOURCE_CONFLICT = 409,
        DATA_CENTER_GENERIC_ERROR = 800
    };

    // A scoped enum does not convert by itself, so a caller has to cast it for OLCB_SetUserGender,
    // whose parameter is uint32_t: FEMALE becomes 3. Not stated (0) and declined (1) are separate
    // values.
    enum class GENDER : int32_t { UNSPECIFIED = 0, DECLINED = 1, MALE = 2, FEMALE = 3 };

    // Entry points of the native library.
    static void OLCB_ResetDataCenter();
    static void OLCB_SetDataCenter(NativeText dataCenter);
    // GetDataCenterID wraps this query and the fill below; a caller who uses the pair directly has
    // to allocate the buffer.
    static int32_t OLCB_GetDataCenterIDBufferSize();
    static void OLCB_GetDataCenterID(char* serviceUrl, int32_t bufferSize);
    static int32_t OLCB_SetUserAge(uint32_t userAge, bool isAsync, CallbackDelegate_Response callback);
    static int32_t OLCB_SetUserGender(uint32_t userGender, bool isAsync, CallbackDelegate_Response callback);
    static std::string OLCB_GetCredential();
    static int32_t OLCB_GetServerTimestamp(CallbackDelegate_ServerTimestamp callback);
    // The returned number is only the direct result of the call. The leaderboard text has no
    // output parameter and can arrive only through the callback.
    static int32_t OLCB_GetLeaderboard(int32_t type, NativeText leaderboardName, bool sort, int32_t offset,
                                       int32_t limit, bool aroundMe, int32_t distance, bool isAsync,
                                       CallbackDelegate_ResponseText callback);
    static int32_t OLCB_BaltusImportFriends(NativeText secret);
    static int32_t OLCB_OrrinAuthorize(NativeText scope, bool isAsync, CallbackDelegate_ResponseText callback);
    static void OLCB_GetDravikConfig(NativeText selector);
    static int32_t OLCB_GetAssetURL(NativeText assetId, CallbackDelegate_ResponseText callback);
    static int32_t OLCB_GetServiceURLBufferSize(NativeText serviceName);
    static int32_t OLCB_GetServiceURL(NativeText serviceName, char* serviceUrl, int32_t bufferSize);
    static void OLCB_RegisterOrrinInitCallback(CallbackDelegate_OrrinInit callback);
    static void OLCB_RegisterOrrinListDatacentersCallback(CallbackDelegate_ListDatacenters callback);
    static void OLCB_RegisterBaltusImportFriendsResultCallback(CallbackDelegate_BaltusImportFriendsResult callback);
    static void OLCB_RegisterGetCrmConfigCallback(CallbackDelegate_GetCrmConfig callback);
    static int32_t OLCB_GetVersionUpdateStatus();
    static std::string OLCB_GetAnonymous();
    static int32_t OLCB_PostLeaderboardEntry(NativeText leaderboardName, int32_t score, NativeText username,
                                             NativeText customJson, bool isAsync,
                                             CallbackDelegate_ResponseText callback);

    // Pass one callback straight on; the framework registers through the entry points directly.
    static void RegisterGetCrmConfigCallback(CallbackDelegate_GetCrmConfig callback);
    static void RegisterBaltusImportFriendsResultCallback(CallbackDelegate_BaltusImportFriendsResult callback);

    // The data-centre id and a service's address, read through their size queries.
    static std::string GetDataCenterID();
    static std::string GetServiceURL(const std::string& serviceName);
};
