/*
 * Exercises the account side of the online facade against a scripted library: credential, token,
 * campaign configuration, asset addresses, server time, data centres and the quits they lead to.
 * Tests load a JSON script or schedule a callback through StandInControl, advance the framework
 * with ticks, then look at the facade's state and at the journal of library calls. Campaign
 * answers travel in two steps: the library's callback stores the result, and the framework's pump
 * then hands it to the handler on the main thread. The number and order of ticks therefore matter.
 */
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "framework/FrameworkFixture.h"

namespace gromble::test {
namespace {

using Result = SkerraWrapper::ACTION_RESULT;

// Kept as raw text because the facade passes the configuration on unparsed, and the tests compare
// it character by character.
constexpr const char* CAMPAIGN = R"({"videoRevives":2})";

// Keys with a colon join the kind of request and its argument, so "AssetURL:nvs" answers a request
// for "nvs", while an id without an entry, such as "nope", is answered with 404. The doubled
// braces make nlohmann read the list of pairs as an object.
nlohmann::json AccountScript() {
    return {{"startDelayMs", 0},
            {"texts",
             {{"Credential", "cred:player-1"},
              {"AccessToken", "token-1"},
              {"DravikConfig:game", CAMPAIGN},
              {"DataCenterID", "eu-west"},
              {"AssetURL:nvs", "http://127.0.0.1:9/nvs.json"}}}};
}

class AccountServiceTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // A quit requested in an earlier test would otherwise still count in this one.
        engine::Engine::Instance().ResetForTests();
        server.SetReply(LoopbackServer::Reply::Answer(200, "Sun, 27 Dec 2026 14:00:00 GMT"));
    }
    void TearDown() override {
        engine::Engine::Instance().ResetForTests();
        FrameworkTest::TearDown();
    }

    // Starts the facade and lets the library come up, with the account service ready.
    void StartLibrary(const nlohmann::json& script = AccountScript()) {
        ASSERT_TRUE(StandInControl::LoadScript(script));
        StartSettled();
        ASSERT_TRUE(Facade().IsBridgeInitialized());
        TickSettled();
        ASSERT_TRUE(Facade().IsOrrinInit());
    }

    // Only schedules the notice. It arrives with a later tick, which is why callers tick before
    // they look for its effect.
    void Notice(int opCode) {
        ASSERT_TRUE(StandInControl::ScheduleCallback({{"callback", "OrrinInit"}, {"opCode", opCode}}));
    }

    static bool QuitRequested() { return engine::Engine::Instance().IsQuitRequested(); }
};

TEST_F(AccountServiceTest, EachInitNoticeFetchesCredentialTokenAndCampaignOneNoticePerTick) {
    StartLibrary();
    std::vector<std::string> configs;
    Facade().SetConfigCallbackAction([&](const std::string& config) { configs.push_back(config); });
    Notice(501);
    Notice(502);
    Tick();  // both notices arrive; the pump acts on the first
    EXPECT_EQ(CountCalls("OLCB_GetCredential"), 1);
    EXPECT_EQ(Facade().GetGameCampaignStatus(), Result::IS_RUNNING);
    // This tick acts on the second notice, and the next one leaves room for its answers.
    Tick();
    Tick();
    EXPECT_EQ(CountCalls("OLCB_GetCredential"), 2);
    ASSERT_EQ(CountCalls("OLCB_OrrinAuthorize"), 2);
    const nlohmann::json authorize = StandInControl::Calls("OLCB_OrrinAuthorize").front()["args"];
    EXPECT_EQ(authorize[0], "auth config leaderboard");
    EXPECT_EQ(authorize[1], 1) << "asynchronous";
    const std::vector<nlohmann::json> campaign = StandInControl::Calls("OLCB_GetDravikConfig");
    ASSERT_EQ(campaign.size(), 2u);
    EXPECT_EQ(campaign[0]["args"][0], "game");

    EXPECT_EQ(Facade().GetCredential(), "cred:player-1");
    EXPECT_EQ(Facade().GetAccessToken(), "token-1");
    EXPECT_EQ(Facade().GetGameCampaignStatus(), Result::SUCCESSFUL);
    EXPECT_EQ(Facade().GetGameCampaign(), CAMPAIGN);
    // The second request was made before the first answer was handed over: that answer is superseded.
    EXPECT_EQ(configs, std::vector<std::string>{CAMPAIGN});

    // Waiting for a data-centre choice, and codes the game does not know, change nothing.
    StandInControl::ClearJournal();
    Notice(9003);
    Notice(2501);
    Tick(3);
    EXPECT_EQ(CountCalls("OLCB_GetCredential"), 0);
    EXPECT_EQ(CountCalls("OLCB_GetDravikConfig"), 0);
    EXPECT_FALSE(QuitRequested());
}

