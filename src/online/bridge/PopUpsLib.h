/*
 * Declares the static pop-up interface: a layout type that turns itself into JSON, result codes,
 * and two layers of methods. The upper layer takes typed positions and remembers callbacks, then
 * calls the OLCB_ layer, which takes JSON text and raw pointers. Registering through the OLCB_
 * layer directly leaves the remembered callbacks unchanged.
 */
#pragma once

#include <cstdint>
#include <string>

#include "online/bridge/NativeText.h"

// Pop-ups. Nothing in the game uses them.
class PopUpsLib {
public:
    PopUpsLib() = delete;

    using CallbackDelegate_Redirect = void (*)(const char* message);
    using CallbackDelegate_PopUpClosed = void (*)(int32_t isAnimated);
    using CallbackDelegate_PopUpShown = void (*)(int32_t isAnimated);

    // The methods return plain int32_t, so a result has to be cast before it is compared with
    // these. The entry points' fallback, -1, has the same number as E_UNDEFINED.
    enum class PopUpsError : int32_t {
        E_UNDEFINED = -1,
        E_SUCCESSFUL = 0,
        E_FILE_NOT_VALID = 1,
        E_FILE_DOWNLONDING = 2,
        E_FILE_DOWNLOND_FAILED = 3,
        E_BRIDGE_CLASS_NEVER_INIT = 4,
        E_UNZIP_FAILED = 5,
        E_FAILED_TO_CREATE_WEBVIEW = 6,
        E_POPUP_ALREADY_DISPLAYED = 7
    };

    // A default position is all zeros with both aspect flags off, and ToJson sends those values
    // rather than leaving the keys out.
    struct PopUpPosition {
        float left = 0, leftOffset = 0, right = 0, rightOffset = 0, top = 0, topOffset = 0, bottom = 0,
              bottomOffset = 0, aspectRatio = 0;
        bool keepAspectRatioWidth = false;
        bool keepAspectRatioHeight = false;
        std::string ToJson() const;
    };

    // Entry points of the native library.
    static int32_t OLCB_PopUpsSetDefaultLayout(NativeText jsonPopUpPosition);
    static int32_t OLCB_PopUpsSetDefaultAnimatedLayout(NativeText jsonPopUpPosition);
    static int32_t OLCB_PopUpsShowPopUpsView(NativeText url, NativeText crmData);
    static int32_t OLCB_PopUps_SetOnRedirectCallback(CallbackDelegate_Redirect callback);
    static int32_t OLCB_PopUps_SetOnPopUpClosedCallback(CallbackDelegate_PopUpClosed callback);
    static int32_t OLCB_PopUps_SetOnPopUpShownCallback(CallbackDelegate_PopUpShown callback);

    static int32_t RegisterOnPopUpRedirectCallback(CallbackDelegate_Redirect callback);
    static int32_t RegisterOnPopUpClosedCallback(CallbackDelegate_PopUpClosed callback);
    static int32_t RegisterOnPopUpShownCallback(CallbackDelegate_PopUpShown callback);
    static int32_t SetDefaultLayout(const PopUpPosition& position);
    static int32_t SetDefaulAnimatedtLayout(const PopUpPosition& position);
    static int32_t ShowPopUpsView(NativeText assetID, NativeText crmData);

private:
    // Each holds the pointer last given to its Register method and is null before that. Being
    // inline, it is one shared copy for all source files that include this header.
    static inline CallbackDelegate_Redirect s_redirectCallback = nullptr;
    static inline CallbackDelegate_PopUpClosed s_closedCallback = nullptr;
    static inline CallbackDelegate_PopUpShown s_shownCallback = nullptr;
};
