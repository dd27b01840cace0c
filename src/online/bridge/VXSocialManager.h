/*
 * Declares the boundary between game code and the native social library: function pointer types
 * for the answers, OLCB_ methods that carry the library's own entry names, and Register methods
 * that lead to those same entries. Most requests return void, so a callback has to be registered
 * before the request whose answer it should take. Login state, like-button visibility and the
 * Facebook user id can be read directly. The texts reach callbacks as raw pointers, so a handler
 * should copy what it wants to keep.
 */
#pragma once

#include <cstdint>
#include <string>

#include "online/bridge/SNS.h"
#include "online/bridge/NativeText.h"

// The Facebook like button's style and label position.
enum FBLikeButtonStyle : int32_t {
    FB_LIKE_BUTTON_STYLE_STANDARD = 0,
    FB_LIKE_BUTTON_STYLE_BOXCOUNT = 1,
    FB_LIKE_BUTTON_STYLE_BUTTON = 2,
    // One past the last style, so it can bound a loop or a range check over 0 to 2 but is not
    // itself a style to pass. A further style would take 3 and move this to 4.
    FB_LIKE_BUTTON_STYLE_COUNT = 3
};
// Unscoped with an int32_t base, like the style enum, so a value converts without a cast when
// passed to OLCB_VXSocialFbShowLikeButton.
enum FBLikeButtonAuxPosition : int32_t {
    FB_LIKE_BUTTON_AUX_POSITION_INLINE = 0,
    FB_LIKE_BUTTON_AUX_POSITION_TOP = 1,
    FB_LIKE_BUTTON_AUX_POSITION_BOTTOM = 2,
    // Equals the number of positions above it as long as they run from 0 without gaps and this
    // entry stays last.
    FB_LIKE_BUTTON_AUX_POSITION_COUNT = 3
};

// Social networks and game services. Requests answer through the callbacks registered for their network.
class VXSocialManager {
public:
    // No object can be made, so there is none to carry context into a callback. A handler that
    // needs state must reach it in another way, such as through a static.
    VXSocialManager() = delete;

    using CallbackDelegate_SNSLoginChanged = void (*)(int32_t connected, const char* errorMsg);
    using CallbackDelegate_FacebookLoginOrrinResult = void (*)(int32_t success);
    using CallbackDelegate_FbPostResult = void (*)(int32_t success, const char* errorMsg);
    using CallbackDelegate_SNSUserIdResult = void (*)(int32_t success, const char* userId, const char* errorMsg);
    using CallbackDelegate_SNSAccessTokenResult = void (*)(const char* accessToken);
    using CallbackDelegate_SNSUserNameResult = void (*)(int32_t success, const char* userName, const char* errorMsg);
    using CallbackDelegate_SNSUserAvatarResult = void (*)(int32_t success, const char* avatarUrl, const char* errorMsg);
    using CallbackDelegate_GetAllAchievementsResult = void (*)(int32_t success);
    using CallbackDelegate_PostAchievementResult = void (*)(int32_t success);
    using CallbackDelegate_ChangeAchievementResult = void (*)(int32_t success);
    using CallbackDelegate_ResetAchievementsResult = void (*)(int32_t success);
    using CallbackDelegate_ShowLeaderboardByIdResult = void (*)(int32_t success);
    using CallbackDelegate_PostLeaderboardScoreResult = void (*)(int32_t success);
    // Nothing registers the gamer-id callback; its shape is ours.
    using CallbackDelegate_GamerIdResult = void (*)(int32_t success, const char* gamerId);

