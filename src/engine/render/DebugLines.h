#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawList.h"

namespace engine {

// Straight lines in world units for the next picture: the developers' outlines (physics shapes, markers), which
// need no renderer or scene object. The main camera draws them over the scene and they are dropped, so whoever
// wants them every frame draws them every frame. Lines drawn after the render step wait for the next picture.
class DebugLines {
public:
    // Lines are this many pixels wide at any zoom, so thin shapes stay readable.
    static constexpr float WIDTH_PIXELS = 2.0f;
    // The object name their draw commands carry.
    static constexpr const char* OBJECT_NAME = "DebugLines";

    static void Draw(Vector3 from, Vector3 to, Color color);
    static std::size_t PendingCount();

    // Whether the developer asked for the game's debug drawing (--debug-draw, F3 in the window). The game draws
    // its outlines only while it is on; lines given to Draw show either way.
    static bool IsOn();
    static void SetOn(bool on);
    static void Toggle() { SetOn(!IsOn()); }

    // The render step: the pending lines as commands in the view's pixels, then none pending.
    static void Flush(const CameraView& view, DrawList& into);
    static void Clear();
    // No lines pending and the switch off.
    static void ResetForTests();

private:
    struct Line {
        Vector3 from;
        Vector3 to;
        Color color;
    };
    static std::vector<Line>& Pending();
};

}  // namespace engine
