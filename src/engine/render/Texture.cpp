/*
 * Builds pictures from raw bytes, a flat colour or a PNG, and encodes them back to PNG. Solid and
 * FromPng both end in FromPixels, which checks that the buffer holds width * height * 4 bytes.
 * SetPixels repeats that check, so a non-empty buffer matches the dimensions and GetPixel and
 * EncodePng can index it directly. The dimensions stay as constructed, and a successful SetPixels
 * raises the version.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/platform/Log.h"

namespace engine {
namespace {

// The counter is atomic, so textures built on different threads still get different ids, starting
// at 1.
std::uint64_t NextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

std::uint8_t ToByte(float value) {
    // Adding 0.5 rounds to the nearest byte instead of truncating: 0.5 becomes 127.5 + 0.5 = 128.
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

// Negative sizes become 0. The pixel buffer starts empty, which GetPixel answers with the clear
// colour and EncodePng with an empty string.
Texture::Texture(int width, int height, std::string name)
    : width(std::max(width, 0)), height(std::max(height, 0)), name(std::move(name)), id(NextTextureId()) {}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<std::uint8_t> rgba, std::string name) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) return nullptr;
    auto texture = std::make_shared<Texture>(width, height, std::move(name));
    texture->pixels = std::move(rgba);
    return texture;
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, Color color, std::string name) {
    if (width <= 0 || height <= 0) return nullptr;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    const std::uint8_t pixel[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    for (std::size_t i = 0; i < rgba.size(); i += 4) std::memcpy(&rgba[i], pixel, 4);
    return FromPixels(width, height, std::move(rgba), std::move(name));
}

std::shared_ptr<Texture> Texture::FromPng(std::string_view bytes, std::string name) {
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr) return nullptr;
    // The 1 makes SDL_image close the stream, on failure too, so nothing below frees it.
    SDL_Surface* decoded = IMG_LoadTyped_RW(stream, 1, "PNG");
    if (decoded == nullptr) {
        Log::Warning("[Texture] Not a PNG picture: " + name);
        return nullptr;
    }
    // RGBA32 means bytes in the order R, G, B, A on either endianness, whatever layout the PNG
    // had.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (rgba == nullptr) return nullptr;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    for (int row = 0; row < rgba->h; ++row) {
        // Rows are copied one at a time because the pitch may exceed width * 4, and that padding
        // must stay out of the tightly packed buffer.
        std::memcpy(&pixels[static_cast<std::size_t>(row) * rgba->w * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(row) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    const int w = rgba->w;
    const int h = rgba->h;
    SDL_FreeSurface(rgba);
    return FromPixels(w, h, std::move(pixels), std::move(name));
}

std::shared_ptr<Texture> Texture::FromFile(const Resources::File& file) {
    DiskFile::ReadResult read = file.Read();
    if (!read.Ok()) return nullptr;
    return FromPng(read.data, file.path);
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty()) return Color::Clear();
    // At width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixels(std::vector<std::uint8_t> rgba) {
    if (rgba.size() != static_cast<std::size_t>(width) * height * 4) return;
    pixels = std::move(rgba);
    Touch();
}

std::string Texture::EncodePng() const {
    if (pixels.empty()) return "";
    // The surface borrows the pixel buffer instead of copying it, so the buffer has to stay
    // untouched until the surface is freed. The cast is there for SDL's non-const parameter.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.data()), width, height,
                                                              32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return "";
    std::string out;
    SDL_RWops* sink = SDL_AllocRW();
    // An SDL stream that appends to a string, so the caller chooses how to write the file (atomically).
    sink->hidden.unknown.data1 = &out;
    sink->size = [](SDL_RWops*) -> Sint64 { return -1; };
    // The sink can only append, so a seek ignores its target and reports the current end.
    sink->seek = [](SDL_RWops* rw, Sint64, int) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
    };
    sink->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    sink->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        // SDL expects the number of objects written here, not the number of bytes.
        return count;
    };
    sink->close = [](SDL_RWops* rw) -> int {
        SDL_FreeRW(rw);
        return 0;
    };
    // The 1 closes the sink, which runs the close callback above and frees it.
    const int result = IMG_SavePNG_RW(surface, sink, 1);
    SDL_FreeSurface(surface);
    return result == 0 ? out : "";
}

}  // namespace engine
