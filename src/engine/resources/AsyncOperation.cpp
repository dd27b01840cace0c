/*
 * Queues callbacks until Complete runs them in the order they were added.
 */
#include "engine/resources/AsyncOperation.h"

namespace engine {

void AsyncOperation::OnCompleted(Callback callback) {
    if (!callback) return;
    if (done) {
        callback(*this);
        return;
    }
    callbacks.push_back(std::move(callback));
}

void AsyncOperation::Complete() {
    if (done) return;
    // Set before the callbacks run, so a callback that calls OnCompleted gets an immediate call
    // and a nested Complete returns early.
    done = true;
    progress = 1.0f;
    auto pending = std::move(callbacks);
    callbacks.clear();
    for (auto& callback : pending) callback(*this);
}

}  // namespace engine
