// Frames of 2,000 sprites and 200 texts: building the draw list headless, drawing it in memory with the
// software renderer, and through a window (needs a display: run under
//   xvfb-run -s "-screen 0 1280x720x24" build/bench/bench/render_frame/bench_render_frame
// or the window case reports that it was skipped). Each case reports frames per second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/OffscreenPicture.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"

namespace {

using namespace engine;

constexpr int SPRITES = 2000;
constexpr int TEXTS = 200;

// A camera, 2,000 sprites (half textured from four pictures, half solid shapes) spread over the view on
// ten sorting orders, and 200 labels of changing numbers.
void BuildScene() {
    // The engine is a singleton that outlives a benchmark, so each case starts by clearing what
    // the one before left in it.
    Engine::Instance().ResetForTests();
    SceneObject* cameraObject = SceneObject::Create("MainCamera");
    cameraObject->GetTransform().SetLocalPosition({0, 0, -10});
    cameraObject->AddComponent<Camera>();
    std::shared_ptr<Sprite> pictures[4];
    for (int i = 0; i < 4; ++i) {
        pictures[i] = Sprite::Create(Texture::Solid(64, 64, {0.2f * i, 0.5f, 1.0f - 0.2f * i, 1.0f}), 64.0f);
    }
    for (int i = 0; i < SPRITES; ++i) {
        SceneObject* object = SceneObject::Create("Sprite");
        // Lays a grid of 50 columns by 40 rows: sprite 1999 is in column 49 and row 39, at about x
        // 8.65 and y 4.47.
        object->GetTransform().SetLocalPosition({-8.5f + static_cast<float>(i % 50) * 0.35f,
                                                 -4.5f + static_cast<float>(i / 50) * 0.23f, static_cast<float>(i % 7)});
        object->GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
        auto* renderer = object->AddComponent<SpriteRenderer>();
        if (i % 2 == 0) renderer->SetSprite(pictures[i % 4]);
        renderer->shape = i % 3 == 0 ? SpriteRenderer::Shape::ELLIPSE : SpriteRenderer::Shape::RECT;
        renderer->color = {1.0f, 1.0f - static_cast<float>(i % 10) * 0.05f, 1.0f, 0.9f};
        // The order shares its remainder with the tint and its parity with the picture choice, so
        // each order holds 200 sprites of one tint, textured on even orders and solid on odd ones.
        renderer->SetSortingOrder(i % 10);
    }
    for (int i = 0; i < TEXTS; ++i) {
        SceneObject* object = SceneObject::Create("Text");
        object->GetTransform().SetLocalPosition({-8.0f + static_cast<float>(i % 20) * 0.85f, -4.0f + static_cast<float>(i / 20) * 0.9f, 0});
        auto* text = object->AddComponent<TextRenderer>();
        text->text = std::to_string(i * 37);
        text->characterSize = 0.3f;
        // Above the sprites' highest order, 9, so the labels sort after all of them.
        text->SetSortingOrder(20);
    }
}

// Call it after the timed loop, when the iteration count is final. The library divides the count
// by the measured time, so 600 iterations in 2 s give 300.
void ReportFrames(benchmark::State& state) {
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_HeadlessFrame(benchmark::State& state) {
    HeadlessBackend backend;
    Engine::Instance().SetBackend(&backend);
    BuildScene();
    // One frame outside the loop keeps the first frame's one-time work out of the timing.
    Engine::Instance().RunFrame();
    for (auto _ : state) {
        Engine::Instance().RunFrame();
        benchmark::DoNotOptimize(RenderPipeline::Instance().Frame().Size());
    }
    ReportFrames(state);
    // The engine holds a plain pointer to the local backend, so it is detached before the function
    // returns; the scene is cleared first, while the backend is still set.
    Engine::Instance().ResetForTests();
    Engine::Instance().SetBackend(nullptr);
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMillisecond);

void BM_SoftwareDrawOfTheList(benchmark::State& state) {
    HeadlessBackend backend;
    Engine::Instance().SetBackend(&backend);
    BuildScene();
    // Fills the frame's draw list once. The loop never runs the engine again, so each iteration
    // draws the same list and times only the drawing, including making and releasing the picture.
    Engine::Instance().RunFrame();
    for (auto _ : state) {
        auto picture = OffscreenPicture::Draw(RenderPipeline::Instance().Frame(), 1280, 720);
        benchmark::DoNotOptimize(picture.get());
    }
    ReportFrames(state);
    Engine::Instance().ResetForTests();
    Engine::Instance().SetBackend(nullptr);
}
BENCHMARK(BM_SoftwareDrawOfTheList)->Unit(benchmark::kMillisecond);

void BM_WindowFrame(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        // Both skips return before the engine is given a backend or a scene, so they have nothing
        // to undo.
        state.SkipWithError("no DISPLAY: run under xvfb-run to measure the window");
        return;
    }
    SdlBackend::Options options;
    options.followDevice = false;
    // Waiting for the display's refresh would make the figure show the monitor's pace instead of
    // the frame's work.
    options.vsync = false;
    options.targetFrameRate = 0;
    options.audio = false;
    auto window = SdlBackend::Create(options);
    if (!window) {
        state.SkipWithError("no window could be opened");
        return;
    }
    Engine::Instance().SetBackend(window.get());
    BuildScene();
    Engine::Instance().RunFrame();
    for (auto _ : state) Engine::Instance().RunFrame();
    state.SetLabel(window->RendererName());
    ReportFrames(state);
    Engine::Instance().ResetForTests();
    // The local window owns the backend and is destroyed on return, so the engine must let go of
    // it here.
    Engine::Instance().SetBackend(nullptr);
}
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
