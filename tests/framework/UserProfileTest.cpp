#include <cstdio>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "framework/OnlineServicesFixture.h"
#include "online/framework/Coppa.h"

namespace gromble::test {
namespace {

using Gender = SkerraWrapper::Gender;
using Result = SkerraWrapper::ACTION_RESULT;

// The fixture's date is 27 December 2026.
std::string BirthdayFor(uint32_t age) {
    // An age of 12 gives "2014-12-27". The subtraction is unsigned, so age must not exceed 2026.
    char text[16];
    std::snprintf(text, sizeof(text), "%04u-12-27", 2026 - age);
    return text;
}

class UserProfileTest : public OnlineServicesTest {
protected:
    // With ageError 0 the service accepts the age it is sent; an error such as 503 makes it
    // refuse, and the sent flag then stays false.
    nlohmann::json ScriptFor(const std::string& country, int ageError = 0) const {
        nlohmann::json script = BaseScript();
        script["texts"]["CountryCode"] = country;
        script["userAgeError"] = ageError;
        return script;
    }

    // A fresh device: no stored preferences, no library, no facade.
    void FreshDevice(const nlohmann::json& script) {
        engine::Prefs::ResetForTests();
        StandInControl::Reset();
        // A failed ASSERT returns from this helper only, not from the calling test, and it needs
        // the helper to return void.
        ASSERT_TRUE(StandInControl::LoadScript(script));
        SkerraWrapper::ResetForTests();
        OnlineLibsCBridge::ResetForTests();
        OnlineLibsCBridge::SetApplicationDataPath(saveFolder.string());
    }

