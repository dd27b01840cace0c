#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "actors/Character.h"
#include "actors/CombatRules.h"
#include "core/GameFixture.h"
#include "core/LevelObjectFixture.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"
#include "physics/Shape.h"

namespace gromble::test {
namespace {

using physics::Vector2;

constexpr float DEG = 0.017453292f;

// A character with a real body (the hero's filter, so that it meets the ground and enemies alike), falling
// under gravity, that shows what its kind would see.
class Probe : public Character {
public:
    struct Seen {
        bool ground;
        float groundTime;
        float airTime;
    };

    void SetupBody() override {
        Character::SetupBody();
        CombatRules::Apply(*body, CombatRules::HERO);
        body->SetStatic(false);
        body->SetMass(1.0f);
    }
    void UpdateState(float dt) override {
        (void)dt;
        seen.push_back({groundContact, groundTime, airTime});
    }

    bool OnGround() const { return groundContact; }
    float GroundAngle() const { return groundAngle; }
    bool OnOneWay() const { return isGroundOneWay; }
    float GroundTime() const { return groundTime; }
    float AirTime() const { return airTime; }
    bool MarkedForUnspawn() const { return needUnspawn; }

    std::vector<Seen> seen;
};

// The shapes of a test body, in body coordinates.
struct ShapeSpec {
    enum Kind { BOX, CIRCLE, LINE } kind;
    Vector2 a;  // box min, circle centre, line start
    Vector2 b;  // box max, line end
    float radius = 0.0f;
    bool oneWay = false;
};

physics::Body* MakeBody(physics::World& world, const std::vector<ShapeSpec>& specs) {
    physics::Body* body = world.GetBody();
    body->Setup();
    for (const ShapeSpec& spec : specs) {
        physics::Shape* shape = world.GetShape();
        switch (spec.kind) {
            case ShapeSpec::BOX: shape->SetupBox(spec.a, spec.b, spec.radius); break;
            case ShapeSpec::CIRCLE: shape->SetupCircle(spec.a, spec.radius); break;
            case ShapeSpec::LINE: shape->SetupLine(spec.a, spec.b, spec.oneWay); break;
        }
        body->AddShape(shape);
    }
    return body;
}

// A static body of the level (or an enemy lying still), placed with a rotation in degrees.
physics::Body* AddScenery(physics::World& world, const std::vector<ShapeSpec>& specs, Vector2 at, float degrees,
                          CombatRules::CollisionFilter filter = CombatRules::ORDINARY) {
    physics::Body* body = MakeBody(world, specs);
    body->Init(at, degrees * DEG, {1.0f, 1.0f});
    CombatRules::Apply(*body, filter);
    world.AddBody(body);
    return body;
}

// A thick slab whose top face runs through a point at an angle (degrees, rising to the right when positive).
physics::Body* AddSlope(physics::World& world, Vector2 through, float degrees,
                        CombatRules::CollisionFilter filter = CombatRules::ORDINARY) {
    return AddScenery(world, {{ShapeSpec::BOX, {-10.0f, -2.0f}, {10.0f, 0.0f}}}, through, degrees, filter);
}

// A box-footed body from (-0.5, bottom) to (0.5, bottom + 1), and a round-footed one: a ball of radius 0.5 with
// its lowest point at the position (a box head above it, so that the last shape, not the only one, decides).
const std::vector<ShapeSpec> BOX_FEET = {{ShapeSpec::CIRCLE, {0.0f, 1.5f}, {}, 0.3f},
                                         {ShapeSpec::BOX, {-0.5f, 0.0f}, {0.5f, 1.0f}}};
const std::vector<ShapeSpec> ROUND_FEET = {{ShapeSpec::BOX, {-0.3f, 1.0f}, {0.3f, 1.6f}},
                                           {ShapeSpec::CIRCLE, {0.0f, 0.5f}, {}, 0.5f}};

class CharacterTest : public LevelObjectFixture {
protected:
    Probe* SpawnProbe(const std::vector<ShapeSpec>& shapes, Vector2 at) {
        auto probe = std::make_unique<Probe>();
        probe->Reset();
        probe->Init(engine::SceneObject::Create("Probe"), nullptr, {-0.5f, 0.0f}, {0.5f, 1.0f}, at, 0.0f,
                    {1.0f, 1.0f}, 0, nullptr);
        probe->SetBody(MakeBody(host.World(), shapes));
        probes.push_back(std::move(probe));
        return probes.back().get();
    }

    // One step as the game takes it: the character's own step, then the world's.
    void Step(Character& character) {
        character.Run(host.World().GetTimeStep());
        host.World().Run();
    }