    // Entry points of the native library.
    static void OLCB_VXSocialLogin(int32_t sns);
    // The network is a bare int32_t, as in the other sns methods. The compiler accepts any integer
    // here, and no check follows before the library call.
    static void OLCB_VXSocialLogout(int32_t sns);
    static void OLCB_VXSocialAccessToken(int32_t sns);
    // The id arrives at the user-id callback with a success flag and an error text. For Facebook,
    // GetFacebookUserID returns it directly instead.
    static void OLCB_VXSocialUserId(int32_t sns);
    static void OLCB_VXSocialUserName(int32_t sns);
    static void OLCB_VXSocialUserAvatar(int32_t sns);
    // False has two readings: the library said no, or the fallback was used in place of its
    // answer.
    static bool OLCB_VXSocialIsLoggedIn(int32_t sns);
    // All the arguments have one type, so a call with title and link swapped still compiles. Check
    // the order at each call.
    static void OLCB_VXSocialFbShare(NativeText msg, NativeText link, NativeText title, NativeText picture,
                                     NativeText description, NativeText actionLabel, NativeText gameName);
    static void OLCB_VXSocialPostAchievement(int32_t sns, NativeText achievementId);
    static void OLCB_VXSocialChangeAchievement(int32_t sns, NativeText achievementId, int32_t score);
    static void OLCB_VXSocialResetAchievements(int32_t sns);
    static void OLCB_VXSocialGetAllAchievements(int32_t sns);
    static void OLCB_VXSocialShowLeaderboardById(int32_t sns, NativeText leaderboardId);
    // The score is a signed 32-bit value, so a game that counts in a wider type must bring it to
    // 2147483647 or less before the call.
    static void OLCB_VXSocialPostLeaderboardScore(int32_t sns, NativeText leaderboardId, int32_t score);
    static void OLCB_VXSocialGetLeaderboards(int32_t sns);
    // First half of a two-step read: ask for the size, then pass a buffer of that size to
    // OLCB_GetFacebookUserID.
    static int32_t OLCB_GetFacebookUserIDBufferSize();
    // The library writes through the raw pointer, so bufferSize must not be larger than the real
    // buffer. A result of -1 can be the fallback.
    static int32_t OLCB_GetFacebookUserID(char* userID, int32_t bufferSize);
    static void OLCB_VXSocialFbShowLikeButton(NativeText objectID, int32_t hPos, int32_t vPos, int32_t style,
                                              int32_t auxPosition);
    static void OLCB_VXSocialFbHideLikeButton();
    static bool OLCB_VXSocialFbIsLikeButtonVisible();
    // A static function or a lambda without captures fits this parameter. A capturing lambda or a
    // std::function does not convert to it.
    static void OLCB_RegisterFbLoginChangedCallback(CallbackDelegate_SNSLoginChanged callback);
    // This callback gets a lone flag. A handler that wants an error text has to take it from the
    // login-changed callback, which has an errorMsg argument.
    static void OLCB_RegisterFbLoginOrrinResultCallback(CallbackDelegate_FacebookLoginOrrinResult callback);
    static void OLCB_RegisterFbPostResultCallback(CallbackDelegate_FbPostResult callback);
    static void OLCB_RegisterFbUserIdResultCallback(CallbackDelegate_SNSUserIdResult callback);
    // The callback has no success flag and no error text, so the token pointer is all a handler
    // can judge the result by.
    static void OLCB_RegisterFbAccessTokenResultCallback(CallbackDelegate_SNSAccessTokenResult callback);
    static void OLCB_RegisterFbUserNameResultCallback(CallbackDelegate_SNSUserNameResult callback);
    static void OLCB_RegisterFbUserAvatarResultCallback(CallbackDelegate_SNSUserAvatarResult callback);
    // Keep the short GC form in these names: the method name itself is passed to NativeFunction,
    // so tidying it to match the RegisterGameCenter methods would change the binding.
    static void OLCB_RegisterGCLoginChangedCallback(CallbackDelegate_SNSLoginChanged callback);
    static void OLCB_RegisterGCUserIdResultCallback(CallbackDelegate_SNSUserIdResult callback);
    static void OLCB_RegisterGCAccessTokenResultCallback(CallbackDelegate_SNSAccessTokenResult callback);
    static void OLCB_RegisterGCGetAllAchievementsCallback(CallbackDelegate_GetAllAchievementsResult callback);
    static void OLCB_RegisterGCPostAchievementCallback(CallbackDelegate_PostAchievementResult callback);
    static void OLCB_RegisterGCChangeAchievementCallback(CallbackDelegate_ChangeAchievementResult callback);
    static void OLCB_RegisterGCResetAchievementsCallback(CallbackDelegate_ResetAchievementsResult callback);
    static void OLCB_RegisterGCShowLeaderboardByIdCallback(CallbackDelegate_ShowLeaderboardByIdResult callback);
    static void OLCB_RegisterGCPostLeaderboardScoreCallback(CallbackDelegate_PostLeaderboardScoreResult callback);
    static void OLCB_RegisterGameAPILoginChangedCallback(CallbackDelegate_SNSLoginChanged callback);
    static void OLCB_RegisterGameAPIUserIdResultCallback(CallbackDelegate_SNSUserIdResult callback);
    static void OLCB_RegisterGameAPIAccessTokenResultCallback(CallbackDelegate_SNSAccessTokenResult callback);
    static void OLCB_RegisterGameAPIGetAllAchievementsCallback(CallbackDelegate_GetAllAchievementsResult callback);
    static void OLCB_RegisterGameAPIPostAchievementCallback(CallbackDelegate_PostAchievementResult callback);
    static void OLCB_RegisterGameAPIChangeAchievementCallback(CallbackDelegate_ChangeAchievementResult callback);
    static void OLCB_RegisterGameAPIResetAchievementsCallback(CallbackDelegate_ResetAchievementsResult callback);
    static void OLCB_RegisterGameAPIShowLeaderboardByIdCallback(CallbackDelegate_ShowLeaderboardByIdResult callback);
    static void OLCB_RegisterGameAPIPostLeaderboardScoreCallback(CallbackDelegate_PostLeaderboardScoreResult callback);
    // Uses the Facebook post type because the arguments are the same, a flag and an error text.
    // The type's name does not limit it to Facebook.
    static void OLCB_RegisterGCPostResultCallback(CallbackDelegate_FbPostResult callback);
    static void OLCB_RegisterGCUserNameResultCallback(CallbackDelegate_SNSUserNameResult callback);
    static void OLCB_RegisterGameAPIPostResultCallback(CallbackDelegate_FbPostResult callback);
    static void OLCB_RegisterGameAPIUserNameResultCallback(CallbackDelegate_SNSUserNameResult callback);
    // GameAPI and Facebook have an avatar registration, but GC has none in this class.
    static void OLCB_RegisterGameAPIUserAvatarResultCallback(CallbackDelegate_SNSUserAvatarResult callback);
    static void OLCB_RegisterGetGamerIdCallback(CallbackDelegate_GamerIdResult callback);

