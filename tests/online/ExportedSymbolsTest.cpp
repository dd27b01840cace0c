// The library exports exactly the interface the game was written against: every name, spelled as the game
// spells it (including the odd spellings), and nothing else but the test-control functions.

#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "StandInFixture.h"

namespace {

// Written out by hand from the interface description; deliberately not shared with the code.
const std::set<std::string> EXPECTED = {
    "OLCB_AddTrackingEvent",
    "OLCB_AdsManager_ChangeBannerPosition",
    "OLCB_AdsManager_ChangeNativePosition",
    "OLCB_AdsManager_CheckAdAvailable",
    "OLCB_AdsManager_DipToPx",
    "OLCB_AdsManager_GetBannerSize",
    "OLCB_AdsManager_HideAd",
    "OLCB_AdsManager_Register_OnAdChangeProvider",
    "OLCB_AdsManager_Register_OnAdCheckAdAvailable",
    "OLCB_AdsManager_Register_OnAdClicked",
    "OLCB_AdsManager_Register_OnAdError",
    "OLCB_AdsManager_Register_OnAdFinished",
    "OLCB_AdsManager_Register_OnAdHasResumedUserMusic",
    "OLCB_AdsManager_Register_OnAdInGameRedirectTo",
    "OLCB_AdsManager_Register_OnAdLoaded",
    "OLCB_AdsManager_Register_OnAdRequest",
    "OLCB_AdsManager_Register_OnAdView",
    "OLCB_AdsManager_Register_OnAdWillPauseUserMusic",
    "OLCB_AdsManager_Register_OnIncentivizedAdReward",
    "OLCB_AdsManager_Register_OnMRAIDBannerWasClosed",
    "OLCB_AdsManager_Register_OnMRAIDBannerWillExpand",
    "OLCB_AdsManager_SetBirthday",
    "OLCB_AdsManager_SetCoppa",
    "OLCB_AdsManager_SetGender",
    "OLCB_AdsManager_ShowBanner",
    "OLCB_AdsManager_ShowIncentivized",
    "OLCB_AdsManager_ShowInterstitial",
    "OLCB_AdsManager_ShowNativeAds",
    "OLCB_AskForNotificationPermission",
    "OLCB_BaltusImportFriends",
    "OLCB_CanUseSystemRateGameFunction",
    "OLCB_CancelAllLocalNotifications",
    "OLCB_ChatJoinChannel",
    "OLCB_ChatJoinRoom",
    "OLCB_ChatLeaveChannel",
    "OLCB_ChatLeaveRoom",
    "OLCB_ChatSendMessageInChannel",
    "OLCB_ChatSendMessageInRoom",
    "OLCB_ChatSetNickname",
    "OLCB_ComputeAndGetIAPDataSize",
    "OLCB_ComputeAndGetKwendelFieldSize",
    "OLCB_ComputeAndGetOfflineStoreDataSize",
    "OLCB_CrmLaunchPopUp",
    "OLCB_CrmRefreshConfigs",
    "OLCB_CrmTriggerPointcut",
    "OLCB_EnableConsoleLogs",
    "OLCB_GetAnonymous",
    "OLCB_GetAssetURL",
    "OLCB_GetCloudSaves",
    "OLCB_GetConnectivityType",
    "OLCB_GetCountryCode",
    "OLCB_GetCredential",
    "OLCB_GetCustomerCareLink",
    "OLCB_GetDataCenterID",
    "OLCB_GetDataCenterIDBufferSize",
    "OLCB_GetDeviceLanguage",
    "OLCB_GetDeviceLanguageBufferSize",
    "OLCB_GetDravikConfig",
    "OLCB_GetFacebookUserID",
    "OLCB_GetFacebookUserIDBufferSize",
    "OLCB_GetIAPData",
    "OLCB_GetKwendelField",
    "OLCB_GetLeaderboard",
    "OLCB_GetOfflineStoreData",
    "OLCB_GetServerTimestamp",
    "OLCB_GetServiceURL",
    "OLCB_GetServiceURLBufferSize",
    "OLCB_GetStatus",
    "OLCB_GetTLEData",
    "OLCB_GetVantrixShopDownloadLink",
    "OLCB_GetVantrixShopDownloadLinkBufferSize",
    "OLCB_GetVersionUpdateStatus",
    "OLCB_IAPBuy",
    "OLCB_IGBOpenURL",
    "OLCB_InitializeBridge",
    "OLCB_IsMicrophonePermissionEnabled",
    "OLCB_IsStoragePermissionEnabled",
    "OLCB_IsUserMusicIsPlaying",
    "OLCB_LaunchIGP",
    "OLCB_LoadGame",
    "OLCB_LoadGameFromCloud",
    "OLCB_NativeShare",
    "OLCB_OnDestroy",
    "OLCB_OnInit",
    "OLCB_OnPause",
    "OLCB_OnResume",
    "OLCB_OnUpdate",
    "OLCB_OrrinAuthorize",
    "OLCB_PopUpsSetDefaultAnimatedLayout",
    "OLCB_PopUpsSetDefaultLayout",
    "OLCB_PopUpsShowPopUpsView",
    "OLCB_PopUps_SetOnPopUpClosedCallback",
    "OLCB_PopUps_SetOnPopUpShownCallback",
    "OLCB_PopUps_SetOnRedirectCallback",
    "OLCB_PostLeaderboardEntry",
    "OLCB_RegisterBaltusImportFriendsResultCallback",
    "OLCB_RegisterChatRequestCallback",
    "OLCB_RegisterConfigRefreshedCallback",
    "OLCB_RegisterFbAccessTokenResultCallback",
    "OLCB_RegisterFbLoginChangedCallback",
    "OLCB_RegisterFbLoginOrrinResultCallback",
    "OLCB_RegisterFbPostResultCallback",
    "OLCB_RegisterFbUserAvatarResultCallback",
    "OLCB_RegisterFbUserIdResultCallback",
    "OLCB_RegisterFbUserNameResultCallback",
    "OLCB_RegisterForPushNotifications",
    "OLCB_RegisterGCAccessTokenResultCallback",
    "OLCB_RegisterGCChangeAchievementCallback",
    "OLCB_RegisterGCGetAllAchievementsCallback",
    "OLCB_RegisterGCLoginChangedCallback",
    "OLCB_RegisterGCPostAchievementCallback",
    "OLCB_RegisterGCPostLeaderboardScoreCallback",
    "OLCB_RegisterGCPostResultCallback",
    "OLCB_RegisterGCResetAchievementsCallback",
    "OLCB_RegisterGCShowLeaderboardByIdCallback",
    "OLCB_RegisterGCUserIdResultCallback",
    "OLCB_RegisterGCUserNameResultCallback",
    "OLCB_RegisterGameAPIAccessTokenResultCallback",
    "OLCB_RegisterGameAPIChangeAchievementCallback",
    "OLCB_RegisterGameAPIGetAllAchievementsCallback",
    "OLCB_RegisterGameAPILoginChangedCallback",
    "OLCB_RegisterGameAPIPostAchievementCallback",
    "OLCB_RegisterGameAPIPostLeaderboardScoreCallback",
    "OLCB_RegisterGameAPIPostResultCallback",
    "OLCB_RegisterGameAPIResetAchievementsCallback",
    "OLCB_RegisterGameAPIShowLeaderboardByIdCallback",
    "OLCB_RegisterGameAPIUserAvatarResultCallback",
    "OLCB_RegisterGameAPIUserIdResultCallback",
    "OLCB_RegisterGameAPIUserNameResultCallback",
    "OLCB_RegisterGetCrmConfigCallback",
    "OLCB_RegisterGetGamerIdCallback",
    "OLCB_RegisterLogCallback",
    "OLCB_RegisterOrrinInitCallback",
    "OLCB_RegisterOrrinListDatacentersCallback",
    "OLCB_RegisterReadStreamingAssetCallback",
    "OLCB_RegisterTemborWaitInRoomCallback",
    "OLCB_RegisterTiggerPointcutCallback",
    "OLCB_RegisterTransactionCompletedCallback",
    "OLCB_RegisterUserMusicStatusChanged",
    "OLCB_RequestMicrophonePermission",
    "OLCB_RequestStoragePermission",
    "OLCB_ResetDataCenter",
    "OLCB_RestorePurchases",
    "OLCB_SaveGame",
    "OLCB_SaveGameToCloud",
    "OLCB_SendLocalNotification",
    "OLCB_SetApplicationDataPath",
    "OLCB_SetDataCenter",
    "OLCB_SetGameLanguage",
    "OLCB_SetUserAge",
    "OLCB_SetUserGender",
    "OLCB_ShowCannotGoBack",
    "OLCB_ShowCustomerCare",
    "OLCB_ShowEULA",
    "OLCB_ShowFacebookPage",
    "OLCB_ShowGameReview",
    "OLCB_ShowGameUpdateVersion",
    "OLCB_ShowPrivacyPolicy",
    "OLCB_ShowTermsOfUse",
    "OLCB_TemborLeaveRoom",
    "OLCB_TemborQuickJoin",
    "OLCB_VXAds_GetBannerSize",
    "OLCB_VXAds_GetQueryTimeout",
    "OLCB_VXAds_IsBannerMRAIDExpanded",
    "OLCB_VXAds_OnBackPressed",
    "OLCB_VXAds_OnControllerEvent",
    "OLCB_VXAds_SetGameLanguage",
    "OLCB_VXSocialAccessToken",
    "OLCB_VXSocialChangeAchievement",
    "OLCB_VXSocialFbHideLikeButton",
    "OLCB_VXSocialFbIsLikeButtonVisible",
    "OLCB_VXSocialFbShare",
    "OLCB_VXSocialFbShowLikeButton",
    "OLCB_VXSocialGetAllAchievements",
    "OLCB_VXSocialGetLeaderboards",
    "OLCB_VXSocialIsLoggedIn",
    "OLCB_VXSocialLogin",
    "OLCB_VXSocialLogout",
    "OLCB_VXSocialPostAchievement",
    "OLCB_VXSocialPostLeaderboardScore",
    "OLCB_VXSocialResetAchievements",
    "OLCB_VXSocialShowLeaderboardById",
    "OLCB_VXSocialUserAvatar",
    "OLCB_VXSocialUserId",
    "OLCB_VXSocialUserName",
    "VXAds_Pravo_Set_Callback_LockOrientation",
    "VXAds_Pravo_Set_Callback_RestoreOrientation",
};

// The defined, exported symbols of an ELF64 shared library, from its dynamic symbol table.
std::vector<std::string> ExportedSymbols(const std::string& path) {
    // Opening at the end makes tellg give the file size. A file that cannot be opened leaves the
    // image empty, the read then does nothing and the size check below returns an empty list.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<char> image(in ? static_cast<size_t>(in.tellg()) : 0);
    in.seekg(0);
    in.read(image.data(), static_cast<std::streamsize>(image.size()));
    std::vector<std::string> names;
    if (image.size() < sizeof(Elf64_Ehdr)) return names;
    Elf64_Ehdr header;
    // Copied out of the byte buffer instead of read through a cast pointer, since a char buffer
    // holds no object of this type to point at. The section and symbol records below are copied
    // for the same reason.
    std::memcpy(&header, image.data(), sizeof header);
    // SELFMAG is the length of the magic bytes, so just those are compared. 32-bit files are
    // turned away because their records differ in size and layout from the Elf64 types used here.
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) return names;

