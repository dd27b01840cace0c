#pragma once

#include <memory>
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A sprite (or a plain colour when it has none) stretched over its box. A filled image shows only part of
// itself, cut horizontally, vertically or as a clockwise sweep from the top, for bars and timers.
class Image : public Graphic {
public:
    enum class Type { SIMPLE, FILLED };
    enum class FillMethod { HORIZONTAL, VERTICAL, RADIAL_360 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::SIMPLE;
    FillMethod fillMethod = FillMethod::HORIZONTAL;
    bool preserveAspect = false;

    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float value);
    // Sizes the box to the sprite's pixels at the canvas's reference density (100 pixels a unit).
    void SetNativeSize();

    void Draw(const UIWalkState& state, std::vector<DrawCommand>& out) const override;
    // Graphic fields, and "sprite" (resource path), "imageType" ("Simple", "Filled"), "fillMethod" ("Horizontal",
    // "Vertical", "Radial360"), "fillAmount", "preserveAspect", "nativeSize" (true: size from the sprite).
    void ReadFields(const nlohmann::json& fields) override;

private:
    float fillAmount = 1.0f;
    // The picture the data names when it could not be loaded: drawn as a magenta box while no sprite is set.
    std::string missingPath;
};

REGISTER_COMPONENT(Image);

// A texture drawn over the box through a rectangle of its coordinates (0..1, origin at the bottom-left),
// for pictures that are not sprites: downloaded images, render textures, scrolled patterns.
class RawImage : public Graphic {
public:
    std::shared_ptr<const Texture> texture;
    engine::Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    void Draw(const UIWalkState& state, std::vector<DrawCommand>& out) const override;
    // Graphic fields, and "texture" (resource path) and "uvRect" ([x, y, width, height]).
    void ReadFields(const nlohmann::json& fields) override;
};

REGISTER_COMPONENT(RawImage);

}  // namespace engine
