#include "online/framework/SkerraAdvertising.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/Game.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Time.h"
#include "online/bridge/VXAds.h"

using AdType = AdsManager::AdType;
using AdProvider = AdsManager::AdProvider;

namespace {

bool IsFullScreen(AdType type) { return type == AdType::INTERSTITIAL || type == AdType::INCENTIVISED; }

// A share of the screen in whole percent, rounded up so that a sliver still gets its percent. Counted in
// integers: in floats 162 of 1080 pixels comes out a hair above 15 and would round up to 16. A float times 100
// is exact in a double, and rounding it up first changes no quotient rounded up by a whole screen size.
uint32_t Percent(float pixels, int screenPixels) {
    if (screenPixels <= 0 || !(pixels > 0.0f)) return 0;
    constexpr double MOST = 1.0e15;  // far beyond any screen, and still exact
    const double hundredfold = std::ceil(static_cast<double>(pixels) * 100.0);
    const auto numerator = static_cast<uint64_t>(std::min(hundredfold, MOST));
    const auto screen = static_cast<uint64_t>(screenPixels);
    return static_cast<uint32_t>(std::min<uint64_t>((numerator + screen - 1) / screen, UINT32_MAX));
}

template <typename T>
T Field(const nlohmann::json& j, const char* key, T fallback) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return fallback;
    try {
        return it->get<T>();
    } catch (const nlohmann::json::exception&) {
        return fallback;
    }
}

}  // namespace

SkerraAdvertising::SkerraAdvertising(Handlers lists) : handlers(lists) {}

SkerraAdvertising::~SkerraAdvertising() {
    // The module's fan-out holds its listener lock while it calls us, so this waits for a callback in flight.
    AdsManager::UnregisterAdListener(this);
    if (holdsGamePause) Game::Unpause();
}

void SkerraAdvertising::Start() {
    {
        std::lock_guard lock(adsLock);
        ivAdsLocationsAvailable.clear();
        responseData.clear();
        mWaitingDeliveryCheck.reset();
        adsFinishedCountdownTime = 0.0f;
    }
    nativeAdsSize = NativeAdsSize();
    nativeAdsSize.UpdateSize(0, 0, 50, 10, 100, 100);
    mPendingRewardQueue.clear();
    started = true;
    AdsManager::RegisterAdListener(this);
}

// ---- Queue ----

void SkerraAdvertising::Enqueue(std::unique_ptr<BaseCallback> event) { responseData.push_back(std::move(event)); }

void SkerraAdvertising::Enqueue(EAdsEventType type, bool thirdParty) {
    std::lock_guard lock(adsLock);
    Enqueue(std::make_unique<AdsEvent>(type, thirdParty));
}

void SkerraAdvertising::SetStatusLocked(const std::string& location, IV_AD_LOCATION_STATUS status) {
    ivAdsLocationsAvailable[location] = status;
}

// ---- Tick ----

void SkerraAdvertising::Update() {
    // Everything that arrived since the last tick, in arrival order; handlers run outside the lock so that they
    // may call straight back into the ads module.
    std::deque<std::unique_ptr<BaseCallback>> events;
    {
        std::lock_guard lock(adsLock);
        events.swap(responseData);
    }
    for (const auto& record : events) {
        if (const auto* event = dynamic_cast<const AdsEvent*>(record.get())) Handle(*event);
    }

    // The just-closed window runs on game time.
    std::lock_guard lock(adsLock);
    if (adsFinishedCountdownTime > 0.0f) adsFinishedCountdownTime -= engine::Time::DeltaTime();
}

bool SkerraAdvertising::IsAdsFinishCountDownTimeDone() const {
    std::lock_guard lock(adsLock);
    return adsFinishedCountdownTime <= 0.0f;
}

