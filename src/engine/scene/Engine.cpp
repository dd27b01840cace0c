/*
 * Drives the scene through a fixed sequence of phases each frame, from pending loads and input to
 * rendering and destruction. Behaviours sit in a creation-order list, newcomers also pass through
 * a start queue, and routines and delayed calls have lists of their own. Callbacks can change
 * these four lists during a walk, so walks that call out go by index, entries are nulled or marked
 * instead of erased, and compaction comes after the walk. Destruction has two steps: a request
 * marks its target and stops its routines and delayed calls, then the destroy phase runs the
 * callbacks and frees it.
 */
#include "engine/scene/Engine.h"

#include <algorithm>
#include <utility>

#include "engine/backend/Backend.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Component.h"
#include "engine/platform/Http.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Time.h"
#include "engine/platform/TouchSynthesizer.h"

namespace engine {
namespace {

// Frame length in seconds while no backend is attached; realtime then grows by the same step.
constexpr float FALLBACK_FRAME_TIME = 1.0f / 60.0f;
// A start phase whose Start calls keep creating behaviours that start at once would never end; the rest wait
// for the next frame.
constexpr int MAX_START_ROUNDS = 8;

}  // namespace

const char* FramePhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::SCENE_LOADS: return "SceneLoads";
        case FramePhase::INPUT: return "Input";
        case FramePhase::START: return "Start";
        case FramePhase::UPDATE: return "Update";
        case FramePhase::ROUTINES: return "Routines";
        case FramePhase::LATE_UPDATE: return "LateUpdate";
        case FramePhase::RENDER: return "Render";
        case FramePhase::END_OF_FRAME: return "EndOfFrame";
        case FramePhase::DESTROY: return "Destroy";
    }
    return "?";
}

Engine& Engine::Instance() {
    // Never torn down: objects alive at exit must still find the engine while static storage unwinds.
    static Engine* engine = new Engine;
    return *engine;
}

Engine::Engine() {
    // Room taken up front so that ordinary frames seldom reallocate. The lists can still grow past
    // it, so a reference into one must not be kept across a callback.
    behaviours.reserve(1024);
    starting.reserve(256);
    startBatch.reserve(256);
    routines.reserve(256);
    delayedCalls.reserve(64);
    destroyQueue.reserve(256);
}

Engine::~Engine() { ResetForTests(); }

void Engine::Enter(FramePhase next) {
    // Stored before the observer is told, so the observer runs with the new phase already in
    // place.
    phase = next;
    if (phaseObserver) phaseObserver(next);
}

// One frame. This is the order the game relies on; change it here and nowhere else.
void Engine::RunFrame() {
    // A nested frame would swap and compact lists that the outer frame is still walking.
    if (inFrame) {
        Log::Error("[Engine] A frame was started from inside a frame; ignored");
        return;
    }
    inFrame = true;
    const float delta = backend != nullptr ? backend->BeginFrame() : FALLBACK_FRAME_TIME;
    const double realtime = backend != nullptr ? backend->Realtime() : Time::RealtimeSinceStartup() + delta;
    Time::AdvanceFrame(delta, realtime);

    Enter(FramePhase::SCENE_LOADS);
    if (backend != nullptr) {
        // Drains the events until the backend reports NONE; one that is not PAUSE is passed on as
        // a resume.
        for (auto event = backend->PollApplicationEvent(); event != Backend::ApplicationEvent::NONE;
             event = backend->PollApplicationEvent()) {
            SendApplicationPause(event == Backend::ApplicationEvent::PAUSE);
        }
    }
    // Loads come ahead of the start phase, so behaviours they queue are started in this same
    // frame.
    SceneManager::Instance().ProcessPendingLoads();

    Enter(FramePhase::INPUT);
    SampleInput();

    Enter(FramePhase::START);
    StartNewBehaviours();

    Enter(FramePhase::UPDATE);
    UpdateBehaviours();

    Enter(FramePhase::ROUTINES);
    ResumeRoutines(false);
    FireDelayedCalls();
    // These steps follow the routines and delayed calls and precede LateUpdate, which therefore
    // sees what they changed.
    for (std::size_t i = 0; i < animationSteps.size(); ++i) {
        if (animationSteps[i].poll) animationSteps[i].poll();
    }

    Enter(FramePhase::LATE_UPDATE);
    LateUpdateBehaviours();

    Enter(FramePhase::RENDER);
    Render();

    Enter(FramePhase::END_OF_FRAME);
    // Raised before the pass, so ReadyAtEndOfFrame is given the number of the pass now running.
    ++endOfFramePass;
    ResumeRoutines(true);

    Enter(FramePhase::DESTROY);
    // What Destroy queued is freed here, after rendering, so code in the earlier phases can still
    // read it.
    ApplyDestruction();

    if (backend != nullptr) {
        backend->UpdateAudio(delta);
        backend->Present();
        if (backend->QuitRequested()) quitRequested = true;
    }
    inFrame = false;
}

