/*
 * Makes shadows and outlines out of draw commands that already exist: each is copied, shifted,
 * recoloured and appended to a second list. A shadow adds one copy per command, an outline four.
 */
#include "engine/ui/Shadow.h"

#include <nlohmann/json.hpp>

#include "engine/render/ColorMath.h"

namespace engine {

// The two lists must be different vectors, because appending may reallocate the one being read.
void Shadow::AddCopy(const std::vector<DrawCommand>& drawn, float dx, float dy, std::vector<DrawCommand>& out) const {
    for (const DrawCommand& original : drawn) {
        DrawCommand copy = original;
        // Draw-list y runs down the screen; the distance's y runs up.
        for (DrawPoint& p : copy.corners) {
            // A distance of (1, -1) at scale 2 arrives as dx 2 and dy -2, which moves the corners
            // 2 right and 2 down.
            p.x += dx;
            p.y -= dy;
        }
        copy.color = effectColor;
        // Multiplied, not replaced: an effect alpha of 0.5 on a graphic at 0.5 gives 0.25.
        if (useGraphicAlpha) copy.color.a *= original.color.a;
        // A tinted copy of a sprite keeps its shape but loses its own colours.
        copy.material.reset();
        out.push_back(std::move(copy));
    }
}

void Shadow::AddCopies(const std::vector<DrawCommand>& drawn, float scale, std::vector<DrawCommand>& out) const {
    AddCopy(drawn, effectDistance.x * scale, effectDistance.y * scale, out);
}

void Outline::AddCopies(const std::vector<DrawCommand>& drawn, float scale, std::vector<DrawCommand>& out) const {
    const float x = effectDistance.x * scale, y = effectDistance.y * scale;
    AddCopy(drawn, x, y, out);
    AddCopy(drawn, x, -y, out);
    AddCopy(drawn, -x, y, out);
    AddCopy(drawn, -x, -y, out);
}

void Shadow::ReadFields(const nlohmann::json& fields) {
    if (auto found = fields.find("effectColor"); found != fields.end()) effectColor = ColorFromJson(*found, effectColor);
    // Anything but an array of two leaves the distance unchanged.
    if (auto found = fields.find("effectDistance"); found != fields.end() && found->is_array() && found->size() == 2) {
        effectDistance = {(*found)[0].get<float>(), (*found)[1].get<float>()};
    }
    useGraphicAlpha = fields.value("useGraphicAlpha", useGraphicAlpha);
}

}  // namespace engine