    // Returns a copy of one section header. Headers sit e_shentsize bytes apart from e_shoff on:
    // with e_shoff 10000 and a size of 64, index 5 is read from 10320. The index must be below
    // e_shnum.
    auto section = [&](size_t index) {
        Elf64_Shdr s;
        std::memcpy(&s, image.data() + header.e_shoff + index * header.e_shentsize, sizeof s);
        return s;
    };
    for (size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr symbols = section(i);
        // The dynamic symbol table is what the loader works with. The fuller SHT_SYMTAB also holds
        // internal names and is gone from a stripped library.
        if (symbols.sh_type != SHT_DYNSYM) continue;
        // For a symbol table, sh_link is the section index of the string table that holds its
        // names.
        const Elf64_Shdr strings = section(symbols.sh_link);
        // The bound keeps a record that is cut short from being read: with 24-byte records and a
        // size of 100, offsets 0, 24, 48 and 72 are read and 96 is not.
        for (size_t offset = 0; offset + sizeof(Elf64_Sym) <= symbols.sh_size; offset += sizeof(Elf64_Sym)) {
            Elf64_Sym symbol;
            std::memcpy(&symbol, image.data() + symbols.sh_offset + offset, sizeof symbol);
            // The binding is the upper half of st_info: 0x12 gives 1, STB_GLOBAL, and the lower
            // half is the symbol type.
            const int binding = ELF64_ST_BIND(symbol.st_info);
            // Undefined symbols are those the library imports, such as C library functions, not
            // ones it offers. Name offset 0 means no name, as in the reserved first entry.
            if (symbol.st_shndx == SHN_UNDEF || symbol.st_name == 0) continue;
            // Local symbols are not visible from outside. Weak ones are, and C++ inline functions
            // and template instances are commonly emitted as weak, so leaving them out would let
            // such leaks go unnoticed.
            if (binding != STB_GLOBAL && binding != STB_WEAK) continue;
            // st_name is a byte offset into the string table, where a name ends at its zero byte,
            // so the string is built straight from that address.
            names.emplace_back(image.data() + strings.sh_offset + symbol.st_name);
        }
    }
    return names;
}

