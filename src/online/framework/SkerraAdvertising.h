#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "online/bridge/AdsManager.h"
#include "online/bridge/OnlineLibsOrientationHelper.h"
#include "online/framework/HandlerList.h"

// The advertising side of the online facade: it listens to the native ads module, queues what the module says
// (from whatever thread it says it) and acts on the queue in the framework tick, on the main thread. It keeps
// whether a full-screen ad is up, the rewarded-video availability per ad location, the one rewarded video in
// progress and the rewards nobody was waiting for. The facade forwards its advertising operations here and
// exposes these types under its own name.
class SkerraAdvertising : public AdsManager::IAdsListener {
public:
    enum class IV_AD_LOCATION_STATUS : int32_t { NOT_AVAILABLE = 0, CAPPING_READ = 1, AVAILABLE = 2, IS_CHECKING = 3 };

    enum class EAdsEventType : int32_t {
        PauseMusic = 0,
        ResumeMusic = 1,
        AdsLoaded = 2,
        AdsFullScreenShow = 3,
        AdsFullScreenHide = 4,
        AdsClick = 5,
        AdsRequest = 6,
        AdsChangeProvider = 7,
        AdsRedirect = 8,
        AdsMRAIDShow = 9,
        AdsMRAIDHide = 10,
        AdsSendTracking = 11,
        IvAvailable = 12,
        IvRequest = 13,
        IvLoaded = 14,
        IvView = 15,
        IvFinish = 16,
        IvRewardDeliveryCheck = 17,
        IvReward = 18,
        IvError = 19,
        OrientationLock = 20,
    };

    // Queued event records.
    struct BaseCallback {
        virtual ~BaseCallback() = default;
    };
    struct AdsEvent : BaseCallback {
        AdsEvent(EAdsEventType type, bool thirdParty = false) : eventName(type), is3rdPartyAds(thirdParty) {}
        EAdsEventType eventName;
        bool is3rdPartyAds;
    };
    struct AdsIvAvailableEvent : AdsEvent {
        AdsIvAvailableEvent(std::string location, AdsManager::AvailabilityStatus status)
            : AdsEvent(EAdsEventType::IvAvailable), Location(std::move(location)), Status(status) {}
        std::string Location;
        AdsManager::AvailabilityStatus Status;
    };
    struct AdsIvRewardEvent : AdsEvent {
        AdsIvRewardEvent(EAdsEventType type, std::string name, int32_t amount, bool success, std::string location = {})
            : AdsEvent(type),
              RewardName(std::move(name)),
              RewardAmount(amount),
              IsSuccess(success),
              Location(std::move(location)) {}
        std::string RewardName;
        int32_t RewardAmount;
        bool IsSuccess;
        // The ad location the module gives the reward for; empty when it names none.
        std::string Location;
    };
    struct AdsOrientationEvent : AdsEvent {
        explicit AdsOrientationEvent(OnlineLibsOrientationHelper::Orientation value)
            : AdsEvent(EAdsEventType::OrientationLock), orientation(value) {}
        OnlineLibsOrientationHelper::Orientation orientation;
    };

    // The reward of a rewarded video: whether it was delivered, its name and amount, and the ad location.
    using AdsIvReward = std::function<void(bool res, const std::string& rewardName, int32_t amount,
                                           const std::string& location)>;

    // One rewarded video, built by the screen that offers it; the screen sets the handlers it needs.
    struct AdsIvPointcutRequest {
        AdsIvPointcutRequest(std::string name, bool waitForDelivery)
            : pointcutName(std::move(name)), waitingForDelivery(waitForDelivery) {}
        std::string pointcutName;
        // The reward may arrive after the video has closed.
        bool waitingForDelivery;
        std::function<void()> onAdRequest;
        std::function<void()> onAdLoaded;
        std::function<void()> onAdView;
        std::function<void(bool)> onAdFinished;
        AdsIvReward onIncentivizedAdReward;
        std::function<void()> onAdError;
    };

