/*
 * Runs a draw list through SdlRenderer on a software renderer whose pixels lie in a plain memory
 * surface, then copies the result out as a texture. Draw reads the whole screen, DrawTarget reads
 * one render texture, and WritePng encodes and saves what Draw returns. Surface and renderers last
 * for one call, so the picture has to be read before they are torn down.
 */
#include "engine/backend/sdl/OffscreenPicture.h"

#include <SDL.h>

#include <cstring>
#include <functional>

#include "engine/platform/DiskFile.h"
#include "engine/platform/Log.h"
#include "engine/backend/sdl/SdlRenderer.h"

namespace engine {

namespace {

// A renderer drawing into memory, handed to read while it lives.
std::shared_ptr<Texture> DrawInMemory(const DrawList& list, int width, int height,
                                      const std::function<std::shared_ptr<Texture>(SdlRenderer&)>& read) {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return nullptr;
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface);
    if (software == nullptr) {
        Log::Warning(std::string("[Renderer] No software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    // The inner scope ends SdlRenderer before the SDL renderer it works on is destroyed; the
    // surface goes last because that renderer draws into it.
    std::shared_ptr<Texture> picture;
    {
        SdlRenderer renderer(software);
        renderer.Execute(list);
        picture = read(renderer);
    }
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(surface);
    return picture;
}

}  // namespace

std::shared_ptr<Texture> OffscreenPicture::Draw(const DrawList& list, int width, int height) {
    return DrawInMemory(list, width, height, [](SdlRenderer& renderer) { return renderer.ReadScreen(); });
}

std::shared_ptr<Texture> OffscreenPicture::DrawTarget(const DrawList& list, const Texture& target) {
    // Only what is drawn into render textures matters here; the screen's commands are left out. Other render
    // textures are still drawn, in order, since the target's commands may sample them.
    DrawList own;
    for (const auto& texture : list.Targets()) own.AddTarget(texture);
    bool drawn = false;
    for (const DrawCommand& command : list.Commands()) {
        // Target 0 is the screen. With commands for 0, 5 and 7 and a wanted texture 7, those for 5
        // and 7 are kept.
        if (command.target == 0) continue;
        drawn = drawn || command.target == target.Id();
        own.Add(command);
    }
    // Checked before any surface is made, so a list that never draws into the target costs no
    // rendering.
    if (!drawn) return nullptr;
    return DrawInMemory(own, target.Width(), target.Height(),
                        [&](SdlRenderer& renderer) { return renderer.ReadTarget(target); });
}

bool OffscreenPicture::WritePng(const DrawList& list, int width, int height, const std::string& path) {
    std::shared_ptr<Texture> picture = Draw(list, width, height);
    // A failed drawing becomes an empty string, so the one test below covers drawing and encoding,
    // and nothing is written in either case.
    const std::string png = picture ? picture->EncodePng() : "";
    if (png.empty() || !DiskFile::WriteAtomically(path, png)) {
        Log::Error("[Renderer] Cannot write the picture " + path);
        return false;
    }
    return true;
}

}  // namespace engine
