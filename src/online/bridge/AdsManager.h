/*
 * Declares a purely static bridge with two levels for outgoing calls: typed methods for the game,
 * and below them OLCB_ methods that carry plain integers and are named after the library's
 * functions. Events travel the other way, from C function pointers to objects that implement
 * IAdsListener. A caller registers its listeners and calls RegisterCallbacks to connect the
 * library, then asks for ads and follows them through the events. The enum values are the numbers
 * exchanged with the library, so they must not be renumbered.
 */
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "online/bridge/NativeText.h"

// Advertising: forwards the ad calls to the native library and fans each of its fourteen ad callbacks out to
// every registered listener. The callbacks may come from any thread; the listener lock guards the set.
class AdsManager {
public:
    // No objects exist. All state is in the static members at the end of the class, so the whole
    // process shares one listener list.
    AdsManager() = delete;

    // Sent to the library by HideAd and CheckAdAvailable, and received with the events that carry
    // an ad type.
    enum class AdType : int32_t { BANNER = 0, INTERSTITIAL = 1, NATIVE = 2, INCENTIVISED = 3 };
    // Received only: no forwarding method lets the caller choose a provider.
    enum class AdProvider : int32_t { ADMOB = 0, FAN = 1, VXADS = 2, PRAVOADS = 3, VUNGLE = 4, MOPUB = 5 };
    enum class AvailabilityStatus : int32_t { NOT_AVAILABLE = 0, CAPPING_REACHED = 1, AVAILABLE = 2 };
    // The numbers do not run from left to right: the top row is left, right, centre and the bottom
    // row centre, left, right. Use the names and never compute a position from the value.
    enum class AdsAlign : int32_t {
        TOP_LEFT = 0,
        TOP_RIGHT = 1,
        TOP_CENTER = 2,
        BOTTOM_CENTER = 3,
        BOTTOM_LEFT = 4,
        BOTTOM_RIGHT = 5
    };
    // Zero is success. LIB_NOT_INITIALIZED has a second use, as the fallback result of the entry
    // point methods that return a result code.
    enum class AdsResult : int32_t {
        SUCCESS = 0,
        LIB_NOT_INITIALIZED = 1,
        LIB_ALREADY_INITIALIZED = 2,
        TYPE_NOT_SUPPORTED = 3,
        JSON_PARSE_FAIL = 4,
        FAIL_TO_GET_INSTANCE = 5,
        LIBRARY_IS_BUSY = 6,
        MISSED_CONFIGURATION = 7,
        EMPTY_LOCATION = 8,
        EMPTY_PLACEMENT_ID = 9,
        AD_IS_NOT_READY = 10,
        AD_PROVIDER_PRIORITY_MAP_IS_EMPTY = 11
    };
    enum class AdsCheckResult : int32_t {
        AD_IS_READY = 0,
        INVALID_AD = 1,
        WAITING_FOR_CACHE = 2,
        NO_FILL_RESPONSE = 3,
        NETWORK_ERROR = 4
    };
    enum class AdsState : int32_t { IDLE = 0, PRELOADING = 1, LOADING = 2, AD_LOADED = 3, ON_SCREEN = 4 };
    enum class Gender : int32_t { UNKNOWN = 0, MALE = 1, FEMALE = 2 };
    // The error codes of the ad-error callback, by ad network.
    enum class SdkResult : int32_t {
        // Zero is an error here, the opposite of AdsResult: the code for no error is -1. A test
        // such as "not zero means failure" would therefore misread both values.
        ADS_UNKNOWN_ERROR = 0,
        ADS_NO_ERROR = -1,
        ADS_UNKNOWN_EVENT_TYPE = -2,
        // The value -3 has no name in this list. A code without a name still passes through the
        // cast and reaches listeners as its bare number.
        ADS_UNSUPORTED_MODULE = -4,
        ADS_MODULE_NOT_CONFIGURED = -5,
        ADS_HIDE_BEFORE_LOAD = 100,
        ADS_NATIVE_LAYOUT_FAIL = 101,

        ADS_FAN_NETWORK_ERROR = 1000,
        ADS_FAN_NO_FILL = 1001,
        ADS_FAN_AD_LOAD_TOO_FREQ = 1002,
        ADS_FAN_SERVER_ERROR = 2000,
        ADS_FAN_INTERNAL_ERROR = 2001,
        // This network's codes do not lie in one block: 606 and 1203 both stand for an expired
        // placement, while its other codes start at 1000 and 2000. Compare with the names, and
        // handle both expiry codes, rather than working out the network from the thousands.
        ADS_FAN_PLACEMENT_EXPIRED = 606,
        ADS_FAN_PLACEMENT_EXPIRED2 = 1203,

