#pragma once

#include "engine/backend/Backend.h"

namespace engine {

// No window and no audio device: every frame lasts exactly the same time (1/60 s unless set), so a headless
// run with a seed and a script is the same run every time. Input comes from the script and from tests.
class HeadlessBackend : public Backend {
public:
    static constexpr float DEFAULT_FRAME_TIME = 1.0f / 60.0f;

    explicit HeadlessBackend(float frameTime = DEFAULT_FRAME_TIME) : frameTime(frameTime) {}

    const char* Name() const override { return "headless"; }
    float BeginFrame() override;
    double Realtime() const override { return realtime; }
    void Render(Engine& engine) override;
    void UpdateAudio(float unscaledDelta) override;

    float FrameTime() const { return frameTime; }
    // Frame times below a microsecond or not finite are refused (false), since the clock must move.
    bool SetFrameTime(float seconds);
    int RenderedFrames() const { return renderedFrames; }

private:
    float frameTime;
    double realtime = 0.0;
    int renderedFrames = 0;
};

}  // namespace engine
