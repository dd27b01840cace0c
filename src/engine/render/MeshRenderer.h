#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Draws its material over a quad: the object's unit square (its local scale sizes it), textured with the
// material's "_MainTex" (a solid quad in "_Color" without one). Scenery that scrolls or waves draws this way:
// its material's texture offset and effect say how, so moving it costs no more than setting a few values.
class MeshRenderer : public Renderer {
public:
    // The quad in local units around the object's origin.
    Vector2 meshMin{-0.5f, -0.5f};
    Vector2 meshMax{0.5f, 0.5f};

    void Draw(const CameraView& view, std::vector<DrawCommand>& out) const override;
    // Fields: "size" [w, h] (the quad, centred; 1 x 1 when absent), plus the renderer's ("material").
    void ReadFields(const nlohmann::json& fields) override;
};

REGISTER_COMPONENT(MeshRenderer);

}  // namespace engine
