// The account service, remote configuration, CRM and analytics.

#include <ctime>
#include <functional>
#include <string>

#include "online/native/SocialNetworks.h"
#include "online/native/StandIn.h"

using standin::Callbacks;
using standin::Library;

namespace {
// Short name for the one Library the exports share; it holds the script, the journal, the
// callbacks and the schedule.
Library& L() { return Library::Instance(); }

// The account service's error codes the answers use.
constexpr int ORRIN_OK = 0;
constexpr int ORRIN_NOT_FOUND = 404;
constexpr int ORRIN_TIMEOUT = 408;

// Answers to a request come later, inside an update, and may come on a thread of the library's own.
void Answer(std::function<void()> deliver) { L().Schedule(0, true, std::move(deliver)); }
}  // namespace

// Account service.

OLCB_EXPORT void OLCB_ResetDataCenter() { L().Record(__func__); }
OLCB_EXPORT void OLCB_SetDataCenter(const char* dataCenter) { L().Record(__func__, dataCenter); }

// Counts the bytes of the text without a terminating zero. It reads the same script entry as
// OLCB_GetDataCenterID, so size and text agree as long as the script does not change between the
// two calls.
OLCB_EXPORT int OLCB_GetDataCenterIDBufferSize() {
    L().Record(__func__);
    return static_cast<int>(L().ScriptText("DataCenterID").size());
}

OLCB_EXPORT void OLCB_GetDataCenterID(char* serviceUrl, int bufferSize) {
    L().Record(__func__, serviceUrl, bufferSize);
    standin::FillBuffer(L().ScriptText("DataCenterID"), serviceUrl, bufferSize);
}

namespace {
// The profile service's answer to an age or a gender: the scripted error code (0, accepted), a time-out offline.
// These answers act at once on the game's profile, so the library makes them on the main thread.
void AnswerProfile(standin::IntCallback callback, const char* errorKey) {
    if (!callback) return;
    // The lambda runs after this call has returned, so it takes its own copy of the key. The
    // network state and the script are read when the answer is made, so going offline after the
    // request still gives 408.
    const std::string key = errorKey;
    L().Schedule(0, false, [callback, key] { callback(L().IsOnline() ? L().ScriptInt(key, ORRIN_OK) : ORRIN_TIMEOUT); });
}
}  // namespace

// The returned 0 says only that the request was taken; whether the age is accepted comes through
// the callback. isAsync is recorded and changes nothing, and without a callback no answer is
// scheduled.
OLCB_EXPORT int OLCB_SetUserAge(unsigned userAge, int isAsync, standin::IntCallback callback) {
    L().Record(__func__, userAge, isAsync, callback);
    AnswerProfile(callback, "userAgeError");
    return 0;
}

OLCB_EXPORT int OLCB_SetUserGender(unsigned userGender, int isAsync, standin::IntCallback callback) {
    L().Record(__func__, userGender, isAsync, callback);
    AnswerProfile(callback, "userGenderError");
    return 0;
}

OLCB_EXPORT const char* OLCB_GetCredential() {
    L().Record(__func__);
    // The game receives a bare pointer, so the text goes through KeepText; c_str() of a local
    // string would dangle as soon as this function returned.
    return L().KeepText("Credential", standin::SocialNetworks::Instance().Credential(L().ScriptText("Credential")));
}

OLCB_EXPORT int OLCB_GetServerTimestamp(standin::IntIntCallback callback) {
    L().Record(__func__, callback);
    if (!callback) return 0;
    Answer([callback] {
        if (!L().IsOnline()) return callback(ORRIN_TIMEOUT, 0);
        // Without a scripted time the server's clock is the machine's.
        int seconds = L().ScriptInt("serverTimestamp", -1);
        // Any negative scripted value selects the machine's clock, not just the default of -1. A
        // scripted 0 is a valid time and is passed on.
        if (seconds < 0) seconds = static_cast<int>(std::time(nullptr));
        callback(ORRIN_OK, seconds);
    });
    return 0;
}