int Engine::AddFramePoll(std::function<void()> poll) {
    // Frame polls and animation steps share one counter, so an id belongs to one of the two lists
    // and removing it from the other does nothing.
    const int id = nextPollId++;
    framePolls.push_back(FramePoll{id, std::move(poll)});
    return id;
}

int Engine::AddAnimationStep(std::function<void()> step) {
    const int id = nextPollId++;
    animationSteps.push_back(FramePoll{id, std::move(step)});
    return id;
}

void Engine::RemoveAnimationStep(int id) {
    std::erase_if(animationSteps, [id](const FramePoll& p) { return p.id == id; });
}

void Engine::RemoveFramePoll(int id) {
    std::erase_if(framePolls, [id](const FramePoll& p) { return p.id == id; });
}

// --- phases ---------------------------------------------------------------------------------------------

void Engine::SampleInput() {
    Input::BeginFrame();
    if (backend != nullptr) backend->PollInput();
    Input::CollectFromSources();
    TouchSynthesizer::Instance().EmitFrame();
    // Outside work finishes here, so routines waiting on a load or a request see it in this frame.
    Resources::Update();
    Http::Update();
    // These polls come last, so they see what input, resources and requests finished in this
    // frame.
    for (std::size_t i = 0; i < framePolls.size(); ++i) {
        if (framePolls[i].poll) framePolls[i].poll();
    }
}

// Works in rounds: each takes the whole waiting list, enables it, then starts it. Behaviours
// queued by those callbacks form the next round. In a chain where each Start creates one more
// behaviour, eight get started in a frame and the ninth waits for the next.
void Engine::StartNewBehaviours() {
    for (int round = 0; round < MAX_START_ROUNDS && !starting.empty(); ++round) {
        // Callbacks push to starting, which is now the emptied buffer, so the batch does not grow
        // while it is walked. Swapping also keeps both allocations for reuse.
        std::swap(starting, startBatch);
        // Every newcomer is enabled before any of them starts, so a Start can rely on its neighbours' OnEnable.
        for (std::size_t i = 0; i < startBatch.size(); ++i) {
            Behaviour* b = startBatch[i];
            // A behaviour removed while it waited was replaced by null, which leaves the other
            // positions as they were.
            if (b == nullptr) continue;
            // Cleared even when the behaviour is not enabled now: Reconcile holds back OnEnable
            // while this is set, so leaving it would block a later enable.
            b->queued = false;
            const bool shouldLive = b->Owner().ActiveInHierarchy() && b->IsEnabled() && !b->beingDestroyed;
            if (shouldLive && !b->live) {
                b->live = true;
                b->OnEnable();
            }
        }
        for (std::size_t i = 0; i < startBatch.size(); ++i) {
            Behaviour* b = startBatch[i];
            // The checks are repeated because an OnEnable above may have disabled or destroyed a
            // neighbour. One switched off and on again there is queued a second time, and started
            // keeps its Start from running twice.
            if (b == nullptr || !b->live || b->started || b->beingDestroyed) continue;
            // Set before the call, so a Start that switches its own behaviour off and on does not
            // queue it again.
            b->started = true;
            b->Start();
        }
        startBatch.clear();
    }
}

void Engine::UpdateBehaviours() {
    // Behaviours made during Update have not started, so they wait for the next frame.
    const std::size_t count = behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours[i];
        // Tested at the moment of the call, since an earlier Update in this pass may have disabled
        // or destroyed this behaviour.
        if (b != nullptr && b->live && b->started && !b->beingDestroyed) b->Update();
    }
}

