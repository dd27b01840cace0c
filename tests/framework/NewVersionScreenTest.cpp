// The new-version check, step by step, against the stand-in and loopback servers, with the dialogs faked.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Crypto.h"
#include "engine/platform/Platform.h"
#include "framework/FrameworkFixture.h"
#include "online/framework/ContentDescriptor.h"
#include "online/framework/ContentDescriptorSettings.h"
#include "online/framework/NewVersionScreen.h"
#include "progression/GameSave.h"

namespace gromble::test {
namespace {

using NVS = NewVersionScreen;
using Status = NVS::NVSStatus;

constexpr const char* VERSION = "1.0.0";  // the shipped Android record's
// Values of the saved language setting, where 0 is English. They must match the game's own
// numbering, since the setting is written as a plain number.
constexpr int FRENCH = 1, GERMAN = 2, KOREAN = 8;

// What the check asked of the user interface, and the buttons of the dialog on screen.
class FakeDialogs : public NVS::Dialogs {
public:
    struct Shown {
        std::string kind;  // "question" or "kept"
        std::string title;
        std::string message;
    };

    // Shows and hides are counted separately, so a test can tell an indicator that was never shown
    // from one that was shown and taken down.
    void ShowLoading() override { ++loadingShown; }
    void HideLoading() override { ++loadingHidden; }
    bool IsInTransition() const override { return inTransition; }
    // The actions are only stored here and run from Press, so a test decides when the player
    // answers and can check the waiting state before that.
    void ShowQuestion(const std::string& title, const std::string& message, std::function<void()> onYes,
                      std::function<void()> onNo) override {
        shown.push_back({"question", title, message});
        yes = std::move(onYes);
        no = std::move(onNo);
        onScreen = true;
    }
    void ShowKeptOK(const std::string& title, const std::string& message, std::function<void()> onOK,
                    std::function<void()> onBack) override {
        shown.push_back({"kept", title, message});
        ok = std::move(onOK);
        back = std::move(onBack);
        onScreen = true;
    }

    // A question closes itself and runs its answer; back answers No. A kept dialog only runs its action.
    void Press(const std::string& button) {
        // A press without a dialog on screen ends Press here, before an empty function could be
        // called.
        ASSERT_TRUE(onScreen);
        if (shown.back().kind == "question") {
            // Cleared before the answer runs, so a dialog opened by that answer would stay marked
            // as being on screen.
            onScreen = false;
            (button == "Yes" ? yes : no)();
        } else {
            (button == "OK" ? ok : back)();
        }
    }

    int loadingShown = 0, loadingHidden = 0;
    bool inTransition = false;
    bool onScreen = false;
    std::vector<Shown> shown;
    std::function<void()> yes, no, ok, back;
};

// Sets up the version check with a faked interface, the scripted library and three loopback
// servers: the inherited one decides whether the facade finds itself online, asset serves the
// update message, and shop serves the download link.
class NewVersionScreenTest : public FrameworkTest {
protected:
    // The check, the saved game and the platform keep static state, so they are reset before and
    // after each test. The base class comes first, and the fake dialogs go in after the resets.
    void SetUp() override {
        FrameworkTest::SetUp();
        NVS::ResetForTests();
        GameSave::ResetForTests();
        engine::Platform::ResetForTests();
        // A successful answer with a date is what the facade needs to count as online.
        // StartOffline replaces it with a dropped connection.
        server.SetReply(LoopbackServer::Reply::Answer(200, "Sun, 27 Dec 2026 14:00:00 GMT"));
        dialogs = std::make_shared<FakeDialogs>();
        NVS::SetDialogs(dialogs);
    }
    void TearDown() override {
        NVS::ResetForTests();
        GameSave::ResetForTests();
        engine::Platform::ResetForTests();
        // One test stops the game clock. The scale is global, so it must be back at 1 before
        // another test relies on scaled time.
        engine::Time::SetTimeScale(1.0f);
        FrameworkTest::TearDown();
    }

