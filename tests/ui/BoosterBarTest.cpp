// The booster bar and the dash gauge of the heads-up display as the started game loads them, fed as the hero
// and the game core feed them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "actors/Player.h"
#include "core/Game.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "support/GameSession.h"
#include "support/HeadlessHarness.h"
#include "ui/BoosterBarMgr.h"
#include "ui/BoosterTimer.h"
#include "ui/HUDMgr.h"
#include "ui/UIManager.h"

namespace gromble::test {
namespace {

using Kind = UI_BOOSTER_TYPE;
constexpr auto FROM_LEFT = BoosterItem::APPEAR_TYPE::FLY_FROM_LEFT;
constexpr auto FROM_GROUND = BoosterItem::APPEAR_TYPE::FLY_FROM_GROUND;

// Starts the game headless, takes the bar from the heads-up display and puts a hero of the
// fixture's own into the game, because shield and dash icons and the dash gauge depend on him.
// Tests feed the bar through UIManager or the hero and move time with RunFrames, so their frame
// counts rest on the 0.1 s frame set in SetUp.
class BoosterBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = session.Start();
        ASSERT_NE(game, nullptr);
        ui = UIManager::Instance();
        ASSERT_NE(ui->GetHUD(), nullptr);
        bar = ui->GetHUD()->GetBoosterBar();
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(BoosterBarMgr::Instance(), bar);
        ASSERT_TRUE(session.CloseMenus());
        ui->ShowIngameTopbar();
        hero = std::make_unique<Player>();
        hero->Reset();
        hero->Init(engine::SceneObject::Create("Hero"), nullptr, {-0.5f, 0.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, 0.0f,
                   {1.0f, 1.0f}, 0, nullptr);
        // The game gets a plain pointer and the fixture keeps ownership, so TearDown has to take
        // the hero out again before he is destroyed.
        GameTestPeer::SetPlayer(*game, hero.get());
        // Ten frames make a second. A flight takes 0.2 s, so the three frames many tests wait
        // cover one with a frame to spare.
        ASSERT_TRUE(harness.Backend().SetFrameTime(0.1f));
    }
    // GoogleTest calls this even after a fatal failure in SetUp, hence the null check on the game.
    // The time scale is static state, and a test that set it to 0 must not leave it so.
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        if (game != nullptr) GameTestPeer::SetPlayer(*game, nullptr);
    }

    // The icon showing a kind, or none.
    BoosterItem* IconOf(Kind kind) const {
        for (int i = 0; i < BoosterBarMgr::POOL_SIZE; ++i) {
            BoosterItem* item = bar->Item(i);
            // An icon on its way out is no longer active although its object still is, so IconOf
            // misses it while Shown still counts it.
            if (item != nullptr && item->IsActive() && item->GetBoosterType() == kind) return item;
        }
        return nullptr;
    }
    // Counts switched-on objects, including icons still flying out; a count after a removal is
    // therefore settled only once the flight is over.
    int Shown() const {
        int shown = 0;
        for (int i = 0; i < BoosterBarMgr::POOL_SIZE; ++i) shown += bar->Item(i)->Owner().ActiveSelf() ? 1 : 0;
        return shown;
    }
    // Slots run downwards from TopOffset: slot 0 is at TopOffset itself, slot 3 three times
    // SpaceBetweenItems below it, all with the same x.
    engine::Vector2 SlotPosition(int slot) const {
        return {bar->TopOffset.x, bar->TopOffset.y - static_cast<float>(slot) * bar->SpaceBetweenItems};
    }

    // Members are destroyed in reverse order: the hero first, then the session, and last the
    // harness that the session was built on.
    HeadlessHarness harness;
    GameSession session{harness};
    Game* game = nullptr;
    UIManager* ui = nullptr;
    BoosterBarMgr* bar = nullptr;
    std::unique_ptr<Player> hero;
};