void Engine::LateUpdateBehaviours() {
    // A started behaviour that is enabled again after its turn in the update phase gets a
    // LateUpdate this frame without an Update.
    const std::size_t count = behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours[i];
        if (b != nullptr && b->live && b->started && !b->beingDestroyed) b->LateUpdate();
    }
}

void Engine::Render() {
    // The backend draws first; OnPostRender then follows in creation order, and runs without a
    // backend too.
    if (backend != nullptr) backend->Render(*this);
    const std::size_t count = behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours[i];
        if (b != nullptr && b->live && b->started && !b->beingDestroyed) b->OnPostRender();
    }
}

void Engine::ResumeRoutines(bool endOfFrame) {
    const int frame = Time::FrameCount();
    const double scaledTime = Time::TimeSinceStart();
    const double realtime = Time::RealtimeSinceStartup();
    // Routines started during this pass ran up to their first wait already; they are not looked at again.
    const std::size_t count = routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (routines[i].stopped) continue;
        // When a routine waits on a nested one, the deepest frame of the chain is the one
        // suspended on a real wait, so its condition decides for the whole routine.
        const Routine::Wait& wait = Routine::Innermost(routines[i].root).promise().wait;
        bool ready = false;
        bool failed = false;
        // A predicate that throws ends its routine the way an exception in the routine's body does: logged,
        // and the frame goes on.
        try {
            ready = endOfFrame ? Routine::ReadyAtEndOfFrame(wait, endOfFramePass)
                               : Routine::ReadyInRoutinePhase(wait, frame, scaledTime, realtime);
        } catch (const std::exception& e) {
            Log::Error(std::string("[Routine] Stopped by an exception in its wait: ") + e.what());
            failed = true;
        } catch (...) {
            Log::Error("[Routine] Stopped by an exception in its wait");
            failed = true;
        }
        // A predicate may have stopped this very routine.
        if ((ready || failed) && !routines[i].stopped) Advance(i, failed);
    }
    // Slots were only marked during the walk; they can go now that the indices are no longer
    // needed.
    CompactRoutines();
}

void Engine::Resume(Routine::Handle handle) {
    // Known to be running while it runs: its frame is on the stack and must not be freed under it.
    resuming.push_back(handle);
    handle.resume();
    // One routine may start another while it runs, so these entries nest and the last one is this
    // call's own.
    resuming.pop_back();
}

// Moves one routine on after its wait. With endWaiting, only the innermost frame ends: if A waits
// on B, B waits on C and C's predicate threw, C is destroyed and B resumes as if C had returned.
// If A was waiting alone, the whole routine is over.
void Engine::Advance(std::size_t slotIndex, bool endWaiting) {
    // Index, not reference: the routine may start others, which grows the list under us.
    const Routine::Handle root = routines[slotIndex].root;
    Routine::Handle current = Routine::Innermost(root);
    bool resume = true;
    if (endWaiting) {
        // The waiting routine ends without running on; a nested one hands control back to its parent.
        Routine::Handle parent = current.promise().parent;
        if (parent) {
            // Unlinked before the frame is destroyed, so the parent is not left pointing at freed
            // memory.
            parent.promise().child = {};
            current.destroy();
            current = parent;
        } else {
            resume = false;
        }
    }
    if (resume) {
        // Cleared before the body runs on, so a wait that is already met does not linger in the
        // promise.
        current.promise().wait = Routine::Wait{};
        // The root is recorded even when a nested frame is resumed, because ReleaseRoutineFrames
        // compares these entries with the root of each slot.
        resuming.push_back(root);
        current.resume();
        // A nested routine that ran to its end hands control back to its parent in the same pass.
        while (current.done() && !routines[slotIndex].stopped) {
            Routine::Handle parent = current.promise().parent;
            if (!parent) break;
            parent.promise().child = {};
            current.destroy();
            current = parent;
            current.promise().wait = Routine::Wait{};
            current.resume();
        }
        resuming.pop_back();
    }
    RoutineSlot& slot = routines[slotIndex];
    // A routine stopped from inside its own body arrives here already marked, and the stopping
    // method has settled the owner's count. Only an end reached here lowers it, which keeps the
    // count from dropping twice.
    if (!slot.stopped && (!resume || slot.root.done())) {
        slot.stopped = true;
        if (slot.owner != nullptr) --slot.owner->routineCount;
        slot.owner = nullptr;
        routinesFinished = true;
    }
}

