/*
 * Delays a load by counting Advance calls, then runs it and completes.
 */
#include "engine/resources/ResourceRequest.h"

namespace engine {

ResourceRequest::ResourceRequest(std::string path, std::type_index type, std::function<std::shared_ptr<void>()> work,
                                 int framesLeft)
    : path(std::move(path)), type(type), work(std::move(work)), framesLeft(framesLeft) {}

bool ResourceRequest::Advance() {
    if (IsDone()) return true;
    // With framesLeft 3 the work runs on the third call; with 1 or less, on the first.
    if (--framesLeft > 0) return false;
    // The asset is stored before Complete, so the callbacks can already use it.
    if (work) asset = work();
    work = nullptr;
    Complete();
    return true;
}

}  // namespace engine
