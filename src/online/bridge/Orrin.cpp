/*
 * Forwards account, data-centre and leaderboard calls to the native library. Each OLCB_ method
 * keeps a static NativeFunction, built on first use, and calls through it with C types: texts as
 * const char*, flags through NativeBool as int32_t, callbacks as plain function pointers. The
 * methods without that prefix build on these, either passing a callback on or pairing a size query
 * with a fill call to return a string.
 */
#include "online/bridge/Orrin.h"

#include "online/bridge/NativeFunction.h"

void Orrin::OLCB_ResetDataCenter() {
    // __func__ is the bare method name, here OLCB_ResetDataCenter without the class. Renaming a
    // method therefore changes the name given to NativeFunction, and so would moving this line
    // into a lambda or a helper.
    static NativeFunction<void()> fn(__func__);
    fn.Call();
}

void Orrin::OLCB_SetDataCenter(NativeText dataCenter) {
    static NativeFunction<void(const char*)> fn(__func__);
    // The pointer comes from the by-value parameter, so it can be relied on only until this method
    // returns.
    fn.Call(dataCenter.c_str());
}

int32_t Orrin::OLCB_GetDataCenterIDBufferSize() {
    static NativeFunction<int32_t()> fn(__func__);
    // The fallback for a size is 0, meaning nothing to read, whereas calls that return a result
    // code, such as OLCB_SetUserAge, fall back to -1.
    return fn.CallOr(0);
}

// The buffer receives the data centre's id, whatever the parameter is called. It belongs to the
// caller, and bufferSize must not exceed the space allocated for it.
void Orrin::OLCB_GetDataCenterID(char* serviceUrl, int32_t bufferSize) {
    static NativeFunction<void(char*, int32_t)> fn(__func__);
    fn.Call(serviceUrl, bufferSize);
}

int32_t Orrin::OLCB_SetUserAge(uint32_t userAge, bool isAsync, CallbackDelegate_Response callback) {
    static NativeFunction<int32_t(uint32_t, int32_t, CallbackDelegate_Response)> fn(__func__);
    // The fallback -1 has the same number as FAILED_TO_INIT_SERVICE in OrrinErrorCode, so a caller
    // cannot tell the two apart.
    return fn.CallOr(-1, userAge, NativeBool(isAsync), callback);
}

int32_t Orrin::OLCB_SetUserGender(uint32_t userGender, bool isAsync, CallbackDelegate_Response callback) {
    static NativeFunction<int32_t(uint32_t, int32_t, CallbackDelegate_Response)> fn(__func__);
    return fn.CallOr(-1, userGender, NativeBool(isAsync), callback);
}

std::string Orrin::OLCB_GetCredential() {
    static NativeFunction<const char*()> fn(__func__);
    // The library's pointer is turned into a std::string here, so callers never hold it; null is
    // the fallback pointer.
    return NativeText::CopyKept(fn.CallOr(nullptr));
}

int32_t Orrin::OLCB_GetServerTimestamp(CallbackDelegate_ServerTimestamp callback) {
    static NativeFunction<int32_t(CallbackDelegate_ServerTimestamp)> fn(__func__);
    return fn.CallOr(-1, callback);
}

int32_t Orrin::OLCB_GetLeaderboard(int32_t type, NativeText leaderboardName, bool sort, int32_t offset, int32_t limit,
                                   bool aroundMe, int32_t distance, bool isAsync,
                                   CallbackDelegate_ResponseText callback) {
    // Sort, offset, limit, aroundMe, distance and isAsync all travel as int32_t, so the compiler
    // cannot notice two of them swapped. This list, the call below and the native function have to
    // keep the same order.
    static NativeFunction<int32_t(int32_t, const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                  CallbackDelegate_ResponseText)>
        fn(__func__);
    return fn.CallOr(-1, type, leaderboardName.c_str(), NativeBool(sort), offset, limit, NativeBool(aroundMe), distance,
                     NativeBool(isAsync), callback);
}

int32_t Orrin::OLCB_BaltusImportFriends(NativeText secret) {
    static NativeFunction<int32_t(const char*)> fn(__func__);
    return fn.CallOr(-1, secret.c_str());
}

int32_t Orrin::OLCB_OrrinAuthorize(NativeText scope, bool isAsync, CallbackDelegate_ResponseText callback) {
    static NativeFunction<int32_t(const char*, int32_t, CallbackDelegate_ResponseText)> fn(__func__);
    return fn.CallOr(-1, scope.c_str(), NativeBool(isAsync), callback);
}

