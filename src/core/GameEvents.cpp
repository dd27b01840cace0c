#include <cmath>
#include <string>

#include "actors/AirStrikeBomb.h"
#include "actors/Medal.h"
#include "actors/PowerUp.h"
#include "core/Game.h"
#include "core/GameUtility.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "engine/scene/SceneObject.h"
#include "generation/ObjectSpawner.h"
#include "progression/GameSave.h"
#include "progression/RunRecord.h"
#include "progression/SoundMgr.h"
#include "ui/UIManager.h"

// Events of a run reported to Game: rewards, the hero's faces, the air strike, blood on the camera and the
// best-distance show.

namespace {

constexpr const char* BIG_STATIC_ENEMY = "BigStaticEnemy";
constexpr const char* UFO_PATROL_ENEMY = "UFOPatrolEnemy";
constexpr const char* AIR_STRIKE_SOUND_PACK = "Airstrike_SFX";
// Power-up drops land a little ahead of the kill, where the hero runs into them.
constexpr float POWER_UP_DROP_OFFSET = 2.5f;
constexpr float DEGREES_TO_RADIANS = 3.14159265358979323846f / 180.0f;

// Bombs of a strike: a volley of 3 or 4, close together, then a pause before the next volley.
constexpr float BOMB_MIN_ANGLE = 10.0f;
constexpr float BOMB_MAX_ANGLE = 35.0f;
constexpr physics::Vector2 BOMB_BASE_OFFSET{-2.0f, 15.0f};
constexpr physics::Vector2 BOMB_STEP_OFFSET{2.0f, 3.0f};
constexpr int BOMB_MIN_STEPS = 4;
constexpr int BOMB_MAX_STEPS = 8;
constexpr float BOMB_MIN_GAP = 0.05f;
constexpr float BOMB_MAX_GAP = 0.2f;
constexpr float VOLLEY_MIN_GAP = 0.9f;
constexpr float VOLLEY_MAX_GAP = 1.1f;

int VolleySize() { return engine::Random::Range(3, 5); }

}  // namespace

// --- kills and their rewards ---

void Game::NotifyEnemyKill(physics::Vector2 position, const std::string& name) {
    const Player* hero = player.Get();
    if (hero != nullptr && hero->IsDashing()) {
        RunRecord::Instance().RecordEnemyKill(RecordElement::ENEMY_KILL_BY_DASH);
    } else {
        RunRecord::Instance().RecordEnemyKill();
    }
    if (name == BIG_STATIC_ENEMY) bloodSplatterMask |= 1 << engine::Random::Range(0, 3);
    // Kills by contact come inside the world's step, where no body may join it: their drops wait for its end.
    if (isWorldStepping) {
        pendingRewards.emplace_back(position, name);
    } else {
        SpawnReward(position, name);
    }
}

void Game::SpawnPendingRewards() {
    for (std::size_t i = 0; i < pendingRewards.size(); ++i) {
        // Copied out: a drop may report a kill of its own, which joins the list.
        const auto [position, name] = pendingRewards[i];
        SpawnReward(position, name);
    }
    pendingRewards.clear();
}

