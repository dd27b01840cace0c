/*
 * Gives a behaviour its routines and timed calls by handing them to the one Engine instance, with
 * itself as the owner. No list of them is kept here, so starting, stopping and asking all go
 * through the Engine.
 */
#include "engine/scene/Behaviour.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"

namespace engine {

// The derived parts are already destroyed at this point, so the Engine gets a plain Behaviour and
// virtual calls no longer reach overrides.
Behaviour::~Behaviour() { Engine::Instance().ComponentRemoved(*this); }

void Behaviour::OnEnabledFlagChanged() { Engine::Instance().Reconcile(*this); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return Engine::Instance().StartRoutine(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) { Engine::Instance().StopRoutine(*this, handle); }
void Behaviour::StopAllRoutines() { Engine::Instance().StopRoutines(*this); }
bool Behaviour::IsRoutineRunning(RoutineHandle handle) const {
    return Engine::Instance().IsRoutineRunning(*this, handle);
}

void Behaviour::Invoke(std::string name, std::function<void()> fn, float delay) {
    // A rate of 0 marks a call that does not repeat.
    InvokeRepeating(std::move(name), std::move(fn), delay, 0.0f);
}

void Behaviour::InvokeRepeating(std::string name, std::function<void()> fn, float delay, float rate) {
    // An empty function, or an owner on its way out, is ignored without a message.
    if (!fn || IsBeingDestroyed()) return;
    Engine::DelayedCall call;
    call.owner = this;
    call.name = std::move(name);
    call.fn = std::move(fn);
    // At 10 seconds with a delay of 2, the call is due at 12.
    call.fireAt = static_cast<double>(Time::TimeSinceStart()) + delay;
    call.repeatRate = rate;
    call.scheduledFrame = Time::FrameCount();
    Engine::Instance().AddDelayedCall(std::move(call));
}

// A null name stands for all of this behaviour's calls.
void Behaviour::CancelInvoke() { Engine::Instance().CancelDelayedCalls(*this, nullptr); }
void Behaviour::CancelInvoke(std::string_view name) { Engine::Instance().CancelDelayedCalls(*this, &name); }
bool Behaviour::IsInvoking(std::string_view name) const { return Engine::Instance().HasDelayedCall(*this, &name); }
bool Behaviour::IsInvoking() const { return Engine::Instance().HasDelayedCall(*this, nullptr); }

}  // namespace engine