TEST_F(AccountServiceTest, CampaignHandlerTimingAndAFailedResultKeepsTheLastConfiguration) {
    StartLibrary();
    EXPECT_EQ(Facade().GetGameCampaignStatus(), Result::NOT_STARTED);
    // Called directly, without an init notice, so the campaign status is seen moving on from
    // NOT_STARTED.
    Facade().GetGameCampaignConfig();
    Tick();  // the answer arrives and is delivered in the same tick's pump
    ASSERT_EQ(Facade().GetGameCampaignStatus(), Result::SUCCESSFUL);

    // Registered after the delivery: the stored configuration at once.
    std::vector<std::string> late;
    Facade().SetConfigCallbackAction([&](const std::string& config) { late.push_back(config); });
    EXPECT_EQ(late, std::vector<std::string>{CAMPAIGN});

    // Registered while an answer waits for the tick: at that tick, not before, and only to the newest handler.
    ASSERT_TRUE(StandInControl::ScheduleCallback({{"callback", "GetCrmConfig"}, {"response", "{\"v\":2}"}}));
    // Running only the library's update leaves the answer stored but not pumped, which is the
    // CALLBACK state. A full Tick would go straight on to SUCCESSFUL.
    OnlineLibsCBridge::Update(TICK);  // the library delivers outside a framework tick
    EXPECT_EQ(Facade().GetGameCampaignStatus(), Result::CALLBACK);
    std::vector<std::string> waiting;
    Facade().SetConfigCallbackAction([&](const std::string& config) { waiting.push_back(config); });
    EXPECT_TRUE(waiting.empty());
    Tick();
    EXPECT_EQ(waiting, std::vector<std::string>{"{\"v\":2}"});
    EXPECT_EQ(late.size(), 1u) << "the replaced handler hears nothing more";

    // A failed result: an error status, the old text, no call.
    ASSERT_TRUE(StandInControl::ScheduleCallback({{"callback", "GetCrmConfig"}, {"success", false}}));
    Tick(2);
    EXPECT_EQ(Facade().GetGameCampaignStatus(), Result::UNKNOWN_ERROR);
    EXPECT_EQ(Facade().GetGameCampaign(), "{\"v\":2}");
    EXPECT_EQ(waiting.size(), 1u);
    // Registering hands over the stored text at once only after a success. The old text is still
    // there, but the failed status holds it back.
    Facade().SetConfigCallbackAction([&](const std::string& config) { waiting.push_back(config); });
    EXPECT_EQ(waiting.size(), 1u) << "no delivery at registration after a failure";

    // Offline the library answers with a failure too.
    StandInControl::SetNetwork(false);
    Facade().GetGameCampaignConfig();
    Tick();
    EXPECT_EQ(Facade().GetGameCampaignStatus(), Result::UNKNOWN_ERROR);
}

TEST_F(AccountServiceTest, AFailedAuthorisationDropsTheEarlierToken) {
    StartLibrary();
    Facade().RequestAccessToken();
    Tick();
    ASSERT_EQ(Facade().GetAccessToken(), "token-1");
    // The script can be replaced while the library runs, and the next authorisation already meets
    // the error. The old token must go, or callers would carry on with one that has not been
    // renewed.
    nlohmann::json script = AccountScript();
    script["authorizeError"] = 401;
    ASSERT_TRUE(StandInControl::LoadScript(script));
    Facade().RequestAccessToken();
    Tick();
    EXPECT_EQ(Facade().GetAccessToken(), "");
}

