// Remote prices from the offline store, through the stand-in, and the unused purchase path.

#include <string>
#include <vector>

#include "framework/FrameworkFixture.h"

namespace gromble::test {
namespace {

nlohmann::json Item(const std::string& name, std::vector<int> prices) {
    nlohmann::json list = nlohmann::json::array();
    for (int price : prices) list.push_back({{"currency", "medal"}, {"price", price}, {"replaced_price", price}});
    return {{"name", name}, {"_id", "id-" + name}, {"amount", 1}, {"prices", list}};
}

nlohmann::json Catalogue(std::vector<nlohmann::json> items) { return {{"items", items}}; }

class StoreCatalogueTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        server.SetReply(LoopbackServer::Reply::Answer(200, "Sun, 27 Dec 2026 14:00:00 GMT"));
    }

    static nlohmann::json Script(const nlohmann::json& offlineStore) {
        return {{"startDelayMs", 0}, {"orrinInitOpCode", 501}, {"offlineStore", offlineStore}};
    }

    // Starts the facade and lets the library come up and report the account service's start.
    void StartLibrary(const nlohmann::json& script) {
        ASSERT_TRUE(StandInControl::LoadScript(script));
        StartSettled();
        TickSettled(3);
        ASSERT_TRUE(Facade().IsOrrinInit());
    }

    // The account service reports its start again, with whatever the back end now holds.
    void NoticeWith(const nlohmann::json& offlineStore) {
        ASSERT_TRUE(StandInControl::LoadScript(Script(offlineStore)));
        ASSERT_TRUE(StandInControl::ScheduleCallback({{"callback", "OrrinInit"}, {"opCode", 501}}));
        StandInControl::ClearJournal();
        Tick();
        ASSERT_EQ(CountCalls("OLCB_ComputeAndGetOfflineStoreDataSize"), 1) << "the notice reads the catalogue";
    }

    int32_t Price(const std::string& name) { return Facade().GetItemPriceByName(name); }
};

TEST_F(StoreCatalogueTest, PricesByNameFirstItemFirstPriceAnyLetterCase) {
    StartLibrary(Script(Catalogue({Item("Skip_Mission", {300, 200}), Item("ROCKET_BOOSTER_COST", {50}),
                                   Item("ROCKET_BOOSTER_COST", {70}), Item("MAX_DASH_VALUE", {}),
                                   {{"name", "Jedi"}}, Item("DOUBLE_MEDAL_BOOSTER_COST", {0}),
                                   Item("REVIVE_MEDAL_COST_1", {-3})})));
    struct Case {
        const char* name;
        int32_t price;
    };
    const std::vector<Case> cases{
        {"skip_mission", 300},       {"SKIP_MISSION", 300},   {"ROCKET_BOOSTER_COST", 50},
        {"MAX_DASH_VALUE", -1},      {"Jedi", -1},            {"DOUBLE_MEDAL_BOOSTER_COST", 0},
        {"REVIVE_MEDAL_COST_1", -3}, {"REVIVE_MEDAL_COST_2", -1}, {"", -1},
        {"skip_mission ", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Price(c.name), c.price);
    }
    // The catalogue was read when the account service came up; prices are answered from the copy.
    EXPECT_EQ(CountCalls("OLCB_ComputeAndGetOfflineStoreDataSize"), 1);
}

TEST_F(StoreCatalogueTest, WithoutACatalogueEveryRequestReadsAgainUntilOneSucceeds) {
    StartLibrary({{"startDelayMs", 0}, {"orrinInitOpCode", 501}});  // the back end has no offline store
    EXPECT_FALSE(Facade().OfflineItems());
    StandInControl::ClearJournal();
    EXPECT_EQ(Price("skip_mission"), -1);
    EXPECT_EQ(Price("skip_mission"), -1);
    EXPECT_EQ(CountCalls("OLCB_ComputeAndGetOfflineStoreDataSize"), 2);
    EXPECT_EQ(Facade().OfflineItemsToString(), "Offline items is empty");

    NoticeWith(Catalogue({Item("skip_mission", {400})}));
    EXPECT_EQ(Price("skip_mission"), 400);
    StandInControl::ClearJournal();
    EXPECT_EQ(Price("Jedi"), -1);
    EXPECT_EQ(CountCalls("OLCB_ComputeAndGetOfflineStoreDataSize"), 0) << "a copy exists: no more reads";
}

TEST_F(StoreCatalogueTest, ALaterReadThatFailsFindsNothingOrDoesNotParseKeepsTheCopy) {
    StartLibrary(Script(Catalogue({Item("ROCKET_BOOSTER_COST", {150})})));
    ASSERT_EQ(Price("ROCKET_BOOSTER_COST"), 150);

    NoticeWith("");  // the back end now has an empty text: size 0
    EXPECT_EQ(Price("ROCKET_BOOSTER_COST"), 150);
    NoticeWith("{\"items\":[{\"name\":");  // cut short
    EXPECT_EQ(Price("ROCKET_BOOSTER_COST"), 150);
    NoticeWith(nlohmann::json{{"products", nlohmann::json::array()}});  // no "items"
    EXPECT_EQ(Price("ROCKET_BOOSTER_COST"), 150);

    nlohmann::json failing = Script(Catalogue({Item("ROCKET_BOOSTER_COST", {90})}));
    failing["offlineStoreReadResult"] = 3;
    ASSERT_TRUE(StandInControl::LoadScript(failing));
    ASSERT_TRUE(StandInControl::ScheduleCallback({{"callback", "OrrinInit"}, {"opCode", 502}}));
    StandInControl::ClearJournal();
    Tick();
    EXPECT_EQ(CountCalls("OLCB_GetOfflineStoreData"), 1);
    EXPECT_EQ(Price("ROCKET_BOOSTER_COST"), 150) << "a failed fill keeps the earlier prices";

    // A good read replaces the copy, items dropped from the catalogue included.
    NoticeWith(Catalogue({Item("skip_mission", {250})}));
    EXPECT_EQ(Price("ROCKET_BOOSTER_COST"), -1);
    EXPECT_EQ(Price("skip_mission"), 250);
}