    static std::vector<nlohmann::json> AgesSent() { return FirstArgs("OLCB_SetUserAge"); }
};

// One row of the rule table: sent equals age, except that it is 0 when the age is under a minimum
// set for the country.
struct AgeCase {
    const char* country;
    uint32_t age;
    uint32_t sent;  // what the service may hear
};

class AgeRuleTest : public UserProfileTest, public ::testing::WithParamInterface<AgeCase> {};

// Whatever the path the age takes to the service (at once, after a refusal, or at the first start of a device
// that set it offline), a child under the minimum age of the country's list is only ever sent as 0, while the
// device keeps the true age and its birthday.
TEST_P(AgeRuleTest, TheServiceHearsOnlyWhatTheRuleAllowsTheDeviceKeepsTheTrueAge) {
    const AgeCase c = GetParam();
    // A list of exactly one element, so an age sent twice fails the check just as a wrong one
    // does.
    const std::vector<nlohmann::json> expected{c.sent};
    const std::vector<nlohmann::json> none;

    // Service ready, age accepted: the flag is stored and later starts send no age.
    FreshDevice(ScriptFor(c.country));
    StartLibrary(ScriptFor(c.country));
    // The start makes calls of its own, so the journal is emptied to leave just what SetAge
    // causes.
    StandInControl::ClearJournal();
    Coppa::SetAge(c.age);
    EXPECT_EQ(AgesSent(), expected);
    nlohmann::json stored = StoredProfileJson();
    EXPECT_EQ(stored["age"], c.age);
    EXPECT_EQ(stored["birthday"], BirthdayFor(c.age));
    EXPECT_EQ(stored["isAgeSentToKwendel"], false) << "not before the service answers";
    // The send is asynchronous: the service's answer arrives during this tick, and only then does
    // the flag turn true.
    Tick();
    stored = StoredProfileJson();
    EXPECT_EQ(stored["isAgeSentToKwendel"], true);
    EXPECT_EQ(stored["age"], c.age);
    // Restart keeps the preferences but begins a new journal, so the next check sees the sends of
    // this start alone.
    Restart(ScriptFor(c.country));
    EXPECT_EQ(AgesSent(), none) << "accepted: no later start sends an age";

    // Refused: the flag stays false and the next start sends again, still by the rule.
    FreshDevice(ScriptFor(c.country, 503));
    StartLibrary(ScriptFor(c.country, 503));
    Coppa::SetAge(c.age);
    Tick();
    EXPECT_EQ(StoredProfileJson()["isAgeSentToKwendel"], false);
    Restart(ScriptFor(c.country, 503));
    // The true age decides whether there is something to send. A US child of 12 is stored as 12,
    // so the 0 goes out again; a stored 0 counts as no age.
    EXPECT_EQ(AgesSent(), c.age == 0 ? none : expected) << "no age stored: nothing to send";

    // Set while the service is not up: nothing goes out then, the first start sends it.
    FreshDevice(ScriptFor(c.country));
    Coppa::SetAge(c.age);
    EXPECT_EQ(AgesSent(), none);
    EXPECT_EQ(StoredProfileJson()["age"], c.age);
    Restart(ScriptFor(c.country));
    EXPECT_EQ(AgesSent(), c.age == 0 ? none : expected);
    Tick();
    // For age 0 the start sent nothing, so no answer could set the flag. In the first scenario
    // SetAge sent the 0 at once and had it accepted, hence true there.
    EXPECT_EQ(StoredProfileJson()["isAgeSentToKwendel"], c.age != 0);
    EXPECT_EQ(StoredProfileJson()["age"], c.age);
}

// US and FR are tried just under and exactly at their minimum, 13 and 16, and with 0. Lower-case
// "us", BR and an empty country match no list, so there even a child's age passes unchanged.
INSTANTIATE_TEST_SUITE_P(Countries, AgeRuleTest,
                         ::testing::Values(AgeCase{"US", 12, 0}, AgeCase{"US", 13, 13}, AgeCase{"US", 0, 0},
                                           AgeCase{"FR", 15, 0}, AgeCase{"FR", 16, 16}, AgeCase{"FR", 0, 0},
                                           AgeCase{"us", 12, 12}, AgeCase{"BR", 12, 12}, AgeCase{"", 10, 10}));

TEST_F(UserProfileTest, TheRecordIsOneJsonObjectInMemberOrderAndNothingOfItReachesTheLog) {
    std::vector<std::string> lines;
    // The sink writes into a local vector, so the previous sink has to be put back before the test
    // ends. The checks in between are EXPECTs, which never leave the test early.
    const engine::Log::Sink previous =
        engine::Log::SetCaptureSink([&](engine::Log::Level, std::string_view line) { lines.emplace_back(line); });
    StartLibrary();
    Coppa::SetAge(12);
    Tick();
    // Compared as text, because comparing parsed objects would overlook the member order, which is
    // part of what is tested here.
    EXPECT_EQ(StoredProfile(),
              R"({"age":12,"gender":0,"username":null,"isAgeSentToKwendel":true,"country":"US",)"
              R"("birthday":"2014-12-27","bestScore":0.0})");
    Facade().Username("Sam");
    Facade().SetGender(Gender::FEMALE);
    Facade().BestScore(420.0f);
    EXPECT_EQ(StoredProfile(),
              R"({"age":12,"gender":3,"username":"Sam","isAgeSentToKwendel":true,"country":"US",)"
              R"("birthday":"2014-12-27","bestScore":420.0})");
    engine::Log::SetCaptureSink(previous);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("2014-12-27"), std::string::npos) << line;
        EXPECT_EQ(line.find("Sam"), std::string::npos) << line;
        EXPECT_EQ(line.find("UserProfile"), std::string::npos) << line;
    }
}

TEST_F(UserProfileTest, EveryStartSendsTheStoredAgeUntilAcceptedAndAlwaysAGender) {
    engine::Prefs::SetString(PROFILE_KEY, R"({"age":20,"gender":3,"isAgeSentToKwendel":false})");
    StartLibrary();
    const std::vector<std::string> profileCalls{"OLCB_SetUserAge", "OLCB_SetUserGender", "OLCB_SetUserGender"};
    std::vector<std::string> sent;
    for (const std::string& name : StandInControl::JournalNames())
        if (name == "OLCB_SetUserAge" || name == "OLCB_SetUserGender") sent.push_back(name);
    EXPECT_EQ(sent, profileCalls) << "the profile send, then the declined gender that re-sends the stored one";
    EXPECT_EQ(FirstArgs("OLCB_SetUserAge"), std::vector<nlohmann::json>{20});
    EXPECT_EQ(FirstArgs("OLCB_SetUserGender"), (std::vector<nlohmann::json>{3, 3}));
    const nlohmann::json age = StandInControl::Calls("OLCB_SetUserAge").front()["args"];
    EXPECT_EQ(age[1], 1) << "asynchronous";
    EXPECT_EQ(age[2], "<callback>");

    Tick();
    // With the age accepted, this start sends no age and the gender 3 once, where the first start
    // sent it twice.
    Restart(BaseScript());
    EXPECT_TRUE(FirstArgs("OLCB_SetUserAge").empty());
    EXPECT_EQ(FirstArgs("OLCB_SetUserGender"), std::vector<nlohmann::json>{3});
}