TEST_F(AccountServiceTest, AssetUrlReachesTheLatestHandlerOnALaterTick) {
    StartLibrary();
    std::vector<std::pair<int32_t, std::string>> first, second;
    Facade().GetAssetURL("nvs", [&](int32_t code, const std::string& url) { first.emplace_back(code, url); });
    EXPECT_EQ(StandInControl::Calls("OLCB_GetAssetURL").front()["args"][0], "nvs");
    EXPECT_TRUE(first.empty()) << "never at once";
    Tick();
    EXPECT_EQ(first, (std::vector<std::pair<int32_t, std::string>>{{0, "http://127.0.0.1:9/nvs.json"}}));
    Tick();
    EXPECT_EQ(first.size(), 1u) << "delivered once";

    // Two requests before one tick: the second replaces the first one's handler, and its answer
    // replaces the 404 for "nope".
    Facade().GetAssetURL("nope", [&](int32_t code, const std::string& url) { first.emplace_back(code, url); });
    Facade().GetAssetURL("nvs", [&](int32_t code, const std::string& url) { second.emplace_back(code, url); });
    Tick();
    EXPECT_EQ(first.size(), 1u) << "the handler was replaced";
    // Both answers came before the tick: the last one stands.
    EXPECT_EQ(second, (std::vector<std::pair<int32_t, std::string>>{{0, "http://127.0.0.1:9/nvs.json"}}));

    // A failed lookup still calls the handler, with the error in the code, so the caller is not
    // left waiting.
    Facade().GetAssetURL("nope", [&](int32_t code, const std::string& url) { second.emplace_back(code, url); });
    Tick();
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[1].first, 404);
}

TEST_F(AccountServiceTest, ServerTimeOnlyOnceTheAccountServiceIsUp) {
    ASSERT_TRUE(StandInControl::LoadScript({{"serverTimestamp", 0}}));
    std::vector<std::pair<bool, SkerraWrapper::DateTime>> answers;
    auto record = [&](bool success, SkerraWrapper::DateTime time) { answers.emplace_back(success, time); };
    // Started but not settled, so the account service is not up yet. The request is dropped, not
    // queued: after the second request below there is still just one answer.
    Facade().Start();
    Facade().GetServerTime(record);
    Tick(3);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(CountCalls("OLCB_GetServerTimestamp"), 0);

    Settle();
    TickSettled();
    ASSERT_TRUE(Facade().IsOrrinInit());
    Facade().GetServerTime(record);
    Tick();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].first);
    EXPECT_EQ(answers[0].second, SkerraWrapper::DateTime{}) << "0 s is the epoch";

    ASSERT_TRUE(StandInControl::LoadScript({{"serverTimestamp", 86400}}));
    Facade().GetServerTime(record);
    StandInControl::SetNetwork(false);  // answers look at the network when they are delivered
    Tick();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(answers[1].first);
    // A failure carries the same default time as a true answer of 0 s, so only the flag tells them
    // apart.
    EXPECT_EQ(answers[1].second, SkerraWrapper::DateTime{});

    StandInControl::SetNetwork(true);
    Facade().GetServerTime(record);
    Tick();
    ASSERT_EQ(answers.size(), 3u);
    // 86400 s are 24 hours after the epoch.
    EXPECT_EQ(answers[2].second, SkerraWrapper::DateTime{} + std::chrono::hours(24));
}

TEST_F(AccountServiceTest, RestartDemandAndDataCentreChangesQuitAfterTheirDelay) {
    struct Case {
        const char* name;
        std::function<void()> trigger;
        int ticks;
    };
    // The restart case ticks once in its trigger so that the notice is acted on before the delay
    // is counted. The two data-centre calls take effect directly.
    const std::vector<Case> cases{
        {"restart demand", [this] { Notice(9004); Tick(); }, 60},
        {"set data centre", [this] { Facade().SetDataCenter("us-east"); }, 100},
        {"reset data centre", [this] { Facade().ResetDataCenter(); }, 100},
    };
    StartLibrary();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the quit request and the pending jobs of the case before, either of which could
        // make this case appear to quit too early.
        engine::Engine::Instance().ResetForTests();
        JobScheduler::ResetForTests();
        c.trigger();
        // The quit has to fall in a narrow window: for 60 ticks there is none after 58, and there
        // is one by 61.
        Tick(c.ticks - 2);
        EXPECT_FALSE(QuitRequested());
        Tick(3);
        EXPECT_TRUE(QuitRequested());
    }
    EXPECT_EQ(StandInControl::Calls("OLCB_SetDataCenter").front()["args"][0], "us-east");
    EXPECT_EQ(CountCalls("OLCB_ResetDataCenter"), 1);
}

