#pragma once

#include "engine/scene/ComponentRegistry.h"
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/render/CameraView.h"
#include "engine/render/RenderTexture.h"

namespace engine {

// An orthographic camera: it draws the renderers whose object's layer is in its culling mask, sorted by
// sorting layer, order and depth, into the screen or a render texture. Cameras draw by depth, lowest first.
class Camera : public Behaviour {
public:
    enum class ClearFlags { SOLID_COLOR, DEPTH, NOTHING };
    static constexpr std::uint32_t EVERYTHING = 0xFFFFFFFFu;

    float orthographicSize = 5.0f;  // half the view's height in world units
    float depth = 0.0f;
    std::uint32_t cullingMask = EVERYTHING;
    ClearFlags clearFlags = ClearFlags::SOLID_COLOR;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // The part of the target it draws into, 0..1 (x, y from the bottom-left corner, as screens count).
    float rectX = 0.0f, rectY = 0.0f, rectWidth = 1.0f, rectHeight = 1.0f;

    std::shared_ptr<RenderTexture> TargetTexture() const { return targetTexture; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { targetTexture = std::move(texture); }

    // Pixels of its target.
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;
    CameraView View() const;

    // Screen points are pixels with y up from the bottom-left corner, z the distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // 0..1 across the camera's rectangle.
    Vector3 WorldToViewportPoint(Vector3 world) const;

    // Draws this camera now, outside the frame's own pass (a capture into a render texture).
    void Render();

    Camera();
    ~Camera() override;

    // Every enabled camera on an active object, by depth (then creation order). Drawn every frame, so it
    // reads a list the cameras keep of themselves rather than searching the scene, into a list kept between calls
    // (no allocation a frame); the list holds until the next call.
    static const std::vector<Camera*>& AllCameras();
    // The enabled camera on the object named "MainCamera", else the first by depth.
    static Camera* Main();

    // Fields: "orthographicSize", "depth", "cullingMask" (a list of layer names or a number),
    // "clearFlags" ("SolidColor", "Depth", "Nothing"), "backgroundColor", "rect" [x, y, w, h].
    void ReadFields(const nlohmann::json& fields) override;

private:
    std::shared_ptr<RenderTexture> targetTexture;
};

REGISTER_COMPONENT(Camera);

}  // namespace engine
