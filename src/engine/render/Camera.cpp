/*
 * Maps between world, viewport and screen coordinates for an orthographic camera, and keeps the
 * list of cameras that the frame draws from. The conversions share View, which takes a fresh
 * snapshot of target, position and size on each call, so they follow changes to the fields at
 * once. Constructors and destructors maintain the list, while AllCameras and Main filter it by
 * enabled state when asked. ReadFields overlays JSON settings on the current values.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/math/StableSort.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Layers.h"
#include "engine/render/ColorMath.h"
#include "engine/render/RenderPipeline.h"

namespace engine {

// Truncates to whole pixels but never below 1, which keeps Aspect from dividing by zero. A
// rectWidth of 0.5 on a 1280-pixel target gives 640.
int Camera::PixelWidth() const {
    const int width = targetTexture ? targetTexture->Width() : RenderPipeline::Instance().ScreenWidth();
    return std::max(1, static_cast<int>(static_cast<float>(width) * rectWidth));
}

int Camera::PixelHeight() const {
    const int height = targetTexture ? targetTexture->Height() : RenderPipeline::Instance().ScreenHeight();
    return std::max(1, static_cast<int>(static_cast<float>(height) * rectHeight));
}

float Camera::Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight()); }

CameraView Camera::View() const {
    CameraView view;
    const float targetW = static_cast<float>(targetTexture ? targetTexture->Width() : RenderPipeline::Instance().ScreenWidth());
    const float targetH = static_cast<float>(targetTexture ? targetTexture->Height() : RenderPipeline::Instance().ScreenHeight());
    // For the viewport below, rectY 0 and rectHeight 0.5 on a 720-pixel target give a top edge at
    // 360: the lower half.
    view.target = targetTexture ? targetTexture->Id() : 0;
    // The rectangle counts from the bottom; pixels count from the top.
    view.viewport = {rectX * targetW, (1.0f - rectY - rectHeight) * targetH, rectWidth * targetW, rectHeight * targetH};
    const Vector3 position = Owner().GetTransform().Position();
    view.centerX = position.x;
    view.centerY = position.y;
    // The floor keeps a zero or negative size from making the box empty, as the point conversions
    // divide by its extents.
    view.halfHeight = std::max(orthographicSize, 1e-4f);
    // Height is fixed by the size and width follows the shape: size 5 at 1280 x 720 gives a half
    // width of about 8.89.
    view.halfWidth = view.halfHeight * Aspect();
    view.camera = Owner().SharedName();
    return view;
}

// The camera's own position maps to 0.5, 0.5. Results are not clamped, so a point outside the view
// falls below 0 or above 1.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const CameraView view = View();
    const Vector3 position = Owner().GetTransform().Position();
    return {(world.x - view.centerX + view.halfWidth) / (2.0f * view.halfWidth),
            (world.y - view.centerY + view.halfHeight) / (2.0f * view.halfHeight), world.z - position.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 viewport = WorldToViewportPoint(world);
    // Dividing the camera's pixels by its share recovers the full target: 640 / 0.5 = 1280. With
    // rectX also 0.5, a viewport x of 0.5 lands at 640 + 320 = 960.
    const float targetW = static_cast<float>(PixelWidth()) / rectWidth;
    const float targetH = static_cast<float>(PixelHeight()) / rectHeight;
    return {rectX * targetW + viewport.x * static_cast<float>(PixelWidth()),
            rectY * targetH + viewport.y * static_cast<float>(PixelHeight()), viewport.z};
}

// Undoes WorldToScreenPoint step by step, so both must change together. In the same half-width
// example, x 960 gives vx 0.5 and so centerX; z is added back to the camera's z.
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const CameraView view = View();
    const float targetW = static_cast<float>(PixelWidth()) / rectWidth;
    const float targetH = static_cast<float>(PixelHeight()) / rectHeight;
    const float vx = (screen.x - rectX * targetW) / static_cast<float>(PixelWidth());
    const float vy = (screen.y - rectY * targetH) / static_cast<float>(PixelHeight());
    const Vector3 position = Owner().GetTransform().Position();
    return {view.centerX - view.halfWidth + vx * 2.0f * view.halfWidth,
            view.centerY - view.halfHeight + vy * 2.0f * view.halfHeight, position.z + screen.z};
}

void Camera::Render() { RenderPipeline::Instance().RenderCamera(*this); }

namespace {

// Every camera component in existence, in creation order; few, so a plain vector.
std::vector<Camera*>& Existing() {
    // The pointers do not own their cameras; each one is valid because the destructor takes it
    // out.
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

Camera::Camera() { Existing().push_back(this); }

// Erasing keeps the order of the remaining cameras, which ties in depth are settled by.
Camera::~Camera() { std::erase(Existing(), this); }

const std::vector<Camera*>& Camera::AllCameras() {
    static std::vector<Camera*> cameras;
    cameras.clear();
    for (Camera* camera : Existing()) {
        if (camera->IsActiveAndEnabled()) cameras.push_back(camera);
    }
    // Only depth is compared, so cameras of equal depth depend on a stable sort to stay in
    // creation order.
    StableSortSmall(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

Camera* Camera::Main() {
    // Walks the cameras' own list, not AllCameras', so that asking for it while the frame walks the cameras
    // leaves that walk's list alone. The first by depth is the earliest made of the lowest depth.
    Camera* first = nullptr;
    Camera* named = nullptr;
    for (Camera* camera : Existing()) {
        if (!camera->IsActiveAndEnabled()) continue;
        if (first == nullptr || camera->depth < first->depth) first = camera;
        // The name outranks depth: a "MainCamera" at depth 5 is returned over another camera at
        // depth 0. Among several of that name, the lowest depth wins.
        if (camera->Owner().Name() == "MainCamera" && (named == nullptr || camera->depth < named->depth)) named = camera;
    }
    return named != nullptr ? named : first;
}

// Absent keys leave the fields as they are, so this can run over defaults or earlier settings. A
// size or depth that is present but not a number makes the JSON library throw.
void Camera::ReadFields(const nlohmann::json& fields) {
    orthographicSize = fields.value("orthographicSize", orthographicSize);
    depth = fields.value("depth", depth);
    if (auto found = fields.find("cullingMask"); found != fields.end()) {
        if (found->is_number_unsigned() || found->is_number_integer()) {
            // Going through a signed 64-bit value lets -1 wrap to all 32 bits set, the same as
            // EVERYTHING.
            cullingMask = static_cast<std::uint32_t>(found->get<std::int64_t>());
        } else if (found->is_array()) {
            // A list replaces the mask instead of adding to it, so an empty list leaves no layer
            // selected. Entries that are not strings are skipped.
            cullingMask = 0;
            for (const auto& name : *found) {
                if (name.is_string()) cullingMask |= Layers::Mask(Layers::Define(name.get<std::string>()));
            }
        }
    }
    // A missing or unrecognised string matches none of the cases and keeps the current mode.
    const std::string flags = fields.value("clearFlags", std::string());
    if (flags == "SolidColor") clearFlags = ClearFlags::SOLID_COLOR;
    else if (flags == "Depth") clearFlags = ClearFlags::DEPTH;
    else if (flags == "Nothing") clearFlags = ClearFlags::NOTHING;
    if (auto found = fields.find("backgroundColor"); found != fields.end()) {
        backgroundColor = ColorFromJson(*found, backgroundColor);
    }
    // An array of any other length is ignored as a whole. Negative sizes become 0, while x and y
    // are taken as given.
    if (auto found = fields.find("rect"); found != fields.end() && found->is_array() && found->size() == 4) {
        rectX = (*found)[0].get<float>();
        rectY = (*found)[1].get<float>();
        rectWidth = std::max(0.0f, (*found)[2].get<float>());
        rectHeight = std::max(0.0f, (*found)[3].get<float>());
    }
}

}  // namespace engine
