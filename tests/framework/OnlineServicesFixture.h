#pragma once

#include <string>
#include <vector>

#include "engine/platform/Prefs.h"
#include "framework/FrameworkFixture.h"

namespace gromble::test {

// The facade started over the stand-in with the account service up and the device online, for the profile,
// social, leaderboard and game-service tests.
class OnlineServicesTest : public FrameworkTest {
protected:
    static constexpr const char* PROFILE_KEY = "Skerra.UserProfile.dat";

    // A player in the United States with a Facebook account, a board of three and a portal on this machine.
    nlohmann::json BaseScript() const {
        return {{"startDelayMs", 0},
                {"texts",
                 {{"CountryCode", "US"},
                  {"Credential", "standin:player"},
                  {"AccessToken", "account-token"},
                  {"ServiceURL:lumisk", "https://accounts.example.invalid/lumisk"},
                  {"ServiceURL:game_portal", server.Url() + "portal"},
                  {"AssetURL:SNS_Icon_v001.jpg", "https://cdn.example.invalid/SNS_Icon_v001.jpg"}}},
                {"social",
                 {{"1",
                   {{"userId", "100001"},
                    {"userName", "Sam Quickstep"},
                    {"avatar", "https://cdn.example.invalid/100001.png"},
                    {"accessToken", "facebook-token"},
                    {"friends", {"100002", "100003"}}}},
                  {"3", {{"userId", "g-5001"}, {"accessToken", "game-service-token"}}}}},
                {"leaderboard",
                 {{"entries",
                   {{{"name", "Juno"}, {"score", 5230}, {"credential", "facebook:100002"}},
                    {{"name", "Rolo"}, {"score", 3115}, {"credential", "standin:rolo"}},
                    {{"name", "Mika"}, {"score", 905}, {"credential", "facebook:100003"}}}},
                  {"player", {{"name", "Me"}, {"score", 1500}}}}}};
    }

    // Starts the facade and lets the library come up: the account service is ready and the device online.
    void StartLibrary(const nlohmann::json& script) {
        ASSERT_TRUE(StandInControl::LoadScript(script));
        StartSettled();
        TickSettled();
        ASSERT_TRUE(Facade().IsOrrinInit());
        ASSERT_TRUE(Facade().IsOnline());
    }
    void StartLibrary() { StartLibrary(BaseScript()); }

    // A new process over the same device: the stored preferences stay, everything else starts afresh.
    void Restart(const nlohmann::json& script) {
        StandInControl::Reset();
        SkerraWrapper::ResetForTests();
        OnlineLibsCBridge::ResetForTests();
        OnlineLibsCBridge::SetApplicationDataPath(saveFolder.string());
        StartLibrary(script);
    }

    static std::string StoredProfile() { return engine::Prefs::GetString(PROFILE_KEY, ""); }
    static nlohmann::json StoredProfileJson() { return nlohmann::json::parse(StoredProfile()); }

    // The first argument of every call of a function, in call order.
    static std::vector<nlohmann::json> FirstArgs(const std::string& function) {
        std::vector<nlohmann::json> args;
        for (const nlohmann::json& call : StandInControl::Calls(function)) args.push_back(call["args"][0]);
        return args;
    }
};

}  // namespace gromble::test
