// The hero's dash energy, invincibility, faces, colour mix, sounds and hand-over at a rescue, on a hero of the
// game's own data in a started run, with the heads-up display and the sound log watching.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "StandingHeroFixture.h"
#include "actors/Player.h"
#include "actors/PlayerMenuController.h"
#include "core/GraphicProfiler.h"
#include "generation/Armature.h"
#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "support/CapturedLog.h"
#include "ui/BoosterBarMgr.h"
#include "ui/HUDMgr.h"
#include "ui/UIManager.h"

namespace gromble::test {
namespace {

using Face = Player::FaceType;
using Icon = UI_BOOSTER_TYPE;

// Scene path by which Emoticon() finds the heads-up display's face image. When no node answers to
// it, Emoticon() returns NULL_FACE instead of failing by itself, so a moved node shows up as a
// wrong face in the cases.
constexpr const char* FACE = "UI/Back/HUD/TopBar/Faces/Face";

// Gives each case a hero with a face layer and readers for what the boosters leave behind: icons
// in the booster bar, the emoticon, the clip on the face layer. The cases compare these with the
// hero's own values and with the sound log.
class HeroBoostersTest : public StandingHeroTest {
protected:
    void SetUp() override {
        savedModel = GraphicProfiler::GetGameOption(GraphicProfiler::GameOption::MODEL_LEVEL);
        // Has to come before the base set-up: the face layer is made when the hero spawns, so a
        // level set afterwards would leave this hero without one and the check on
        // GetFaceActionController() below would fail.
        GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::MODEL_LEVEL, 1);
        StandingHeroTest::SetUp();
        // A fatal failure in the base set-up only returns from that function. Without this line
        // the next one would use a hero that may not be there.
        if (HasFatalFailure()) return;
        ASSERT_NE(hero->GetFaceActionController(), nullptr);
        // The hero's voices load in the background with his packs.
        Frame(30);
    }
    void TearDown() override {
        // Pause is state of the game as a whole, not of the hero. A case that ends between Pause()
        // and Unpause() would otherwise hand a paused game to the base tear-down.
        if (Game::IsPause()) Game::Unpause();
        // The option is set through static calls and so outlives the fixture; the value read in
        // SetUp() goes back, whatever Respawn() has set since.
        GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::MODEL_LEVEL, savedModel);
        StandingHeroTest::TearDown();
    }

    // The hero again, made with the quality option as the case wants it (the face layer is made at his spawn).
    void Respawn(bool detailed) {
        GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::MODEL_LEVEL, detailed ? 1 : 0);
        // Name and place are read before the unspawn, because the hero they come from is gone
        // after it. The `hero` member is renewed at the end, so a pointer copied from it before
        // the call must not be used afterwards.
        const std::string id = game->GetPlayerName();
        const physics::Vector2 at = hero->GetPosition();
        game->UnspawnPlayer();
        game->SpawnPlayer(id, at);
        Frame(30);
        hero = game->GetPlayer();
        ASSERT_NE(hero, nullptr);
    }

    // Counts the active items of one type over the whole pool, so a second icon of the same
    // booster is noticed. With no bar it gives 0, the same as for a bar without such an icon.
    static int Icons(Icon type) {
        BoosterBarMgr* bar = BoosterBarMgr::Instance();
        int count = 0;
        for (int i = 0; bar != nullptr && i < BoosterBarMgr::POOL_SIZE; ++i) {
            const BoosterItem* item = bar->Item(i);
            if (item != nullptr && item->IsActive() && item->GetBoosterType() == type) ++count;
        }
        return count;
    }
    // Time of the first active icon of the type, or -1 without one. That -1 would pass an upper
    // bound such as the one in the shield case, so such a check only means something next to an
    // Icons() check.
    static float IconTime(Icon type) {
        BoosterBarMgr* bar = BoosterBarMgr::Instance();
        for (int i = 0; bar != nullptr && i < BoosterBarMgr::POOL_SIZE; ++i) {
            const BoosterItem* item = bar->Item(i);
            if (item != nullptr && item->IsActive() && item->GetBoosterType() == type) return item->GetTimeActive();
        }
        return -1.0f;
    }
    // The emoticon the heads-up display shows, as a face type; NULL_FACE for none of the hero's four.
    Face Emoticon() const {
        const HUDMgr* hud = UIManager::Instance()->GetHUD();
        const engine::SceneObject* node = engine::SceneObject::Find(FACE);
        if (hud == nullptr || node == nullptr) return Face::NULL_FACE;
        const auto& shown = node->GetComponent<engine::Image>()->sprite;
        const HUDMgr::CharacterIcon& icons = hud->CurrentCharacterIcon();
        // Tested before the icons are compared: an icon that is itself null would equal an empty
        // image, and the function would report a face that is not on show.
        if (shown == nullptr) return Face::NULL_FACE;
        if (shown == icons.iconNormal) return Face::NORMAL;
        if (shown == icons.iconLaugh) return Face::LAUGH;
        if (shown == icons.iconSupprised) return Face::SURPRISED;
        if (shown == icons.iconAngry) return Face::ANGRY;
        return Face::NULL_FACE;
    }
    // -2 stands for a hero without a face layer. The table of faces relies on it: in its rows
    // without the detailed model the clip column is not compared, -2 is expected instead.
    int FaceClip() const {
        const AnimatorLayerController* faces = hero->GetFaceActionController();
        return faces != nullptr ? faces->GetCurrentClipId() : -2;
    }
    // The face asked for, started by the next frame.
    void ShowFace(Face face) {
        hero->SetFaceType(face);
        Frame(2);
    }

    int savedModel = 1;
};

