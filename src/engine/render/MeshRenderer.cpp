/*
 * Turns a rectangle in the object's local space into one textured quad command. Draw projects the
 * four corners to pixels, drops the quad if it misses the view, then lets the base renderer stamp
 * the command before it picks the texture. ReadFields sets the rectangle that Draw uses.
 */
#include "engine/render/MeshRenderer.h"

#include <nlohmann/json.hpp>

#include "engine/scene/SceneObject.h"

namespace engine {

void MeshRenderer::Draw(const CameraView& view, std::vector<DrawCommand>& out) const {
    const Matrix4x4 world = Owner().GetTransform().LocalToWorld();
    DrawCommand command;
    command.kind = DrawCommand::Kind::QUAD;
    // Corners run top left, top right, bottom right, bottom left in local space, where y points
    // up.
    command.corners = {view.ToPixels(world.MultiplyPoint({meshMin.x, meshMax.y, 0})),
                       view.ToPixels(world.MultiplyPoint({meshMax.x, meshMax.y, 0})),
                       view.ToPixels(world.MultiplyPoint({meshMax.x, meshMin.y, 0})),
                       view.ToPixels(world.MultiplyPoint({meshMin.x, meshMin.y, 0}))};
    if (!view.Overlaps(command.Bounds())) return;
    Stamp(command, view);
    if (const std::shared_ptr<Material> material = SharedMaterial()) {
        static const std::string MAIN_TEXTURE = "_MainTex";
        // Comes after Stamp so that the material's own texture has the last word; without one, the
        // command keeps what it has.
        if (std::shared_ptr<Texture> texture = material->GetTexture(MAIN_TEXTURE)) command.texture = std::move(texture);
    }
    out.push_back(std::move(command));
}

void MeshRenderer::ReadFields(const nlohmann::json& fields) {
    Renderer::ReadFields(fields);
    if (auto found = fields.find("size"); found != fields.end() && found->is_array() && found->size() == 2 &&
                                          (*found)[0].is_number() && (*found)[1].is_number()) {
        const float w = (*found)[0].get<float>(), h = (*found)[1].get<float>();
        // Centred on the origin: a size of [4, 2] spans -2..2 across and -1..1 up.
        meshMin = {-w * 0.5f, -h * 0.5f};
        meshMax = {w * 0.5f, h * 0.5f};
    }
}

}  // namespace engine
