/*
 * Turns an object's sprite or fallback shape into one quad command when it is in view. ReadFields,
 * SetSprite and ShowMissing choose what is shown, the bounds methods give its local rectangle, and
 * Draw carries that rectangle through the object's transform and the camera to pixels. The sprite
 * pointer and missingPath together select the look: a null sprite uses the shape bounds, and a
 * non-empty missingPath forces the magenta colour.
 */
#include "engine/render/SpriteRenderer.h"

#include <nlohmann/json.hpp>

#include "engine/resources/MissingAsset.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/render/ColorMath.h"

namespace engine {

Vector2 SpriteRenderer::BoundsMin() const {
    if (!sprite) return shapeMin;
    // The pivot sits at the local origin. A sprite 200 texels wide at 100 per unit with pivotX
    // 0.25 spans x from -0.5 here to 1.5 in BoundsMax.
    return {-sprite->pivotX * sprite->WorldWidth(), -sprite->pivotY * sprite->WorldHeight()};
}

Vector2 SpriteRenderer::BoundsMax() const {
    if (!sprite) return shapeMax;
    return {(1.0f - sprite->pivotX) * sprite->WorldWidth(), (1.0f - sprite->pivotY) * sprite->WorldHeight()};
}

void SpriteRenderer::Draw(const CameraView& view, std::vector<DrawCommand>& out) const {
    const Vector2 lo = BoundsMin();
    const Vector2 hi = BoundsMax();
    const Matrix4x4 world = Owner().GetTransform().LocalToWorld();
    DrawCommand command;
    command.kind = DrawCommand::Kind::QUAD;
    // Corners run upper left, upper right, lower right, lower left, with local y up. They are
    // transformed one by one, so a rotated object gives a rotated quad.
    command.corners = {view.ToPixels(world.MultiplyPoint({lo.x, hi.y, 0})), view.ToPixels(world.MultiplyPoint({hi.x, hi.y, 0})),
                       view.ToPixels(world.MultiplyPoint({hi.x, lo.y, 0})), view.ToPixels(world.MultiplyPoint({lo.x, lo.y, 0}))};
    if (!view.Overlaps(command.Bounds())) return;
    Stamp(command, view);
    command.color = color;
    // The alpha stays the object's own, so a faded object gets a faded box.
    if (!missingPath.empty()) command.color = {MissingAsset::COLOR.r, MissingAsset::COLOR.g, MissingAsset::COLOR.b, color.a};
    command.flipX = flipX;
    command.flipY = flipY;
    if (sprite && sprite->texture) {
        const float tw = static_cast<float>(sprite->texture->Width());
        const float th = static_cast<float>(sprite->texture->Height());
        command.texture = sprite->texture;
        // Texels become fractions of the texture: x 64 and width 64 in a texture 256 wide give u
        // from 0.25 to 0.5.
        command.uv = {sprite->x / tw, sprite->y / th, (sprite->x + sprite->width) / tw, (sprite->y + sprite->height) / th};
    } else {
        command.shape = missingPath.empty() ? shape : Shape::RECT;
    }
    out.push_back(std::move(command));
}

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> value) {
    sprite = std::move(value);
    missingPath.clear();
}

void SpriteRenderer::ShowMissing(std::string_view what, std::string_view path) {
    sprite = nullptr;
    // Repeated calls for the path already shown stop here. After SetSprite has cleared it, the
    // same path reaches Report again, which does its own filtering.
    if (missingPath == path) return;
    missingPath = path;
    MissingAsset::Report(what, path);
}

void SpriteRenderer::ReadFields(const nlohmann::json& fields) {
    Renderer::ReadFields(fields);
    if (auto found = fields.find("sprite"); found != fields.end() && found->is_string() && !found->get<std::string>().empty()) {
        const std::string& path = found->get_ref<const std::string&>();
        sprite = Resources::Load<Sprite>(path);
        if (!sprite) ShowMissing("picture", path);
    }
    if (auto found = fields.find("color"); found != fields.end()) color = ColorFromJson(*found, color);
    flipX = fields.value("flipX", flipX);
    flipY = fields.value("flipY", flipY);
    const std::string shapeName = fields.value("shape", std::string());
    // An absent or unknown name leaves the current shape.
    if (shapeName == "Rect") shape = Shape::RECT;
    else if (shapeName == "Circle") shape = Shape::ELLIPSE;
    else if (shapeName == "Triangle") shape = Shape::TRIANGLE;
    if (auto found = fields.find("size"); found != fields.end() && found->is_array() && found->size() == 2) {
        const float w = (*found)[0].get<float>(), h = (*found)[1].get<float>();
        shapeMin = {-w * 0.5f, -h * 0.5f};
        shapeMax = {w * 0.5f, h * 0.5f};
    }
    // Read after size, so valid bounds win when the data has both; unlike size, they need not be
    // centred on the origin.
    if (auto found = fields.find("spriteBounds"); found != fields.end() && found->is_object()) {
        const auto& lo = (*found)["min"];
        const auto& hi = (*found)["max"];
        if (lo.is_array() && lo.size() == 2 && hi.is_array() && hi.size() == 2) {
            shapeMin = {lo[0].get<float>(), lo[1].get<float>()};
            shapeMax = {hi[0].get<float>(), hi[1].get<float>()};
        }
    }
}

}  // namespace engine
