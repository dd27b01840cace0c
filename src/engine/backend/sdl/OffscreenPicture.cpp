#include "engine/backend/sdl/OffscreenPicture.h"

#include <SDL.h>

#include <cstring>

#include "engine/platform/DiskFile.h"
#include "engine/platform/Log.h"
#include "engine/backend/sdl/SdlRenderer.h"

namespace engine {

std::shared_ptr<Texture> OffscreenPicture::Draw(const DrawList& list, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return nullptr;
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface);
    if (software == nullptr) {
        Log::Warning(std::string("[Renderer] No software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    std::shared_ptr<Texture> picture;
    {
        SdlRenderer renderer(software);
        renderer.Execute(list);
        picture = renderer.ReadScreen();
    }
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(surface);
    return picture;
}

bool OffscreenPicture::WritePng(const DrawList& list, int width, int height, const std::string& path) {
    std::shared_ptr<Texture> picture = Draw(list, width, height);
    const std::string png = picture ? picture->EncodePng() : "";
    if (png.empty() || !DiskFile::WriteAtomically(path, png)) {
        Log::Error("[Renderer] Cannot write the picture " + path);
        return false;
    }
    return true;
}

}  // namespace engine