// Answers from one of two sources: a "reply" object under "leaderboard" in the script, or else a
// board that SocialNetworks composes from the type, name, order and range. aroundMe, distance and
// isAsync are recorded but do not affect the answer.
OLCB_EXPORT int OLCB_GetLeaderboard(int type, const char* leaderboardName, int sort, int offset, int limit,
                                    int aroundMe, int distance, int isAsync, standin::IntTextCallback callback) {
    L().Record(__func__, type, leaderboardName, sort, offset, limit, aroundMe, distance, isAsync, callback);
    if (!callback) return 0;
    const std::string name = leaderboardName ? leaderboardName : "";
    Answer([=] {
        if (!L().IsOnline()) return callback(ORRIN_TIMEOUT, "");
        const nlohmann::json board = L().ScriptValue("leaderboard");
        // value() throws on JSON that is not an object, so the type is checked first. Anything
        // else becomes null and falls through to the composed board.
        const nlohmann::json reply = board.is_object() ? board.value("reply", nlohmann::json()) : nlohmann::json();
        if (reply.is_object()) {
            const auto code = reply.find("code");
            const auto text = reply.find("text");
            const std::string body = text != reply.end() && text->is_string() ? text->get<std::string>() : "";
            // Missing or mistyped fields have defaults: a reply with only code 404 gives 404 and
            // an empty text, one with only a text gives 0 and that text.
            return callback(code != reply.end() && code->is_number_integer() ? code->get<int>() : ORRIN_OK,
                            body.c_str());
        }
        const std::string answer = standin::SocialNetworks::Instance().Board(type, name, sort != 0, offset, limit);
        // The text lives only until the callback returns, so a receiver that needs it later must
        // copy it.
        callback(ORRIN_OK, answer.c_str());
    });
    return 0;
}

OLCB_EXPORT int OLCB_BaltusImportFriends(const char* secret) {
    // The access token is a secret: the journal keeps only whether one was given.
    L().Record(__func__, secret ? "<secret>" : nullptr);
    standin::SocialNetworks::Instance().ImportFriends();
    return 0;
}

OLCB_EXPORT int OLCB_OrrinAuthorize(const char* scope, int isAsync, standin::IntTextCallback callback) {
    L().Record(__func__, scope, isAsync, callback);
    if (!callback) return 0;
    Answer([callback] {
        const int error = L().IsOnline() ? L().ScriptInt("authorizeError", ORRIN_OK) : ORRIN_TIMEOUT;
        // A token goes out only with code 0. The lookup stays inside the call's own expression so
        // that its string is still alive while the callback reads the pointer; taking the pointer
        // in an earlier statement could leave it dangling.
        callback(error, error == ORRIN_OK ? L().ScriptText("AccessToken").c_str() : "");
    });
    return 0;
}

// The remote configuration answers through the callback registered with OLCB_RegisterGetCrmConfigCallback.
OLCB_EXPORT void OLCB_GetDravikConfig(const char* selector) {
    L().Record(__func__, selector);
    const std::string key = std::string("DravikConfig:") + (selector ? selector : "");
    Answer([key] {
        // Looked up when the answer is due, so a callback registered after the request still
        // receives it. With none registered the answer is dropped.
        auto cb = L().GetCallback(&Callbacks::getCrmConfig);
        if (!cb) return;
        const std::string config = L().ScriptText(key);
        // An empty configuration counts as a failure even online. Here 1 means success, whereas
        // the account answers use 0 for it.
        const bool success = L().IsOnline() && !config.empty();
        cb(success ? 1 : 0, success ? config.c_str() : "");
    });
}

OLCB_EXPORT int OLCB_GetAssetURL(const char* assetId, standin::IntTextCallback callback) {
    L().Record(__func__, assetId, callback);
    if (!callback) return 0;
    // The prefix separates kinds of text in the script: asset "icon" is looked up as
    // "AssetURL:icon", and a null id as the prefix alone.
    const std::string key = std::string("AssetURL:") + (assetId ? assetId : "");
    Answer([key, callback] {
        if (!L().IsOnline()) return callback(ORRIN_TIMEOUT, "");
        // An asset the script lists with an empty address is found, and answered with no address.
        const nlohmann::json texts = L().ScriptValue("texts");
        const bool listed = texts.is_object() && texts.contains(key);
        const std::string url = L().ScriptText(key);
        callback(listed ? ORRIN_OK : ORRIN_NOT_FOUND, url.c_str());
    });
    return 0;
}

