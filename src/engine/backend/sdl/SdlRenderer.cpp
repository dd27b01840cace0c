/*
 * Draws a frame's list of commands through SDL's 2D renderer, turning sprites, gauges, water, sky,
 * lines and text into triangles and texture copies. Execute walks the list in order, binds the
 * target and clip each command names, and hands it to a Draw method, which asks the caches for the
 * SDL texture it needs. The caches hold uploads, render targets, pictures reworked on the CPU
 * (grey, blur, mix) and rendered text; version numbers and a frame counter decide when an entry is
 * rebuilt or dropped. The SDL_Renderer is borrowed and must outlive this object. ReadScreen has to
 * run before the frame is presented.
 */
#include "engine/backend/sdl/SdlRenderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/platform/Log.h"
#include "engine/render/ColorMath.h"
#include "engine/render/Fonts.h"
#include "engine/render/SkyShading.h"

namespace engine {
namespace {

// A threshold, not a hard limit: the cache may grow past it while a list is drawn, and Execute
// trims it afterwards.
constexpr std::size_t MAX_TEXT_TEXTURES = 1024;
// Segments of a full circle, 7.5 degrees each. Partial fills take their share of them, and
// DrawRing uses twice as many.
constexpr int CIRCLE_SEGMENTS = 48;
// The sky's mesh: rings out from the disc's centre, closer together towards the rim where the light changes
// fastest, and segments around; the colours are worked out at its vertices.
constexpr int SKY_RINGS = 24;
// Counted for the full circle of the dome. The ground spans half a circle and gets half of them,
// so the spacing stays 3.75 degrees.
constexpr int SKY_SEGMENTS = 96;

SDL_Color ToSdl(const Color& c) {
    // The clamp comes before the cast because Uint8 wraps: a channel of 1.2 would give 306 and end
    // up as 50, a dark value instead of full brightness. A channel of 0.5 gives 127.5 and rounds
    // to 128.
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

SDL_Vertex Vertex(DrawPoint p, SDL_Color color, float u = 0.0f, float v = 0.0f) {
    return {{p.x, p.y}, color, {u, v}};
}

DrawPoint Lerp(DrawPoint a, DrawPoint b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// A point of the quad from its own coordinates: s across from the left edge, t down from the top edge.
DrawPoint QuadPoint(const std::array<DrawPoint, 4>& c, float s, float t) {
    // The corners run top left, top right, bottom right, bottom left, which is why the lower edge
    // goes from c[3] to c[2]. Working from the corners lets rotated or skewed quads use the same s
    // and t as upright ones.
    return Lerp(Lerp(c[0], c[1], s), Lerp(c[3], c[2], s), t);
}

// Blurs RGBA texels with a square window of 2 * radius + 1 a side. The two passes give the
// square's average, and the running sum makes the cost per texel independent of the radius.
std::vector<std::uint8_t> BoxBlur(const std::vector<std::uint8_t>& in, int w, int h, int radius) {
    std::vector<std::uint8_t> tmp(in.size()), out(in.size());
    // Two passes of a running-sum box filter, horizontal then vertical; edges repeat their last texel.
    auto pass = [&](const std::vector<std::uint8_t>& src, std::vector<std::uint8_t>& dst, bool horizontal) {
        const int lines = horizontal ? h : w;
        const int length = horizontal ? w : h;
        for (int line = 0; line < lines; ++line) {
            for (int channel = 0; channel < 4; ++channel) {
                auto at = [&](int i) {
                    // Window positions outside the line fall back to its first or last texel, so
                    // the callers below may ask for negative indices and for ones past the end.
                    i = std::clamp(i, 0, length - 1);
                    const int x = horizontal ? i : line;
                    const int y = horizontal ? line : i;
                    return (static_cast<std::size_t>(y) * w + x) * 4 + channel;
                };
                // The sum starts as the full window around texel 0, the repeated edge included, so
                // the divisor is the same along the whole line.
                int sum = 0;
                for (int i = -radius; i <= radius; ++i) sum += src[at(i)];
                for (int i = 0; i < length; ++i) {
                    dst[at(i)] = static_cast<std::uint8_t>(sum / (2 * radius + 1));
                    sum += src[at(i + radius + 1)] - src[at(i - radius)];
                }
            }
        }
    };
    pass(in, tmp, true);
    pass(tmp, out, false);
    return out;
}

// Moves each texel towards its brightness by amount (0 to 1) and leaves alpha alone. The weights
// add up to 1, so the result stays within a byte.
std::vector<std::uint8_t> Grey(const std::vector<std::uint8_t>& in, float amount) {
    std::vector<std::uint8_t> out(in);
    for (std::size_t i = 0; i + 3 < out.size(); i += 4) {
        // Pure red (255, 0, 0) has a brightness of 76.2, so at amount 1 all three channels become
        // 76.
        const float grey = 0.299f * in[i] + 0.587f * in[i + 1] + 0.114f * in[i + 2];
        for (int c = 0; c < 3; ++c) {
            out[i + c] = static_cast<std::uint8_t>(std::lround(in[i + c] + (grey - in[i + c]) * amount));
        }
    }
    return out;
}

// Each texel's colour moved towards the mix colour by amount; its alpha kept, so the outline stays.
std::vector<std::uint8_t> Mix(const std::vector<std::uint8_t>& in, const std::array<int, 3>& towards, float amount) {
    std::vector<std::uint8_t> out(in);
    for (std::size_t i = 0; i + 3 < out.size(); i += 4) {
        for (int c = 0; c < 3; ++c) {
            // A channel of 100 moved halfway towards 255 gives 177.5, stored as 178.
            out[i + c] = static_cast<std::uint8_t>(std::lround(in[i + c] + (towards[c] - in[i + c]) * amount));
        }
    }
    return out;
}

// A mix is drawn from a variant picture per step of MIX_STEPS and per colour, packed into the variant's key.
constexpr int MIX_STEPS = 32;
// Packs the mix into one int for the variant cache: the level in the bits from 24 up, then red,
// green and blue in a byte each. VariantFor unpacks the same layout, so the two must change
// together.
int MixKey(float ratio, const Color& color) {
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    // A ratio of 0.5 is level 16; a ratio below 1/64 rounds to level 0, which DrawQuad takes as no
    // mix and draws from the plain texture. Few levels mean a fading mix reuses pictures instead
    // of making one per frame.
    const int level = static_cast<int>(std::lround(ratio * MIX_STEPS));
    return (level << 24) | (channel(color.r) << 16) | (channel(color.g) << 8) | channel(color.b);
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* sdlRenderer) : renderer(sdlRenderer) {
    // Untextured triangles and fills blend by this renderer setting, textured ones by their
    // texture's own mode. Code that changes it must put BLEND back, as DrawClear and DrawWrapped
    // do.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

// Must run while the SDL_Renderer is alive: destroying that renderer frees its textures too, and
// the pointers kept here would then be dead. The backend's destructor resets this object first for
// that reason.
SdlRenderer::~SdlRenderer() {
    for (auto& [id, entry] : textures) SDL_DestroyTexture(entry.texture);
    for (auto& [id, entry] : targets) SDL_DestroyTexture(entry.texture);
    for (auto& [key, entry] : variants) SDL_DestroyTexture(entry.texture);
    for (auto& [key, entry] : texts) SDL_DestroyTexture(entry.texture);
}

// Frees the uploads whose source texture no longer exists, along with the pictures derived from
// them. The backend calls it now and then after presenting, so a dead texture's memory may linger
// for a while.
void SdlRenderer::CollectGarbage() {
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.source.expired()) {
            SDL_DestroyTexture(it->second.texture);
            std::erase_if(variants, [&](auto& entry) {
                // The first part of a variant's key is the source texture's id, so one sweep finds
                // its grey, blurred and mixed pictures whatever their parameter.
                if (std::get<0>(entry.first) != it->first) return false;
                SDL_DestroyTexture(entry.second.texture);
                return true;
            });
            // The erase comes after the sweep over the variants because that sweep still reads the
            // id through the iterator.
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

// Gives the SDL texture for a picture, uploading its pixels when there is none yet or when the
// picture's version has moved on. Returns null when there are no pixels or SDL cannot create the
// texture; the map entry stays, so the next use tries again.
SDL_Texture* SdlRenderer::TextureFor(const Texture& texture, const std::shared_ptr<const Texture>& owner) {
    // A render target is drawn on the GPU, so there are no pixels to upload and its own SDL
    // texture is used directly.
    if (texture.IsRenderTarget()) return TargetFor(texture).texture;
    Uploaded& entry = textures[texture.Id()];
    if (entry.texture != nullptr && entry.version == texture.Version()) return entry.texture;
    if (texture.Pixels().empty()) return nullptr;
    if (entry.texture == nullptr) {
        entry.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture.Width(),
                                          texture.Height());
        if (entry.texture == nullptr) return nullptr;
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    }
    // The row pitch is width * 4 because pixels are tightly packed RGBA bytes.
    SDL_UpdateTexture(entry.texture, nullptr, texture.Pixels().data(), texture.Width() * 4);
    entry.version = texture.Version();
    // Held weakly: the cache must not keep the picture alive, and CollectGarbage takes an expired
    // source as the sign to free the upload.
    entry.source = owner;
    return entry.texture;
}

// Finds a render texture's GPU side by id, creating it on first use whether it is first drawn into
// or first sampled. The SDL texture inside may be null if creation failed.
SdlRenderer::Target& SdlRenderer::TargetFor(const Texture& texture) {
    Target& target = targets[texture.Id()];
    if (target.texture == nullptr) {
        target.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, texture.Width(),
                                           texture.Height());
        target.width = texture.Width();
        target.height = texture.Height();
        if (target.texture != nullptr) SDL_SetTextureBlendMode(target.texture, SDL_BLENDMODE_BLEND);
    }
    return target;
}

// Returns RGBA bytes for the CPU effects: a plain texture's own pixels, or a copy read back from
// the GPU for a render target. The read-back makes the GPU finish its pending work, so VariantFor
// checks its cache before coming here.
std::vector<std::uint8_t> SdlRenderer::PixelsOf(const Texture& texture) {
    if (!texture.IsRenderTarget()) return texture.Pixels();
    // A render texture's picture is on the GPU side: read it back once per effect that needs texels.
    Target& target = TargetFor(texture);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(target.width) * target.height * 4);
    // Effects are built in the middle of Execute, when some target is already bound. It must be
    // bound again afterwards, or the rest of the list would draw into the texture just read, while
    // boundTarget still names the old one.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, target.texture);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), target.width * 4);
    SDL_SetRenderTarget(renderer, previous);
    return pixels;
}

std::shared_ptr<Texture> SdlRenderer::ReadTarget(const Texture& target) {
    if (!target.IsRenderTarget()) return nullptr;
    return Texture::FromPixels(target.Width(), target.Height(), PixelsOf(target), target.Name());
}

// Gives a picture reworked on the CPU, cached by texture id, effect and parameter. The parameter
// means sixteenths for grey, the packed MixKey for a mix and the radius in texels for a blur. Null
// means there was nothing to draw from or SDL refused the texture.
SDL_Texture* SdlRenderer::VariantFor(const Texture& texture, const std::shared_ptr<const Texture>& owner,
                                     Variant variant, int parameter) {
    // A render target's picture changes with drawing, not with a version, so its count of drawn
    // commands stands in: a command drawn into it after the variant was made raises the count and
    // forces a rebuild.
    const std::uint32_t version =
        texture.IsRenderTarget() ? TargetFor(texture).rendered : texture.Version();
    // This reference is held across the calls below. They add entries to the maps of uploads and
    // targets, but not to this one.
    VariantTexture& entry = variants[{texture.Id(), static_cast<int>(variant), parameter}];
    if (entry.texture != nullptr && entry.version == version) return entry.texture;
    if (!texture.IsRenderTarget()) TextureFor(texture, owner);  // registers the owner for garbage collection
    std::vector<std::uint8_t> pixels = PixelsOf(texture);
    if (pixels.empty()) return nullptr;
    const int w = texture.Width();
    const int h = texture.Height();
    if (variant == Variant::GREY) {
        pixels = Grey(pixels, static_cast<float>(parameter) / 16.0f);
    } else if (variant == Variant::MIX) {
        const std::array<int, 3> towards{(parameter >> 16) & 0xFF, (parameter >> 8) & 0xFF, parameter & 0xFF};
        // Undoes MixKey: level 16 of 32 gives 0.5. The level sits above the three colour bytes, so
        // shifting by 24 leaves it alone.
        pixels = Mix(pixels, towards, static_cast<float>(parameter >> 24) / MIX_STEPS);
    } else {
        pixels = BoxBlur(pixels, w, h, std::max(1, parameter));
    }
    if (entry.texture == nullptr) {
        entry.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (entry.texture == nullptr) return nullptr;
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    }
    SDL_UpdateTexture(entry.texture, nullptr, pixels.data(), w * 4);
    entry.version = version;
    return entry.texture;
}

// Makes the given render texture the place to draw, 0 being the window. Runs of commands for one
// target cost a single switch.
void SdlRenderer::BindTarget(std::uint64_t target, const DrawList& list) {
    if (target == boundTarget) return;
    SDL_Texture* texture = nullptr;
    if (target != 0) {
        if (const Texture* source = list.FindTarget(target)) texture = TargetFor(*source).texture;
    }
    SDL_SetRenderTarget(renderer, texture);
    boundTarget = target;
    // The clip belonged to the previous target. ApplyClip follows in Execute and sets the
    // command's own clip on the new one.
    clipping = false;
}

// Sets the command's clip, or lifts the last one when the command has none. The flag spares an SDL
// call for the usual run of unclipped commands.
void SdlRenderer::ApplyClip(const DrawCommand& command) {
    if (command.clip) {
        const SDL_Rect rect{static_cast<int>(std::floor(command.clip->x)), static_cast<int>(std::floor(command.clip->y)),
                            static_cast<int>(std::ceil(command.clip->width)),
                            static_cast<int>(std::ceil(command.clip->height))};
        SDL_RenderSetClipRect(renderer, &rect);
        clipping = true;
    } else if (clipping) {
        SDL_RenderSetClipRect(renderer, nullptr);
        clipping = false;
    }
}

// Plays the list in its own order. A render texture therefore has to be drawn by earlier commands
// than those that show it.
void SdlRenderer::Execute(const DrawList& list) {
    ++frame;
    // The cached state is reset together with SDL's, since BindTarget and ApplyClip skip calls on
    // the strength of it. If the two disagreed, drawing would land in the wrong target.
    boundTarget = 0;
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    clipping = false;
    for (const DrawCommand& command : list.Commands()) {
        BindTarget(command.target, list);
        // Counted before the command draws, so a variant built from this target by a later command
        // sees the new number.
        if (command.target != 0) ++targets[command.target].rendered;
        ApplyClip(command);
        switch (command.kind) {
            case DrawCommand::Kind::CLEAR: DrawClear(command); break;
            case DrawCommand::Kind::QUAD:
            case DrawCommand::Kind::BLIT: DrawQuad(command); break;
            case DrawCommand::Kind::LINE: DrawLine(command); break;
            case DrawCommand::Kind::TEXT: DrawText(command); break;
        }
    }
    // Leaves the window bound, which is what the backend's screenshot and present steps work on.
    BindTarget(0, list);
    SDL_RenderSetClipRect(renderer, nullptr);
    // Unused text pictures are let go, oldest first, once there are many.
    if (texts.size() > MAX_TEXT_TEXTURES) {
        std::erase_if(texts, [&](auto& entry) {
            // Keeps what this frame or the one before used. At frame 10, text last used in frame 9
            // stays (11 > 10) and text from frame 8 goes (10 > 10 is false).
            if (entry.second.lastUsed + 2 > frame) return false;
            SDL_DestroyTexture(entry.second.texture);
            return true;
        });
    }
}

// Replaces what is there instead of blending over it, so a clear with alpha 0 really empties a
// render texture.
void SdlRenderer::DrawClear(const DrawCommand& command) {
    const SDL_Color color = ToSdl(command.color);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    const SDL_FRect rect{command.viewport.x, command.viewport.y, command.viewport.width, command.viewport.height};
    // An empty viewport means the whole target. With one given, a filled rectangle is needed
    // because SDL_RenderClear ignores viewport and clip.
    if (rect.w > 0 && rect.h > 0) {
        SDL_RenderFillRectF(renderer, &rect);
    } else {
        SDL_RenderClear(renderer);
    }
    // Later untextured quads and lines rely on this mode.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

// Draws quads and blits. It settles the tint, picks the texture or a reworked variant of it, hands
// the special effects to their own methods, and builds the remaining shapes and fills as one
// triangle mesh. A material's effect decides the path; without a material it is a plain sprite.
void SdlRenderer::DrawQuad(const DrawCommand& command) {
    const Material::Effect effect = command.material ? command.material->GetEffect() : Material::Effect::SPRITE;
    Color tint = command.color;
    if (command.material) tint = MultiplyColor(tint, command.material->GetColor("_Color"));
    if (effect == Material::Effect::SKY) {
        // The sun is the quad's own shape in the light's colour; the dome and the ground are shaded meshes.
        if (SkyShading::PartOf(command) != SkyShading::Part::SUN) {
            DrawSky(command, tint);
            return;
        }
        tint = MultiplyColor(tint, SkyShading::SunTint(command));
    }

    // The colour mix (a hero flashing white as he is switched) applies to plain sprites.
    const float mix = effect == Material::Effect::SPRITE ? command.MixRatio() : 0.0f;
    SDL_Texture* texture = nullptr;
    if (command.texture) {
        if (effect == Material::Effect::GREY) {
            // The amount is rounded to sixteenths, so 0.52 is drawn as 8/16. That holds a texture
            // to at most 17 grey pictures however smoothly the amount is animated.
            const float amount = std::clamp(command.material->GetFloat("_GreyAmount", 1.0f), 0.0f, 1.0f);
            texture = VariantFor(*command.texture, command.texture, Variant::GREY, static_cast<int>(std::lround(amount * 16)));
        } else if (effect == Material::Effect::BLUR) {
            const int radius = static_cast<int>(std::lround(command.material->GetFloat("_BlurSize", 2.0f)));
            // Each radius is a separate cached picture. The range 1 to 64 bounds how many there
            // can be for one version of a texture.
            texture = VariantFor(*command.texture, command.texture, Variant::BLUR, std::clamp(radius, 1, 64));
        } else if (const int mixKey = MixKey(mix, command.MixColor()); (mixKey >> 24) > 0) {
            // The mixed picture replaces the texture and the tint is still multiplied over it; a
            // tint alone could only darken, not move the picture towards white.
            texture = VariantFor(*command.texture, command.texture, Variant::MIX, mixKey);
        } else {
            texture = TextureFor(*command.texture, command.texture);
        }
        // Without this, a picture that could not be uploaded would be drawn as a solid block in
        // the tint's colour.
        if (texture == nullptr) return;
    } else if (effect == Material::Effect::GREY) {
        // With no texture the shape has one colour, so the effect is worked out on the tint
        // directly and needs no rounding to steps.
        const float amount = std::clamp(command.material->GetFloat("_GreyAmount", 1.0f), 0.0f, 1.0f);
        tint = LerpColor(tint, Greyscale(tint), amount);
    } else if (mix > 0.0f) {
        const Color towards = command.MixColor();
        tint = LerpColor(tint, {towards.r, towards.g, towards.b, tint.a}, mix);
    }
    const SDL_Color color = ToSdl(tint);

    if (effect == Material::Effect::ENV_TRANSITION) {
        if (texture != nullptr) DrawEnvTransition(command, texture, color);
        return;
    }
    if (effect == Material::Effect::RING) {
        DrawRing(command, texture, color);
        return;
    }
    const bool offset = command.textureOffset[0] != 0.0f || command.textureOffset[1] != 0.0f;
    // Scrolled pictures need cutting where they wrap. Filled quads, and untextured ellipses and
    // triangles, stay on the path below, which does not read the offset.
    if (effect == Material::Effect::WATER ||
        (offset && command.fill == DrawCommand::Fill::NONE && (command.texture || command.shape == DrawCommand::Shape::RECT))) {
        DrawWrapped(command, texture, tint, effect == Material::Effect::WATER);
        return;
    }

    // The texture rectangle as seen on screen, flips applied.
    float u0 = command.uv[0], v0 = command.uv[1], u1 = command.uv[2], v1 = command.uv[3];
    // A flip swaps texture coordinates and leaves the corners alone, so fills below still run in
    // screen directions: a flipped gauge empties from the same side.
    if (command.flipX) std::swap(u0, u1);
    if (command.flipY) std::swap(v0, v1);
    auto uvAt = [&](float s, float t) { return std::pair{u0 + (u1 - u0) * s, v0 + (v1 - v0) * t}; };
    auto vertexAt = [&](float s, float t) {
        const auto [u, v] = uvAt(s, t);
        return Vertex(QuadPoint(command.corners, s, t), color, u, v);
    };

    DrawCommand::Fill fill = command.fill;
    float amount = command.fillAmount;
    // A material's fill takes precedence over the command's own fill and amount.
    if (effect == Material::Effect::HORIZONTAL_FILL) {
        fill = DrawCommand::Fill::HORIZONTAL;
        amount = command.material->GetFloat("_FillAmount", 1.0f);
    } else if (effect == Material::Effect::RADIAL_FILL) {
        fill = DrawCommand::Fill::RADIAL;
        amount = command.material->GetFloat("_FillAmount", 1.0f);
    }
    amount = std::clamp(amount, 0.0f, 1.0f);
    // The round fills use at least two steps, so an empty gauge has to stop here instead of
    // sending a mesh without area.
    if (fill != DrawCommand::Fill::NONE && amount <= 0.0f) return;

    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // Builds triangles round a centre, which becomes vertex 0. It numbers from the start of the
    // vertex list, so that list must be empty when it is called.
    auto fan = [&](const std::vector<std::pair<float, float>>& outline, std::pair<float, float> centre) {
        vertices.push_back(vertexAt(centre.first, centre.second));
        for (const auto& [s, t] : outline) vertices.push_back(vertexAt(s, t));
        for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
    };

    if (!command.texture && command.shape == DrawCommand::Shape::ELLIPSE) {
        std::vector<std::pair<float, float>> outline;
        // A quarter fill takes 12 of the 48 segments over 90 degrees, ending at (1, 0.5), the
        // middle of the right edge. Angle 0 is the top and angles grow clockwise because t grows
        // downwards.
        const int segments = fill == DrawCommand::Fill::RADIAL ? std::max(2, static_cast<int>(CIRCLE_SEGMENTS * amount))
                                                               : CIRCLE_SEGMENTS;
        const float sweep = fill == DrawCommand::Fill::RADIAL ? amount : 1.0f;
        for (int i = 0; i <= segments; ++i) {
            const float angle = 2.0f * std::numbers::pi_v<float> * sweep * static_cast<float>(i) / segments;
            outline.push_back({0.5f + 0.5f * std::sin(angle), 0.5f - 0.5f * std::cos(angle)});
        }
        fan(outline, {0.5f, 0.5f});
    } else if (!command.texture && command.shape == DrawCommand::Shape::TRIANGLE) {
        vertices = {vertexAt(0.5f, 0.0f), vertexAt(1.0f, 1.0f), vertexAt(0.0f, 1.0f)};
        indices = {0, 1, 2};
    } else if (fill == DrawCommand::Fill::RADIAL) {
        // Clockwise from the top centre; the outline follows the quad's edges so corners stay sharp.
        std::vector<std::pair<float, float>> outline;
        const float total = amount * 2.0f * std::numbers::pi_v<float>;
        const int steps = std::max(2, static_cast<int>(CIRCLE_SEGMENTS * amount));
        for (int i = 0; i <= steps; ++i) {
            const float angle = total * static_cast<float>(i) / steps;
            const float dx = std::sin(angle), dy = -std::cos(angle);
            // Stretches the direction until its longer part reaches the quad's edge. In a full
            // fill, step 6 is 45 degrees: both parts are 0.707 long, the scale is 0.707, and the
            // point is (1, 0), the top right corner.
            const float scale = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
            outline.push_back({0.5f + dx * scale, 0.5f + dy * scale});
        }
        fan(outline, {0.5f, 0.5f});
    } else {
        // A horizontal fill keeps the left share and a vertical one the bottom share: at 0.25 the
        // top moves down to 0.75. Texture coordinates come from the same s and t, so the picture
        // is cropped, not squeezed.
        const float right = fill == DrawCommand::Fill::HORIZONTAL ? amount : 1.0f;
        const float top = fill == DrawCommand::Fill::VERTICAL ? 1.0f - amount : 0.0f;
        vertices = {vertexAt(0, top), vertexAt(right, top), vertexAt(right, 1), vertexAt(0, 1)};
        indices = {0, 1, 2, 0, 2, 3};
    }
    SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

// Draws a quad whose picture is shifted by textureOffset and wraps round, by splitting it into a
// grid of pieces that each sample a single unbroken stretch. Water also moves the grid's top edge
// and may add a glow in a second draw.
void SdlRenderer::DrawWrapped(const DrawCommand& command, SDL_Texture* texture, const Color& tint, bool water) {
    // Water is cut into columns so its surface can wave; either way a cut falls where the picture wraps round,
    // so each piece samples one stretch of the texture.
    constexpr int WATER_COLUMNS = 48;
    const float ox = command.textureOffset[0], oy = command.textureOffset[1];
    std::vector<float> cutsS{0.0f, 1.0f}, cutsT{0.0f, 1.0f};
    if (water) {
        for (int i = 1; i < WATER_COLUMNS; ++i) cutsS.push_back(static_cast<float>(i) / WATER_COLUMNS);
    }
    // The picture's edge shows where s + ox reaches 1. With an offset of 0.25 the cut is at 0.75;
    // offsets of 0 and 1 put it on the quad's own edge, where no cut is needed.
    if (ox > 0.0f && ox < 1.0f) cutsS.push_back(1.0f - ox);
    if (oy > 0.0f && oy < 1.0f) cutsT.push_back(1.0f - oy);
    // The cuts must be in order because neighbours in the list become the two sides of a piece.
    std::sort(cutsS.begin(), cutsS.end());
    std::sort(cutsT.begin(), cutsT.end());

    float u0 = command.uv[0], v0 = command.uv[1], u1 = command.uv[2], v1 = command.uv[3];
    if (command.flipX) std::swap(u0, u1);
    if (command.flipY) std::swap(v0, v1);
    float amplitude = 0.0f, waveNumber = 0.0f, phase = 0.0f, glow = 0.0f;
    Color glowColor = Color::White();
    if (water && command.material) {
        amplitude = command.material->GetFloat("_Amplitude");
        waveNumber = command.material->GetFloat("_WaveNumber");
        phase = command.material->GetFloat("_Phase");
        glow = std::clamp(command.material->GetFloat("_Multiplier"), 0.0f, 1.0f);
        glowColor = command.material->GetColor("_GlowColor", Color::White());
    }
    const SDL_Color body = ToSdl(tint);

    std::vector<SDL_Vertex> vertices;
    // The glow is light added over the water, strongest at its surface and gone at its bottom.
    std::vector<SDL_Vertex> glowVertices;
    std::vector<int> indices;
    for (std::size_t j = 0; j + 1 < cutsT.size(); ++j) {
        const float ta = cutsT[j], tb = cutsT[j + 1];
        // Two cuts can coincide, as a water column's edge at 36/48 does with the wrap at 0.75; the
        // piece between them has no width and is skipped.
        if (tb - ta <= 0.0f) continue;
        // The share of the picture each piece shows: continuous inside the piece, wrapped between pieces.
        const float baseT = std::floor((ta + tb) * 0.5f + oy);
        const float pa = ta + oy - baseT, pb = tb + oy - baseT;
        for (std::size_t i = 0; i + 1 < cutsS.size(); ++i) {
            const float sa = cutsS[i], sb = cutsS[i + 1];
            if (sb - sa <= 0.0f) continue;
            // The middle of the piece picks the repeat, since the ends lie right on a wrap. With
            // offset 0.25, piece 0 to 0.75 has its middle at 0.625, repeat 0, and samples 0.25 to
            // 1; piece 0.75 to 1 has 1.125, repeat 1, and samples 0 to 0.25.
            const float baseS = std::floor((sa + sb) * 0.5f + ox);
            const float qa = sa + ox - baseS, qb = sb + ox - baseS;
            const int first = static_cast<int>(vertices.size());
            auto corner = [&](float s, float t, float q, float p) {
                float drawT = t;
                // The surface dips by up to the amplitude, the wave travelling with the texture.
                if (water && t == 0.0f) drawT = amplitude * 0.5f * (1.0f + std::sin(waveNumber * (s + ox) + phase));
                const DrawPoint at = QuadPoint(command.corners, s, drawT);
                vertices.push_back(Vertex(at, body, u0 + (u1 - u0) * q, v0 + (v1 - v0) * p));
                // The glow is either on or off for the whole quad, so its vertices match the
                // water's one for one and the second draw can share the same indices.
                if (glow > 0.0f) {
                    glowVertices.push_back(Vertex(at, ToSdl({glowColor.r, glowColor.g, glowColor.b,
                                                             glow * (1.0f - t) * tint.a})));
                }
            };
            corner(sa, ta, qa, pa);
            corner(sb, ta, qb, pa);
            corner(sb, tb, qb, pb);
            corner(sa, tb, qa, pb);
            indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        }
    }
    SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
    if (!glowVertices.empty()) {
        // The glow has no texture, so the renderer's blend mode applies to it; it must return to
        // BLEND for the commands that follow.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_ADD);
        SDL_RenderGeometry(renderer, nullptr, glowVertices.data(), static_cast<int>(glowVertices.size()),
                           indices.data(), static_cast<int>(indices.size()));
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
}

// Draws a progress ring as a strip of quads between two radii, with round ends. It reads the
// material without a check because the RING effect that leads here comes from that material. A
// null texture gives a ring in the plain tint.
void SdlRenderer::DrawRing(const DrawCommand& command, SDL_Texture* texture, SDL_Color tint) {
    // The ring lives in the quad's own coordinates (0..1 each way, the centre at 0.5), so a rotated or stretched
    // box bends it with itself; radii are in those units, so 0.5 reaches the box's edge.
    const Material& material = *command.material;
    const float percent = std::clamp(material.GetFloat("_Percent", 1.0f), 0.0f, 1.0f);
    const float inner = std::max(0.0f, material.GetFloat("_Inner", 0.4f));
    // Keeping the outer radius at or above the inner one turns a reversed pair into an empty ring,
    // which the next check drops.
    const float outer = std::max(inner, material.GetFloat("_Outer", 0.5f));
    if (percent <= 0.0f || outer <= inner) return;
    const float u0 = command.uv[0], v0 = command.uv[1], u1 = command.uv[2], v1 = command.uv[3];
    auto vertexAt = [&](float s, float t) {
        return Vertex(QuadPoint(command.corners, s, t), tint, u0 + (u1 - u0) * s, v0 + (v1 - v0) * t);
    };
    // Clockwise from the top: the quad's t grows downwards, so the top is t = 0.5 - r.
    auto pointAt = [](float angle, float radius) {
        return std::pair{0.5f + radius * std::sin(angle), 0.5f - radius * std::cos(angle)};
    };
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    const float sweep = percent * 2.0f * std::numbers::pi_v<float>;
    // A full ring has 96 steps and a quarter has 24; the minimum of 2 keeps very short arcs
    // drawable.
    const int steps = std::max(2, static_cast<int>(std::ceil(CIRCLE_SEGMENTS * 2 * percent)));
    for (int i = 0; i <= steps; ++i) {
        const float angle = sweep * static_cast<float>(i) / steps;
        const auto [si, ti] = pointAt(angle, inner);
        const auto [so, to] = pointAt(angle, outer);
        vertices.push_back(vertexAt(si, ti));
        vertices.push_back(vertexAt(so, to));
        if (i > 0) {
            // Each step adds an inner and an outer vertex, so step i - 1 starts at 2 * (i - 1) and
            // offsets 2 and 3 are the current step's pair.
            const int base = 2 * (i - 1);
            indices.insert(indices.end(), {base, base + 1, base + 3, base, base + 3, base + 2});
        }
    }
    // Round ends at the top and at the head, unless the ring is whole.
    if (percent < 1.0f) {
        // With radii 0.4 and 0.5 the cap is a circle of radius 0.05 centred at 0.45, so it touches
        // both edges of the band and reaches half the band's thickness past its end.
        const float capRadius = (outer - inner) * 0.5f;
        const float mid = (inner + outer) * 0.5f;
        for (const float angle : {0.0f, sweep}) {
            const auto [cs, ct] = pointAt(angle, mid);
            const int centre = static_cast<int>(vertices.size());
            vertices.push_back(vertexAt(cs, ct));
            constexpr int CAP = 16;
            for (int i = 0; i <= CAP; ++i) {
                const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / CAP;
                vertices.push_back(vertexAt(cs + capRadius * std::sin(a), ct - capRadius * std::cos(a)));
                // The rim's first point is at centre + 1, so after adding point i the last two are
                // centre + i and centre + i + 1.
                if (i > 0) indices.insert(indices.end(), {centre, centre + i, centre + i + 1});
            }
        }
    }
    SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

// Works on the command's bounding box, not its corners. Each ray becomes a span from inner to
// outer point, and neighbouring spans are joined into quads of the old picture.
void SdlRenderer::DrawEnvTransition(const DrawCommand& command, SDL_Texture* texture, SDL_Color tint) {
    // The old picture stays outside a circle around the start point; the circle grows with the progress
    // until it reaches the farthest corner of the view, uncovering what the camera draws now.
    const Material& material = *command.material;
    const float progress = std::clamp(material.GetFloat("_NormalizedTime"), 0.0f, 1.0f);
    const Vector4 info = material.GetVector("_DisplayInfo");
    const DrawRect box = command.Bounds();
    if (box.width <= 0 || box.height <= 0) return;
    // The first two values are half the view's size in world units and the last two the start
    // point. Zero or negative sizes become 1 to keep the division below valid.
    const float halfW = info[0] > 0 ? info[0] : 1.0f;
    const float halfH = info[1] > 0 ? info[1] : 1.0f;
    // The start point relative to the camera in world units, y up, mapped into the box.
    const float cx = box.x + box.width * (0.5f + info[2] / (2.0f * halfW));
    const float cy = box.y + box.height * (0.5f - info[3] / (2.0f * halfH));
    float farthest = 0.0f;
    for (const auto& [x, y] : {std::pair{box.x, box.y}, {box.x + box.width, box.y}, {box.x, box.y + box.height},
                               {box.x + box.width, box.y + box.height}}) {
        farthest = std::max(farthest, std::hypot(x - cx, y - cy));
    }
    // At progress 1 the circle reaches or passes the point where each ray leaves the box, so the
    // spans shrink to nothing and the old picture is gone.
    const float radius = farthest * progress;

    // Rays from the start point, with the box's corners among them so every outer edge is straight: along each
    // ray the old picture runs from the circle (or where the ray enters the box) to where it leaves the box.
    // Texture coordinates must stay inside the picture, so nothing is drawn beyond the box.
    constexpr int RAYS = 128;
    std::vector<float> angles;
    angles.reserve(RAYS + 4);
    for (int i = 0; i < RAYS; ++i) angles.push_back(2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / RAYS);
    for (const auto& [x, y] : {std::pair{box.x, box.y}, {box.x + box.width, box.y}, {box.x, box.y + box.height},
                               {box.x + box.width, box.y + box.height}}) {
        float angle = std::atan2(y - cy, x - cx);
        // atan2 gives angles from minus pi to pi. The corners have to share the rays' range of 0
        // to 2 pi to sort into their proper places.
        if (angle < 0) angle += 2.0f * std::numbers::pi_v<float>;
        angles.push_back(angle);
    }
    std::sort(angles.begin(), angles.end());
    struct Span {
        bool hit = false;
        DrawPoint inner, outer;
    };
    auto span = [&](float angle) {
        const float dx = std::cos(angle), dy = std::sin(angle);
        float enter = 0.0f, leave = std::numeric_limits<float>::max();
        // Narrows the ray's stretch inside the box by one axis at a time. Starting enter at 0
        // leaves out what lies behind the start point.
        auto slab = [&](float origin, float d, float lo, float hi) {
            // A ray parallel to this pair of edges cannot be divided by d. Either it runs between
            // them and the other axis decides, or it misses and the negative leave marks that.
            if (std::fabs(d) < 1e-6f) {
                if (origin < lo || origin > hi) leave = -1.0f;
                return;
            }
            const float a = (lo - origin) / d, b = (hi - origin) / d;
            enter = std::max(enter, std::min(a, b));
            leave = std::min(leave, std::max(a, b));
        };
        slab(cx, dx, box.x, box.x + box.width);
        slab(cy, dy, box.y, box.y + box.height);
        Span result;
        if (leave <= enter) return result;
        // The span starts at the circle or at the box's edge, whichever is farther, but no later
        // than where the ray leaves, so inner and outer cannot change places.
        const float from = std::min(std::max(radius, enter), leave);
        result.hit = true;
        result.inner = {cx + dx * from, cy + dy * from};
        result.outer = {cx + dx * leave, cy + dy * leave};
        return result;
    };
    auto vertex = [&](DrawPoint p) {
        // Rounding can put a point on the edge slightly outside the box, which would carry its
        // texture coordinate past the picture's end.
        p.x = std::clamp(p.x, box.x, box.x + box.width);
        p.y = std::clamp(p.y, box.y, box.y + box.height);
        const float s = (p.x - box.x) / box.width, t = (p.y - box.y) / box.height;
        const float u = std::clamp(command.uv[0] + (command.uv[2] - command.uv[0]) * s, 0.0f, 1.0f);
        const float v = std::clamp(command.uv[1] + (command.uv[3] - command.uv[1]) * t, 0.0f, 1.0f);
        return Vertex(p, tint, u, v);
    };
    std::vector<Span> spans;
    spans.reserve(angles.size());
    for (float angle : angles) spans.push_back(span(angle));
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const Span& a = spans[i];
        // The modulo joins the last ray to the first and closes the circle.
        const Span& b = spans[(i + 1) % spans.size()];
        // With the start point outside the box some rays miss it. A quad needs both its rays to
        // hit.
        if (!a.hit || !b.hit) continue;
        const int base = static_cast<int>(vertices.size());
        vertices.push_back(vertex(a.inner));
        vertices.push_back(vertex(a.outer));
        vertices.push_back(vertex(b.outer));
        vertices.push_back(vertex(b.inner));
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    if (vertices.empty()) return;
    SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

// Shades the dome or the ground as a disc of coloured vertices that SDL blends between. The disc
// is in u and v from -1 to 1 with v up, and vertexAt maps it into the quad, whose t grows
// downwards.
void SdlRenderer::DrawSky(const DrawCommand& command, const Color& tint) {
    const bool ground = SkyShading::PartOf(command) == SkyShading::Part::GROUND;
    // The ground is the lower half of the disc: from the left end of the horizon round the bottom to the right.
    const float firstAngle = ground ? std::numbers::pi_v<float> : 0.0f;
    const float sweep = ground ? std::numbers::pi_v<float> : 2.0f * std::numbers::pi_v<float>;
    const int segments = ground ? SKY_SEGMENTS / 2 : SKY_SEGMENTS;
    auto vertexAt = [&](float u, float v) {
        const Vector3 direction = SkyShading::DomeDirection(u, v);
        const Color light = ground ? SkyShading::Ground(command, direction) : SkyShading::Dome(command, direction);
        // The light is converted for display before the tint is multiplied in, so the tint acts on
        // displayed colours, as it does for sprites.
        const Color shown = MultiplyColor(SkyShading::Displayed(light), tint);
        return Vertex(QuadPoint(command.corners, 0.5f + 0.5f * u, 0.5f - 0.5f * v), ToSdl(shown));
    };
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(1 + static_cast<std::size_t>(SKY_RINGS) * (segments + 1));
    vertices.push_back(vertexAt(0.0f, 0.0f));
    for (int ring = 1; ring <= SKY_RINGS; ++ring) {
        // The sine spreads the rings by equal angles from the centre: ring 12 of 24 is already at
        // radius 0.707, and ring 23 is at 0.998, close to the rim.
        const float radius = std::sin(0.5f * std::numbers::pi_v<float> * static_cast<float>(ring) / SKY_RINGS);
        // Each ring has one vertex more than it has segments. On the dome the last repeats the
        // first; on the ground it is the other end of the horizon. Both can then use the same
        // index rule.
        for (int i = 0; i <= segments; ++i) {
            const float angle = firstAngle + sweep * static_cast<float>(i) / static_cast<float>(segments);
            vertices.push_back(vertexAt(radius * std::cos(angle), radius * std::sin(angle)));
        }
    }
    // The centre is vertex 0 and rings follow with segments + 1 vertices each, so on the dome ring
    // 2 starts at 1 + 97 = 98.
    auto at = [&](int ring, int i) { return ring == 0 ? 0 : 1 + (ring - 1) * (segments + 1) + i; };
    for (int i = 0; i < segments; ++i) indices.insert(indices.end(), {0, at(1, i), at(1, i + 1)});
    for (int ring = 1; ring < SKY_RINGS; ++ring) {
        for (int i = 0; i < segments; ++i) {
            indices.insert(indices.end(), {at(ring, i), at(ring + 1, i), at(ring + 1, i + 1),
                                           at(ring, i), at(ring + 1, i + 1), at(ring, i + 1)});
        }
    }
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

// Turns a polyline into one quad per segment, with width and colour running evenly along its whole
// length. The total is measured first because each joint's share depends on it.
void SdlRenderer::DrawLine(const DrawCommand& command) {
    const auto& points = command.points;
    if (points.size() < 2) return;
    float total = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) total += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    float travelled = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const DrawPoint a = points[i - 1], b = points[i];
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        // Repeated points have no direction, and dividing by their length would spoil the normal.
        if (length <= 0.0f) continue;
        const float ta = total > 0 ? travelled / total : 0.0f;
        travelled += length;
        const float tb = total > 0 ? travelled / total : 1.0f;
        // The segment's direction turned by 90 degrees and brought to length 1; half the width to
        // either side gives the quad's corners.
        const float nx = -(b.y - a.y) / length, ny = (b.x - a.x) / length;
        // For a line going from width 4 to 2, the joint halfway along has width 3, so it lies 1.5
        // to each side.
        const float wa = 0.5f * (command.startWidth + (command.endWidth - command.startWidth) * ta);
        const float wb = 0.5f * (command.startWidth + (command.endWidth - command.startWidth) * tb);
        const SDL_Color ca = ToSdl(LerpColor(command.color, command.endColor, ta));
        const SDL_Color cb = ToSdl(LerpColor(command.color, command.endColor, tb));
        const int base = static_cast<int>(vertices.size());
        vertices.push_back(Vertex({a.x + nx * wa, a.y + ny * wa}, ca));
        vertices.push_back(Vertex({b.x + nx * wb, b.y + ny * wb}, cb));
        vertices.push_back(Vertex({b.x - nx * wb, b.y - ny * wb}, cb));
        vertices.push_back(Vertex({a.x - nx * wa, a.y - ny * wa}, ca));
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    if (vertices.empty()) return;
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

// Gives the picture of a piece of text in one face and size, rendering it on first use. The
// returned pointer is into the cache, which is trimmed after the whole list is drawn. DrawText
// holds several at once while adding more, so adding an entry must not move the others.
SdlRenderer::TextTexture* SdlRenderer::TextRun(int face, int size, const std::string& text) {
    TextKey key{face, size, text};
    auto found = texts.find(key);
    if (found != texts.end()) {
        // Marking the use is what saves the entry from the trim in Execute.
        found->second.lastUsed = frame;
        return &found->second;
    }
    auto* font = static_cast<TTF_Font*>(Fonts::Handle(face, size));
    if (font == nullptr || text.empty()) return nullptr;
    // Drawn white once and tinted per use, so a colour change costs nothing.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) return nullptr;
    TextTexture entry;
    entry.texture = SDL_CreateTextureFromSurface(renderer, surface);
    entry.width = surface->w;
    entry.height = surface->h;
    entry.lastUsed = frame;
    // The SDL texture has its own copy of the pixels, so the surface is freed here, before the
    // check below can return early.
    SDL_FreeSurface(surface);
    if (entry.texture == nullptr) return nullptr;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    return &texts.emplace(std::move(key), entry).first->second;
}

// Splits the text at line breaks, places the block in the command's box, and draws each line as a
// row of cached pieces, one per run of a single face.
void SdlRenderer::DrawText(const DrawCommand& command) {
    if (command.text.empty()) return;
    // The face is opened at a whole size of at least 1, while the line height is taken from the
    // exact font size.
    const int size = std::max(1, static_cast<int>(std::lround(command.fontSize)));
    const DrawRect box = command.Bounds();
    const float lineHeight = Fonts::LineHeight(command.fontSize, command.language);
    std::vector<std::string_view> lines;
    std::string_view rest = command.text.str();
    while (true) {
        const std::size_t end = rest.find('\n');
        // An empty line is kept, also one after a final line break, so blank lines take up their
        // height and count in the block's centring.
        lines.push_back(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest = rest.substr(end + 1);
    }
    // The nine alignments are numbered row by row: 5 gives column 2 and row 1, the right side at
    // middle height.
    const int align = static_cast<int>(command.align);
    const int column = align % 3;  // left, centre, right
    const int row = align / 3;     // upper, middle, lower
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // Three lines of 20 in a box 100 high start 20 below its top when centred. A block taller than
    // the box spills over equally at both ends.
    float y = row == 0 ? box.y : row == 1 ? box.y + (box.height - blockHeight) * 0.5f : box.y + box.height - blockHeight;
    const SDL_Color tint = ToSdl(command.color);
    for (std::string_view line : lines) {
        // The pieces are gathered before drawing because centred and right-aligned lines need the
        // full width to know where they start.
        std::vector<std::pair<TextTexture*, float>> pieces;
        float width = 0.0f;
        for (const Fonts::Run& run : Fonts::Runs(line, command.language)) {
            TextTexture* piece = run.face >= 0 ? TextRun(run.face, size, run.text) : nullptr;
            // A run without a face or a picture is dropped and adds no width, so the rest of the
            // line closes up.
            if (piece == nullptr) continue;
            pieces.push_back({piece, static_cast<float>(piece->width)});
            width += static_cast<float>(piece->width);
        }
        float x = column == 0 ? box.x : column == 1 ? box.x + (box.width - width) * 0.5f : box.x + box.width - width;
        for (auto& [piece, pieceWidth] : pieces) {
            // The picture is shared by commands of different colours and SDL keeps the last tint
            // on the texture, so it is set again for each use.
            SDL_SetTextureColorMod(piece->texture, tint.r, tint.g, tint.b);
            SDL_SetTextureAlphaMod(piece->texture, tint.a);
            // Faces differ in height, so each piece is centred in the line: one 30 high in a line
            // of 36 starts 3 lower.
            const SDL_FRect rect{x, y + (lineHeight - static_cast<float>(piece->height)) * 0.5f, pieceWidth,
                                 static_cast<float>(piece->height)};
            SDL_RenderCopyF(renderer, piece->texture, nullptr, &rect);
            x += pieceWidth;
        }
        y += lineHeight;
    }
}

// Copies the window's back buffer. SDL does not keep its contents after a present, so the backend
// calls this between Execute and SDL_RenderPresent when it takes a screenshot. Null means the size
// or the pixels could not be read.
std::shared_ptr<Texture> SdlRenderer::ReadScreen() {
    int width = 0, height = 0;
    SDL_SetRenderTarget(renderer, nullptr);
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0) return nullptr;
    // The whole window as shown, whatever logical size the game renders at.
    int logicalW = 0, logicalH = 0;
    SDL_RenderGetLogicalSize(renderer, &logicalW, &logicalH);
    // A logical size would limit the read to the scaled area inside the bars. It is switched off
    // for the read and restored before the error check, so a failed read cannot leave the game
    // drawing unscaled.
    if (logicalW > 0) SDL_RenderSetLogicalSize(renderer, 0, 0);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    const int read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4);
    if (logicalW > 0) SDL_RenderSetLogicalSize(renderer, logicalW, logicalH);
    if (read != 0) {
        Log::Warning(std::string("[Renderer] Cannot read the screen: ") + SDL_GetError());
        return nullptr;
    }
    // The window has no transparency: what is shown is opaque.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return Texture::FromPixels(width, height, std::move(pixels), "Screenshot");
}

}  // namespace engine
