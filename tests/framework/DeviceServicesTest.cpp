#include <filesystem>
#include <fstream>

#include "engine/platform/Device.h"

#include "framework/FrameworkFixture.h"

namespace gromble::test {
namespace {

using LC = SkerraWrapper::Language::LanguageCode;

class DeviceServicesTest : public FrameworkTest {
protected:
    // The base fixture is set up first, then the reachability address is pointed at a loopback
    // port that refuses connections, so a check of it fails locally and does not depend on the
    // machine's network.
    void SetUp() override {
        FrameworkTest::SetUp();
        UseReachabilityUrl(LoopbackServer::RefusedUrl());
    }

    // The file behind the facade's "gromble.sav". Tests write to it directly to create contents
    // that Save would not produce.
    std::filesystem::path SaveFile() const { return saveFolder / "gromble.sav"; }
};

TEST_F(DeviceServicesTest, SaveRoundTripHandsTheByteLengthAndKeepsNonAsciiText) {
    Facade().Start();
    ASSERT_TRUE(Facade().IsSaveGameInit());
    // Load gives an empty string when there is no save, so by itself it cannot tell why nothing
    // came back. LoadWithStatus carries the reason.
    EXPECT_EQ(Facade().LoadWithStatus("gromble.sav").status, SkerraWrapper::LoadStatus::MISSING);
    EXPECT_EQ(Facade().Load("gromble.sav"), "");

    // In UTF-8 this text has 42 characters but 47 bytes: one extra for ë and two for each of the
    // two Chinese characters. A size counted in characters would therefore show up as 42 below.
    const std::string text = "SaveVersion=38;PlayerName=Zoë 勇者;Medal=120";
    Facade().Save("gromble.sav", text);
    const auto saves = StandInControl::Calls("OLCB_SaveGame");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0]["args"][2], static_cast<int>(text.size())) << "bytes, not characters";

    const SkerraWrapper::LoadResult loaded = Facade().LoadWithStatus("gromble.sav");
    EXPECT_EQ(loaded.status, SkerraWrapper::LoadStatus::LOADED);
    EXPECT_EQ(loaded.text, text);
    EXPECT_EQ(Facade().Load("gromble.sav"), text);
}

TEST_F(DeviceServicesTest, AWriteKilledBeforeTheRenameKeepsTheOldSave) {
    Facade().Start();
    Facade().Save("gromble.sav", "SaveVersion=38;Medal=1");
    // Affects the next rename only. The save with Medal=2 is lost, the one with Medal=1 stays
    // readable, and the later save with Medal=3 goes through again.
    StandInControl::FailNextSaveRename();
    Facade().Save("gromble.sav", "SaveVersion=38;Medal=2");
    EXPECT_EQ(Facade().Load("gromble.sav"), "SaveVersion=38;Medal=1");
    // A name that begins with "gromble.sav." and its final dot would be a temporary file left by
    // the failed write. The save itself has no such dot and does not match.
    for (const auto& entry : std::filesystem::directory_iterator(saveFolder))
        EXPECT_EQ(entry.path().filename().string().rfind("gromble.sav.", 0), std::string::npos)
            << "torn leftover " << entry.path();
    Facade().Save("gromble.sav", "SaveVersion=38;Medal=3");
    EXPECT_EQ(Facade().Load("gromble.sav"), "SaveVersion=38;Medal=3");
}

TEST_F(DeviceServicesTest, AnUnreadableSaveIsAReadErrorNotAMissingOne) {
    Facade().Start();
    // A directory under the save's name exists but cannot be read as a file, which separates a
    // failed read from an absent save without relying on file permissions.
    std::filesystem::create_directories(SaveFile());  // there, but no file the library can read
    const SkerraWrapper::LoadResult loaded = Facade().LoadWithStatus("gromble.sav");
    EXPECT_EQ(loaded.status, SkerraWrapper::LoadStatus::READ_ERROR);
    EXPECT_EQ(loaded.text, "");

    // The directory has to go before a file of the same name can be created.
    std::filesystem::remove(SaveFile());
    std::ofstream(SaveFile()).flush();  // an empty file reads as no save
    EXPECT_EQ(Facade().LoadWithStatus("gromble.sav").status, SkerraWrapper::LoadStatus::MISSING);
}

