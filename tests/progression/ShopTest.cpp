// The hero shop on the stand-in's save on disk: purchases at the store's or the table's price, and the heroes given
// for a social log-in or a share.

#include <filesystem>
#include <string>
#include <vector>

#include "OnlineProgressionFixture.h"

namespace gromble::test {
namespace {

using TE = TrackingEvents;

class ShopTest : public OnlineProgressionTest {
protected:
    static ShopMgr& Shop() { return ShopMgr::Instance(); }
};

TEST_F(ShopTest, AHeroCostsTheStorePriceOrWithoutOneTheTablesAndIsBoughtAtExactlyThatPrice) {
    struct Case {
        const char* what;
        nlohmann::json catalogue;
        int32_t price;
    };
    // The shipped hero table prices Jedi at 5000; the second launch's catalogue at 4500.
    const Case cases[] = {
        {"no store catalogue: the table's price", nullptr, 5000},
        {"the store's price", Catalogue({Item("Jedi", 4500)}), 4500},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (first) {
            Online(Script(c.catalogue, nullptr));
        } else {
            // A new player on the same device: the catalogue comes, the first case's save goes.
            std::filesystem::remove(saveFolder / SaveMgr::fileName);
            Restart(Script(c.catalogue, nullptr));
        }
        first = false;
        GameSave& save = Launch();
        ASSERT_FALSE(save.IsCharacterUnlocked("Jedi"));
        ASSERT_EQ(Shop().GetShopCharacterByName("Jedi")->UnlockPrice(), c.price);

        // One medal short: nothing changes and nothing is written.
        save.SetMedalAmount(c.price - 1);
        ASSERT_TRUE(save.Save());
        StandInControl::ClearJournal();
        const int32_t medalsCounted = RunRecord::Instance().Get(RecordElement::MEDAL);
        EXPECT_FALSE(Shop().UnlockCharacterByMedal("Jedi"));
        EXPECT_EQ(save.MedalAmount(), c.price - 1);
        EXPECT_FALSE(save.IsCharacterUnlocked("Jedi"));
        EXPECT_EQ(OnDisk(GameSave::KEY_MEDAL_AMOUNT), std::to_string(c.price - 1));
        EXPECT_TRUE(Events(TE::TRACKING_EVENTS_CURRENCY_SPENT).empty());

        // Exactly the price: the balance goes to 0, the hero is owned, both are on disk, and the spend is sent.
        save.SetMedalAmount(c.price);
        const int32_t unlocksCounted = RunRecord::Instance().Get(RecordElement::CHARACTER_UNLOCK);
        const int32_t medalsBeforeBuying = RunRecord::Instance().Get(RecordElement::MEDAL);
        EXPECT_EQ(medalsBeforeBuying, medalsCounted + 1) << "a rise of the balance counts as earned";
        EXPECT_TRUE(Shop().UnlockCharacterByMedal("Jedi"));
        EXPECT_EQ(save.MedalAmount(), 0);
        EXPECT_TRUE(save.IsCharacterUnlocked("Jedi"));
        EXPECT_EQ(RunRecord::Instance().Get(RecordElement::MEDAL), medalsBeforeBuying) << "spending earns nothing";
        EXPECT_EQ(RunRecord::Instance().Get(RecordElement::CHARACTER_UNLOCK), unlocksCounted + 1);
        EXPECT_EQ(OnDisk(GameSave::KEY_MEDAL_AMOUNT), "0");
        EXPECT_EQ(OnDisk(GameSave::KEY_UNLOCKED_CHARACTER), "Commando,Jedi");
        const std::string price = std::to_string(c.price);
        EXPECT_EQ(Events(TE::TRACKING_EVENTS_CURRENCY_SPENT),
                  std::vector<nlohmann::ordered_json>{nlohmann::ordered_json::parse(
                      R"({"type":51908,"data":{"item_name":281145,"item_number":1,"price":)" + price +
                      R"(,"progress_index":0,"purchase_location":284908,"soft_currency1_spent":)" + price +
                      R"(,"spend_action":123014,"spend_step":0}})")});
    }
    EXPECT_TRUE(Logged("Not Enough Money To Unlock Jedi Required: 5000 Balance: 4999"));
}

TEST_F(ShopTest, AHeroTheShopLacksIsRefusedWithNothingChanged) {
    Online(Script(nullptr, nullptr));
    GameSave& save = Launch();
    save.SetMedalAmount(100000);
    StandInControl::ClearJournal();
    EXPECT_FALSE(Shop().UnlockCharacterByMedal("jedi")) << "ids match exactly";
    EXPECT_FALSE(Shop().UnlockCharacterBySharedSocial("Nobody"));
    EXPECT_EQ(save.MedalAmount(), 100000);
    EXPECT_EQ(save.UnlockedCharacter(), std::vector<std::string>{"Commando"});
    EXPECT_EQ(OnDisk(GameSave::KEY_MEDAL_AMOUNT), "<none>") << "nothing was written";
    EXPECT_TRUE(StandInControl::SentTrackingEvents().empty());
    EXPECT_TRUE(Logged("Shop Character Not Found jedi"));
    EXPECT_TRUE(Logged("Shop Character Not Found Nobody"));
}

TEST_F(ShopTest, TheLogInHeroComesOnceAndASharedHeroEachTimeItIsShared) {
    Online(Script(nullptr, nullptr));
    GameSave& save = Launch();
    StandInControl::ClearJournal();

    // An empty id is the shop's "Share" hero; asked again, nothing more happens.
    Shop().UnlockCharacterByLogin("");
    Shop().UnlockCharacterByLogin("");
    Shop().UnlockCharacterByLogin("Agent");
    EXPECT_EQ(save.UnlockedCharacter(), (std::vector<std::string>{"Commando", "Agent"}));
    EXPECT_EQ(OnDisk(GameSave::KEY_UNLOCKED_CHARACTER), "Commando,Agent");
    const auto logIns = Events(TE::TRACKING_EVENTS_CURRENCY_ITEM_INCOMES);
    ASSERT_EQ(logIns.size(), 1u);
    EXPECT_EQ(logIns[0]["data"]["income_source"], TE::TRACKING_INCOME_SOURCE_CONNECT_TO_SOCIAL_NETWORK);
    EXPECT_EQ(logIns[0]["data"]["item_name01"], TE::TRACKING_ITEM_NAME_AGENT);
    EXPECT_EQ(logIns[0]["data"]["item_amount01"], 1);
    EXPECT_EQ(logIns[0]["data"]["soft_currency1_earned"], 0);

    // A share gives the hero, and every share is reported; the hero is owned once.
    StandInControl::ClearJournal();
    EXPECT_TRUE(Shop().UnlockCharacterBySharedSocial("KillBill"));
    EXPECT_TRUE(Shop().UnlockCharacterBySharedSocial("KillBill"));
    EXPECT_EQ(save.UnlockedCharacter(), (std::vector<std::string>{"Commando", "Agent", "KillBill"}));
    EXPECT_EQ(OnDisk(GameSave::KEY_UNLOCKED_CHARACTER), "Commando,Agent,KillBill");
    const auto shares = Events(TE::TRACKING_EVENTS_CURRENCY_ITEM_INCOMES);
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_EQ(shares[1]["data"]["income_source"], TE::TRACKING_INCOME_SOURCE_SHARE_TO_SOCIAL_NETWORK);
    EXPECT_EQ(shares[1]["data"]["item_name01"], TE::TRACKING_ITEM_NAME_KILL_BILL);
}

TEST_F(ShopTest, TheShopReadsItsTablesPricesRowForRowAndNoHeroIsEverFree) {
    // A row whose price is no number is left out of both reads alike; a hero for sale at 0 keeps the price 1.
    ASSERT_TRUE(store->Put("Database/ShopCharacter.json",
                           R"({"values":[{"ID":"Commando","UnlockByDefault":1,"UnlockPrice":0,"UnlockType":"Medal"},)"
                           R"({"ID":"Broken","UnlockByDefault":0,"UnlockPrice":"x","UnlockType":"Medal"},)"
                           R"({"ID":"Jedi","UnlockByDefault":0,"UnlockPrice":5000,"UnlockType":"Medal"},)"
                           R"({"ID":"Agent","UnlockByDefault":0,"UnlockPrice":0,"UnlockType":"Medal"}]})"));
    Online(Script(nullptr, nullptr));
    GameSave& save = Launch();
    std::vector<std::string> names{"left over"};
    Shop().GetAllCharacter(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Commando", "Jedi", "Agent"}));
    EXPECT_EQ(Shop().GetShopCharacterByName("Jedi")->UnlockPrice(), 5000);
    EXPECT_EQ(Shop().GetShopCharacterByName("Agent")->UnlockPrice(), 1);
    EXPECT_TRUE(Logged("Agent has no price in the shop table"));
    EXPECT_EQ(save.UnlockedCharacter(), std::vector<std::string>{"Commando"}) << "the owned-from-the-start heroes";

    // No hero of the type "Share": a log-in gives nothing.
    Shop().UnlockCharacterByLogin("");
    EXPECT_EQ(save.UnlockedCharacter(), std::vector<std::string>{"Commando"});
}

}  // namespace
}  // namespace gromble::test
