#include <cstdint>
#include <limits>
#include <locale>

#include "framework/FrameworkFixture.h"
#include "online/framework/Event.h"

namespace gromble::test {
namespace {

// A locale whose decimal point is a comma, as on a phone set to German or French.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The char value 3 means groups of three digits, so a stream using this locale writes 1234.5
    // as 1.234,5 and 51835 as 51.835, neither of which is the intended JSON number.
    std::string do_grouping() const override { return "\3"; }
};

class TrackingEventTest : public FrameworkTest {
protected:
    // The wire text of every event the library received, parsed: it must be JSON.
    std::vector<nlohmann::json> SentEvents() {
        std::vector<nlohmann::json> events;
        for (const auto& call : StandInControl::Calls("OLCB_AddTrackingEvent")) {
            const std::string wire = call["args"][0].get<std::string>();
            // With exceptions turned off, bad text yields a discarded value instead of a throw, so
            // the failure message can show the wire text. EXPECT is needed here because ASSERT
            // cannot be used in a function that returns a value.
            nlohmann::json parsed = nlohmann::json::parse(wire, nullptr, false);
            EXPECT_FALSE(parsed.is_discarded()) << "not JSON: " << wire;
            events.push_back(parsed);
        }
        return events;
    }
};

TEST_F(TrackingEventTest, EveryParameterKindIsValidJsonInInsertionOrder) {
    // The new locale owns the facet and deletes it with its last copy, so there is no delete here.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    auto event = Facade().CreateTrackingEvent(51835);
    event->AddParameter("z_int", int32_t{-5});
    event->AddParameter("y_uint", std::numeric_limits<uint32_t>::max());
    event->AddParameter("x_long", std::numeric_limits<int64_t>::min());
    event->AddParameter("w_ulong", std::numeric_limits<uint64_t>::max());
    event->AddParameter("v_float", 1234.5f);
    event->AddParameter("u_double", 0.1);
    event->AddParameter("t_true", true);
    event->AddParameter("s_false", false);
    event->AddParameter("r_text", std::string("say \"hi\" \\ back\nline\ttab \x01 caf\xC3\xA9"));
    // A string literal converts to bool more readily than to std::string, so an overload set
    // without a const char* match could send true here.
    event->AddParameter("q_literal", "0");
    event->Send();
    // Restored before the first ASSERT, since a failing one returns at once and would leave the
    // comma locale to later tests.
    std::locale::global(previous);

    const std::vector<nlohmann::json> events = SentEvents();
    ASSERT_EQ(events.size(), 1u);
    const nlohmann::json& e = events[0];
    EXPECT_EQ(e["type"], 51835);
    const nlohmann::json& data = e["data"];
    EXPECT_EQ(data["z_int"], -5);
    EXPECT_EQ(data["y_uint"], 4294967295u);
    // The 64-bit limits would expose a detour through double, which holds every integer exactly
    // only up to 2^53.
    EXPECT_EQ(data["x_long"], std::numeric_limits<int64_t>::min());
    EXPECT_EQ(data["w_ulong"], std::numeric_limits<uint64_t>::max());
    // 1234.5 is exact in binary, so the float widens to the same double.
    EXPECT_EQ(data["v_float"], 1234.5);
    EXPECT_EQ(data["u_double"], 0.1);
    EXPECT_EQ(data["t_true"], true);
    EXPECT_EQ(data["s_false"], false);
    EXPECT_EQ(data["r_text"], "say \"hi\" \\ back\nline\ttab \x01 caf\xC3\xA9");
    EXPECT_EQ(data["q_literal"], "0") << "a literal is text, not a bool";

    // Not sorted: the order they were added.
    std::vector<std::string> keys;
    // Order is checked on the raw text because nlohmann::json sorts object keys when parsing.
    const std::string wire = StandInControl::Calls("OLCB_AddTrackingEvent")[0]["args"][0];
    for (const char* key : {"z_int", "y_uint", "x_long", "w_ulong", "v_float", "u_double", "t_true", "s_false",
                            "r_text", "q_literal"})
        keys.push_back(key);
    size_t at = 0;
    for (const std::string& key : keys) {
        // Each search starts where the previous key was found, so a key written too early is
        // missed: in sorted output z_int comes last and y_uint is not found after it.
        const size_t found = wire.find("\"" + key + "\"", at);
        ASSERT_NE(found, std::string::npos) << key;
        at = found;
    }
}

TEST_F(TrackingEventTest, WireTextOfTheGamesOwnEventsAndOfAnEmptyOne) {
    auto progression = Facade().CreateTrackingEvent(51835);
    progression->AddParameter("progress_index", int32_t{12});
    progression->Send();
    auto social = Facade().CreateTrackingEvent(51820);
    social->AddParameter("connection_state", int32_t{52015});
    social->AddParameter("social_network", int32_t{52009});
    social->AddParameter("userid", "0");
    social->Send();
    Facade().CreateTrackingEvent(51911)->Send();
    social->Send();  // sent again: a second copy

    const auto calls = StandInControl::Calls("OLCB_AddTrackingEvent");
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0]["args"][0], R"({"type":51835,"data":{"progress_index":12}})");
    EXPECT_EQ(calls[1]["args"][0],
              R"({"type":51820,"data":{"connection_state":52015,"social_network":52009,"userid":"0"}})");
    EXPECT_EQ(calls[2]["args"][0], R"({"type":51911,"data":{}})");
    EXPECT_EQ(calls[3]["args"][0], calls[1]["args"][0]);
}

TEST(EventTest, ARepeatedNameKeepsItsPlaceAndTakesTheNewValueAndNonFiniteNumbersStayJson) {
    Event event(7);
    event.AddParameter("a", EventValue(int32_t{1}));
    event.AddParameter("b", EventValue(std::numeric_limits<float>::infinity()));
    event.AddParameter("a", EventValue(int32_t{2}));
    event.AddParameter("c", EventValue(std::numeric_limits<double>::quiet_NaN()));
    // JSON has no infinity or NaN, so both are written as null.
    EXPECT_EQ(event.ToJsonString(), R"({"type":7,"data":{"a":2,"b":null,"c":null}})");
}

}  // namespace
}  // namespace gromble::test