// The library's interface counts a save's size in characters; our stand-in counts bytes. Either way the text is
// what was kept, and a text shorter than its size (a zero byte in the file) is unreadable, never absent.
TEST_F(DeviceServicesTest, ALoadedSaveIsCutAtItsSizeInCharactersAndZeroBytesMakeItUnreadable) {
    using namespace std::string_literals;
    using LS = SkerraWrapper::LoadStatus;
    const std::string nonAscii = "SaveVersion=38;PlayerName=Zoë 勇者;Medal=120";
    // The s suffix keeps the zero bytes; a plain literal would end at the first one, and a leading
    // zero would turn into an empty file. In the multi-byte case, 8 characters or 24 bytes stand
    // before the zero and the whole file has 13 characters. Comparing 24 bytes with a size of 13
    // would accept the cut text, while comparing 8 characters with 13 shows that some is missing.
    const struct {
        const char* name;
        std::string bytes;
        bool sizeInCharacters;
        LS status;
        std::string text;
    } cases[] = {
        {"non-ASCII, size in bytes", nonAscii, false, LS::LOADED, nonAscii},
        {"non-ASCII, size in characters", nonAscii, true, LS::LOADED, nonAscii},
        {"leading zero byte", "\0SaveVersion=38;Medal=500"s, false, LS::READ_ERROR, ""},
        {"leading zero byte, size in characters", "\0SaveVersion=38;Medal=500"s, true, LS::READ_ERROR, ""},
        {"zero byte inside", "SaveVersion=38\0;Medal=500"s, false, LS::READ_ERROR, ""},
        // More bytes before the zero than the size in characters, but fewer characters.
        {"zero byte after multi-byte text, size in characters", "勇者勇者勇者勇者\0;M=1"s, true, LS::READ_ERROR, ""},
        {"nothing but zero bytes", std::string(32, '\0'), false, LS::READ_ERROR, ""},
        {"empty file", "", false, LS::MISSING, ""},
    };
    Facade().Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The size rule is set for each case, because the previous case's setting stays in force
        // in the running library.
        ASSERT_TRUE(StandInControl::LoadScript({{"saveSizeInCharacters", c.sizeInCharacters}}));
        // Truncation removes the previous case's bytes and binary mode keeps these unchanged. The
        // temporary stream closes at the end of the statement, so the contents are on disk before
        // the load.
        std::ofstream(SaveFile(), std::ios::binary | std::ios::trunc) << c.bytes;
        const SkerraWrapper::LoadResult loaded = Facade().LoadWithStatus("gromble.sav");
        EXPECT_EQ(loaded.status, c.status);
        EXPECT_EQ(loaded.text, c.text);
    }
}

TEST_F(DeviceServicesTest, FrameworkRecordsLiveInPrefixedPreferences) {
    Facade().SaveFileUnSafe("UserProfile.dat", "{\"age\":12}");
    // Read through the preferences directly to pin the stored key: "Skerra." followed by the file
    // name. A change of prefix would orphan the records players already have.
    EXPECT_EQ(engine::Prefs::GetString("Skerra.UserProfile.dat"), "{\"age\":12}");
    EXPECT_EQ(Facade().LoadFileUnSafe("UserProfile.dat"), "{\"age\":12}");
    EXPECT_EQ(Facade().LoadFileUnSafe("launchStatus.dat"), "");
}