TEST_F(UserProfileTest, GenderSentAndStored) {
    struct Case {
        const char* stored;  // the record before, or none
        Gender call;
        uint32_t sent;
        int storedAfter;  // -1: no record
    };
    // DECLINED sends the stored gender if there is one and 1 if not, and UNSPECIFIED sends 0;
    // neither creates a record. MALE and FEMALE are sent as 2 and 3 and replace what was stored.
    const std::vector<Case> cases{
        {nullptr, Gender::DECLINED, 1, -1},
        {R"({"gender":3})", Gender::DECLINED, 3, 3},
        {R"({"gender":2})", Gender::DECLINED, 2, 2},
        {nullptr, Gender::UNSPECIFIED, 0, -1},
        {nullptr, Gender::MALE, 2, 2},
        {R"({"gender":2})", Gender::FEMALE, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "none") + " " + std::to_string(static_cast<int>(c.call)));
        // The old record goes before the restart, so that the new start reads this row's record
        // and not the one the previous row left.
        engine::Prefs::DeleteKey(PROFILE_KEY);
        if (c.stored) engine::Prefs::SetString(PROFILE_KEY, c.stored);
        Restart(BaseScript());
        StandInControl::ClearJournal();
        EXPECT_EQ(Facade().SetGender(c.call), Result::SUCCESSFUL);
        EXPECT_EQ(FirstArgs("OLCB_SetUserGender"), std::vector<nlohmann::json>{c.sent});
        if (c.storedAfter < 0)
            EXPECT_EQ(StoredProfile(), "");
        else
            EXPECT_EQ(StoredProfileJson()["gender"], c.storedAfter);
    }

    // Without the service the gender is still stored, and nothing is sent.
    SkerraWrapper::ResetForTests();
    StandInControl::ClearJournal();
    EXPECT_EQ(Facade().SetGender(Gender::MALE), Result::ORRIN_NOT_INIT_ERROR);
    EXPECT_TRUE(FirstArgs("OLCB_SetUserGender").empty());
    // The last row left 3 in the record, so finding 2 shows that the call stored the gender even
    // though it returned an error.
    EXPECT_EQ(StoredProfileJson()["gender"], 2);
}

TEST_F(UserProfileTest, AProfileSendWithoutTheServiceIsRetriedOnceAfterThirtySeconds) {
    engine::Prefs::SetString(PROFILE_KEY, R"({"age":20})");
    server.SetReply(LoopbackServer::Reply::Dropped());  // offline: the library never starts
    ASSERT_TRUE(StandInControl::LoadScript(BaseScript()));
    StartSettled();
    Facade().SendUserProfile();
    EXPECT_EQ(JobScheduler::Count(), 1);
    // 600 steps of 0.05 s make 30 s; the extra step allows for the rounding error that builds up
    // when floats are summed.
    TickSettled(601);  // 30 s counted in 0.05 s float steps
    EXPECT_EQ(JobScheduler::Count(), 0) << "the one retry ran and scheduled no other";
    TickSettled(100);
    EXPECT_TRUE(FirstArgs("OLCB_SetUserAge").empty());
    EXPECT_EQ(JobScheduler::Count(), 0);
}

TEST_F(UserProfileTest, MadeUpNamesComeFromTheGameGeneratorAndLiveInMemoryUntilTheNextWrite) {
    // Five digits are required, so small numbers must be padded with zeros: 1 has to appear as
    // "Player00001".
    const std::regex form("Player(\\d{5})");
    const std::string name = Facade().Username();
    std::smatch match;
    ASSERT_TRUE(std::regex_match(name, match, form)) << name;
    EXPECT_GE(std::stoi(match[1]), 1);
    EXPECT_LE(std::stoi(match[1]), 99998);
    EXPECT_EQ(Facade().Username(), name);
    EXPECT_EQ(StoredProfile(), "") << "not stored by being made up";
    Facade().BestScore(10.0f);
    EXPECT_EQ(StoredProfileJson()["username"], name) << "stored with the next write";

    // Fresh installs in the same millisecond of the clock still get different names.
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) {
        // Both the record and the facade's memory must go, since either one could hand back the
        // name made up before.
        engine::Prefs::DeleteKey(PROFILE_KEY);
        SkerraWrapper::ResetForTests();
        names.insert(Facade().Username());
    }
    // The bar is well below 20 so that a few chance repeats do not fail the test, while names
    // drawn from the clock alone would all be equal.
    EXPECT_GT(names.size(), 10u);

    // Setting an empty name makes one up and stores it.
    Facade().Username("");
    EXPECT_TRUE(std::regex_match(StoredProfileJson()["username"].get<std::string>(), form));
}

