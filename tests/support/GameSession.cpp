/*
 * Sets up and tears down the process-wide state around a run of the game's scenes. The
 * constructors set the resources, the online library and its data folder before the save manager
 * gets its storage. The starting methods then register the scenes, load one or both and, except
 * for Boot, step the harness's frames. The harness is only borrowed and must outlive the session.
 */
#include "GameSession.h"

#include "GameScenes.h"
#include "StandInControl.h"
#include "TestPaths.h"
#include "engine/scene/SceneManager.h"
#include "online/bridge/OnlineLibsCBridge.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/AchievementMgr.h"
#include "progression/GameSave.h"
#include "progression/Localization.h"
#include "progression/RunRecord.h"
#include "progression/SaveMgr.h"
#include "progression/TrackingMgr.h"
#include "ui/UIManager.h"

namespace gromble::test {
namespace {

// The managers start-up builds; they outlive scenes, so each session starts with none, as a new process does.
void DropManagers() {
    GameSave::ResetForTests();
    RunRecord::Destroy();
    AchievementMgr::Destroy();
    TrackingMgr::Destroy();
    Localization::Destroy();
}

}  // namespace

GameSession::GameSession(HeadlessHarness& harness)
    : harness(harness), ownFolder(std::in_place), storage(std::make_shared<SaveStorage::InMemory>()) {
    UseNativeLibrary(ownFolder->path);
    SaveMgr::ResetForTests(storage);
}

GameSession::GameSession(HeadlessHarness& harness, const std::filesystem::path& saveFolder) : harness(harness) {
    UseNativeLibrary(saveFolder);
    // The storage pointer stays null here, so Storage and Stored must not be called on such a
    // session.
    SaveMgr::ResetForTests(SaveStorage::OnlineService());
}

void GameSession::UseNativeLibrary(const std::filesystem::path& folder) {
    harness.UseResourceFolder(GROMBLE_DATA_DIR);
    StandInControl::UseBuiltLibrary();
    SkerraWrapper::ResetForTests();
    OnlineLibsCBridge::SetApplicationDataPath(folder.string());
    DropManagers();
}

GameSession::~GameSession() {
    SaveMgr::ResetForTests();
    DropManagers();
    // Members are destroyed after this body, so the path is cleared while a folder of the
    // session's own still exists.
    OnlineLibsCBridge::SetApplicationDataPath({});
}

Game* GameSession::Build() {
    RegisterGameScenes(false);
    engine::SceneManager& scenes = engine::SceneManager::Instance();
    scenes.LoadScene("boot");
    scenes.LoadSceneAdditive("game");
    harness.RunFrames(1);
    return Game::Instance();
}

namespace {

Game* RunUntilStarted(HeadlessHarness& harness, int maxFrames) {
    // The instance is looked up at each check and once more afterwards, because it may not exist
    // until frames have run. The final test decides the result, so the outcome of the wait itself
    // is not needed.
    harness.RunUntil([] { return Game::Instance() != nullptr && Game::Instance()->HasStarted(); }, maxFrames);
    Game* game = Game::Instance();
    return game != nullptr && game->HasStarted() ? game : nullptr;
}

}  // namespace

Game* GameSession::Start(int maxFrames) {
    RegisterGameScenes();
    engine::SceneManager::Instance().LoadScene("game");
    return RunUntilStarted(harness, maxFrames);
}

void GameSession::Boot() {
    RegisterGameScenes();
    engine::SceneManager::Instance().LoadScene("boot");
}

Game* GameSession::StartFromBoot(int maxFrames) {
    Boot();
    return RunUntilStarted(harness, maxFrames);
}

bool GameSession::CloseMenus(int maxFrames) {
    UIManager* ui = UIManager::Instance();
    if (ui == nullptr) return false;
    // A pop asked while the first menu still opens would be dropped.
    if (!harness.RunUntil([ui] { return !ui->IsInTransition(); }, maxFrames)) return false;
    ui->PopAllMenu();
    // This wait has its own budget, so with 300 frames the whole call can take up to 600. Both
    // conditions count: the stack must have come to rest and show no menu.
    return harness.RunUntil([ui] { return !ui->IsInTransition() && !ui->IsMenuOnScreen(); }, maxFrames);
}

std::string GameSession::Stored(const char* key) {
    // Reads the written file and not the save manager's state, so a value changed but not yet
    // saved does not show.
    const auto found = Storage().files.find(SaveMgr::fileName);
    if (found == Storage().files.end()) return "<no save>";
    const SaveMgr::SaveDict dict = SaveMgr::ConvertStringToDict(found->second);
    const std::string* value = dict.Find(key);
    return value != nullptr ? *value : "<none>";
}

}  // namespace gromble::test