// Searching backwards from position 0 allows a match at the very start or none, so a long text is
// not scanned: OLCB_OnInit gives 0 for the prefix OLCB_, and my_OLCB_ gives npos. A text shorter
// than the prefix gives false.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

TEST(NativeLibraryExports, AreExactlyTheInterfaceAndTheControlFunctions) {
    const std::vector<std::string> exported = ExportedSymbols(online_test::LIBRARY_PATH);
    // Stops here because an unreadable file would otherwise show up as the whole interface
    // missing, which hides the cause.
    ASSERT_FALSE(exported.empty()) << "cannot read the symbols of " << online_test::LIBRARY_PATH;

    // The sorted order of a set is needed here: set_difference below requires both ranges to be
    // sorted the same way.
    std::set<std::string> interface;
    std::vector<std::string> stray;
    for (const std::string& name : exported) {
        // Control functions are passed by prefix and not checked by name, so adding one needs no
        // change here.
        if (StartsWith(name, "OLSI_")) continue;  // the tests' control interface
        // A name with an interface prefix is kept even when EXPECTED lacks it. If the library
        // exported OLCB_RegisterTriggerPointcutCallback instead of the Tigger spelling, the first
        // would be reported as unexpected and the second as missing.
        if (EXPECTED.count(name) || StartsWith(name, "OLCB_") || StartsWith(name, "VXAds_")) interface.insert(name);
        else stray.push_back(name);
    }

    std::vector<std::string> missing, unexpected;
    // Gives the names in the first range but not in the second; the next call swaps the ranges to
    // find the opposite.
    std::set_difference(EXPECTED.begin(), EXPECTED.end(), interface.begin(), interface.end(),
                        std::back_inserter(missing));
    std::set_difference(interface.begin(), interface.end(), EXPECTED.begin(), EXPECTED.end(),
                        std::back_inserter(unexpected));
    EXPECT_TRUE(missing.empty()) << "missing: " << testing::PrintToString(missing);
    EXPECT_TRUE(unexpected.empty()) << "not in the interface: " << testing::PrintToString(unexpected);
    // Names without an interface or control prefix land here, for instance the mangled name of a
    // C++ function left visible.
    EXPECT_TRUE(stray.empty()) << "leaked symbols: " << testing::PrintToString(stray);
    // Guards the handwritten list itself: a name entered twice collapses in the set and lowers the
    // count. Adding or removing a function means changing this number too.
    EXPECT_EQ(EXPECTED.size(), 187u);
}
