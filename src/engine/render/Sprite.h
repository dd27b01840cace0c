#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/resources/Resources.h"
#include "engine/render/Texture.h"

namespace engine {

// A rectangle of a texture with a pivot, drawn at pixelsPerUnit texels per world unit.
class Sprite {
public:
    static constexpr std::string_view TYPE_NAME = "Sprite";
    static constexpr std::array<std::string_view, 1> EXTENSIONS = {".png"};
    static constexpr float DEFAULT_PIXELS_PER_UNIT = 100.0f;

    static std::shared_ptr<Sprite> FromFile(const Resources::File& file);
    // The whole texture, pivot in the centre.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture,
                                          float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT);

    std::shared_ptr<Texture> texture;
    // Texel rectangle inside the texture (x, y from the top-left corner).
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    // 0..1 inside the rectangle, (0, 0) the bottom-left corner.
    float pivotX = 0.5f, pivotY = 0.5f;
    float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT;
    std::string name;

    float WorldWidth() const { return width / pixelsPerUnit; }
    float WorldHeight() const { return height / pixelsPerUnit; }
};

}  // namespace engine
