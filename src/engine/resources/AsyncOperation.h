#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Work that finishes at a later frame (a scene load, a release). Routines can co_await a shared_ptr to one;
// callbacks added after completion run at once.
class AsyncOperation {
public:
    using Callback = std::function<void(AsyncOperation&)>;

    bool IsDone() const { return done; }
    float Progress() const { return done ? 1.0f : progress; }
    void SetProgress(float value) { progress = value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value; }
    void OnCompleted(Callback callback);
    // Marks the operation done and runs its callbacks once; later calls do nothing.
    void Complete();

private:
    bool done = false;
    float progress = 0.0f;
    std::vector<Callback> callbacks;
};

}  // namespace engine
