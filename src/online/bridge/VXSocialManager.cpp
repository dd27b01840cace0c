/*
 * Forwards social, achievement and leaderboard calls to the native library, one method per library
 * entry. Game code first hands over function pointers through the Register methods, then makes
 * requests, which return nothing; their results come back through those pointers. A few queries
 * answer directly instead, with a fallback value given to CallOr. No callback or login state is
 * kept in this class, and each entry method holds just its own static NativeFunction.
 */
#include "online/bridge/VXSocialManager.h"

#include "online/bridge/NativeFunction.h"

void VXSocialManager::OLCB_VXSocialLogin(int32_t sns) {
    // The static is built on the first call and reused by later ones, and the language makes that
    // first construction thread-safe. It is named by __func__, which here yields
    // OLCB_VXSocialLogin without the class name, so the method name is part of the binding. The
    // same pattern repeats in every OLCB_ method below.
    static NativeFunction<void(int32_t)> fn(__func__);
    fn.Call(sns);
}

void VXSocialManager::OLCB_VXSocialLogout(int32_t sns) {
    static NativeFunction<void(int32_t)> fn(__func__);
    fn.Call(sns);
}

// Returns no token. The answer goes to the access-token callback, whose registration is separate
// for Fb, GC and GameAPI, so the one that matches sns has to be in place.
void VXSocialManager::OLCB_VXSocialAccessToken(int32_t sns) {
    static NativeFunction<void(int32_t)> fn(__func__);
    fn.Call(sns);
}

void VXSocialManager::OLCB_VXSocialUserId(int32_t sns) {
    static NativeFunction<void(int32_t)> fn(__func__);
    fn.Call(sns);
}

void VXSocialManager::OLCB_VXSocialUserName(int32_t sns) {
    static NativeFunction<void(int32_t)> fn(__func__);
    fn.Call(sns);
}

// The avatar callback receives text, not image data, so a handler that wants the picture has to
// load it itself.
void VXSocialManager::OLCB_VXSocialUserAvatar(int32_t sns) {
    static NativeFunction<void(int32_t)> fn(__func__);
    fn.Call(sns);
}

bool VXSocialManager::OLCB_VXSocialIsLoggedIn(int32_t sns) {
    // The native result is declared as a 32-bit integer, not as a C++ bool, whose size differs;
    // FromNativeBool does the conversion afterwards.
    static NativeFunction<int32_t(int32_t)> fn(__func__);
    // The first argument of CallOr is the fallback and the rest go to the library. With 0 as the
    // fallback, a missing answer reads as not logged in.
    return FromNativeBool(fn.CallOr(0, sns));
}

void VXSocialManager::OLCB_VXSocialFbShare(NativeText msg, NativeText link, NativeText title, NativeText picture,
                                           NativeText description, NativeText actionLabel, NativeText gameName) {
    // This type must list the parameters in the library's order. Seven equal pointer types give
    // the compiler no way to notice two swapped texts.
    static NativeFunction<void(const char*, const char*, const char*, const char*, const char*, const char*,
                               const char*)>
        fn(__func__);
    // Each pointer comes from a by-value parameter of this method, and those objects live until
    // the call has returned. The pointers are meant for the length of the call, not for keeping.
    fn.Call(msg.c_str(), link.c_str(), title.c_str(), picture.c_str(), description.c_str(), actionLabel.c_str(),
            gameName.c_str());
}

void VXSocialManager::OLCB_VXSocialPostAchievement(int32_t sns, NativeText achievementId) {
    static NativeFunction<void(int32_t, const char*)> fn(__func__);
    fn.Call(sns, achievementId.c_str());
}

// The score travels unchanged, with no range check or addition to an earlier value here. The
// outcome arrives as a flag at the change-achievement callback.
void VXSocialManager::OLCB_VXSocialChangeAchievement(int32_t sns, NativeText achievementId, int32_t score) {
    static NativeFunction<void(int32_t, const char*, int32_t)> fn(__func__);
    fn.Call(sns, achievementId.c_str(), score);
}

void VXSocialManager::OLCB_VXSocialResetAchievements(int32_t sns) {
    static NativeFunction<void(int32_t)> fn(__func__);
    fn.Call(sns);
}

// The registered callback carries just a success flag, so the achievements themselves are not
// delivered through it.
void VXSocialManager::OLCB_VXSocialGetAllAchievements(int32_t sns) {
    static NativeFunction<void(int32_t)> fn(__func__);
    fn.Call(sns);
}

void VXSocialManager::OLCB_VXSocialShowLeaderboardById(int32_t sns, NativeText leaderboardId) {
    static NativeFunction<void(int32_t, const char*)> fn(__func__);
    fn.Call(sns, leaderboardId.c_str());
}

