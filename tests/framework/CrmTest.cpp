// Pointcuts from the table to the library, the CRM actions that come back, and the configuration notice.

#include <string>
#include <vector>

#include "core/Game.h"
#include "engine/platform/Log.h"
#include "engine/scene/EventLog.h"
#include "framework/FrameworkFixture.h"

namespace gromble::test {
namespace {

using Action = CRM::ActionType;
// Indexes for StandInControl::ShownAd, which gives the location of the ad shown in that slot, or
// an empty string when there is none.
constexpr int BANNER = 0, INTERSTITIAL = 1;

// Writes both keys even when a string is empty. The entry with no ParamValue key at all therefore
// has to be spelled out by hand in TABLE.
nlohmann::json Param(const std::string& name, const std::string& value) {
    return {{"ParamName", name}, {"ParamValue", value}};
}

// Each row sets up one edge: four parameters where three are sent, no Params key, an empty Params
// array, an empty name beside a missing value, and a name used twice. The bare 7 at the end is not
// an object and must be passed over without losing the six entries before it.
const nlohmann::json TABLE = {
    {"$type", "PointcutsList"},
    {"Pointcuts",
     {{{"Name", "four"},
       {"Location", "loc_four"},
       {"Params", {Param("a", "1"), Param("b", "2"), Param("c", "3"), Param("d", "4")}}},
      {{"Name", "bare"}, {"Location", "loc_bare"}},
      {{"Name", "valueOnly"}, {"Location", "loc_value"}, {"Params", {Param("", "v1"), {{"ParamName", "n2"}}}}},
      {{"Name", "twice"}, {"Location", "first"}},
      {{"Name", "twice"}, {"Location", "second"}},
      {{"Name", "launch"}, {"Location", "loc_launch"}, {"Params", nlohmann::json::array()}},
      7}}};

class CrmTest : public FrameworkTest {
protected:
    // The table has to be in the store before StartLibrary runs, because the library start reads
    // it. Tests that need another table overwrite this one and start again.
    void SetUp() override {
        FrameworkTest::SetUp();
        Game::ResetForTests();
        server.SetReply(LoopbackServer::Reply::Answer(200, "Sun, 27 Dec 2026 14:00:00 GMT"));
        store->Put("SkerraFramework/Pointcuts.json", TABLE.dump());
        // Only ERROR lines are kept, so a test can ask whether something was reported as an error.
        // The lambda holds this, so it must not stay installed after the fixture is gone.
        previousSink = engine::Log::SetCaptureSink([this](engine::Log::Level level, std::string_view line) {
            if (level == engine::Log::Level::ERROR) errors.emplace_back(line);
        });
    }
    // The sink goes back first, since later log lines would otherwise be written into a fixture
    // being taken down. The event log is a single shared instance: without switching it off and
    // clearing it, its entries would show up in the next test.
    void TearDown() override {
        engine::Log::SetCaptureSink(previousSink);
        engine::EventLog::Instance().SetRecording(false);
        engine::EventLog::Instance().Clear();
        FrameworkTest::TearDown();
        Game::ResetForTests();
    }

    // The script is loaded before the start so that the library comes up with it. startDelayMs is
    // overwritten with 0 whatever the caller passed, and the account service must be up on return,
    // because the triggers and refreshes tested here depend on it.
    void StartLibrary(nlohmann::json script = nlohmann::json::object()) {
        script["startDelayMs"] = 0;
        ASSERT_TRUE(StandInControl::LoadScript(script));
        StartSettled();
        TickSettled();
        ASSERT_TRUE(Facade().IsOrrinInit());
    }

    // What reached the library's trigger: the location and the three name and value pairs.
    static std::vector<nlohmann::json> Sent() {
        std::vector<nlohmann::json> sent;
        for (const nlohmann::json& call : StandInControl::Calls("OLCB_CrmTriggerPointcut")) sent.push_back(call["args"]);
        return sent;
    }

    static bool Action(int code, const std::string& location, bool result = true) {
        const std::string json = nlohmann::json{{"ads_location", location}, {"priority", 1}}.dump();
        return StandInControl::ScheduleCallback(
            {{"callback", "TriggerPointcut"}, {"actionType", code}, {"result", result}, {"json", json}});
    }

