/*
 * Turns a sprite or a bare texture into at most one quad command for each draw, starting from the
 * clip, corners and tint that Graphic supplies. Image picks the sprite's part of its texture, may
 * shrink the quad to keep the picture's proportions and may cut it to a partial fill, while
 * RawImage maps its own rectangle. When fields are read the sprite comes first, since both the
 * missing-picture marker and the native size depend on it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/resources/MissingAsset.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// Sprites count 100 pixels a unit on a canvas, so a sprite made for any density shows at its drawn size.
constexpr float REFERENCE_PIXELS_PER_UNIT = 100.0f;

}  // namespace

void Image::SetFillAmount(float value) { fillAmount = std::clamp(value, 0.0f, 1.0f); }

// Both anchors are brought to one point so that sizeDelta alone is the size. A sprite 200 pixels
// wide at 200 pixels per unit gets k = 0.5 and a box 100 wide. Without a sprite or a positive
// density the box stays as it is.
void Image::SetNativeSize() {
    if (!sprite || sprite->pixelsPerUnit <= 0.0f) return;
    RectTransform& box = EnsureRect();
    const float k = REFERENCE_PIXELS_PER_UNIT / sprite->pixelsPerUnit;
    box.anchorMax = box.anchorMin;
    box.sizeDelta = {sprite->width * k, sprite->height * k};
}

void Image::Draw(const UIWalkState& state, std::vector<DrawCommand>& out) const {
    if (type == Type::FILLED && fillAmount <= 0.0f) return;
    DrawCommand command = Stamp(state);
    command.kind = DrawCommand::Kind::QUAD;
    command.corners = ScreenCorners(state);
    command.color = DrawnColor(state);
    // The marker colour replaces red, green and blue but keeps the computed alpha, so a missing
    // picture still fades with its canvas group. A sprite set later from code takes precedence
    // over the marker.
    if (!sprite && !missingPath.empty()) {
        command.color = {MissingAsset::COLOR.r, MissingAsset::COLOR.g, MissingAsset::COLOR.b, command.color.a};
    }
    // Without a texture the command keeps its default texture and coordinates, and the quad shows
    // as a plain colour.
    if (sprite && sprite->texture) {
        command.texture = sprite->texture;
        const float w = static_cast<float>(sprite->texture->Width());
        const float h = static_cast<float>(sprite->texture->Height());
        if (w > 0 && h > 0) {
            // Sprite pixels become fractions of the whole texture: x 64 and width 32 in a texture
            // 256 wide give 0.25 to 0.375.
            command.uv = {sprite->x / w, sprite->y / h, (sprite->x + sprite->width) / w, (sprite->y + sprite->height) / h};
        }
        // A filled image keeps the full box even with preserveAspect set. The height check guards
        // the division for the aspect.
        if (preserveAspect && sprite->height > 0 && type == Type::SIMPLE) {
            // Shrink the longer side of the box around its centre so the picture keeps its proportions.
            const float aspect = sprite->width / sprite->height;
            auto& c = command.corners;
            const float boxW = c[1].x - c[0].x, boxH = c[3].y - c[0].y;
            if (boxW > 0 && boxH > 0) {
                float drawW = boxW, drawH = boxH;
                // With a square sprite (aspect 1), a 200 by 100 box is wider than the picture, so
                // the width drops to 100; a 100 by 200 box keeps its width and the height drops to
                // 100.
                if (boxW / boxH > aspect) drawW = boxH * aspect; else drawH = boxW / aspect;
                const float cx = c[0].x + boxW * 0.5f, cy = c[0].y + boxH * 0.5f;
                c = {DrawPoint{cx - drawW / 2, cy - drawH / 2}, DrawPoint{cx + drawW / 2, cy - drawH / 2},
                     DrawPoint{cx + drawW / 2, cy + drawH / 2}, DrawPoint{cx - drawW / 2, cy + drawH / 2}};
            }
        }
    }
    // A full image leaves the command's fill settings at their defaults, and an empty one has
    // already returned above.
    if (type == Type::FILLED && fillAmount < 1.0f) {
        command.fillAmount = fillAmount;
        switch (fillMethod) {
            case FillMethod::HORIZONTAL: command.fill = DrawCommand::Fill::HORIZONTAL; break;
            case FillMethod::VERTICAL: command.fill = DrawCommand::Fill::VERTICAL; break;
            case FillMethod::RADIAL_360: command.fill = DrawCommand::Fill::RADIAL; break;
        }
    }
    out.push_back(std::move(command));
}

void Image::ReadFields(const nlohmann::json& fields) {
    Graphic::ReadFields(fields);
    if (auto found = fields.find("sprite"); found != fields.end() && found->is_string()) {
        const std::string path = found->get<std::string>();
        sprite = Resources::Load<Sprite>(path);
        missingPath.clear();
        // An empty path means no picture is wanted, so it is neither reported nor marked. The old
        // missing path is cleared first, or a reload that succeeds would leave it behind.
        if (!sprite && !path.empty()) {
            missingPath = path;
            MissingAsset::Report("picture", path);
        }
    }
    // "type" of a component entry names the component itself, so a template gives the image's kind as
    // "imageType"; "type" still counts for entries made in code.
    const std::string typeName = fields.value("imageType", fields.value("type", std::string()));
    // An unknown or absent name matches none of these tests and leaves the present value; the fill
    // method below works the same way.
    if (typeName == "Filled") type = Type::FILLED;
    if (typeName == "Simple") type = Type::SIMPLE;
    const std::string method = fields.value("fillMethod", std::string());
    if (method == "Horizontal") fillMethod = FillMethod::HORIZONTAL;
    if (method == "Vertical") fillMethod = FillMethod::VERTICAL;
    if (method == "Radial360") fillMethod = FillMethod::RADIAL_360;
    SetFillAmount(fields.value("fillAmount", fillAmount));
    preserveAspect = fields.value("preserveAspect", preserveAspect);
    // Runs after the sprite is loaded because it takes the size from it, replacing the box's
    // anchors and size.
    if (fields.value("nativeSize", false)) SetNativeSize();
}

// Turning v over also swaps which edge comes first: a uvRect of 0, 0, 1, 0.25, the bottom quarter,
// becomes v from 0.75 to 1.
void RawImage::Draw(const UIWalkState& state, std::vector<DrawCommand>& out) const {
    DrawCommand command = Stamp(state);
    command.kind = DrawCommand::Kind::QUAD;
    command.corners = ScreenCorners(state);
    command.color = DrawnColor(state);
    command.texture = texture;
    // The rectangle counts v from the bottom; the draw list counts it from the top.
    command.uv = {uvRect.x, 1.0f - (uvRect.y + uvRect.height), uvRect.x + uvRect.width, 1.0f - uvRect.y};
    out.push_back(std::move(command));
}

void RawImage::ReadFields(const nlohmann::json& fields) {
    Graphic::ReadFields(fields);
    if (auto found = fields.find("texture"); found != fields.end() && found->is_string()) {
        texture = Resources::Load<Texture>(found->get<std::string>());
    }
    // A list of any other length is ignored and the present rectangle stays.
    if (auto found = fields.find("uvRect"); found != fields.end() && found->is_array() && found->size() == 4) {
        uvRect = {(*found)[0].get<float>(), (*found)[1].get<float>(), (*found)[2].get<float>(), (*found)[3].get<float>()};
    }
}

}  // namespace engine