TEST_F(DeviceServicesTest, LanguageCodesBothWays) {
    const std::pair<const char*, LC> device[] = {
        {"en", LC::English}, {"vn", LC::Vietnamese}, {"vi", LC::Vietnamese}, {"in", LC::Indonesian},
        {"id", LC::Indonesian}, {"ms", LC::Malaysia}, {"EN", LC::English}, {"jp", LC::English}, {"", LC::English},
    };
    // Two spellings each lead to Vietnamese and Indonesian, and codes without an entry, the empty
    // one included, fall back to English.
    for (const auto& [code, expected] : device) EXPECT_EQ(SkerraWrapper::Language::GetLanguageCode(code), expected) << code;
    EXPECT_EQ(SkerraWrapper::Language::GetLanguageString(LC::Malaysia), "ms");
    EXPECT_EQ(SkerraWrapper::Language::GetLanguageString(LC::Korean), "ko");
    // Numbers cast in from outside the listed languages must give "en" too, not read past a table.
    EXPECT_EQ(SkerraWrapper::Language::GetLanguageString(static_cast<LC>(11)), "en");
    EXPECT_EQ(SkerraWrapper::Language::GetLanguageString(static_cast<LC>(-1)), "en");

    StandInControl::LoadScript({{"texts", {{"DeviceLanguage", "vn"}}}});
    EXPECT_EQ(Facade().GetDeviceLanguage(), LC::Vietnamese);
    // An empty texts object replaces the earlier one, so the "vn" answer is gone and the fallback
    // applies.
    StandInControl::LoadScript({{"texts", nlohmann::json::object()}});
    EXPECT_EQ(Facade().GetDeviceLanguage(), LC::English) << "no language text";
    // The library receives the language as its code text, not as the enum's number.
    Facade().SetLanguage(LC::Chinese);
    EXPECT_EQ(StandInControl::Calls("OLCB_SetGameLanguage").back()["args"][0], "zh");
}

TEST_F(DeviceServicesTest, PagesOpenNativelyOrThroughTheirLinks) {
    // A null config means the record is used as it stands. The args must match the journal
    // exactly, so an extra or missing argument fails the row.
    struct Row {
        const char* name;
        nlohmann::json config;
        std::function<void(SkerraWrapper&)> act;
        const char* function;
        nlohmann::json args;
    };
    // The expected links come from the same endpoint data the facade uses, so changing an address
    // there does not break the test.
    const OnlineEndpoints links = OnlineEndpoints::Load();
    // A link opens in the in-game browser call only when it is wanted and not empty. With the
    // short link switched on but the address empty, the update page falls back to the native call
    // with 1; with the switch off it is the native call with 0. The legal pages pass 0 beside
    // their link, the update and review links pass 1.
    const std::vector<Row> rows{
        {"native privacy page", {}, [](SkerraWrapper& s) { s.ShowPrivacyPolicy(false); }, "OLCB_ShowPrivacyPolicy",
         nlohmann::json::array()},
        {"store short link", {{"game_operator", "0001"}}, [](SkerraWrapper& s) { s.ShowTermsOfUse(true); },
         "OLCB_IGBOpenURL", {links.termsOfUseStoreLink, 0}},
        {"shop short link, any case", {{"game_operator", "fvvx"}}, [](SkerraWrapper& s) { s.ShowEULA(true); },
         "OLCB_IGBOpenURL", {links.eulaShopLink, 0}},
        {"update link empty", {{"useShortLinkForUpdateGame", true}, {"updateGameLink", ""}},
         [](SkerraWrapper& s) { s.ShowGameUpdateVersion(false); }, "OLCB_ShowGameUpdateVersion", {1}},
        {"update link set", {{"useShortLinkForUpdateGame", true}, {"updateGameLink", "http://127.0.0.1:1/u"}},
         [](SkerraWrapper& s) { s.ShowGameUpdateVersion(false); }, "OLCB_IGBOpenURL", {"http://127.0.0.1:1/u", 1}},
        {"update without short link", {{"useShortLinkForUpdateGame", false}},
         [](SkerraWrapper& s) { s.ShowGameUpdateVersion(false); }, "OLCB_ShowGameUpdateVersion", {0}},
        {"review through the link", {{"useShortLinkForRateGame", true}, {"rateGameLink", "http://127.0.0.1:1/r"}},
         [](SkerraWrapper& s) { s.ShowGameReview(false); }, "OLCB_IGBOpenURL", {"http://127.0.0.1:1/r", 1}},
        {"facebook page link empty", {{"facebookPageLink", ""}},
         [](SkerraWrapper& s) { s.ShowFacebookPageCustomURL(); }, "OLCB_ShowFacebookPage", {1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The whole fixture is rebuilt by hand so that a row's patched record cannot leak into the
        // next. The framework's own final TearDown then matches the last SetUp.
        TearDown();
        SetUp();
        if (!row.config.is_null()) PatchAndroidConfig(row.config);
        Facade().Start();
        // Calls made during the start are dropped, leaving only those caused by the row's action.
        StandInControl::ClearJournal();
        row.act(Facade());
        const auto calls = StandInControl::Calls(row.function);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0]["args"], row.args);
    }
}