TEST_F(AccountServiceTest, DataCentreAndVersionStatusAreTheLibrarysAnswers) {
    StartLibrary();
    EXPECT_EQ(Facade().GetDataCenter(), "eu-west");
    // Loading replaces the whole script, so the data centre set by AccountScript is gone and the
    // library answers with an empty id.
    ASSERT_TRUE(StandInControl::LoadScript({{"versionUpdateStatus", 2}}));
    EXPECT_EQ(Facade().GetDataCenter(), "") << "an empty id needs no buffer";
    EXPECT_EQ(Facade().GetVersionUpdateStatus(), 2);
}

TEST_F(AccountServiceTest, AssetDownloadGivesTheBodyOrTheTransportError) {
    StartSettled();
    std::optional<std::string> body, error;
    Facade().GetUlmenAsset(server.Url() + "nvs.json", [&](const std::string& text) { body = text; });
    // The same kind of callback receives the error text when the connection is refused, so callers
    // cannot tell a body from an error by the signature.
    Facade().GetUlmenAsset(LoopbackServer::RefusedUrl(), [&](const std::string& text) { error = text; });
    Settle();
    ASSERT_TRUE(body && error);
    EXPECT_EQ(*body, "ok");
    EXPECT_FALSE(error->empty());
    EXPECT_NE(*error, "ok");
}

TEST_F(AccountServiceTest, NoticesAndAnswersFromTheLibrarysThreadReachTheMainThread) {
    StartLibrary();
    StandInControl::SetDeliveryThread(true);
    std::vector<std::string> configs;
    std::thread::id handlerThread;
    // The handler writes to configs without a lock, which relies on it running on the main thread.
    // The recorded thread id checks just that.
    Facade().SetConfigCallbackAction([&](const std::string& config) {
        configs.push_back(config);
        handlerThread = std::this_thread::get_id();
    });
    // Notices are handled one per tick, so 20 of them need at least 20 ticks. The 60 leave room
    // for the answers, and waiting after each tick lets the next one find what the library's
    // thread has delivered.
    for (int i = 0; i < 20; ++i) Notice(501);
    for (int i = 0; i < 60; ++i) {
        Tick();
        StandInControl::WaitForDeliveries();
    }
    StandInControl::SetDeliveryThread(false);
    EXPECT_EQ(CountCalls("OLCB_GetDravikConfig"), 20);
    // The number of deliveries is left open, because an answer overtaken by a newer request is not
    // handed over.
    EXPECT_FALSE(configs.empty());
    EXPECT_EQ(handlerThread, std::this_thread::get_id());
    EXPECT_EQ(Facade().GetAccessToken(), "token-1");
}

TEST_F(AccountServiceTest, TheShippedStandInScriptBringsTheCampaignAfterStart) {
    // The game's own script: the library announces its account service by itself.
    const std::filesystem::path streaming = engine::Files::StreamingAssetsFolder();
    std::filesystem::create_directories(streaming);
    // The script has to be in place before the start. Without options copy_file fails on an
    // existing target, so the folder must not hold the file already.
    std::filesystem::copy_file(std::filesystem::path(DataDir()) / "StreamingAssets/OnlineLibsStandIn.json",
                               streaming / "OnlineLibsStandIn.json");
    std::optional<std::string> config;
    Facade().SetConfigCallbackAction([&](const std::string& text) { config = text; });
    StartSettled();
    // Stops as soon as the configuration arrives and gives up after ten ticks, so a script that
    // never announces the account service fails the test instead of hanging it.
    for (int i = 0; i < 10 && !config; ++i) TickSettled();
    ASSERT_TRUE(config.has_value());
    EXPECT_FALSE(Facade().GetCredential().empty());
    EXPECT_FALSE(Facade().GetAccessToken().empty());
    EXPECT_EQ(Facade().GetGameCampaignStatus(), Result::SUCCESSFUL);
}

}  // namespace
}  // namespace gromble::test
