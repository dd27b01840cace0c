/*
 * Sends pop-up layouts, display requests and callbacks to the native library. A layout travels
 * from PopUpPosition through ToJson to an entry point as text, while a callback is first stored in
 * a static member and then handed over. Apart from ToJson, the methods return the library's
 * int32_t code, with -1 as the fallback.
 */
#include "online/bridge/PopUpsLib.h"

#include <nlohmann/json.hpp>
#include "online/bridge/NativeFunction.h"

int32_t PopUpsLib::OLCB_PopUpsSetDefaultLayout(NativeText jsonPopUpPosition) {
    static NativeFunction<int32_t(const char*)> fn(__func__);
    return fn.CallOr(-1, jsonPopUpPosition.c_str());
}

int32_t PopUpsLib::OLCB_PopUpsSetDefaultAnimatedLayout(NativeText jsonPopUpPosition) {
    static NativeFunction<int32_t(const char*)> fn(__func__);
    return fn.CallOr(-1, jsonPopUpPosition.c_str());
}

int32_t PopUpsLib::OLCB_PopUpsShowPopUpsView(NativeText url, NativeText crmData) {
    static NativeFunction<int32_t(const char*, const char*)> fn(__func__);
    return fn.CallOr(-1, url.c_str(), crmData.c_str());
}

int32_t PopUpsLib::OLCB_PopUps_SetOnRedirectCallback(CallbackDelegate_Redirect callback) {
    static NativeFunction<int32_t(CallbackDelegate_Redirect)> fn(__func__);
    return fn.CallOr(-1, callback);
}

int32_t PopUpsLib::OLCB_PopUps_SetOnPopUpClosedCallback(CallbackDelegate_PopUpClosed callback) {
    static NativeFunction<int32_t(CallbackDelegate_PopUpClosed)> fn(__func__);
    return fn.CallOr(-1, callback);
}

int32_t PopUpsLib::OLCB_PopUps_SetOnPopUpShownCallback(CallbackDelegate_PopUpShown callback) {
    static NativeFunction<int32_t(CallbackDelegate_PopUpShown)> fn(__func__);
    return fn.CallOr(-1, callback);
}

std::string PopUpsLib::PopUpPosition::ToJson() const {
    // ordered_json keeps the keys in the order written here, where the plain json type would sort
    // them. Fields are written even at their defaults, and a new field in PopUpPosition needs its
    // own pair here to be sent. Floats are widened to double, so an offset of 0.1f is printed as
    // 0.10000000149011612.
    nlohmann::ordered_json j{{"left", left},
                             {"leftOffset", leftOffset},
                             {"right", right},
                             {"rightOffset", rightOffset},
                             {"top", top},
                             {"topOffset", topOffset},
                             {"bottom", bottom},
                             {"bottomOffset", bottomOffset},
                             {"aspectRatio", aspectRatio},
                             {"keepAspectRatioWidth", keepAspectRatioWidth},
                             {"keepAspectRatioHeight", keepAspectRatioHeight}};
    return j.dump();
}

int32_t PopUpsLib::RegisterOnPopUpRedirectCallback(CallbackDelegate_Redirect callback) {
    // The member is set before the library is told, so it keeps the new pointer whatever code the
    // call returns. Passing null clears the member and hands null to the library as well.
    s_redirectCallback = callback;
    return OLCB_PopUps_SetOnRedirectCallback(callback);
}

int32_t PopUpsLib::RegisterOnPopUpClosedCallback(CallbackDelegate_PopUpClosed callback) {
    s_closedCallback = callback;
    return OLCB_PopUps_SetOnPopUpClosedCallback(callback);
}

int32_t PopUpsLib::RegisterOnPopUpShownCallback(CallbackDelegate_PopUpShown callback) {
    s_shownCallback = callback;
    return OLCB_PopUps_SetOnPopUpShownCallback(callback);
}

int32_t PopUpsLib::SetDefaultLayout(const PopUpPosition& position) {
    // The temporary JSON string lives until the end of this statement, which covers the whole
    // native call.
    return OLCB_PopUpsSetDefaultLayout(position.ToJson());
}

int32_t PopUpsLib::SetDefaulAnimatedtLayout(const PopUpPosition& position) {
    return OLCB_PopUpsSetDefaultAnimatedLayout(position.ToJson());
}

int32_t PopUpsLib::ShowPopUpsView(NativeText assetID, NativeText crmData) {
    // assetID becomes the url argument of the entry point. Both texts are by-value parameters not
    // used again here, so they can be moved.
    return OLCB_PopUpsShowPopUpsView(std::move(assetID), std::move(crmData));
}
