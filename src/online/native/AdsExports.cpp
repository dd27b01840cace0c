// Advertising: the ad calls, the fourteen ad callbacks and the ad module's orientation callbacks.

#include "online/native/AdInventory.h"
#include "online/native/StandIn.h"

using standin::AdInventory;
using standin::Callbacks;
using standin::Library;

namespace {
Library& L() { return Library::Instance(); }
// A scripted refusal of every ad call, before the inventory is asked.
int AdsResult() { return L().ScriptInt("adsResult", 0); }
// Null becomes an empty text, which Show and CheckAvailable answer with their empty-location code.
std::string Text(const char* text) { return text ? text : ""; }
AdInventory& Ads() { return AdInventory::Instance(); }
}  // namespace

// The call is recorded first, so the journal has it even when it is refused. A nonzero scripted
// result then returns before the inventory is touched: no slot changes and no callback follows.
// Position and anchor are only recorded.
OLCB_EXPORT int OLCB_AdsManager_ShowBanner(const char* location, int pos_x, int pos_y, int anchor) {
    L().Record(__func__, location, pos_x, pos_y, anchor);
    if (const int refused = AdsResult()) return refused;
    return Ads().Show(AdInventory::BANNER, Text(location));
}

// Only the location affects the ad; position, sizes and layout go to the journal.
OLCB_EXPORT int OLCB_AdsManager_ShowNativeAds(const char* location, unsigned pos_x, unsigned pos_y, unsigned size_x,
                                              unsigned size_y, int renderWidth, int renderHeight,
                                              const char* layoutName) {
    L().Record(__func__, location, pos_x, pos_y, size_x, size_y, renderWidth, renderHeight, layoutName);
    if (const int refused = AdsResult()) return refused;
    return Ads().Show(AdInventory::NATIVE, Text(location));
}

// Shares its busy check with the incentivised kind, so it is refused while either of the two is
// loading or up.
OLCB_EXPORT int OLCB_AdsManager_ShowInterstitial(const char* location) {
    L().Record(__func__, location);
    if (const int refused = AdsResult()) return refused;
    return Ads().Show(AdInventory::INTERSTITIAL, Text(location));
}

// waitForDelivery is only recorded. When the reward arrives depends on rewardAfterFinish and
// rewardDelayMs of the location.
OLCB_EXPORT int OLCB_AdsManager_ShowIncentivized(const char* location, int waitForDelivery) {
    L().Record(__func__, location, waitForDelivery);
    if (const int refused = AdsResult()) return refused;
    return Ads().Show(AdInventory::INCENTIVISED, Text(location));
}

// A scripted refusal applies to hiding too, so an ad already up stays up. The type is passed on
// unchecked, because Hide rejects values out of range.
OLCB_EXPORT int OLCB_AdsManager_HideAd(int adType) {
    L().Record(__func__, adType);
    if (const int refused = AdsResult()) return refused;
    return Ads().Hide(adType);
}

// The return value says only whether the question was taken; the availability itself comes later
// through the OnAdCheckAdAvailable callback.
OLCB_EXPORT int OLCB_AdsManager_CheckAdAvailable(int adType, const char* location) {
    L().Record(__func__, adType, location);
    if (const int refused = AdsResult()) return refused;
    return Ads().CheckAvailable(adType, Text(location));
}

// Not subject to the scripted refusal. Each pointer may be null on its own, and the same two
// script values serve OLCB_VXAds_GetBannerSize.
OLCB_EXPORT int OLCB_AdsManager_GetBannerSize(int* size_x, int* size_y) {
    L().Record(__func__, size_x, size_y);
    if (size_x) *size_x = L().ScriptInt("bannerWidth", 0);
    if (size_y) *size_y = L().ScriptInt("bannerHeight", 0);
    return 0;
}

// Makes one exported registration function per callback. The parameter type is taken from the slot
// itself, so the two cannot drift apart, and __func__ records the full generated name, such as
// OLCB_AdsManager_Register_OnAdLoaded.
#define STANDIN_AD_REGISTRATION(NAME, SLOT)                                          \
    OLCB_EXPORT void OLCB_AdsManager_Register_##NAME(decltype(Callbacks::SLOT) cb) { \
        L().Record(__func__, cb);                                                    \
        L().SetCallback(&Callbacks::SLOT, cb);                                       \
    }