void SkerraAdvertising::Handle(const AdsEvent& event) {
    switch (event.eventName) {
        case EAdsEventType::PauseMusic: handlers.pauseUserMusic.Invoke(); break;
        case EAdsEventType::ResumeMusic: handlers.resumeUserMusic.Invoke(); break;
        case EAdsEventType::AdsFullScreenShow:
        case EAdsEventType::AdsMRAIDShow: OnFullScreenShown(); break;
        case EAdsEventType::AdsFullScreenHide:
        case EAdsEventType::AdsMRAIDHide: OnFullScreenClosed(event.is3rdPartyAds); break;
        case EAdsEventType::IvAvailable: {
            const auto& available = static_cast<const AdsIvAvailableEvent&>(event);
            handlers.ivAdsAvailable.Invoke(available.Location,
                                           available.Status == AdsManager::AvailabilityStatus::AVAILABLE);
            break;
        }
        case EAdsEventType::IvRequest:
        case EAdsEventType::IvLoaded:
        case EAdsEventType::IvView: {
            if (!mCurrentRequest) break;
            // A copy: the handler may end or replace the request.
            std::function<void()> handler = event.eventName == EAdsEventType::IvRequest  ? mCurrentRequest->onAdRequest
                                            : event.eventName == EAdsEventType::IvLoaded ? mCurrentRequest->onAdLoaded
                                                                                         : mCurrentRequest->onAdView;
            if (handler) handler();
            break;
        }
        case EAdsEventType::IvFinish: {
            if (!mCurrentRequest) break;
            // The request ends before its handler runs, so the handler may already ask for the next video.
            AdsIvPointcutRequest finished = std::move(*mCurrentRequest);
            mCurrentRequest.reset();
            if (finished.waitingForDelivery) {
                std::lock_guard lock(adsLock);
                if (mWaitingDeliveryCheck) {
                    engine::Log::Warning("[SkerraWrapper] The reward of the video at " +
                                         mWaitingDeliveryCheck->pointcutName + " never came; it is no longer waited for");
                }
                mWaitingDeliveryCheck = AdsIvWaitingDeliveryCheck{finished.pointcutName, finished.onIncentivizedAdReward};
            }
            if (finished.onAdFinished) finished.onAdFinished(finished.waitingForDelivery);
            break;
        }
        case EAdsEventType::IvRewardDeliveryCheck:
        case EAdsEventType::IvReward: RouteReward(static_cast<const AdsIvRewardEvent&>(event)); break;
        case EAdsEventType::IvError: {
            if (!mCurrentRequest) break;
            const std::function<void()> onError = mCurrentRequest->onAdError;
            mCurrentRequest.reset();
            if (onError) onError();
            break;
        }
        case EAdsEventType::OrientationLock: {
            if (!orientationHelper) orientationHelper = std::make_unique<OnlineLibsOrientationHelper>();
            orientationHelper->LockOrientation(static_cast<const AdsOrientationEvent&>(event).orientation);
            break;
        }
        case EAdsEventType::AdsLoaded:
        case EAdsEventType::AdsClick:
        case EAdsEventType::AdsRequest:
        case EAdsEventType::AdsChangeProvider:
        case EAdsEventType::AdsRedirect:
        case EAdsEventType::AdsSendTracking: break;
    }
}

void SkerraAdvertising::RouteReward(const AdsIvRewardEvent& reward) {
    // A video that ended without its reward leaves its delivery check waiting; the reward of a later video must
    // not be taken for it (a revive paid for by a medals video). A reward that names no location goes where the
    // order of the module's notices puts it.
    const auto isFor = [&reward](const std::string& place) { return reward.Location.empty() || reward.Location == place; };
    if (reward.eventName == EAdsEventType::IvRewardDeliveryCheck) {
        std::optional<AdsIvWaitingDeliveryCheck> check;
        {
            std::lock_guard lock(adsLock);
            if (mWaitingDeliveryCheck && isFor(mWaitingDeliveryCheck->pointcutName)) {
                check = std::move(mWaitingDeliveryCheck);
                mWaitingDeliveryCheck.reset();
            }
        }
        if (check) return HandleReward(reward, check->onIncentivizedAdReward, check->pointcutName);
    }
    if (mCurrentRequest && isFor(mCurrentRequest->pointcutName)) {
        const AdsIvReward handler = mCurrentRequest->onIncentivizedAdReward;
        return HandleReward(reward, handler, mCurrentRequest->pointcutName);
    }
    HandleReward(reward, nullptr, {});
}

