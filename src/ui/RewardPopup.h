#pragma once

#include <memory>
#include <string>

#include "ui/DialogPopup.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

// A dialog that shows what the player has won: its picture and a line of text, and an OK that claims it.
class RewardPopup : public DialogPopup {
public:
    // DialogPopup's fields, and the paths of "IconReward" (image) and "RewardString" (text).
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;

    // The picture at its own size, the text, and the claim as the OK callback.
    void SetContent(std::shared_ptr<engine::Sprite> icon, const std::string& title, Action action);
    using DialogPopup::SetContent;

    engine::Image* Icon() const;
    engine::Text* RewardText() const;

private:
    engine::Ref<engine::Image> IconReward;
    engine::Ref<engine::Text> RewardString;
    std::string iconPath, textPath;
};

REGISTER_COMPONENT(RewardPopup);
