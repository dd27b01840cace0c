/*
 * Runs Facebook log-in, friend import and sharing through the facade against a scripted library. A
 * request goes out at once, its answer comes back as an event, and the facade handles one event
 * per tick, so the tests advance a set number of ticks before looking at the outcome. Handlers are
 * registered under a key and stay until removed, which is why a later result can reach an earlier
 * caller. Restart brings the library up with a new script, after which a test registers its
 * handlers and logs in again.
 */
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/OnlineServicesFixture.h"
#include "support/FormText.h"

namespace gromble::test {
namespace {

using Status = std::pair<bool, std::string>;

class FacebookTest : public OnlineServicesTest {
protected:
    // Only builds the handler, keyed by the fixture. Nothing is recorded in statuses until Listen
    // registers it, and a test that restarts the library has to listen again.
    void SetUp() override {
        OnlineServicesTest::SetUp();
        // The login-status handler as a menu registers it.
        statusHandler.emplace(this, [this](bool loggedIn, std::string error) {
            statuses.emplace_back(loggedIn, std::move(error));
        });
    }

    // The patch replaces single keys of network "1" and leaves its others alone. An empty brace
    // argument arrives as null, not as an object, and then the base script is returned unchanged.
    nlohmann::json ScriptWith(const nlohmann::json& facebookPatch) const {
        nlohmann::json script = BaseScript();
        if (facebookPatch.is_object()) script["social"]["1"].update(facebookPatch);
        return script;
    }

    void Listen() { Facade().RegisterFacebookLoginStatusChangedCallback(*statusHandler); }

    // Logs in as the scripted user and lets every answer of the log-in arrive, the import's included.
    void LogIn() {
        // The friend import goes out on the fifth tick after a log-in, so eight ticks leave a
        // margin. A test that clears the journal afterwards will not meet late calls from the
        // log-in.
        Facade().ConnectFacebook(true);
        Tick(8);
        ASSERT_TRUE(Facade().IsFacebookLoggedIn());
    }

    // Drops the calls unrelated to the log-in, so that the order of the rest can be compared as
    // one list.
    static std::vector<std::string> Interesting(const std::vector<std::string>& names) {
        std::vector<std::string> kept;
        for (const std::string& name : names)
            if (name.starts_with("OLCB_VXSocial") || name == "OLCB_GetCredential" || name == "OLCB_OrrinAuthorize" ||
                name == "OLCB_GetFacebookUserID" || name == "OLCB_BaltusImportFriends")
                kept.push_back(name);
        return kept;
    }

