/*
 * Moves graphics' colours towards a target a little each frame. The cross-fade calls go through
 * Start, which drops a running fade of the same channel, takes the present colour as the starting
 * point and adds an entry to one shared list. Step, hooked into the engine's animation steps by
 * the first timed fade, advances that list and removes what has finished or lost its graphic.
 */
#include "engine/ui/GraphicFade.h"

#include <algorithm>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Time.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

struct Fade {
    Ref<Graphic> target;
    bool alpha = true;  // else red, green and blue
    Color from;
    Color to;
    float seconds = 0.0f;
    float elapsed = 0.0f;
    bool unscaled = true;
};

std::vector<Fade>& Fades() {
    static std::vector<Fade> fades;
    return fades;
}

// The static local makes the registration run once however many fades start; a second registration
// would advance every fade twice a frame.
void Ensure() {
    static const bool registered = [] {
        Engine::Instance().AddAnimationStep([] { GraphicFade::Step(Time::DeltaTime(), Time::UnscaledDeltaTime()); });
        return true;
    }();
    (void)registered;
}

void Apply(Graphic& graphic, const Fade& fade, float t) {
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    if (fade.alpha) {
        graphic.color.a = mix(fade.from.a, fade.to.a);
    } else {
        graphic.color.r = mix(fade.from.r, fade.to.r);
        graphic.color.g = mix(fade.from.g, fade.to.g);
        graphic.color.b = mix(fade.from.b, fade.to.b);
    }
}

// Alpha and colour fades of one graphic are separate entries, so stopping one leaves the other
// running.
void Stop(const Graphic& graphic, bool alpha) {
    std::erase_if(Fades(), [&](const Fade& f) { return f.alpha == alpha && f.target.Get() == &graphic; });
}

void Start(Graphic& graphic, bool alpha, Color to, float seconds, bool ignoreTimeScale) {
    Stop(graphic, alpha);
    Fade fade{&graphic, alpha, graphic.color, to, seconds, 0.0f, ignoreTimeScale};
    // Written as a negated test so that NaN also ends here. Only positive durations reach the
    // list, which keeps the division in Step valid.
    if (!(seconds > 0.0f)) {
        Apply(graphic, fade, 1.0f);
        return;
    }
    Ensure();
    Fades().push_back(fade);
}

}  // namespace

void GraphicFade::CrossFadeAlpha(Graphic& graphic, float alpha, float seconds, bool ignoreTimeScale) {
    Color to = graphic.color;
    to.a = alpha;
    Start(graphic, true, to, seconds, ignoreTimeScale);
}

void GraphicFade::CrossFadeColor(Graphic& graphic, Color color, float seconds, bool ignoreTimeScale) {
    Start(graphic, false, color, seconds, ignoreTimeScale);
}

void GraphicFade::SetAlpha(Graphic& graphic, float alpha) {
    Stop(graphic, true);
    graphic.color.a = alpha;
}

bool GraphicFade::IsFading(const Graphic& graphic) {
    return std::any_of(Fades().begin(), Fades().end(), [&](const Fade& f) { return f.target.Get() == &graphic; });
}

void GraphicFade::Step(float scaledSeconds, float unscaledSeconds) {
    std::vector<Fade>& fades = Fades();
    for (Fade& fade : fades) {
        Graphic* graphic = fade.target.Get();
        if (graphic == nullptr) continue;
        fade.elapsed += fade.unscaled ? unscaledSeconds : scaledSeconds;
        // Capped at 1 so that a long frame cannot overshoot: 0.3 s into a 0.25 s fade lands on the
        // target.
        Apply(*graphic, fade, std::min(1.0f, fade.elapsed / fade.seconds));
    }
    // Removal waits until after the loop, because erasing inside it would invalidate the
    // iteration.
    std::erase_if(fades, [](const Fade& f) { return !f.target || f.elapsed >= f.seconds; });
}

void GraphicFade::ResetForTests() { Fades().clear(); }

}  // namespace engine