TEST_F(HeroBoostersTest, TheDashEnergyFillsUpToItsMaximumAndLaughsOnceWhenItBecomesFull) {
    const float full = static_cast<float>(hero->GetDashValueMax());
    // The rows need this room. One starts at full - 10, another at full - 5, and the first adds 10
    // to an empty gauge and must stay below full, which a maximum of 10 would already break.
    ASSERT_GT(full, 20.0f);
    struct Case {
        const char* name;
        float start;
        int add;
        bool dashing;
        float energy;
        int laughs;
    };
    // With a maximum of 100, "exactly full" goes from 90 to 100 and "over the top" from 95 to 100
    // instead of 105. Both cross into full and laugh; "already full" starts at 100 and crosses
    // nothing. The -1 of the dash row is not compared, since there the gauge must just keep its
    // value.
    const Case cases[] = {
        {"below full", 0.0f, 10, false, 10.0f, 0},
        {"exactly full", full - 10.0f, 10, false, full, 1},
        {"over the top", full - 5.0f, 10, false, full, 1},
        {"already full", full, 10, false, full, 0},
        {"during a dash", 0.0f, 10, true, -1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row before may have left a laugh on the face. Starting from the normal one, the
        // LAUGH looked for below can only come from this row.
        ShowFace(Face::NORMAL);
        Frame(30);
        if (c.dashing) {
            hero->StartDash(0.3f, 0);  // short, so that he stays on the opening ground
            Frame();
            ASSERT_TRUE(hero->IsDashing());
        }
        hero->SetDashValue(c.start);
        // Read back rather than taken from the table: the dash row asks only that the increment
        // changes nothing, whatever SetDashValue() left in the gauge during a dash.
        const float before = hero->GetDashValue();
        // The sound log goes on growing from row to row, so a row counts the difference. The count
        // is taken after SetDashValue(), which leaves only the increment between the two readings.
        const int laughs = Sounds("laugh");
        hero->IncDashValue(c.add);
        EXPECT_FLOAT_EQ(hero->GetDashValue(), c.dashing ? before : c.energy);
        EXPECT_EQ(Sounds("laugh") - laughs, c.laughs);
        if (c.laughs > 0) {
            Frame(2);
            EXPECT_EQ(FaceClip(), static_cast<int>(Face::LAUGH));
            EXPECT_EQ(Emoticon(), Face::LAUGH);
        }
        if (c.dashing) {
            // The next row sets and fills the gauge outside a dash, so this one has to be over
            // first; 120 frames are ample for 0.3 s.
            ASSERT_TRUE(WaitUntil([this] { return !hero->IsDashing(); }, 120));
        }
        // Ends any invincibility still running, so that each row begins with the same hero.
        hero->StopInvincible();
        Frame();
    }
}

TEST_F(HeroBoostersTest, AFrenzyFillsTheGaugeAndChainsDashesThatCountWithoutADashIcon) {
    // Emptied first, so that the full gauge checked right after StartFrenzy(), with no frame in
    // between, can only be the frenzy's doing.
    hero->SetDashValue(0.0f);
    const engine::Vector3 pickedAt{hero->GetPosition().x + 3.0f, 1.0f, 0.0f};
    const int frenzies = Record(RecordElement::FRENZY);
    hero->StartFrenzy(6.0f, pickedAt);
    EXPECT_FLOAT_EQ(hero->GetDashValue(), static_cast<float>(hero->GetDashValueMax()));
    EXPECT_EQ(Record(RecordElement::FRENZY), frenzies + 1);
    Frame();
    EXPECT_EQ(Icons(Icon::FULLDASH), 1);
    // One frame of the 6 s has already run when the icon is read, hence a tolerance instead of an
    // exact time.
    EXPECT_NEAR(IconTime(Icon::FULLDASH), 6.0f, 0.1f);

    // The records are running totals, so the case compares them with their values from before the
    // dashes.
    const int dashes = Record(RecordElement::DASH);
    const int inFrenzy = Record(RecordElement::DASH_IN_FRENZY);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // From the second round on this rests on the refill at the end of the dash before; without
        // it the gauge would be spent and the chain would break here. The three dashes also have
        // to fit into the 6 s of the frenzy.
        ASSERT_TRUE(hero->CanActiveDash());
        hero->StartDash(0.2f, 0);  // short dashes, so that he stays on the opening ground
        ASSERT_TRUE(hero->IsDashing());
        EXPECT_EQ(Icons(Icon::DASH), 0);
        ASSERT_TRUE(WaitUntil([this] { return !hero->IsDashing(); }, 180));
        // The dash that ends refills the gauge at once.
        EXPECT_FLOAT_EQ(hero->GetDashValue(), static_cast<float>(hero->GetDashValueMax()));
    }
    // A dash in a frenzy is entered in both totals, the general one and the one for frenzies.
    EXPECT_EQ(Record(RecordElement::DASH), dashes + 3);
    EXPECT_EQ(Record(RecordElement::DASH_IN_FRENZY), inFrenzy + 3);
}