void Orrin::OLCB_GetDravikConfig(NativeText selector) {
    static NativeFunction<void(const char*)> fn(__func__);
    fn.Call(selector.c_str());
}

int32_t Orrin::OLCB_GetAssetURL(NativeText assetId, CallbackDelegate_ResponseText callback) {
    static NativeFunction<int32_t(const char*, CallbackDelegate_ResponseText)> fn(__func__);
    return fn.CallOr(-1, assetId.c_str(), callback);
}

int32_t Orrin::OLCB_GetServiceURLBufferSize(NativeText serviceName) {
    static NativeFunction<int32_t(const char*)> fn(__func__);
    return fn.CallOr(0, serviceName.c_str());
}

int32_t Orrin::OLCB_GetServiceURL(NativeText serviceName, char* serviceUrl, int32_t bufferSize) {
    static NativeFunction<int32_t(const char*, char*, int32_t)> fn(__func__);
    return fn.CallOr(-1, serviceName.c_str(), serviceUrl, bufferSize);
}

void Orrin::OLCB_RegisterOrrinInitCallback(CallbackDelegate_OrrinInit callback) {
    static NativeFunction<void(CallbackDelegate_OrrinInit)> fn(__func__);
    // Unlike the pop-up registrations, this returns nothing, so the caller has no result to check.
    fn.Call(callback);
}

void Orrin::OLCB_RegisterOrrinListDatacentersCallback(CallbackDelegate_ListDatacenters callback) {
    static NativeFunction<void(CallbackDelegate_ListDatacenters)> fn(__func__);
    fn.Call(callback);
}

void Orrin::OLCB_RegisterBaltusImportFriendsResultCallback(CallbackDelegate_BaltusImportFriendsResult callback) {
    static NativeFunction<void(CallbackDelegate_BaltusImportFriendsResult)> fn(__func__);
    fn.Call(callback);
}

void Orrin::OLCB_RegisterGetCrmConfigCallback(CallbackDelegate_GetCrmConfig callback) {
    static NativeFunction<void(CallbackDelegate_GetCrmConfig)> fn(__func__);
    fn.Call(callback);
}

int32_t Orrin::OLCB_GetVersionUpdateStatus() {
    static NativeFunction<int32_t()> fn(__func__);
    return fn.CallOr(0);
}

std::string Orrin::OLCB_GetAnonymous() {
    static NativeFunction<const char*()> fn(__func__);
    return NativeText::CopyKept(fn.CallOr(nullptr));
}

int32_t Orrin::OLCB_PostLeaderboardEntry(NativeText leaderboardName, int32_t score, NativeText username,
                                         NativeText customJson, bool isAsync, CallbackDelegate_ResponseText callback) {
    // The three texts share one type, so their order (leaderboard, user, JSON) has to be kept by
    // hand; the score sits between the first two.
    static NativeFunction<int32_t(const char*, int32_t, const char*, const char*, int32_t,
                                  CallbackDelegate_ResponseText)>
        fn(__func__);
    return fn.CallOr(-1, leaderboardName.c_str(), score, username.c_str(), customJson.c_str(), NativeBool(isAsync),
                     callback);
}

void Orrin::RegisterGetCrmConfigCallback(CallbackDelegate_GetCrmConfig callback) {
    OLCB_RegisterGetCrmConfigCallback(callback);
}

void Orrin::RegisterBaltusImportFriendsResultCallback(CallbackDelegate_BaltusImportFriendsResult callback) {
    OLCB_RegisterBaltusImportFriendsResultCallback(callback);
}

std::string Orrin::GetDataCenterID() {
    // The size query and the fill are separate native calls, and ReadSized gives the fill lambda
    // its buffer and size. The lambdas capture nothing because both entry points are static.
    return NativeText::ReadSized([] { return OLCB_GetDataCenterIDBufferSize(); },
                                 [](char* buffer, int32_t size) { OLCB_GetDataCenterID(buffer, size); });
}

std::string Orrin::GetServiceURL(const std::string& serviceName) {
    // The same serviceName has to go to both calls, since the size belongs to that service's
    // address. Capturing by reference is enough because serviceName outlives this statement, and
    // each entry point gets its own NativeText made from it.
    return NativeText::ReadSized([&] { return OLCB_GetServiceURLBufferSize(serviceName); },
                                 [&](char* buffer, int32_t size) { OLCB_GetServiceURL(serviceName, buffer, size); });
}
