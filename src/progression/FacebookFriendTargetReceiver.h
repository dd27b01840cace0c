#pragma once

#include <memory>
#include <vector>

#include "engine/platform/Http.h"

namespace engine {
class Texture;
}

// A friend whose score the run can beat: his best score and his picture once it is loaded.
struct FacebookFriendTargetInfo {
    float score = 0.0f;
    std::shared_ptr<engine::Texture> avatar;
};

// The friends' scores shown as targets during a run. Least form: it stays inactive (no friends are fetched and
// no picture is downloaded) until the social log-in can hand it a friends leaderboard.
class FacebookFriendTargetReceiver {
public:
    FacebookFriendTargetReceiver() = default;

    void Init() {}
    void Run() {}
    // The first friend above score from startId on (-1: the current index) whose picture is ready; none while
    // no friend is known.
    const FacebookFriendTargetInfo* GetFriendTargetInfo(float score, int startId) const {
        (void)score;
        (void)startId;
        return nullptr;
    }
    void ReceiveFriendTargetList() {}

    // Game aborts the running picture download when a run starts.
    bool isActive = false;
    std::shared_ptr<engine::Http::Request> avatarRequest;

private:
    std::vector<FacebookFriendTargetInfo> targets;
};
