/*
 * Turns the scene into one ordered list of draw commands per frame. RenderFrame moves in the work
 * queued in pending, draws each camera, then adds debug lines and the overlay drawers' output.
 * RenderCamera, Blit and CaptureScreen write to the same frame list during the render step and to
 * pending outside it, with InRenderStep deciding which. The renderer list, scratch commands and
 * sort items are members shared by the camera draws, so their storage is reused.
 */
#include "engine/render/RenderPipeline.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLines.h"
#include "engine/render/Renderer.h"

namespace engine {

RenderPipeline& RenderPipeline::Instance() {
    // Allocated once and never deleted, so it can still be reached while other statics are being
    // destroyed.
    static RenderPipeline* pipeline = new RenderPipeline();
    return *pipeline;
}

void RenderPipeline::ResetForTests() {
    RenderPipeline& pipeline = Instance();
    Screen::SetResolution(DEFAULT_WIDTH, DEFAULT_HEIGHT, Screen::FullScreen());
    pipeline.frame.Clear();
    pipeline.pending.Clear();
    pipeline.cameraEnds.clear();
    pipeline.rendering = false;
    DebugLines::ResetForTests();
}

void RenderPipeline::SetScreenSize(int width, int height) {
    if (width > 0 && height > 0) Screen::SetResolution(width, height, Screen::FullScreen());
}

// At least 1 even when the screen reports zero, because CaptureScreen divides by both sizes.
int RenderPipeline::ScreenWidth() const { return std::max(1, Screen::Width()); }
int RenderPipeline::ScreenHeight() const { return std::max(1, Screen::Height()); }

bool RenderPipeline::InRenderStep() const {
    // From the cameras' pass up to the end of the frame, extra drawing belongs to this frame's picture.
    const Engine& engine = Engine::Instance();
    // The flag covers a RenderFrame or RenderCamera call made while the engine is outside its own
    // frame phases.
    return rendering || (engine.InFrame() && (engine.CurrentPhase() == FramePhase::RENDER ||
                                              engine.CurrentPhase() == FramePhase::END_OF_FRAME));
}

void RenderPipeline::CollectRenderers() {
    const std::vector<const Renderer*>& live = Renderer::LiveRenderers();
    renderers.assign(live.begin(), live.end());
}

void RenderPipeline::DrawCamera(const Camera& camera, const CameraView& view, DrawList& into) {
    // The list is given the target as well as its id, which is all the commands carry.
    if (auto target = camera.TargetTexture()) into.AddTarget(target);
    // With other clear flags no clear is recorded, and the camera draws over what its target
    // already holds.
    if (camera.clearFlags == Camera::ClearFlags::SOLID_COLOR) {
        DrawCommand clear;
        clear.kind = DrawCommand::Kind::CLEAR;
        clear.target = view.target;
        clear.viewport = view.viewport;
        clear.camera = view.camera;
        clear.color = camera.backgroundColor;
        into.Add(std::move(clear));
    }

    // Gather what this camera may show, then sort: sorting layer, order, then farther (greater z) first;
    // the order of creation breaks ties, so equal keys always draw the same way.
    using Item = SortItem;
    std::vector<Item>& items = sortItems;
    items.clear();
    scratch.clear();
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        const Renderer& renderer = *renderers[i];
        if ((Layers::Mask(renderer.Owner().Layer()) & camera.cullingMask) == 0) continue;
        // Each renderer's commands form one run in scratch, from first for count entries. Only the
        // small items are sorted, so a run stays together and in the order its renderer wrote it.
        // A renderer that adds nothing gets no item.
        const std::size_t first = scratch.size();
        renderer.Draw(view, scratch);
        if (scratch.size() == first) continue;
        const float z = renderer.Owner().GetTransform().Position().z;
        items.push_back({renderer.SortingLayerIndex(), renderer.SortingOrder(), z, renderer.CreationSequence(), first,
                         scratch.size() - first});
    }
    // Within one layer and order, a renderer at z 5 comes before one at z 2, which is then painted
    // over it. Creation sequences differ between renderers, so the result does not hang on
    // std::sort, which may swap equal items.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.sequence < b.sequence;
    });
    for (const Item& item : items) {
        // The commands are moved out, so scratch holds only leftovers until the next camera clears
        // it.
        for (std::size_t k = 0; k < item.count; ++k) into.Add(std::move(scratch[item.first + k]));
    }
}

void RenderPipeline::RenderFrame() {
    // Set before anything is drawn, so that a Blit or RenderCamera called from inside this
    // function lands in this frame and not in pending.
    rendering = true;
    frame.Clear();
    cameraEnds.clear();
    // Captures asked for before the render step come first, so their textures are ready when used.
    for (DrawCommand& command : pending.Commands()) frame.Add(std::move(command));
    for (const auto& target : pending.Targets()) frame.AddTarget(target);
    // The commands were moved from, so the list must be emptied before new work is queued in it.
    pending.Clear();

    CollectRenderers();
    for (Camera* camera : Camera::AllCameras()) {
        DrawCamera(*camera, camera->View(), frame);
        // Marks where Blit may insert a pass for this camera. With nothing pending, cameras adding
        // 10 and 4 commands leave the marks 10 and 14.
        cameraEnds.emplace_back(camera, frame.Size());
    }
    // Debug lines over the whole scene, under the interface, through the camera the scene is seen by; without
    // one they are dropped rather than left to pile up.
    if (const Camera* main = DebugLines::PendingCount() > 0 ? Camera::Main() : nullptr) DebugLines::Flush(main->View(), frame);
    DebugLines::Clear();
    for (std::size_t i = 0; i < drawers.size(); ++i) {
        // A drawer registered with an empty function is skipped, as calling it would throw.
        if (drawers[i].draw) drawers[i].draw(frame);
    }
    rendering = false;
}

