// Texts across the native boundary: copies in, size query then fill out, handed-over results freed.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "StandInFixture.h"
#include "online/bridge/OnlineLibsUtils.h"
#include "online/bridge/QeLib.h"

using online_test::OnlineTest;
using online_test::StandIn;

namespace {

struct SizedCase {
    const char* name;
    std::string stored;    // what the library holds
    int capacity;          // the buffer the caller passes (-1: the size the query gives)
    std::string expected;  // what the caller reads back
};

void PrintTo(const SizedCase& c, std::ostream* out) { *out << c.name; }

class SizedTextTest : public OnlineTest, public ::testing::WithParamInterface<SizedCase> {};

}  // namespace

// The stand-in's fill writes at most the capacity (plus the zero) and never half a character; the bridge makes no
// fill call when there is nothing to read.
TEST_P(SizedTextTest, ReadsWhatFitsAndNeverPastTheBuffer) {
    const SizedCase& c = GetParam();
    ASSERT_TRUE(StandIn::LoadScript(nlohmann::json{{"texts", {{"DeviceLanguage", c.stored}}}}.dump()));

    std::string read;
    if (c.capacity < 0) {
        read = OnlineLibsUtils::DeviceInfo::GetDeviceLanguage();
    } else {
        // A guard byte after the capacity and its zero shows any write past the buffer.
        std::string buffer(static_cast<size_t>(c.capacity) + 2, '#');
        OnlineLibsUtils::DeviceInfo::OLCB_GetDeviceLanguage(buffer.data(), c.capacity);
        EXPECT_EQ(buffer.back(), '#');
        read = buffer.c_str();
    }
    EXPECT_EQ(read, c.expected);
    const bool filled = !StandIn::Last("OLCB_GetDeviceLanguage").is_null();
    EXPECT_EQ(filled, c.capacity >= 0 || !c.stored.empty()) << "a size of 0 must end the fetch";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SizedTextTest,
    ::testing::Values(SizedCase{"Nothing", "", -1, ""}, SizedCase{"ExactFit", "fr-CA", -1, "fr-CA"},
                      SizedCase{"MultiByteExactFit", "日本語", -1, "日本語"},
                      SizedCase{"TooSmall", "fr-CA", 2, "fr"},
                      SizedCase{"TooSmallCutsBeforeACharacter", "aé日", 4, "aé"},
                      SizedCase{"TooSmallForOneCharacter", "日", 2, ""}, SizedCase{"ZeroCapacity", "en", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NativeTextTest, ReadSizedEndsTheTextAtTheCapacityWhateverTheLibraryWrote) {
    // A library that fills the whole buffer without a zero must not make the caller read past it.
    const std::string read = NativeText::ReadSized([] { return 3; },
                                                   [](char* buffer, int size) { std::memset(buffer, 'x', size + 1); });
    EXPECT_EQ(read, "xxx");
}

TEST(NativeTextTest, KeepsWholeCharacters) {
    EXPECT_EQ(NativeText::KeepCharacters("aé日b", 3), "aé日");
    EXPECT_EQ(NativeText::KeepCharacters("aé", 5), "aé");
    EXPECT_EQ(NativeText::KeepCharacters("aé", 0), "");
    EXPECT_EQ(NativeText::CountCharacters("aé日"), 3);
}

TEST_F(OnlineTest, TextsReachTheLibraryAsUtf8CopiesAndAbsentTextAsNull) {
    std::string body = "Médailles ×2 — 金";
    OnlineLibsUtils::OLCB_SendLocalNotification("subject", body, nullptr, 30, std::string_view("snd"));
    body.assign("overwritten after the call");

    const nlohmann::json args = StandIn::Last("OLCB_SendLocalNotification")["args"];
    EXPECT_EQ(args, nlohmann::json::parse(R"(["subject", "Médailles ×2 — 金", null, 30, "snd"])"));
}

TEST_F(OnlineTest, HandedOverTextsAreCopiedAndFreedEvenWhenEmpty) {
    // LeakSanitizer fails this test if either block is not freed.
    ASSERT_TRUE(StandIn::LoadScript(R"({"texts": {"CountryCode": "VN"}})"));
    EXPECT_EQ(OnlineLibsUtils::DeviceInfo::OLCB_GetCountryCode(), "VN");
    EXPECT_EQ(QeLib::OLCB_GetTLEData("unknown"), "");
}
