/*
 * Plays a story of picture panels as coroutines. ReadFields stores the child paths, Awake turns
 * them into component references, Run darkens the background and plays the panels in order, and
 * FadingOut takes everything away. Awake has to follow ReadFields, and both routines need the
 * references that Awake finds. Fades are started and then run by themselves, while the routines
 * only wait alongside them.
 */
#include "core/StoryScreen.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/GraphicFade.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

template <class T>
engine::Ref<T> Part(engine::SceneObject& screen, const std::string& path) {
    // An empty path means the part is left out on purpose, so nothing is logged. A path that finds
    // no object, or an object without a T, is logged and gives null too.
    if (path.empty()) return nullptr;
    engine::SceneObject* node = screen.FindChild(path);
    T* part = node != nullptr ? node->GetComponent<T>() : nullptr;
    if (part == nullptr) engine::Log::Error("[StoryScreen] No \"" + path + "\" under \"" + screen.Path() + "\"");
    return part;
}

void FadeAlpha(engine::Graphic* graphic, float alpha, float seconds) {
    if (graphic != nullptr) engine::GraphicFade::CrossFadeAlpha(*graphic, alpha, seconds, true);
}

void SetAlpha(engine::Graphic* graphic, float alpha) {
    if (graphic != nullptr) engine::GraphicFade::SetAlpha(*graphic, alpha);
}

// Only the first touch counts, and only in the frame it begins, so a finger held down does not
// skip panel after panel.
bool TapBeganThisFrame() {
    return engine::Input::TouchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::BEGAN;
}

}  // namespace

// --- a panel ---

void StoryFrameInfo::ActiveStoryObject(engine::Graphic* graphic) {
    // Parts may start out inactive in the scene, so they are switched on here; alpha 0 keeps them
    // out of sight until StartFadingIn.
    if (graphic == nullptr) return;
    graphic->Owner().SetActive(true);
    engine::GraphicFade::SetAlpha(*graphic, 0.0f);
}

void StoryFrameInfo::Init() {
    ActiveStoryObject(mainFrame.Get());
    ActiveStoryObject(infoText.Get());
    for (const auto& sub : subFrames) ActiveStoryObject(sub.Get());
}

void StoryFrameInfo::StartFadingIn() {
    FadeAlpha(mainFrame.Get(), 1.0f, MAIN_FADE_IN);
    FadeAlpha(infoText.Get(), 1.0f, TEXT_FADE_IN);
    FadeInSubframes();
}

void StoryFrameInfo::FadeInSubframes() {
    for (const auto& sub : subFrames) FadeAlpha(sub.Get(), 1.0f, SUB_FADE_IN);
}

void StoryFrameInfo::FadeOut() {
    FadeAlpha(mainFrame.Get(), 0.0f, FADE_OUT);
    FadeAlpha(infoText.Get(), 0.0f, FADE_OUT);
    for (const auto& sub : subFrames) FadeAlpha(sub.Get(), 0.0f, FADE_OUT);
}

engine::Routine StoryFrameInfo::Run() {
    StartFadingIn();
    float t = 0.0f;
    for (;;) {
        // Waiting before the first look at input keeps the tap that ended one panel from ending
        // the next as well.
        co_await engine::NextFrame{};
        if (TapBeganThisFrame()) {
            // The whole panel at once, and on to the next.
            SetAlpha(mainFrame.Get(), 1.0f);
            SetAlpha(infoText.Get(), 1.0f);
            for (const auto& sub : subFrames) SetAlpha(sub.Get(), 1.0f);
            break;
        }
        // The count starts together with the fade-in, so timeSkip includes it: at 3 seconds, the
        // main picture stands at full alpha for about 2.
        t += engine::Time::UnscaledDeltaTime();
        if (t >= timeSkip) break;
    }
    // The routine ends as soon as the caption's fade has started, so the next panel comes in
    // during those 0.5 seconds.
    co_await engine::NextFrame{};
    // The caption goes; the pictures stay while the next panel comes.
    FadeAlpha(infoText.Get(), 0.0f, FADE_OUT);
}

// --- the screen ---

engine::Image* StoryScreen::GetBackground() const { return background.Get(); }

void StoryScreen::ReadFields(const nlohmann::json& fields) {
    UIElement::ReadFields(fields);
    backgroundPath = fields.value("background", backgroundPath);
    const auto frames = fields.find("storyFrames");
    // Without a storyFrames array the panels read earlier stay; with one they are replaced, not
    // added to.
    if (frames == fields.end() || !frames->is_array()) return;
    framePaths.clear();
    for (const auto& frame : *frames) {
        FramePaths paths;
        paths.infoText = frame.value("infoText", std::string());
        paths.mainFrame = frame.value("mainFrame", std::string());
        paths.subFrames = frame.value("subFrames", std::vector<std::string>());
        paths.timeSkip = frame.value("timeSkip", paths.timeSkip);
        framePaths.push_back(std::move(paths));
    }
}

void StoryScreen::Awake() {
    background = Part<engine::Image>(Owner(), backgroundPath);
    storyFrames.clear();
    for (const FramePaths& paths : framePaths) {
        StoryFrameInfo frame;
        frame.infoText = Part<engine::Text>(Owner(), paths.infoText);
        frame.mainFrame = Part<engine::Image>(Owner(), paths.mainFrame);
        for (const std::string& sub : paths.subFrames) {
            // A small picture that is not found is dropped, while a missing caption or main
            // picture stays in its panel as a null reference, which the fades skip.
            if (auto image = Part<engine::Image>(Owner(), sub)) frame.subFrames.push_back(image);
        }
        frame.timeSkip = paths.timeSkip;
        storyFrames.push_back(std::move(frame));
    }
}

engine::Routine StoryScreen::Run() {
    // The background darkens (its colour, not its alpha) before the first panel comes.
    if (engine::Image* back = background.Get()) {
        engine::GraphicFade::CrossFadeColor(*back, engine::Color::Black(), BACKGROUND_FADE, true);
    }
    co_await engine::WaitRealtime{BACKGROUND_FADE};
    // The loop keeps a reference into storyFrames across its waits, so Awake must not rebuild the
    // vector while this runs.
    for (StoryFrameInfo& frame : storyFrames) {
        frame.Init();
        co_await frame.Run();
    }
}

// All panels fade together and only then the background, 0.5 + 0.5 = 1 second in all. The waits
// are the same when parts are missing.
engine::Routine StoryScreen::FadingOut() {
    for (StoryFrameInfo& frame : storyFrames) frame.FadeOut();
    co_await engine::WaitRealtime{StoryFrameInfo::FADE_OUT};
    if (engine::Image* back = background.Get()) engine::GraphicFade::CrossFadeAlpha(*back, 0.0f, BACKGROUND_FADE, true);
    co_await engine::WaitRealtime{BACKGROUND_FADE};
}
