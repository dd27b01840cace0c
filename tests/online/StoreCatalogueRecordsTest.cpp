// The two catalogue texts the library hands over, read into their plain records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/bridge/IAPItemsData.h"
#include "online/bridge/OfflineItemsData.h"

namespace {

using offlineitems::OfflineItemsData;

TEST(StoreCatalogueRecords, TextsThatAreNoCatalogueReadAsAbsent) {
    // The first three texts do not parse. The next three parse, but their root is no object. Then
    // come objects without the exact key "items", which is case-sensitive, and last those whose
    // "items" is a number, null or an object in place of a list.
    const std::vector<std::string> absent{"",          "not json", "{\"items\":[", "[]",           "null",
                                          "42",        "{}",       "{\"Items\":[]}", "{\"items\":5}", "{\"items\":null}",
                                          "{\"items\":{}}"};
    for (const std::string& text : absent) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(OfflineItemsData::CreateFromJSON(text));
        EXPECT_FALSE(IAP::ItemsData::CreateFromJSON(text));
    }
    // An empty catalogue is still a catalogue.
    ASSERT_TRUE(OfflineItemsData::CreateFromJSON(R"({"items":[]})"));
    EXPECT_TRUE(OfflineItemsData::CreateFromJSON(R"({"items":[]})")->items.empty());
}

TEST(StoreCatalogueRecords, OfflineItemsKeepOrderIntegersAndTheAbsenceOfABundle) {
    // Four elements go in and three come out: the bare 7 is dropped, so "skip_mission" moves up to
    // index 2. The unknown member "colour" does not disturb the rest of its item.
    const auto data = OfflineItemsData::CreateFromJSON(R"({"version":3,"items":[
        {"name":"ROCKET_BOOSTER_COST","_id":"a1","amount":2,"replaced_amount":3,"colour":"red",
         "prices":[{"currency":"medal","price":150,"replaced_price":120},{"currency":"gem","price":4}]},
        {"name":"Jedi","prices":[],"bundle":[]},
        7,
        {"name":"skip_mission","bundle":[{"item":"revive","quantity":2,"replaced_quantity":1},{"item":"dash"}]}
    ]})");
    ASSERT_TRUE(data);
    ASSERT_EQ(data->items.size(), 3u) << "an element that is no object is passed over";

    const auto& rocket = data->items[0];
    EXPECT_EQ(rocket.name, "ROCKET_BOOSTER_COST");
    EXPECT_EQ(rocket._id, "a1");
    EXPECT_EQ(rocket.amount, 2);
    EXPECT_EQ(rocket.replaced_amount, 3);
    ASSERT_EQ(rocket.prices.size(), 2u);
    EXPECT_EQ(rocket.prices[0].currency, "medal");
    EXPECT_EQ(rocket.prices[0].price, 150);
    EXPECT_EQ(rocket.prices[0].replaced_price, 120);
    EXPECT_EQ(rocket.prices[1].currency, "gem");
    EXPECT_EQ(rocket.prices[1].replaced_price, 0) << "a missing member keeps its default";
    EXPECT_FALSE(rocket.bundle) << "no \"bundle\": no bundle list at all";

    // The bundle has three states to tell apart: missing (rocket), present but empty (this item)
    // and filled (the next). Code that reads it must test for presence before dereferencing.
    ASSERT_TRUE(data->items[1].bundle);
    EXPECT_TRUE(data->items[1].bundle->empty()) << "an empty bundle list is kept as empty";
    EXPECT_TRUE(data->items[1].prices.empty());

    ASSERT_TRUE(data->items[2].bundle);
    ASSERT_EQ(data->items[2].bundle->size(), 2u);
    EXPECT_EQ((*data->items[2].bundle)[0].item, "revive");
    EXPECT_EQ((*data->items[2].bundle)[0].quantity, 2);
    EXPECT_EQ((*data->items[2].bundle)[0].replaced_quantity, 1);
    EXPECT_EQ((*data->items[2].bundle)[1].item, "dash");
}