        ADS_ADMOB_INTERNAL_ERROR = 5001,
        ADS_ADMOB_INVALID_REQUEST = 5002,
        ADS_ADMOB_NETWORK_ERROR = 5003,
        // Having no ad to show has a separate code for each network: 1001, 5004, 6006, 9000 and
        // 9009 all report it in some form, so code that treats this as harmless has to list them
        // all.
        ADS_ADMOB_NO_FILL = 5004,

        ADS_VXADS_FAIL_TO_GET_INSTANCE = 6001,
        ADS_VXADS_REASON_NONE = 6002,
        ADS_VXADS_REASON_INVALID_FORMAT = 6003,
        ADS_VXADS_REASON_TIMEOUT = 6004,
        ADS_VXADS_REASON_NETWORK_ERROR = 6005,
        ADS_VXADS_REASON_NO_AD_AVAILABLE = 6006,
        ADS_VXADS_REASON_ALREADY_SHOWING = 6007,
        ADS_VXADS_REASON_CANCELLED = 6008,

        // The names in this group and the next lack the ADS_ prefix of the others, which matters
        // when searching for all codes.
        PRAVO_ADS_NOT_INITIALIZED = 7001,
        PRAVO_ADS_INITIALIZED_FAILED = 7002,
        PRAVO_ADS_INVALID_ARG = 7003,
        PRAVO_ADS_VIDEO_PLAYER_ERROR = 7004,
        PRAVO_ADS_INIT_SANITY_CHECK_FAIL = 7005,
        PRAVO_ADS_AD_BLOCKER_DETECTED = 7006,
        PRAVO_ADS_FILE_IO_ERROR = 7007,
        PRAVO_ADS_DEVICE_ID_ERROR = 7008,
        PRAVO_ADS_SHOW_ERROR = 7009,
        PRAVO_ADS_INTERNAL_ERROR = 7010,

        VUNGLE_NOT_INITIALIZED = 8001,
        VUNGLE_SHOW_ERROR = 8002,

        ADS_MOPUB_NO_FILL = 9000,
        ADS_MOPUB_WARMUP = 9001,
        ADS_MOPUB_SERVER_ERROR = 9002,
        ADS_MOPUB_INTERNAL_ERROR = 9003,
        ADS_MOPUB_CANCELLED = 9004,
        ADS_MOPUB_NO_CONNECTION = 9005,
        ADS_MOPUB_ADAPTER_NOT_FOUND = 9006,
        ADS_MOPUB_ADAPTER_CONFIGURATION_ERROR = 9007,
        ADS_MOPUB_NETWORK_TIMEOUT = 9008,
        ADS_MOPUB_NETWORK_NO_FILL = 9009,
        ADS_MOPUB_NETWORK_INVALID_STATE = 9010,
        ADS_MOPUB_MRAID_LOAD_ERROR = 9011,
        ADS_MOPUB_VIDEO_CACHE_ERROR = 9012,
        ADS_MOPUB_VIDEO_DOWNLOAD_ERROR = 9013,
        ADS_MOPUB_VIDEO_NOT_AVAILABLE = 9014,
        ADS_MOPUB_VIDEO_PLAYBACK_ERROR = 9015,
        ADS_MOPUB_UNSPECIFIED = 9016
    };