// Destroys the coroutine and settles the count of frames. Both fields are emptied, so a second
// call on the same slot does nothing; ReleaseRoutineFrames relies on this, as the slots it empties
// stay in the list until CompactRoutines reaches them.
void Engine::FreeFrame(RoutineSlot& slot) {
    if (slot.root) slot.root.destroy();
    slot.root = {};
    if (slot.frameOwner != nullptr) --slot.frameOwner->routineFrames;
    slot.frameOwner = nullptr;
}

// Takes in stopped routines as well as running ones, since a stopped routine keeps its frame until
// compaction. It goes by frameOwner for that reason: owner is already null in a stopped slot.
void Engine::ReleaseRoutineFrames(Behaviour& owner) {
    if (owner.routineFrames == 0) return;
    for (RoutineSlot& slot : routines) {
        if (slot.frameOwner != &owner) continue;
        if (!slot.stopped) {
            slot.stopped = true;
            routinesFinished = true;
        }
        slot.owner = nullptr;
        // Destroying a coroutine that is not suspended is undefined behaviour, so one that is on
        // the stack now keeps its frame.
        if (std::find(resuming.begin(), resuming.end(), slot.root) == resuming.end()) {
            FreeFrame(slot);
        } else {
            // Running: freed once it stops, after its behaviour has gone.
            --owner.routineFrames;
            slot.frameOwner = nullptr;
        }
    }
    owner.routineCount = 0;
}

void Engine::CompactRoutines() {
    // Never under a routine that is running: its frame is on the stack.
    if (!routinesFinished || !resuming.empty()) return;
    // Cleared only past the check above, so a compaction put off under a running routine is picked
    // up by a later call.
    routinesFinished = false;
    // Survivors keep their order. With A, a stopped B and C, B's frame is freed, C is copied to
    // index 1 and the list shrinks to two.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < routines.size(); ++i) {
        if (routines[i].stopped) {
            FreeFrame(routines[i]);
            continue;
        }
        if (kept != i) routines[kept] = routines[i];
        ++kept;
    }
    routines.resize(kept);
}

void Engine::FireDelayedCalls() {
    const int frame = Time::FrameCount();
    const double now = Time::TimeSinceStart();
    // Calls added while others fire lie past this count and are first looked at in the next frame.
    const std::size_t count = delayedCalls.size();
    for (std::size_t i = 0; i < count; ++i) {
        DelayedCall& call = delayedCalls[i];
        // The frame test keeps a call from firing in the frame that scheduled it, even with a
        // delay of zero.
        if (call.cancelled || call.scheduledFrame >= frame || call.fireAt > now) continue;
        std::function<void()> fn;
        if (call.repeatRate > 0.0f) {
            // Counted from the due time, not from now, so a late frame does not shift the rhythm:
            // due at 2.0 with a rate of 0.5 and fired at 2.1, it is next due at 2.5. It fires at
            // most once a pass, so after a long frame it catches up by one call per frame.
            call.fireAt += call.repeatRate;
            // A copy is run because the call may add others, and a growing list would move the
            // stored function while it executes.
            fn = call.fn;
        } else {
            // Taken out and retired before it runs, so inside the call HasDelayedCall no longer
            // finds it and the function may schedule itself again under the same name.
            fn = std::move(call.fn);
            call.cancelled = true;
            delayedCallsCancelled = true;
            if (call.owner != nullptr) --call.owner->invokeCount;
            call.owner = nullptr;
        }
        // The call may schedule or cancel others: `call` must not be used after this.
        if (fn) fn();
    }
    if (delayedCallsCancelled) {
        delayedCallsCancelled = false;
        std::erase_if(delayedCalls, [](const DelayedCall& c) { return c.cancelled; });
    }
}

