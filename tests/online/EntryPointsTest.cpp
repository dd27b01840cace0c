// A call through each of the bridge's classes reaches the library under its own name with the arguments as the
// library sees them: texts as UTF-8 (null when absent), flags as 1 or 0, unsigned values unchanged.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "StandInFixture.h"
#include "online/bridge/CRM.h"
#include "online/bridge/Chat.h"
#include "online/bridge/CustomerCare.h"
#include "online/bridge/IAPManager.h"
#include "online/bridge/IGP.h"
#include "online/bridge/InGameBrowser.h"
#include "online/bridge/NativeFunction.h"
#include "online/bridge/OfflineStore.h"
#include "online/bridge/OnlineLibsUtils.h"
#include "online/bridge/Orrin.h"
#include "online/bridge/PopUpsLib.h"
#include "online/bridge/QeLib.h"
#include "online/bridge/SNS.h"
#include "online/bridge/SaveGameManager.h"
#include "online/bridge/TemborManager.h"
#include "online/bridge/TrelmManager.h"
#include "online/bridge/VXSocialManager.h"

using online_test::OnlineTest;
using online_test::StandIn;
using nlohmann::json;

namespace {

void OnResponseText(int32_t, const char*) {}
void OnUserMusic(int32_t) {}

// One row of the table: call goes through the bridge, function is the library name it must reach,
// and args is the JSON array of arguments in order. declaringClass only labels a failure.
struct EntryCase {
    const char* declaringClass;
    std::function<void()> call;
    const char* function;
    json args;
};

}  // namespace

