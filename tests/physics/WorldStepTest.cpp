/*
 * Runs whole world steps and checks what comes out: positions, velocities, callbacks, step lengths
 * and pool use. A typical test builds a small scene with the fixture, attaches logs, calls Run and
 * compares the result with numbers worked out from the box sizes. Many bodies get gravity scale 0
 * so that only the contact under test can move them. Tests that need a fresh world for each case,
 * or an unused pool, make a local one beside the fixture's.
 */
#include <cmath>
#include <set>

#include "WorldFixture.h"
#include "physics/Constants.h"

using physics::Constants;

namespace {

class WorldStep : public WorldFixture {};

TEST_F(WorldStep, BoxComesToRestOnGroundWithoutSinking) {
    world.SetGravity(40);
    // The ground's top is at y = 0, so the box should rest with its centre at 0.5 half height +
    // 0.05 corner radius = 0.55.
    AddBox(true, {0, -0.5f}, {10, 0.5f});
    Body* box = AddBox(false, {0, 2}, {0.5f, 0.5f}, 0.05f);
    for (int i = 0; i < 90; ++i) {
        world.Run();
        // After the landing step the rounded bottom stays on the ground's surface.
        if (i >= 30) {
            EXPECT_GE(box->GetPosition().y, 0.55f - 1e-4f) << i;
        }
    }
    EXPECT_NEAR(box->GetPosition().y, 0.55f, 1e-4f);
    EXPECT_EQ(box->GetVelocity().y, 0.0f);
    // No body here uses continuous collision, so no step is cut and the run time is 90 full steps.
    EXPECT_NEAR(world.GetRunTime(), 90 * Constants::TIME_STEP, 1e-4f);
}

// Equal boxes stacked exactly on each other (as level pieces are laid out), touching or
// a hair apart: with a gap the boxes land one after another and dip (a box falls on
// until its contact is found at the next step), then the stack rests a few hundredths
// low, as any stack does, and holds there. None slides sideways, keeps sinking or passes
// through the box below.
TEST_F(WorldStep, AlignedStackSettlesAndHolds) {
    // Two stacks far apart in one world: one laid out touching, one with a small gap.
    struct Stack {
        float gap;
        float x;
        Body* boxes[3] = {};
        // Height of each box at step 60, the reference for all later steps.
        float settled[3] = {};
    } stacks[] = {{0.0f, 0.0f}, {0.001f, 20.0f}};
    world.SetGravity(40);
    for (Stack& s : stacks) {
        AddBox(true, {s.x, -0.5f}, {0.5f, 0.5f});
        // With gap 0.001 the centres start at 0.501, 1.502 and 2.503, which leaves 0.001 below
        // every box, the lowest included. With gap 0 they start at 0.5, 1.5 and 2.5.
        for (int i = 0; i < 3; ++i) s.boxes[i] = AddBox(false, {s.x, 0.5f + i * (1 + s.gap) + s.gap}, {0.5f, 0.5f});
    }
    for (int step = 0; step < 120; ++step) {
        world.Run();
        for (Stack& s : stacks) {
            for (int i = 0; i < 3; ++i) {
                const Vector2& p = s.boxes[i]->GetPosition();
                SCOPED_TRACE(testing::Message() << "gap " << s.gap << " box " << i << " step " << step);
                // Compared exactly: a contact normal with even a tiny sideways part would shift x.
                ASSERT_EQ(p.x, s.x);
                // Box i belongs at about i + 0.5, so a centre down at i would have sunk half a
                // box.
                ASSERT_GT(p.y, i);
                if (step >= 30) {
                    ASSERT_NEAR(p.y, 0.5f + i, 0.05f);
                }
                if (step == 60) s.settled[i] = p.y;
                if (step > 60) {
                    // Also exact, since a resting stack must stop changing altogether; a tolerance
                    // would let slow sinking through.
                    ASSERT_EQ(p.y, s.settled[i]);
                }
            }
        }
    }
}

TEST_F(WorldStep, OneWayLineHoldsFromAboveAndLetsThroughFromBelow) {
    world.SetGravity(40);
    AddLine({-5, 0}, {5, 0}, true);
    Body* faller = AddCircle(false, {0, 2}, 0.25f);
    faller->SetUseCCD(true);
    // Starts below the line without gravity, so any change to its speed of 6 could only come from
    // the line. The exact check at the end shows that it was let through untouched.
    Body* riser = AddCircle(false, {3, -1}, 0.25f);
    riser->SetGravityScale(0);
    riser->SetVelocity({0, 6});
    for (int i = 0; i < 60; ++i) world.Run();
    EXPECT_NEAR(faller->GetPosition().y, 0.25f, 1e-4f);
    EXPECT_EQ(faller->GetVelocity().y, 0.0f);
    EXPECT_GT(riser->GetPosition().y, 3.0f);
    EXPECT_EQ(riser->GetVelocity().y, 6.0f);
}

TEST_F(WorldStep, SensorReportsEveryStepAndNeverPushes) {
    Body* ground = AddBox(true, {0, 0}, {5, 0.5f});
    // The ghost's bottom is at 0.1 and the ground's top at 0.5, so they overlap from the first
    // step, deep enough for a push to show if one were made.
    Body* ghost = AddBox(false, {0, 0.6f}, {0.5f, 0.5f});
    ghost->SetGravityScale(0);
    ghost->SetVelocity({1, -1});
    ghost->GetShape(0)->SetSensor(true);
    Log groundLog, ghostLog;
    Listen(ground, groundLog);
    Listen(ghost, ghostLog);
    for (int i = 0; i < 5; ++i) world.Run();
    EXPECT_EQ(ghost->GetVelocity(), Vector2(1, -1));
    EXPECT_EQ(groundLog.hits.size(), 5u);
    EXPECT_EQ(ghostLog.hits.size(), 5u);
    // The contact is reported but must not become a constraint for the solver.
    EXPECT_EQ(world.GetNumVelocityConstraints(), 0);

    // A sensor mask that names the other's category has the same effect.
    ghost->GetShape(0)->SetSensor(false);
    // The shape is an ordinary one again, so only the ground's mask can now keep the velocity
    // unchanged. The sixth hit shows that reporting goes on.
    ground->AddSensorMask(ghost->GetCategory());
    world.Run();
    EXPECT_EQ(ghost->GetVelocity(), Vector2(1, -1));
    EXPECT_EQ(groundLog.hits.size(), 6u);
}

TEST_F(WorldStep, ContactBeginsPersistsAndEndsWithExistingTime) {
    Body* ground = AddBox(true, {0, 0}, {5, 0.5f});
    // The bottom at 1.0 - 0.5 = 0.5 exactly meets the ground's top, so there is contact without
    // overlap and the box stays put for three steps.
    Body* box = AddBox(false, {0, 1.0f}, {0.5f, 0.5f});
    box->SetGravityScale(0);
    Log groundLog, boxLog;
    Listen(ground, groundLog);
    Listen(box, boxLog);
    for (int i = 0; i < 3; ++i) world.Run();
    box->SetPosition({0, 5});
    world.Run();
    // The first step after the move ends the contact; this second one shows that the end is not
    // reported again.
    world.Run();

    ASSERT_EQ(boxLog.hits.size(), 3u);
    ASSERT_EQ(groundLog.hits.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // A new contact starts at time 0, so the three reports carry 0, 1 and 2 step lengths.
        EXPECT_FLOAT_EQ(boxLog.hits[i].existingTime, i * Constants::TIME_STEP) << i;
        EXPECT_EQ(boxLog.hits[i].other, ground);
        EXPECT_EQ(boxLog.hits[i].shape, box->GetShape(0));
        EXPECT_EQ(groundLog.hits[i].other, box);
    }
    // Normals point from the other body towards the receiver; offsets reach the contact.
    EXPECT_EQ(boxLog.hits[0].normal, Vector2(0, 1));
    EXPECT_EQ(groundLog.hits[0].normal, Vector2(0, -1));
    EXPECT_NEAR(boxLog.hits[0].hitOffset.y, -0.5f, 1e-6f);
    EXPECT_NEAR(groundLog.hits[0].hitOffset.y, 0.5f, 1e-6f);
    // Comparing the whole list checks the number of end calls as well as the body named.
    EXPECT_EQ(boxLog.ends, std::vector<Body*>{ground});
    EXPECT_EQ(groundLog.ends, std::vector<Body*>{box});
}

// The pair table stores the lower shape id first and flips the normal to match; what
// each body hears must not depend on which was made first.
TEST_F(WorldStep, CallbacksDoNotDependOnCreationOrder) {
    for (bool groundFirst : {true, false}) {
        physics::World w;
        // The fixture's helpers fill only its own world, so this builds the same kind of box in
        // the local one.
        auto make = [&](bool isStatic, Vector2 at, Vector2 half) {
            Body* body = w.GetBody();
            body->Setup();
            body->SetStatic(isStatic);
            body->Init(at);
            if (!isStatic) body->SetMass(1);
            body->SetGravityScale(0);
            Shape* shape = w.GetShape();
            shape->SetupBox(-half, half, 0);
            body->AddShape(shape);
            w.AddBody(body);
            return body;
        };
        Body* ground = nullptr;
        Body* box = nullptr;
        if (groundFirst) {
            ground = make(true, {0, 0}, {5, 0.5f});
            // The bottom is at 0.4, which is 0.1 inside the ground. One step must lift the centre
            // to 1.0.
            box = make(false, {1, 0.9f}, {0.5f, 0.5f});
        } else {
            box = make(false, {1, 0.9f}, {0.5f, 0.5f});
            ground = make(true, {0, 0}, {5, 0.5f});
        }
        Log groundLog, boxLog;
        Listen(ground, groundLog);
        Listen(box, boxLog);
        w.Run();
        ASSERT_EQ(boxLog.hits.size(), 1u) << groundFirst;
        ASSERT_EQ(groundLog.hits.size(), 1u) << groundFirst;
        EXPECT_EQ(boxLog.hits[0].normal, Vector2(0, 1)) << groundFirst;
        EXPECT_EQ(groundLog.hits[0].normal, Vector2(0, -1)) << groundFirst;
        EXPECT_NEAR(boxLog.hits[0].hitOffset.y, -0.5f, 1e-5f) << groundFirst;
        EXPECT_NEAR(groundLog.hits[0].hitOffset.y, 0.5f, 1e-5f) << groundFirst;
        // Offsets are measured from each body's own centre, and the box stands 1 to the right of
        // the ground. A contact at world x = 0.5 would be 0.5 for the ground and -0.5 for the box.
        EXPECT_NEAR(groundLog.hits[0].hitOffset.x, boxLog.hits[0].hitOffset.x + 1, 1e-5f) << groundFirst;
        EXPECT_NEAR(box->GetPosition().y, 1.0f, 1e-5f) << groundFirst;
    }
}

TEST_F(WorldStep, ChildShapeContactsAreRecordedUnderTheParent) {
    Body* ground = AddBox(true, {0, 0}, {5, 0.5f});
    Body* box = AddBox(false, {0, 1.0f}, {0.5f, 0.5f});
    box->SetGravityScale(0);
    Shape* foot = world.GetShape();
    // The foot reaches 0.1 below the box, so it overlaps the ground by 0.1 while the box itself
    // only just touches.
    foot->SetupBox({-0.2f, -0.6f}, {0.2f, -0.4f}, 0);
    foot->SetParent(box->GetShape(0));
    box->AddShape(foot);
    // The foot joined a body that was already in the world, so the body is refreshed before the
    // next step.
    world.RefreshBody(box);
    Log boxLog;
    Listen(box, boxLog);
    world.Run();
    // Both shapes touch the ground, but there is one pair: the parent's.
    ASSERT_EQ(boxLog.hits.size(), 1u);
    EXPECT_EQ(boxLog.hits[0].shape, box->GetShape(0));
    world.RemoveBody(box);
    // An empty table also shows that no separate pair was kept for the foot.
    EXPECT_EQ(world.GetCollisionPairMap().GetActiveRoot(), nullptr);
    (void)ground;
}

TEST_F(WorldStep, ContinuousCollisionCutsTheStepAtAThinLine) {
    AddLine({-5, 0}, {5, 0}, false);
    Body* bullet = AddCircle(false, {0, 1}, 0.25f);
    bullet->SetGravityScale(0);
    bullet->SetUseCCD(true);
    // A full step at this speed would carry the bullet right across the line, so only a cut step
    // can find the contact.
    bullet->SetVelocity({0, -170});

    float dt = world.Run();
    // Meets the line after 0.75 units at 170 units/s.
    EXPECT_NEAR(dt, 0.75f / 170.0f, 1e-5f);
    EXPECT_GE(dt, Constants::MIN_TIME_STEP);
    // The clock advances by the shortened length, not by a full step.
    EXPECT_FLOAT_EQ(world.GetRunTime(), dt);
    EXPECT_NEAR(bullet->GetPosition().y, 0.25f, 1e-4f);
    for (int i = 0; i < 5; ++i) world.Run();
    EXPECT_GE(bullet->GetPosition().y, 0.25f - 1e-4f);
    EXPECT_EQ(bullet->GetVelocity().y, 0.0f);

    // Without continuous collision the same body passes through.
    Body* ghost = AddCircle(false, {-3, 1}, 0.25f);
    ghost->SetGravityScale(0);
    ghost->SetVelocity({0, -170});
    // The bullet has been stopped by now, so it no longer cuts the step and the ghost moves for
    // the full length.
    world.Run();
    EXPECT_LT(ghost->GetPosition().y, -1.0f);
}

TEST_F(WorldStep, ContinuousCollisionNeverCutsBelowTheShortestStep) {
    AddLine({-5, 0}, {5, 0}, false);
    // The gap to the line is 0.26 - 0.25 = 0.01, which takes about 0.00006 s at 170 units/s. That
    // is shorter than the minimum, so the minimum step applies.
    Body* close = AddCircle(false, {0, 0.26f}, 0.25f);
    close->SetGravityScale(0);
    close->SetUseCCD(true);
    close->SetVelocity({0, -170});
    EXPECT_FLOAT_EQ(world.Run(), Constants::MIN_TIME_STEP);
    // The floor is kept even though the body then moves past the line in that step.
    EXPECT_NEAR(close->GetPosition().y, 0.26f - 170 * Constants::MIN_TIME_STEP, 1e-4f);
}

TEST_F(WorldStep, ShortenedStepAppliesNextForcesOverItsLength) {
    AddLine({-5, 0}, {5, 0}, false);
    Body* bullet = AddCircle(false, {0, 1}, 0.25f);
    bullet->SetGravityScale(0);
    bullet->SetUseCCD(true);
    bullet->SetVelocity({0, -170});
    Body* pushed = AddCircle(false, {10, 10}, 0.25f);
    pushed->SetGravityScale(0);
    // The bullet and the line are there only to cut this step to about 0.0044 s. The pushed body
    // is far from both.
    float dt = world.Run();
    pushed->SetForce({3, 0});
    world.Run();
    // The force set after the cut step is applied over that step's length dt, not over the length
    // of the step that applies it. With mass 1 the speed gained is 3 * dt.
    EXPECT_FLOAT_EQ(pushed->GetVelocity().x, 3 * dt);
}

TEST_F(WorldStep, FiltersByCategoryAndMask) {
    // Two bodies meet only if each one's mask contains the other's category. In {4, 6, 2, 5} both
    // 2 & 6 and 4 & 5 are non-zero; in {1, 2, 2, 2} A accepts B, but 1 & 2 is 0, so B does not
    // accept A.
    struct Case { int catA, maskA, catB, maskB; bool meet; } cases[] = {
        {1, 1, 1, 1, true},   {1, 2, 2, 1, true},  {1, 2, 2, 2, false},
        {1, 1, 2, 1, false},  {4, 6, 2, 5, true},  {8, 0, 8, 8, false},
    };
    for (const auto& c : cases) {
        physics::World w;
        Body* a = w.GetBody();
        a->Setup();
        a->SetStatic(true);
        Shape* sa = w.GetShape();
        sa->SetupBox({-1, -1}, {1, 1}, 0);
        a->AddShape(sa);
        a->SetCategory(c.catA);
        a->SetMask(c.maskA);
        w.AddBody(a);
        Body* b = w.GetBody();
        b->Setup();
        b->Init({0, 1.5f});
        b->SetMass(1);
        b->SetGravityScale(0);
        Shape* sb = w.GetShape();
        sb->SetupBox({-1, -1}, {1, 1}, 0);
        b->AddShape(sb);
        b->SetCategory(c.catB);
        b->SetMask(c.maskB);
        w.AddBody(b);
        int reports = 0;
        b->SetCollisionNotifyCallback([&](const physics::CollisionInfo&) { ++reports; });
        w.Run();
        EXPECT_EQ(reports == 1, c.meet) << c.catA << " " << c.maskA << " " << c.catB << " " << c.maskB;
        // The boxes start 0.5 into each other. A pair that meets is pushed apart to y = 2, a
        // filtered one stays at 1.5, and 1.9 tells the two apart.
        EXPECT_EQ(b->GetPosition().y > 1.9f, c.meet);
    }
}

TEST_F(WorldStep, PredicatesSuppressContactsForTheStep) {
    Body* ground = AddBox(true, {0, 0}, {5, 0.5f});
    Body* box = AddBox(false, {0, 0.9f}, {0.5f, 0.5f});
    box->SetGravityScale(0);
    Log log;
    Listen(box, log);
    bool allow = false;
    // The predicate reads allow by reference, so changing the variable later is enough to let the
    // next step collide.
    ground->SetShouldCollideCheck([&](Body* other) {
        EXPECT_EQ(other, box);
        return allow;
    });
    world.Run();
    EXPECT_TRUE(log.hits.empty());
    // The box starts 0.1 inside the ground, so an unchanged height shows that the refused contact
    // was not resolved either.
    EXPECT_NEAR(box->GetPosition().y, 0.9f, 1e-6f);
    allow = true;
    world.Run();
    EXPECT_EQ(log.hits.size(), 1u);
    EXPECT_NEAR(box->GetPosition().y, 1.0f, 1e-5f);
}

TEST_F(WorldStep, DisabledAndStaticBodiesTouchNothing) {
    Body* ground = AddBox(true, {0, 0}, {5, 0.5f});
    // Overlaps the other static body on purpose: two static bodies must not report each other.
    Body* overlapping = AddBox(true, {0, 0.2f}, {5, 0.5f});
    Body* disabled = AddBox(false, {0, 0.9f}, {0.5f, 0.5f});
    disabled->SetEnabled(false);
    Log groundLog, staticLog;
    Listen(ground, groundLog);
    Listen(overlapping, staticLog);
    world.SetGravity(40);
    for (int i = 0; i < 10; ++i) world.Run();
    EXPECT_TRUE(groundLog.hits.empty());
    EXPECT_TRUE(staticLog.hits.empty());
    // Its centre is below both static tops, at 0.5 and 0.7, so neither of them held it.
    EXPECT_LT(disabled->GetPosition().y, 0.0f);  // still falls
}

TEST_F(WorldStep, ImmovablePairIsReportedButNotResolved) {
    Body* ground = AddBox(true, {0, 0}, {5, 0.5f});
    // The last argument is the mass: a dynamic body of mass 0, set 0.2 into the ground.
    Body* weightless = AddBox(false, {0, 0.8f}, {0.5f, 0.5f}, 0.0f, 0.0f);
    weightless->SetVelocity({0, -3});
    Log log, groundLog;
    Listen(weightless, log);
    Listen(ground, groundLog);
    world.Run();
    EXPECT_EQ(log.hits.size(), 1u);
    EXPECT_EQ(groundLog.hits.size(), 1u);
    EXPECT_EQ(weightless->GetVelocity(), Vector2(0, -3));
    // Neither body has any mass to share the correction by, and a division by that zero sum would
    // show up here as NaN.
    EXPECT_FALSE(std::isnan(weightless->GetPosition().y));
}

TEST_F(WorldStep, RemovingABodyEndsItsContactsAtOnce) {
    Body* ground = AddBox(true, {0, 0}, {5, 0.5f});
    Body* a = AddBox(false, {-2, 1.0f}, {0.5f, 0.5f});
    Body* b = AddBox(false, {2, 1.0f}, {0.5f, 0.5f});
    a->SetGravityScale(0);
    b->SetGravityScale(0);
    Log groundLog, aLog;
    Listen(ground, groundLog);
    Listen(a, aLog);
    world.Run();
    ASSERT_EQ(groundLog.hits.size(), 2u);
    world.RemoveBody(ground);
    // The end calls come from RemoveBody itself, before another step runs. The removed body hears
    // of both its contacts too.
    EXPECT_EQ(groundLog.ends.size(), 2u);
    EXPECT_EQ(aLog.ends, std::vector<Body*>{ground});
    world.Run();
    // The next step must neither report the removed ground nor repeat the end call.
    EXPECT_EQ(aLog.hits.size(), 1u);
    EXPECT_EQ(aLog.ends.size(), 1u);
    (void)b;
}

TEST_F(WorldStep, FullPoolRefusesAndDoubleRemovalIsIgnored) {
    std::set<Body*> bodies;
    for (int i = 0; i < Constants::MAX_INDEX_VALUE; ++i) {
        Body* body = world.GetBody();
        ASSERT_NE(body, nullptr) << i;
        // A failed insert would mean that the pool handed out the same body twice.
        EXPECT_TRUE(bodies.insert(body).second);
        EXPECT_LT(body->id, Constants::MAX_INDEX_VALUE);
    }
    EXPECT_EQ(world.GetBody(), nullptr);
    for (int i = 0; i < Constants::MAX_INDEX_VALUE; ++i) ASSERT_NE(world.GetShape(), nullptr);
    EXPECT_EQ(world.GetShape(), nullptr);

    // Give one body back twice: only one slot frees up.
    Body* back = *bodies.begin();
    world.ReturnBody(back);
    world.ReturnBody(back);
    // The second null shows that the repeated return did not put the body into the pool twice.
    EXPECT_EQ(world.GetBody(), back);
    EXPECT_EQ(world.GetBody(), nullptr);

    // Removing a body from the world twice ends its contacts and frees it once.
    physics::World w;
    // The fixture's pools are used up by now, so this part needs its own world.
    Body* ground = w.GetBody();
    ground->Setup();
    ground->SetStatic(true);
    Shape* shape = w.GetShape();
    shape->SetupBox({-1, -1}, {1, 1}, 0);
    ground->AddShape(shape);
    w.AddBody(ground);
    w.AddBody(ground);  // already in: ignored
    EXPECT_EQ(w.GetStaticBodyList().GetCount(), 1);
    w.RemoveBody(ground);
    w.RemoveBody(ground);
    w.RemoveBody(nullptr);
    EXPECT_EQ(w.GetStaticBodyList().GetCount(), 0);
    EXPECT_EQ(w.GetStaticBodyTree().GetCount(), 0);
    // If the double removal had freed a slot twice, two requests in a row would get the same body
    // or shape.
    Body* first = w.GetBody();
    Body* second = w.GetBody();
    EXPECT_NE(first, second);
    Shape* s1 = w.GetShape();
    Shape* s2 = w.GetShape();
    EXPECT_NE(s1, s2);
}

TEST_F(WorldStep, SwitchBodyTreeMovesLeafAndListNode) {
    Body* box = AddBox(true, {0, 3}, {0.5f, 0.5f});
    AddBox(true, {0, 0}, {5, 0.5f});
    world.SetGravity(40);
    world.Run();
    // While static the box ignores gravity, so it has not moved at all from 3.
    EXPECT_EQ(box->GetPosition().y, 3.0f);
    world.SwitchBodyTree(box);
    EXPECT_FALSE(box->IsStatic());
    EXPECT_EQ(world.GetStaticBodyTree().GetCount(), 1);
    EXPECT_EQ(world.GetDynamicBodyTree().GetCount(), 1);
    EXPECT_EQ(world.GetDynamicBodyList().GetFirst()->item, box);
    // MakeBody gives no mass to a static body, so it has to be set once the box is dynamic.
    box->SetMass(1);
    for (int i = 0; i < 60; ++i) world.Run();
    // The ground's top at 0.5 plus the half height of 0.5 puts the landed box at 1.0.
    EXPECT_NEAR(box->GetPosition().y, 1.0f, 1e-4f);
    // The speed needed to rise 2 units against gravity 40 is sqrt(2 * 2 * 40), about 12.65.
    EXPECT_FLOAT_EQ(world.GetJumpSpeed(box, 2.0f), std::sqrt(2.0f * 2.0f * 40.0f));
}

}  // namespace
