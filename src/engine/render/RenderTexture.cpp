/*
 * Lends render textures and takes them back for reuse by size. GetTemporary hands out a free
 * texture or makes one, and ReleaseTemporary returns it to the free list, which only ResetForTests
 * empties. The lent count follows both calls.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

struct TemporaryPool {
    std::vector<std::shared_ptr<RenderTexture>> free;
    int lent = 0;
};

TemporaryPool& Pool() {
    static TemporaryPool pool;
    return pool;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, std::string name) : Texture(width, height, std::move(name)) {}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    TemporaryPool& pool = Pool();
    ++pool.lent;
    // Only an exact size matches: a free 640x360 texture does not serve a request for 320x180.
    auto match = std::find_if(pool.free.begin(), pool.free.end(), [&](const auto& texture) {
        return texture->Width() == width && texture->Height() == height;
    });
    if (match != pool.free.end()) {
        std::shared_ptr<RenderTexture> texture = *match;
        // Taken off the free list, so two borrowers never get the same texture.
        pool.free.erase(match);
        return texture;
    }
    return std::make_shared<RenderTexture>(width, height, "TemporaryRenderTexture");
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    if (!texture) return;
    TemporaryPool& pool = Pool();
    if (std::find(pool.free.begin(), pool.free.end(), texture) != pool.free.end()) return;  // released twice
    // Stops at zero, since a texture lent before a reset may still come back after it.
    pool.lent = std::max(pool.lent - 1, 0);
    pool.free.push_back(texture);
}

int RenderTexture::TemporaryCountForTests() { return Pool().lent; }

void RenderTexture::ResetForTests() { Pool() = {}; }

}  // namespace engine