// Pairs with the post-leaderboard-score callback, which gets neither the leaderboard id nor the
// score. A caller with several posts under way must track them itself.
void VXSocialManager::OLCB_VXSocialPostLeaderboardScore(int32_t sns, NativeText leaderboardId, int32_t score) {
    static NativeFunction<void(int32_t, const char*, int32_t)> fn(__func__);
    fn.Call(sns, leaderboardId.c_str(), score);
}

// No callback type in this class is named for this request, so do not expect a registration here
// to report its end.
void VXSocialManager::OLCB_VXSocialGetLeaderboards(int32_t sns) {
    static NativeFunction<void(int32_t)> fn(__func__);
    fn.Call(sns);
}

int32_t VXSocialManager::OLCB_GetFacebookUserIDBufferSize() {
    static NativeFunction<int32_t()> fn(__func__);
    // The fallback 0 stands for no known size, and GetFacebookUserID passes this value on to
    // ReadSized as it is.
    return fn.CallOr(0);
}

int32_t VXSocialManager::OLCB_GetFacebookUserID(char* userID, int32_t bufferSize) {
    static NativeFunction<int32_t(char*, int32_t)> fn(__func__);
    // The fallback is -1 here, not 0, so it stays distinct from a zero result. The buffer belongs
    // to the caller and must hold at least bufferSize bytes.
    return fn.CallOr(-1, userID, bufferSize);
}

void VXSocialManager::OLCB_VXSocialFbShowLikeButton(NativeText objectID, int32_t hPos, int32_t vPos, int32_t style,
                                                    int32_t auxPosition) {
    static NativeFunction<void(const char*, int32_t, int32_t, int32_t, int32_t)> fn(__func__);
    // The four numbers go out unchecked and in this order. For example,
    // FB_LIKE_BUTTON_STYLE_BUTTON with FB_LIKE_BUTTON_AUX_POSITION_TOP arrives as style 2 and
    // auxPosition 1.
    fn.Call(objectID.c_str(), hPos, vPos, style, auxPosition);
}

void VXSocialManager::OLCB_VXSocialFbHideLikeButton() {
    static NativeFunction<void()> fn(__func__);
    fn.Call();
}

bool VXSocialManager::OLCB_VXSocialFbIsLikeButtonVisible() {
    static NativeFunction<int32_t()> fn(__func__);
    // The library is asked on every call, since no shown or hidden flag is kept by the two methods
    // above. The fallback 0 reads as hidden.
    return FromNativeBool(fn.CallOr(0));
}

// The pointer goes straight through, null included, and no copy is kept in this class. It must
// name a function that stays loaded for as long as the library may call it.
void VXSocialManager::OLCB_RegisterFbLoginChangedCallback(CallbackDelegate_SNSLoginChanged callback) {
    static NativeFunction<void(CallbackDelegate_SNSLoginChanged)> fn(__func__);
    fn.Call(callback);
}

void VXSocialManager::OLCB_RegisterFbLoginOrrinResultCallback(CallbackDelegate_FacebookLoginOrrinResult callback) {
    static NativeFunction<void(CallbackDelegate_FacebookLoginOrrinResult)> fn(__func__);
    fn.Call(callback);
}

// This callback type is shared by the Fb, GC and GameAPI post results. Its arguments do not say
// which network answered, so use separate functions if that matters.
void VXSocialManager::OLCB_RegisterFbPostResultCallback(CallbackDelegate_FbPostResult callback) {
    static NativeFunction<void(CallbackDelegate_FbPostResult)> fn(__func__);
    fn.Call(callback);
}

void VXSocialManager::OLCB_RegisterFbUserIdResultCallback(CallbackDelegate_SNSUserIdResult callback) {
    static NativeFunction<void(CallbackDelegate_SNSUserIdResult)> fn(__func__);
    fn.Call(callback);
}

void VXSocialManager::OLCB_RegisterFbAccessTokenResultCallback(CallbackDelegate_SNSAccessTokenResult callback) {
    static NativeFunction<void(CallbackDelegate_SNSAccessTokenResult)> fn(__func__);
    fn.Call(callback);
}

void VXSocialManager::OLCB_RegisterFbUserNameResultCallback(CallbackDelegate_SNSUserNameResult callback) {
    static NativeFunction<void(CallbackDelegate_SNSUserNameResult)> fn(__func__);
    fn.Call(callback);
}