TEST_F(HeroBoostersTest, TheShieldIconShowsForAStartButNotAnExtensionAndDeathEndsInvincibility) {
    // Needed for the icon check: on a hero who is already invincible the first StartInvincible()
    // would be an extension, and an extension brings no icon.
    ASSERT_FALSE(hero->IsInvincible());
    hero->StartInvincible(2.0f);
    Frame();
    EXPECT_EQ(Icons(Icon::SHIELD), 1);
    const float shown = IconTime(Icon::SHIELD);
    // A longer pickup extends the time without a second icon or a restarted one; a shorter one changes nothing.
    hero->StartInvincible(5.0f);
    EXPECT_FLOAT_EQ(hero->GetInvincibleTime(), 5.0f);
    hero->StartInvincible(1.0f);
    // The longer time wins and times are not added: 2 s, then 5 s, then 1 s leaves 5 s. It is
    // exact because no frame runs between the calls.
    EXPECT_FLOAT_EQ(hero->GetInvincibleTime(), 5.0f);
    Frame();
    EXPECT_EQ(Icons(Icon::SHIELD), 1);
    // An icon restarted by the second pickup would show about 5 s here, well above the 2 s or less
    // read before it.
    EXPECT_LE(IconTime(Icon::SHIELD), shown);

    ASSERT_TRUE(hero->Die());
    EXPECT_FALSE(hero->IsInvincible());
    EXPECT_FLOAT_EQ(hero->GetInvincibleTime(), 0.0f);
}

