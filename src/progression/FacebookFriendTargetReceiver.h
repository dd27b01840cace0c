#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Http.h"
#include "online/framework/SkerraWrapper.h"

namespace engine {
class Texture;
}

// A friend whose best run the hero can overtake: the score, the friend's id on the social network and the
// profile picture once it is loaded.
struct FacebookFriendTargetInfo {
    float score = 0.0f;
    std::string facebookId;
    std::shared_ptr<engine::Texture> avatar;
    // The picture was tried and did not come (network error, undecodable, refused id): the friend is shown with
    // the default picture instead of holding up every friend after him.
    bool avatarFailed = false;
};

// Up to ten Facebook friends' best runs from the friends leaderboard, with their pictures (kept for a day in the
// cache area), and during a run the friend the hero is about to overtake. Game owns one for the life of its
// scene; it is inactive while a run plays, so no picture downloads then.
class FacebookFriendTargetReceiver {
public:
    static constexpr int32_t NUM_FRIENDS = 10;
    // After the base address of the social network's public picture endpoint (OnlineEndpoints).
    static constexpr std::string_view FACEBOOK_GRAPH_AVATAR_URL = "/{0}/picture?type=normal";
    static constexpr std::size_t MAX_ID_DIGITS = 32;

    FacebookFriendTargetReceiver() = default;
    ~FacebookFriendTargetReceiver();
    FacebookFriendTargetReceiver(const FacebookFriendTargetReceiver&) = delete;
    FacebookFriendTargetReceiver& operator=(const FacebookFriendTargetReceiver&) = delete;

    void Init();
    void Deinit();
    void ReceiveFriendTargetList();
    void OnFacebookLoginOrrin(bool success);
    void OnLeaderboardCallback(SkerraWrapper::LBResultCode code, const SkerraWrapper::Leaderboard* leaderboard);
    // Picture loading: at most one picture a frame, one request in flight.
    void Run();
    // The next friend scoring more than score, from startId on (-1: where the last search stopped); none when
    // none scores more, or while that friend's picture is still on its way.
    const FacebookFriendTargetInfo* GetFriendTargetInfo(float score, int32_t startId);
    void SetActive(bool active);
    bool IsActive() const { return isActive; }
    void ResetFriendIndex() { currentFriendIndex = 0; }
    void ClearFriendTargetList();

    // The part after the last ":" of a credential ("facebook:100002" gives "100002").
    static std::string GetFacebookID(const std::string& credential);
    // Friend ids become a file name and part of an address: only plain ids of 1 to 32 digits are used.
    static bool IsUsableFacebookID(std::string_view id);
    // The picture address of a friend, on the base of the endpoints record.
    static std::string AvatarUrl(const std::string& base, const std::string& facebookId);

    const std::vector<FacebookFriendTargetInfo>& Friends() const { return friendTargetList; }
    int32_t CurrentFriendIndex() const { return currentFriendIndex; }
    int32_t PendingAvatarFriendIndex() const { return pendingAvatarFriendIndex; }
    const std::shared_ptr<engine::Http::Request>& AvatarRequest() const { return avatarRequest; }

private:
    void AbortRequest();
    void FinishPendingAvatar(std::shared_ptr<engine::Texture> picture, const std::string& bytes);

    bool isActive = false;
    bool registered = false;
    std::vector<FacebookFriendTargetInfo> friendTargetList;
    int32_t currentFriendIndex = 0;
    int32_t pendingAvatarFriendIndex = 0;
    std::shared_ptr<engine::Http::Request> avatarRequest;
};