TEST_F(StoreCatalogueTest, TheConfigurationRefreshReadsTheCatalogueAgain) {
    StartLibrary(Script(Catalogue({Item("MAX_DASH_VALUE", {110})})));
    ASSERT_EQ(Price("MAX_DASH_VALUE"), 110);

    // The back end changes; a notice that is no start brings nothing down.
    ASSERT_TRUE(StandInControl::LoadScript(Script(Catalogue({Item("MAX_DASH_VALUE", {160})}))));
    ASSERT_TRUE(StandInControl::ScheduleCallback({{"callback", "OrrinInit"}, {"opCode", 9003}}));
    Tick();
    EXPECT_EQ(Price("MAX_DASH_VALUE"), 110);

    // The CRM refresh brings the new catalogue with it, and the notice reads it at once.
    ASSERT_TRUE(StandInControl::ScheduleCallback({{"callback", "ConfigRefreshed"}}));
    OnlineLibsCBridge::Update(TICK);
    EXPECT_EQ(Price("MAX_DASH_VALUE"), 160);
}

TEST_F(StoreCatalogueTest, ALaterLaunchWithoutANetworkReadsTheCatalogueCachedByTheLibrary) {
    StartLibrary(Script(Catalogue({Item("Jedi", {4500}), Item("REVIVE_MEDAL_COST_2", {1000})})));
    ASSERT_EQ(Price("Jedi"), 4500);

    // A new process on the same device, offline: the library never starts, the cache is still there.
    StandInControl::Reset();
    SkerraWrapper::ResetForTests();
    OnlineLibsCBridge::ResetForTests();
    OnlineLibsCBridge::SetApplicationDataPath(saveFolder.string());
    server.SetReply(LoopbackServer::Reply::Dropped());
    ASSERT_TRUE(StandInControl::LoadScript({{"online", false}}));
    StartSettled();
    EXPECT_FALSE(Facade().IsBridgeInitialized());
    EXPECT_EQ(Price("REVIVE_MEDAL_COST_2"), 1000);
    EXPECT_EQ(Price("Jedi"), 4500);
}

TEST_F(StoreCatalogueTest, TheDiagnosticDumpListsEveryItemPriceAndBundle) {
    nlohmann::json bundled = Item("Starter", {10, 20});
    bundled["bundle"] = {{{"item", "revive"}, {"quantity", 2}, {"replaced_quantity", 1}}};
    StartLibrary(Script(Catalogue({bundled, Item("Jedi", {})})));
    ASSERT_TRUE(Facade().OfflineItems());
    EXPECT_EQ(Facade().OfflineItemsToString(),
              "Total Items: 2\n"
              "Item 0\n  Name: Starter\n  ID: id-Starter\n  Amount: 1\n  ReplacedAmount: 0\n"
              "  Price 0\n    Currency: medal\n    Price: 10\n    ReplacedPrice: 10\n"
              "  Price 1\n    Currency: medal\n    Price: 20\n    ReplacedPrice: 20\n"
              "  Bundle 0\n    Item: revive\n    Quantity: 2\n    ReplacedQuantity: 1\n"
              "Item 1\n  Name: Jedi\n  ID: id-Jedi\n  Amount: 1\n  ReplacedAmount: 0\n");
    EXPECT_FALSE((*Facade().OfflineItems())[1].Bundles) << "no bundle listed, none kept";
}

TEST_F(StoreCatalogueTest, PurchasesGoOnlyForCachedEntries) {
    const nlohmann::json iap = {{"items",
                                 {{{"entry_id", "medals_small"}, {"billing_methods", {{{"price", 0.99}}}}},
                                  {{"entry_id", "medals_big"}}}}};
    nlohmann::json script = {{"startDelayMs", 0}, {"texts", {{"IAPData", iap.dump()}}}};
    StartLibrary(script);

    EXPECT_FALSE(Facade().BuyItem("medals_small")) << "nothing cached before the catalogue is read";
    const auto& items = Facade().GetItems();
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2u);
    EXPECT_DOUBLE_EQ((*items)[0].billing_methods.at(0).price, 0.99);

    StandInControl::ClearJournal();
    EXPECT_FALSE(Facade().BuyItem("MEDALS_SMALL")) << "entry ids match exactly";
    EXPECT_TRUE(Facade().BuyItem("medals_big"));
    const auto buys = StandInControl::Calls("OLCB_IAPBuy");
    ASSERT_EQ(buys.size(), 1u);
    EXPECT_EQ(buys[0]["args"][0], "medals_big");
    // The library reports the outcome to the handler the framework gave it at start, which keeps nothing.
    EXPECT_EQ(StandInControl::PendingEvents(), 1);
    Tick();
    EXPECT_EQ(StandInControl::PendingEvents(), 0);
}

}  // namespace
}  // namespace gromble::test