namespace {
// Both service address exports build their key here, so the size reported and the text copied come
// from the same script entry.
std::string ServiceUrl(const char* serviceName) {
    return L().ScriptText(std::string("ServiceURL:") + (serviceName ? serviceName : ""));
}
}  // namespace

OLCB_EXPORT int OLCB_GetServiceURLBufferSize(const char* serviceName) {
    L().Record(__func__, serviceName);
    return static_cast<int>(ServiceUrl(serviceName).size());
}

OLCB_EXPORT int OLCB_GetServiceURL(const char* serviceName, char* serviceUrl, int bufferSize) {
    L().Record(__func__, serviceName, serviceUrl, bufferSize);
    standin::FillBuffer(ServiceUrl(serviceName), serviceUrl, bufferSize);
    return 0;
}

OLCB_EXPORT void OLCB_RegisterOrrinInitCallback(standin::IntIntTextCallback callback) {
    L().Record(__func__, callback);
    L().SetCallback(&Callbacks::orrinInit, callback);
}

OLCB_EXPORT void OLCB_RegisterOrrinListDatacentersCallback(standin::TextCallback callback) {
    L().Record(__func__, callback);
    L().SetCallback(&Callbacks::orrinListDatacenters, callback);
}

OLCB_EXPORT void OLCB_RegisterBaltusImportFriendsResultCallback(standin::IntCallback callback) {
    L().Record(__func__, callback);
    L().SetCallback(&Callbacks::baltusImportFriendsResult, callback);
}

OLCB_EXPORT void OLCB_RegisterGetCrmConfigCallback(standin::IntTextCallback callback) {
    L().Record(__func__, callback);
    L().SetCallback(&Callbacks::getCrmConfig, callback);
}

OLCB_EXPORT int OLCB_GetVersionUpdateStatus() {
    L().Record(__func__);
    return L().ScriptInt("versionUpdateStatus", 0);
}

OLCB_EXPORT const char* OLCB_GetAnonymous() {
    L().Record(__func__);
    return L().KeepText("Anonymous", L().ScriptText("Anonymous"));
}

// A post leaves only its journal entry: the callback is recorded but not called, and the 0 says
// nothing about a stored score.
OLCB_EXPORT int OLCB_PostLeaderboardEntry(const char* leaderboardName, int score, const char* username,
                                          const char* customJson, int isAsync, standin::IntTextCallback callback) {
    L().Record(__func__, leaderboardName, score, username, customJson, isAsync, callback);
    return 0;
}

// CRM.

OLCB_EXPORT int OLCB_CrmRefreshConfigs() {
    L().Record(__func__);
    L().RequestCrmRefresh();
    return 0;
}

// Only the location reaches the trigger, with null taken as an empty one. The three name and value
// pairs go into the journal and do not influence what the CRM does.
OLCB_EXPORT void OLCB_CrmTriggerPointcut(const char* location, const char* param1Name, const char* param1Value,
                                         const char* param2Name, const char* param2Value, const char* param3Name,
                                         const char* param3Value) {
    L().Record(__func__, location, param1Name, param1Value, param2Name, param2Value, param3Name, param3Value);
    L().TriggerCrm(location ? location : "");
}

OLCB_EXPORT void OLCB_RegisterTiggerPointcutCallback(standin::TriggerPointcutCallback callback) {
    L().Record(__func__, callback);
    L().SetCallback(&Callbacks::triggerPointcut, callback);
}

OLCB_EXPORT void OLCB_RegisterConfigRefreshedCallback(standin::VoidCallback callback) {
    L().Record(__func__, callback);
    L().SetCallback(&Callbacks::crmConfigRefreshed, callback);
}

// Launching a pop-up has no effect beyond the journal entry.
OLCB_EXPORT int OLCB_CrmLaunchPopUp(const char* popup) {
    L().Record(__func__, popup);
    return 0;
}

// Analytics.

OLCB_EXPORT void OLCB_AddTrackingEvent(const char* eventJson) { L().Record(__func__, eventJson); }