TEST_F(DeviceServicesTest, LocalNotificationsOnlyWhileEnabledAndThePermissionAskedOnce) {
    PatchAndroidConfig({{"enableLocalPN", false}, {"enableOnlinePN", false}});
    Facade().Start();
    Facade().SendLocalPN("s", "b", SkerraWrapper::PushNotificationType::E_Type::INFO, 60);
    Facade().CancelAllLocalNotifications();
    Facade().AskForNotificationPermission();
    EXPECT_EQ(CountCalls("OLCB_SendLocalNotification"), 0);
    EXPECT_EQ(CountCalls("OLCB_CancelAllLocalNotifications"), 0);
    EXPECT_EQ(CountCalls("OLCB_AskForNotificationPermission"), 0);
    // A request made while notifications are off must not be remembered as asked, or the player
    // would never see the question after switching them on.
    EXPECT_EQ(engine::Prefs::GetInt("didPNAskPermission", 0), 0);

    // Only the local switch is turned on, at run time and after Start. That is enough for sending,
    // cancelling and asking.
    Facade().EnableLocalPushNotification = true;
    Facade().SendLocalPN("Come back", "Medals wait", SkerraWrapper::PushNotificationType::E_Type::IGP, 3600);
    Facade().SetNotificationSoundPath("chime");
    Facade().SendLocalPN("s", "b", "url", 5);
    Facade().CancelAllLocalNotifications();
    Facade().AskForNotificationPermission();
    Facade().AskForNotificationPermission();
    const auto sent = StandInControl::Calls("OLCB_SendLocalNotification");
    ASSERT_EQ(sent.size(), 2u);
    // The typed form turns IGP into "igpcode", while the text form passes "url" as given. The
    // sound is "hbpn" until a path is set, and then "chime" for later notifications.
    EXPECT_EQ(sent[0]["args"], (nlohmann::json{"Come back", "Medals wait", "igpcode", 3600, "hbpn"}));
    EXPECT_EQ(sent[1]["args"], (nlohmann::json{"s", "b", "url", 5, "chime"}));
    EXPECT_EQ(CountCalls("OLCB_CancelAllLocalNotifications"), 1);
    EXPECT_EQ(CountCalls("OLCB_AskForNotificationPermission"), 1);
    EXPECT_EQ(engine::Prefs::GetInt("didPNAskPermission", 0), 1);
}

