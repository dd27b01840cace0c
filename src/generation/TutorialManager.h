#pragma once

// Runs the tutorial scripts. Least form: Game owns one for the life of the game scene; the script language comes
// with the tutorials.
class TutorialManager {
public:
    void Unload() {}
};
