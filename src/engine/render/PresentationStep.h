#pragma once

namespace engine {

// The per-frame work of animation and effects, run by the engine after the routines and before LateUpdate:
// animators advance and fire their events, then particle systems step. Registered with the engine the first
// time an animator or particle system is made.
class PresentationStep {
public:
    static void Ensure();
    static void Run();
};

}  // namespace engine