    // The library's answers: the update status, and where the message asset lives (none: the account service
    // does not know it).
    nlohmann::json Script(int updateStatus, std::optional<std::string> assetUrl) {
        // The start delay of zero lets the library come up within the few ticks that StartOnline
        // allows.
        nlohmann::json script = {{"startDelayMs", 0}, {"versionUpdateStatus", updateStatus}};
        if (assetUrl) script["texts"]["AssetURL:NVS.JSON"] = *assetUrl;
        return script;
    }
    std::string AssetUrl() const { return asset.Url() + "NVS.JSON"; }
    // A default reply with only the body set. It stays in force until the next call, so cases that
    // need another message must serve it before their frames run.
    void ServeMessage(const std::string& body) {
        LoopbackServer::Reply reply;
        reply.body = body;
        asset.SetReply(reply);
    }

    // Starts the facade, online with the account service up, or with no network at all.
    void StartOnline(const nlohmann::json& script) {
        // The script has to be loaded before the facade starts, since the start already draws on
        // it. The two checks at the end make sure a later failure is about the version check and
        // not about the connection.
        ASSERT_TRUE(StandInControl::LoadScript(script));
        StartSettled();
        TickSettled();
        ASSERT_TRUE(Facade().IsOnline());
        ASSERT_TRUE(Facade().IsOrrinInit());
    }
    void StartOffline() {
        // Both sides are cut: the loopback server drops the connection and the script reports no
        // network.
        server.SetReply(LoopbackServer::Reply::Dropped());
        ASSERT_TRUE(StandInControl::LoadScript({{"startDelayMs", 0}, {"online", false}}));
        StartSettled();
        ASSERT_FALSE(Facade().IsOnline());
    }
    // The same device later: a new process, with the stored preferences kept.
    void NewProcess() {
        // Only state that lives in memory is reset. The preferences stay, so a case that needs a
        // clean store has to clear them itself. The data path is set again after the bridge's
        // reset, and the new fake starts with its counters at zero.
        StandInControl::Reset();
        SkerraWrapper::ResetForTests();
        OnlineLibsCBridge::ResetForTests();
        OnlineLibsCBridge::SetApplicationDataPath(saveFolder.string());
        NVS::ResetForTests();
        dialogs = std::make_shared<FakeDialogs>();
        NVS::SetDialogs(dialogs);
    }

    // Menu frames: the framework ticks, requests finish, and the menu advances the check.
    void Frames(int count) {
        // The framework ticks before the check is advanced, so an answer that arrives in a frame
        // can be used by the check in that same frame.
        for (int i = 0; i < count; ++i) {
            TickSettled();
            NVS::NVSUpdate();
        }
    }
    // Frames of the check alone: the clock moves but the framework, and so every answer, stands still.
    void ClockFrames(int count) {
        // Advances the library's seconds and the engine clock together by one tick's length per
        // frame. Without a framework tick the answers stay queued, so time can pass while a
        // request remains open.
        for (int i = 0; i < count; ++i) {
            librarySeconds += TICK;
            engine::Time::AdvanceFrame(TICK, librarySeconds);
            NVS::NVSUpdate();
        }
    }

    static std::string Stored(const char* key) { return engine::Prefs::GetString(std::string("Skerra.") + key, "<none>"); }
    static void Store(const char* key, const std::string& value) {
        engine::Prefs::SetString(std::string("Skerra.") + key, value);
    }

    // A build from the publisher's own shop, whose download link the library gives.
    void MakeShopBuild(const std::string& dataCenter) {
        // Writes a content descriptor in the form the facade reads: encrypted with a key built
        // from the settings' password, then Base64. It must exist before StartOnline, because the
        // shop check is made against the running facade.
        const std::string password = ContentDescriptorSettings::Load().password;
        const auto cipher = engine::Crypto::AesEcbEncrypt("DRM-TYPE: 1\n", ContentDescriptor::BuildKey(password));
        ASSERT_TRUE(cipher);
        const std::filesystem::path folder = engine::Files::StreamingAssetsFolder();
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(engine::DiskFile::WriteAtomically(folder / ContentDescriptor::FILE_NAME,
                                                      engine::Crypto::Base64Encode(*cipher)));
        // Update status 1 gives the optional question, whose Yes can then open the link.
        shopScript = Script(1, AssetUrl());
        shopScript["texts"]["DataCenterID"] = dataCenter;
        // Both links lead to the same server with different paths, so whichever one the library
        // hands out, the request is counted by shop.
        shopScript["texts"]["VantrixShopDownloadLink"] = shop.Url() + "release";
        shopScript["texts"]["VantrixShopDownloadLinkBeta"] = shop.Url() + "beta";
    }