void VXSocialManager::OLCB_RegisterFbUserAvatarResultCallback(CallbackDelegate_SNSUserAvatarResult callback) {
    static NativeFunction<void(CallbackDelegate_SNSUserAvatarResult)> fn(__func__);
    fn.Call(callback);
}

// From here the GC entries repeat the Facebook kinds with their own names. Registering a Facebook
// handler does not cover them, even where the callback type is the same.
void VXSocialManager::OLCB_RegisterGCLoginChangedCallback(CallbackDelegate_SNSLoginChanged callback) {
    static NativeFunction<void(CallbackDelegate_SNSLoginChanged)> fn(__func__);
    fn.Call(callback);
}

void VXSocialManager::OLCB_RegisterGCUserIdResultCallback(CallbackDelegate_SNSUserIdResult callback) {
    static NativeFunction<void(CallbackDelegate_SNSUserIdResult)> fn(__func__);
    fn.Call(callback);
}

void VXSocialManager::OLCB_RegisterGCAccessTokenResultCallback(CallbackDelegate_SNSAccessTokenResult callback) {
    static NativeFunction<void(CallbackDelegate_SNSAccessTokenResult)> fn(__func__);
    fn.Call(callback);
}

// Achievement and leaderboard callbacks exist for GC and GameAPI, but there is no Fb registration
// of these kinds.
void VXSocialManager::OLCB_RegisterGCGetAllAchievementsCallback(CallbackDelegate_GetAllAchievementsResult callback) {
    static NativeFunction<void(CallbackDelegate_GetAllAchievementsResult)> fn(__func__);
    fn.Call(callback);
}

void VXSocialManager::OLCB_RegisterGCPostAchievementCallback(CallbackDelegate_PostAchievementResult callback) {
    static NativeFunction<void(CallbackDelegate_PostAchievementResult)> fn(__func__);
    fn.Call(callback);
}

void VXSocialManager::OLCB_RegisterGCChangeAchievementCallback(CallbackDelegate_ChangeAchievementResult callback) {
    static NativeFunction<void(CallbackDelegate_ChangeAchievementResult)> fn(__func__);
    fn.Call(callback);
}

void VXSocialManager::OLCB_RegisterGCResetAchievementsCallback(CallbackDelegate_ResetAchievementsResult callback) {
    static NativeFunction<void(CallbackDelegate_ResetAchievementsResult)> fn(__func__);
    fn.Call(callback);
}

void VXSocialManager::OLCB_RegisterGCShowLeaderboardByIdCallback(CallbackDelegate_ShowLeaderboardByIdResult callback) {
    static NativeFunction<void(CallbackDelegate_ShowLeaderboardByIdResult)> fn(__func__);
    fn.Call(callback);
}

void VXSocialManager::OLCB_RegisterGCPostLeaderboardScoreCallback(
    CallbackDelegate_PostLeaderboardScoreResult callback) {
    // The parameter type is part of the native signature. If the callback type changes in the
    // header, it must still match what the library calls, because the compiler cannot check that
    // side.
    static NativeFunction<void(CallbackDelegate_PostLeaderboardScoreResult)> fn(__func__);
    fn.Call(callback);
}

// Takes the same callback type as the Fb and GC versions, yet under a third entry name, so one
// function may serve all three networks if it need not tell them apart.
void VXSocialManager::OLCB_RegisterGameAPILoginChangedCallback(CallbackDelegate_SNSLoginChanged callback) {
    static NativeFunction<void(CallbackDelegate_SNSLoginChanged)> fn(__func__);
    fn.Call(callback);
}

void VXSocialManager::OLCB_RegisterGameAPIUserIdResultCallback(CallbackDelegate_SNSUserIdResult callback) {
    static NativeFunction<void(CallbackDelegate_SNSUserIdResult)> fn(__func__);
    fn.Call(callback);
}

void VXSocialManager::OLCB_RegisterGameAPIAccessTokenResultCallback(CallbackDelegate_SNSAccessTokenResult callback) {
    static NativeFunction<void(CallbackDelegate_SNSAccessTokenResult)> fn(__func__);
    fn.Call(callback);
}

void VXSocialManager::OLCB_RegisterGameAPIGetAllAchievementsCallback(
    CallbackDelegate_GetAllAchievementsResult callback) {
    static NativeFunction<void(CallbackDelegate_GetAllAchievementsResult)> fn(__func__);
    fn.Call(callback);
}

void VXSocialManager::OLCB_RegisterGameAPIPostAchievementCallback(CallbackDelegate_PostAchievementResult callback) {
    static NativeFunction<void(CallbackDelegate_PostAchievementResult)> fn(__func__);
    fn.Call(callback);
}

