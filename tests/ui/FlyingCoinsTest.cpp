// The claim's coin shower and the rescue banner, as the started game makes them from their templates.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"
#include "engine/scene/EventLog.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/SoundMgr.h"
#include "support/GameSession.h"
#include "support/HeadlessHarness.h"
#include "ui/FlyingCoin.h"
#include "ui/FlyingCoinMgr.h"
#include "ui/RescueEffect.h"
#include "ui/UIManager.h"

namespace gromble::test {
namespace {

using State = FlyingCoin::State;

class FlyingCoinsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: menus are closed before the purchase bar is shown, and one frame runs
        // before its coin is fetched, so the bar has been through an update when the tests read
        // the coin's position. Frames last 0.1 s from here on, which the frame counts in the tests
        // rely on.
        game = session.Start();
        ASSERT_NE(game, nullptr);
        ui = UIManager::Instance();
        ASSERT_TRUE(session.CloseMenus());
        ui->ShowPurchaseTopbar();
        ASSERT_TRUE(harness.Backend().SetFrameTime(0.1f));
        harness.RunFrames(1);
        purchaseCoin = ui->GetTopbarPurchaseCoin();
        ASSERT_NE(purchaseCoin, nullptr);
    }
    // The time scale is global to the engine and some tests stop or slow it. Resetting it here
    // also covers a test that ended early on a failed assertion.
    void TearDown() override { engine::Time::SetTimeScale(1.0f); }

    // Makes a new shower per call, in front of the other UI. The cast yields null when the
    // template gives no such element, so callers check the result before using it.
    FlyingCoinMgr* Shower() {
        return dynamic_cast<FlyingCoinMgr*>(ui->AddUIElement("UI/flyingcoins", UIManager::ElementLayer::FRONT));
    }
    static engine::Vector3 At(const engine::SceneObject& object) { return object.GetTransform().Position(); }

    // Declared before the session because the session is built on the harness; members are
    // destroyed in reverse, so the session goes first.
    HeadlessHarness harness;
    GameSession session{harness};
    Game* game = nullptr;
    UIManager* ui = nullptr;
    engine::SceneObject* purchaseCoin = nullptr;
};

TEST_F(FlyingCoinsTest, CoinsLandOnThePurchaseBarInRealTimeAndTheClaimRunsOnceAtTheLastLanding) {
    // With game time at zero, a flight that counted scaled time would not move at all, and the
    // distance check below would fail.
    ASSERT_TRUE(engine::Time::SetTimeScale(0.0f));  // a paused game
    FlyingCoinMgr* shower = Shower();
    ASSERT_NE(shower, nullptr);
    // With a single coin the first landing would also be the last, so the claim's timing needs at
    // least two.
    ASSERT_GE(shower->Coins().size(), 2u);
    shower->SetFlyingTime(0.6f);
    // Told to go elsewhere, the coins still end on the purchase bar's coin.
    engine::SceneObject* elsewhere = engine::SceneObject::Create("Elsewhere");
    elsewhere->GetTransform().SetPosition({5.0f, 5.0f, 0.0f});
    shower->SetDestination(elsewhere);
    int claims = 0;
    // The raw pointer can't tell whether the shower still exists. This reference turns false once
    // it is gone, which is what the check after the flight reads.
    const engine::Ref<FlyingCoinMgr> handle(shower);
    shower->StartFlying([&] { ++claims; });
    for (const auto& coin : shower->Coins()) {
        EXPECT_EQ(coin->GetState(), State::FLYING);
        EXPECT_EQ(coin->TargetPosition(), At(*purchaseCoin));
        EXPECT_FLOAT_EQ(coin->lerpTime, 0.6f);
    }

    // Eased in: at half the time a coin has gone a quarter of the way along its curve, so less than half the
    // straight distance.
    FlyingCoin* first = shower->Coins()[0].Get();
    // Coordinates are compared as straight-line distances from home, since the path itself is
    // curved. With progress t = 0.3 / 0.6 = 0.5, easing in gives 0.5 * 0.5 = 0.25 of the curve.
    const engine::Vector3 home = first->HomePosition();
    harness.RunFrames(4);  // 0.3 s
    const engine::Vector3 mid = At(first->Owner());
    const float covered = std::hypot(mid.x - home.x, mid.y - home.y);
    const float whole = std::hypot(At(*purchaseCoin).x - home.x, At(*purchaseCoin).y - home.y);
    EXPECT_GT(covered, 1.0f);
    EXPECT_LT(covered, whole * 0.5f);
    EXPECT_EQ(claims, 0);

    // Eight frames in all, past the 0.6 s flight, so the last coin is down and the claim has run.
    harness.RunFrames(4);
    EXPECT_EQ(claims, 1);
    EXPECT_FALSE(handle) << "the shower is gone after its flight";
    // Further frames would expose a claim that ran again after the shower had gone.
    harness.RunFrames(3);
    EXPECT_EQ(claims, 1);
    EXPECT_EQ(engine::SceneObject::Find("UI/Front/flyingcoins"), nullptr);
}

