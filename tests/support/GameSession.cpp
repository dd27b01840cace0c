#include "GameSession.h"

#include "GameScenes.h"
#include "TestPaths.h"
#include "engine/scene/SceneManager.h"
#include "progression/GameSave.h"
#include "progression/SaveMgr.h"
#include "ui/UIManager.h"

namespace gromble::test {

GameSession::GameSession(HeadlessHarness& harness)
    : harness(harness), storage(std::make_shared<SaveStorage::InMemory>()) {
    harness.UseResourceFolder(GROMBLE_DATA_DIR);
    SaveMgr::ResetForTests(storage);
    GameSave::ResetForTests();
}

GameSession::~GameSession() {
    SaveMgr::ResetForTests();
    GameSave::ResetForTests();
}

Game* GameSession::Build() {
    engine::SceneManager& scenes = engine::SceneManager::Instance();
    scenes.RegisterBuilder("game", BuildGameScene);
    scenes.LoadScene("game");
    harness.RunFrames(1);
    return Game::Instance();
}

Game* GameSession::Start(int maxFrames) {
    RegisterGameScenes();
    engine::SceneManager::Instance().LoadScene("boot");
    harness.RunUntil([] { return Game::Instance() != nullptr && Game::Instance()->HasStarted(); }, maxFrames);
    Game* game = Game::Instance();
    return game != nullptr && game->HasStarted() ? game : nullptr;
}

bool GameSession::CloseMenus(int maxFrames) {
    UIManager* ui = UIManager::Instance();
    if (ui == nullptr) return false;
    // A pop asked while the first menu still opens would be dropped.
    if (!harness.RunUntil([ui] { return !ui->IsInTransition(); }, maxFrames)) return false;
    ui->PopAllMenu();
    return harness.RunUntil([ui] { return !ui->IsInTransition() && !ui->IsMenuOnScreen(); }, maxFrames);
}

}  // namespace gromble::test
