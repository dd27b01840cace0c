// The social side of the facade: Facebook log-in and log-out, the user's id, name, avatar and token, sharing a
// post with a picture, the friends import, and the platform's own game service. Every answer of the social module
// arrives on a native callback, possibly on a thread of the library's own; the callback only queues an event, and
// the tick handles one event at a time on the main thread.

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/platform/Http.h"
#include "online/bridge/Orrin.h"
#include "online/bridge/VXSocialManager.h"
#include "online/framework/SkerraWrapper.h"

namespace {

using ResultType = SkerraWrapper::SocialResultType;
using RequestType = SkerraWrapper::SocialRequestType;
using ResultCode = SkerraWrapper::SocialResultCode;

// The tick compares this with the start of the credential, so "facebook:42" counts as a Facebook
// identity, while the same word further along the text does not.
constexpr const char* FACEBOOK_CREDENTIAL_PREFIX = "facebook:";
constexpr const char* NOT_LOGGED_IN = "Not logged in!";
// These are searched for as case-sensitive substrings, so an error such as "Login failed: User
// canceled" matches, while "User cancelled" with a double l does not.
constexpr std::string_view CANCELLED_TEXTS[] = {"Operation canceled", "User canceled"};

int32_t Network(SNS sns) { return static_cast<int32_t>(sns); }

// A std::string must not be built from a null pointer, so a null from the native side becomes
// empty text. From then on the two cannot be told apart.
const char* Text(const char* text) { return text ? text : ""; }

// The length is tested first because std::equal reads as many characters from "true" as the text
// holds. The case is ignored, so "True" passes, but "1" and " true" do not. The cast to unsigned
// char is needed because std::tolower is undefined for negative char values.
bool IsTrueText(std::string_view text) {
    return text.size() == 4 && std::equal(text.begin(), text.end(), "true", [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

// A query value in form encoding: a space is a plus sign, anything with a meaning in an address and every
// non-ASCII byte a percent escape.
std::string EscapeQueryValue(std::string_view text) {
    const std::string escaped = engine::Http::Escape(text);
    std::string result;
    // The result can only be as long as the escaped text or shorter, since three characters may
    // shrink to one, so this single reservation is enough.
    result.reserve(escaped.size());
    for (size_t i = 0; i < escaped.size(); ++i) {
        // Near the end of the string compare looks only at the characters that are left, so a
        // short tail is simply unequal and nothing is read past the end. With "a%20b" the match at
        // index 1 writes a plus sign, i moves to 3, the loop's own step takes it to 4, and the
        // result is "a+b".
        if (escaped.compare(i, 3, "%20") == 0) {
            result += '+';
            i += 2;
        } else {
            result += escaped[i];
        }
    }
    return result;
}

// The network picks the handler in the tick and the result type picks the case inside it. The
// caller adds the data afterwards.
SkerraWrapper::SocialEvent MakeEvent(SNS network, ResultType result) {
    SkerraWrapper::SocialEvent event;
    event.SNSType = network;
    event.ResultType = result;
    return event;
}

// This yields only two of the codes. NOT_LOGGED_IN is given directly by the operations that find
// no session.
ResultCode CodeOf(bool success) { return success ? ResultCode::SUCCESSFUL : ResultCode::FAILED; }

}  // namespace

// ---- Events ----

std::string SkerraWrapper::SocialEvent::GetString(const std::string& key) const {
    // A missing key reads as empty text, so a caller cannot tell it from a value that was stored
    // empty. Looking it up with find keeps the map unchanged.
    const auto it = data.find(key);
    return it == data.end() ? std::string() : it->second;
}

// A missing key and every text other than "true" read as false, so an absent flag counts as a
// failure or as not connected.
bool SkerraWrapper::SocialEvent::GetBool(const std::string& key) const {
    const auto it = data.find(key);
    return it != data.end() && IsTrueText(it->second);
}

// ---- Start ----

void SkerraWrapper::Start_Social() {
    // The state and the queue are cleared before the callbacks are registered. In the other order
    // an answer that came in between could be queued and then thrown away.
    _facebookUserInfo.Clear();
    isFacebookLoggedIn = false;
    _supportedSNS = SNS::GameAPI;
    _queuedSocialEvents.Clear();
    _pendingRequest.reset();

    // The callbacks receive no context argument, so each one finds the object through Instance(),
    // which must therefore work from whatever thread the library calls on.
    VXSocialManager::OLCB_RegisterFbLoginChangedCallback(&SkerraWrapper::OnFbLoginChanged);
    VXSocialManager::OLCB_RegisterFbLoginOrrinResultCallback(&SkerraWrapper::OnFbLoginOrrinResult);
    VXSocialManager::OLCB_RegisterFbPostResultCallback(&SkerraWrapper::OnFbPostResult);
    VXSocialManager::OLCB_RegisterFbAccessTokenResultCallback(&SkerraWrapper::OnFbAccessTokenResult);
    VXSocialManager::OLCB_RegisterFbUserAvatarResultCallback(&SkerraWrapper::OnFbUserAvatarResult);
    VXSocialManager::OLCB_RegisterFbUserIdResultCallback(&SkerraWrapper::OnFbUserIdResult);
    VXSocialManager::OLCB_RegisterFbUserNameResultCallback(&SkerraWrapper::OnFbUserNameResult);
    Orrin::OLCB_RegisterBaltusImportFriendsResultCallback(&SkerraWrapper::OnImportFriendsResult);

    // The game services follow, the Android one first.
    constexpr SNS N = SNS::GameAPI;
    // The native answer does not say which service it came from, so the network is a template
    // argument and each service gets its own function with the value built in.
    VXSocialManager::OLCB_RegisterGameAPILoginChangedCallback(&OnGameServiceLoginChanged<N>);
    VXSocialManager::OLCB_RegisterGameAPIUserIdResultCallback(&OnGameServiceUserIdResult<N>);
    VXSocialManager::OLCB_RegisterGameAPIAccessTokenResultCallback(&OnGameServiceAccessTokenResult<N>);
    // These answers carry nothing but a success flag, so one template serves them all, with the
    // result type as a second argument. That argument must fit the registration, or the answer
    // reaches the wrong slot.
    VXSocialManager::OLCB_RegisterGameAPIPostAchievementCallback(
        &OnGameServiceResult<N, ResultType::POST_ACHIEVEMENT_RESULT>);
    VXSocialManager::OLCB_RegisterGameAPIChangeAchievementCallback(
        &OnGameServiceResult<N, ResultType::CHANGE_ACHIEVEMENT_RESULT>);
    VXSocialManager::OLCB_RegisterGameAPIResetAchievementsCallback(
        &OnGameServiceResult<N, ResultType::RESET_ACHIEVEMENT_RESULT>);
    VXSocialManager::OLCB_RegisterGameAPIGetAllAchievementsCallback(
        &OnGameServiceResult<N, ResultType::GET_ALL_ACHIEVEMENT_RESULT>);
    VXSocialManager::OLCB_RegisterGameAPIShowLeaderboardByIdCallback(
        &OnGameServiceResult<N, ResultType::SHOW_LEADERBOARD_RESULT>);
    VXSocialManager::OLCB_RegisterGameAPIPostLeaderboardScoreCallback(
        &OnGameServiceResult<N, ResultType::POST_LEADERBOARD_SCORE_RESULT>);

    constexpr SNS G = SNS::GameCenter;
    VXSocialManager::OLCB_RegisterGCLoginChangedCallback(&OnGameServiceLoginChanged<G>);
    VXSocialManager::OLCB_RegisterGCUserIdResultCallback(&OnGameServiceUserIdResult<G>);
    VXSocialManager::OLCB_RegisterGCAccessTokenResultCallback(&OnGameServiceAccessTokenResult<G>);
    VXSocialManager::OLCB_RegisterGCShowLeaderboardByIdCallback(
        &OnGameServiceResult<G, ResultType::SHOW_LEADERBOARD_RESULT>);
    VXSocialManager::OLCB_RegisterGCPostLeaderboardScoreCallback(
        &OnGameServiceResult<G, ResultType::POST_LEADERBOARD_SCORE_RESULT>);
    VXSocialManager::OLCB_RegisterGCChangeAchievementCallback(
        &OnGameServiceResult<G, ResultType::CHANGE_ACHIEVEMENT_RESULT>);
    VXSocialManager::OLCB_RegisterGCGetAllAchievementsCallback(
        &OnGameServiceResult<G, ResultType::GET_ALL_ACHIEVEMENT_RESULT>);
    VXSocialManager::OLCB_RegisterGCPostAchievementCallback(
        &OnGameServiceResult<G, ResultType::POST_ACHIEVEMENT_RESULT>);
    VXSocialManager::OLCB_RegisterGCResetAchievementsCallback(
        &OnGameServiceResult<G, ResultType::RESET_ACHIEVEMENT_RESULT>);
}

// ---- Native callbacks: each queues one event and nothing else ----

void SkerraWrapper::OnFbLoginChanged(int32_t connected, const char* errorMsg) {
    // Any non-zero value counts as connected. The same callback reports both log-in and log-out,
    // and a failed log-in also arrives here, with connected at 0 and an error text.
    SocialEvent event = MakeEvent(SNS::Facebook, ResultType::LOGIN_STATUS_CHANGED);
    event.Set("connected", connected != 0);
    event.Set("errorMsg", Text(errorMsg));
    Instance().Enqueue(std::move(event));
}

void SkerraWrapper::OnFbLoginOrrinResult(int32_t success) {
    SocialEvent event = MakeEvent(SNS::Facebook, ResultType::LOGIN_ORRIN_RESULT);
    event.Set("success", success != 0);
    Instance().Enqueue(std::move(event));
}

void SkerraWrapper::OnFbPostResult(int32_t success, const char* errorMsg) {
    SocialEvent event = MakeEvent(SNS::Facebook, ResultType::SHARE_FACEBOOK_RESULT);
    event.Set("success", success != 0);
    event.Set("errorMsg", Text(errorMsg));
    Instance().Enqueue(std::move(event));
}

void SkerraWrapper::OnFbAccessTokenResult(const char* accessToken) {
    SocialEvent event = MakeEvent(SNS::Facebook, ResultType::GET_ACCESS_TOKEN_RESULT);
    // A token answer has no success flag. A null token is stored as empty text, which the tick
    // treats as no token yet.
    event.Set("accessToken", Text(accessToken));
    Instance().Enqueue(std::move(event));
}

void SkerraWrapper::OnFbUserAvatarResult(int32_t success, const char* avatarUrl, const char* errorMsg) {
    SocialEvent event = MakeEvent(SNS::Facebook, ResultType::GET_AVATAR_RESULT);
    event.Set("success", success != 0);
    event.Set("avatarUrl", Text(avatarUrl));
    event.Set("errorMsg", Text(errorMsg));
    Instance().Enqueue(std::move(event));
}

void SkerraWrapper::OnFbUserIdResult(int32_t success, const char* userId, const char* errorMsg) {
    SocialEvent event = MakeEvent(SNS::Facebook, ResultType::GET_USER_ID_RESULT);
    event.Set("success", success != 0);
    event.Set("userId", Text(userId));
    event.Set("errorMsg", Text(errorMsg));
    Instance().Enqueue(std::move(event));
}

void SkerraWrapper::OnFbUserNameResult(int32_t success, const char* userName, const char* errorMsg) {
    SocialEvent event = MakeEvent(SNS::Facebook, ResultType::GET_USERNAME_RESULT);
    event.Set("success", success != 0);
    event.Set("userName", Text(userName));
    event.Set("errorMsg", Text(errorMsg));
    Instance().Enqueue(std::move(event));
}

void SkerraWrapper::OnImportFriendsResult(int32_t success) {
    SocialEvent event = MakeEvent(SNS::Facebook, ResultType::IMPORT_FACEBOOK_FRIENDS_RESULT);
    event.Set("success", success != 0);
    Instance().Enqueue(std::move(event));
}

// The picture's address travels in the event, so the share it belongs to is only touched on the main thread.
void SkerraWrapper::OnSharePictureResult(int32_t code, const char* url) {
    SocialEvent event = MakeEvent(SNS::Facebook, ResultType::GET_FACEBOOK_SHARE_PICTURE_RESULT);
    // The handler ignores a picture event that lacks this flag.
    event.Set("isShare", true);
    // The code travels as text, because the event data maps strings to strings. The handler
    // compares it with "0", so a code of 5 arrives as "5" and counts as a failure.
    event.Set("code", std::to_string(code));
    event.Set("assetURL", Text(url));
    Instance().Enqueue(std::move(event));
}

template <SNS network>
void SkerraWrapper::OnGameServiceLoginChanged(int32_t connected, const char* errorMsg) {
    SocialEvent event = MakeEvent(network, ResultType::LOGIN_STATUS_CHANGED);
    event.Set("connected", connected != 0);
    event.Set("errorMsg", Text(errorMsg));
    Instance().Enqueue(std::move(event));
}

template <SNS network>
void SkerraWrapper::OnGameServiceUserIdResult(int32_t success, const char* userId, const char* errorMsg) {
    SocialEvent event = MakeEvent(network, ResultType::GET_USER_ID_RESULT);
    event.Set("success", success != 0);
    event.Set("userId", Text(userId));
    event.Set("errorMsg", Text(errorMsg));
    Instance().Enqueue(std::move(event));
}

template <SNS network>
void SkerraWrapper::OnGameServiceAccessTokenResult(const char* accessToken) {
    SocialEvent event = MakeEvent(network, ResultType::GET_ACCESS_TOKEN_RESULT);
    event.Set("accessToken", Text(accessToken));
    Instance().Enqueue(std::move(event));
}

template <SNS network, SkerraWrapper::SocialResultType result>
void SkerraWrapper::OnGameServiceResult(int32_t success) {
    // Both template arguments end up in the event, so the handler can choose the slot although the
    // native call passed only a number.
    SocialEvent event = MakeEvent(network, result);
    event.Set("success", success != 0);
    Instance().Enqueue(std::move(event));
}

// ---- The tick ----

void SkerraWrapper::SocialHelperUpdate() {
    // One event is taken for each call, so three queued events need three ticks. An event for a
    // network without a case below is taken from the queue and dropped.
    if (std::optional<SocialEvent> event = _queuedSocialEvents.TryPop()) {
        switch (event->SNSType) {
            case SNS::Facebook: HandleFacebookEvent(*event); break;
            case SNS::GameCenter:
            case SNS::GameAPI: HandleGameServiceEvent(*event); break;
            default: break;
        }
    }
    // The friends go to the friends service once per log-in, as soon as the account service knows the player by
    // the Facebook identity and the Facebook token has come.
    if (_shouldImportFriend && GetCredential().starts_with(FACEBOOK_CREDENTIAL_PREFIX) &&
        !_facebookUserInfo.AccessToken.empty()) {
        // The flag is cleared before the call, so later ticks do not import again. Only another
        // connected log-in event sets it. The condition is tested on every tick, with or without
        // an event, because the credential and the token may come in either order and some ticks
        // apart.
        _shouldImportFriend = false;
        Orrin::OLCB_BaltusImportFriends(_facebookUserInfo.AccessToken);
    }
}

// Each case updates the stored user data before it invokes the handler, so a handler that reads
// that data sees the new state.
void SkerraWrapper::HandleFacebookEvent(const SocialEvent& event) {
    switch (event.ResultType) {
        case ResultType::LOGIN_STATUS_CHANGED: {
            const bool connected = event.GetBool("connected");
            std::string error = event.GetString("errorMsg");
            isFacebookLoggedIn = connected;
            // Both requests are made on log-in and on log-out alike, before the two outcomes part.
            RequestCredential();
            RequestAccessToken();
            if (connected) {
                // The name, the token and the avatar are only asked for here and arrive later as
                // events of their own, so the login handler below runs before they are stored. The
                // user id is read directly and is there at once.
                VXSocialManager::OLCB_VXSocialUserName(Network(SNS::Facebook));
                VXSocialManager::OLCB_VXSocialAccessToken(Network(SNS::Facebook));
                VXSocialManager::OLCB_VXSocialUserAvatar(Network(SNS::Facebook));
                _facebookUserInfo.UID = GetFacebookUserID();
                _shouldImportFriend = true;
            } else {
                // A cancelled log-in, and whatever a requested log-out reports, is no error to show.
                const bool cancelled = std::any_of(std::begin(CANCELLED_TEXTS), std::end(CANCELLED_TEXTS),
                                                   [&](std::string_view text) { return error.find(text) != std::string::npos; });
                // The text is emptied but the handler is still called: "User canceled" reaches it
                // as (false, ""), while another error outside a log-out passes unchanged. The flag
                // must be read here before the next line resets it, and the reset lets a later
                // failed log-in show its error again.
                if ((!error.empty() && cancelled) || _isLoggingOut) error.clear();
                _isLoggingOut = false;
                _shouldImportFriend = false;
                // Clearing also removes the token, so an import cannot go out with the token of
                // the session that has ended.
                _facebookUserInfo.Clear();
            }
            facebookLoginStatusHandler.Invoke(connected, error);
            break;
        }
        case ResultType::LOGIN_ORRIN_RESULT:
            RequestCredential();
            RequestAccessToken();
            facebookLoginOrrinHandler.Invoke(event.GetBool("success"));
            break;
        case ResultType::GET_FACEBOOK_SHARE_PICTURE_RESULT: {
            if (!event.GetBool("isShare")) break;
            // This counts the picture answers still to come, and the test keeps it from going
            // below zero. If share B is started while A still waits, the count is 2: the first
            // answer lowers it to 1 and is dropped, the second lowers it to 0 and posts B.
            if (m_sharePictureRequests > 0) --m_sharePictureRequests;
            // Only the answer to the latest share's picture posts, and only once: an earlier share was replaced.
            if (m_sharePictureRequests > 0 || !m_sharePending) break;
            // Cleared before either outcome, so one share is posted or refused a single time.
            m_sharePending = false;
            const std::string url = event.GetString("assetURL");
            m_postContent.assetURL = url;
            // Both a code of "0" and an address are needed. Otherwise the share ends here with
            // false and nothing is posted.
            if (event.GetString("code") != "0" || url.empty()) {
                facebookPostToWallResultHandler.Invoke(false);
                break;
            }
            // Success is not reported yet. It comes with the later SHARE_FACEBOOK_RESULT event,
            // which goes to the same handler.
            PostFacebookShare();
            break;
        }
        case ResultType::SHARE_FACEBOOK_RESULT: facebookPostToWallResultHandler.Invoke(event.GetBool("success")); break;
        case ResultType::GET_USER_ID_RESULT:
            // The id is passed to the handler but not stored. The stored UID is set in the log-in
            // case.
            facebookUserIdResultHandler.Invoke(event.GetBool("success"), event.GetString("userId"));
            break;
        case ResultType::GET_ACCESS_TOKEN_RESULT: {
            const std::string token = event.GetString("accessToken");
            // The token is stored even when it is empty, and an empty one holds the friends import
            // back until a real one comes.
            _facebookUserInfo.AccessToken = token;
            facebookAccessTokenResultHandler.Invoke(token);
            break;
        }
        case ResultType::GET_USERNAME_RESULT: {
            const bool success = event.GetBool("success");
            const std::string name = event.GetString("userName");
            // After a failed query the name known so far stays in place, but the handler still
            // gets the flag and whatever text came. The avatar case below follows the same rule.
            if (success) {
                Username(name);
                _facebookUserInfo.UserName = name;
            }
            facebookUserNameResultHandler.Invoke(success, name);
            break;
        }
        case ResultType::GET_AVATAR_RESULT: {
            const bool success = event.GetBool("success");
            const std::string avatar = event.GetString("avatarUrl");
            if (success) _facebookUserInfo.Avatar = avatar;
            facebookUserAvatarResultHandler.Invoke(success, avatar);
            break;
        }
        default: break;
    }
}

// ---- Facebook operations ----

bool SkerraWrapper::IsFacebookLoggedIn() {
    // This asks the library and refreshes the cached flag as well. The other Facebook operations
    // read only the cached flag, so calling this can change what they do next.
    isFacebookLoggedIn = VXSocialManager::OLCB_VXSocialIsLoggedIn(Network(SNS::Facebook));
    return isFacebookLoggedIn;
}

void SkerraWrapper::ConnectFacebook(bool doLogIn) {
    // The wish is compared with the cached flag. When they already agree nothing is started, so no
    // event follows and the login handler is not called.
    if (doLogIn == isFacebookLoggedIn) return;
    if (doLogIn) {
        VXSocialManager::OLCB_VXSocialLogin(Network(SNS::Facebook));
    } else {
        // Marks the log-in event that will follow as the answer to a requested log-out, so that
        // its error text is not shown.
        _isLoggingOut = true;
        VXSocialManager::OLCB_VXSocialLogout(Network(SNS::Facebook));
    }
}

// The value is returned at once, unlike RefreshFacebookUserId, whose answer comes through the
// queue and the handler.
std::string SkerraWrapper::GetFacebookUserID() { return VXSocialManager::GetFacebookUserID(); }

void SkerraWrapper::RefreshFacebookUserId() {
    // Without a session this does nothing, and the handler is not told. The three methods below
    // behave the same way.
    if (isFacebookLoggedIn) VXSocialManager::OLCB_VXSocialUserId(Network(SNS::Facebook));
}

void SkerraWrapper::GetFacebookAccessToken() {
    // Nothing is returned. The token arrives with an event, is stored in the user data and is then
    // given to the handler.
    if (isFacebookLoggedIn) VXSocialManager::OLCB_VXSocialAccessToken(Network(SNS::Facebook));
}

void SkerraWrapper::RefreshFacebookUserName() {
    if (isFacebookLoggedIn) VXSocialManager::OLCB_VXSocialUserName(Network(SNS::Facebook));
}

void SkerraWrapper::RefreshFacebookUserAvatar() {
    if (isFacebookLoggedIn) VXSocialManager::OLCB_VXSocialUserAvatar(Network(SNS::Facebook));
}

void SkerraWrapper::FacebookShare(const std::string& message, const std::string& title, const std::string& picture,
                                  const std::string& gameName, FacebookPostToWallResultCallback handler,
                                  const std::string& /*language*/) {
    // The handler is registered before the arguments are checked, so that an immediate refusal
    // reaches it too.
    facebookPostToWallResultHandler.Register(std::move(handler));
    // The game name may be empty, but a share without a message, a title or a picture is refused
    // before any request goes out.
    if (message.empty() || title.empty() || picture.empty()) {
        facebookPostToWallResultHandler.Invoke(false);
        return;
    }
    // The content is replaced as a whole, so a picture address left by an earlier share cannot end
    // up in this one.
    m_postContent = FacebookPostContent{};
    m_postContent.Message = message;
    m_postContent.Title = title;
    m_postContent.Picture = picture;
    m_postContent.GameName = gameName;
    m_postContent.Link = currentSetting.shareLink.empty() ? endpoints.fallbackShareLink : currentSetting.shareLink;
    // The share waits for the picture's address. The flag and the count belong together: the
    // handler posts only when the share is still pending and no further picture answer is
    // expected.
    m_sharePending = true;
    ++m_sharePictureRequests;
    Orrin::OLCB_GetAssetURL(picture, &SkerraWrapper::OnSharePictureResult);
}

void SkerraWrapper::PostFacebookShare() {
    // The picture's address must already be in the content, so this is called only from the
    // picture event after its checks.
    const FacebookPostContent& post = m_postContent;
    // A share link that already carries a query goes on with it.
    const char* joint = post.Link.find('?') == std::string::npos ? "?" : "&";
    // A link ending in "/play" becomes "/play?title=My+Game&description=...", and one ending in
    // "/play?id=7" becomes "/play?id=7&title=My+Game&description=...". Without the escaping, an
    // ampersand in the title would start a new parameter.
    const std::string link = post.Link + joint + "title=" + EscapeQueryValue(post.Title) +
                             "&description=" + EscapeQueryValue(post.Message);
    // The title and the message go out twice, escaped inside the link and as plain text in
    // arguments of their own. The message also fills two of the arguments.
    VXSocialManager::OLCB_VXSocialFbShare(post.Message, link, post.Title, post.assetURL.value_or(""), post.Message,
                                          post.Description, post.GameName);
}

// ---- Platform game services ----

void SkerraWrapper::HandleGameServiceEvent(const SocialEvent& event) {
    // The event's network is not compared with the service in use: either service's answer reaches the slots.
    auto report = [&](const GameServiceResultCallback& slot) {
        // An unset slot is skipped. A slot is not emptied after use, so the same callback hears
        // later answers of its kind until it is replaced.
        if (slot) slot(CodeOf(event.GetBool("success")));
    };
    switch (event.ResultType) {
        case ResultType::LOGIN_STATUS_CHANGED: {
            const bool connected = event.GetBool("connected");
            // The request is taken out before it is replayed, so it can run only once. The reset
            // is needed because an optional that was moved from still holds a value. When the
            // log-in fails the request is dropped, and a later log-in does not bring it back.
            std::optional<SocialEvent> pending = std::move(_pendingRequest);
            _pendingRequest.reset();
            if (connected && pending) ReplayPendingRequest(*pending);
            // The code is SUCCESSFUL even when the player is not connected. The outcome is in the
            // second argument and the reason in the third. A replayed request has already been
            // sent by now.
            if (gameServiceLogInHandler)
                gameServiceLogInHandler(ResultCode::SUCCESSFUL, connected, event.GetString("errorMsg"));
            break;
        }
        case ResultType::GET_USER_ID_RESULT:
            // A failed query is a failure, whatever text came with it.
            if (gameServiceUserIdResultHandler)
                gameServiceUserIdResultHandler(CodeOf(event.GetBool("success")), event.GetString("userId"),
                                               event.GetString("errorMsg"));
            break;
        case ResultType::GET_ACCESS_TOKEN_RESULT:
            // As the native answer has no success flag, the code is fixed and only an empty token
            // shows that none came.
            if (gameServiceGetAccessTokenResultHandler)
                gameServiceGetAccessTokenResultHandler(ResultCode::SUCCESSFUL, event.GetString("accessToken"));
            break;
        case ResultType::POST_ACHIEVEMENT_RESULT: report(gameServicePostAchievementResultHandler); break;
        case ResultType::CHANGE_ACHIEVEMENT_RESULT: report(gameServiceChangeAchievementResultHandler); break;
        case ResultType::RESET_ACHIEVEMENT_RESULT: report(gameServiceResetAchievementsResultHandler); break;
        case ResultType::GET_ALL_ACHIEVEMENT_RESULT: report(gameServiceShowAllAchievementsResultHandler); break;
        case ResultType::POST_LEADERBOARD_SCORE_RESULT: report(gameServicePostLeaderboardScoreResultHandler); break;
        // Showing all leaderboards and showing one by its id share this slot, so the handler set
        // last gets the answer for both.
        case ResultType::SHOW_LEADERBOARD_RESULT: report(gameServiceShowLeaderboardResultHandler); break;
        default: break;
    }
}

void SkerraWrapper::ReplayPendingRequest(const SocialEvent& request) {
    // The replay goes to the service in use now. The result handler was stored when the request
    // was first made, so only the native call has to be repeated.
    const int32_t sns = Network(_supportedSNS);
    switch (request.RequestType) {
        case RequestType::SHOW_ALL_LEADERBOARDS: VXSocialManager::OLCB_VXSocialGetLeaderboards(sns); break;
        case RequestType::SHOW_LEADERBOARD_BY_ID:
            // The key must be the one GameServiceShowLeaderboard stored. With another spelling
            // GetString would give an empty id.
            VXSocialManager::OLCB_VXSocialShowLeaderboardById(sns, request.GetString("leaderboardId"));
            break;
        case RequestType::GET_ALL_ACHIEVEMENTS: VXSocialManager::OLCB_VXSocialGetAllAchievements(sns); break;
        default: break;
    }
}

void SkerraWrapper::DeferRequest(SocialRequestType type, std::map<std::string, std::string> data) {
    SocialEvent request;
    request.SNSType = _supportedSNS;
    request.RequestType = type;
    request.data = std::move(data);
    // There is room for one request. If the player asks for the leaderboards and then for the
    // achievements before the log-in is answered, only the achievements open afterwards. The
    // request is stored before the log-in starts, so the answer finds it.
    _pendingRequest = std::move(request);
    VXSocialManager::OLCB_VXSocialLogin(Network(_supportedSNS));
}

void SkerraWrapper::RegisterGameServiceLogInCallback(GameServiceLogInCallback handler) {
    // Log-in, log-out and this method share one slot. Each replaces the previous handler, and this
    // one does so without starting anything.
    gameServiceLogInHandler = std::move(handler);
}

bool SkerraWrapper::IsGameServiceLoggedIn() { return VXSocialManager::OLCB_VXSocialIsLoggedIn(Network(_supportedSNS)); }

void SkerraWrapper::GameServiceLogIn(GameServiceLogInCallback handler) {
    gameServiceLogInHandler = std::move(handler);
    VXSocialManager::OLCB_VXSocialLogin(Network(_supportedSNS));
}

void SkerraWrapper::GameServiceLogOut(GameServiceLogInCallback handler) {
    gameServiceLogInHandler = std::move(handler);
    // The answer comes as a log-in status event like that of a log-in. Such an event also discards
    // a request that is still waiting.
    VXSocialManager::OLCB_VXSocialLogout(Network(_supportedSNS));
}

void SkerraWrapper::GameServiceGetUserID(GameServiceUserIdCallback handler) {
    gameServiceUserIdResultHandler = std::move(handler);
    // With a session the answer comes later through the tick. Without one the handler runs at
    // once, before this method returns, so a caller must be ready for both.
    if (IsGameServiceLoggedIn())
        VXSocialManager::OLCB_VXSocialUserId(Network(_supportedSNS));
    else if (gameServiceUserIdResultHandler)
        gameServiceUserIdResultHandler(ResultCode::NOT_LOGGED_IN, "", NOT_LOGGED_IN);
}

void SkerraWrapper::GameServiceGetAccessToken(GameServiceAccessTokenCallback handler) {
    gameServiceGetAccessTokenResultHandler = std::move(handler);
    if (IsGameServiceLoggedIn())
        VXSocialManager::OLCB_VXSocialAccessToken(Network(_supportedSNS));
    else if (gameServiceGetAccessTokenResultHandler)
        gameServiceGetAccessTokenResultHandler(ResultCode::NOT_LOGGED_IN, NOT_LOGGED_IN);
}

void SkerraWrapper::GameServicePostLeaderboardScore(const std::string& leaderboardId, int32_t score,
                                                    GameServiceResultCallback handler) {
    gameServicePostLeaderboardScoreResultHandler = std::move(handler);
    // Posting a score is not put off until a log-in, unlike showing the boards. Without a session
    // the score is not kept.
    if (IsGameServiceLoggedIn())
        VXSocialManager::OLCB_VXSocialPostLeaderboardScore(Network(_supportedSNS), leaderboardId, score);
    else if (gameServicePostLeaderboardScoreResultHandler)
        gameServicePostLeaderboardScoreResultHandler(ResultCode::NOT_LOGGED_IN);
}

void SkerraWrapper::GameServiceShowAllLeaderboards(GameServiceResultCallback handler) {
    gameServiceShowLeaderboardResultHandler = std::move(handler);
    // There are three ways on: with a session the boards are asked for now, on GameAPI the request
    // waits while a log-in is started, and on another service the handler hears NOT_LOGGED_IN at
    // once.
    if (IsGameServiceLoggedIn())
        VXSocialManager::OLCB_VXSocialGetLeaderboards(Network(_supportedSNS));
    else if (_supportedSNS == SNS::GameAPI)
        DeferRequest(RequestType::SHOW_ALL_LEADERBOARDS, {});
    else if (gameServiceShowLeaderboardResultHandler)
        gameServiceShowLeaderboardResultHandler(ResultCode::NOT_LOGGED_IN);
}

void SkerraWrapper::GameServiceShowLeaderboard(const std::string& leaderboardId, GameServiceResultCallback handler) {
    gameServiceShowLeaderboardResultHandler = std::move(handler);
    if (IsGameServiceLoggedIn())
        VXSocialManager::OLCB_VXSocialShowLeaderboardById(Network(_supportedSNS), leaderboardId);
    else if (_supportedSNS == SNS::GameAPI)
        DeferRequest(RequestType::SHOW_LEADERBOARD_BY_ID, {{"leaderboardId", leaderboardId}});
    else if (gameServiceShowLeaderboardResultHandler)
        gameServiceShowLeaderboardResultHandler(ResultCode::NOT_LOGGED_IN);
}

void SkerraWrapper::GameServicePostAchievement(const std::string& achievementId, GameServiceResultCallback handler) {
    gameServicePostAchievementResultHandler = std::move(handler);
    if (IsGameServiceLoggedIn())
        VXSocialManager::OLCB_VXSocialPostAchievement(Network(_supportedSNS), achievementId);
    else if (gameServicePostAchievementResultHandler)
        gameServicePostAchievementResultHandler(ResultCode::NOT_LOGGED_IN);
}

void SkerraWrapper::GameServiceChangeAchievement(const std::string& achievementId, int32_t score,
                                                 GameServiceResultCallback handler) {
    gameServiceChangeAchievementResultHandler = std::move(handler);
    // The score is handed on unchanged, with no range check here. The result comes back through
    // the slot set above.
    if (IsGameServiceLoggedIn())
        VXSocialManager::OLCB_VXSocialChangeAchievement(Network(_supportedSNS), achievementId, score);
    else if (gameServiceChangeAchievementResultHandler)
        gameServiceChangeAchievementResultHandler(ResultCode::NOT_LOGGED_IN);
}

void SkerraWrapper::GameServiceResetAchievements(GameServiceResultCallback handler) {
    gameServiceResetAchievementsResultHandler = std::move(handler);
    // Only the iOS service can reset achievements.
    ResultCode immediate = ResultCode::FAILED;
    // On GameAPI the answer is FAILED at once, whether or not there is a session. On GameCenter a
    // session leads to the native call and a later answer, and no session gives NOT_LOGGED_IN.
    if (_supportedSNS == SNS::GameCenter) {
        if (IsGameServiceLoggedIn()) {
            VXSocialManager::OLCB_VXSocialResetAchievements(Network(_supportedSNS));
            return;
        }
        immediate = ResultCode::NOT_LOGGED_IN;
    }
    if (gameServiceResetAchievementsResultHandler) gameServiceResetAchievementsResultHandler(immediate);
}

void SkerraWrapper::GameServiceShowAllAchievements(GameServiceResultCallback handler) {
    gameServiceShowAllAchievementsResultHandler = std::move(handler);
    // This takes the same three ways as the leaderboards, but its result has a slot of its own.
    if (IsGameServiceLoggedIn())
        VXSocialManager::OLCB_VXSocialGetAllAchievements(Network(_supportedSNS));
    else if (_supportedSNS == SNS::GameAPI)
        DeferRequest(RequestType::GET_ALL_ACHIEVEMENTS, {});
    else if (gameServiceShowAllAchievementsResultHandler)
        gameServiceShowAllAchievementsResultHandler(ResultCode::NOT_LOGGED_IN);
}