TEST_F(FlyingCoinsTest, ACoinFliesAgainFromWhereItFirstWaited) {
    FlyingCoinMgr* shower = Shower();
    ASSERT_NE(shower, nullptr);
    // One coin is started by itself, with its own callback, instead of through the shower. The
    // shower therefore stays after the landing and the same coin can be sent off again.
    FlyingCoin* coin = shower->Coins()[0].Get();
    const engine::Vector3 home = At(coin->Owner());
    int landed = 0;
    coin->StartFlying([&] { ++landed; });
    harness.RunFrames(7);
    ASSERT_EQ(landed, 1);
    EXPECT_EQ(coin->GetState(), State::IDLE);
    EXPECT_FALSE(coin->Owner().ActiveSelf());
    harness.RunFrames(1);  // laid out where it was put back

    // A second flight starts from home, not from the purchase bar where it landed.
    coin->StartFlying([&] { ++landed; });
    EXPECT_EQ(coin->HomePosition(), home);
    harness.RunFrames(1);
    // One frame into the second flight the coin must still be near home. Had it started from the
    // bar, this distance would be about the whole way across.
    const engine::Vector3 now = At(coin->Owner());
    EXPECT_LT(std::hypot(now.x - home.x, now.y - home.y), 30.0f);
    harness.RunFrames(7);
    EXPECT_EQ(landed, 2);
    // No shower flight ran here to end it, so the test removes it.
    shower->Owner().Destroy();
    harness.RunFrames(1);
}

TEST_F(FlyingCoinsTest, AShowerThatGoesMidFlightStillClaimsOnce) {
    FlyingCoinMgr* shower = Shower();
    ASSERT_NE(shower, nullptr);
    int claims = 0;
    shower->StartFlying([&] { ++claims; });
    // Two frames are too few to land, so the shower is destroyed with its claim still pending; the
    // claim has to be paid on the way out.
    harness.RunFrames(2);
    EXPECT_TRUE(shower->IsFlying());
    shower->Owner().Destroy();
    harness.RunFrames(1);
    EXPECT_EQ(claims, 1);
    // Ten more frames outlast the rest of the flight, so a landing that still claimed would raise
    // the count to 2.
    harness.RunFrames(10);
    EXPECT_EQ(claims, 1);
}

