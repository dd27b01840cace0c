// Social networks and game services: requests by network, and one callback slot per network and kind. What the
// requests answer is SocialNetworks' business.

#include "online/native/SocialNetworks.h"
#include "online/native/StandIn.h"

using standin::Library;
using standin::SocialNetworks;

namespace {
Library& L() { return Library::Instance(); }
SocialNetworks& Social() { return SocialNetworks::Instance(); }

template <typename Callback>
void Keep(const char* key, Callback callback) {
    L().SetSocialCallback(key, reinterpret_cast<void*>(callback));
}
}  // namespace

OLCB_EXPORT void OLCB_VXSocialLogin(int sns) {
    L().Record(__func__, sns);
    Social().Login(sns);
}

OLCB_EXPORT void OLCB_VXSocialLogout(int sns) {
    L().Record(__func__, sns);
    Social().Logout(sns);
}

OLCB_EXPORT void OLCB_VXSocialAccessToken(int sns) {
    L().Record(__func__, sns);
    Social().AskAccessToken(sns);
}

OLCB_EXPORT void OLCB_VXSocialUserId(int sns) {
    L().Record(__func__, sns);
    Social().AskUserId(sns);
}

OLCB_EXPORT void OLCB_VXSocialUserName(int sns) {
    L().Record(__func__, sns);
    Social().AskUserName(sns);
}

OLCB_EXPORT void OLCB_VXSocialUserAvatar(int sns) {
    L().Record(__func__, sns);
    Social().AskUserAvatar(sns);
}

OLCB_EXPORT int OLCB_VXSocialIsLoggedIn(int sns) {
    L().Record(__func__, sns);
    return Social().IsLoggedIn(sns) ? 1 : 0;
}

OLCB_EXPORT void OLCB_VXSocialFbShare(const char* msg, const char* link, const char* title, const char* picture,
                                      const char* description, const char* actionLabel, const char* gameName) {
    L().Record(__func__, msg, link, title, picture, description, actionLabel, gameName);
    Social().FacebookShare();
}

OLCB_EXPORT void OLCB_VXSocialPostAchievement(int sns, const char* achievementId) {
    L().Record(__func__, sns, achievementId);
    Social().GameServiceRequest(sns, "PostAchievement");
}

OLCB_EXPORT void OLCB_VXSocialChangeAchievement(int sns, const char* achievementId, int score) {
    L().Record(__func__, sns, achievementId, score);
    Social().GameServiceRequest(sns, "ChangeAchievement");
}

OLCB_EXPORT void OLCB_VXSocialResetAchievements(int sns) {
    L().Record(__func__, sns);
    Social().GameServiceRequest(sns, "ResetAchievements");
}

OLCB_EXPORT void OLCB_VXSocialGetAllAchievements(int sns) {
    L().Record(__func__, sns);
    Social().GameServiceRequest(sns, "GetAllAchievements");
}

OLCB_EXPORT void OLCB_VXSocialShowLeaderboardById(int sns, const char* leaderboardId) {
    L().Record(__func__, sns, leaderboardId);
    Social().GameServiceRequest(sns, "ShowLeaderboardById");
}

OLCB_EXPORT void OLCB_VXSocialPostLeaderboardScore(int sns, const char* leaderboardId, int score) {
    L().Record(__func__, sns, leaderboardId, score);
    Social().GameServiceRequest(sns, "PostLeaderboardScore");
}

// The platform shows all its leaderboards; the outcome comes back as a shown leaderboard's.
OLCB_EXPORT void OLCB_VXSocialGetLeaderboards(int sns) {
    L().Record(__func__, sns);
    Social().GameServiceRequest(sns, "ShowLeaderboardById");
}

OLCB_EXPORT int OLCB_GetFacebookUserIDBufferSize() {
    L().Record(__func__);
    return static_cast<int>(Social().FacebookUserId().size());
}

OLCB_EXPORT int OLCB_GetFacebookUserID(char* userID, int bufferSize) {
    L().Record(__func__, userID, bufferSize);
    standin::FillBuffer(Social().FacebookUserId(), userID, bufferSize);
    return 0;
}