// The first argument becomes part of an exported symbol, so renaming it changes the library's
// interface; the second must name a member of Callbacks.
STANDIN_AD_REGISTRATION(OnAdLoaded, onAdLoaded)
STANDIN_AD_REGISTRATION(OnAdView, onAdView)
STANDIN_AD_REGISTRATION(OnAdError, onAdError)
STANDIN_AD_REGISTRATION(OnAdClicked, onAdClicked)
STANDIN_AD_REGISTRATION(OnAdFinished, onAdFinished)
STANDIN_AD_REGISTRATION(OnAdRequest, onAdRequest)
STANDIN_AD_REGISTRATION(OnAdChangeProvider, onAdChangeProvider)
STANDIN_AD_REGISTRATION(OnAdCheckAdAvailable, onAdCheckAdAvailable)
STANDIN_AD_REGISTRATION(OnIncentivizedAdReward, onIncentivizedAdReward)
STANDIN_AD_REGISTRATION(OnAdInGameRedirectTo, onAdInGameRedirectTo)
STANDIN_AD_REGISTRATION(OnAdHasResumedUserMusic, onAdHasResumedUserMusic)
STANDIN_AD_REGISTRATION(OnMRAIDBannerWillExpand, onMRAIDBannerWillExpand)
STANDIN_AD_REGISTRATION(OnAdWillPauseUserMusic, onAdWillPauseUserMusic)
STANDIN_AD_REGISTRATION(OnMRAIDBannerWasClosed, onMRAIDBannerWasClosed)

OLCB_EXPORT int OLCB_AdsManager_ChangeBannerPosition(int pos_x, int pos_y, int anchor) {
    L().Record(__func__, pos_x, pos_y, anchor);
    // The inventory is not asked, so the result is the same whether or not a banner is up.
    return AdsResult();
}

OLCB_EXPORT int OLCB_AdsManager_ChangeNativePosition(unsigned pos_x, unsigned pos_y, unsigned size_x, unsigned size_y,
                                                     int renderWidth, int renderHeight) {
    L().Record(__func__, pos_x, pos_y, size_x, size_y, renderWidth, renderHeight);
    return AdsResult();
}

OLCB_EXPORT void OLCB_AdsManager_SetGender(int gender) { L().Record(__func__, gender); }

OLCB_EXPORT void OLCB_AdsManager_SetBirthday(int yearOfBirth, int monthOfBirth, int dayOfBirth) {
    L().Record(__func__, yearOfBirth, monthOfBirth, dayOfBirth);
}

OLCB_EXPORT void OLCB_AdsManager_SetCoppa(int isCoppa) { L().Record(__func__, isCoppa); }

// Converts one to one: 50 in gives 50 out.
OLCB_EXPORT int OLCB_AdsManager_DipToPx(int dp) {
    L().Record(__func__, dp);
    return dp;
}

// Leaves the inventory alone, so a back press does not close an ad that is on screen.
OLCB_EXPORT int OLCB_VXAds_OnBackPressed() {
    L().Record(__func__);
    return 0;
}

// The scripted size is returned unscaled; the render size is only recorded.
OLCB_EXPORT void OLCB_VXAds_GetBannerSize(int* width, int* height, int renderWidth, int renderHeight) {
    L().Record(__func__, width, height, renderWidth, renderHeight);
    if (width) *width = L().ScriptInt("bannerWidth", 0);
    if (height) *height = L().ScriptInt("bannerHeight", 0);
}

OLCB_EXPORT void OLCB_VXAds_SetGameLanguage(const char* language) { L().Record(__func__, language); }

// Written out by hand, as its exported name lacks the prefix that the registration macro adds.
OLCB_EXPORT void VXAds_Pravo_Set_Callback_LockOrientation(standin::IntCallback callback) {
    L().Record(__func__, callback);
    L().SetCallback(&Callbacks::lockOrientation, callback);
}

OLCB_EXPORT void VXAds_Pravo_Set_Callback_RestoreOrientation(standin::VoidCallback callback) {
    L().Record(__func__, callback);
    L().SetCallback(&Callbacks::restoreOrientation, callback);
}

// Answers 0 whatever ad is up.
OLCB_EXPORT int OLCB_VXAds_IsBannerMRAIDExpanded() {
    L().Record(__func__);
    return 0;
}

OLCB_EXPORT void OLCB_VXAds_OnControllerEvent(unsigned controllerEvent, double value) {
    L().Record(__func__, controllerEvent, value);
}

// Gives the same 0 for each ad type, and does not check the type's range.
OLCB_EXPORT int OLCB_VXAds_GetQueryTimeout(unsigned adType) {
    L().Record(__func__, adType);
    return 0;
}