TEST_F(HeroBoostersTest, FacesFollowTheirRulesWithAndWithoutTheDetailedModel) {
    struct Case {
        const char* name;
        bool detailed;
        Face showing;
        // A pointer to the member that asks for the face, so that one loop can run laugh, surprise
        // and anger through the same steps.
        void (Player::*request)();
        bool dashing;
        Face clip;      // on the face layer afterwards
        Face emoticon;  // on the heads-up display afterwards
        // The one voice that must be heard, or null when none of the three may be.
        const char* sound;
    };
    const Case cases[] = {
        {"laugh", true, Face::NORMAL, &Player::SetLaugh, false, Face::LAUGH, Face::LAUGH, "laugh"},
        {"no laugh over surprise", true, Face::SURPRISED, &Player::SetLaugh, false, Face::SURPRISED,
         Face::SURPRISED, nullptr},
        {"surprise over a laugh", true, Face::LAUGH, &Player::SetSurprised, false, Face::SURPRISED,
         Face::SURPRISED, "surprise"},
        {"angry", true, Face::NORMAL, &Player::SetAngry, false, Face::ANGRY, Face::ANGRY, "angry"},
        {"angry in silence while dashing", true, Face::NORMAL, &Player::SetAngry, true, Face::ANGRY, Face::ANGRY,
         nullptr},
        {"no laugh without the detailed model", false, Face::NORMAL, &Player::SetLaugh, false, Face::NULL_FACE,
         Face::NORMAL, nullptr},
        {"no surprise without the detailed model", false, Face::NORMAL, &Player::SetSurprised, false,
         Face::NULL_FACE, Face::NORMAL, nullptr},
        {"no anger without the detailed model", false, Face::NORMAL, &Player::SetAngry, false, Face::NULL_FACE,
         Face::NORMAL, nullptr},
    };
    // Matches the level that SetUp() chose, so the first five rows use the hero already there. The
    // rows without the detailed model stand together at the end, which keeps it to a single
    // respawn.
    bool detailed = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.detailed != detailed) {
            Respawn(c.detailed);
            detailed = c.detailed;
        }
        EXPECT_EQ(hero->GetFaceActionController() != nullptr, c.detailed);
        ShowFace(c.showing);
        // The emoticon follows the face asked for, face layer or not.
        EXPECT_EQ(Emoticon(), c.showing);
        if (c.dashing) {
            hero->StartDash(0.3f, 0);
            Frame();
        }
        // Taken after the dash has begun and the starting face is shown, so whatever sounds those
        // made are not counted against the request.
        const std::vector<std::string> before = harness.Events().Details(engine::EventLog::SOUND);
        (hero->*c.request)();
        Frame(2);
        const std::vector<std::string> after = harness.Events().Details(engine::EventLog::SOUND);
        // The log only grows, so the entries past the old length are the ones the request and its
        // two frames added. With 7 entries before and 8 after, just the last one is looked at.
        const std::vector<std::string> played(after.begin() + static_cast<long>(before.size()), after.end());
        // All three voices are counted, not only the expected one, so a wrong voice or a doubled
        // one fails as well.
        for (const char* voice : {"laugh", "surprise", "angry"}) {
            const bool expected = c.sound != nullptr && std::string(c.sound) == voice;
            EXPECT_EQ(std::count(played.begin(), played.end(), voice), expected ? 1 : 0) << voice;
        }
        EXPECT_EQ(FaceClip(), c.detailed ? static_cast<int>(c.clip) : -2);
        EXPECT_EQ(Emoticon(), c.emoticon);
        if (c.dashing) {
            ASSERT_TRUE(WaitUntil([this] { return !hero->IsDashing(); }, 120));
        }
        hero->StopInvincible();
    }
}

TEST_F(HeroBoostersTest, AFaceGoesBackToNormalWhenItsClipEnds) {
    hero->SetSurprised();
    Frame(2);
    ASSERT_EQ(FaceClip(), static_cast<int>(Face::SURPRISED));
    ASSERT_TRUE(WaitUntil([this] { return FaceClip() == static_cast<int>(Face::NORMAL); }, 90));
    // The emoticon has to go back together with the face layer, although nobody asked for the
    // normal face.
    EXPECT_EQ(Emoticon(), Face::NORMAL);
}

TEST_F(HeroBoostersTest, TheColourMixFadesFrameByFrameAndOnlyOnAHeroWithAMaterial) {
    engine::Material* material = hero->GetMaterial();
    ASSERT_NE(material, nullptr);
    const float dt = 1.0f / 60.0f;
    for (const int type : {0, 1}) {
        SCOPED_TRACE(type);
        // Half way is neither end of a fade, so a ratio that the hero does not write would not
        // pass for a finished one.
        material->SetFloat("_MixRatio", 0.5f);
        hero->SetColorMix(0.15f, type);
        // The clock as the hero keeps it, in 32-bit floats: the ratio each frame is what is left of it.
        float timer = 0.15f;
        float last = material->GetFloat("_MixRatio");
        // Twelve frames are 0.2 s against a fade of 0.15 s: the first frames check the slope, the
        // last ones that the end value holds.
        for (int frame = 0; frame < 12; ++frame) {
            // The hero is updated directly and not through Frame(), so his clock moves by exactly
            // `dt` and the copy in `timer` stays in step with it.
            hero->Update(dt);
            timer -= dt;
            const float ratio = material->GetFloat("_MixRatio");
            if (timer > 0.0f) {
                // Type 1 falls with the time left and type 0 rises against it. After three frames
                // 0.1 s is left, which gives 0.667 for type 1 and 0.333 for type 0.
                EXPECT_FLOAT_EQ(ratio, type == 1 ? timer / 0.15f : 1.0f - timer / 0.15f) << frame;
                last = ratio;
            } else {
                // A fade-in stops just short of full and stays there; a fade-out ends at exactly 0.
                EXPECT_EQ(ratio, type == 1 ? 0.0f : last) << frame;
            }
        }
        if (type == 0) {
            EXPECT_LT(last, 1.0f);
            // After eight frames about 0.0167 s is left, a ratio of 0.889. Rounding decides
            // whether a ninth frame still counts, so the bounds take in both outcomes.
            EXPECT_GT(last, 0.85f);
        }
    }
}