OLCB_EXPORT void OLCB_VXSocialFbShowLikeButton(const char* objectID, int hPos, int vPos, int style, int auxPosition) {
    L().Record(__func__, objectID, hPos, vPos, style, auxPosition);
}

OLCB_EXPORT void OLCB_VXSocialFbHideLikeButton() { L().Record(__func__); }

OLCB_EXPORT int OLCB_VXSocialFbIsLikeButtonVisible() {
    L().Record(__func__);
    return 0;
}

// One registration per network and kind; the key names the slot the answers will use.
#define STANDIN_SOCIAL_REGISTRATION(NETWORK, KIND, TYPE)                              \
    OLCB_EXPORT void OLCB_Register##NETWORK##KIND##Callback(standin::TYPE callback) { \
        L().Record(__func__, callback);                                               \
        Keep(#NETWORK "." #KIND, callback);                                           \
    }

STANDIN_SOCIAL_REGISTRATION(Fb, LoginChanged, IntTextCallback)
STANDIN_SOCIAL_REGISTRATION(Fb, LoginOrrinResult, IntCallback)
STANDIN_SOCIAL_REGISTRATION(Fb, PostResult, IntTextCallback)
STANDIN_SOCIAL_REGISTRATION(Fb, UserIdResult, IntTextTextCallback)
STANDIN_SOCIAL_REGISTRATION(Fb, AccessTokenResult, TextCallback)
STANDIN_SOCIAL_REGISTRATION(Fb, UserNameResult, IntTextTextCallback)
STANDIN_SOCIAL_REGISTRATION(Fb, UserAvatarResult, IntTextTextCallback)

STANDIN_SOCIAL_REGISTRATION(GC, LoginChanged, IntTextCallback)
STANDIN_SOCIAL_REGISTRATION(GC, UserIdResult, IntTextTextCallback)
STANDIN_SOCIAL_REGISTRATION(GC, AccessTokenResult, TextCallback)
STANDIN_SOCIAL_REGISTRATION(GC, GetAllAchievements, IntCallback)
STANDIN_SOCIAL_REGISTRATION(GC, PostAchievement, IntCallback)
STANDIN_SOCIAL_REGISTRATION(GC, ChangeAchievement, IntCallback)
STANDIN_SOCIAL_REGISTRATION(GC, ResetAchievements, IntCallback)
STANDIN_SOCIAL_REGISTRATION(GC, ShowLeaderboardById, IntCallback)
STANDIN_SOCIAL_REGISTRATION(GC, PostLeaderboardScore, IntCallback)
STANDIN_SOCIAL_REGISTRATION(GC, PostResult, IntTextCallback)
STANDIN_SOCIAL_REGISTRATION(GC, UserNameResult, IntTextTextCallback)

STANDIN_SOCIAL_REGISTRATION(GameAPI, LoginChanged, IntTextCallback)
STANDIN_SOCIAL_REGISTRATION(GameAPI, UserIdResult, IntTextTextCallback)
STANDIN_SOCIAL_REGISTRATION(GameAPI, AccessTokenResult, TextCallback)
STANDIN_SOCIAL_REGISTRATION(GameAPI, GetAllAchievements, IntCallback)
STANDIN_SOCIAL_REGISTRATION(GameAPI, PostAchievement, IntCallback)
STANDIN_SOCIAL_REGISTRATION(GameAPI, ChangeAchievement, IntCallback)
STANDIN_SOCIAL_REGISTRATION(GameAPI, ResetAchievements, IntCallback)
STANDIN_SOCIAL_REGISTRATION(GameAPI, ShowLeaderboardById, IntCallback)
STANDIN_SOCIAL_REGISTRATION(GameAPI, PostLeaderboardScore, IntCallback)
STANDIN_SOCIAL_REGISTRATION(GameAPI, PostResult, IntTextCallback)
STANDIN_SOCIAL_REGISTRATION(GameAPI, UserNameResult, IntTextTextCallback)
STANDIN_SOCIAL_REGISTRATION(GameAPI, UserAvatarResult, IntTextTextCallback)

OLCB_EXPORT void OLCB_RegisterGetGamerIdCallback(standin::IntTextCallback callback) {
    L().Record(__func__, callback);
    Keep("GetGamerId", callback);
}