    // A finished video whose reward has not come yet.
    struct AdsIvWaitingDeliveryCheck {
        std::string pointcutName;
        AdsIvReward onIncentivizedAdReward;
    };

    struct RewardInfo {
        std::string name;
        int32_t amount = 0;
    };

    // The native-ad rectangle in percent of the screen, and the render size the ad is laid out at.
    class NativeAdsSize {
    public:
        uint32_t X() const { return x; }
        uint32_t Y() const { return y; }
        uint32_t Size_X() const { return size_x; }
        uint32_t Size_Y() const { return size_y; }
        int32_t Width() const { return width; }
        int32_t Height() const { return height; }
        void UpdateSize(uint32_t newX, uint32_t newY, uint32_t sizeX, uint32_t sizeY, int32_t renderWidth,
                        int32_t renderHeight) {
            x = newX;
            y = newY;
            size_x = sizeX;
            size_y = sizeY;
            width = renderWidth;
            height = renderHeight;
        }

    private:
        uint32_t x = 0, y = 0, size_x = 50, size_y = 10;
        int32_t width = 100, height = 100;
    };

    // What a CRM ad action carries; only the location is acted on.
    struct CrmJsonAdsData {
        std::string ads_location, campaign_id, fatigue_group, pointcut_arguments, pointcut_id, tags;
        int32_t cooldown = 0, crm_action_type = 0, display_time = 0, priority = 0;
    };

    // The game's handler lists, owned by the facade.
    struct Handlers {
        HandlerList<>& fullscreenAdOnScreen;
        HandlerList<bool>& fullscreenAdFinish;
        HandlerList<>& pauseUserMusic;
        HandlerList<>& resumeUserMusic;
        HandlerList<std::string, bool>& ivAdsAvailable;
    };

    // Seconds during which a full-screen ad counts as just closed.
    static constexpr float ADS_FINISHED_COUNTDOWN_SEC = 0.5f;

    explicit SkerraAdvertising(Handlers handlers);
    ~SkerraAdvertising() override;
    SkerraAdvertising(const SkerraAdvertising&) = delete;
    SkerraAdvertising& operator=(const SkerraAdvertising&) = delete;

    // Listens to the ads module from here on and makes the state fresh.
    void Start();
    // The tick's advertising pump.
    void Update();

    // The remote switch "disable_ads": while it is on, nothing is shown, checked or offered.
    void SetAdsDisabled(bool disabled) { adsDisabled = disabled; }
    bool IsAdsDisabled() const { return adsDisabled; }

    // ---- Rewarded videos ----
    bool IsIVAdsAvailable(const std::string& location);
    IV_AD_LOCATION_STATUS GetIVPointcutStatus(const std::string& location);
    void UpdateIVPointcutStatus(const std::string& location, IV_AD_LOCATION_STATUS status);
    void TriggerIVPointcut(AdsIvPointcutRequest request);
    void OnIvAdsRequestDone() { mCurrentRequest.reset(); }
    bool HasCurrentRequest() const { return mCurrentRequest.has_value(); }
    std::optional<RewardInfo> GetPendingReward();
    void AddPendingReward(const std::string& name, int32_t amount);

    // ---- Full-screen state ----
    bool IsAdsOnScreen() const { return isAdsOnScreen; }
    void HandleBackPressed();
    bool IsAdsFinishCountDownTimeDone() const;

    // ---- Showing and hiding (the CRM ad actions hand in their JSON) ----
    void SetNativeAdsSize(float x, float y, float width, float height);
    const NativeAdsSize& GetNativeAdsSize() const { return nativeAdsSize; }
    void ShowBanner(const std::string& json);
    void ShowInterstitial(const std::string& json);
    void CheckIncentivesedAdsAvailable(const std::string& json);
    void ShowNativeAds(const std::string& json);
    static std::optional<std::string> GetAdsLocation(const std::string& json);
    void HideBanner();
    void HideNative();
    void HideInterstitial();
    void HideAllAds();
    void GetBannerSize(int32_t& width, int32_t& height);
    void GetVXAdsBannerSize(int32_t& width, int32_t& height, int32_t renderWidth, int32_t renderHeight);
    void OnAdOrientaionLock(OnlineLibsOrientationHelper::Orientation orientation);

