#pragma once

#include "engine/scene/ComponentRegistry.h"
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// Draws a sprite, or, when the data names no picture, a solid shape of the template's size and colour, so every
// object shows without art. A picture (or a clip) that is named but cannot be loaded shows as a magenta box of
// that size instead, so the broken asset is seen rather than mistaken for intended flat art.
class SpriteRenderer : public Renderer {
public:
    using Shape = DrawCommand::Shape;

    std::shared_ptr<Sprite> GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> value);
    // Draws the magenta box for an asset of this object that failed to load (until the next SetSprite); the
    // path is logged once.
    void ShowMissing(std::string_view what, std::string_view path);
    // The asset shown as missing; empty while the object draws normally.
    const std::string& MissingPath() const { return missingPath; }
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
    std::string missingPath;
};

REGISTER_COMPONENT(SpriteRenderer);

}  // namespace engine
