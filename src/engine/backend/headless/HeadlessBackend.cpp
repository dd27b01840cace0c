#include "engine/backend/headless/HeadlessBackend.h"

#include <cmath>

namespace engine {

float HeadlessBackend::BeginFrame() {
    realtime += frameTime;
    return frameTime;
}

void HeadlessBackend::Render(Engine& engine) {
    (void)engine;
    ++renderedFrames;
}

bool HeadlessBackend::SetFrameTime(float seconds) {
    if (!std::isfinite(seconds) || seconds < 1e-6f) return false;
    frameTime = seconds;
    return true;
}

}  // namespace engine
