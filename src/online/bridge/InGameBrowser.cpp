/*
 * Opens the library's pages by forwarding each call to the native function of the same name. These
 * methods return nothing, so an unreachable library or function shows only in the error log and
 * the caller simply carries on.
 */
#include "online/bridge/InGameBrowser.h"

#include "online/bridge/NativeFunction.h"

void InGameBrowser::OLCB_ShowPrivacyPolicy() {
    static NativeFunction<void()> fn(__func__);
    fn.Call();
}

void InGameBrowser::OLCB_ShowEULA() {
    static NativeFunction<void()> fn(__func__);
    fn.Call();
}

void InGameBrowser::OLCB_ShowTermsOfUse() {
    static NativeFunction<void()> fn(__func__);
    fn.Call();
}

void InGameBrowser::OLCB_ShowCustomerCare() {
    static NativeFunction<void()> fn(__func__);
    fn.Call();
}

// The native flag is declared as int32_t, so the bool goes through NativeBool; declaring it as
// bool here would change the argument type of the call.
void InGameBrowser::OLCB_IGBOpenURL(NativeText url, bool useExternalBrowser) {
    static NativeFunction<void(const char*, int32_t)> fn(__func__);
    fn.Call(url.c_str(), NativeBool(useExternalBrowser));
}

void InGameBrowser::OLCB_ShowGameReview(bool useExternalBrowser) {
    static NativeFunction<void(int32_t)> fn(__func__);
    fn.Call(NativeBool(useExternalBrowser));
}

void InGameBrowser::OLCB_ShowGameUpdateVersion(bool useExternalBrowser) {
    static NativeFunction<void(int32_t)> fn(__func__);
    fn.Call(NativeBool(useExternalBrowser));
}

void InGameBrowser::OLCB_ShowFacebookPage(bool useExternalBrowser) {
    static NativeFunction<void(int32_t)> fn(__func__);
    fn.Call(NativeBool(useExternalBrowser));
}
