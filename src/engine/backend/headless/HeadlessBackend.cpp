#include "engine/backend/headless/HeadlessBackend.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/render/RenderPipeline.h"

namespace engine {

float HeadlessBackend::BeginFrame() {
    realtime += frameTime;
    return frameTime;
}

void HeadlessBackend::Render(Engine& engine) {
    (void)engine;
    // The picture is the draw list; tests read it from the pipeline.
    RenderPipeline::Instance().RenderFrame();
    ++renderedFrames;
}

void HeadlessBackend::UpdateAudio(float unscaledDelta) { AudioSystem::Instance().Advance(unscaledDelta); }

bool HeadlessBackend::SetFrameTime(float seconds) {
    if (!std::isfinite(seconds) || seconds < 1e-6f) return false;
    frameTime = seconds;
    return true;
}

}  // namespace engine
