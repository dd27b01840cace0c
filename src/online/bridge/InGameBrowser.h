#pragma once

#include <cstdint>
#include <string>

#include "online/bridge/NativeText.h"

// The in-game browser: legal pages, customer care, store pages and links.
class InGameBrowser {
public:
    InGameBrowser() = delete;

    // Entry points of the native library.
    static void OLCB_ShowPrivacyPolicy();
    static void OLCB_ShowEULA();
    static void OLCB_ShowTermsOfUse();
    static void OLCB_ShowCustomerCare();
    static void OLCB_IGBOpenURL(NativeText url, bool useExternalBrowser);
    static void OLCB_ShowGameReview(bool useExternalBrowser);
    static void OLCB_ShowGameUpdateVersion(bool useExternalBrowser);
    static void OLCB_ShowFacebookPage(bool useExternalBrowser);
};