TEST_F(OnlineTest, EachClassReachesTheLibraryWithItsArguments) {
    // Braces with values make a JSON array, but empty braces would make null, so a call without
    // arguments expects json::array(). Enums are expected as their numbers, such as 3 for
    // BOTTOM_CENTER and 19 for BUTTON_BACK. An absent text arrives as null while an empty one
    // stays empty, and a null callback arrives as null too. The age 4000000000 lies above the
    // signed 32-bit limit of 2147483647; passed as signed it would show as -294967296.
    // GetServiceURL and GetOfflineStoreData ask the library for a size, so their rows look for the
    // size function.
    const std::vector<EntryCase> cases = {
        {"OnlineLibsCBridge", [] { OnlineLibsCBridge::OLCB_SetGameLanguage("vi"); }, "OLCB_SetGameLanguage", {"vi"}},
        {"OnlineLibsCBridge",
         [] { OnlineLibsCBridge::OLCB_NativeShare("Tôi chạy 1200 m", nullptr, "u", "", "text/plain", true, "Pick"); },
         "OLCB_NativeShare",
         json::parse(R"(["Tôi chạy 1200 m", null, "u", "", "text/plain", 1, "Pick"])")},
        {"OnlineLibsCBridge", [] { OnlineLibsCBridge::OLCB_RegisterUserMusicStatusChanged(&OnUserMusic); },
         "OLCB_RegisterUserMusicStatusChanged", {"<callback>"}},
        {"AdsManager",
         [] { AdsManager::ShowBanner("main_menu", 10, -4, AdsManager::AdsAlign::BOTTOM_CENTER); },
         "OLCB_AdsManager_ShowBanner", {"main_menu", 10, -4, 3}},
        {"AdsManager",
         [] { AdsManager::ShowNativeAds("result", 1, 2, 300, 250, -1, 720, "layout_a"); },
         "OLCB_AdsManager_ShowNativeAds", {"result", 1, 2, 300, 250, -1, 720, "layout_a"}},
        {"AdsManager", [] { AdsManager::ShowIncentivized("enter_section_revive_popup", false); },
         "OLCB_AdsManager_ShowIncentivized", {"enter_section_revive_popup", 0}},
        {"AdsManager", [] { AdsManager::SetCoppa(true); }, "OLCB_AdsManager_SetCoppa", {1}},
        {"VXAds", [] { VXAds::OnControllerEvent(VXAds::ControllerEvent::BUTTON_BACK, 0.5); },
         "OLCB_VXAds_OnControllerEvent", {19, 0.5}},
        {"VXAds", [] { VXAds::GetQueryTimeout(VXAds::AdType::FULLSCREEN); }, "OLCB_VXAds_GetQueryTimeout", {1}},
        {"TemborManager", [] { TemborManager::OLCB_TemborQuickJoin("f", "c", "Zoë", nullptr, true); },
         "OLCB_TemborQuickJoin", json::parse(R"(["f", "c", "Zoë", null, 1])")},
        {"QeLib", [] { QeLib::OLCB_GetTLEData("tle"); }, "OLCB_GetTLEData", {"tle"}},
        {"Chat", [] { Chat::OLCB_ChatSendMessageInRoom("room", "xin chào"); }, "OLCB_ChatSendMessageInRoom",
         {"room", "xin chào"}},
        {"CRM", [] { CRM::OLCB_CrmTriggerPointcut("enter_section", "a", "1", "", "", "", ""); },
         "OLCB_CrmTriggerPointcut", {"enter_section", "a", "1", "", "", "", ""}},
        {"CRM", [] { CRM::LaunchPopUp("promo"); }, "OLCB_CrmLaunchPopUp", {"promo"}},
        {"Orrin",
         [] { Orrin::OLCB_GetLeaderboard(1, "best", true, 0, 50, false, 10, true, &OnResponseText); },
         "OLCB_GetLeaderboard", {1, "best", 1, 0, 50, 0, 10, 1, "<callback>"}},
        {"Orrin", [] { Orrin::OLCB_SetUserAge(4000000000u, true, nullptr); }, "OLCB_SetUserAge",
         json::parse("[4000000000, 1, null]")},
        {"Orrin", [] { Orrin::GetServiceURL("lumisk"); }, "OLCB_GetServiceURLBufferSize", {"lumisk"}},
        {"TrelmManager", [] { TrelmManager::OLCB_AddTrackingEvent(R"({"type":1,"data":{}})"); },
         "OLCB_AddTrackingEvent", {R"({"type":1,"data":{}})"}},
        {"VXSocialManager", [] { VXSocialManager::OLCB_VXSocialLogin(static_cast<int32_t>(SNS::Facebook)); },
         "OLCB_VXSocialLogin", {1}},
        {"VXSocialManager", [] { VXSocialManager::OLCB_VXSocialChangeAchievement(2, "ach_run", 75); },
         "OLCB_VXSocialChangeAchievement", {2, "ach_run", 75}},
        {"VXSocialManager", [] { VXSocialManager::RegisterGameCenterLoginChangedCallback(nullptr); },
         "OLCB_RegisterGCLoginChangedCallback", {nullptr}},
        {"IAPManager", [] { IAPManager::OLCB_IAPBuy("medal_pack_1"); }, "OLCB_IAPBuy", {"medal_pack_1"}},
        {"IGP", [] { IGP::OLCB_LaunchIGP(); }, "OLCB_LaunchIGP", json::array()},
        {"InGameBrowser", [] { InGameBrowser::OLCB_IGBOpenURL("http://127.0.0.1/x", false); }, "OLCB_IGBOpenURL",
         {"http://127.0.0.1/x", 0}},
        {"OfflineStore", [] { OfflineStore::GetOfflineStoreData(); }, "OLCB_ComputeAndGetOfflineStoreDataSize",
         json::array()},
        {"CustomerCare", [] { CustomerCare::GetCustomerCareLink(true); }, "OLCB_GetCustomerCareLink",
         {1, "<buffer>"}},
        {"PopUpsLib", [] { PopUpsLib::ShowPopUpsView("asset", nullptr); }, "OLCB_PopUpsShowPopUpsView",
         json::parse(R"(["asset", null])")},
        {"SaveGameManager", [] { SaveGameManager::OLCB_SaveGame("slot", "k=v", 3); }, "OLCB_SaveGame",
         {"slot", "k=v", 3}},
        {"OnlineLibsUtils", [] { OnlineLibsUtils::OLCB_CancelAllLocalNotifications(); },
         "OLCB_CancelAllLocalNotifications", json::array()},
        {"OnlineLibsUtils::DeviceInfo", [] { OnlineLibsUtils::DeviceInfo::GetConnectivityType(); },
         "OLCB_GetConnectivityType", json::array()},
    };

    for (const EntryCase& c : cases) {
        SCOPED_TRACE(std::string(c.declaringClass) + " -> " + c.function);
        // Without this, Last could return an entry left by an earlier row and hide a call that did
        // not arrive.
        StandIn::ClearJournal();
        c.call();
        const json entry = StandIn::Last(c.function);
        // Last gives null for a name not in the journal. The test stops here because reading args
        // from a null value would throw; a mismatch in the arguments below still lets the next
        // rows run.
        ASSERT_FALSE(entry.is_null()) << "the call did not reach the library";
        EXPECT_EQ(entry["args"], c.args);
    }
}

