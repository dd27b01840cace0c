/*
 * Picks the next environment of a run and swaps the level, background and sounds over to it. A
 * run's first environment is set up directly, while later ones go through a coroutine that walks
 * the hero into the portal, stops the world, swaps the level behind the camera's overlay or frozen
 * picture, then starts time again. Both paths end in the same sound and record step, which
 * compares against the current environment name and then overwrites it. That name and the count of
 * finished changes also steer the next choice.
 */
#include "core/Game.h"

#include "actors/Character.h"
#include "core/GraphicProfiler.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Time.h"
#include "generation/Background.h"
#include "generation/ObjectSpawner.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"
#include "progression/RunRecord.h"
#include "progression/SoundMgr.h"

// The environments of a run: which comes next, its sounds and background, and the change at a portal.

namespace {

// Compared with the names in the environment list, so the spelling must match them exactly.
constexpr const char* MOTHERSHIP = "Mothership";
// The camera's lead shrinks over the hero's last units before the portal.
constexpr float PORTAL_LEAD_SHRINK = 4.0f;
constexpr float ENVIRONMENT_MUSIC_FADE_IN = 0.5f;

}  // namespace

std::string Game::GetNextEnvironmentName() {
    const int n = static_cast<int>(environmentNameList.size());
    if (n == 0) return {};
    return ChooseEnvironment(environmentNameList, curEnvironmentName, environmentRunCount, engine::Random::Range(0, n));
}

// The random index comes in as r, so the result depends on the arguments alone.
std::string Game::ChooseEnvironment(const std::vector<std::string>& list, const std::string& current, int runCount,
                                    int r) {
    const int n = static_cast<int>(list.size());
    if (n == 0) return {};
    // Wraps an index past either end: with three names, 4 gives 1 and -1 gives 2.
    const auto at = [&](int i) -> const std::string& { return list[static_cast<std::size_t>(((i % n) + n) % n)]; };

    // The first changes of a run stay away from the mothership; the one after them always goes there.
    if (runCount < UNLOCKED_MOTHERSHIP_RUN_COUNT) {
        // Two names are ruled out at most, so with three distinct names the third try must fit.
        // With A, Mothership, B, current A and r = 0, both tries fail and B is returned.
        for (int i = r; i < r + 2; ++i) {
            if (at(i) != current && at(i) != MOTHERSHIP) return at(i);
        }
        return at(r + 2);
    }
    // Neither r nor the list matters here, beyond the list not being empty.
    if (runCount == UNLOCKED_MOTHERSHIP_RUN_COUNT) return MOTHERSHIP;
    // Stepping to the neighbour avoids a repeat without a second roll, but makes the name after
    // the current one twice as likely as the others.
    return at(r) != current ? at(r) : at(r + 1);
}

void Game::InitEnvironmentData(const std::string& name) {
    if (ObjectSpawner* objects = ObjectSpawner::Instance()) {
        objects->LoadEnvironment(name);
        ReplaceBackground(objects->SpawnBackground(name));
    }
    PostSetEnvironment(name);
}

void Game::ReplaceBackground(Background* newBackground) {
    if (Background* current = background.Get()) current->Kill();
    background = newBackground;
    if (newBackground == nullptr) return;
    newBackground->SetGameCamera(gameCamera.Get());
    // The callback holds this Game by pointer, so it must not fire after the Game is gone.
    newBackground->SetCollisionNotifyCallback(
        "water", [this](const physics::CollisionInfo& info) { WaterCollisionCheck(info); });
}

void Game::PostSetEnvironment(const std::string& name) {
    // Setting the same environment again must stop here: going on would load its packs and then
    // unload those same packs.
    if (name == curEnvironmentName) return;
    SoundMgr& sound = SoundMgr::Instance();
    const bool ambience = GraphicProfiler::GetGameOption(GraphicProfiler::GameOption::MUSIC_LEVEL) >= 1;
    const std::string hero = GetPlayer() != nullptr ? curPlayerName : std::string();
    const auto packs = [&](const std::string& environment, auto&& apply) {
        apply("Environment_" + environment + "_BGM");
        apply("Environment_" + environment + "_SFX");
        if (ambience) apply("Environment_" + environment + "_Ambiance");
        if (!hero.empty()) apply("Player_" + hero + "_" + environment);
    };
    packs(name, [&](const std::string& pack) { sound.LoadSoundPack(pack); });
    if (!curEnvironmentName.empty()) {
        packs(curEnvironmentName, [&](const std::string& pack) { sound.UnloadSoundPack(pack); });
    }
    // Only now, because the unloading above still builds its pack names from the old value.
    curEnvironmentName = name;
    sound.SetBackgroundMusicPack(name);
    RunRecord::Instance().RecordEnvironment(name);
}

void Game::ChangeEnvironment(physics::Vector2 position, const std::string& name) {
    if (!CanChangeEnvironment(name)) return;
    StartRoutine(ChangeEnvironment_Routine(position, name));
}