    std::vector<std::unique_ptr<Probe>> probes;
};

TEST_F(CharacterTest, GroundIsTheLevelUnderTheFeetAtAGentleEnoughAngle) {
    physics::World& world = host.World();
    // Where a box foot's corner or a ball's lowest point rests on a slope through the origin, a hair inside it.
    const auto onSlope = [](float degrees, bool round) -> Vector2 {
        const float a = degrees * DEG;
        const Vector2 normal{-std::sin(a), std::cos(a)};
        if (round) return normal * (0.5f - 0.01f) - Vector2{0.0f, 0.5f};
        // The corner on the uphill side touches first.
        const float side = degrees >= 0.0f ? 0.5f : -0.5f;
        return Vector2{-side, 0.0f} + normal * -0.01f;
    };
    struct Row {
        const char* what;
        bool round;
        float slope;  // degrees of the floor under the feet
        bool ground;
        float angle;  // the ground angle read back, when on the ground
    };
    const Row rows[] = {
        {"box feet on a flat floor", false, 0.0f, true, 0.0f},
        {"box feet on a 30 degree slope", false, 30.0f, true, -30.0f},
        {"box feet on a 59 degree slope down to the right", false, -59.0f, true, 59.0f},
        {"box feet on a 65 degree slope", false, 65.0f, false, 0.0f},
        {"round feet on a flat floor", true, 0.0f, true, 0.0f},
        {"round feet on an 80 degree slope", true, 80.0f, true, -80.0f},
        {"box feet, a ball above them, on an 80 degree slope", false, 80.0f, false, 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        physics::Body* floor = AddSlope(world, {0.0f, 0.0f}, row.slope);
        Probe* probe = SpawnProbe(row.round ? ROUND_FEET : BOX_FEET, onSlope(row.slope, row.round));
        Step(*probe);
        EXPECT_EQ(probe->OnGround(), row.ground);
        EXPECT_NEAR(probe->GroundAngle(), row.angle, 0.05f);
        EXPECT_FALSE(probe->OnOneWay());
        probe->Unspawn();
        world.RemoveBody(floor);
    }
}

TEST_F(CharacterTest, FeetJudgeTheContactHeightAndOnlyTheLevelCountsAsGround) {
    physics::World& world = host.World();
    const auto standOn = [&](const std::vector<ShapeSpec>& feet, physics::Body* under, Vector2 at) {
        Probe* probe = SpawnProbe(feet, at);
        Step(*probe);
        const bool ground = probe->OnGround();
        const bool oneWay = probe->OnOneWay();
        probe->Unspawn();
        world.RemoveBody(under);
        return std::make_pair(ground, oneWay);
    };
    const std::vector<ShapeSpec> feetLow = {{ShapeSpec::BOX, {-0.5f, -0.05f}, {0.5f, 1.0f}}};
    const std::vector<ShapeSpec> feetTooLow = {{ShapeSpec::BOX, {-0.5f, -0.15f}, {0.5f, 1.0f}}};
    const std::vector<ShapeSpec> slab = {{ShapeSpec::BOX, {-10.0f, -2.0f}, {10.0f, 0.0f}}};
    const std::vector<ShapeSpec> oneWayLine = {{ShapeSpec::LINE, {-10.0f, 0.0f}, {10.0f, 0.0f}, 0.0f, true},
                                               {ShapeSpec::BOX, {-10.0f, -3.0f}, {10.0f, -2.0f}}};

    // A flat body's contact counts only close to its position: the box reaches 0.05 below it, then 0.15.
    EXPECT_EQ(standOn(feetLow, AddScenery(world, slab, {0.0f, -0.04f}, 0.0f), {}), std::make_pair(true, false));
    EXPECT_EQ(standOn(feetTooLow, AddScenery(world, slab, {0.0f, -0.14f}, 0.0f), {}), std::make_pair(false, false));
    // An enemy lying flat under the feet is no ground.
    EXPECT_EQ(standOn(BOX_FEET, AddScenery(world, slab, {0.0f, 0.01f}, 0.0f, CombatRules::GROUND_ENEMY), {}),
              std::make_pair(false, false));
    // A platform one may jump down through is marked by its first shape.
    EXPECT_EQ(standOn(BOX_FEET, AddScenery(world, oneWayLine, {0.0f, 0.01f}, 0.0f), {}), std::make_pair(true, true));

    // The edge of the height test itself, exactly 0.1 away: not the feet (real bodies, the contact as told).
    Probe* probe = SpawnProbe(BOX_FEET, {0.0f, 5.0f});
    physics::Body* floor = AddSlope(world, {0.0f, 0.0f}, 0.0f);
    for (const auto& [offset, ground] : {std::pair{-0.1f, false}, {0.1f, false}, {-0.0999f, true}}) {
        probe->ResetEnvironmentContactCheck();
        physics::CollisionInfo info;
        info.other = floor;
        info.shape = probe->GetBody()->GetShape(1);
        info.normal = {0.0f, 1.0f};
        info.hitOffset = {0.0f, offset};
        probe->CollisionCheck(info);
        EXPECT_EQ(probe->OnGround(), ground) << offset;
    }
}

TEST_F(CharacterTest, TheSteepestGroundOfAStepGivesTheAngleWhicheverWayItLeans) {
    physics::World& world = host.World();
    // Box feet in a V: the left corner on a slope falling to the right (a positive ground angle), the right
    // corner on one rising to the right (negative). Both orders of making them, since the contacts are told in
    // an order of the world's own.
    struct Row {
        float left;   // ground angle of the left slope
        float right;  // magnitude of the right one's
        bool rightFirst;
        float expected;
    };
    const Row rows[] = {
        {20.0f, 30.0f, false, -30.0f}, {20.0f, 30.0f, true, -30.0f},
        {30.0f, 20.0f, false, 30.0f},  {30.0f, 20.0f, true, 30.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.left << " and -" << row.right << (row.rightFirst ? ", right made first" : ""));
        const auto left = [&] { return AddSlope(world, {-0.5f, 0.01f}, -row.left); };
        const auto right = [&] { return AddSlope(world, {0.5f, 0.01f}, row.right); };
        physics::Body* first = row.rightFirst ? right() : left();
        physics::Body* second = row.rightFirst ? left() : right();
        Probe* probe = SpawnProbe(BOX_FEET, {0.0f, 0.0f});
        Step(*probe);
        EXPECT_TRUE(probe->OnGround());
        EXPECT_NEAR(probe->GroundAngle(), row.expected, 0.05f);
        probe->Unspawn();
        world.RemoveBody(first);
        world.RemoveBody(second);
    }
}

TEST_F(CharacterTest, CharacterSeesTheStepBeforeAndCountsItsTimeOnTheGroundAndInTheAir) {
    physics::World& world = host.World();
    AddSlope(world, {0.0f, 0.0f}, 0.0f);
    Probe* probe = SpawnProbe(BOX_FEET, {0.0f, 1.0f});
    const float dt = world.GetTimeStep();

    // Spawned in the air: its first look finds no ground and the air time counts from its first step.
    Step(*probe);
    ASSERT_FALSE(probe->seen.empty());
    EXPECT_FALSE(probe->seen.front().ground);
    EXPECT_FLOAT_EQ(probe->AirTime(), dt);
    EXPECT_FLOAT_EQ(probe->GroundTime(), 0.0f);

    // It falls and lands; a few steps on the ground.
    for (int i = 0; i < 60 && !probe->OnGround(); ++i) Step(*probe);
    ASSERT_TRUE(probe->OnGround()) << "a dropped character lands on the floor";
    for (int i = 0; i < 3; ++i) Step(*probe);
    EXPECT_TRUE(probe->seen.back().ground);
    EXPECT_NEAR(probe->GroundTime(), 3.0f * dt, 1e-5f);
    EXPECT_FLOAT_EQ(probe->AirTime(), 0.0f);

    // Lifted off: the next step still sees the ground of the step before; only the one after sees the air.
    probe->SetPosition({0.0f, 3.0f});
    Step(*probe);
    EXPECT_TRUE(probe->seen.back().ground);
    EXPECT_NEAR(probe->GroundTime(), 4.0f * dt, 1e-5f);
    EXPECT_FALSE(probe->OnGround());
    Step(*probe);
    EXPECT_FALSE(probe->seen.back().ground);
    EXPECT_FLOAT_EQ(probe->GroundTime(), 0.0f);
    EXPECT_FLOAT_EQ(probe->AirTime(), dt);

    // What it gave itself is read before the world moves it.
    probe->SetVelocity({3.0f, 2.0f});
    probe->Run(dt);
    EXPECT_EQ(probe->GetUserVelocity(), (Vector2{3.0f, 2.0f}));
}

TEST_F(CharacterTest, BodyIsLimitedAndHandsItsContactsToTheKind) {
    Probe* probe = SpawnProbe(BOX_FEET, {0.0f, 0.0f});
    physics::Body& body = *probe->GetBody();
    EXPECT_TRUE(body.hasSpeedYLimit);
    EXPECT_FLOAT_EQ(body.speedYLimit, 40.0f);
    EXPECT_FALSE(body.hasSpeedXLimit);

    // A kind's own contact handling hears every contact of the body.
    struct Hearing : Probe {
        int contacts = 0;
        void CollisionCheck(const physics::CollisionInfo& info) override {
            ++contacts;
            Probe::CollisionCheck(info);
        }
    };
    auto hearing = std::make_unique<Hearing>();
    hearing->Reset();
    hearing->Init(engine::SceneObject::Create("Hearing"), nullptr, {}, {}, {5.0f, 0.0f}, 0.0f, {1.0f, 1.0f}, 0, nullptr);
    hearing->SetBody(MakeBody(host.World(), BOX_FEET));
    AddSlope(host.World(), {5.0f, 0.01f}, 0.0f);
    Step(*hearing);
    EXPECT_GE(hearing->contacts, 1);
    EXPECT_TRUE(hearing->OnGround());
    hearing->Unspawn();
}

TEST_F(CharacterTest, ResetStartsAMovingCharacterFacingRight) {
    Probe* probe = SpawnProbe(BOX_FEET, {0.0f, 0.0f});
    probe->SetDirection(-1);
    probe->Die();
    probe->Unspawn();
    probe->Reset();
    EXPECT_FALSE(probe->IsStatic());
    EXPECT_EQ(probe->GetDirection(), 1);
    EXPECT_TRUE(probe->IsAlive());
    EXPECT_FALSE(probe->OnGround());
    EXPECT_FLOAT_EQ(probe->GroundTime(), 0.0f);
    EXPECT_FLOAT_EQ(probe->AirTime(), 0.0f);
    EXPECT_EQ(probe->GetUserVelocity(), Vector2{});
}

TEST_F(CharacterTest, ACharacterDiesOnceFromAnyHitAndThenStandsStill) {
    Probe* probe = SpawnProbe(BOX_FEET, {0.0f, 2.0f});
    int unspawnsAsked = 0;
    probe->SetMarkUnspawnCallback([&](LevelObject&) { ++unspawnsAsked; });
    EXPECT_TRUE(probe->IsAlive());

    // Any damage kills a character without hit points, and only the first call counts the kill.
    const physics::CollisionInfo contact;
    EXPECT_TRUE(probe->GetHit(1, contact));
    EXPECT_FALSE(probe->IsAlive());
    EXPECT_FALSE(probe->GetHit(CombatRules::SURE_KILL, contact));
    EXPECT_FALSE(probe->Die());
    EXPECT_EQ(unspawnsAsked, 1);

    // Marked for unspawning, it keeps its previous position and no longer acts.
    const std::size_t looks = probe->seen.size();
    probe->Run(1.0f / 30.0f);
    EXPECT_EQ(probe->seen.size(), looks);
    EXPECT_EQ(probe->GetOldPosition(), probe->GetPosition());
}

TEST_F(CharacterTest, ACharacterDrivesItselfAlongOnlyOnTheGround) {
    AddSlope(host.World(), {0.0f, 0.01f}, 0.0f);
    Probe* probe = SpawnProbe(BOX_FEET, {0.0f, 0.0f});
    EXPECT_FLOAT_EQ(probe->GetMoveGroundSpeed(12.0f), 0.0f) << "spawned, it has found no ground yet";
    Step(*probe);
    EXPECT_FLOAT_EQ(probe->GetMoveGroundSpeed(12.0f), 12.0f);
    probe->ResetEnvironmentContactCheck();
    EXPECT_FLOAT_EQ(probe->GetMoveGroundSpeed(12.0f), 0.0f);
    EXPECT_FLOAT_EQ(probe->GetUserMass(), 1.0f) << "the body's mass";
}

// Enemies and hazards know the hero by his own body: category exactly PLAYER, owned by the current hero.
class CombatRulesTest : public GameTest {};

TEST_F(CombatRulesTest, TheHeroIsKnownByHisOwnBodyOnly) {
    physics::World& world = GameTestPeer::World(*game);
    Player* hero = SetHero({0.0f, 0.0f});
    physics::Body* heroBody = MakeBody(world, BOX_FEET);
    hero->SetBody(heroBody);
    CombatRules::Apply(*heroBody, CombatRules::HERO);

    physics::Body* bomb = AddScenery(world, BOX_FEET, {5.0f, 0.0f}, 0.0f, CombatRules::AIR_STRIKE_BOMB);
    physics::CollisionInfo info;
    info.other = heroBody;
    EXPECT_EQ(CombatRules::TouchedHero(info), hero);
    info.other = bomb;
    EXPECT_EQ(CombatRules::TouchedHero(info), nullptr) << "the bombs fall on his side, under his category";
    heroBody->SetCategory(Game::PLAYER | Game::ENEMY);
    info.other = heroBody;
    EXPECT_EQ(CombatRules::TouchedHero(info), nullptr) << "exactly PLAYER";
    heroBody->SetCategory(Game::PLAYER);
    GameTestPeer::SetPlayer(*game, nullptr);
    EXPECT_EQ(CombatRules::TouchedHero(info), nullptr) << "no run, no hero";
}

}  // namespace
}  // namespace gromble::test
