// The new-version check in the whole game: the online library answers that an update exists, and the player
// meets the question (which lets him play on) or the required dialog (which does not).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/DiskFile.h"
#include "support/GameProcess.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"

namespace gromble::test {
namespace {

namespace fs = std::filesystem;

class NewVersionGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(GamePath())) GTEST_SKIP() << "gromble not built";
        // A data folder of the test's own: the shipped one with the library's update answer changed and the
        // reachability check on the test's server, so the game is online as on a phone with a network.
        fs::copy(DataDir(), DataCopy(), fs::copy_options::recursive);
        fs::create_directories(SaveDir());
        // A returning player who has seen the intro story.
        std::ofstream(fs::path(SaveDir()) / "gromble.sav") << "SaveVersion=38;watchedIntro=0";
    }

    std::string DataCopy() const { return (folder.path / "data").string(); }
    std::string SaveDir() const { return (folder.path / "save").string(); }

    void Edit(const std::string& file, const std::function<void(nlohmann::json&)>& change) const {
        const fs::path path = fs::path(DataCopy()) / file;
        nlohmann::json value = nlohmann::json::parse(engine::DiskFile::Read(path).data);
        change(value);
        std::ofstream(path) << value.dump(2);
    }

    GameRun Play(int updateStatus, const std::string& script) {
        Edit("StreamingAssets/OnlineLibsStandIn.json", [&](nlohmann::json& j) { j["versionUpdateStatus"] = updateStatus; });
        Edit("SkerraFramework/OnlineEndpoints.json", [&](nlohmann::json& j) { j["reachabilityUrl"] = server.Url(); });
        const fs::path file = folder.path / "script.txt";
        std::ofstream(file) << script;
        return RunGame({"--headless", "--log", "--data", DataCopy(), "--save-dir", SaveDir(), "--script", file.string()});
    }

    TempFolder folder;
    LoopbackServer server;
};

TEST_F(NewVersionGameTest, AnOptionalUpdateAsksAndNoLetsThePlayerOnToTheMainMenu) {
    const GameRun run = Play(1, "4.5 press UI/Menus/PopupDialog/ButtonNo\n"
                                "5.5 press UI/Menus/MenuConsent/ButtonAccept\n"
                                "8.0 press UI/Menus/MenuMain/ButtonPlay\n"
                                "10.0 quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(InOrder(run.output, {"[NVS] Optional update", "[UIManager] Push menu PopupDialog",
                                   "[UI] Press \"UI/Menus/PopupDialog/ButtonNo\"",
                                   "[UI] Press \"UI/Menus/MenuConsent/ButtonAccept\"", "[UIManager] Push menu MenuMain",
                                   "[UI] Press \"UI/Menus/MenuMain/ButtonPlay\"", "[Game] Start run"}),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("refused"), std::string::npos) << "nothing was left covering the menus\n" << run.output;
}

TEST_F(NewVersionGameTest, ARequiredUpdateKeepsItsDialogWhateverThePlayerPresses) {
    const GameRun run = Play(2, "4.5 press UI/Menus/PopupDialog/ButtonOK\n"
                                "5.5 press UI/Menus/PopupDialog/ButtonOK\n"
                                "6.0 back\n"
                                "7.0 press UI/Menus/MenuConsent/ButtonAccept\n"
                                "9.0 quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(InOrder(run.output, {"[NVS] Required update", "[UIManager] Push menu PopupDialog",
                                   "[UI] Press \"UI/Menus/PopupDialog/ButtonOK\"",
                                   "[UI] Press \"UI/Menus/PopupDialog/ButtonOK\"",
                                   "[UI] Press \"UI/Menus/MenuConsent/ButtonAccept\" refused"}),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("Push menu MenuMain"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("end=menu"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace gromble::test