void Engine::ApplyDestruction() {
    // By index: OnDestroy may destroy more, which goes in this same pass.
    for (std::size_t i = 0; i < destroyQueue.size(); ++i) {
        Object* object = destroyQueue[i].Get();
        if (object == nullptr) continue;  // went with a parent destroyed earlier in the pass
        if (auto* sceneObject = dynamic_cast<SceneObject*>(object)) {
            DestroyObjectNow(*sceneObject);
        } else if (auto* component = dynamic_cast<Component*>(object)) {
            DestroyComponentNow(*component);
        }
    }
    destroyQueue.clear();
    if (behavioursHaveGaps) {
        behavioursHaveGaps = false;
        // Closing the gaps shifts the behaviours behind them, so the stored indices are renewed at
        // once; ComponentRemoved finds its slot by them.
        std::erase(behaviours, nullptr);
        for (std::size_t i = 0; i < behaviours.size(); ++i) behaviours[i]->updateIndex = static_cast<std::uint32_t>(i);
    }
    // Routines stopped by this destruction are swept now instead of in the next frame's routine
    // phase.
    CompactRoutines();
    if (delayedCallsCancelled) {
        delayedCallsCancelled = false;
        std::erase_if(delayedCalls, [](const DelayedCall& c) { return c.cancelled; });
    }
}

// --- destruction ----------------------------------------------------------------------------------------

void Engine::Destroy(Object* object) {
    // A marked object is already queued or belongs to a tree that is, so asking again does
    // nothing.
    if (object == nullptr || object->beingDestroyed) return;
    // Routines and delayed calls stop at the request itself, while OnDisable and OnDestroy wait
    // for the destroy phase.
    auto stopBehaviour = [this](Component& c) {
        static_cast<Object&>(c).beingDestroyed = true;
        if (auto* b = dynamic_cast<Behaviour*>(&c)) {
            StopRoutines(*b);
            CancelDelayedCalls(*b, nullptr);
        }
    };
    if (auto* sceneObject = dynamic_cast<SceneObject*>(object)) {
        // The whole tree is marked now, so none of its behaviours gets another Update, even later
        // in this frame.
        sceneObject->ForEachInTree([&](SceneObject& o) {
            static_cast<Object&>(o).beingDestroyed = true;
            for (const auto& c : o.components) stopBehaviour(*c);
        });
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        stopBehaviour(*component);
    } else {
        Log::Warning("[Engine] Destroy asked for an object that is neither a scene object nor a component");
        return;
    }
    // Only the object asked for is queued; the rest of its tree goes with it.
    destroyQueue.emplace_back(object);
}

// Goes over the tree twice before freeing it: first the OnDisable and OnLiveChanged calls, then
// the OnDestroy calls. An OnDestroy can therefore count on the whole tree having been switched
// off.
void Engine::DestroyObjectNow(SceneObject& object) {
    // Callbacks first, over the whole tree, while everything in it can still be read.
    object.ForEachInTree([](SceneObject& o) {
        for (std::size_t i = 0; i < o.components.size(); ++i) {
            Component& c = *o.components[i];
            if (auto* b = dynamic_cast<Behaviour*>(&c)) {
                if (b->live) {
                    b->live = false;
                    b->OnDisable();
                }
            } else if (c.live) {
                // Cleared first, so a reconcile from inside the callback finds nothing left to
                // change and does not report twice.
                c.live = false;
                c.OnLiveChanged(false);
            }
        }
    });
    object.ForEachInTree([](SceneObject& o) {
        for (std::size_t i = 0; i < o.components.size(); ++i) {
            // A behaviour whose object was never active had no Awake, so it gets no OnDestroy
            // either.
            if (auto* b = dynamic_cast<Behaviour*>(o.components[i].get()); b != nullptr && b->awake) {
                b->awake = false;
                b->OnDestroy();
            }
        }
    });
    std::unique_ptr<SceneObject> owned;
    auto& siblings = object.Siblings();
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == &object) {
            // Ownership is taken out before the erase, so the object's destructor runs only once
            // the sibling list is whole again.
            owned = std::move(*it);
            siblings.erase(it);
            break;
        }
    }
    owned.reset();
}