TEST_F(FlyingCoinsTest, EachCurveIsNudgedByTheSeededGeneratorWithinTenUnits) {
    auto nudges = [&](std::uint32_t seed) {
        // Seeded before the shower is made, so that whatever it draws while being created or
        // started comes from the same sequence in both calls with one seed.
        engine::Random::InitState(seed);
        FlyingCoinMgr* shower = Shower();
        std::vector<engine::Vector3> offsets;
        // A fatal assertion can't be used in a lambda that returns a value. The empty list carries
        // the failure out to the caller's assertion.
        if (shower == nullptr) return offsets;
        shower->StartFlying(nullptr);
        for (const auto& coin : shower->Coins()) {
            // Read straight after the start, before a frame moves the coin, so the difference is
            // the curve's bend alone and not the distance flown.
            offsets.push_back(At(*coin->ControlPoint(1)) - At(coin->Owner()));
        }
        // Removed, with a frame to let that happen, before a later call makes another shower under
        // the same name.
        shower->Owner().Destroy();
        harness.RunFrames(1);
        return offsets;
    };
    const std::vector<engine::Vector3> first = nudges(7);
    ASSERT_FALSE(first.empty());
    bool differs = false;
    for (const engine::Vector3& offset : first) {
        for (const float d : {offset.x, offset.y}) {
            EXPECT_GE(d, -10.0f);
            EXPECT_LE(d, 9.0f);
            EXPECT_FLOAT_EQ(d, std::round(d)) << "whole units";
        }
        EXPECT_FLOAT_EQ(offset.z, 0.0f);
        // The first offset is compared with itself and adds nothing; a later coin has to differ
        // for this to become true.
        differs = differs || offset != first[0];
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(nudges(7), first) << "the same seed bends the same curves";
}

class RescueBannerTest : public FlyingCoinsTest {
protected:
    void SetUp() override {
        FlyingCoinsTest::SetUp();
        // A fatal failure in the base set-up returns from that function alone. Without this check
        // the next line could use a null game.
        if (HasFatalFailure()) return;
        banner = game->GetRescueEffect();
        ASSERT_NE(banner, nullptr);
        // Starts each test with no hero loaded, so the first load's requests can be counted.
        banner->UnloadData();
    }
    static std::string ShownTextOf(const char* path) {
        const engine::SceneObject* object = engine::SceneObject::Find(path);
        const engine::Text* text = object != nullptr ? object->GetComponent<engine::Text>() : nullptr;
        return text != nullptr ? text->GetText() : "<none>";
    }
    static int Requests() {
        const engine::Resources::Stats stats = engine::Resources::GetStats();
        // Hits and misses count as well as loads, because a picture may already be cached from
        // elsewhere. Two loads and one hit make 3 requests.
        return stats.loads + stats.cacheHits + stats.misses;
    }
    RescueEffect* banner = nullptr;
};

TEST_F(RescueBannerTest, AHerosPicturesAreLoadedOnceUntilUnloadedAndHisNameShowsInCapitals) {
    const int before = Requests();
    banner->LoadData("Jedi");
    const int once = Requests() - before;
    EXPECT_GE(once, 3) << "the hero, his glow and the stripes";
    banner->LoadData("Jedi");
    EXPECT_EQ(Requests() - before, once) << "already loaded";
    EXPECT_EQ(ShownTextOf("UI/Back/RescueEffect/Name"), "STAR KNIGHT");
    const engine::Image* character = engine::SceneObject::Find("UI/Back/RescueEffect/Character")->GetComponent<engine::Image>();
    EXPECT_NE(character->sprite, nullptr);

    banner->UnloadData();
    EXPECT_EQ(character->sprite, nullptr);
    const int unloaded = Requests();
    banner->LoadData("Jedi");
    EXPECT_GE(Requests() - unloaded, 3) << "asked for again after unloading";
    EXPECT_NE(character->sprite, nullptr);
    banner->LoadData("KillBill");
    EXPECT_EQ(ShownTextOf("UI/Back/RescueEffect/Name"), "KATANA QUEEN");
}

TEST_F(RescueBannerTest, TheBannerSitsLowOrHighAndShowsOnRealTimeWithItsSounds) {
    engine::RectTransform* box = banner->Owner().GetRectTransform();
    ASSERT_NE(box, nullptr);
    banner->SetAnchor(1);
    // Kept as a copy, since the next call changes the box's own anchor.
    const engine::Vector2 high = box->anchorMin;
    banner->SetAnchor(0);
    EXPECT_LT(box->anchorMin.y, high.y);
    EXPECT_EQ(box->anchorMin.y, box->anchorMax.y);
    // With both vertical anchors equal, the box doesn't stretch with its parent, and the
    // difference of the offsets is its height.
    EXPECT_FLOAT_EQ(box->OffsetMax().y - box->OffsetMin().y, 240.0f);
    banner->SetAnchor(7);  // no such preset: it stays
    EXPECT_EQ(box->anchorMin.y, box->anchorMax.y);
    EXPECT_LT(box->anchorMin.y, high.y);

    // Played while the game crawls: the banner's clip keeps real time.
    auto soundOf = [&](auto play) {
        // Cleared before and after, so the result is the sound of this call and nothing is left
        // for later checks.
        harness.Events().Clear();
        play();
        const std::vector<std::string> names = harness.Events().Details(engine::EventLog::SOUND);
        harness.Events().Clear();
        return names.empty() ? std::string("<none>") : names[0];
    };
    // The expected entry is learned by playing the sound once, so the test needn't spell out what
    // the log writes for it.
    const std::string bannerSound = soundOf([] { SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::RESCUE_BANNER); });
    banner->LoadData("Commando");
    ASSERT_TRUE(engine::Time::SetTimeScale(0.1f));
    harness.Events().Clear();
    banner->Show();
    EXPECT_TRUE(banner->IsShowing());
    std::vector<std::string> sounds = harness.Events().Details(engine::EventLog::SOUND);
    EXPECT_EQ(sounds, std::vector<std::string>{bannerSound});
    // The log isn't cleared during the wait, so the count below covers the whole showing, from the
    // first sound to the cheer.
    ASSERT_TRUE(harness.RunUntil([&] { return !banner->IsShowing(); }, 30));
    sounds = harness.Events().Details(engine::EventLog::SOUND);
    EXPECT_EQ(sounds.size(), 2u) << "the banner's sound, then the hero's cheer";

    // With no hero loaded the cheer stays silent.
    banner->UnloadData();
    harness.Events().Clear();
    banner->PlaySound();
    EXPECT_TRUE(harness.Events().Details(engine::EventLog::SOUND).empty());
}

}  // namespace
}  // namespace gromble::test
