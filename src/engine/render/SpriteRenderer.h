#pragma once

#include "engine/scene/ComponentRegistry.h"
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// Draws a sprite, or, when the data names no picture (or the picture is not there), a solid shape of the
// template's size and colour, so every object shows without art.
class SpriteRenderer : public Renderer {
public:
    using Shape = DrawCommand::Shape;

    std::shared_ptr<Sprite> GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> value) { sprite = std::move(value); }
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    // The solid shape, in local units around the object's origin.
    Shape shape = Shape::RECT;
    Vector2 shapeMin{-0.5f, -0.5f};
    Vector2 shapeMax{0.5f, 0.5f};

    // Local bounds of what it draws.
    Vector2 BoundsMin() const;
    Vector2 BoundsMax() const;

    void Draw(const CameraView& view, std::vector<DrawCommand>& out) const override;
    // Fields: "sprite" (resource path), "color", "flipX", "flipY", "shape" ("Rect", "Circle", "Triangle"),
    // "size" [w, h] or "spriteBounds" {"min", "max"}, plus the renderer's.
    void ReadFields(const nlohmann::json& fields) override;

private:
    std::shared_ptr<Sprite> sprite;
};

REGISTER_COMPONENT(SpriteRenderer);

}  // namespace engine