void Engine::DestroyComponentNow(Component& component) {
    // Behaviours are left out here because they are told through OnDisable below.
    if (component.live && dynamic_cast<Behaviour*>(&component) == nullptr) {
        component.live = false;
        component.OnLiveChanged(false);
    }
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        if (b->live) {
            b->live = false;
            b->OnDisable();
        }
        if (b->awake) {
            b->awake = false;
            b->OnDestroy();
        }
        // Must precede the erase: locals in those frames may refer to the behaviour, and their
        // destructors run here.
        ReleaseRoutineFrames(*b);
    }
    auto& list = component.owner->components;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &component) {
            // This deletes the component, so neither it nor the iterator may be used afterwards.
            list.erase(it);
            return;
        }
    }
}

// --- lifecycle ------------------------------------------------------------------------------------------

void Engine::ComponentAdded(Component& component) {
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (b == nullptr) {
        if (component.Owner().IsBeingDestroyed()) static_cast<Object&>(component).beingDestroyed = true;
        ReconcileComponent(component);
        return;
    }
    // Listed whether or not it wakes now, so its place follows creation order and not the order of
    // activation.
    b->updateIndex = static_cast<std::uint32_t>(behaviours.size());
    behaviours.push_back(b);
    b->registered = true;
    if (component.Owner().IsBeingDestroyed()) {
        static_cast<Object&>(component).beingDestroyed = true;
        return;
    }
    // During a tree build the Awake is left to ResumeLifecycle; on an inactive object it is left
    // to Reconcile at the first activation.
    if (lifecycleSuspended > 0 || !component.Owner().ActiveInHierarchy()) return;
    // Set before the call, so a reconcile triggered from inside Awake does not wake it again.
    b->awake = true;
    b->Awake();
    // A reconcile during Awake may have queued it already, and Awake may have destroyed it.
    if (!b->queued && !b->beingDestroyed) {
        b->queued = true;
        starting.push_back(b);
    }
}

void Engine::ComponentRemoved(Component& component) {
    auto* b = dynamic_cast<Behaviour*>(&component);
    // The flag makes a repeated call do nothing.
    if (b == nullptr || !b->registered) return;
    b->registered = false;
    // The slot is nulled, not erased, so walks in progress keep their indices; ApplyDestruction
    // closes the gap.
    if (b->updateIndex < behaviours.size() && behaviours[b->updateIndex] == b) {
        behaviours[b->updateIndex] = nullptr;
        behavioursHaveGaps = true;
    }
    if (b->queued) {
        std::replace(starting.begin(), starting.end(), b, static_cast<Behaviour*>(nullptr));
        std::replace(startBatch.begin(), startBatch.end(), b, static_cast<Behaviour*>(nullptr));
    }
    StopRoutines(*b);
    CancelDelayedCalls(*b, nullptr);
}

// Compares the state a behaviour should have with the one it was last told, and calls back only on
// a difference. An object created inactive and activated later gets Awake and OnEnable here at
// once, and its Start through the queue.
void Engine::Reconcile(Behaviour& b) {
    if (b.beingDestroyed || lifecycleSuspended > 0) return;
    SceneObject& owner = b.Owner();
    if (owner.ActiveInHierarchy() && !b.awake) {
        b.awake = true;
        b.Awake();
    }
    // Worked out after Awake, which may have disabled the behaviour, deactivated its object or
    // destroyed it.
    const bool shouldLive = owner.ActiveInHierarchy() && b.IsEnabled() && !b.beingDestroyed;
    if (shouldLive && !b.live) {
        // A newcomer gets its first OnEnable in the start phase, with the others made this frame.
        if (b.queued && !b.started) return;
        b.live = true;
        b.OnEnable();
        // Already live when the start phase reaches it, so that phase skips OnEnable and only
        // calls Start.
        if (!b.started && !b.queued) {
            b.queued = true;
            starting.push_back(&b);
        }
    } else if (!shouldLive && b.live) {
        b.live = false;
        b.OnDisable();
    }
}

void Engine::ReconcileComponent(Component& c) {
    if (lifecycleSuspended > 0) return;
    const bool shouldLive = c.owner->ActiveInHierarchy() && c.enabled && !c.beingDestroyed;
    // Without a change there is no call, so a component hears true and false in turn.
    if (shouldLive == c.live) return;
    c.live = shouldLive;
    c.OnLiveChanged(shouldLive);
}