// Adding a booster reuses one of the pooled icons. The material addresses noted at the start are
// compared again after a run of boosters, which shows that neither icons nor materials were
// created or swapped on the way.
TEST_F(BoosterBarTest, SixIconsAreMadeOnceEachWithItsOwnRingMaterial) {
    std::set<const engine::Material*> materials;
    std::vector<const engine::Material*> byIcon;
    for (int i = 0; i < BoosterBarMgr::POOL_SIZE; ++i) {
        const BoosterItem* item = bar->Item(i);
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->Owner().ActiveSelf());
        EXPECT_EQ(item->Owner().Parent(), &bar->Owner());
        const engine::Material* ring = item->RingMaterial();
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->GetEffect(), engine::Material::Effect::RING);
        EXPECT_FLOAT_EQ(ring->GetFloat("_Inner"), item->Inner);
        EXPECT_FLOAT_EQ(ring->GetFloat("_Outer"), item->Outer);
        EXPECT_FLOAT_EQ(ring->GetFloat("_PercentFixTop"), item->PercentFixTop);
        EXPECT_FLOAT_EQ(ring->GetFloat("_PercentBlur"), item->PercentBlur);
        materials.insert(ring);
        byIcon.push_back(ring);
    }
    // The set drops repeated addresses, so a material shared by two icons would leave fewer than
    // six.
    EXPECT_EQ(materials.size(), 6u) << "every icon empties a ring of its own";
    EXPECT_EQ(bar->Owner().ChildCount(), 6u);

    // A whole run of adds and removals makes nothing new.
    for (Kind kind : {Kind::HELI, Kind::DBCOIN, Kind::AIRSTRIKE, Kind::FULLDASH}) ui->AddBooster(kind, 1.0f, FROM_LEFT, {});
    // Twenty frames are 2 s, so these 1 s boosters run out by themselves and the call to remove
    // them all meets an already empty bar.
    harness.RunFrames(20);
    ui->RemoveAllBoosters();
    harness.RunFrames(5);
    EXPECT_EQ(bar->Owner().ChildCount(), 6u);
    for (int i = 0; i < BoosterBarMgr::POOL_SIZE; ++i) EXPECT_EQ(bar->Item(i)->RingMaterial(), byIcon[i]);
}

// A slot is a place on the screen, not a position in a list: removing the icon in slot 0 moves
// none of those below it, and the next new icon takes the lowest free slot.
TEST_F(BoosterBarTest, SlotsKeepTheirPlaceAndAFreedSlotIsFilledFirst) {
    ui->AddBooster(Kind::HELI, 10.0f, FROM_LEFT, {});
    ui->AddBooster(Kind::DBCOIN, -1.0f, FROM_LEFT, {});
    ui->AddBooster(Kind::AIRSTRIKE, 10.0f, FROM_LEFT, {});
    ui->AddBooster(Kind::FULLDASH, 10.0f, FROM_LEFT, {});
    harness.RunFrames(3);  // the flights in are over
    struct Slot {
        Kind kind;
        int slot;
    };
    // Adding in this order gives slots 0 to 3. Positions are compared exactly, because a finished
    // flight has to end on the slot and not merely near it.
    for (const Slot& s : {Slot{Kind::HELI, 0}, Slot{Kind::DBCOIN, 1}, Slot{Kind::AIRSTRIKE, 2}, Slot{Kind::FULLDASH, 3}}) {
        SCOPED_TRACE(s.slot);
        BoosterItem* item = IconOf(s.kind);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetCurrentSlot(), s.slot);
        EXPECT_EQ(item->Position(), SlotPosition(s.slot));
        EXPECT_FALSE(item->IsInTransition());
        EXPECT_EQ(item->HidePosition(), SlotPosition(s.slot) + bar->HideOffset);
        EXPECT_EQ(item->StartPosition(), item->HidePosition()) << "from the left, an icon enters where it hides";
    }

    // Slot 0 goes: it flies out and is put away, the others stay where they are.
    ui->RemoveBooster(Kind::HELI);
    EXPECT_EQ(IconOf(Kind::HELI), nullptr);
    // The slot is free from the moment of removal, before the old icon has finished flying out.
    EXPECT_EQ(bar->GetAvailableSlot(), 0);
    EXPECT_TRUE(bar->Item(0)->Owner().ActiveSelf()) << "still flying out";
    harness.RunFrames(3);
    EXPECT_FALSE(bar->Item(0)->Owner().ActiveSelf());
    EXPECT_EQ(bar->Item(0)->Position(), SlotPosition(0) + bar->HideOffset);

    // The icon alone would not last: a shield icon leaves as soon as the hero is not invincible,
    // so he has to be made so before the next frame runs.
    ui->AddBooster(Kind::SHIELD, 5.0f, FROM_LEFT, {});
    hero->StartInvincible(5.0f);  // the hero's own start refreshes the icon it already has
    harness.RunFrames(3);
    ASSERT_NE(IconOf(Kind::SHIELD), nullptr);
    EXPECT_EQ(IconOf(Kind::SHIELD)->GetCurrentSlot(), 0);
    EXPECT_EQ(IconOf(Kind::DBCOIN)->Position(), SlotPosition(1));
    EXPECT_EQ(IconOf(Kind::AIRSTRIKE)->Position(), SlotPosition(2));
    // Three icons that stayed and one shield; the hero's own start added no second one.
    EXPECT_EQ(Shown(), 4);
}

