/*
 * Links the game and the ad library in both directions. Outgoing wrappers turn references, enums
 * and integer flags into the plain types of the matching OLCB_ entry point. Incoming orientation
 * requests arrive through the two function pointers handed over by RegisterCallbacks, and both end
 * in SetOrientation, which shares one helper between them.
 */
#include "online/bridge/VXAds.h"

#include "online/bridge/NativeFunction.h"

void VXAds::RegisterCallbacks() {
    VXAds_Pravo_Set_Callback_LockOrientation(&VXAds::LockOrientation);
    VXAds_Pravo_Set_Callback_RestoreOrientation(&VXAds::RestoreOrientation);
}

void VXAds::LockOrientation(int32_t value) {
    using Orientation = OnlineLibsOrientationHelper::Orientation;
    // Only 0, 1 and 2 are cast. Anything else, such as 7 or -1, becomes None, so an unlisted
    // number does not reach the helper.
    const bool known = value == 0 || value == 1 || value == 2;
    SetOrientation(known ? static_cast<Orientation>(value) : Orientation::None);
}

void VXAds::RestoreOrientation() { SetOrientation(OnlineLibsOrientationHelper::Orientation::None); }

void VXAds::SetOrientation(OnlineLibsOrientationHelper::Orientation orientation) {
    // The first request takes the snapshot that every later restore returns to.
    if (!m_orientationHelper) m_orientationHelper = std::make_unique<OnlineLibsOrientationHelper>();
    // None takes the same path as a lock, so a restore that arrives first also creates the helper.
    m_orientationHelper->LockOrientation(orientation);
}

void VXAds::ResetForTests() { m_orientationHelper.reset(); }

bool VXAds::OnBackPressed() { return OLCB_VXAds_OnBackPressed() != 0; }

bool VXAds::IsBannerMRAIDExpanded() { return OLCB_VXAds_IsBannerMRAIDExpanded() != 0; }

void VXAds::OnControllerEvent(ControllerEvent controllerEvent, double value) {
    OLCB_VXAds_OnControllerEvent(static_cast<uint32_t>(controllerEvent), value);
}

void VXAds::GetBannerSize(int32_t& width, int32_t& height, int32_t renderWidth, int32_t renderHeight) {
    // Neither output is set here, so the caller's starting values stay if the call writes nothing.
    OLCB_VXAds_GetBannerSize(&width, &height, renderWidth, renderHeight);
}

// FULLSCREEN goes out as 1. A result of 0 can also be the fallback given to CallOr.
int32_t VXAds::GetQueryTimeout(AdType adType) { return OLCB_VXAds_GetQueryTimeout(static_cast<uint32_t>(adType)); }

void VXAds::SetGameLanguage(NativeText language) { OLCB_VXAds_SetGameLanguage(std::move(language)); }

// Entry points of the native library.

int32_t VXAds::OLCB_VXAds_OnBackPressed() {
    // __func__ is the bare method name without the class, so renaming the method changes the name
    // given to NativeFunction.
    static NativeFunction<int32_t()> fn(__func__);
    return fn.CallOr(0);
}

void VXAds::OLCB_VXAds_GetBannerSize(int32_t* width, int32_t* height, int32_t renderWidth, int32_t renderHeight) {
    static NativeFunction<void(int32_t*, int32_t*, int32_t, int32_t)> fn(__func__);
    fn.Call(width, height, renderWidth, renderHeight);
}

void VXAds::OLCB_VXAds_SetGameLanguage(NativeText language) {
    static NativeFunction<void(const char*)> fn(__func__);
    fn.Call(language.c_str());
}

void VXAds::VXAds_Pravo_Set_Callback_LockOrientation(CallbackDelegate_LockOrientation callback) {
    static NativeFunction<void(CallbackDelegate_LockOrientation)> fn(__func__);
    fn.Call(callback);
}

void VXAds::VXAds_Pravo_Set_Callback_RestoreOrientation(CallbackDelegate_RestoreOrientation callback) {
    static NativeFunction<void(CallbackDelegate_RestoreOrientation)> fn(__func__);
    fn.Call(callback);
}

int32_t VXAds::OLCB_VXAds_IsBannerMRAIDExpanded() {
    static NativeFunction<int32_t()> fn(__func__);
    return fn.CallOr(0);
}

void VXAds::OLCB_VXAds_OnControllerEvent(uint32_t controllerEvent, double value) {
    static NativeFunction<void(uint32_t, double)> fn(__func__);
    fn.Call(controllerEvent, value);
}

int32_t VXAds::OLCB_VXAds_GetQueryTimeout(uint32_t adType) {
    static NativeFunction<int32_t(uint32_t)> fn(__func__);
    return fn.CallOr(0, adType);
}