void RenderPipeline::RenderCamera(const Camera& camera) {
    // Read before the flag is set below, because the flag alone makes InRenderStep true.
    const bool inStep = InRenderStep();
    DrawList& into = inStep ? frame : pending;
    const bool wasRendering = rendering;
    rendering = true;
    // Outside the step the live list is copied afresh; inside it the copy made by RenderFrame
    // serves again.
    if (!inStep || renderers.empty()) CollectRenderers();
    DrawCamera(camera, camera.View(), into);
    // Restored rather than cleared, so a call nested in RenderFrame does not end the render step
    // early.
    rendering = wasRendering;
}

void RenderPipeline::Blit(std::shared_ptr<const Texture> source, const Material* material, const Camera* after,
                          std::shared_ptr<RenderTexture> dest) {
    // Without a source nothing is recorded, and dest is not added as a target either.
    if (!source) return;
    DrawCommand pass;
    pass.kind = DrawCommand::Kind::BLIT;
    const float w = static_cast<float>(dest ? dest->Width() : ScreenWidth());
    const float h = static_cast<float>(dest ? dest->Height() : ScreenHeight());
    // Target 0 stands for the screen.
    pass.target = dest ? dest->Id() : 0;
    pass.viewport = {0, 0, w, h};
    pass.corners = {DrawPoint{0, 0}, DrawPoint{w, 0}, DrawPoint{w, h}, DrawPoint{0, h}};
    pass.texture = std::move(source);
    static const ObjectName blit("Blit");
    pass.object = blit;
    if (material) pass.material = *material;
    DrawList& into = InRenderStep() ? frame : pending;
    if (dest) into.AddTarget(dest);
    // The marks are positions in frame, so they mean nothing for pending. A pass that goes there,
    // names no camera, or names one not drawn this frame is appended at the end.
    auto end = after != nullptr && &into == &frame
                   ? std::find_if(cameraEnds.begin(), cameraEnds.end(), [after](const auto& e) { return e.first == after; })
                   : cameraEnds.end();
    if (end == cameraEnds.end()) {
        into.Add(std::move(pass));
        return;
    }
    const std::size_t at = end->second;
    if (after != nullptr) pass.camera = after->Owner().SharedName();
    auto& commands = frame.Commands();
    commands.insert(commands.begin() + static_cast<std::ptrdiff_t>(at), std::move(pass));
    // Marks at or behind the insertion point move along with the commands. With marks 10 and 14, a
    // pass after the first camera goes in at 10 and leaves 11 and 15, so a second pass for that
    // camera follows the first.
    for (auto& [camera, index] : cameraEnds) {
        if (index >= at) ++index;
    }
}

// Ids count up from 1 and are not handed out again after a removal, so removing an old id cannot
// hit a newer drawer.
int RenderPipeline::AddOverlayDrawer(OverlayDrawer drawer) {
    const int id = nextDrawerId++;
    drawers.push_back({id, std::move(drawer)});
    return id;
}

void RenderPipeline::RemoveOverlayDrawer(int id) {
    std::erase_if(drawers, [id](const Drawer& d) { return d.id == id; });
}

// Only camera drawing is captured, without overlay drawers or debug lines. A width or height of
// zero or less gives null.
std::shared_ptr<RenderTexture> RenderPipeline::CaptureScreen(int width, int height) {
    std::shared_ptr<RenderTexture> texture = RenderTexture::GetTemporary(width, height);
    if (!texture) return nullptr;
    const bool inStep = InRenderStep();
    DrawList& into = inStep ? frame : pending;
    into.AddTarget(texture);
    CollectRenderers();
    // The cameras that draw on the screen, redirected into the texture at its size.
    for (Camera* camera : Camera::AllCameras()) {
        // A camera with its own target texture does not show on the screen, so it is left out.
        if (camera->TargetTexture()) continue;
        CameraView view = camera->View();
        const float sx = static_cast<float>(width) / static_cast<float>(ScreenWidth());
        const float sy = static_cast<float>(height) / static_cast<float>(ScreenHeight());
        view.target = texture->Id();
        // The viewport is scaled from screen to texture. Capturing a 1280x720 screen at 640x360
        // halves it, so a right half starting at x 640 and 640 wide becomes x 320, width 320.
        view.viewport = {view.viewport.x * sx, view.viewport.y * sy, view.viewport.width * sx, view.viewport.height * sy};
        DrawCamera(*camera, view, into);
    }
    return texture;
}

}  // namespace engine
