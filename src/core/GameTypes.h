#pragma once

// Types that belong to Game but that actors and their definitions need before the run orchestrator is built.
// Game derives from this class, so every use reads Game::PhysicsGroup wherever Game is known.
class GameTypes {
public:
    // Collision categories of bodies; two bodies meet when each one's mask holds the other's category.
    enum PhysicsGroup : int {
        ENVIRONMENT = 1,
        PLAYER = 2,
        ENEMY = 4,
        PICKUP = 8,
        OBSTACLE_NON_DESTROYABLE = 16,
        OBSTACLE_DESTROYABLE = 32,
        OBSTACLE = OBSTACLE_NON_DESTROYABLE | OBSTACLE_DESTROYABLE,
        EXPLOSION = 64,
        BULLET = 128,
        ENEMY_BULLET = 256,
        BACKGROUND = 512,
    };
};
