#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace engine {

// A game script. The engine calls, in this life order: Awake once when the behaviour exists on an active
// object (at once on creation, or at the first activation of an object created inactive); OnEnable each time
// it becomes active and enabled; Start once before its first Update; then Update, LateUpdate and OnPostRender
// every frame while active and enabled; OnDisable when it stops being so; OnDestroy when it goes.
// Pause, resume and quit arrive between frames.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnPostRender() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}

    // Runs the routine at once up to its first wait, then from the frame. It stops when this behaviour's
    // object is destroyed or made inactive. An inactive object cannot start one (an empty handle comes back).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    // Calls fn after delay seconds of scaled time, in the routine phase of the frame; repeating every rate
    // seconds after that when rate > 0. The name is what CancelInvoke and IsInvoking look for.
    void Invoke(std::string name, std::function<void()> fn, float delay);
    void InvokeRepeating(std::string name, std::function<void()> fn, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

    bool HasStarted() const { return started; }

protected:
    Behaviour() = default;
    void OnEnabledFlagChanged() override;

private:
    friend class Engine;
    std::uint32_t updateIndex = UINT32_MAX;  // place in the engine's creation-order list
    std::uint32_t routineCount = 0;          // running routines, so stopping none costs nothing
    std::uint32_t routineFrames = 0;         // frames of its routines not yet freed, running or stopped
    std::uint32_t invokeCount = 0;
    bool awake = false;
    bool live = false;     // OnEnable called and no OnDisable since
    bool started = false;
    bool queued = false;   // waiting in the start phase for its first OnEnable or its Start
    bool registered = false;
};

}  // namespace engine
