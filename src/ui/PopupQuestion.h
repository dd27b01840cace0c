#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/scene/Ref.h"
#include "ui/PopupScene.h"

namespace engine {
class Text;
}  // namespace engine

// A plain yes/no question. The game asks its questions with the common dialog instead; this one stays for
// screens that want a question with nothing else on it.
class PopupQuestion : public PopupScene {
public:
    // Fields: the path of "questionText".
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;

    PopupType GetPopupType() const override { return PopupType::POPUP_QUESTION; }
    void Setup(const std::string& question, std::function<void()> yesFunction, std::function<void()> noFunction);
    void OnYesButtonClick();
    void OnNoButtonClick();

private:
    engine::Ref<engine::Text> questionText;
    std::function<void()> yesTapDelegate;
    std::function<void()> noTapDelegate;
    std::string questionPath;
};

REGISTER_COMPONENT(PopupQuestion);
