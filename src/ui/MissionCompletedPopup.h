#pragma once

#include <deque>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/scene/Ref.h"
#include "progression/SoundDefine.h"
#include "ui/UIElement.h"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine

// The notice of a completed mission: after a short delay it comes in ("Display"), stays a while and goes out
// ("Close"); a notice asked for meanwhile waits its turn. It runs on real time, so notices go on over a paused
// game. As a line of the mission list (under an object named "MissionDropDown") it makes no sound.
class MissionCompletedPopup : public UIElement {
public:
    enum class State : int { IDLE = 0, PREDISPLAY = 1, DISPLAY = 2, CLOSING = 3 };
    struct MissionDisplayContent {
        std::string MissionDescription;
        std::string MissionIcon;
    };
    // The parent of the mission list's lines.
    static constexpr const char* DROP_DOWN_NAME = "MissionDropDown";

    float TimeDisplay = 2.5f;
    float FADE_IN_TIME = 0.3f;

    // Fields: the paths of "MissionName" (text), "MissionIcon" (image) and "m_animator" (its own when absent);
    // "TimeDisplay", "FADE_IN_TIME" (seconds).
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void Update() override;

    void Display(const std::string& missionName, const std::string& missionIcon, SoundDefine::UI appearSFX,
                 SoundDefine::UI disappearSFX);
    void Reset();
    void ClearMissionStack() { m_missionStack.clear(); }
    float GetRemainTime() const { return TimeDisplay - Timer; }
    void PlusTime(float time) { Timer += time; }
    // The end of the close clip.
    void OnFinishClose();

    State GetState() const { return m_state; }
    std::size_t WaitingCount() const { return m_missionStack.size(); }
    engine::Text* NameText() const;
    engine::Image* Icon() const;

private:
    bool IsSilent() const;
    void Play(SoundDefine::UI sound) const;

    engine::Ref<engine::Text> MissionName;
    engine::Ref<engine::Image> MissionIcon;
    float Timer = 0.0f;
    float m_fadeInTime = 0.0f;
    engine::Ref<engine::Animator> m_animator;
    State m_state = State::IDLE;
    std::deque<MissionDisplayContent> m_missionStack;
    SoundDefine::UI m_appearSFX = SoundDefine::UI::OBJECTIVE_COMPLETE_IN;
    SoundDefine::UI m_disappearSFX = SoundDefine::UI::OBJECTIVE_COMPLETE_OUT;
    std::string namePath, iconPath, animatorPath;
};

REGISTER_COMPONENT(MissionCompletedPopup);