    // One registration per network and kind, passed straight on (the framework registers directly).
    static void RegisterFbLoginChangedCallback(CallbackDelegate_SNSLoginChanged callback);
    static void RegisterFbLoginOrrinResultCallback(CallbackDelegate_FacebookLoginOrrinResult callback);
    static void RegisterFbPostResultCallback(CallbackDelegate_FbPostResult callback);
    static void RegisterFbUserIdResultCallback(CallbackDelegate_SNSUserIdResult callback);
    static void RegisterFbAccessTokenResultCallback(CallbackDelegate_SNSAccessTokenResult callback);
    static void RegisterFbUserNameResultCallback(CallbackDelegate_SNSUserNameResult callback);
    static void RegisterFbUserAvatarResultCallback(CallbackDelegate_SNSUserAvatarResult callback);
    // Reaches the same library entry as OLCB_RegisterGCLoginChangedCallback, so using both names
    // does not give two separate registrations.
    static void RegisterGameCenterLoginChangedCallback(CallbackDelegate_SNSLoginChanged callback);
    static void RegisterGameCenterUserIdResultCallback(CallbackDelegate_SNSUserIdResult callback);
    static void RegisterGameCenterAccessTokenResultCallback(CallbackDelegate_SNSAccessTokenResult callback);
    static void RegisterGameCenterGetAllAchievementsCallback(CallbackDelegate_GetAllAchievementsResult callback);
    static void RegisterGameCenterPostAchievementCallback(CallbackDelegate_PostAchievementResult callback);
    static void RegisterGameCenterChangeAchievementCallback(CallbackDelegate_ChangeAchievementResult callback);
    static void RegisterGameCenterResetAchievementsCallback(CallbackDelegate_ResetAchievementsResult callback);
    static void RegisterGameCenterShowLeaderboardByIdCallback(CallbackDelegate_ShowLeaderboardByIdResult callback);
    static void RegisterGameCenterPostLeaderboardScoreCallback(CallbackDelegate_PostLeaderboardScoreResult callback);
    // The GameAPI set covers the same kinds as the GameCenter set above. When one gains a kind,
    // see whether the other needs it too.
    static void RegisterGameAPILoginChangedCallback(CallbackDelegate_SNSLoginChanged callback);
    static void RegisterGameAPIUserIdResultCallback(CallbackDelegate_SNSUserIdResult callback);
    static void RegisterGameAPIAccessTokenResultCallback(CallbackDelegate_SNSAccessTokenResult callback);
    static void RegisterGameAPIGetAllAchievementsCallback(CallbackDelegate_GetAllAchievementsResult callback);
    static void RegisterGameAPIPostAchievementCallback(CallbackDelegate_PostAchievementResult callback);
    static void RegisterGameAPIChangeAchievementCallback(CallbackDelegate_ChangeAchievementResult callback);
    static void RegisterGameAPIResetAchievementsCallback(CallbackDelegate_ResetAchievementsResult callback);
    static void RegisterGameAPIShowLeaderboardByIdCallback(CallbackDelegate_ShowLeaderboardByIdResult callback);
    static void RegisterGameAPIPostLeaderboardScoreCallback(CallbackDelegate_PostLeaderboardScoreResult callback);

    // The Facebook user id, read through its size query.
    static std::string GetFacebookUserID();
};
