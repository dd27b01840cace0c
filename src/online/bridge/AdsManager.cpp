/*
 * Outgoing calls start in a typed forwarder, which turns enums into plain integers and hands over
 * to the OLCB_ method of the same name, where a NativeFunction makes the call. Incoming events
 * reach a static function of AdsCallbacks, which copies the library's text and passes a lambda to
 * FanOut, which runs it on the registered listeners. RegisterCallbacks gives the library the
 * addresses of those static functions. It does not touch the listener list, so listeners may be
 * added before or after it. One lock guards the list and stays held while listeners run.
 */
#include "online/bridge/AdsManager.h"

#include <algorithm>
#include <exception>
#include <mutex>

#include "engine/platform/Log.h"
#include "online/bridge/NativeFunction.h"

namespace {

// A null pointer becomes an empty string, because building a std::string from null is undefined.
// Listeners therefore cannot tell a missing text from an empty one.
std::string Text(const char* text) { return text ? std::string(text) : std::string(); }

}  // namespace

// Takes no lock itself: the caller must hold s_lock, and must keep holding it while it acts on the
// answer. Only the addresses are compared and the listener is not touched, so it can be asked
// about a pointer whose object is already gone.
bool AdsManager::IsRegistered(IAdsListener* listener) {
    return std::find(s_listeners.begin(), s_listeners.end(), listener) != s_listeners.end();
}

// The check and the insertion happen under one hold of the lock, so two threads adding the same
// listener still leave one entry. Only the pointer is kept: the caller owns the listener and must
// unregister it before destroying it. New listeners go to the end, and events are delivered in
// that order.
void AdsManager::RegisterAdListener(IAdsListener* listener) {
    if (!listener) return;
    std::lock_guard lock(s_lock);
    if (!IsRegistered(listener)) s_listeners.push_back(listener);
}

// std::remove moves the kept pointers forward and erase cuts off the tail, so the others keep
// their order. For a null or unknown listener the tail is empty and the list stays as it was.
// Called from another thread during an event, this waits until the whole fan-out is over, so once
// it returns the listener is no longer being called.
void AdsManager::UnregisterAdListener(IAdsListener* listener) {
    std::lock_guard lock(s_lock);
    s_listeners.erase(std::remove(s_listeners.begin(), s_listeners.end(), listener), s_listeners.end());
}

size_t AdsManager::ListenerCountForTests() {
    std::lock_guard lock(s_lock);
    return s_listeners.size();
}

// Empties the listener list only. The callbacks given to the library by RegisterCallbacks stay
// registered, and events that arrive afterwards find nobody to tell.
void AdsManager::ResetForTests() {
    std::lock_guard lock(s_lock);
    s_listeners.clear();
}

// Walks a copy of the set taken under the lock, so a listener may add or remove listeners while it runs; one
// removed meanwhile hears no more of this event, one added hears the next. A listener that fails is reported and
// the others still hear the event: nothing may fly back into the library, which made the call.
template <typename Call>
void AdsManager::FanOut(const char* event, Call&& call) {
    // Held for the whole walk, not just for the copy. Events from different threads are thus
    // delivered one after another, and no other thread can remove a listener halfway through its
    // call. The price is that a listener must not wait for a second thread that itself needs this
    // lock, or both would stop.
    std::lock_guard lock(s_lock);
    // Walking s_listeners directly would break as soon as a listener added or removed one, since
    // push_back and erase invalidate the iterators of the loop.
    const std::vector<IAdsListener*> snapshot = s_listeners;
    for (IAdsListener* listener : snapshot) {
        // Asked again before every call. With A, B and C registered, if A removes B while it runs,
        // the copy still holds B, but this test skips it and C is called next. B may even have
        // been destroyed by then, as its pointer is compared and not followed.
        if (!IsRegistered(listener)) continue;
        try {
            call(*listener);
        } catch (const std::exception& error) {
            engine::Log::Error(std::string("[AdsManager] A listener failed on ") + event + ": " + error.what());
        } catch (...) {
            // Catches whatever is thrown that does not derive from std::exception. There is no
            // message to read from it, so only the event name is logged.
            engine::Log::Error(std::string("[AdsManager] A listener failed on ") + event);
        }
    }
}

namespace {

using AdType = AdsManager::AdType;
using AdProvider = AdsManager::AdProvider;

}  // namespace