void SkerraAdvertising::HandleReward(const AdsIvRewardEvent& reward, const AdsIvReward& handler,
                                     const std::string& location) {
    if (handler) {
        handler(reward.IsSuccess, reward.RewardName, reward.RewardAmount, location);
        return;
    }
    // Nobody waits: the screens hand it out later. A reward the network reports as not delivered was not
    // earned, and a pending reward has no way to say so, so it is not kept.
    if (reward.IsSuccess) {
        mPendingRewardQueue.push_back(RewardInfo{reward.RewardName, reward.RewardAmount});
    } else {
        engine::Log::Info("[SkerraWrapper] A reward reported as not delivered (" + reward.RewardName + " at " +
                          reward.Location + ") is dropped");
    }
}

void SkerraAdvertising::OnFullScreenShown() {
    isAdsOnScreen = true;
    // The game stands still under the ad; one counted pause however many shows come before the close.
    if (!holdsGamePause) {
        holdsGamePause = true;
        Game::Pause();
    }
    handlers.fullscreenAdOnScreen.Invoke();
}

void SkerraAdvertising::OnFullScreenClosed(bool thirdParty) {
    isAdsOnScreen = false;
    if (holdsGamePause) {
        holdsGamePause = false;
        Game::Unpause();
    }
    handlers.fullscreenAdFinish.Invoke(thirdParty);
}

// ---- Rewarded videos ----

bool SkerraAdvertising::IsIVAdsAvailable(const std::string& location) {
    if (adsDisabled) return false;
    std::lock_guard lock(adsLock);
    auto it = ivAdsLocationsAvailable.find(location);
    return it != ivAdsLocationsAvailable.end() && it->second == IV_AD_LOCATION_STATUS::AVAILABLE;
}

SkerraAdvertising::IV_AD_LOCATION_STATUS SkerraAdvertising::GetIVPointcutStatus(const std::string& location) {
    std::lock_guard lock(adsLock);
    return ivAdsLocationsAvailable.try_emplace(location, IV_AD_LOCATION_STATUS::NOT_AVAILABLE).first->second;
}

void SkerraAdvertising::UpdateIVPointcutStatus(const std::string& location, IV_AD_LOCATION_STATUS status) {
    std::lock_guard lock(adsLock);
    SetStatusLocked(location, status);
}

void SkerraAdvertising::TriggerIVPointcut(AdsIvPointcutRequest request) {
    // One video at a time: a second ask fails at once and the running one goes on. With ads switched off
    // remotely nothing is shown at all.
    if (mCurrentRequest || adsDisabled) {
        if (request.onAdError) request.onAdError();
        return;
    }
    mCurrentRequest = std::move(request);
    {
        // A new video at the place of one whose reward never came: the rewards of the two could not be told
        // apart, and the one now watched must not pay for the old one.
        std::lock_guard lock(adsLock);
        if (mWaitingDeliveryCheck && mWaitingDeliveryCheck->pointcutName == mCurrentRequest->pointcutName) {
            engine::Log::Warning("[SkerraWrapper] The reward of the video at " + mWaitingDeliveryCheck->pointcutName +
                                 " never came; it is no longer waited for");
            mWaitingDeliveryCheck.reset();
        }
    }
    const AdsManager::AdsResult result =
        AdsManager::ShowIncentivized(mCurrentRequest->pointcutName, mCurrentRequest->waitingForDelivery);
    if (result == AdsManager::AdsResult::SUCCESS) return;
    // Refused: the video never comes, so the request ends here.
    const std::function<void()> onError = mCurrentRequest->onAdError;
    mCurrentRequest.reset();
    if (onError) onError();
}

std::optional<SkerraAdvertising::RewardInfo> SkerraAdvertising::GetPendingReward() {
    if (mPendingRewardQueue.empty()) return std::nullopt;
    RewardInfo reward = std::move(mPendingRewardQueue.front());
    mPendingRewardQueue.pop_front();
    return reward;
}

void SkerraAdvertising::AddPendingReward(const std::string& name, int32_t amount) {
    mPendingRewardQueue.push_back(RewardInfo{name, amount});
}

void SkerraAdvertising::HandleBackPressed() { VXAds::OnBackPressed(); }

// ---- Showing and hiding ----