TEST_F(DeviceServicesTest, OneGrantedPermissionRequestStopsBothKinds) {
    StandInControl::LoadScript({{"storagePermission", 0}, {"microphonePermission", 0}});
    Facade().RequestStoragePermission();
    Facade().RequestMicrophonePermission();
    EXPECT_EQ(CountCalls("OLCB_RequestStoragePermission"), 1);
    EXPECT_EQ(CountCalls("OLCB_RequestMicrophonePermission"), 1) << "refused: asking again is allowed";
    // Storage is now granted, so the next storage request brings its count to 2. After that
    // neither kind is asked: the microphone stays at 1 although it was refused, and the third
    // storage request adds nothing.
    StandInControl::LoadScript({{"storagePermission", 1}});
    Facade().RequestStoragePermission();
    Facade().RequestMicrophonePermission();
    Facade().RequestStoragePermission();
    EXPECT_EQ(CountCalls("OLCB_RequestStoragePermission"), 2);
    EXPECT_EQ(CountCalls("OLCB_RequestMicrophonePermission"), 1);
}

TEST_F(DeviceServicesTest, MusicHandlersHearTheStateOnRegistrationAndOnResume) {
    StandInControl::LoadScript({{"userMusicPlaying", 1}});
    Facade().Start();
    std::vector<std::string> heard;
    // The addresses serve as the handlers' keys, so the two variables must be distinct objects;
    // their equal values do not matter.
    const int keyA = 0, keyB = 0;
    SkerraWrapper::UserMusicStatusCallback a(&keyA, [&](bool p) { heard.push_back(p ? "A+" : "A-"); });
    SkerraWrapper::UserMusicStatusCallback b(&keyB, [&](bool p) { heard.push_back(p ? "B+" : "B-"); });
    Facade().RegisterUserMusicStatusCallback(a);
    Facade().RegisterUserMusicStatusCallback(b);
    // Registering A tells A. Registering B tells everyone registered so far, which gives A a
    // second "A+" before "B+".
    EXPECT_EQ(heard, (std::vector<std::string>{"A+", "A+", "B+"})) << "a second registration tells both";

    heard.clear();
    StandInControl::LoadScript({{"userMusicPlaying", 0}});
    Facade().UnregisterUserMusicStatusCallback(a);
    // Going into the background tells nobody. The new state is reported on return, and then only
    // to B, since A has been removed.
    Facade().OnApplicationPause(true);
    EXPECT_TRUE(heard.empty());
    Facade().OnApplicationPause(false);
    EXPECT_EQ(heard, std::vector<std::string>{"B-"});
}

TEST_F(DeviceServicesTest, TheModelPicksTheNotchLayoutAndTheIosRecord) {
    // Distinct iOS records, so the one taken shows.
    store->Put("SkerraFramework/iPhoneConfig.json", R"({"$type":"GameConfig","pid":"phone"})");
    store->Put("SkerraFramework/iPadConfig.json", R"({"$type":"GameConfig","pid":"tablet"})");
    struct Row {
        const char* model;
        bool notch;
        const char* iosPid;
    };
    // Models beginning with iPhone take the phone record and the rest, the desktop included, the
    // tablet one. Among the phones listed, 10,6 and 10,3 get the notch layout and 9,1 does not.
    const Row rows[] = {{"iPhone10,6", true, "phone"}, {"iPhone10,3", true, "phone"}, {"iPhone9,1", false, "phone"},
                        {"iPad7,2", false, "tablet"}, {"Linux desktop", false, "tablet"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.model);
        // The facade is reset and the model set before Start, because the start is where the
        // layout and the iOS record are chosen.
        SkerraWrapper::ResetForTests();
        engine::Device::SetModel(row.model);
        Facade().Start();
        EXPECT_EQ(Facade().IsIPhoneX(), row.notch);
        EXPECT_EQ(OnlineLibsCBridge::iOSConfig.pid, row.iosPid);
        EXPECT_EQ(Facade().GetSkerraConfig().pid, GameConfig::Load("SkerraFramework/AndroidConfig").pid)
            << "the Android record is in force everywhere";
    }
    // The model is held outside the fixture and would otherwise stay in place for later tests.
    engine::Device::ResetForTests();
}

}  // namespace
}  // namespace gromble::test