void VXSocialManager::OLCB_RegisterGameAPIChangeAchievementCallback(CallbackDelegate_ChangeAchievementResult callback) {
    static NativeFunction<void(CallbackDelegate_ChangeAchievementResult)> fn(__func__);
    fn.Call(callback);
}

void VXSocialManager::OLCB_RegisterGameAPIResetAchievementsCallback(CallbackDelegate_ResetAchievementsResult callback) {
    static NativeFunction<void(CallbackDelegate_ResetAchievementsResult)> fn(__func__);
    fn.Call(callback);
}

void VXSocialManager::OLCB_RegisterGameAPIShowLeaderboardByIdCallback(
    CallbackDelegate_ShowLeaderboardByIdResult callback) {
    static NativeFunction<void(CallbackDelegate_ShowLeaderboardByIdResult)> fn(__func__);
    fn.Call(callback);
}

void VXSocialManager::OLCB_RegisterGameAPIPostLeaderboardScoreCallback(
    CallbackDelegate_PostLeaderboardScoreResult callback) {
    static NativeFunction<void(CallbackDelegate_PostLeaderboardScoreResult)> fn(__func__);
    fn.Call(callback);
}

// This entry and the ones down to the gamer-id registration have no wrapper without the OLCB_
// prefix, so callers use them by these names.
void VXSocialManager::OLCB_RegisterGCPostResultCallback(CallbackDelegate_FbPostResult callback) {
    static NativeFunction<void(CallbackDelegate_FbPostResult)> fn(__func__);
    fn.Call(callback);
}

void VXSocialManager::OLCB_RegisterGCUserNameResultCallback(CallbackDelegate_SNSUserNameResult callback) {
    static NativeFunction<void(CallbackDelegate_SNSUserNameResult)> fn(__func__);
    fn.Call(callback);
}

void VXSocialManager::OLCB_RegisterGameAPIPostResultCallback(CallbackDelegate_FbPostResult callback) {
    static NativeFunction<void(CallbackDelegate_FbPostResult)> fn(__func__);
    fn.Call(callback);
}

void VXSocialManager::OLCB_RegisterGameAPIUserNameResultCallback(CallbackDelegate_SNSUserNameResult callback) {
    static NativeFunction<void(CallbackDelegate_SNSUserNameResult)> fn(__func__);
    fn.Call(callback);
}

void VXSocialManager::OLCB_RegisterGameAPIUserAvatarResultCallback(CallbackDelegate_SNSUserAvatarResult callback) {
    static NativeFunction<void(CallbackDelegate_SNSUserAvatarResult)> fn(__func__);
    fn.Call(callback);
}

void VXSocialManager::OLCB_RegisterGetGamerIdCallback(CallbackDelegate_GamerIdResult callback) {
    static NativeFunction<void(CallbackDelegate_GamerIdResult)> fn(__func__);
    fn.Call(callback);
}

// The wrappers from here on add no check and no storage. They call an OLCB_ method instead of
// building a NativeFunction, because __func__ here would give the name without its prefix.
void VXSocialManager::RegisterFbLoginChangedCallback(CallbackDelegate_SNSLoginChanged callback) {
    OLCB_RegisterFbLoginChangedCallback(callback);
}

void VXSocialManager::RegisterFbLoginOrrinResultCallback(CallbackDelegate_FacebookLoginOrrinResult callback) {
    OLCB_RegisterFbLoginOrrinResultCallback(callback);
}

void VXSocialManager::RegisterFbPostResultCallback(CallbackDelegate_FbPostResult callback) {
    OLCB_RegisterFbPostResultCallback(callback);
}

void VXSocialManager::RegisterFbUserIdResultCallback(CallbackDelegate_SNSUserIdResult callback) {
    OLCB_RegisterFbUserIdResultCallback(callback);
}

void VXSocialManager::RegisterFbAccessTokenResultCallback(CallbackDelegate_SNSAccessTokenResult callback) {
    OLCB_RegisterFbAccessTokenResultCallback(callback);
}

void VXSocialManager::RegisterFbUserNameResultCallback(CallbackDelegate_SNSUserNameResult callback) {
    OLCB_RegisterFbUserNameResultCallback(callback);
}

void VXSocialManager::RegisterFbUserAvatarResultCallback(CallbackDelegate_SNSUserAvatarResult callback) {
    OLCB_RegisterFbUserAvatarResultCallback(callback);
}

// GameCenter in the wrapper's name becomes GC in the entry's name. The pairing is written by hand,
// so a wrapper added later must name the right entry itself.
void VXSocialManager::RegisterGameCenterLoginChangedCallback(CallbackDelegate_SNSLoginChanged callback) {
    OLCB_RegisterGCLoginChangedCallback(callback);
}