    std::optional<SkerraWrapper::FacebookLoginStatusCallback> statusHandler;
    std::vector<Status> statuses;
};

TEST_F(FacebookTest, LogInOutcomesReachTheHandlersAsTheMenusNeedThem) {
    struct Case {
        const char* name;
        nlohmann::json facebook;  // the network's script
        bool startLoggedIn;       // the library has the user logged in already: the case logs out
        bool offline;
        std::vector<Status> expected;
    };
    // A cancel and an error both report false, and only the text tells them apart: it is empty for
    // a cancel, so a menu can stay silent. A log-out also reports false with no text, even when
    // the library supplied one. If the library never answers, the handlers are not called.
    const std::vector<Case> cases{
        {"success", {}, false, false, {{true, ""}}},
        {"cancel", {{"login", "cancel"}}, false, false, {{false, ""}}},
        {"error", {{"login", "error"}, {"loginError", "Token expired"}}, false, false, {{false, "Token expired"}}},
        {"log-out with an error text", {{"logoutError", "Session lost"}}, true, false, {{false, ""}}},
        {"no answer", {{"login", "none"}}, false, false, {}},
        {"offline", {}, false, true, {{false, "The network is unreachable"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json script = ScriptWith(c.facebook);
        script["loggedIn1"] = c.startLoggedIn ? 1 : 0;
        Restart(script);
        statuses.clear();
        Listen();
        // The network is switched after the restart, so the offline case starts normally and meets
        // the failure only when it tries to log in.
        StandInControl::SetNetwork(!c.offline);
        ASSERT_EQ(Facade().IsFacebookLoggedIn(), c.startLoggedIn);
        StandInControl::ClearJournal();
        // A case that starts logged in asks for a log-out, the others for a log-in.
        Facade().ConnectFacebook(!c.startLoggedIn);
        Tick(6);
        EXPECT_EQ(statuses, c.expected);
        const SkerraWrapper::FacebookUserInfo& user = Facade().GetFacebookUserInfo();
        // The user's details are expected only when the first status is a success; an empty list
        // counts as not logged in.
        const bool in = !c.expected.empty() && c.expected.front().first;
        EXPECT_EQ(user.UID, in ? "100001" : "");
        EXPECT_EQ(user.UserName, in ? "Sam Quickstep" : "");
        EXPECT_EQ(user.AccessToken, in ? "facebook-token" : "");
        EXPECT_EQ(user.Avatar, in ? "https://cdn.example.invalid/100001.png" : "");
        if (in) {
            EXPECT_EQ(Facade().Username(), "Sam Quickstep") << "the Facebook name is the display name";
        }
        if (in) {
            // Credential and authorisation appear twice as a pair: once straight after the log-in,
            // before the profile is asked for, and again after the user id. The import comes last,
            // because it needs the credential that the second pair brings.
            const std::vector<std::string> order{
                "OLCB_VXSocialLogin",       "OLCB_GetCredential",       "OLCB_OrrinAuthorize",
                "OLCB_VXSocialUserName",    "OLCB_VXSocialAccessToken", "OLCB_VXSocialUserAvatar",
                "OLCB_GetFacebookUserID",   "OLCB_GetCredential",       "OLCB_OrrinAuthorize",
                "OLCB_BaltusImportFriends",
            };
            EXPECT_EQ(Interesting(StandInControl::JournalNames()), order);
        } else if (!c.expected.empty()) {
            EXPECT_EQ(CountCalls("OLCB_VXSocialUserName"), 0) << "nothing is asked of a user not logged in";
        }
    }

    // Already logged in: a log-in asks nothing and no event follows.
    statuses.clear();
    // A fresh library, logged in and with its first status discarded, so anything recorded after
    // this comes from the repeated request.
    Restart(ScriptWith({}));
    Listen();
    LogIn();
    statuses.clear();
    StandInControl::ClearJournal();
    Facade().ConnectFacebook(true);
    Tick(3);
    EXPECT_EQ(CountCalls("OLCB_VXSocialLogin"), 0);
    EXPECT_TRUE(statuses.empty());
}

TEST_F(FacebookTest, FriendsAreImportedOncePerLogInWithTheTokenAndAFacebookCredential) {
    StartLibrary();
    Facade().ConnectFacebook(true);
    std::vector<int> imports;
    // The count is cumulative: 0 for four ticks, 1 on the fifth, and still 1 on the eighth. That
    // pins both the moment of the import and that it does not repeat.
    for (int tick = 0; tick < 8; ++tick) {
        Tick();
        imports.push_back(CountCalls("OLCB_BaltusImportFriends"));
    }
    // Log-in, the user id, the account service's Facebook log-in (the credential), name, token: the import goes
    // then.
    EXPECT_EQ(imports, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(Facade().GetCredential(), "facebook:100001");
    // Searching the dump of the whole journal catches a token in any argument of any call.
    EXPECT_EQ(StandInControl::Journal().dump().find("facebook-token"), std::string::npos) << "no token in the journal";
    EXPECT_EQ(StandInControl::Journal().dump().find("account-token"), std::string::npos);

    // Out and in again: one more import.
    Facade().ConnectFacebook(false);
    Tick(3);
    // The log-out also takes back the linked identity, so the second import has to wait for a new
    // Facebook credential.
    EXPECT_EQ(Facade().GetCredential(), "standin:player");
    Facade().ConnectFacebook(true);
    Tick(8);
    // The journal was not cleared in between, so 2 is one import for each log-in.
    EXPECT_EQ(CountCalls("OLCB_BaltusImportFriends"), 2);
}

TEST_F(FacebookTest, NoImportWithoutAFacebookCredentialOrAfterALogOut) {
    // The account service never links the identity: the credential stays the player's own.
    Restart(ScriptWith({{"userId", ""}}));
    Facade().ConnectFacebook(true);
    // Twice the five ticks a normal import takes, so a late one would still be seen.
    Tick(10);
    EXPECT_EQ(CountCalls("OLCB_BaltusImportFriends"), 0);

    // A log-out before the token has come cancels the import.
    Restart(ScriptWith({{"accessToken", ""}}));
    // With an empty token the import cannot start, which leaves it pending when the log-out
    // arrives.
    Facade().ConnectFacebook(true);
    Tick(6);
    Facade().ConnectFacebook(false);
    Tick(2);
    ASSERT_FALSE(Facade().IsFacebookLoggedIn());
    // Delivers the missing token after the log-out. It is still stored in the user's details; only
    // the import must not follow.
    ASSERT_TRUE(StandInControl::ScheduleCallback(
        {{"callback", "Social"}, {"slot", "Fb.AccessTokenResult"}, {"text", "late-token"}}));
    Tick(3);
    EXPECT_EQ(Facade().GetFacebookUserInfo().AccessToken, "late-token");
    EXPECT_EQ(CountCalls("OLCB_BaltusImportFriends"), 0);
}

TEST_F(FacebookTest, EventsAreHandledOneATickInArrivalOrderAlsoFromTheLibrarysThread) {
    StartLibrary();
    std::vector<std::string> ids;
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::thread::id> threads;
    // Marks a failed result with "!" and notes the thread of each call, which the last loop of the
    // test compares with the main thread.
    Facade().RegisterFacebookUserIdResultCallback(SkerraWrapper::FacebookUserIdResultCallback(
        this, [&](bool success, std::string id) {
            ids.push_back((success ? "" : "!") + id);
            threads.push_back(std::this_thread::get_id());
        }));
    ASSERT_TRUE(StandInControl::ScheduleCallback({{"callback", "Social"}, {"slot", "Fb.UserIdResult"}, {"text", "a"}}));
    ASSERT_TRUE(StandInControl::ScheduleCallback(
        {{"callback", "Social"}, {"slot", "Fb.UserIdResult"}, {"success", false}, {"text", "b"}}));
    // Both events are already queued, yet one tick hands over only the first.
    Tick();
    EXPECT_EQ(ids, std::vector<std::string>{"a"});
    Tick();
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "!b"}));

    // A failed name answer reaches the handlers and leaves the display name alone.
    Facade().Username("Kept");
    std::vector<Status> names;
    Facade().RegisterFacebookUserNameResultCallback(SkerraWrapper::FacebookUserNameResultCallback(
        this, [&](bool success, std::string name) { names.emplace_back(success, std::move(name)); }));
    ASSERT_TRUE(StandInControl::ScheduleCallback(
        {{"callback", "Social"}, {"slot", "Fb.UserNameResult"}, {"success", false}, {"text", "Other"}}));
    Tick();
    EXPECT_EQ(names, (std::vector<Status>{{false, "Other"}}));
    EXPECT_EQ(Facade().Username(), "Kept");
    EXPECT_EQ(Facade().GetFacebookUserInfo().UserName, "");

    // From a thread of the library's own: the same outcome, handled on the main thread.
    StandInControl::SetDeliveryThread(true);
    Listen();
    Facade().ConnectFacebook(true);
    // Waiting after each tick lets the library's thread finish its delivery before the next tick,
    // so the number of ticks needed does not depend on thread timing.
    for (int i = 0; i < 8; ++i) {
        Tick();
        StandInControl::WaitForDeliveries();
    }
    // Handles events delivered after the loop's last tick.
    Tick(2);
    EXPECT_EQ(statuses, (std::vector<Status>{{true, ""}}));
    EXPECT_EQ(Facade().GetFacebookUserInfo().AccessToken, "facebook-token");
    EXPECT_EQ(CountCalls("OLCB_BaltusImportFriends"), 1);
    for (std::thread::id id : threads) EXPECT_EQ(id, main);
}

// ---- Sharing ----

class FacebookShareTest : public FacebookTest {
protected:
    // The spaces, colon, ampersand and question mark would break a link if they were not encoded.
    static constexpr const char* TITLE = "Gromble: 1 234 m & more?";
    // Holds an equals sign and two letters é written as UTF-8 bytes, so encoding has to work on
    // bytes. The t between them is not a hex digit and so ends the first escape.
    static constexpr const char* MESSAGE = "I ran 1234 m = a new best! \xC3\xA9t\xC3\xA9";
    static constexpr const char* PICTURE = "SNS_Icon_v001.jpg";

    // The vector's address is the key, so a second Recorder for the same vector stands for the
    // same handler and can be used to remove it. The lambda keeps a reference, so the vector must
    // outlive the registration.
    SkerraWrapper::FacebookPostToWallResultCallback Recorder(std::vector<bool>& into) {
        return SkerraWrapper::FacebookPostToWallResultCallback(&into, [&into](bool success) { into.push_back(success); });
    }

    void Share(std::vector<bool>& results, const std::string& message = MESSAGE) {
        Facade().FacebookShare(message, TITLE, PICTURE, "Gromble", Recorder(results), "en");
    }

    // Gives the arguments of the latest post, or null when there was none, which a caller can test
    // with is_array before indexing.
    static nlohmann::json Posted() {
        const std::vector<nlohmann::json> posts = StandInControl::Calls("OLCB_VXSocialFbShare");
        return posts.empty() ? nlohmann::json() : posts.back()["args"];
    }
};

TEST_F(FacebookShareTest, TheLinkCarriesTitleAndMessageFormEncodedAndThePictureIsTheResolvedAddress) {
    struct Case {
        const char* shareLink;
        const char* linkStart;  // what the link sent begins with
    };
    // An empty setting falls back to the developer share page. A plain address gets "?" before the
    // title, and one that already has a query gets "&", so its ref=result survives.
    const std::vector<Case> cases{
        {"", "http://127.0.0.1:8080/share/developer?title="},
        {"https://share.example.invalid/run", "https://share.example.invalid/run?title="},
        {"https://share.example.invalid/run?ref=result", "https://share.example.invalid/run?ref=result&title="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shareLink);
        PatchAndroidConfig({{"shareLink", c.shareLink}});
        // A loaded record is kept, so without the release the restart would go on using the
        // previous case's link.
        engine::Resources::Release("SkerraFramework/AndroidConfig");  // the next start reads it afresh
        Restart(BaseScript());
        LogIn();
        std::vector<bool> results;
        Share(results);
        EXPECT_EQ(StandInControl::Calls("OLCB_GetAssetURL").back()["args"][0], PICTURE);
        EXPECT_TRUE(results.empty());
        // One tick brings the picture's address and lets the post go out, the other brings the
        // post's result.
        Tick(2);
        EXPECT_EQ(results, std::vector<bool>{true});
        const nlohmann::json post = Posted();
        ASSERT_TRUE(post.is_array());
        const std::string link = post[1];
        EXPECT_TRUE(link.starts_with(c.linkStart)) << link;
        EXPECT_EQ(link.find(' '), std::string::npos);
        EXPECT_EQ(link.find("%20"), std::string::npos) << "a space is a plus sign";
        const auto fields = DecodeForm(link.substr(link.find('?') + 1));
        // The third case decodes to three fields, ref first, so title and description are taken
        // from the end.
        ASSERT_GE(fields.size(), 2u);
        EXPECT_EQ(fields[fields.size() - 2], (std::pair<std::string, std::string>{"title", TITLE}));
        EXPECT_EQ(fields.back(), (std::pair<std::string, std::string>{"description", MESSAGE}));
        // The message is sent twice, as the first and the fifth argument, and the picture is the
        // looked-up address and not the file name.
        EXPECT_EQ(post, (nlohmann::json{MESSAGE, link, TITLE, "https://cdn.example.invalid/SNS_Icon_v001.jpg", MESSAGE,
                                        "", "Gromble"}));
    }
}

TEST_F(FacebookShareTest, AShareWithoutAPictureAddressOrAFieldReportsFalseAndPostsNothing) {
    struct Case {
        const char* name;
        nlohmann::json assetUrl;  // the script's address for the picture; null: not listed
        const char* message;
    };
    const std::vector<Case> cases{
        {"picture not found", nullptr, MESSAGE},
        {"picture without address", "", MESSAGE},
        {"no message", "https://cdn.example.invalid/p.jpg", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json script = BaseScript();
        // Null removes the listing altogether, while an empty string leaves the picture listed
        // without an address. Both must end the share.
        if (c.assetUrl.is_null())
            script["texts"].erase("AssetURL:SNS_Icon_v001.jpg");
        else
            script["texts"]["AssetURL:SNS_Icon_v001.jpg"] = c.assetUrl;
        Restart(script);
        LogIn();
        std::vector<bool> results;
        Share(results, c.message);
        // An empty message is refused before the picture is looked up, so its result is there
        // without a tick. The picture cases learn of their failure only from the answer.
        if (std::string(c.message).empty()) {
            EXPECT_EQ(results, std::vector<bool>{false}) << "at once";
            EXPECT_EQ(CountCalls("OLCB_GetAssetURL"), 0);
        }
        Tick(3);
        // Checked again after the ticks, so a failure reported twice would show.
        EXPECT_EQ(results, std::vector<bool>{false});
        EXPECT_EQ(CountCalls("OLCB_VXSocialFbShare"), 0);
    }

    // The library's own failure reaches the handlers too.
    Restart(ScriptWith({{"share", false}}));
    LogIn();
    std::vector<bool> results;
    Share(results);
    Tick(3);
    EXPECT_EQ(CountCalls("OLCB_VXSocialFbShare"), 1);
    EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(FacebookShareTest, OfTwoSharesBeforeThePictureAnswerOnlyTheLatestPostsOnce) {
    StartLibrary();
    LogIn();
    std::vector<bool> first, second;
    Share(first, "first share");
    // Replaces the pending share while its picture is still being looked up. When the answers
    // arrive, only this message is posted, and only once.
    Share(second, "second share");
    Tick(4);
    ASSERT_EQ(CountCalls("OLCB_VXSocialFbShare"), 1);
    EXPECT_EQ(Posted()[0], "second share");
    // Both handlers stay registered: the one post result reaches both.
    EXPECT_EQ(first, std::vector<bool>{true});
    EXPECT_EQ(second, std::vector<bool>{true});
}

TEST_F(FacebookShareTest, AHandlerItsOwnerRemovedHearsNoLaterResult) {
    StartLibrary();
    LogIn();
    std::vector<bool> gone, kept;
    Share(gone);
    Tick(3);
    ASSERT_EQ(gone, std::vector<bool>{true});
    // The result menu's owner goes away and takes its handler with it.
    Facade().UnregisterFacebookPostToWallResultCallback(Recorder(gone));
    Share(kept);
    Tick(3);
    EXPECT_EQ(gone, std::vector<bool>{true});
    EXPECT_EQ(kept, std::vector<bool>{true});
}

}  // namespace
}  // namespace gromble::test