TEST_F(HeroBoostersTest, FootstepsAndShotsFromClipEventsAreSilentWhilePaused) {
    const int steps = Sounds("step");
    const int shots = Sounds("shoot");
    hero->PlaySound("Footstep");
    hero->PlaySound("Attack");
    // A name that belongs to no sound must add neither a step nor a shot; the two counts below
    // would show it.
    hero->PlaySound("Nothing");
    EXPECT_EQ(Sounds("step"), steps + 1);
    EXPECT_EQ(Sounds("shoot"), shots + 1);
    Game::Pause();
    Frame();
    hero->PlaySound("Footstep");
    hero->PlaySound("Attack");
    EXPECT_EQ(Sounds("step"), steps + 1);
    EXPECT_EQ(Sounds("shoot"), shots + 1);
    Game::Unpause();
}

TEST_F(HeroBoostersTest, AFreedHeroTakesOverEveryBoosterWholeThroughARealSwitch) {
    // The boosters get different strengths and times for the most part, so that a value copied
    // into the wrong field would be noticed.
    hero->StartMedalLock(6.0f, 20.0f, 8.0f);
    hero->StartSpeedBoost(1.0f, 5.0f);
    hero->StartFrenzy(6.0f, {});
    hero->StartMedalBonus(2.0f, 10.0f);
    hero->StartDamageBonus(1.5f, 9.0f);
    hero->SetBaseMedalMultiplier(2.0f);
    hero->StartInvincible(7.0f);
    hero->SetDashValue(12.0f);  // a frenzy refills it for the newcomer
    Frame();
    const Player* old = hero;
    // The strengths are compared with this copy, since they do not change during the flight. The
    // times do, and are compared with `handed` instead.
    const Player::BoosterState carried = hero->GetBoosterState();

    engine::SceneObject* freed = game->GetNextPlayerSceneNode();
    ASSERT_NE(freed, nullptr);
    const engine::Vector3 at = game->GetPlayerDisplayPosition();
    game->PushPlayer(freed, {at.x, at.y});
    // Boosters count on while the freed hero flies in, so the state is compared at the hand-over itself.
    Player::BoosterState handed{};
    float handedInvincible = 0.0f;
    // The condition samples the old hero as long as he is the current one, so `handed` ends up
    // holding his last state before the change. A moment without a hero leaves that last sample as
    // it is.
    ASSERT_TRUE(WaitUntil([&] {
        const Player* now = game->GetPlayer();
        if (now == nullptr || now == old) {
            if (now != nullptr) {
                handed = now->GetBoosterState();
                handedInvincible = now->GetInvincibleTime();
            }
            return false;
        }
        return true;
    }, 900));
    // Fetched anew, because `hero` still points at the one who has been replaced.
    Player* next = game->GetPlayer();
    Frame(2);
    const Player::BoosterState got = next->GetBoosterState();
    EXPECT_TRUE(got.hasMedalLock && got.hasSpeedBoost && got.isInFrenzy && got.hasMedalBonus && got.hasDamageBonus);
    EXPECT_FLOAT_EQ(got.medalLockRadius, carried.medalLockRadius);
    EXPECT_FLOAT_EQ(got.medalLockSpeed, carried.medalLockSpeed);
    EXPECT_FLOAT_EQ(got.speedBoostAmount, carried.speedBoostAmount);
    EXPECT_FLOAT_EQ(got.medalBonusMuliplier, carried.medalBonusMuliplier);
    EXPECT_FLOAT_EQ(got.damageBonusMuliplier, carried.damageBonusMuliplier);
    EXPECT_FLOAT_EQ(got.baseMedalMultiplier, 2.0f);
    // The times as the replaced hero left them, give or take the frame of the hand-over.
    for (const auto& [now, then] : {std::pair{got.medalLockTime, handed.medalLockTime},
                                   std::pair{got.speedBoostTime, handed.speedBoostTime},
                                   std::pair{got.frenzyTime, handed.frenzyTime},
                                   std::pair{got.medalBonusTime, handed.medalBonusTime},
                                   std::pair{got.damageBonusTime, handed.damageBonusTime}}) {
        EXPECT_NEAR(now, then, 0.15f);
        EXPECT_GT(now, 0.0f);
    }
    // 3 times 1.5 is 4.5, and as whole damage 4 is expected. The multiplier below is the base of 2
    // times the bonus of 2.
    EXPECT_EQ(next->GetFinalDamage(3), 4);
    EXPECT_FLOAT_EQ(next->GetMedalBonusMuliplier(), 4.0f);
    EXPECT_FLOAT_EQ(next->GetDashValue(), static_cast<float>(next->GetDashValueMax()));
    // The switch's own 3 s, or the time the replaced hero still had when that is longer; and the angry face.
    EXPECT_TRUE(next->IsInvincible());
    // The longer of the two counts, not their sum: with 5 s left on the old hero the newcomer has
    // 5 s, with 1 s left he has 3 s.
    EXPECT_NEAR(next->GetInvincibleTime(), std::max(3.0f, handedInvincible), 0.15f);
    ASSERT_NE(next->GetFaceActionController(), nullptr);
    EXPECT_EQ(next->GetFaceActionController()->GetCurrentClipId(), static_cast<int>(Face::ANGRY));
}


