#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Vector3.h"
#include "engine/render/DrawList.h"

namespace engine {

// How one camera maps the world onto its target for one render: an orthographic box around its position.
struct CameraView {
    std::uint64_t target = 0;  // 0: the screen
    DrawRect viewport;         // pixels of the target, y down
    float centerX = 0.0f, centerY = 0.0f;
    float halfWidth = 5.0f, halfHeight = 5.0f;  // world units
    ObjectName camera;

    float PixelsPerUnit() const { return halfHeight > 0 ? viewport.height / (2.0f * halfHeight) : 0.0f; }
    DrawPoint ToPixels(Vector3 world) const {
        return {viewport.x + (world.x - centerX + halfWidth) / (2.0f * halfWidth) * viewport.width,
                viewport.y + (centerY + halfHeight - world.y) / (2.0f * halfHeight) * viewport.height};
    }
    // Whether a box in target pixels touches the viewport (cheap culling of what cannot show).
    bool Overlaps(const DrawRect& box) const {
        return box.x < viewport.x + viewport.width && box.x + box.width > viewport.x &&
               box.y < viewport.y + viewport.height && box.y + box.height > viewport.y;
    }
};

}  // namespace engine
