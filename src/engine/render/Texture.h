#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Resources.h"
#include "engine/math/Color.h"

namespace engine {

// A picture: RGBA bytes in memory (rows top to bottom), or a render target whose pixels live in the
// backend. Backends key their own copies by id and refresh them when the version changes.
class Texture {
public:
    static constexpr std::string_view TYPE_NAME = "Texture";
    static constexpr std::array<std::string_view, 1> EXTENSIONS = {".png"};

    // Decodes a PNG. None for bytes that are not a picture.
    static std::shared_ptr<Texture> FromPng(std::string_view bytes, std::string name = "");
    static std::shared_ptr<Texture> FromFile(const Resources::File& file);
    // A picture of one colour, for tests and placeholders.
    static std::shared_ptr<Texture> Solid(int width, int height, Color color, std::string name = "");
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                               std::string name = "");

    Texture(int width, int height, std::string name);
    virtual ~Texture() = default;

    int Width() const { return width; }
    int Height() const { return height; }
    const std::string& Name() const { return name; }
    std::uint64_t Id() const { return id; }
    // Grows whenever the pixels change, so backends know to upload them again.
    std::uint32_t Version() const { return version; }
    virtual bool IsRenderTarget() const { return false; }

    const std::vector<std::uint8_t>& Pixels() const { return pixels; }
    Color GetPixel(int x, int y) const;
    void SetPixels(std::vector<std::uint8_t> rgba);
    // Encodes the pixels as PNG bytes ("" when there are none).
    std::string EncodePng() const;

protected:
    void Touch() { ++version; }

private:
    int width;
    int height;
    std::string name;
    std::uint64_t id;
    std::uint32_t version = 1;
    std::vector<std::uint8_t> pixels;
};

}  // namespace engine