// The fourteen callbacks the library calls.
struct AdsCallbacks {
    // The text is copied once, before the fan-out, and every listener gets a reference to that
    // same copy, so nothing depends on how long the library keeps its buffer. The casts do no
    // range check: the enums have a fixed 32-bit type, so an unlisted number such as 7 arrives as
    // AdType(7), and listeners need a default case for it.
    static void OnAdLoaded(int32_t adType, int32_t adProvider, const char* location) {
        const std::string where = Text(location);
        AdsManager::FanOut("OnAdLoaded", [&](AdsManager::IAdsListener& l) {
            l.OnAdLoaded(AdType(adType), AdProvider(adProvider), where);
        });
    }
    static void OnAdView(int32_t adType, int32_t adProvider, const char* location) {
        const std::string where = Text(location);
        AdsManager::FanOut("OnAdView", [&](AdsManager::IAdsListener& l) {
            l.OnAdView(AdType(adType), AdProvider(adProvider), where);
        });
    }
    // The code goes through as the library sent it: 1001 reaches the listeners as ADS_FAN_NO_FILL.
    // Note the order of the arguments, with the code before the location.
    static void OnAdError(int32_t adType, int32_t adProvider, int32_t errorCode, const char* location) {
        const std::string where = Text(location);
        AdsManager::FanOut("OnAdError", [&](AdsManager::IAdsListener& l) {
            l.OnAdError(AdType(adType), AdProvider(adProvider), AdsManager::SdkResult(errorCode), where);
        });
    }
    static void OnAdClicked(int32_t adType, int32_t adProvider, const char* location) {
        const std::string where = Text(location);
        AdsManager::FanOut("OnAdClicked", [&](AdsManager::IAdsListener& l) {
            l.OnAdClicked(AdType(adType), AdProvider(adProvider), where);
        });
    }
    static void OnAdFinished(int32_t adType, int32_t adProvider, const char* location) {
        const std::string where = Text(location);
        AdsManager::FanOut("OnAdFinished", [&](AdsManager::IAdsListener& l) {
            l.OnAdFinished(AdType(adType), AdProvider(adProvider), where);
        });
    }
    static void OnAdRequest(int32_t adType, int32_t adProvider, const char* location) {
        const std::string where = Text(location);
        AdsManager::FanOut("OnAdRequest", [&](AdsManager::IAdsListener& l) {
            l.OnAdRequest(AdType(adType), AdProvider(adProvider), where);
        });
    }
    static void OnAdChangeProvider(int32_t adType, int32_t adProvider, const char* location) {
        const std::string where = Text(location);
        AdsManager::FanOut("OnAdChangeProvider", [&](AdsManager::IAdsListener& l) {
            l.OnAdChangeProvider(AdType(adType), AdProvider(adProvider), where);
        });
    }
    // The second number is an availability status here, not a provider as in the neighbouring
    // callbacks: 2 becomes AVAILABLE, whereas read as a provider it would be VXADS.
    static void OnAdCheckAdAvailable(int32_t adType, int32_t status, const char* location) {
        const std::string where = Text(location);
        AdsManager::FanOut("OnAdCheckAdAvailable", [&](AdsManager::IAdsListener& l) {
            l.OnAdCheckAdAvailable(AdType(adType), AdsManager::AvailabilityStatus(status), where);
        });
    }
    // Both texts are copied before any listener runs. The delivered flag crosses the boundary as a
    // 32-bit integer and is turned into a bool here. The amount is signed in the library's
    // callback and unsigned for listeners, so 5 stays 5 but -1 would arrive as 4294967295.
    static void OnIncentivizedAdReward(int32_t adType, int32_t adProvider, int32_t rewardDelivered,
                                       int32_t rewardAmount, const char* rewardName, const char* location) {
        const std::string name = Text(rewardName), where = Text(location);
        AdsManager::FanOut("OnIncentivizedAdReward", [&](AdsManager::IAdsListener& l) {
            l.OnIncentivizedAdReward(AdType(adType), AdProvider(adProvider), FromNativeBool(rewardDelivered),
                                     static_cast<uint32_t>(rewardAmount), name, where);
        });
    }
    // The text here is a destination rather than an ad location, and no provider comes with it.
    static void OnAdInGameRedirectTo(int32_t adType, const char* destination) {
        const std::string to = Text(destination);
        AdsManager::FanOut("OnAdInGameRedirectTo",
                           [&](AdsManager::IAdsListener& l) { l.OnAdInGameRedirectTo(AdType(adType), to); });
    }
    // There is nothing to convert, so the lambda captures nothing and the event is only a signal.
    static void OnAdHasResumedUserMusic() {
        AdsManager::FanOut("OnAdHasResumedUserMusic", [](AdsManager::IAdsListener& l) { l.OnAdHasResumedUserMusic(); });
    }
    // The banner expand and close events carry the location alone, so a listener that needs the ad
    // type or provider has to remember it from earlier events.
    static void OnMRAIDBannerWillExpand(const char* location) {
        const std::string where = Text(location);
        AdsManager::FanOut("OnMRAIDBannerWillExpand",
                           [&](AdsManager::IAdsListener& l) { l.OnMRAIDBannerWillExpand(where); });
    }
    static void OnAdWillPauseUserMusic() {
        AdsManager::FanOut("OnAdWillPauseUserMusic", [](AdsManager::IAdsListener& l) { l.OnAdWillPauseUserMusic(); });
    }
    static void OnMRAIDBannerWasClosed(const char* location) {
        const std::string where = Text(location);
        AdsManager::FanOut("OnMRAIDBannerWasClosed",
                           [&](AdsManager::IAdsListener& l) { l.OnMRAIDBannerWasClosed(where); });
    }
};

