#pragma once

namespace physics {

// Tuning of the whole engine. The game's levels and actors were tuned on these
// exact values; change none of them without retuning the game.
struct Constants {
    static constexpr float GRAVITY = 9.81f;
    static constexpr float EPSILON = 0.00001f;
    static constexpr float ONE_WAY_PENETRATION_LIMIT = 0.2f;
    static constexpr float TIME_STEP = 1.0f / 30.0f;
    static constexpr float MIN_TIME_STEP = TIME_STEP * 0.125f;
    static constexpr int MAX_NUM_POLYGON_POINT = 16;
    static constexpr int VELOCITY_ITERATIONS = 4;
    static constexpr int POSITION_ITERATIONS = 2;
    static constexpr float FAT_AABB_EXTENSION = 0.1f;
    static constexpr float FAT_AABB_DISPLACEMENT_MULTIPLIER = 2.0f;
    static constexpr int MAX_INDEX_VALUE = 1024;
};

}  // namespace physics