// The hero standing in the main menu.
class MenuHeroTest : public GameTest {};

TEST_F(MenuHeroTest, TheMenuHeroLaughsWhenAskedAndLoadsHisLaughOnceForHisLife) {
    const PlayerMenuController* before = game->GetPlayerMenuController();
    // Picks a hero other than the one on show, so that a new controller has to be made and the
    // loading of his laugh falls into the captured log.
    const std::string id = before != nullptr && before->Owner().Name() == "Jedi" ? "Agent" : "Jedi";
    const std::string pack = "Player_" + id + "_Laugh";
    auto lines = [](const CapturedLog& log, const std::string& text) {
        return std::count_if(log.lines.begin(), log.lines.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    // Has to exist before the controller is created, or the line about the sound pack would be
    // written before anyone collects it.
    CapturedLog log;
    game->CreatePlayerMenuController(id);
    PlayerMenuController* shown = game->GetPlayerMenuController();
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->GetFaceController(), nullptr);
    EXPECT_NE(shown->armature.Get(), nullptr);
    EXPECT_NE(shown->animator.Get(), nullptr);
    EXPECT_EQ(lines(log, "Load sound pack : " + pack), 1);

    shown->SetFaceType(Player::FaceType::LAUGH);
    Frame(2);
    EXPECT_EQ(shown->GetFaceController()->GetCurrentClipId(), static_cast<int>(Player::FaceType::LAUGH));
    // Asked again it starts over, so every tap shows a whole laugh; then it goes back to the normal face.
    Frame(10);
    const float partWay = shown->GetFaceController()->GetNormalizedTime();
    shown->SetFaceType(Player::FaceType::LAUGH);
    Frame(2);
    // Twelve frames of the laugh had run at `partWay`. A request that was ignored would put the
    // clip further on by now; a fresh start is only two frames in.
    EXPECT_LT(shown->GetFaceController()->GetNormalizedTime(), partWay);
    ASSERT_TRUE(harness.RunUntil(
        [&] { return shown->GetFaceController()->GetCurrentClipId() == static_cast<int>(Player::FaceType::NORMAL); }, 90));

    // The run takes him over; his menu behaviour goes, and with it his laugh.
    game->StartRun();
    Frame(2);
    EXPECT_EQ(game->GetPlayerMenuController(), nullptr);
    // Still the single load from the menu: starting the run must not load the laugh a second time.
    EXPECT_EQ(lines(log, "Load sound pack : " + pack), 1);
    EXPECT_EQ(lines(log, "Unload sound pack : " + pack), 1);
}

}  // namespace
}  // namespace gromble::test