void Engine::ActiveChanged(SceneObject& object) {
    // Nothing is told while a tree is being built; ResumeLifecycle goes over the finished tree
    // instead.
    if (lifecycleSuspended > 0) return;
    object.ForEachInTree([this](SceneObject& o) {
        for (std::size_t i = 0; i < o.components.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(o.components[i].get());
            if (b == nullptr) {
                ReconcileComponent(*o.components[i]);
                continue;
            }
            // Routines end for good when the object goes inactive, and before OnDisable is called.
            // Delayed calls are not touched and keep running.
            if (!o.ActiveInHierarchy()) StopRoutines(*b);
            Reconcile(*b);
        }
    });
}

void Engine::ResumeLifecycle(SceneObject& builtRoot) {
    // Builds can nest. An inner tree only records its root and returns below; the outermost one
    // brings the count to zero and wakes them all.
    builtRoots.emplace_back(&builtRoot);
    if (lifecycleSuspended > 0) --lifecycleSuspended;
    if (lifecycleSuspended > 0) return;
    auto wake = [this](SceneObject& o) {
        for (std::size_t i = 0; i < o.components.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(o.components[i].get());
            if (b == nullptr) {
                ReconcileComponent(*o.components[i]);
                continue;
            }
            // A tree built inside another may hang under it and be reached by both walks; the
            // awake test lets each behaviour through once.
            if (b->awake || b->beingDestroyed || !o.ActiveInHierarchy()) continue;
            b->awake = true;
            b->Awake();
            if (!b->queued && !b->beingDestroyed) {
                b->queued = true;
                starting.push_back(b);
            }
        }
    };
    // The outermost tree finished last, so it wakes first, then the trees its fields built. An Awake that
    // instantiates more wakes that copy itself, so the list is taken before anything wakes.
    std::vector<Ref<SceneObject>> roots;
    roots.swap(builtRoots);
    // If Q was built while P was under construction, the list is Q, P, and walking from the back
    // wakes P first.
    for (std::size_t i = roots.size(); i-- > 0;) {
        if (SceneObject* root = roots[i].Get()) root->ForEachInTree(wake, false);
    }
}

void Engine::SendApplicationPause(bool paused) {
    applicationPaused = paused;
    const std::size_t count = behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours[i];
        // Asks for awake, not live or started, so a disabled behaviour on an active object is told
        // too.
        if (b != nullptr && b->awake && !b->beingDestroyed && b->Owner().ActiveInHierarchy()) {
            b->OnApplicationPause(paused);
        }
    }
}

void Engine::SendApplicationQuit() {
    const std::size_t count = behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours[i];
        if (b != nullptr && b->awake && !b->beingDestroyed && b->Owner().ActiveInHierarchy()) b->OnApplicationQuit();
    }
}

// --- routines and delayed calls ---------------------------------------------------------------------------

RoutineHandle Engine::StartRoutine(Behaviour& owner, Routine routine) {
    // An empty routine is turned down silently; an inactive or dying owner is logged.
    if (!routine.IsValid()) return {};
    if (!owner.Owner().ActiveInHierarchy() || owner.beingDestroyed) {
        Log::Warning("[Routine] Not started: \"" + owner.Owner().Name() + "\" is inactive or being destroyed");
        return {};
    }
    // The handle carries an id and not an index, because compaction moves the slots.
    const std::uint32_t id = nextRoutineId++;
    const std::size_t index = routines.size();
    // Both owner fields start out equal. The first is cleared when the routine stops, the second
    // only when its frame is freed or given up by ReleaseRoutineFrames.
    routines.push_back(RoutineSlot{routine.Release(), &owner, &owner, id, false});
    ++owner.routineCount;
    ++owner.routineFrames;
    // Runs at once, inside this call, up to its first wait.
    Resume(routines[index].root);
    // Looked up again because the routine may have started others and made the list grow. The
    // index still holds, since CompactRoutines does nothing while a routine is running.
    RoutineSlot& slot = routines[index];
    // A routine that never waited is already over. Its handle is still returned, and
    // IsRoutineRunning answers false for it.
    if (!slot.stopped && slot.root.done()) {
        slot.stopped = true;
        if (slot.owner != nullptr) --slot.owner->routineCount;
        slot.owner = nullptr;
        routinesFinished = true;
    }
    return RoutineHandle{id};
}