    // Receives the library's ad events, on the thread the library calls from.
    class IAdsListener {
    public:
        // Lets an implementation be deleted through this interface. AdsManager itself never
        // deletes a listener.
        virtual ~IAdsListener() = default;
        // Handlers run with the listener lock held, so they should be short and hand long work to
        // another thread. The text references belong to the callback and end with it, so a
        // listener that needs one later must copy it. An exception thrown here is logged and goes
        // no further.
        virtual void OnAdLoaded(AdType adType, AdProvider adProvider, const std::string& location) = 0;
        virtual void OnAdView(AdType adType, AdProvider adProvider, const std::string& location) = 0;
        // Compare errorCode with the SdkResult names, and expect numbers that have none.
        virtual void OnAdError(AdType adType, AdProvider adProvider, SdkResult errorCode,
                               const std::string& location) = 0;
        virtual void OnAdClicked(AdType adType, AdProvider adProvider, const std::string& location) = 0;
        virtual void OnAdFinished(AdType adType, AdProvider adProvider, const std::string& location) = 0;
        virtual void OnAdRequest(AdType adType, AdProvider adProvider, const std::string& location) = 0;
        virtual void OnAdChangeProvider(AdType adType, AdProvider adProvider, const std::string& location) = 0;
        virtual void OnAdCheckAdAvailable(AdType adType, AvailabilityStatus status, const std::string& location) = 0;
        // The flag says whether the reward was delivered, so test it before granting rewardAmount;
        // the event arriving is not enough by itself.
        virtual void OnIncentivizedAdReward(AdType adType, AdProvider adProvider, bool rewardDelivered,
                                            uint32_t rewardAmount, const std::string& rewardName,
                                            const std::string& location) = 0;
        virtual void OnAdInGameRedirectTo(AdType adType, const std::string& destination) = 0;
        virtual void OnAdHasResumedUserMusic() = 0;
        virtual void OnMRAIDBannerWillExpand(const std::string& location) = 0;
        virtual void OnAdWillPauseUserMusic() = 0;
        virtual void OnMRAIDBannerWasClosed(const std::string& location) = 0;
        virtual void OnAdSendTraking(uint32_t eventId, const std::string& jsonString) = 0;
    };

    // The library's callback shapes.
    using Native_OnAdLoaded = void (*)(int32_t adType, int32_t adProvider, const char* location);
    using Native_OnAdView = Native_OnAdLoaded;
    using Native_OnAdError = void (*)(int32_t adType, int32_t adProvider, int32_t errorCode, const char* location);
    using Native_OnAdClicked = Native_OnAdLoaded;
    using Native_OnAdFinished = Native_OnAdLoaded;
    using Native_OnAdRequest = Native_OnAdLoaded;
    using Native_OnAdChangeProvider = Native_OnAdLoaded;
    using Native_OnAdCheckAdAvailable = void (*)(int32_t adType, int32_t status, const char* location);
    using Native_OnIncentivizedAdReward = void (*)(int32_t adType, int32_t adProvider, int32_t rewardDelivered,
                                                   int32_t rewardAmount, const char* rewardName, const char* location);
    using Native_OnAdInGameRedirectTo = void (*)(int32_t adType, const char* destination);
    using Native_OnAdHasResumedUserMusic = void (*)();
    using Native_OnMRAIDBannerWillExpand = void (*)(const char* location);
    using Native_OnAdWillPauseUserMusic = void (*)();
    using Native_OnMRAIDBannerWasClosed = void (*)(const char* location);

    // Listeners: each at most once; removing one that is not there does nothing.
    static void RegisterAdListener(IAdsListener* listener);
    // Call this before the listener is destroyed, since only its address is stored. A listener may
    // also remove itself from inside one of its own handlers; the handler then finishes normally
    // and is not called again.
    static void UnregisterAdListener(IAdsListener* listener);
    // Hands the library one function per event, independent of how many listeners there are.
    static void RegisterCallbacks();

    // Forwarding operations: the entry point of the same name, its result unchanged.
    static AdsResult ShowBanner(NativeText location, int32_t pos_x, int32_t pos_y, AdsAlign anchor);
    static AdsResult ChangeBannerPosition(int32_t pos_x, int32_t pos_y, AdsAlign anchor);
    // The two texts are taken by value and moved down to the entry point method, which keeps them
    // alive during the native call.
    static AdsResult ShowNativeAds(NativeText location, uint32_t pos_x, uint32_t pos_y, uint32_t size_x,
                                   uint32_t size_y, int32_t renderWidth, int32_t renderHeight, NativeText layoutName);
    static AdsResult ChangeNativePosition(uint32_t pos_x, uint32_t pos_y, uint32_t size_x, uint32_t size_y,
                                          int32_t renderWidth, int32_t renderHeight);
    static AdsResult ShowInterstitial(NativeText location);
    // waitForDelivery is passed on to the library; nothing in this class waits or blocks because
    // of it.
    static AdsResult ShowIncentivized(NativeText location, bool waitForDelivery);
    static AdsResult HideAd(AdType adType);
    static AdsResult CheckAdAvailable(AdType adType, NativeText location);
    static void SetGender(Gender gender);
    // All three parameters have the same type, so the compiler will not notice a swapped day and
    // month.
    static void SetBirthday(int32_t yearOfBirth, int32_t monthOfBirth, int32_t dayOfBirth);
    static void SetCoppa(bool isCoppa);
    // Returns its argument unchanged when the library's conversion cannot be called.
    static int32_t DipToPx(int32_t dp);
    // Both sizes are outputs, and they mean something only when the result is SUCCESS.
    static AdsResult GetBannerSize(int32_t& size_x, int32_t& size_y);

