#pragma once

#include <memory>

#include "engine/render/Texture.h"

namespace engine {

// A texture a camera can render into. Its pixels live in the backend: the window backend keeps a GPU
// target, the headless one records the commands drawn into it (DrawList, by target id).
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, std::string name = "RenderTexture");
    bool IsRenderTarget() const override { return true; }

    // Render textures borrowed for a short while (a frozen screen); released ones are reused by size.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
    static int TemporaryCountForTests();
    static void ResetForTests();

    // The backend marks a new picture so that copies of it are refreshed.
    void MarkRendered() { Touch(); }
};

}  // namespace engine