void Engine::StopRoutine(Behaviour& owner, RoutineHandle handle) {
    if (!handle) return;
    for (auto& slot : routines) {
        // A handle works only through the behaviour that started the routine; through another one
        // it is ignored.
        if (slot.id == handle.id && slot.owner == &owner && !slot.stopped) {
            // Only marked, since the caller may be this very routine; CompactRoutines frees the
            // frame later.
            slot.stopped = true;
            slot.owner = nullptr;
            --owner.routineCount;
            routinesFinished = true;
            return;
        }
    }
}

void Engine::StopRoutines(Behaviour& owner) {
    if (owner.routineCount == 0) return;
    for (auto& slot : routines) {
        if (slot.owner == &owner && !slot.stopped) {
            slot.stopped = true;
            slot.owner = nullptr;
            routinesFinished = true;
        }
    }
    owner.routineCount = 0;
}

bool Engine::IsRoutineRunning(const Behaviour& owner, RoutineHandle handle) const {
    if (!handle) return false;
    for (const auto& slot : routines) {
        if (slot.id == handle.id) return slot.owner == &owner && !slot.stopped;
    }
    return false;
}

void Engine::AddDelayedCall(DelayedCall call) {
    // Cancelling and searching return early when this count is zero, so code that clears a call's
    // owner must also lower it.
    if (call.owner != nullptr) ++call.owner->invokeCount;
    delayedCalls.push_back(std::move(call));
}

// A null name stands for all calls of the owner. A name may match several calls, and each of them
// is cancelled.
void Engine::CancelDelayedCalls(Behaviour& owner, const std::string_view* name) {
    if (owner.invokeCount == 0) return;
    for (auto& call : delayedCalls) {
        if (call.owner != &owner || call.cancelled || (name != nullptr && call.name != *name)) continue;
        // Only marked, as this can run inside FireDelayedCalls, whose walk depends on the
        // positions.
        call.cancelled = true;
        call.owner = nullptr;
        --owner.invokeCount;
        delayedCallsCancelled = true;
    }
}

bool Engine::HasDelayedCall(const Behaviour& owner, const std::string_view* name) const {
    if (owner.invokeCount == 0) return false;
    return std::any_of(delayedCalls.begin(), delayedCalls.end(), [&](const DelayedCall& call) {
        return call.owner == &owner && !call.cancelled && (name == nullptr || call.name == *name);
    });
}

// Frees frames at once without looking at resuming, so it must not be called from inside a
// routine.
void Engine::DropAllRoutines() {
    for (auto& slot : routines) {
        if (slot.owner != nullptr) slot.owner->routineCount = 0;
        FreeFrame(slot);
    }
    routines.clear();
    routinesFinished = false;
}

std::size_t Engine::BehaviourCount() const {
    return static_cast<std::size_t>(std::count_if(behaviours.begin(), behaviours.end(), [](Behaviour* b) { return b != nullptr; }));
}

// Stopped slots that still wait for compaction are not counted.
std::size_t Engine::RoutineCount() const {
    return static_cast<std::size_t>(std::count_if(routines.begin(), routines.end(), [](const RoutineSlot& s) { return !s.stopped; }));
}

void Engine::ResetForTests() {
    // Routines and delayed calls go before the scenes, because dropping them writes to counters
    // inside their owners.
    DropAllRoutines();
    for (auto& call : delayedCalls) {
        if (call.owner != nullptr) call.owner->invokeCount = 0;
    }
    delayedCalls.clear();
    delayedCallsCancelled = false;
    destroyQueue.clear();
    starting.clear();
    startBatch.clear();
    // A build cut short would leave this above zero, and no later behaviour would wake.
    lifecycleSuspended = 0;
    builtRoots.clear();
    SceneManager::Instance().Clear();
    // Emptied after the scenes, so a ComponentRemoved during their teardown still finds its slot.
    behaviours.clear();
    behavioursHaveGaps = false;
    endOfFramePass = 0;
    quitRequested = false;
    applicationPaused = false;
    inFrame = false;
    phase = FramePhase::DESTROY;
    Time::ResetForTests();
    InputScript::Stop();
    TouchSynthesizer::Instance().Clear();
    Input::ResetForTests();
}

}  // namespace engine