// Until this has run, the library has no address to call through this class and listeners hear
// nothing. Static member functions are used because the callback shapes are plain function
// pointers with no room for an object, and they exist for the whole run, so the library may keep
// the addresses. A new event needs a line here as well as its function in AdsCallbacks.
void AdsManager::RegisterCallbacks() {
    OLCB_AdsManager_Register_OnAdLoaded(&AdsCallbacks::OnAdLoaded);
    OLCB_AdsManager_Register_OnAdView(&AdsCallbacks::OnAdView);
    OLCB_AdsManager_Register_OnAdError(&AdsCallbacks::OnAdError);
    OLCB_AdsManager_Register_OnAdClicked(&AdsCallbacks::OnAdClicked);
    OLCB_AdsManager_Register_OnAdFinished(&AdsCallbacks::OnAdFinished);
    OLCB_AdsManager_Register_OnAdRequest(&AdsCallbacks::OnAdRequest);
    OLCB_AdsManager_Register_OnAdChangeProvider(&AdsCallbacks::OnAdChangeProvider);
    OLCB_AdsManager_Register_OnAdCheckAdAvailable(&AdsCallbacks::OnAdCheckAdAvailable);
    OLCB_AdsManager_Register_OnIncentivizedAdReward(&AdsCallbacks::OnIncentivizedAdReward);
    OLCB_AdsManager_Register_OnAdInGameRedirectTo(&AdsCallbacks::OnAdInGameRedirectTo);
    OLCB_AdsManager_Register_OnAdHasResumedUserMusic(&AdsCallbacks::OnAdHasResumedUserMusic);
    OLCB_AdsManager_Register_OnMRAIDBannerWillExpand(&AdsCallbacks::OnMRAIDBannerWillExpand);
    OLCB_AdsManager_Register_OnAdWillPauseUserMusic(&AdsCallbacks::OnAdWillPauseUserMusic);
    OLCB_AdsManager_Register_OnMRAIDBannerWasClosed(&AdsCallbacks::OnMRAIDBannerWasClosed);
}

// Forwarding operations.

AdsManager::AdsResult AdsManager::ShowBanner(NativeText location, int32_t pos_x, int32_t pos_y, AdsAlign anchor) {
    // The anchor travels as its number, so TOP_CENTER is sent as 2. The integer that comes back is
    // cast without a check, so 10 is returned as AD_IS_NOT_READY and an unlisted number keeps its
    // value.
    return AdsResult(OLCB_AdsManager_ShowBanner(std::move(location), pos_x, pos_y, static_cast<int32_t>(anchor)));
}

AdsManager::AdsResult AdsManager::ChangeBannerPosition(int32_t pos_x, int32_t pos_y, AdsAlign anchor) {
    return AdsResult(OLCB_AdsManager_ChangeBannerPosition(pos_x, pos_y, static_cast<int32_t>(anchor)));
}

