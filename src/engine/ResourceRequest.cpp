/*
 * Counts down frames, then runs the work once and tells the waiting callbacks.
 */
#include "engine/ResourceRequest.h"

namespace engine {

ResourceRequest::ResourceRequest(std::string path, std::type_index type, std::function<std::shared_ptr<void>()> work,
                                 int framesLeft)
    : path(std::move(path)), type(type), work(std::move(work)), framesLeft(framesLeft) {}

void ResourceRequest::OnCompleted(Callback callback) {
    if (!callback) return;
    if (done) {
        callback(*this);
        return;
    }
    callbacks.push_back(std::move(callback));
}

bool ResourceRequest::Advance() {
    if (done) return true;
    // With framesLeft at 2 the second call completes; with 1 or less, the first.
    if (--framesLeft > 0) return false;
    if (work) asset = work();
    work = nullptr;
    done = true;
    // Since done is already set, a callback added during this loop runs at once and leaves the
    // walked list alone.
    std::vector<Callback> waiting = std::move(callbacks);
    callbacks.clear();
    for (Callback& callback : waiting) callback(*this);
    return true;
}

}  // namespace engine