TEST_F(OnlineTest, ResultsComeBackTyped) {
    // The script sets what the library answers. The 1 in loggedIn1 is the number of SNS::Facebook,
    // and ServiceURL:lumisk joins the name of the text with the argument it is asked for.
    ASSERT_TRUE(StandIn::LoadScript(R"({"adsResult": 10, "loggedIn1": 1, "bannerWidth": 320, "bannerHeight": 50,
                                        "texts": {"Credential": "cred-ü", "ServiceURL:lumisk": "http://127.0.0.1/l"}})"));
    // The scripted 10 becomes the enum value AD_IS_NOT_READY. It does not affect GetBannerSize
    // below, which still reports SUCCESS.
    EXPECT_EQ(AdsManager::ShowInterstitial("x"), AdsManager::AdsResult::AD_IS_NOT_READY);
    EXPECT_TRUE(VXSocialManager::OLCB_VXSocialIsLoggedIn(static_cast<int32_t>(SNS::Facebook)));
    // The script has no entry for GameCenter, and an absent entry reads as logged out.
    EXPECT_FALSE(VXSocialManager::OLCB_VXSocialIsLoggedIn(static_cast<int32_t>(SNS::GameCenter)));
    // Starting from 0 shows that 320 and 50 come from the library through the reference
    // parameters.
    int32_t width = 0, height = 0;
    EXPECT_EQ(AdsManager::GetBannerSize(width, height), AdsManager::AdsResult::SUCCESS);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 50);
    // The text has 6 characters but 7 bytes, as ü takes two in UTF-8, so a length counted in
    // characters would cut it.
    EXPECT_EQ(Orrin::OLCB_GetCredential(), "cred-ü");
    EXPECT_EQ(Orrin::GetServiceURL("lumisk"), "http://127.0.0.1/l");
    // A service with no text in the script gives an empty string.
    EXPECT_EQ(Orrin::GetServiceURL("game_portal"), "");
}

TEST_F(OnlineTest, AMissingFunctionFailsOnlyItsOwnCall) {
    // Making a wrapper for an unknown name does no harm by itself; the call logs the failure and
    // returns the fallback it was given. An unusual value such as -7 shows that the result is that
    // fallback and not a default of 0.
    NativeFunction<int32_t()> missing("OLCB_NoSuchFunction");
    EXPECT_EQ(missing.CallOr(-7), -7);
    EXPECT_TRUE(Logged("OLCB_NoSuchFunction failed: the native library has no such function"));

    OnlineLibsCBridge::OLCB_ShowCannotGoBack();
    EXPECT_FALSE(StandIn::Last("OLCB_ShowCannotGoBack").is_null());
}

TEST_F(OnlineTest, WithoutTheLibraryEveryCallFailsWithAClearErrorAndASafeResult) {
    // Points the shared instance at a file that is not there, so that opening the library fails
    // rather than a lookup in it. Each call below then returns its own fallback:
    // LIB_NOT_INITIALIZED for ads, INITIAL for the status and an empty text for the data center.
    NativeLibrary::Instance().SetPath(GROMBLE_BINARY_DIR "/lib/no-such-library.so");
    EXPECT_EQ(AdsManager::ShowIncentivized("x", true), AdsManager::AdsResult::LIB_NOT_INITIALIZED);
    EXPECT_EQ(OnlineLibsCBridge::OLCB_GetStatus(), static_cast<int32_t>(BridgeStatus::INITIAL));
    EXPECT_EQ(Orrin::GetDataCenterID(), "");
    EXPECT_TRUE(Logged("Cannot open the native library OnlineLibsCBridge"));
    EXPECT_TRUE(Logged("OLCB_AdsManager_ShowIncentivized failed: the native library is not loaded"));

    // Pointed back at the library, the calls looked up before are looked up again and work.
    NativeLibrary::Instance().SetPath(online_test::LIBRARY_PATH);
    // This test loads no script, so SUCCESS is what the library answers by default; the fallback
    // would have been LIB_NOT_INITIALIZED, as above.
    EXPECT_EQ(AdsManager::ShowIncentivized("x", true), AdsManager::AdsResult::SUCCESS);
}