// Positions and sizes are unsigned here, unlike the signed banner offsets, so a negative value
// passed by a caller would turn into a very large one.
AdsManager::AdsResult AdsManager::ShowNativeAds(NativeText location, uint32_t pos_x, uint32_t pos_y, uint32_t size_x,
                                                uint32_t size_y, int32_t renderWidth, int32_t renderHeight,
                                                NativeText layoutName) {
    return AdsResult(OLCB_AdsManager_ShowNativeAds(std::move(location), pos_x, pos_y, size_x, size_y, renderWidth,
                                                   renderHeight, std::move(layoutName)));
}

AdsManager::AdsResult AdsManager::ChangeNativePosition(uint32_t pos_x, uint32_t pos_y, uint32_t size_x, uint32_t size_y,
                                                       int32_t renderWidth, int32_t renderHeight) {
    return AdsResult(OLCB_AdsManager_ChangeNativePosition(pos_x, pos_y, size_x, size_y, renderWidth, renderHeight));
}

AdsManager::AdsResult AdsManager::ShowInterstitial(NativeText location) {
    return AdsResult(OLCB_AdsManager_ShowInterstitial(std::move(location)));
}

AdsManager::AdsResult AdsManager::ShowIncentivized(NativeText location, bool waitForDelivery) {
    return AdsResult(OLCB_AdsManager_ShowIncentivized(std::move(location), waitForDelivery));
}

AdsManager::AdsResult AdsManager::HideAd(AdType adType) {
    return AdsResult(OLCB_AdsManager_HideAd(static_cast<int32_t>(adType)));
}

// Returns only the result code of the request. The availability status is a separate enum, which
// listeners receive through OnAdCheckAdAvailable.
AdsManager::AdsResult AdsManager::CheckAdAvailable(AdType adType, NativeText location) {
    return AdsResult(OLCB_AdsManager_CheckAdAvailable(static_cast<int32_t>(adType), std::move(location)));
}

void AdsManager::SetGender(Gender gender) { OLCB_AdsManager_SetGender(static_cast<int32_t>(gender)); }

void AdsManager::SetBirthday(int32_t yearOfBirth, int32_t monthOfBirth, int32_t dayOfBirth) {
    OLCB_AdsManager_SetBirthday(yearOfBirth, monthOfBirth, dayOfBirth);
}

// The bool becomes a 32-bit integer already in this forwarder, because the entry point method
// takes the integer form.
void AdsManager::SetCoppa(bool isCoppa) { OLCB_AdsManager_SetCoppa(NativeBool(isCoppa)); }

int32_t AdsManager::DipToPx(int32_t dp) { return OLCB_AdsManager_DipToPx(dp); }

// The references become pointers for the C interface. Nothing on this side fills in the sizes, so
// callers should initialise them and use them only when the result is SUCCESS.
AdsManager::AdsResult AdsManager::GetBannerSize(int32_t& size_x, int32_t& size_y) {
    return AdsResult(OLCB_AdsManager_GetBannerSize(&size_x, &size_y));
}

// Entry points of the native library.

int32_t AdsManager::OLCB_AdsManager_ShowBanner(NativeText location, int32_t pos_x, int32_t pos_y, int32_t anchor) {
    // __func__ supplies the name of the native entry point, so renaming this method would make it
    // ask for a different function. The static is built once, on the first call, and C++ makes
    // that safe when threads race for it. The signature in the template argument must match the
    // library's own, which the compiler cannot check.
    static NativeFunction<int32_t(const char*, int32_t, int32_t, int32_t)> fn(__func__);
    // The first argument is the result to fall back on, so a failed call looks like the library
    // answering LIB_NOT_INITIALIZED itself. The pointer from c_str() comes from the by-value
    // parameter, which lives until this method returns and so outlasts the call.
    return fn.CallOr(static_cast<int32_t>(AdsResult::LIB_NOT_INITIALIZED), location.c_str(), pos_x, pos_y, anchor);
}

