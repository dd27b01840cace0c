/*
 * Builds a list of friends' scores from the friends leaderboard and loads their pictures step by
 * step. Init registers with the online framework; a Facebook login or ReceiveFriendTargetList asks
 * for the board, OnLeaderboardCallback fills friendTargetList, and repeated calls of Run load the
 * picture of the friend at pendingAvatarFriendIndex. GetFriendTargetInfo walks the same list with
 * an index of its own. Clearing the list also resets both indexes and drops the request in flight,
 * since a reply is stored by index and would otherwise land on another friend.
 */
#include "progression/FacebookFriendTargetReceiver.h"

#include <algorithm>
#include <chrono>

#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/Texture.h"
#include "ui/UIManager.h"

namespace {

using Receiver = FacebookFriendTargetReceiver;

constexpr auto CACHE_LIFETIME = std::chrono::hours(24);

// Init and Deinit both build the handler here, so unregistering names the same receiver and method
// as registering.
SkerraWrapper::GetLeaderboardCallback LeaderboardHandler(Receiver* receiver) {
    return SkerraWrapper::GetLeaderboardCallback(receiver, &Receiver::OnLeaderboardCallback);
}
SkerraWrapper::FacebookLoginOrrinCallback LoginHandler(Receiver* receiver) {
    return SkerraWrapper::FacebookLoginOrrinCallback(receiver, &Receiver::OnFacebookLoginOrrin);
}

}  // namespace

FacebookFriendTargetReceiver::~FacebookFriendTargetReceiver() { Deinit(); }

void FacebookFriendTargetReceiver::Init() {
    SkerraWrapper& online = SkerraWrapper::Instance();
    if (!registered) {
        online.RegisterGetLeaderboardCallback(LeaderboardHandler(this));
        online.RegisterFacebookLoginOrrinCallback(LoginHandler(this));
        registered = true;
    }
    isActive = true;
    currentFriendIndex = 0;
    pendingAvatarFriendIndex = 0;
    avatarRequest.reset();
}

void FacebookFriendTargetReceiver::Deinit() {
    ClearFriendTargetList();
    // The framework outlives the game scene: it must never call a receiver that is gone.
    if (registered) {
        SkerraWrapper& online = SkerraWrapper::Instance();
        online.UnRegisterGetLeaderboardCallback(LeaderboardHandler(this));
        online.UnregisterFacebookLoginOrrinCallback(LoginHandler(this));
        registered = false;
    }
}

void FacebookFriendTargetReceiver::ReceiveFriendTargetList() {
    SkerraWrapper& online = SkerraWrapper::Instance();
    if (!isActive || !online.IsOnline() || !online.IsFacebookLoggedIn()) return;
    online.GetFriendLeaderboard(NUM_FRIENDS);
}

void FacebookFriendTargetReceiver::OnFacebookLoginOrrin(bool success) {
    if (!success) return;
    // The leaderboard menu asks for its own boards.
    const UIManager* ui = UIManager::Instance();
    if (ui != nullptr && ui->GetTopMenuType() == MenuScene::MenuType::MENU_LEADERBOARD) return;
    ReceiveFriendTargetList();
}

void FacebookFriendTargetReceiver::OnLeaderboardCallback(SkerraWrapper::LBResultCode code,
                                                         const SkerraWrapper::Leaderboard* leaderboard) {
    // A failed request leaves the list of the last good board in place.
    if (code != SkerraWrapper::LBResultCode::SUCCESS) {
        engine::Log::Info("[FacebookFriendTargetReceiver] Leaderboard request failed with code " +
                          std::to_string(static_cast<int32_t>(code)));
        return;
    }
    if (leaderboard == nullptr || leaderboard->type != SkerraWrapper::LBType::FRIENDS) return;

    ClearFriendTargetList();
    currentFriendIndex = 0;
    // The friends ranked directly above the player first, the best last.
    std::size_t count = leaderboard->data.size();
    if (leaderboard->my_entry.rank != 0) {
        // The entries before the player's index are the friends ahead. A negative index becomes 0
        // before the cast, which would otherwise turn it into a huge count. With a rank of 0 all
        // entries are used.
        count = std::min(count, static_cast<std::size_t>(std::max(leaderboard->my_entry.index, 0)));
    }
    // The test comes before the decrement, so an unsigned i can reach entry 0 and a count of 0
    // ends at once. A count of 12 takes entries 11 down to 2, ten friends.
    for (std::size_t i = count; i-- > 0 && friendTargetList.size() < static_cast<std::size_t>(NUM_FRIENDS);) {
        const SkerraWrapper::LeaderboardEntry& entry = leaderboard->data[i];
        FacebookFriendTargetInfo info;
        info.score = static_cast<float>(entry.score);
        info.facebookId = GetFacebookID(entry.credential);
        friendTargetList.push_back(std::move(info));
    }
}