// Starting a kind that is already shown must reuse its icon and replace both the time left and the
// total, whether the new time is longer, shorter or endless.
TEST_F(BoosterBarTest, ASecondStartRestartsTheIconsTimeAndAddsNone) {
    struct Case {
        const char* name;
        float first, second;
        bool endless;
    };
    const Case cases[] = {
        {"longer", 2.0f, 6.0f, false},
        {"shorter", 6.0f, 1.0f, false},
        {"endless stays full", -1.0f, -1.0f, true},
        {"timed made endless", 3.0f, -1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui->AddBooster(Kind::AIRSTRIKE, c.first, FROM_LEFT, {});
        // Half a second of the first time is used up here, so a second start that kept counting
        // from it would give a wrong figure below.
        harness.RunFrames(5);
        BoosterItem* item = IconOf(Kind::AIRSTRIKE);
        ASSERT_NE(item, nullptr);
        ui->AddBooster(Kind::AIRSTRIKE, c.second, FROM_GROUND, {3.0f, 4.0f, 0.0f});
        EXPECT_EQ(IconOf(Kind::AIRSTRIKE), item);
        EXPECT_EQ(Shown(), 1);
        EXPECT_EQ(item->IsInfinity(), c.endless);
        // An endless booster, asked for with -1, reports 1 for both times, which keeps its ring at
        // 1.
        EXPECT_FLOAT_EQ(item->GetTimeActive(), c.endless ? 1.0f : c.second);
        EXPECT_FLOAT_EQ(item->TotalActiveTime(), c.endless ? 1.0f : c.second);
        harness.RunFrames(8);
        // Eight frames are 0.8 s. In the "longer" case that leaves 5.2 of 6 s, about 0.87; in the
        // "shorter" case 0.2 of 1 s.
        EXPECT_FLOAT_EQ(item->RingMaterial()->GetFloat("_Percent"), c.endless ? 1.0f : (c.second - 0.8f) / c.second)
            << "the ring shows the new time";
        // The icon must be gone before the next case, whose first start would otherwise count as a
        // restart.
        ui->RemoveAllBoosters();
        harness.RunFrames(3);
    }
}

TEST_F(BoosterBarTest, TheRingEmptiesWithTheTimeLeftAndItsHeadFollowsTheSweep) {
    // Quarter seconds are exact in binary, so sixteen of them use up the 4 s without a rounding
    // rest that could shift the end by a frame.
    ASSERT_TRUE(harness.Backend().SetFrameTime(0.25f));
    ui->AddBooster(Kind::FULLDASH, 4.0f, FROM_LEFT, {});
    BoosterItem* item = IconOf(Kind::FULLDASH);
    ASSERT_NE(item, nullptr);
    // The head is a point on the middle line of the ring, half way between its inner and outer
    // radius.
    const float mid = (item->Inner + item->Outer) * 0.5f;
    struct Step {
        int frames;      // 0.25 s each
        float percent;
    };
    // Steps add up: 0, 4, 8, 11 and 15 frames in all. After 11 frames 2.75 of 4 s are gone, which
    // leaves 0.3125.
    for (const Step& s : {Step{0, 1.0f}, Step{4, 0.75f}, Step{4, 0.5f}, Step{3, 0.3125f}, Step{4, 0.0625f}}) {
        harness.RunFrames(s.frames);
        SCOPED_TRACE(s.percent);
        const engine::Material* ring = item->RingMaterial();
        EXPECT_NEAR(ring->GetFloat("_Percent"), s.percent, 1e-5f);
        const engine::Vector4 head = ring->GetVector("_Head");
        // The angle runs clockwise from the top, hence sine for x and cosine for y: 1.0 puts the
        // head at the top, 0.75 at the far left (-mid, 0) and 0.5 at the bottom.
        const float a = 2.0f * std::numbers::pi_v<float> * s.percent;
        EXPECT_NEAR(head[0], std::sin(a) * mid, 1e-4f);
        EXPECT_NEAR(head[1], std::cos(a) * mid, 1e-4f);
        EXPECT_FLOAT_EQ(head[2], 0.0f);
        EXPECT_FLOAT_EQ(head[3], mid);
    }
    // Out of time: it flies to its hiding place, and is put away there.
    harness.RunFrames(1);
    EXPECT_FALSE(item->IsActive());
    EXPECT_TRUE(item->IsInTransition());
    // One frame of 0.25 s is longer than the whole flight out, so the icon is put away at once.
    harness.RunFrames(1);
    EXPECT_FALSE(item->Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(item->GetTimeActive(), 0.0f);
}

TEST_F(BoosterBarTest, AShieldOrDashThatEndsEarlyTakesItsIconAwayInTheSameFrame) {
    // No call to AddBooster is needed: becoming invincible puts the shield icon on the bar.
    hero->StartInvincible(8.0f);
    BoosterItem* shield = IconOf(Kind::SHIELD);
    ASSERT_NE(shield, nullptr);
    harness.RunFrames(3);
    EXPECT_TRUE(shield->IsActive());
    hero->StopInvincible();
    harness.RunFrames(1);
    EXPECT_FALSE(shield->IsActive());
    // The time left drops straight to 0, although about 7.7 of the 8 s had not been used.
    EXPECT_EQ(shield->GetTimeActive(), 0.0f);

    // A dash icon stands for a dash the hero is in: without one it leaves at its first frame.
    ui->AddBooster(Kind::DASH, 3.0f, FROM_LEFT, {});
    BoosterItem* dash = IconOf(Kind::DASH);
    ASSERT_NE(dash, nullptr);
    harness.RunFrames(1);
    EXPECT_FALSE(dash->IsActive());

    // Other kinds run their whole time whatever the hero does.
    ui->AddBooster(Kind::HELI, 3.0f, FROM_LEFT, {});
    harness.RunFrames(5);
    EXPECT_NE(IconOf(Kind::HELI), nullptr);
}

TEST_F(BoosterBarTest, AFullBarShowsNoSeventhIconAndFreesItsSlotsAgain) {
    // The hero's shield takes the first of the six slots, four timed kinds and an endless dash the
    // other five. All last far longer than the frames run here.
    hero->StartInvincible(30.0f);
    for (Kind kind : {Kind::HELI, Kind::DBCOIN, Kind::AIRSTRIKE, Kind::FULLDASH}) ui->AddBooster(kind, 30.0f, FROM_LEFT, {});
    // A dash icon that stays needs a dash; an endless one does not count down at all.
    ui->AddBooster(Kind::DASH, -1.0f, FROM_LEFT, {});
    harness.RunFrames(3);
    ASSERT_EQ(Shown(), 6);
    EXPECT_EQ(bar->GetAvailableSlot(), -1);
    EXPECT_EQ(bar->GetAvailableItem(), nullptr);
    // The seventh has to be a kind not yet shown, because a repeated one would only restart its
    // own icon. With no slot or item free the call leaves the bar unchanged.
    ui->AddBooster(Kind::END, 5.0f, FROM_LEFT, {});
    EXPECT_EQ(Shown(), 6);
    EXPECT_EQ(IconOf(Kind::END), nullptr);

    ui->RemoveAllBoosters();
    harness.RunFrames(3);
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(bar->ActiveBoosterCount(), 0);
    EXPECT_EQ(bar->GetAvailableSlot(), 0);
}

TEST_F(BoosterBarTest, AnIconFromAPickupStartsWhereTheCameraSeesItAndFliesToItsSlot) {
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    // With time stopped, frames still run but the flight does not advance, so the icon can be
    // measured at its starting point.
    ASSERT_TRUE(engine::Time::SetTimeScale(0.0f));  // held at the start of its flight
    const engine::Vector3 pickup = camera->Owner().GetTransform().Position() + engine::Vector3{4.0f, -3.0f, 0.0f};
    ui->AddBooster(Kind::AIRSTRIKE, 3.5f, FROM_GROUND, pickup);
    harness.RunFrames(2);
    BoosterItem* item = IconOf(Kind::AIRSTRIKE);
    ASSERT_NE(item, nullptr);
    // The pickup is a point in the world and the icon lives on the screen; the camera's projection
    // is what links them, here to within half a pixel.
    const engine::Vector3 seen = camera->WorldToScreenPoint(pickup);
    const engine::Vector3 at = item->Owner().GetTransform().Position();
    EXPECT_NEAR(at.x, seen.x, 0.5f);
    EXPECT_NEAR(at.y, seen.y, 0.5f);
    EXPECT_TRUE(item->IsInTransition());

    ASSERT_TRUE(engine::Time::SetTimeScale(1.0f));
    // One frame of 0.1 s is half of the 0.2 s flight; the two frames run while time stood still
    // added nothing.
    harness.RunFrames(1);
    const engine::Vector2 halfway = item->StartPosition() + (item->DisplayPosition() - item->StartPosition()) * 0.5f;
    EXPECT_NEAR(item->Position().x, halfway.x, 1e-3f);
    EXPECT_NEAR(item->Position().y, halfway.y, 1e-3f);
    EXPECT_TRUE(item->IsGlowing());
    harness.RunFrames(1);
    EXPECT_EQ(item->Position(), item->DisplayPosition());
    EXPECT_FALSE(item->IsGlowing());
}

TEST_F(BoosterBarTest, TheDashGaugeShowsOnlyWhileTheHeroDashesAndFollowsHisEnergy) {
    engine::SceneObject* gauge = engine::SceneObject::Find("UI/Back/HUD/DashGauge");
    ASSERT_NE(gauge, nullptr);
    const BoosterTimer* timer = gauge->GetComponent<BoosterTimer>();
    ASSERT_NE(timer, nullptr);
    // The gauge is hidden and shown through its children, so the test expects either none of them
    // or all.
    auto childrenShown = [&] {
        int shown = 0;
        for (std::size_t i = 0; i < gauge->ChildCount(); ++i) shown += gauge->Child(i)->ActiveSelf() ? 1 : 0;
        return shown;
    };
    harness.RunFrames(1);
    EXPECT_FALSE(timer->IsShown());
    EXPECT_EQ(childrenShown(), 0);
    EXPECT_FLOAT_EQ(timer->GaugeMaterial()->GetFloat("_PercentFixTop"), timer->PercentFixTop);

    hero->SetDashValue(hero->GetDashValueMax() * 0.6f);
    hero->StartDash(3.0f, 1);
    ASSERT_TRUE(game->IsPlayerDashing());
    harness.RunFrames(1);
    EXPECT_TRUE(timer->IsShown());
    EXPECT_EQ(childrenShown(), static_cast<int>(gauge->ChildCount()));
    // Compared with the game's own figure rather than with 0.6, since the dash has already run for
    // a frame.
    EXPECT_NEAR(timer->GaugeMaterial()->GetFloat("_Percent"), game->GetPlayerDashPercentage(), 1e-5f);

    GameTestPeer::SetPlayer(*game, nullptr);  // the dash is over with the hero gone
    harness.RunFrames(1);
    EXPECT_FALSE(timer->IsShown());
    EXPECT_EQ(childrenShown(), 0);
}

}  // namespace
}  // namespace gromble::test