int32_t AdsManager::OLCB_AdsManager_ShowNativeAds(NativeText location, uint32_t pos_x, uint32_t pos_y, uint32_t size_x,
                                                  uint32_t size_y, int32_t renderWidth, int32_t renderHeight,
                                                  NativeText layoutName) {
    // Eight parameters, with the location first and the layout name last. The order in this list
    // has to agree with the arguments passed below, since most of them are 32-bit integers that
    // would convert silently if swapped.
    static NativeFunction<int32_t(const char*, uint32_t, uint32_t, uint32_t, uint32_t, int32_t, int32_t, const char*)>
        fn(__func__);
    return fn.CallOr(static_cast<int32_t>(AdsResult::LIB_NOT_INITIALIZED), location.c_str(), pos_x, pos_y, size_x,
                     size_y, renderWidth, renderHeight, layoutName.c_str());
}

int32_t AdsManager::OLCB_AdsManager_ShowInterstitial(NativeText location) {
    static NativeFunction<int32_t(const char*)> fn(__func__);
    return fn.CallOr(static_cast<int32_t>(AdsResult::LIB_NOT_INITIALIZED), location.c_str());
}

int32_t AdsManager::OLCB_AdsManager_ShowIncentivized(NativeText location, bool waitForDelivery) {
    // The flag is declared as int32_t and not bool, so that both sides agree on its width;
    // NativeBool makes the conversion when the call is made.
    static NativeFunction<int32_t(const char*, int32_t)> fn(__func__);
    return fn.CallOr(static_cast<int32_t>(AdsResult::LIB_NOT_INITIALIZED), location.c_str(),
                     NativeBool(waitForDelivery));
}

int32_t AdsManager::OLCB_AdsManager_HideAd(int32_t adType) {
    static NativeFunction<int32_t(int32_t)> fn(__func__);
    return fn.CallOr(static_cast<int32_t>(AdsResult::LIB_NOT_INITIALIZED), adType);
}

int32_t AdsManager::OLCB_AdsManager_CheckAdAvailable(int32_t adType, NativeText location) {
    // The ad type comes before the location here, the reverse of the methods that put the location
    // first.
    static NativeFunction<int32_t(int32_t, const char*)> fn(__func__);
    return fn.CallOr(static_cast<int32_t>(AdsResult::LIB_NOT_INITIALIZED), adType, location.c_str());
}

int32_t AdsManager::OLCB_AdsManager_GetBannerSize(int32_t* size_x, int32_t* size_y) {
    // The library writes through these two pointers, so they must point to live variables during
    // the call. The returned integer is the result code, not a size.
    static NativeFunction<int32_t(int32_t*, int32_t*)> fn(__func__);
    return fn.CallOr(static_cast<int32_t>(AdsResult::LIB_NOT_INITIALIZED), size_x, size_y);
}

// The registration methods share one pattern: a NativeFunction that takes the callback pointer and
// returns nothing. As Call gives no result to pass on, a caller does not learn from here whether
// the registration was accepted.
void AdsManager::OLCB_AdsManager_Register_OnAdLoaded(Native_OnAdLoaded callback) {
    static NativeFunction<void(Native_OnAdLoaded)> fn(__func__);
    fn.Call(callback);
}

void AdsManager::OLCB_AdsManager_Register_OnAdView(Native_OnAdView callback) {
    static NativeFunction<void(Native_OnAdView)> fn(__func__);
    fn.Call(callback);
}

void AdsManager::OLCB_AdsManager_Register_OnAdError(Native_OnAdError callback) {
    static NativeFunction<void(Native_OnAdError)> fn(__func__);
    fn.Call(callback);
}

void AdsManager::OLCB_AdsManager_Register_OnAdClicked(Native_OnAdClicked callback) {
    static NativeFunction<void(Native_OnAdClicked)> fn(__func__);
    fn.Call(callback);
}

void AdsManager::OLCB_AdsManager_Register_OnAdFinished(Native_OnAdFinished callback) {
    static NativeFunction<void(Native_OnAdFinished)> fn(__func__);
    fn.Call(callback);
}

void AdsManager::OLCB_AdsManager_Register_OnAdRequest(Native_OnAdRequest callback) {
    static NativeFunction<void(Native_OnAdRequest)> fn(__func__);
    fn.Call(callback);
}

void AdsManager::OLCB_AdsManager_Register_OnAdChangeProvider(Native_OnAdChangeProvider callback) {
    static NativeFunction<void(Native_OnAdChangeProvider)> fn(__func__);
    fn.Call(callback);
}