// A bad value costs only its own field: the item and its price entry are still there, with the
// default in place of what could not be read.
TEST(StoreCatalogueRecords, AValueOfTheWrongKindOrRangeLeavesItsDefault) {
    struct Case {
        const char* price;
        int32_t expected;
    };
    // The limits of int32_t are kept and one step beyond them gives 0, not a wrapped number.
    // 18446744073709551615 is the largest unsigned 64-bit value, which a plain cast would turn
    // into -1. 3e2 equals 300 but is written as a floating-point number, so it is refused like
    // 12.5.
    const std::vector<Case> cases{
        {"300", 300},        {"-5", -5},           {"2147483647", 2147483647}, {"-2147483648", -2147483648},
        {"2147483648", 0},   {"-2147483649", 0},   {"18446744073709551615", 0}, {"12.5", 0},
        {"3e2", 0},          {"\"300\"", 0},       {"true", 0},                {"null", 0},
        {"[300]", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        // The case text is pasted in without added quotes, so 300 arrives as a number and "300",
        // which brings its own quotes, as a string. The same item also carries a numeric name and
        // a textual bundle, to test those two in passing.
        const auto data = OfflineItemsData::CreateFromJSON(std::string(R"({"items":[{"name":7,"prices":[{"price":)") +
                                                           c.price + R"(}],"bundle":"none"}]})");
        ASSERT_TRUE(data);
        ASSERT_EQ(data->items.size(), 1u);
        EXPECT_EQ(data->items[0].name, "") << "a name that is no text";
        EXPECT_EQ(data->items[0].prices.at(0).price, c.expected);
        EXPECT_FALSE(data->items[0].bundle) << "a bundle that is no list";
    }
}

// Unlike the integer prices of offline items, the prices here are doubles, so fractions survive.
TEST(StoreCatalogueRecords, PurchaseItemsKeepFractionalPricesAndTheirFlags) {
    const auto data = IAP::ItemsData::CreateFromJSON(R"({"items":[
        {"entry_id":"pack_1","_id":"p1","cid":12,"sku":34,"hidden":true,"name":"Medal pack","tier":"t1",
         "quantity":1000,"replaced_quantity":1200,"description":"d","group":"g","icon":"i","item":"medals",
         "locale":"en","unknown":{"x":1},
         "billing_methods":[{"name":"store","currency":"EUR","currency_symbol":"E","display_price":"0,99",
                             "replaced_display_price":"1,99","content_id":"c","type":"iap",
                             "price":0.99,"replaced_price":2}],
         "bundle":[{"item":"medals","quantity":1000}]},
        {"entry_id":"pack_2","hidden":"yes","billing_methods":[{"price":"0.99"}]}
    ]})");
    ASSERT_TRUE(data);
    ASSERT_EQ(data->items.size(), 2u);
    const IAP::Item& pack = data->items[0];
    EXPECT_EQ(pack.entry_id, "pack_1");
    EXPECT_EQ(pack.cid, 12);
    EXPECT_EQ(pack.sku, 34);
    EXPECT_TRUE(pack.hidden);
    EXPECT_EQ(pack.quantity, 1000);
    EXPECT_EQ(pack.replaced_quantity, 1200);
    ASSERT_EQ(pack.billing_methods.size(), 1u);
    // 0.99 has no exact binary form; the comparison allows for a few units of rounding in the last
    // place.
    EXPECT_DOUBLE_EQ(pack.billing_methods[0].price, 0.99);
    EXPECT_DOUBLE_EQ(pack.billing_methods[0].replaced_price, 2.0) << "a whole number is a fine price";
    // The display price is text and keeps its comma as written; it is not derived from the numeric
    // price beside it.
    EXPECT_EQ(pack.billing_methods[0].display_price, "0,99");
    ASSERT_TRUE(pack.bundle);
    EXPECT_EQ(pack.bundle->at(0).quantity, 1000);

    // Text is not converted: "yes" does not become true, nor "0.99" a number. The item itself is
    // kept, with false and 0.0 in those fields.
    const IAP::Item& other = data->items[1];
    EXPECT_FALSE(other.hidden) << "a flag that is no bool";
    // at() throws when the list is empty, so a lost billing method fails the test instead of
    // reading past the end.
    EXPECT_DOUBLE_EQ(other.billing_methods.at(0).price, 0.0) << "a price that is text";
    EXPECT_FALSE(other.bundle);
}

}  // namespace