void VXSocialManager::RegisterGameCenterUserIdResultCallback(CallbackDelegate_SNSUserIdResult callback) {
    OLCB_RegisterGCUserIdResultCallback(callback);
}

void VXSocialManager::RegisterGameCenterAccessTokenResultCallback(CallbackDelegate_SNSAccessTokenResult callback) {
    OLCB_RegisterGCAccessTokenResultCallback(callback);
}

void VXSocialManager::RegisterGameCenterGetAllAchievementsCallback(CallbackDelegate_GetAllAchievementsResult callback) {
    OLCB_RegisterGCGetAllAchievementsCallback(callback);
}

void VXSocialManager::RegisterGameCenterPostAchievementCallback(CallbackDelegate_PostAchievementResult callback) {
    OLCB_RegisterGCPostAchievementCallback(callback);
}

void VXSocialManager::RegisterGameCenterChangeAchievementCallback(CallbackDelegate_ChangeAchievementResult callback) {
    OLCB_RegisterGCChangeAchievementCallback(callback);
}

void VXSocialManager::RegisterGameCenterResetAchievementsCallback(CallbackDelegate_ResetAchievementsResult callback) {
    OLCB_RegisterGCResetAchievementsCallback(callback);
}

// The callback type is the same as for the GameAPI version, so calling the wrong entry in this
// body would still compile.
void VXSocialManager::RegisterGameCenterShowLeaderboardByIdCallback(
    CallbackDelegate_ShowLeaderboardByIdResult callback) {
    OLCB_RegisterGCShowLeaderboardByIdCallback(callback);
}

void VXSocialManager::RegisterGameCenterPostLeaderboardScoreCallback(
    CallbackDelegate_PostLeaderboardScoreResult callback) {
    OLCB_RegisterGCPostLeaderboardScoreCallback(callback);
}

// For GameAPI the wrapper and the entry differ by the OLCB_ prefix alone; nothing is shortened as
// it is for GameCenter.
void VXSocialManager::RegisterGameAPILoginChangedCallback(CallbackDelegate_SNSLoginChanged callback) {
    OLCB_RegisterGameAPILoginChangedCallback(callback);
}

void VXSocialManager::RegisterGameAPIUserIdResultCallback(CallbackDelegate_SNSUserIdResult callback) {
    OLCB_RegisterGameAPIUserIdResultCallback(callback);
}

void VXSocialManager::RegisterGameAPIAccessTokenResultCallback(CallbackDelegate_SNSAccessTokenResult callback) {
    OLCB_RegisterGameAPIAccessTokenResultCallback(callback);
}

void VXSocialManager::RegisterGameAPIGetAllAchievementsCallback(CallbackDelegate_GetAllAchievementsResult callback) {
    OLCB_RegisterGameAPIGetAllAchievementsCallback(callback);
}

void VXSocialManager::RegisterGameAPIPostAchievementCallback(CallbackDelegate_PostAchievementResult callback) {
    OLCB_RegisterGameAPIPostAchievementCallback(callback);
}

void VXSocialManager::RegisterGameAPIChangeAchievementCallback(CallbackDelegate_ChangeAchievementResult callback) {
    OLCB_RegisterGameAPIChangeAchievementCallback(callback);
}

void VXSocialManager::RegisterGameAPIResetAchievementsCallback(CallbackDelegate_ResetAchievementsResult callback) {
    OLCB_RegisterGameAPIResetAchievementsCallback(callback);
}

void VXSocialManager::RegisterGameAPIShowLeaderboardByIdCallback(CallbackDelegate_ShowLeaderboardByIdResult callback) {
    OLCB_RegisterGameAPIShowLeaderboardByIdCallback(callback);
}

// Register this before calling OLCB_VXSocialPostLeaderboardScore for the matching network, since
// the post itself returns nothing that could tell success from failure.
void VXSocialManager::RegisterGameAPIPostLeaderboardScoreCallback(
    CallbackDelegate_PostLeaderboardScoreResult callback) {
    OLCB_RegisterGameAPIPostLeaderboardScoreCallback(callback);
}

std::string VXSocialManager::GetFacebookUserID() {
    // ReadSized gets the size query and the fill step as two lambdas. They call the entry methods
    // by name, since __func__ inside a lambda would name its operator() and not the library entry.
    // The second lambda drops the int32_t result, so a -1 from the fill step is not seen here.
    return NativeText::ReadSized([] { return OLCB_GetFacebookUserIDBufferSize(); },
                                 [](char* buffer, int32_t size) { OLCB_GetFacebookUserID(buffer, size); });
}
