#pragma once

#include "engine/scene/ComponentRegistry.h"
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

// A polyline through points (world space, or the object's own space), with a width and colour that run
// from its start to its end.
class LineRenderer : public Renderer {
public:
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;  // world units
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();

    int PositionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count);
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }

    void Draw(const CameraView& view, std::vector<DrawCommand>& out) const override;
    // Fields: "positions" [[x, y], ...], "useWorldSpace", "loop", "width" or "startWidth"/"endWidth",
    // "color" or "startColor"/"endColor", plus the renderer's.
    void ReadFields(const nlohmann::json& fields) override;

private:
    std::vector<Vector3> positions;
};

REGISTER_COMPONENT(LineRenderer);

}  // namespace engine