void Game::SpawnReward(physics::Vector2 position, const std::string& name) {
    // A copy: every spawn may roll again (a medal that kills, a spawner that asks), which refills the shared list.
    // Each depth of such nesting has its own kept list; the guard hands it back however the walk ends.
    if (rewardWalkDepth == rewardWalkLists.size()) rewardWalkLists.emplace_back();
    std::vector<RewardResult>& rewards = rewardWalkLists[rewardWalkDepth++];
    struct DepthGuard {
        std::size_t& depth;
        ~DepthGuard() { --depth; }
    } guard{rewardWalkDepth};
    rewards.clear();
    bool overridden = false;
    if (!overrideRewardName.empty()) {
        const auto it = overrideRewardCollection.find(overrideRewardName);
        if (it != overrideRewardCollection.end() && it->second.name == name) {
            rewards.assign(it->second.rewardList.begin(), it->second.rewardList.end());
            overridden = true;
        }
    }
    if (!overridden) {
        const std::vector<RewardResult>* rolled = GameUtility::GetEnemyReward(name);
        if (rolled == nullptr || rolled->empty()) return;
        rewards.assign(rolled->begin(), rolled->end());
    }
    ObjectSpawner* objects = ObjectSpawner::Instance();
    if (objects == nullptr) return;

    // A saucer's rewards fly straight to the hero rather than falling where it was shot down.
    const bool fly = name == UFO_PATROL_ENEMY;
    const float gravity = GetGravity();
    for (const RewardResult& reward : rewards) {
        const MedalType type =
            reward.Type == MedalType::PowerUp ? GameUtility::GetRandomPowerUpType() : reward.Type;
        switch (type) {
            case MedalType::Medal:
                for (int i = 1; i <= reward.Amount; ++i) {
                    auto* medal = dynamic_cast<Medal*>(objects->SpawnLevelObject("Medal", position));
                    if (medal == nullptr) continue;
                    if (fly) {
                        medal->SetLockToPlayer(MAGNET_MEDAL_LOCK_SPEED);
                    } else {
                        // Each later medal of one kill flies higher and farther.
                        const float v = std::sqrt(gravity * static_cast<float>(i) * 0.5f);
                        medal->SetBurst(v, v);
                    }
                }
                break;
            case MedalType::BigMedal: {
                // A row one unit apart, from the kill or half a unit left of it.
                const int start = engine::Random::Range(1, 3);
                for (int i = 0; i < reward.Amount; ++i) {
                    const physics::Vector2 at =
                        position + physics::Vector2{static_cast<float>(i) - static_cast<float>(start - 1) * 0.5f, 0.0f};
                    auto* medal = dynamic_cast<Medal*>(objects->SpawnLevelObject("BigMedal", at));
                    if (medal == nullptr) continue;
                    if (fly) {
                        medal->SetLockToPlayer(MAGNET_MEDAL_LOCK_SPEED);
                    } else {
                        // Dropped: it falls onto the ground and settles there.
                        medal->SetBurst(0.0f, 0.0f);
                    }
                }
                break;
            }
            case MedalType::MegaMedal:
                engine::Log::Warning("We don't have mega medal yet.");
                break;
            case MedalType::PowerUp_AirStrike:
            case MedalType::PowerUp_Frenzy: {
                const char* kind = type == MedalType::PowerUp_AirStrike ? "AirStrikeCaller" : "FrenzyBooster";
                LevelObject* spawned =
                    objects->SpawnLevelObject(kind, position + physics::Vector2{POWER_UP_DROP_OFFSET, 0.0f});
                if (auto* powerUp = dynamic_cast<PowerUp*>(spawned); powerUp != nullptr && fly) {
                    powerUp->SetLockToPlayer(MAGNET_MEDAL_LOCK_SPEED);
                }
                break;
            }
            default:
                engine::Log::Warning("Medal type is not supported : " + MedalTypeName(type));
                break;
        }
    }
}

// --- the hero's face ---

void Game::NotifyCollectPowerUp() {
    if (Player* hero = player.Get()) hero->SetSurprised();
}

void Game::NotifyAchievementComplete() {
    if (Player* hero = player.Get()) hero->SetSurprised();
}

void Game::NotifyFinishMission() {
    if (Player* hero = player.Get()) hero->SetLaugh();
}

void Game::SetPlayerSupriseInGame() {
    if (Player* hero = player.Get()) hero->SetSurprised();
    SetGameCameraState(CameraState::Suprise, 1.0f);
}

// --- the air strike ---

void Game::StartAirStrike(engine::Vector3 startPosition) {
    if (isInAirStrike) {
        // A second pickup only gives the strike its full time again; the volley goes on as it was.
        airStrikeTimer = AIR_STRIKE_TIME;
    } else {
        isInAirStrike = true;
        airStrikeTimer = AIR_STRIKE_TIME;
        airStrikeWaitTimer = 0.0f;
        airStrikeBombCount = VolleySize();
        SetGameCameraState(CameraState::AirStrike, 1.0f);
        SoundMgr::Instance().LoadSoundPack(AIR_STRIKE_SOUND_PACK);
        VibrateDevice();
    }
    if (UIManager* ui = UIManager::Instance()) {
        ui->AddBooster(UI_BOOSTER_TYPE::AIRSTRIKE, airStrikeTimer, BoosterItem::APPEAR_TYPE::FLY_FROM_GROUND,
                       startPosition);
    }
}

