#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class Backend;
class Behaviour;
class Component;

// The steps of one frame, in the order they run (RunFrame is the one place that order is written).
enum class FramePhase {
    SCENE_LOADS,   // between frames: pause and resume arrive, then scene loads asked for build their objects
    INPUT,         // touches and keys sampled; asynchronous loads and network requests advanced
    START,         // new behaviours: OnEnable, then Start
    UPDATE,        // Update, in creation order
    ROUTINES,      // routines whose wait is over, in start order; then delayed calls
    LATE_UPDATE,   // LateUpdate, in creation order
    RENDER,        // drawing by camera, then OnPostRender
    END_OF_FRAME,  // routines waiting for the end of the frame
    DESTROY,       // destruction takes effect
};
const char* FramePhaseName(FramePhase phase);

// Drives the frame and keeps the lists it walks: behaviours in creation order, routines in start order,
// delayed calls, and the objects waiting to be destroyed. The lists are flat and reused, so a frame in steady
// state allocates nothing.
class Engine {
public:
    static Engine& Instance();
    ~Engine();

    // The backend the frame draws and times through (not owned). Without one, frames use a fixed 1/60 s.
    void SetBackend(Backend* backend) { this->backend = backend; }
    Backend* GetBackend() const { return backend; }

    void RunFrame();
    // Sees the start of each phase (tests trace the frame with it).
    void SetPhaseObserver(std::function<void(FramePhase)> observer) { phaseObserver = std::move(observer); }
    // Work polled once a frame in the input step, in the order added (loads, network). Returns an id for
    // RemoveFramePoll.
    int AddFramePoll(std::function<void()> poll);
    void RemoveFramePoll(int id);
    // Work run once a frame after the routines and delayed calls, before LateUpdate: the animators advance
    // here, so LateUpdate sees this frame's poses and the events fired. Returns an id for RemoveAnimationStep.
    int AddAnimationStep(std::function<void()> step);
    void RemoveAnimationStep(int id);

    // Pause and resume, and quit, arrive between frames: every awake behaviour hears them.
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();
    // Whether the last notice sent the application to the background.
    bool IsApplicationPaused() const { return applicationPaused; }
    // The game asked to quit; the loop ends after this frame.
    void RequestQuit() { quitRequested = true; }
    bool IsQuitRequested() const { return quitRequested; }

    // Deferred destruction of a scene object (with everything below it) or of one component.
    void Destroy(Object* object);

    // Every component of type T in the loaded scenes, depth-first through each scene's roots.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;

    std::uint64_t EndOfFramePass() const { return endOfFramePass; }
    FramePhase CurrentPhase() const { return phase; }
    bool InFrame() const { return inFrame; }
    std::size_t BehaviourCount() const;
    std::size_t RoutineCount() const;

    // Everything goes without callbacks: objects, scenes, routines, delayed calls; the clock, input and the
    // quit flag start over. Builders, frame polls and the backend stay.
    void ResetForTests();

private:
    friend class SceneObject;
    friend class Component;
    friend class Behaviour;
    friend class Template;
    friend class SceneManager;

    struct RoutineSlot {
        Routine::Handle root;
        Behaviour* owner = nullptr;       // while it runs
        Behaviour* frameOwner = nullptr;  // until its frame is freed: the frame may refer to the behaviour
        std::uint32_t id = 0;
        bool stopped = false;
    };
    struct DelayedCall {
        Behaviour* owner = nullptr;
        std::string name;
        std::function<void()> fn;
        double fireAt = 0.0;
        float repeatRate = 0.0f;
        int scheduledFrame = 0;
        bool cancelled = false;
    };
    struct FramePoll {
        int id;
        std::function<void()> poll;
    };

    Engine();
    void Enter(FramePhase next);