    // The ad calls the facade made since the journal was last cleared, as "call location".
    static std::vector<std::string> AdCalls() {
        std::vector<std::string> calls;
        for (const nlohmann::json& record : StandInControl::Journal()) {
            const std::string fn = record["fn"];
            for (const char* name : {"OLCB_AdsManager_ShowBanner", "OLCB_AdsManager_ShowInterstitial",
                                     "OLCB_AdsManager_ShowNativeAds", "OLCB_AdsManager_CheckAdAvailable"}) {
                if (fn != name) continue;
                const nlohmann::json& args = record["args"];
                // The availability check carries its location as the second argument, the three
                // show calls as the first. With the prefix cut off, a banner call for menu_banner
                // reads "ShowBanner menu_banner".
                const nlohmann::json& location = fn == "OLCB_AdsManager_CheckAdAvailable" ? args[1] : args[0];
                calls.push_back(fn.substr(std::string("OLCB_AdsManager_").size()) + " " + location.get<std::string>());
            }
        }
        return calls;
    }

    engine::Log::Sink previousSink;
    std::vector<std::string> errors;
};

TEST_F(CrmTest, ATableEntrySendsItsLocationWithItsFirstThreeParameters) {
    StartLibrary();
    ASSERT_TRUE(Facade().IsPointcutsLoaded());
    struct Case {
        const char* name;
        std::vector<std::string> sent;  // empty: nothing reaches the library
    };
    // Seven strings go out for each hit: the location, then three name and value pairs, with gaps
    // filled by empty strings. For "four" the pair d, 4 is dropped; for "valueOnly" the missing
    // value of n2 becomes "". "Launch" and "launch " find nothing, so names must match exactly,
    // and of the two "twice" entries the first wins.
    const std::vector<Case> cases{
        {"four", {"loc_four", "a", "1", "b", "2", "c", "3"}},
        {"bare", {"loc_bare", "", "", "", "", "", ""}},
        {"launch", {"loc_launch", "", "", "", "", "", ""}},
        {"valueOnly", {"loc_value", "", "v1", "n2", "", "", ""}},
        {"twice", {"first", "", "", "", "", "", ""}},
        {"Launch", {}},
        {"launch ", {}},
        {"unknown", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that one recorded call means this case sent exactly one.
        StandInControl::ClearJournal();
        Facade().TriggerPointcut(c.name);
        const std::vector<nlohmann::json> sent = Sent();
        if (c.sent.empty()) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0], nlohmann::json(c.sent));
        }
    }
    // The list follows the table's order and keeps the repeated name, although a trigger reaches
    // only the first of the two.
    EXPECT_EQ(Facade().PointcutStringList(),
              (std::vector<std::string>{"four", "bare", "valueOnly", "twice", "twice", "launch"}));

    // The direct form takes no more than three parameters either.
    StandInControl::ClearJournal();
    // The empty second pair keeps its place instead of being squeezed out, so z stays third and w
    // is the one cut off.
    Facade().TriggerPointcut("direct", {{"x", "1"}, {"", ""}, {"z", "3"}, {"w", "4"}});
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], nlohmann::json({"direct", "x", "1", "", "", "z", "3"}));
}

TEST_F(CrmTest, EveryTriggerByNameIsInTheEventLogWhetherOrNotItFires) {
    StartLibrary();
    // Recording starts after the library is up, so nothing from the start can get into the
    // expected list.
    engine::EventLog::Instance().SetRecording(true);
    Facade().TriggerPointcut("launch");
    Facade().TriggerPointcut("unknown");
    EXPECT_EQ(engine::EventLog::Instance().Details(engine::EventLog::POINTCUT),
              (std::vector<std::string>{"launch", "unknown"}));
}