void AdsManager::OLCB_AdsManager_Register_OnAdCheckAdAvailable(Native_OnAdCheckAdAvailable callback) {
    static NativeFunction<void(Native_OnAdCheckAdAvailable)> fn(__func__);
    fn.Call(callback);
}

// The callback type has six parameters, and the typedef in the header is the only description of
// them on this side. A change there must be matched in AdsCallbacks, which the compiler checks,
// and in the library, which it does not.
void AdsManager::OLCB_AdsManager_Register_OnIncentivizedAdReward(Native_OnIncentivizedAdReward callback) {
    static NativeFunction<void(Native_OnIncentivizedAdReward)> fn(__func__);
    fn.Call(callback);
}

void AdsManager::OLCB_AdsManager_Register_OnAdInGameRedirectTo(Native_OnAdInGameRedirectTo callback) {
    static NativeFunction<void(Native_OnAdInGameRedirectTo)> fn(__func__);
    fn.Call(callback);
}

void AdsManager::OLCB_AdsManager_Register_OnAdHasResumedUserMusic(Native_OnAdHasResumedUserMusic callback) {
    static NativeFunction<void(Native_OnAdHasResumedUserMusic)> fn(__func__);
    fn.Call(callback);
}

void AdsManager::OLCB_AdsManager_Register_OnMRAIDBannerWillExpand(Native_OnMRAIDBannerWillExpand callback) {
    static NativeFunction<void(Native_OnMRAIDBannerWillExpand)> fn(__func__);
    fn.Call(callback);
}

void AdsManager::OLCB_AdsManager_Register_OnAdWillPauseUserMusic(Native_OnAdWillPauseUserMusic callback) {
    static NativeFunction<void(Native_OnAdWillPauseUserMusic)> fn(__func__);
    fn.Call(callback);
}

void AdsManager::OLCB_AdsManager_Register_OnMRAIDBannerWasClosed(Native_OnMRAIDBannerWasClosed callback) {
    static NativeFunction<void(Native_OnMRAIDBannerWasClosed)> fn(__func__);
    fn.Call(callback);
}

int32_t AdsManager::OLCB_AdsManager_ChangeBannerPosition(int32_t pos_x, int32_t pos_y, int32_t anchor) {
    static NativeFunction<int32_t(int32_t, int32_t, int32_t)> fn(__func__);
    return fn.CallOr(static_cast<int32_t>(AdsResult::LIB_NOT_INITIALIZED), pos_x, pos_y, anchor);
}

// Takes no location and no layout name, only the new geometry.
int32_t AdsManager::OLCB_AdsManager_ChangeNativePosition(uint32_t pos_x, uint32_t pos_y, uint32_t size_x,
                                                         uint32_t size_y, int32_t renderWidth, int32_t renderHeight) {
    static NativeFunction<int32_t(uint32_t, uint32_t, uint32_t, uint32_t, int32_t, int32_t)> fn(__func__);
    return fn.CallOr(static_cast<int32_t>(AdsResult::LIB_NOT_INITIALIZED), pos_x, pos_y, size_x, size_y, renderWidth,
                     renderHeight);
}

void AdsManager::OLCB_AdsManager_SetGender(int32_t gender) {
    static NativeFunction<void(int32_t)> fn(__func__);
    fn.Call(gender);
}

// The three numbers are passed on unchecked, in the order year, month, day.
void AdsManager::OLCB_AdsManager_SetBirthday(int32_t yearOfBirth, int32_t monthOfBirth, int32_t dayOfBirth) {
    static NativeFunction<void(int32_t, int32_t, int32_t)> fn(__func__);
    fn.Call(yearOfBirth, monthOfBirth, dayOfBirth);
}

void AdsManager::OLCB_AdsManager_SetCoppa(int32_t isCoppa) {
    static NativeFunction<void(int32_t)> fn(__func__);
    fn.Call(isCoppa);
}

// The result is a length, so an AdsResult code would be mistaken for one. The fallback is the
// input itself: 50 dp then gives 50 pixels, a scale of one to one, and layout code can carry on
// with a usable number.
int32_t AdsManager::OLCB_AdsManager_DipToPx(int32_t dp) {
    static NativeFunction<int32_t(int32_t)> fn(__func__);
    return fn.CallOr(dp, dp);
}
