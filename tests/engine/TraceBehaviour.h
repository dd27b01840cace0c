/*
 * Turns engine callbacks into strings in a vector that the test owns, so that their order can be
 * compared exactly. Callbacks note themselves before running a hook, so whatever a hook sets off
 * appears after its callback. Only the vector's address is kept, so it has to outlive any further
 * callbacks.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace gromble::test {

// Writes "<object>:<callback>" for every lifecycle callback into a shared trace, and runs optional hooks.
class TraceBehaviour : public engine::Behaviour {
public:
    explicit TraceBehaviour(std::vector<std::string>& trace) : trace(&trace) {}

    std::function<void(TraceBehaviour&)> onStart;
    std::function<void(TraceBehaviour&)> onUpdate;
    std::function<void(TraceBehaviour&)> onLateUpdate;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        // Calling an empty std::function throws std::bad_function_call, so an unset hook has to be
        // passed over.
        if (onStart) onStart(*this);
    }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        Note("LateUpdate");
        if (onLateUpdate) onLateUpdate(*this);
    }
    void OnPostRender() override { Note("OnPostRender"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }

    // The owner's name is read at the time of the call, giving entries such as "Boot:Awake".
    void Note(const std::string& what) { trace->push_back(Owner().Name() + ":" + what); }

private:
    std::vector<std::string>* trace;
};

}  // namespace gromble::test