    // Entry points of the native library.
    static int32_t OLCB_AdsManager_ShowBanner(NativeText location, int32_t pos_x, int32_t pos_y, int32_t anchor);
    // The OLCB_ names are used at run time to find the native functions, so they are part of the
    // contract with the library and must stay exactly as they are.
    static int32_t OLCB_AdsManager_ShowNativeAds(NativeText location, uint32_t pos_x, uint32_t pos_y, uint32_t size_x,
                                                 uint32_t size_y, int32_t renderWidth, int32_t renderHeight,
                                                 NativeText layoutName);
    static int32_t OLCB_AdsManager_ShowInterstitial(NativeText location);
    static int32_t OLCB_AdsManager_ShowIncentivized(NativeText location, bool waitForDelivery);
    static int32_t OLCB_AdsManager_HideAd(int32_t adType);
    static int32_t OLCB_AdsManager_CheckAdAvailable(int32_t adType, NativeText location);
    static int32_t OLCB_AdsManager_GetBannerSize(int32_t* size_x, int32_t* size_y);
    // Takes a bare function pointer, so a lambda that captures something cannot be passed. These
    // methods are public, but calling one directly with another function would bypass FanOut and
    // its listeners.
    static void OLCB_AdsManager_Register_OnAdLoaded(Native_OnAdLoaded callback);
    static void OLCB_AdsManager_Register_OnAdView(Native_OnAdView callback);
    static void OLCB_AdsManager_Register_OnAdError(Native_OnAdError callback);
    static void OLCB_AdsManager_Register_OnAdClicked(Native_OnAdClicked callback);
    static void OLCB_AdsManager_Register_OnAdFinished(Native_OnAdFinished callback);
    static void OLCB_AdsManager_Register_OnAdRequest(Native_OnAdRequest callback);
    static void OLCB_AdsManager_Register_OnAdChangeProvider(Native_OnAdChangeProvider callback);
    static void OLCB_AdsManager_Register_OnAdCheckAdAvailable(Native_OnAdCheckAdAvailable callback);
    static void OLCB_AdsManager_Register_OnIncentivizedAdReward(Native_OnIncentivizedAdReward callback);
    static void OLCB_AdsManager_Register_OnAdInGameRedirectTo(Native_OnAdInGameRedirectTo callback);
    static void OLCB_AdsManager_Register_OnAdHasResumedUserMusic(Native_OnAdHasResumedUserMusic callback);
    static void OLCB_AdsManager_Register_OnMRAIDBannerWillExpand(Native_OnMRAIDBannerWillExpand callback);
    static void OLCB_AdsManager_Register_OnAdWillPauseUserMusic(Native_OnAdWillPauseUserMusic callback);
    static void OLCB_AdsManager_Register_OnMRAIDBannerWasClosed(Native_OnMRAIDBannerWasClosed callback);
    static int32_t OLCB_AdsManager_ChangeBannerPosition(int32_t pos_x, int32_t pos_y, int32_t anchor);
    static int32_t OLCB_AdsManager_ChangeNativePosition(uint32_t pos_x, uint32_t pos_y, uint32_t size_x,
                                                        uint32_t size_y, int32_t renderWidth, int32_t renderHeight);
    static void OLCB_AdsManager_SetGender(int32_t gender);
    static void OLCB_AdsManager_SetBirthday(int32_t yearOfBirth, int32_t monthOfBirth, int32_t dayOfBirth);
    static void OLCB_AdsManager_SetCoppa(int32_t isCoppa);
    static int32_t OLCB_AdsManager_DipToPx(int32_t dp);

    // Takes the lock, so the count is exact at the moment it is read, though another thread may
    // change it right after.
    static size_t ListenerCountForTests();
    static void ResetForTests();

private:
    // The C-style callbacks live in a separate struct in the source file, and this lets them reach
    // the private FanOut.
    friend struct AdsCallbacks;

    // Each listener at most once. The lock is re-entrant, so that a listener may add or remove listeners from
    // inside a fan-out on its own thread.
    static inline std::vector<IAdsListener*> s_listeners;
    // With an ordinary mutex, a listener that registers or unregisters from its own handler would
    // lock a mutex its thread already holds, which is undefined and usually hangs.
    static inline std::recursive_mutex s_lock;

    static bool IsRegistered(IAdsListener* listener);  // under s_lock
    template <typename Call>
    static void FanOut(const char* event, Call&& call);
};
