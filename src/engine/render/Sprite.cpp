#include "engine/render/Sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    if (!texture || pixelsPerUnit <= 0.0f) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->width = static_cast<float>(texture->Width());
    sprite->height = static_cast<float>(texture->Height());
    sprite->pixelsPerUnit = pixelsPerUnit;
    sprite->name = texture->Name();
    sprite->texture = std::move(texture);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::FromFile(const Resources::File& file) {
    // The same file read as a texture is shared, so a sprite and a material naming one picture upload it once.
    std::shared_ptr<Texture> texture = Resources::Load<Texture>(file.path);
    return Create(std::move(texture));
}

}  // namespace engine