TEST_F(UserProfileTest, AgeFromTheBirthdayCountsWholeYearsOf365Days) {
    struct Case {
        const char* birthday;
        uint32_t age;
    };
    // The stored age 5 marks the rows where the birthday is not used: 100 years, a future date,
    // another format, an empty text. From 2014-12-28 to 2026-12-27 are 4382 days, and 4382 / 365
    // gives 12, one day before the real twelfth birthday.
    const std::vector<Case> cases{
        {"2000-02-29", 26}, {"2014-12-28", 12}, {"1927-01-30", 99}, {"1926-12-27", 5} /* 100: kept */,
        {"2030-01-01", 5},  {"27/12/2014", 5},  {"", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.birthday);
        // Forgets the age of the row before, so that GetAge can only report what this row's record
        // and birthday lead to.
        SkerraWrapper::ResetForTests();
        engine::Prefs::SetString(PROFILE_KEY, nlohmann::json{{"age", 5}, {"birthday", c.birthday}}.dump());
        Facade().UpdateAgeFromBirthday();
        EXPECT_EQ(StoredProfileJson()["age"], c.age);
        EXPECT_EQ(Facade().GetAge(), c.age);
    }

    // A birthday set on a leap day falls on the 28th in a year without one.
    engine::Clock::SetFakeForTests(std::chrono::sys_days{std::chrono::February / 29 / 2028} + std::chrono::hours(9));
    Facade().WriteAgeToSaveFile(1);
    EXPECT_EQ(StoredProfileJson()["birthday"], "2027-02-28");
}

TEST_F(UserProfileTest, AWriteBeforeAnyReadKeepsWhatTheDeviceStored) {
    // The record is put in place behind the facade's back. Raising the best score rewrites the
    // whole record, so the facade has to read it first or the age, gender and name would be lost.
    engine::Prefs::SetString(PROFILE_KEY,
                             R"({"age":20,"gender":2,"username":"Sam","isAgeSentToKwendel":true,"bestScore":100.0})");
    Facade().PostScoreToLeaderboard(300.0f);  // offline: only the best score is raised
    const nlohmann::json stored = StoredProfileJson();
    EXPECT_EQ(stored["age"], 20);
    EXPECT_EQ(stored["gender"], 2);
    EXPECT_EQ(stored["username"], "Sam");
    EXPECT_EQ(stored["isAgeSentToKwendel"], true);
    EXPECT_EQ(stored["bestScore"], 300.0);

    // A damaged record leaves what memory holds.
    engine::Prefs::SetString(PROFILE_KEY, "{\"age\":");
    // The text breaks off after the colon and cannot be parsed, yet the result is true: a true
    // from ReadFile does not prove that the record was readable.
    EXPECT_TRUE(Facade().ReadFile()) << "the age read before stays";
    EXPECT_EQ(Facade().GetAge(), 20u);
}

TEST(CoppaTest, TheFlowIsAlwaysNormalAndTheListsAreExact) {
    EXPECT_EQ(Coppa::GetCoppaFlow(), Coppa::COPPA_FLOW::NORMAL);
    EXPECT_FALSE(Coppa::ShouldDisplayCoppaMessage());
    // ServiceAge returns the age unchanged, or 0 when it is under the minimum of the country's
    // list. Codes match by exact case, so "fr" passes 10 through where "FR" would give 0.
    EXPECT_EQ(Coppa::ServiceAge("GB", 15), 0u);
    EXPECT_EQ(Coppa::ServiceAge("PR", 12), 0u);
    EXPECT_EQ(Coppa::ServiceAge("PR", 15), 15u) << "the US minimum for its territories";
    EXPECT_EQ(Coppa::ServiceAge("CH", 10), 10u) << "not in the European list";
    EXPECT_EQ(Coppa::ServiceAge("fr", 10), 10u);
}

}  // namespace
}  // namespace gromble::test