// The name is taken by value because the caller's string may be gone by the time the coroutine
// resumes.
engine::Routine Game::ChangeEnvironment_Routine(physics::Vector2 position, std::string name) {
    isInEnvTransition = true;
    co_await engine::EndOfFrame{};

    // The hero walks into the portal and no further, while the camera's lead closes on him.
    if (Player* hero = GetPlayer()) hero->BlockX(position.x);
    const physics::Vector2 followOffset = GetCameraFollowTargetOffset();
    for (;;) {
        // Looked up again each frame, as the hero may vanish during a wait; without him the
        // distance counts as zero and the walk ends.
        Player* hero = GetPlayer();
        const float diffX = hero != nullptr ? position.x - GetPlayerDisplayPosition().x : 0.0f;
        if (diffX <= 0.0f) break;
        // Scaled from the lead saved before the loop, so the shrinking does not compound: one unit
        // from the portal leaves a quarter of it.
        if (diffX < PORTAL_LEAD_SHRINK) SetCameraFollowTargetOffset(followOffset * (diffX / PORTAL_LEAD_SHRINK));
        co_await engine::EndOfFrame{};
    }

    SoundMgr& sound = SoundMgr::Instance();
    sound.PlaySFX_CharacterShared(SoundDefine::CHARACTER_SHARED::ENTER_PORTAL_TRANSITION);
    // The last frame of the walk can leave a fraction of the lead, so it is cleared outright.
    SetCameraFollowTargetOffset({0.0f, 0.0f});
    if (Player* hero = GetPlayer()) hero->UnblockX();
    SetTimeScale(0.0f);
    co_await engine::EndOfFrame{};

    // The old level shrinks away into the portal, or on a modest device the screen holds still meanwhile.
    const bool fancy = GraphicProfiler::GetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL) >= 1;
    GameCamera* camera = gameCamera.Get();
    if (camera != nullptr) {
        if (fancy) {
            camera->ActivateBlitEnvTransition(position);
            camera->SetCameraEnvName(name, false);
            camera->SetActiveCameraBlit(true);
        } else {
            // The camera still shows the old environment's layer here, so that is what gets
            // frozen; the layer changes only once the new level has been spawned.
            camera->StartFakeScreenMode();
        }
    }
    co_await engine::EndOfFrame{};

    if (ObjectSpawner* objects = ObjectSpawner::Instance()) {
        objects->ChangeEnvironment(name);
        ReplaceBackground(objects->SpawnBackground(name));
    }

    if (fancy) {
        // Real time: the game stands still underneath.
        for (float t = 0.0f; t < ENV_TRANSITION_TIME; t += engine::Time::UnscaledDeltaTime()) {
            if ((camera = gameCamera.Get()) != nullptr) {
                const float normalized = t / ENV_TRANSITION_TIME;
                // Squaring makes a slow start and a fast finish: halfway through the time, the
                // overlay stands at 0.25.
                camera->SetEnvironmentOverlayNormalizedTime(normalized * normalized);
            }
            co_await engine::NextFrame{};
        }
        if ((camera = gameCamera.Get()) != nullptr) {
            camera->DeactivateBlit();
            camera->SetActiveCameraBlit(false);
        }
    } else if ((camera = gameCamera.Get()) != nullptr) {
        camera->SetCameraEnvName(name, false);
        // Pairs with the start above; freezes are counted, so a missing end would keep the screen
        // held.
        camera->EndFakeScreenMode();
    }

    SetTimeScale(1.0f);
    SetGameCameraState(CameraState::Normal, 1.0f);
    // Counted once per finished change; this is what moves the choice on towards the mothership.
    ++environmentRunCount;
    // Must come before the music starts, since it loads the new packs and selects the background
    // music.
    PostSetEnvironment(name);
    sound.PlayEnvironmentSound(ENVIRONMENT_MUSIC_FADE_IN);
    co_await engine::NextFrame{};

    // Our engine has no collector to run; what the old environment left unreferenced goes now.
    co_await engine::NextFrame{};
    co_await engine::Resources::UnloadUnusedAsync();
    // Cleared last, so the change counts as running until the unloading has finished.
    isInEnvTransition = false;
}

void Game::WaterCollisionCheck(const physics::CollisionInfo& info) {
    // Only a contact's first moment passes, giving one splash on entry rather than one for every
    // step spent in the water.
    if (info.existingTime != 0.0f || info.other == nullptr) return;
    const int category = info.other->GetCategory();
    if (category != PLAYER && category != ENEMY) return;
    if (GraphicProfiler::GetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL) < 1) return;
    // The untyped pointer has to become a LevelObject first, as a dynamic cast cannot start from
    // void; a null or another kind of object ends as null.
    const auto* character = dynamic_cast<const Character*>(static_cast<LevelObject*>(info.other->GetUserData()));
    if (character == nullptr) return;
    ObjectSpawner* objects = ObjectSpawner::Instance();
    engine::SceneObject* splash = objects != nullptr ? objects->SpawnSceneNode("Splash") : nullptr;
    if (splash == nullptr) return;
    const physics::Vector2 at = character->GetPosition();
    splash->GetTransform().SetPosition({at.x, at.y, 0.0f});
}
