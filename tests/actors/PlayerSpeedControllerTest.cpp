/*
 * Drives the speed controller alone, with distances fed in by hand, and compares the speed it
 * reports. A recovery starts at 20 and gains 1 for 35 units of distance until it is back at the
 * speed formed from base and offset. Base and offset go in before the recovery starts, because the
 * formed speed is fixed at that moment. The speed is read after a new distance has been reported.
 */
#include <gtest/gtest.h>

#include <vector>

#include "actors/PlayerSpeedController.h"

namespace {

struct RecoveryCase {
    const char* name;
    float baseSpeed;
    float offset;
    // (distance reported, speed expected after it), in order, after a recovery started at distance 100.
    std::vector<std::pair<float, float>> steps;
    // Reaching the formed speed does not end the recovery; the next step does. From 100 with a
    // formed speed of 26, the sixth step at 310 reaches 26 and the seventh at 345 ends it.
    bool recoveringAtEnd;
};

TEST(PlayerSpeedControllerTest, ARevivedHeroClimbsBackOneStepEveryThirtyFiveUnits) {
    const std::vector<RecoveryCase> cases = {
        {"formed 26 climbs from 20 to 26, then ends",
         26.0f, PlayerSpeedController::NO_OFFSET,
         {{100.0f, 20.0f}, {134.9f, 20.0f}, {135.0f, 21.0f}, {310.0f, 26.0f}, {344.9f, 26.0f}, {345.0f, 26.0f}},
         false},
        {"a long jump in distance climbs several steps at once", 26.0f, 0.0f, {{205.0f, 23.0f}}, true},
        {"a distance reported behind the greatest one changes nothing", 26.0f, 0.0f,
         {{140.0f, 21.0f}, {120.0f, 21.0f}}, true},
        {"at or below 20 no recovery starts", 18.0f, 0.0f, {{100.0f, 18.0f}, {500.0f, 18.0f}}, false},
        {"the offset counts in the formed speed", 15.0f, 7.0f, {{100.0f, 20.0f}, {170.0f, 22.0f}, {205.0f, 22.0f}},
         false},
    };
    for (const RecoveryCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerSpeedController controller;
        controller.SetBaseSpeed(c.baseSpeed);
        controller.SetSpeedOffset(c.offset);
        controller.SetCurDist(90.0f);
        controller.StartSpeedRecovery(100.0f);
        for (const auto& [distance, expected] : c.steps) {
            controller.SetCurDist(distance);
            EXPECT_FLOAT_EQ(controller.GetSpeed(), expected) << "at " << distance;
        }
        EXPECT_EQ(controller.IsRecovering(), c.recoveringAtEnd);
    }
}

TEST(PlayerSpeedControllerTest, OffsetsSetDuringARecoveryShowOnlyAfterIt) {
    PlayerSpeedController controller;
    controller.SetBaseSpeed(22.0f);
    controller.SetSpeedOffset(0.0f);
    controller.StartSpeedRecovery(0.0f);
    EXPECT_FLOAT_EQ(controller.GetSpeed(), 20.0f);
    controller.SetSpeedOffset(10.0f);
    controller.SetCurDist(70.0f);
    EXPECT_FLOAT_EQ(controller.GetSpeed(), 22.0f);  // back at the speed formed when it started
    // The third step, 3 * 35 = 105, ends the recovery but still reports 22. The offset of 10
    // enters with the next distance, giving 22 + 10 = 32.
    controller.SetCurDist(105.0f);
    EXPECT_FLOAT_EQ(controller.GetSpeed(), 22.0f);  // the step that ends it
    EXPECT_FALSE(controller.IsRecovering());
    controller.SetCurDist(106.0f);
    EXPECT_FLOAT_EQ(controller.GetSpeed(), 32.0f);

    // The marker value means no offset at all, and a reset forgets everything.
    controller.SetSpeedOffset(PlayerSpeedController::NO_OFFSET);
    controller.SetCurDist(107.0f);
    EXPECT_FLOAT_EQ(controller.GetSpeed(), 22.0f);
    controller.Reset();
    controller.SetCurDist(1.0f);
    EXPECT_FLOAT_EQ(controller.GetSpeed(), 0.0f);
}

}  // namespace