void SkerraAdvertising::SetNativeAdsSize(float x, float y, float width, float height) {
    if (!started) return;
    const int screenWidth = engine::Screen::Width(), screenHeight = engine::Screen::Height();
    nativeAdsSize.UpdateSize(Percent(x, screenWidth), Percent(y, screenHeight), Percent(width, screenWidth),
                             Percent(height, screenHeight), 100, 100);
}

std::optional<std::string> SkerraAdvertising::GetAdsLocation(const std::string& json) {
    const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    CrmJsonAdsData data;
    data.ads_location = Field<std::string>(parsed, "ads_location", "");
    if (data.ads_location.empty()) return std::nullopt;
    return data.ads_location;
}

void SkerraAdvertising::ShowBanner(const std::string& json) {
    if (adsDisabled) return;
    if (auto location = GetAdsLocation(json))
        AdsManager::ShowBanner(*location, 0, 0, AdsManager::AdsAlign::BOTTOM_CENTER);
}

void SkerraAdvertising::ShowInterstitial(const std::string& json) {
    if (adsDisabled) return;
    if (auto location = GetAdsLocation(json)) AdsManager::ShowInterstitial(*location);
}

void SkerraAdvertising::ShowNativeAds(const std::string& json) {
    if (adsDisabled) return;
    if (auto location = GetAdsLocation(json))
        AdsManager::ShowNativeAds(*location, nativeAdsSize.X(), nativeAdsSize.Y(), nativeAdsSize.Size_X(),
                                  nativeAdsSize.Size_Y(), nativeAdsSize.Width(), nativeAdsSize.Height(), "ignored");
}

void SkerraAdvertising::CheckIncentivesedAdsAvailable(const std::string& json) {
    if (adsDisabled) return;
    const std::optional<std::string> location = GetAdsLocation(json);
    if (!location) return;
    {
        std::lock_guard lock(adsLock);
        auto it = ivAdsLocationsAvailable.find(*location);
        if (it != ivAdsLocationsAvailable.end() && it->second == IV_AD_LOCATION_STATUS::IS_CHECKING) return;
        SetStatusLocked(*location, IV_AD_LOCATION_STATUS::IS_CHECKING);
    }
    // The lock is not held across the call: the module may answer from inside it.
    if (AdsManager::CheckAdAvailable(AdType::INCENTIVISED, *location) == AdsManager::AdsResult::SUCCESS) return;
    std::lock_guard lock(adsLock);
    SetStatusLocked(*location, IV_AD_LOCATION_STATUS::NOT_AVAILABLE);
    Enqueue(std::make_unique<AdsIvAvailableEvent>(*location, AdsManager::AvailabilityStatus::NOT_AVAILABLE));
}

// Hiding is never gated: an ad shown before the remote switch arrived must still go away.
void SkerraAdvertising::HideBanner() { AdsManager::HideAd(AdType::BANNER); }
void SkerraAdvertising::HideNative() { AdsManager::HideAd(AdType::NATIVE); }
void SkerraAdvertising::HideInterstitial() { AdsManager::HideAd(AdType::INTERSTITIAL); }

void SkerraAdvertising::HideAllAds() {
    AdsManager::HideAd(AdType::BANNER);
    AdsManager::HideAd(AdType::NATIVE);
    AdsManager::HideAd(AdType::INCENTIVISED);
    AdsManager::HideAd(AdType::INTERSTITIAL);
}

void SkerraAdvertising::GetBannerSize(int32_t& width, int32_t& height) { AdsManager::GetBannerSize(width, height); }

void SkerraAdvertising::GetVXAdsBannerSize(int32_t& width, int32_t& height, int32_t renderWidth,
                                           int32_t renderHeight) {
    VXAds::GetBannerSize(width, height, renderWidth, renderHeight);
}

void SkerraAdvertising::OnAdOrientaionLock(OnlineLibsOrientationHelper::Orientation orientation) {
    std::lock_guard lock(adsLock);
    Enqueue(std::make_unique<AdsOrientationEvent>(orientation));
}

// ---- Listener operations ----

