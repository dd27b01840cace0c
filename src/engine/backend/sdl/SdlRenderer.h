#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

// Draws a DrawList with an SDL renderer: quads and shapes as geometry, text through SDL_ttf, and the
// material effects (grey, fills, blur, the environment transition, the sky) on top of what SDL offers.
class SdlRenderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Draws the list onto the window's back buffer (and into the render textures it targets).
    void Execute(const DrawList& list);
    // The pixels of the back buffer as RGBA, top row first.
    std::shared_ptr<Texture> ReadScreen();
    // The pixels of a render texture as drawn so far, transparency kept.
    std::shared_ptr<Texture> ReadTarget(const Texture& target);
    // Textures of pictures that no longer exist are dropped.
    void CollectGarbage();
    int CachedTextureCount() const { return static_cast<int>(textures.size() + variants.size()); }

private:
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        std::uint32_t version = 0;
        std::weak_ptr<const Texture> source;
    };
    struct Target {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint32_t rendered = 0;  // bumped each time something is drawn into it
    };
    enum class Variant { GREY, BLUR, MIX };
    using VariantKey = std::tuple<std::uint64_t, int, int>;  // texture id, variant, parameter
    struct VariantTexture {
        SDL_Texture* texture = nullptr;
        std::uint32_t version = 0;
    };
    struct TextKey {
        int face;
        int size;
        std::string text;
        bool operator<(const TextKey& o) const { return std::tie(face, size, text) < std::tie(o.face, o.size, o.text); }
    };
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t lastUsed = 0;
    };

    void BindTarget(std::uint64_t target, const DrawList& list);
    void ApplyClip(const DrawCommand& command);
    SDL_Texture* TextureFor(const Texture& texture, const std::shared_ptr<const Texture>& owner);
    SDL_Texture* VariantFor(const Texture& texture, const std::shared_ptr<const Texture>& owner, Variant variant,
                            int parameter);
    std::vector<std::uint8_t> PixelsOf(const Texture& texture);
    Target& TargetFor(const Texture& texture);

    void DrawClear(const DrawCommand& command);
    void DrawQuad(const DrawCommand& command);
    void DrawEnvTransition(const DrawCommand& command, SDL_Texture* texture, SDL_Color tint);
    void DrawSky(const DrawCommand& command, const Color& tint);
    void DrawRing(const DrawCommand& command, SDL_Texture* texture, SDL_Color tint);
    // A quad whose picture wraps round at its texture offset, and for water waves along its top edge.
    void DrawWrapped(const DrawCommand& command, SDL_Texture* texture, const Color& tint, bool water);
    void DrawLine(const DrawCommand& command);
    void DrawText(const DrawCommand& command);
    TextTexture* TextRun(int face, int size, const std::string& text);

    SDL_Renderer* renderer;
    std::map<std::uint64_t, Uploaded> textures;
    std::map<std::uint64_t, Target> targets;
    std::map<VariantKey, VariantTexture> variants;
    std::map<TextKey, TextTexture> texts;
    std::uint64_t frame = 0;
    std::uint64_t boundTarget = 0;
    bool clipping = false;
};

}  // namespace engine
