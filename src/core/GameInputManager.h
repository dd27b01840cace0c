#pragma once

// Reads the first touch once a frame and recognises the gestures that steer the hero. Least form: Game owns
// one, runs it every frame and clears its gestures after every step; the recognition comes with touch control.
class GameInputManager {
public:
    void Run() {}
    void ResetGestures() {}
};