    // The update pages the check opened: the store's update page, or a link in the external browser.
    static std::vector<std::string> OpenedPages() {
        // Walks the journal in call order, so repeated pages stay separate entries. A link gets
        // the suffix " external" only when the second argument is 1, which makes a link opened any
        // other way fail the comparison.
        std::vector<std::string> pages;
        for (const nlohmann::json& record : StandInControl::Journal()) {
            if (record["fn"] == "OLCB_ShowGameUpdateVersion") pages.push_back("update page");
            if (record["fn"] == "OLCB_IGBOpenURL")
                pages.push_back(record["args"][0].get<std::string>() + (record["args"][1] == 1 ? " external" : ""));
        }
        return pages;
    }

    LoopbackServer asset;
    LoopbackServer shop;
    nlohmann::json shopScript;
    std::shared_ptr<FakeDialogs> dialogs;
};

// The stored status is "0" for all three answers, so an unknown 3 or -1 is turned into no update
// before it is saved and cannot trouble a later offline launch.
TEST_F(NewVersionScreenTest, NoUpdateOnlineEndsAtOnceAndIsStored) {
    // A status the check does not know counts as none, rather than a dialog that never comes.
    for (int answer : {0, 3, -1}) {
        SCOPED_TRACE(answer);
        NewProcess();
        StartOnline(Script(answer, AssetUrl()));
        // The check takes one step per update: the first goes on to asking for the status, the
        // second reads it and finishes. No tick is needed in between, as the status is already
        // known once the facade is up.
        NVS::NVSUpdate();
        EXPECT_EQ(NVS::GetStatus(), Status::GET_STATUS);
        NVS::NVSUpdate();
        EXPECT_TRUE(NVS::IsFinished());
        EXPECT_EQ(dialogs->loadingShown, 0);
        EXPECT_EQ(CountCalls("OLCB_GetAssetURL"), 0);
        EXPECT_EQ(Stored("versionUpdateStatus"), "0");
        EXPECT_EQ(Stored("savedVersion"), VERSION);
        // Further frames after the end must not bring up a dialog.
        Frames(3);
        EXPECT_TRUE(dialogs->shown.empty());
    }
}

// The update status picks the kind of dialog, 1 for a question and 2 for one that stays, and the
// language picks the text. A missing or unusable message falls back to the built-in text of that
// kind, so the player still gets the dialog.
TEST_F(NewVersionScreenTest, OnlineUpdateShowsTheMessageOfTheLanguageOrTheBuiltInText) {
    struct Case {
        const char* name;
        int updateStatus;
        int language;
        std::optional<std::string> assetUrl;  // none: the account service refuses the asset
        std::string body;
        std::string kind, message;
        bool messageStored;
    };
    // The empty French entry counts as no message and leads to the built-in text, whereas language
    // 42 falls back to the English entry. The additional key "extra" must do no harm.
    const std::string message = R"({"en":"New levels!","fr":"","de":"Neue Level!","ko":"K","extra":1})";
    const std::vector<Case> cases{
        {"optional, English", 1, 0, AssetUrl(), message, "question", "New levels!", true},
        {"optional, French left empty", 1, FRENCH, AssetUrl(), message, "question", "UI_NVS_OPTIONAL_TEXT", true},
        {"required, German", 2, GERMAN, AssetUrl(), message, "kept", "Neue Level!", true},
        {"required, Korean", 2, KOREAN, AssetUrl(), message, "kept", "K", true},
        {"language outside the ten", 1, 42, AssetUrl(), message, "question", "New levels!", true},
        {"asset refused", 2, 0, std::nullopt, message, "kept", "UI_NVS_MANDATORY_TEXT", false},
        {"download refused", 1, 0, LoopbackServer::RefusedUrl(), message, "question", "UI_NVS_OPTIONAL_TEXT", false},
        {"message not JSON", 1, 0, AssetUrl(), "<html>404</html>", "question", "UI_NVS_OPTIONAL_TEXT", false},
        {"message not an object", 2, 0, AssetUrl(), R"(["en"])", "kept", "UI_NVS_MANDATORY_TEXT", false},
        {"message empty", 2, 0, AssetUrl(), "", "kept", "UI_NVS_MANDATORY_TEXT", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProcess();
        // NewProcess keeps the preferences, so without this the message stored by one case would
        // still be there when the next expects none.
        engine::Prefs::ResetForTests();
        GameSave::Instance().SetLanguageSetting(c.language);
        ServeMessage(c.body);
        server.SetReply(LoopbackServer::Reply::Answer(200, "Sun, 27 Dec 2026 14:00:00 GMT"));
        StartOnline(Script(c.updateStatus, c.assetUrl));

        // Six frames leave room for the status, the asset's address, the download and the dialog,
        // with some to spare.
        Frames(6);
        ASSERT_EQ(NVS::GetStatus(), Status::SHOWING);
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown[0].kind, c.kind);
        EXPECT_EQ(dialogs->shown[0].title, "UI_NVS_TITLE");
        EXPECT_EQ(dialogs->shown[0].message, c.message);
        // Exactly one show and one hide: the indicator must come down on the failing paths too,
        // not only after a good download.
        EXPECT_EQ(dialogs->loadingShown, 1);
        EXPECT_EQ(dialogs->loadingHidden, 1);
        EXPECT_EQ(Stored("versionUpdateStatus"), std::to_string(c.updateStatus));
        // The message is stored as it was received and only if it could be used. The status is
        // stored in either case, so an offline launch can still repeat the dialog with the
        // built-in text.
        EXPECT_EQ(Stored("updateMessage"), c.messageStored ? c.body : "<none>");
    }
}

TEST_F(NewVersionScreenTest, TheOptionalQuestionOpensTheUpdatePageOnYesAndGoesOnOtherwise) {
    struct Case {
        const char* button;
        std::vector<std::string> pages;
    };
    const std::vector<Case> cases{{"Yes", {"update page"}}, {"No", {}}, {"Back", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        NewProcess();
        ServeMessage(R"({"en":"Go"})");
        StartOnline(Script(1, AssetUrl()));
        Frames(6);
        ASSERT_EQ(NVS::GetStatus(), Status::SHOWING);
        EXPECT_FALSE(NVS::IsFinished()) << "the main menu waits while the question is up";
        // Start-up calls are cleared away, so the pages found below were opened by the button.
        StandInControl::ClearJournal();
        dialogs->Press(c.button);
        EXPECT_TRUE(NVS::IsFinished());
        // The back button on a question counts as No: the check ends and no page opens.
        EXPECT_EQ(OpenedPages(), c.pages);
        EXPECT_EQ(engine::Platform::CountOf(engine::Platform::MOVE_TO_BACKGROUND), 0);
    }
}

// A required update has no way past it. OK opens the update page and Back sends the game to the
// background, but the status stays at SHOWING, so the main menu does not get its go-ahead.
TEST_F(NewVersionScreenTest, TheRequiredDialogStaysWhateverIsPressed) {
    ServeMessage(R"({"en":"Update now"})");
    StartOnline(Script(2, AssetUrl()));
    Frames(6);
    ASSERT_EQ(NVS::GetStatus(), Status::SHOWING);
    StandInControl::ClearJournal();

    dialogs->Press("OK");
    EXPECT_EQ(OpenedPages(), std::vector<std::string>{"update page"});
    dialogs->Press("Back");
    EXPECT_EQ(engine::Platform::CountOf(engine::Platform::MOVE_TO_BACKGROUND), 1);
    // Back in the game, the dialog is still there and still works.
    Facade().OnApplicationPause(true);
    Facade().OnApplicationPause(false);
    Frames(3);
    EXPECT_TRUE(dialogs->onScreen);
    // Returning from the background must not open a second copy on top of the first.
    EXPECT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(NVS::GetStatus(), Status::SHOWING);
    dialogs->Press("OK");
    EXPECT_EQ(OpenedPages(), (std::vector<std::string>{"update page", "update page"}));
    EXPECT_FALSE(NVS::IsFinished());
}

// Eight frames are more than the whole check needs elsewhere, so the only thing holding it in
// SHOW_POPUP is the transition. One frame after the transition ends, the dialog is up.
TEST_F(NewVersionScreenTest, ADialogWaitsForTheMenuStackToSettle) {
    ServeMessage(R"({"en":"Go"})");
    StartOnline(Script(1, AssetUrl()));
    dialogs->inTransition = true;
    Frames(8);
    EXPECT_EQ(NVS::GetStatus(), Status::SHOW_POPUP);
    EXPECT_EQ(dialogs->loadingHidden, 0) << "the indicator stays up while the dialog waits";
    dialogs->inTransition = false;
    Frames(1);
    EXPECT_EQ(NVS::GetStatus(), Status::SHOWING);
    EXPECT_EQ(dialogs->shown.size(), 1u);
}

TEST_F(NewVersionScreenTest, ALaterOfflineLaunchRepeatsTheLastAnswerWithoutANetworkRequest) {
    const std::string message = R"({"en":"Please update"})";
    ServeMessage(message);
    StartOnline(Script(2, AssetUrl()));
    Frames(6);
    ASSERT_EQ(NVS::GetStatus(), Status::SHOWING);

    NewProcess();
    // The asset server outlives the simulated restart and keeps its count, so the test compares
    // with this value and not with zero.
    const int requests = asset.RequestCount();
    StartOffline();
    // Offline the stored answer is taken on the first update and shown on the second. No loading
    // indicator is needed, since nothing is fetched.
    NVS::NVSUpdate();
    EXPECT_EQ(NVS::GetStatus(), Status::SHOW_POPUP);
    NVS::NVSUpdate();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, "kept");
    EXPECT_EQ(dialogs->shown[0].message, "Please update");
    EXPECT_EQ(dialogs->loadingShown, 0);
    EXPECT_EQ(CountCalls("OLCB_GetAssetURL"), 0);
    EXPECT_EQ(asset.RequestCount(), requests);
}

// A stored answer is only repeated when the saved version is the running one and the status text
// is exactly "1" or "2". If the message is missing or unreadable, the status still holds and the
// built-in text is used.
TEST_F(NewVersionScreenTest, OfflineTheStoredAnswerDecidesForTheSameVersionOnly) {
    struct Case {
        const char* name;
        std::string savedVersion, status, message;
        Status next;
        std::string kind, shown;  // kind empty: no dialog
    };
    const std::string message = R"({"en":"Stored"})";
    // " 2" and "02" would both pass a lenient number conversion, so these cases pin the comparison
    // to the exact text that the check writes.
    const std::vector<Case> cases{
        {"required with its message", VERSION, "2", message, Status::SHOW_POPUP, "kept", "Stored"},
        {"optional without one", VERSION, "1", "", Status::SHOW_POPUP_USE_OFFLINE_MESSAGE, "question",
         "UI_NVS_OPTIONAL_TEXT"},
        {"optional, message unreadable", VERSION, "1", "{nope", Status::SHOW_POPUP_USE_OFFLINE_MESSAGE, "question",
         "UI_NVS_OPTIONAL_TEXT"},
        {"none stored", VERSION, "0", message, Status::GET_STATUS, "", ""},
        {"empty", VERSION, "", message, Status::GET_STATUS, "", ""},
        {"not a status the check writes", VERSION, "3", message, Status::GET_STATUS, "", ""},
        {"not a number", VERSION, "yes", message, Status::GET_STATUS, "", ""},
        {"padded", VERSION, " 2", message, Status::GET_STATUS, "", ""},
        {"leading zero", VERSION, "02", message, Status::GET_STATUS, "", ""},
        {"game updated since", "0.9.0", "2", message, Status::GET_STATUS, "", ""},
        {"first launch", "", "2", message, Status::GET_STATUS, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProcess();
        engine::Prefs::ResetForTests();
        // For the first launch the key is left out altogether instead of being stored as an empty
        // string.
        if (!c.savedVersion.empty()) Store("savedVersion", c.savedVersion);
        Store("versionUpdateStatus", c.status);
        Store("updateMessage", c.message);
        StartOffline();

        NVS::NVSUpdate();
        // The next state is read after a single update, because the frames below would already
        // carry the check on to SHOWING.
        EXPECT_EQ(NVS::GetStatus(), c.next);
        Frames(3);
        if (c.kind.empty()) {
            // Nothing to show: the check waits for the account service, which never comes offline.
            EXPECT_EQ(NVS::GetStatus(), Status::GET_STATUS);
            EXPECT_TRUE(dialogs->shown.empty());
        } else {
            ASSERT_EQ(dialogs->shown.size(), 1u);
            EXPECT_EQ(dialogs->shown[0].kind, c.kind);
            EXPECT_EQ(dialogs->shown[0].message, c.shown);
        }
        if (c.savedVersion != VERSION) {
            // What was stored for another version is gone.
            EXPECT_EQ(Stored("savedVersion"), VERSION);
            EXPECT_EQ(Stored("versionUpdateStatus"), "");
            EXPECT_EQ(Stored("updateMessage"), "");
        }
    }
}

// A shop build first loads a small text and looks for DOWNLOAD_URL in it. A link that cannot be
// accepted still brings the dialog, with Yes opening the store's update page. A text with no link,
// an empty link or an error ends the check without a dialog.
TEST_F(NewVersionScreenTest, AShopBuildFetchesItsDownloadLinkBeforeTheDialog) {
    struct Case {
        const char* name;
        std::optional<std::string> reply;  // none: the connection drops
        bool dialog;
        std::vector<std::string> pages;  // opened by Yes
    };
    // The link is everything after the first "=", up to the end of its line. So "?build=7&k=v"
    // survives whole, a trailing CR is cut off, and "x=y" is read as a link but is not a usable
    // address. The host that counts is the one after any "@".
    const std::vector<Case> cases{
        {"link holding \"=\"", "VERSION=7\nDOWNLOAD_URL=https://127.0.0.1/gromble.apk?build=7&k=v\n", true,
         {"https://127.0.0.1/gromble.apk?build=7&k=v external"}},
        {"CR LF lines", "VERSION=7\r\nDOWNLOAD_URL=https://127.0.0.1/g.apk\r\n", true,
         {"https://127.0.0.1/g.apk external"}},
        {"second line x=y", "A=1\nDOWNLOAD_URL=x=y", true, {"update page"}},
        {"the first of two", "DOWNLOAD_URL=https://127.0.0.1/a.apk\nDOWNLOAD_URL=https://127.0.0.1/b.apk", true,
         {"https://127.0.0.1/a.apk external"}},
        {"the name inside a line", "build 7 DOWNLOAD_URL=https://127.0.0.1/in.apk", true,
         {"https://127.0.0.1/in.apk external"}},
        {"no \"=\" on the line", "DOWNLOAD_URL", true, {"update page"}},
        {"plain http", "DOWNLOAD_URL=http://127.0.0.1/g.apk", true, {"update page"}},
        {"another host", "DOWNLOAD_URL=https://downloads.example/g.apk", true, {"update page"}},
        {"a host behind a user name", "DOWNLOAD_URL=https://127.0.0.1@downloads.example/g.apk", true,
         {"update page"}},
        {"an error text", "DOWNLOAD_URL=https://127.0.0.1/g.apk\nStatus: ERROR 17", false, {}},
        {"no link line", "VERSION=7\n", false, {}},
        {"an empty link", "DOWNLOAD_URL=\n", false, {}},
        {"no answer", std::nullopt, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProcess();
        MakeShopBuild("eu-live");
        // The reply is built by a lambda called on the spot, since setting the body takes a
        // statement and the choice between the two replies is one expression.
        shop.SetReply(c.reply ? [&] {
            LoopbackServer::Reply reply;
            reply.body = *c.reply;
            return reply;
        }() : LoopbackServer::Reply::Dropped());
        ServeMessage(R"({"en":"Shop update"})");
        StartOnline(shopScript);
        ASSERT_TRUE(Facade().IsVantrixShop());

        // Two frames more than for other builds, for the extra request that fetches the link.
        Frames(8);
        if (!c.dialog) {
            EXPECT_TRUE(NVS::IsFinished());
            EXPECT_TRUE(dialogs->shown.empty());
            // The indicator has been shown by then and must be hidden even though no dialog takes
            // its place.
            EXPECT_EQ(dialogs->loadingHidden, 1);
            continue;
        }
        ASSERT_EQ(NVS::GetStatus(), Status::SHOWING);
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown[0].message, "Shop update");
        StandInControl::ClearJournal();
        dialogs->Press("Yes");
        EXPECT_EQ(OpenedPages(), c.pages);
    }
    // The shop server is shared by all cases, so the total equals the number of cases only if each
    // one asked exactly once, with no second try after a failure.
    EXPECT_EQ(shop.RequestCount(), static_cast<int>(cases.size()));
}

TEST_F(NewVersionScreenTest, ABetaDataCentreAsksForTheBetaLinkAndAnEmptyLinkEndsTheCheck) {
    // The mixed case and the parts around it show that "Beta" is found anywhere in the name and in
    // any of these spellings, not by comparing the whole name.
    MakeShopBuild("EU-Beta-2");
    LoopbackServer::Reply reply;
    reply.body = "DOWNLOAD_URL=https://127.0.0.1/beta.apk";
    shop.SetReply(reply);
    ServeMessage(R"({"en":"Beta"})");
    StartOnline(shopScript);
    Frames(8);
    ASSERT_EQ(NVS::GetStatus(), Status::SHOWING);
    EXPECT_EQ(NVS::GetDirectAPKURL(), "https://127.0.0.1/beta.apk");
    const auto links = StandInControl::Calls("OLCB_GetVantrixShopDownloadLinkBufferSize");
    ASSERT_FALSE(links.empty());
    // The last recorded call is used, as the link's size may be asked for more than once.
    EXPECT_EQ(links.back()["args"][0], 1) << "a beta build";

    NewProcess();
    MakeShopBuild("eu-live");
    // Changed after MakeShopBuild, which fills in a real link, and before the script is loaded.
    // The library now answers, but with nothing to fetch.
    shopScript["texts"]["VantrixShopDownloadLink"] = "";
    StartOnline(shopScript);
    const int requests = shop.RequestCount();
    Frames(8);
    EXPECT_TRUE(NVS::IsFinished());
    EXPECT_TRUE(dialogs->shown.empty());
    // An empty link must end the check without any request to the shop.
    EXPECT_EQ(shop.RequestCount(), requests);
}

TEST_F(NewVersionScreenTest, TheLoadingWaitRunsOutOnRealTimeAndALateAnswerChangesNothing) {
    ServeMessage(R"({"en":"Late"})");
    StartOnline(Script(1, AssetUrl()));
    // Two single updates without a tick bring the check to the open address request, so its answer
    // is still waiting when the clock test begins.
    NVS::NVSUpdate();
    NVS::NVSUpdate();
    ASSERT_EQ(NVS::GetStatus(), Status::GET_ASSET_URL);
    ASSERT_EQ(dialogs->loadingShown, 1);

    // The game's clock stands still; the account service's answer waits in the library.
    ASSERT_TRUE(engine::Time::SetTimeScale(0.0f));
    ClockFrames(590);  // 29.5 s
    EXPECT_EQ(NVS::GetStatus(), Status::GET_ASSET_URL);
    EXPECT_EQ(dialogs->loadingHidden, 0);
    // 590 frames are 29.5 s, so a frame is 0.05 s. Twelve more make 602 frames or 30.1 s, which
    // places the limit between those two times.
    ClockFrames(12);
    EXPECT_TRUE(NVS::IsFinished());
    EXPECT_EQ(dialogs->loadingHidden, 1);

    // These frames tick the framework again and let the waiting answer through. The finished check
    // must neither restart, nor show a dialog, nor store a message because of it.
    Frames(6);
    EXPECT_TRUE(NVS::IsFinished());
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_EQ(asset.RequestCount(), 0) << "the late address is not fetched";
    EXPECT_EQ(Stored("updateMessage"), "<none>");
}

}  // namespace
}  // namespace gromble::test
