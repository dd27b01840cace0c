#pragma once

// The hero's run speed over a run (formed speed, offsets, recovery after a revival). Least form: Game owns one
// for the life of the game scene; the speed rules come with the hero stack.
class PlayerSpeedController {
public:
    void Reset() {}
};