void Game::UpdateAirStrike(float dt) {
    airStrikeTimer -= dt;
    if (airStrikeTimer <= 0.0f) {
        // Time is up: no more bombs. The strike lasts only while the last bomb still whistles, so it always ends.
        const auto* bomb = static_cast<const AirStrikeBomb*>(lastAirStrikeBomb.Get());
        if (bomb == nullptr || !bomb->IsFallingSoundPlaying()) {
            isInAirStrike = false;
            lastAirStrikeBomb = nullptr;
            SoundMgr::Instance().UnloadSoundPack(AIR_STRIKE_SOUND_PACK);
        }
        return;
    }

    airStrikeWaitTimer -= dt;
    if (airStrikeWaitTimer > 0.0f) return;

    const float angle = engine::Random::Range(BOMB_MIN_ANGLE, BOMB_MAX_ANGLE);
    const physics::Vector2 direction{std::sin(angle * DEGREES_TO_RADIANS), -std::cos(angle * DEGREES_TO_RADIANS)};
    const int steps = engine::Random::Range(BOMB_MIN_STEPS, BOMB_MAX_STEPS + 1);
    const physics::Vector2 at = GetPlayerPosition() + BOMB_BASE_OFFSET + BOMB_STEP_OFFSET * static_cast<float>(steps);
    if (ObjectSpawner* objects = ObjectSpawner::Instance()) {
        LevelObject* spawned = objects->SpawnLevelObject("AirStrikeBomb", at, angle, {1.0f, 1.0f});
        if (auto* bomb = dynamic_cast<AirStrikeBomb*>(spawned)) {
            lastAirStrikeBomb = bomb;
            bomb->SetDirection(direction);
        } else if (spawned != nullptr) {
            engine::Log::Warning("[Game] \"AirStrikeBomb\" is no air-strike bomb (" + spawned->GetName() +
                                 "); the strike drops nothing this time");
        }
    }

    if (airStrikeBombCount >= 1) {
        --airStrikeBombCount;
        airStrikeWaitTimer = engine::Random::Range(BOMB_MIN_GAP, BOMB_MAX_GAP);
    } else {
        airStrikeBombCount = VolleySize();
        airStrikeWaitTimer = engine::Random::Range(VOLLEY_MIN_GAP, VOLLEY_MAX_GAP);
    }
}

void Game::VibrateDevice() {
    if (GameSave::Instance().IsVibration()) engine::Platform::Vibrate();
}

// --- screen effects ---

void Game::AddCameraBloodSplatter(int mask) {
    ObjectSpawner* objects = ObjectSpawner::Instance();
    const GameCamera* camera = gameCamera.Get();
    if (objects == nullptr || camera == nullptr) return;
    const float w = camera->GetHalfScreenW();
    const float h = camera->GetHalfScreenH();
    for (int i = 0; i < 3; ++i) {
        if ((mask & (1 << i)) == 0) continue;
        engine::SceneObject* splatter = objects->SpawnSceneNode("Splatter_" + std::to_string(i + 1));
        if (splatter == nullptr) continue;
        // Along the left edge, the top or the bottom, never over the middle of the view.
        float x = 0.0f;
        float y = 0.0f;
        switch (engine::Random::Range(0, 3)) {
            case 0:
                x = engine::Random::Range(-w, 2.0f - w);
                y = engine::Random::Range(-h, h);
                break;
            case 1:
                x = engine::Random::Range(-w, w);
                y = engine::Random::Range(h - 5.0f, h);
                break;
            default:
                x = engine::Random::Range(-w, w);
                y = engine::Random::Range(-h, 5.0f - h);
                break;
        }
        engine::Transform& transform = splatter->GetTransform();
        AttachToCamera(&transform);
        transform.SetLocalPosition({x, y, 0.0f});
        transform.SetLocalRotation(engine::Random::Range(-10.0f, 10.0f));
        const float size = engine::Random::Range(0.9f, 1.1f);
        transform.SetLocalScale({size, size, size});
    }
}

engine::Routine Game::ShowFirework_Routine() {
    isShowingFirework = true;
    SoundMgr::Instance().PlaySFX_SceneNode(SoundDefine::SCENENODE::FIREWORK);
    for (int i = 0; i < FIREWORK_COUNT && !needRestart; ++i) {
        const float u = engine::Random::Range(FIREWORK_MIN_SCREEN_RATIO, FIREWORK_MAX_SCREEN_RATIO);
        const float y = engine::Random::Range(FIREWORK_MIN_HEIGHT, FIREWORK_MAX_HEIGHT);
        if (ObjectSpawner* objects = ObjectSpawner::Instance()) {
            if (engine::SceneObject* firework = objects->SpawnSceneNode("Firework")) {
                firework->GetTransform().SetPosition({screenLeft + (screenRight - screenLeft) * u, y, 0.0f});
            }
        }
        co_await engine::WaitSeconds{engine::Random::Range(FIREWORK_MIN_WAIT_TIME, FIREWORK_MAX_WAIT_TIME)};
    }
    isShowingFirework = false;
}

// --- effects by environment ---

std::string Game::GetPoisonGasFXName() const {
    if (curEnvironmentName == "DesertNight") return "PoisonGas_Blue";
    if (curEnvironmentName == "Mothership") return "PoisonGas_Green";
    return "PoisonGas_Red";
}

std::string Game::GetLaserHitFXName() const {
    if (curEnvironmentName == "DesertNight") return "Laser_Hit_FX_Blue";
    if (curEnvironmentName == "Mothership") return "Laser_Hit_FX_Green";
    return "Laser_Hit_FX";
}