    // Lifecycle bookkeeping, called by objects and components.
    void ComponentAdded(Component& component);
    void ComponentRemoved(Component& component);
    // Brings a behaviour's callbacks in line with its object's state (activation, enabling).
    void Reconcile(Behaviour& behaviour);
    // The same for a plain component: OnLiveChanged when its active-and-enabled state flips.
    void ReconcileComponent(Component& component);
    void ActiveChanged(SceneObject& object);
    // Lifecycle pauses while a template builds its tree, so behaviours wake after the whole tree exists.
    void SuspendLifecycle() { ++lifecycleSuspended; }
    // Wakes the trees built while it was suspended once the outermost build is done (a component's fields
    // may instantiate another template somewhere else).
    void ResumeLifecycle(SceneObject& builtRoot);

    RoutineHandle StartRoutine(Behaviour& owner, Routine routine);
    void StopRoutine(Behaviour& owner, RoutineHandle handle);
    void StopRoutines(Behaviour& owner);
    bool IsRoutineRunning(const Behaviour& owner, RoutineHandle handle) const;
    void AddDelayedCall(DelayedCall call);
    void CancelDelayedCalls(Behaviour& owner, const std::string_view* name);
    bool HasDelayedCall(const Behaviour& owner, const std::string_view* name) const;

    // The phases.
    void SampleInput();
    void StartNewBehaviours();
    void UpdateBehaviours();
    void ResumeRoutines(bool endOfFrame);
    void FireDelayedCalls();
    void LateUpdateBehaviours();
    void Render();
    void ApplyDestruction();

    // Resumes the routine of a slot; with endWaiting, the routine that is waiting ends instead (its parent goes
    // on, or the whole routine stops when it is the outermost).
    void Advance(std::size_t slotIndex, bool endWaiting = false);
    void Resume(Routine::Handle handle);
    // Frees every routine frame of a behaviour that is about to be freed (a frame running right now is freed
    // when it stops), so no frame outlives what it refers to.
    void ReleaseRoutineFrames(Behaviour& owner);
    void FreeFrame(RoutineSlot& slot);
    void CompactRoutines();
    void DestroyObjectNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void DropAllRoutines();
    template <class T>
    static void CollectOfType(SceneObject& object, std::vector<T*>& out, bool includeInactive);

    Backend* backend = nullptr;
    std::function<void(FramePhase)> phaseObserver;
    std::vector<FramePoll> framePolls;
    std::vector<FramePoll> animationSteps;
    int nextPollId = 1;

    std::vector<Behaviour*> behaviours;    // creation order; null where one was destroyed
    bool behavioursHaveGaps = false;
    std::vector<Behaviour*> starting;      // waiting for their first OnEnable or their Start
    std::vector<Behaviour*> startBatch;    // the batch the start phase is working on (reused)
    std::vector<RoutineSlot> routines;     // start order
    std::vector<Routine::Handle> resuming; // routines running right now, outermost first
    bool routinesFinished = false;
    std::uint32_t nextRoutineId = 1;
    std::vector<DelayedCall> delayedCalls;
    bool delayedCallsCancelled = false;
    std::vector<Ref<Object>> destroyQueue;

    int lifecycleSuspended = 0;
    std::vector<Ref<SceneObject>> builtRoots;  // waiting for the lifecycle to resume
    std::uint64_t endOfFramePass = 0;
    FramePhase phase = FramePhase::DESTROY;
    bool inFrame = false;
    bool quitRequested = false;
    bool applicationPaused = false;
};

template <class T>
void Engine::CollectOfType(SceneObject& object, std::vector<T*>& out, bool includeInactive) {
    if (!includeInactive && !object.ActiveInHierarchy()) return;
    for (const auto& c : object.Components()) {
        if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) CollectOfType(*object.Child(i), out, includeInactive);
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    const SceneManager& scenes = SceneManager::Instance();
    for (std::size_t s = 0; s < scenes.SceneCount(); ++s) {
        const Scene& scene = *scenes.SceneAt(s);
        for (std::size_t r = 0; r < scene.RootCount(); ++r) CollectOfType(*scene.Root(r), out, includeInactive);
    }
    return out;
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

}  // namespace engine