TEST_F(CrmTest, AMissingOrBrokenTableCountsAsNotLoadedAndTriggersNothing) {
    struct Case {
        const char* name;
        std::optional<std::string> table;  // none: no such asset
    };
    // The three ways to have no table: the asset is absent, its text breaks off inside the array,
    // or it parses but carries another $type.
    const std::vector<Case> cases{
        {"missing", std::nullopt},
        {"not JSON", "{\"$type\":\"PointcutsList\",\"Pointcuts\":["},
        {"another type", R"({"$type":"GameConfig","Pointcuts":[]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkerraWrapper::ResetForTests();
        StandInControl::Reset();
        errors.clear();
        if (c.table) {
            store->Put("SkerraFramework/Pointcuts.json", *c.table);
            engine::Resources::UseStore(store);
        } else {
            // The real data folder without the table.
            std::shared_ptr<engine::ResourceStore> bare = engine::ResourceStore::InMemory();
            // The other assets are copied across so that the start fails on nothing but the table.
            // The next case has to switch back to the full store, which the branch above does.
            for (const std::string& name : store->List("SkerraFramework"))
                if (name != "SkerraFramework/Pointcuts.json") bare->Put(name, store->Read(name).data);
            engine::Resources::UseStore(bare);
        }
        StartLibrary();
        EXPECT_FALSE(Facade().IsPointcutsLoaded());
        EXPECT_FALSE(errors.empty()) << "the missing table is logged";
        Facade().TriggerPointcut("launch");
        EXPECT_TRUE(Sent().empty());
        EXPECT_TRUE(Facade().PointcutStringList().empty());
    }
}

TEST_F(CrmTest, ActionsOfOneFrameAreCarriedOutOneATickInArrivalOrder) {
    StartLibrary({{"ads", {{"locations", {{"menu_banner", {{"status", 2}}}, {"results", {{"status", 2}}}}}}}});
    ASSERT_TRUE(Action(19, "menu_banner", false));  // the result flag is not looked at
    ASSERT_TRUE(Action(11, "launch_url"));            // an action this game has no use for
    ASSERT_TRUE(Action(20, "results"));
    ASSERT_TRUE(Action(18, "init"));
    ASSERT_TRUE(Action(22, "native"));
    ASSERT_TRUE(Action(21, "revive_video"));
    // One action is used up per tick, even when it leads to no ad call: codes 11 and 18 account
    // for the empty second and fourth ticks. Codes 19, 20 and 22 show a banner, an interstitial
    // and a native ad, while 21 only asks whether the video is available. The seventh tick shows
    // that nothing is carried out twice.
    const std::vector<std::vector<std::string>> perTick{{"ShowBanner menu_banner"},
                                                        {},
                                                        {"ShowInterstitial results"},
                                                        {},
                                                        {"ShowNativeAds native"},
                                                        {"CheckAdAvailable revive_video"},
                                                        {}};
    for (size_t tick = 0; tick < perTick.size(); ++tick) {
        SCOPED_TRACE("tick " + std::to_string(tick + 1));
        StandInControl::ClearJournal();
        Tick();
        EXPECT_EQ(AdCalls(), perTick[tick]);
    }
    EXPECT_EQ(StandInControl::ShownAd(BANNER), "menu_banner");

    // A video location already being checked is not asked about again.
    Facade().UpdateIVPointcutStatus("revive_video", SkerraWrapper::IV_AD_LOCATION_STATUS::IS_CHECKING);
    ASSERT_TRUE(Action(21, "revive_video"));
    // An ad action whose JSON does not parse names no location.
    ASSERT_TRUE(StandInControl::ScheduleCallback({{"callback", "TriggerPointcut"}, {"actionType", 19}, {"json", "{"}}));
    // Two actions are waiting and each takes a tick, so both ticks are needed before an empty
    // result says anything about the second.
    StandInControl::ClearJournal();
    Tick(2);
    EXPECT_TRUE(AdCalls().empty());
}

TEST_F(CrmTest, TheConfigurationNoticeMarksCrmReadyAndFetchesCatalogueAndCampaign) {
    StartLibrary();
    EXPECT_FALSE(Facade().IsCRMInitialized());
    EXPECT_FALSE(Facade().IsConfigRefreshed());
    StandInControl::ClearJournal();
    ASSERT_TRUE(StandInControl::ScheduleCallback({{"callback", "ConfigRefreshed"}}));
    // The bridge is updated directly instead of through Tick, which shows that the handler runs
    // inside the callback and does not wait in a queue.
    OnlineLibsCBridge::Update(TICK);  // on the main thread: at once, outside a tick
    EXPECT_TRUE(Facade().IsCRMInitialized());
    EXPECT_TRUE(Facade().IsConfigRefreshed());
    EXPECT_EQ(CountCalls("OLCB_ComputeAndGetOfflineStoreDataSize"), 1);
    EXPECT_EQ(CountCalls("OLCB_GetDravikConfig"), 1);

    // A refresh request clears the flag until the next notice; CRM stays initialised.
    StandInControl::ClearJournal();
    Facade().RefreshConfig();
    EXPECT_EQ(CountCalls("OLCB_CrmRefreshConfigs"), 1);
    EXPECT_FALSE(Facade().IsConfigRefreshed());
    EXPECT_TRUE(Facade().IsCRMInitialized());
    Tick();
    EXPECT_TRUE(Facade().IsConfigRefreshed());
}

TEST_F(CrmTest, ANoticeFromAThreadOfTheLibrarysOwnWaitsForTheNextTick) {
    StartLibrary();
    StandInControl::SetDeliveryThread(true);
    StandInControl::ClearJournal();
    ASSERT_TRUE(StandInControl::ScheduleCallback({{"callback", "ConfigRefreshed"}, {"anyThread", true}}));
    OnlineLibsCBridge::Update(TICK);
    // Waits until the library's thread has run the callback. Without this, the two checks below
    // could pass merely because nothing had been delivered yet.
    StandInControl::WaitForDeliveries();
    EXPECT_FALSE(Facade().IsCRMInitialized());
    EXPECT_EQ(CountCalls("OLCB_ComputeAndGetOfflineStoreDataSize"), 0) << "the catalogue copy is not touched there";
    Tick();
    EXPECT_TRUE(Facade().IsCRMInitialized());
    EXPECT_EQ(CountCalls("OLCB_ComputeAndGetOfflineStoreDataSize"), 1);
}

TEST_F(CrmTest, NoRefreshRequestBeforeTheAccountServiceIsUp) {
    // The dropped reply keeps the account service from coming up. StartLibrary cannot be used
    // here, since it asserts the opposite.
    server.SetReply(LoopbackServer::Reply::Dropped());
    StartSettled();
    ASSERT_FALSE(Facade().IsOrrinInit());
    Facade().RefreshConfig();
    EXPECT_EQ(CountCalls("OLCB_CrmRefreshConfigs"), 0);
}

TEST_F(CrmTest, TheStandInAnswersItsRulesOnceRefreshedAndOnline) {
    // Each rule ties a location, not a pointcut name, to the actions sent back: loc_launch answers
    // with a banner after 100 ms, loc_four with an interstitial.
    const nlohmann::json crm = {
        {"refreshDelayMs", 500},
        {"rules", {{"loc_launch", {{{"actionType", 19}, {"ads_location", "menu_banner"}, {"delayMs", 100}}}},
                   {"loc_four", {{{"actionType", 20}, {"ads_location", "results"}}}}}}};
    StartLibrary({{"crm", crm},
                  {"ads", {{"loadMs", 0}, {"locations", {{"menu_banner", {{"status", 2}}}, {"results", {{"status", 2}}}}}}}});

    // Not yet refreshed: the trigger goes out and nothing comes back.
    Facade().TriggerPointcut("launch");
    // These three ticks must end before the 500 ms refresh, and the ten that follow must carry the
    // clock past it.
    Tick(3);
    EXPECT_EQ(StandInControl::ShownAd(BANNER), "");
    Tick(10);  // the library's own refresh
    ASSERT_TRUE(Facade().IsCRMInitialized());

    Facade().TriggerPointcut("launch");
    Tick(4);
    EXPECT_EQ(StandInControl::ShownAd(BANNER), "menu_banner");

    // The same trigger and the same four ticks are used offline and online, so the missing
    // interstitial comes from the network state and not from too short a wait.
    StandInControl::SetNetwork(false);
    Facade().TriggerPointcut("four");
    Tick(4);
    EXPECT_EQ(StandInControl::ShownAd(INTERSTITIAL), "");
    StandInControl::SetNetwork(true);
    Facade().TriggerPointcut("four");
    Tick(4);
    EXPECT_EQ(StandInControl::ShownAd(INTERSTITIAL), "results");
}

}  // namespace
}  // namespace gromble::test