// Takes one step per call: wait for the request, store its reply, settle a friend without a
// request, or start one. The pending index moves on only when a friend is settled.
void FacebookFriendTargetReceiver::Run() {
    if (!isActive) return;
    if (avatarRequest) {
        if (!avatarRequest->IsDone()) return;
        const engine::Http::Response& response = avatarRequest->GetResponse();
        std::shared_ptr<engine::Texture> picture;
        if (!response.IsNetworkError()) picture = engine::Texture::FromPng(response.body);
        FinishPendingAvatar(std::move(picture), response.body);
        // Released only now, because response is a reference into the request and
        // FinishPendingAvatar still reads its body.
        avatarRequest.reset();
        return;
    }
    if (pendingAvatarFriendIndex < 0 || pendingAvatarFriendIndex >= static_cast<int32_t>(friendTargetList.size())) return;

    FacebookFriendTargetInfo& pending = friendTargetList[static_cast<std::size_t>(pendingAvatarFriendIndex)];
    if (!IsUsableFacebookID(pending.facebookId)) {
        // An id from the server that is not a plain number becomes neither a file name nor an address.
        engine::Log::Warning("[FacebookFriendTargetReceiver] A friend's id is not a number; no picture for it");
        FinishPendingAvatar(nullptr, {});
        return;
    }
    const auto written = engine::Files::CacheLastWriteTime(pending.facebookId);
    // A picture written 23 hours ago is read from the cache; one 25 hours old, or not there, is
    // requested.
    if (written && engine::Clock::Now() - *written < CACHE_LIFETIME) {
        const engine::DiskFile::ReadResult cached = engine::Files::ReadCache(pending.facebookId);
        std::shared_ptr<engine::Texture> picture = engine::Texture::FromPng(cached.data);
        pending.avatar = picture;
        pending.avatarFailed = picture == nullptr;
        ++pendingAvatarFriendIndex;
        return;
    }
    const std::string& base = SkerraWrapper::Instance().GetEndpoints().friendPictureBase;
    avatarRequest = engine::Http::GetImage(AvatarUrl(base, pending.facebookId));
}

// The pending index must lie within the list. Run checks the range before it starts a request, and
// clearing the list takes the request with it.
void FacebookFriendTargetReceiver::FinishPendingAvatar(std::shared_ptr<engine::Texture> picture, const std::string& bytes) {
    FacebookFriendTargetInfo& pending = friendTargetList[static_cast<std::size_t>(pendingAvatarFriendIndex)];
    if (picture) {
        pending.avatar = std::move(picture);
        pending.avatarFailed = false;
        // Only bytes that decoded into a picture are cached; if the write fails, the picture is
        // still used from memory.
        if (!engine::Files::WriteCache(pending.facebookId, bytes)) {
            engine::Log::Warning("[FacebookFriendTargetReceiver] A friend's picture could not be kept in the cache");
        }
    } else {
        pending.avatar.reset();
        pending.avatarFailed = true;
    }
    ++pendingAvatarFriendIndex;
}

// The list runs from the friend just ahead of the player to the best, so the first higher score is
// the nearest. With scores 100, 200 and 300 and a score of 200, the equal one is skipped and 300
// is found.
const FacebookFriendTargetInfo* FacebookFriendTargetReceiver::GetFriendTargetInfo(float score, int32_t startId) {
    const int32_t start = startId < 0 ? currentFriendIndex : startId;
    for (int32_t i = std::max(start, 0); i < static_cast<int32_t>(friendTargetList.size()); ++i) {
        const FacebookFriendTargetInfo& info = friendTargetList[static_cast<std::size_t>(i)];
        if (!(info.score > score)) continue;
        currentFriendIndex = i;
        // The index already stands on this friend, so a later search with -1 finds him again once
        // his picture is there.
        return info.avatar || info.avatarFailed ? &info : nullptr;
    }
    // Past the end, searches with -1 find nothing until the index is reset or the list is
    // replaced.
    currentFriendIndex = static_cast<int32_t>(friendTargetList.size());
    return nullptr;
}

void FacebookFriendTargetReceiver::SetActive(bool active) {
    // The pending index stays, so the same picture is tried again once active.
    if (isActive && !active) AbortRequest();
    isActive = active;
}

void FacebookFriendTargetReceiver::ClearFriendTargetList() {
    friendTargetList.clear();
    currentFriendIndex = 0;
    pendingAvatarFriendIndex = 0;
    AbortRequest();
}

void FacebookFriendTargetReceiver::AbortRequest() {
    if (avatarRequest) engine::Http::Cancel(avatarRequest);
    avatarRequest.reset();
}

std::string FacebookFriendTargetReceiver::GetFacebookID(const std::string& credential) {
    const std::size_t colon = credential.rfind(':');
    return colon == std::string::npos ? credential : credential.substr(colon + 1);
}

bool FacebookFriendTargetReceiver::IsUsableFacebookID(std::string_view id) {
    return !id.empty() && id.size() <= MAX_ID_DIGITS &&
           std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string FacebookFriendTargetReceiver::AvatarUrl(const std::string& base, const std::string& facebookId) {
    std::string path(FACEBOOK_GRAPH_AVATAR_URL);
    path.replace(path.find("{0}"), 3, facebookId);
    // The path begins with a slash, so slashes at the end of the base are removed to avoid a
    // double one.
    std::string root = base;
    while (!root.empty() && root.back() == '/') root.pop_back();
    return root + path;
}