    // ---- The ads module's listener operations (any thread) ----
    void OnAdLoaded(AdsManager::AdType adType, AdsManager::AdProvider adProvider, const std::string& location) override;
    void OnAdView(AdsManager::AdType adType, AdsManager::AdProvider adProvider, const std::string& location) override;
    void OnAdError(AdsManager::AdType adType, AdsManager::AdProvider adProvider, AdsManager::SdkResult errorCode,
                   const std::string& location) override;
    void OnAdClicked(AdsManager::AdType adType, AdsManager::AdProvider adProvider,
                     const std::string& location) override;
    void OnAdFinished(AdsManager::AdType adType, AdsManager::AdProvider adProvider,
                      const std::string& location) override;
    void OnAdRequest(AdsManager::AdType adType, AdsManager::AdProvider adProvider,
                     const std::string& location) override;
    void OnAdChangeProvider(AdsManager::AdType adType, AdsManager::AdProvider adProvider,
                            const std::string& location) override;
    void OnAdCheckAdAvailable(AdsManager::AdType adType, AdsManager::AvailabilityStatus status,
                              const std::string& location) override;
    void OnIncentivizedAdReward(AdsManager::AdType adType, AdsManager::AdProvider adProvider, bool rewardDelivered,
                                uint32_t rewardAmount, const std::string& rewardName,
                                const std::string& location) override;
    void OnAdInGameRedirectTo(AdsManager::AdType adType, const std::string& destination) override;
    void OnAdHasResumedUserMusic() override;
    void OnMRAIDBannerWillExpand(const std::string& location) override;
    void OnAdWillPauseUserMusic() override;
    void OnMRAIDBannerWasClosed(const std::string& location) override;
    void OnAdSendTraking(uint32_t eventId, const std::string& jsonString) override;

private:
    void Enqueue(std::unique_ptr<BaseCallback> event);  // under adsLock
    void Enqueue(EAdsEventType type, bool thirdParty = false);
    void SetStatusLocked(const std::string& location, IV_AD_LOCATION_STATUS status);  // under adsLock
    void Handle(const AdsEvent& event);
    // A reward goes only to the request of its location: the running one or, after its end, the one waiting for
    // its delivery; otherwise it joins the pending rewards.
    void RouteReward(const AdsIvRewardEvent& reward);
    void HandleReward(const AdsIvRewardEvent& reward, const AdsIvReward& handler, const std::string& location);
    void OnFullScreenShown();
    void OnFullScreenClosed(bool thirdParty);

    Handlers handlers;
    bool started = false;
    bool adsDisabled = false;

    // Shared with the module's threads, all under one lock.
    mutable std::mutex adsLock;
    std::map<std::string, IV_AD_LOCATION_STATUS> ivAdsLocationsAvailable;
    std::deque<std::unique_ptr<BaseCallback>> responseData;
    std::optional<AdsIvWaitingDeliveryCheck> mWaitingDeliveryCheck;
    // Set when the module reports a close, run down by the tick.
    float adsFinishedCountdownTime = 0.0f;

    // Main thread only.
    NativeAdsSize nativeAdsSize;
    std::deque<RewardInfo> mPendingRewardQueue;
    bool isAdsOnScreen = false;
    std::optional<AdsIvPointcutRequest> mCurrentRequest;
    std::unique_ptr<OnlineLibsOrientationHelper> orientationHelper;
    // The game holds one counted pause while a full-screen ad is up; a close without a show releases nothing.
    bool holdsGamePause = false;
};