void SkerraAdvertising::OnAdLoaded(AdType adType, AdProvider, const std::string&) {
    std::lock_guard lock(adsLock);
    Enqueue(std::make_unique<AdsEvent>(EAdsEventType::AdsLoaded));
    if (adType == AdType::INCENTIVISED) Enqueue(std::make_unique<AdsEvent>(EAdsEventType::IvLoaded));
}

void SkerraAdvertising::OnAdView(AdType adType, AdProvider, const std::string&) {
    if (!IsFullScreen(adType)) return;
    std::lock_guard lock(adsLock);
    Enqueue(std::make_unique<AdsEvent>(EAdsEventType::AdsFullScreenShow));
    if (adType == AdType::INCENTIVISED) Enqueue(std::make_unique<AdsEvent>(EAdsEventType::IvView));
}

void SkerraAdvertising::OnAdError(AdType adType, AdProvider, AdsManager::SdkResult, const std::string& location) {
    if (adType != AdType::INCENTIVISED) return;
    std::lock_guard lock(adsLock);
    SetStatusLocked(location, IV_AD_LOCATION_STATUS::NOT_AVAILABLE);
    Enqueue(std::make_unique<AdsEvent>(EAdsEventType::IvError));
}

void SkerraAdvertising::OnAdClicked(AdType, AdProvider, const std::string&) { Enqueue(EAdsEventType::AdsClick); }

void SkerraAdvertising::OnAdFinished(AdType adType, AdProvider adProvider, const std::string& location) {
    if (!IsFullScreen(adType)) return;
    {
        std::lock_guard lock(adsLock);
        Enqueue(std::make_unique<AdsEvent>(EAdsEventType::AdsFullScreenHide, adProvider != AdProvider::VXADS));
        if (adType == AdType::INCENTIVISED) {
            // Each video needs a fresh check.
            SetStatusLocked(location, IV_AD_LOCATION_STATUS::NOT_AVAILABLE);
            Enqueue(std::make_unique<AdsEvent>(EAdsEventType::IvFinish));
        }
        adsFinishedCountdownTime = ADS_FINISHED_COUNTDOWN_SEC;
    }
}

void SkerraAdvertising::OnAdRequest(AdType, AdProvider, const std::string&) { Enqueue(EAdsEventType::AdsRequest); }

void SkerraAdvertising::OnAdChangeProvider(AdType, AdProvider, const std::string&) {
    Enqueue(EAdsEventType::AdsChangeProvider);
}

void SkerraAdvertising::OnAdCheckAdAvailable(AdType adType, AdsManager::AvailabilityStatus status,
                                             const std::string& location) {
    if (adType != AdType::INCENTIVISED) return;
    std::lock_guard lock(adsLock);
    SetStatusLocked(location, static_cast<IV_AD_LOCATION_STATUS>(status));
    Enqueue(std::make_unique<AdsIvAvailableEvent>(location, status));
}

void SkerraAdvertising::OnIncentivizedAdReward(AdType, AdProvider, bool rewardDelivered, uint32_t rewardAmount,
                                               const std::string& rewardName, const std::string& location) {
    std::lock_guard lock(adsLock);
    const EAdsEventType type =
        mWaitingDeliveryCheck ? EAdsEventType::IvRewardDeliveryCheck : EAdsEventType::IvReward;
    Enqueue(std::make_unique<AdsIvRewardEvent>(type, rewardName, static_cast<int32_t>(rewardAmount),
                                               rewardDelivered, location));
}

void SkerraAdvertising::OnAdInGameRedirectTo(AdType, const std::string&) { Enqueue(EAdsEventType::AdsRedirect); }
void SkerraAdvertising::OnAdHasResumedUserMusic() { Enqueue(EAdsEventType::ResumeMusic); }
void SkerraAdvertising::OnMRAIDBannerWillExpand(const std::string&) { Enqueue(EAdsEventType::AdsMRAIDShow); }
void SkerraAdvertising::OnAdWillPauseUserMusic() { Enqueue(EAdsEventType::PauseMusic); }
void SkerraAdvertising::OnMRAIDBannerWasClosed(const std::string&) { Enqueue(EAdsEventType::AdsMRAIDHide); }
void SkerraAdvertising::OnAdSendTraking(uint32_t, const std::string&) { Enqueue(EAdsEventType::AdsSendTracking); }
