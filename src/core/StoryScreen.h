#pragma once

#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "ui/UIElement.h"

namespace engine {
class Graphic;
class Image;
class Text;
}  // namespace engine

// One panel of the intro story: a caption, a main picture and the smaller pictures around it. The panel fades
// in, stays for timeSkip seconds of real time (a tap shows all of it at once and moves on), and its caption
// fades out; its pictures stay, so the story builds up panel by panel.
struct StoryFrameInfo {
    static constexpr float MAIN_FADE_IN = 1.0f;
    static constexpr float TEXT_FADE_IN = 0.5f;
    static constexpr float SUB_FADE_IN = 1.0f;
    static constexpr float FADE_OUT = 0.5f;

    engine::Ref<engine::Text> infoText;
    engine::Ref<engine::Image> mainFrame;
    std::vector<engine::Ref<engine::Image>> subFrames;
    float timeSkip = 1.0f;

    // Every part of the panel shown, fully see-through.
    void Init();
    engine::Routine Run();
    void StartFadingIn();
    void FadeInSubframes();
    // Every part to nothing.
    void FadeOut();
    static void ActiveStoryObject(engine::Graphic* graphic);
};

// The intro story, told once on a first launch over a background that darkens to black. The panels come one
// after another; at the end everything fades and the background with it, uncovering the game.
class StoryScreen : public UIElement {
public:
    static constexpr float BACKGROUND_FADE = 0.5f;

    // Fields: "background" (child path of a full-screen image); "storyFrames", in telling order, each
    // {"infoText": path, "mainFrame": path, "subFrames": [paths], "timeSkip": seconds (1)}.
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;

    engine::Routine Run();
    engine::Routine FadingOut();

    const std::vector<StoryFrameInfo>& GetStoryFrames() const { return storyFrames; }
    engine::Image* GetBackground() const;

private:
    struct FramePaths {
        std::string infoText;
        std::string mainFrame;
        std::vector<std::string> subFrames;
        float timeSkip = 1.0f;
    };

    std::string backgroundPath = "Background";
    std::vector<FramePaths> framePaths;

    engine::Ref<engine::Image> background;
    std::vector<StoryFrameInfo> storyFrames;
};

REGISTER_COMPONENT(StoryScreen);
