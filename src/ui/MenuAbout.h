#pragma once

#include <array>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/scene/Ref.h"
#include "ui/UIElement.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

// The credits panel of the options screen: a column of lines built once, the first time the panel shows, and
// scrolled upwards for as long as it is up, on real time (the game under it is paused).
class MenuAbout : public UIElement {
public:
    static constexpr int MAX_TEXT_CONTENT = 36;
    static constexpr int NAME_START_CONTENT = 3;
    static constexpr int NAME_END_CONTENT = 38;
    static constexpr int LINE_COUNT = 40;
    // Real-time units a second the column rises.
    static constexpr float SCROLL_SPEED = 200.0f;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    void AppendTextAbout(const std::string& txt);
    void AppendTextAboutTitle(const std::string& txt);
    static std::string GetGameVersion();
    // What the credits say about this build: its version and the day it was built, nothing about where.
    static std::string BuildIdentifier();

    int LineCount() const { return curTxtNum; }
    engine::Text* Line(int index) const;
    bool IsTitleLine(int index) const;
    engine::Vector2 CurrentPosition() const { return curPos; }

private:
    void Build();
    void Append(engine::Text* style, const std::string& txt, bool title);

    engine::Ref<engine::SceneObject> ScrollTextContent;
    engine::Ref<engine::Text> content;
    engine::Ref<engine::Text> contentTitle;
    engine::Ref<engine::Text> testAutobuild;
    std::array<engine::Ref<engine::Text>, LINE_COUNT> txtContent;
    std::array<bool, LINE_COUNT> titleLine{};
    int curTxtNum = 0;
    engine::Vector2 curPos;
    engine::RectTransform* scrollRectControl = nullptr;
    bool built = false;
};

REGISTER_COMPONENT(MenuAbout);
