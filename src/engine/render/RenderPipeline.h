#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/CameraView.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class Camera;
class Renderer;

// Builds each frame's DrawList: cameras by depth, each clearing its viewport and drawing the renderers its
// culling mask lets through, sorted; then the overlay drawers (screen-space UI); then the passes that
// OnPostRender hooks add after a camera. Both backends take the same list: the headless one keeps it for
// tests, the window one draws it when the frame is presented.
class RenderPipeline {
public:
    static constexpr int DEFAULT_WIDTH = 1280;
    static constexpr int DEFAULT_HEIGHT = 720;

    static RenderPipeline& Instance();
    // Empty lists and the default screen size. Overlay drawers stay: they belong to whoever added them.
    static void ResetForTests();

    // The screen is the engine's Screen: the size the game renders at.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const;
    int ScreenHeight() const;

    // The frame step of a backend: the list is rebuilt from the scene.
    void RenderFrame();
    // The list of the current (or last) frame.
    const DrawList& Frame() const { return frame; }
    DrawList& Frame() { return frame; }

    // Draws one camera. During the frame's render step the commands join the frame's list; at any other
    // time (a capture asked for in Update) they are kept and drawn first in the next list, so a render
    // texture holds its picture before anything uses it.
    void RenderCamera(const Camera& camera);

    // A full-screen pass: source drawn over the whole of dest (none: the screen) through the material.
    // With a camera, the pass comes right after that camera's drawing, so later cameras draw over it.
    void Blit(std::shared_ptr<const Texture> source, const Material* material, const Camera* after = nullptr,
              std::shared_ptr<RenderTexture> dest = nullptr);

    // Screen-space drawers (UI canvases): called in order after the cameras each frame.
    using OverlayDrawer = std::function<void(DrawList&)>;
    int AddOverlayDrawer(OverlayDrawer drawer);
    void RemoveOverlayDrawer(int id);

    // Everything the cameras show now, drawn into a temporary render texture of the given size (a frozen
    // screen). Release it with RenderTexture::ReleaseTemporary.
    std::shared_ptr<RenderTexture> CaptureScreen(int width, int height);

private:
    struct Drawer {
        int id;
        OverlayDrawer draw;
    };
    RenderPipeline() = default;
    bool InRenderStep() const;
    void DrawCamera(const Camera& camera, const CameraView& view, DrawList& into);
    void CollectRenderers();

    DrawList frame;
    DrawList pending;
    std::vector<Drawer> drawers;
    int nextDrawerId = 1;
    // Index after each camera's commands this frame: a few cameras, so a list kept from frame to frame.
    std::vector<std::pair<const Camera*, std::size_t>> cameraEnds;
    std::vector<const Renderer*> renderers;  // reused
    std::vector<DrawCommand> scratch;        // reused
    // One camera's renderers as they sort: sorting layer, order, depth, then creation.
    struct SortItem {
        int layer;
        int order;
        float depth;
        std::uint64_t sequence;
        std::size_t first;
        std::size_t count;
    };
    std::vector<SortItem> sortItems;  // reused
    bool rendering = false;
};

}  // namespace engine
