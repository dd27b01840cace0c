#pragma once

#include "engine/math/Color.h"

namespace engine {

class Graphic;

// Fades of a UI graphic's colour or alpha over time, started and forgotten: the cross-fades of screens that
// come and go. They advance once a frame after the routines, on scaled time or on real time. The alpha fades
// work on the colour's alpha, the colour fades on its red, green and blue only; a new fade of the same channel
// of a graphic takes over from where the running one has got to, and a destroyed graphic drops its fades.
class GraphicFade {
public:
    // Towards this alpha in this many seconds; 0 seconds or less sets it at once.
    static void CrossFadeAlpha(Graphic& graphic, float alpha, float seconds, bool ignoreTimeScale);
    // Red, green and blue towards those of the colour; its alpha is not used.
    static void CrossFadeColor(Graphic& graphic, Color color, float seconds, bool ignoreTimeScale);
    // The alpha at once, stopping an alpha fade that runs.
    static void SetAlpha(Graphic& graphic, float alpha);
    static bool IsFading(const Graphic& graphic);

    // One frame of every fade; the engine runs it.
    static void Step(float scaledSeconds, float unscaledSeconds);
    // Drops every fade.
    static void ResetForTests();
};

}  // namespace engine
