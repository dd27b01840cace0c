/*
 * Keeps a day's reward row and status beside references to the widgets that show them. The row and
 * the status are read through Item() and Status(), and the widgets through getters that hand out
 * plain pointers, which are null while nothing is bound. The day's own button enters through
 * OnDayButtonPressed, which takes no argument and forwards to OnButtonPressed with the sound flag
 * on; other callers choose that flag themselves.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Ref.h"
#include "progression/DailyRewardRow.h"
#include "ui/UIElement.h"

namespace engine {
// Forward declarations are enough because the header holds only references and pointers to these
// types; code that calls into them has to include their own headers.
class Animator;
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine
class MenuDailyReward;

// One day of the daily-reward week: its picture, texts and state, and the claim that starts from its button (or
// from the menu's claim button) and ends with the reward dialog.
class DailyRewardItem : public UIElement {
public:
    enum class STATUS { DISABLE = 0, ENABLE = 1, CLAIMED = 2 };

    void Awake() override;
    void Start() override;
    void Update() override;

    void SetReward(int day, const DailyRewardRow& reward);
    void ProcessItem();
    std::string GetRewardText() const;
    std::string GetPopupRewardString() const;
    void SetIcon(const std::shared_ptr<engine::Sprite>& icon);
    void SetStatus(STATUS status);
    void OnButtonPressed(bool isPlaySound);
    // Bound to the day's own button.
    void OnDayButtonPressed() { OnButtonPressed(true); }
    void OnAnimPressedEnd();

    const std::optional<DailyRewardRow>& Item() const { return item; }
    STATUS Status() const { return status; }
    engine::Image* Icon() const { return ItemIcon.Get(); }
    engine::Text* AdditionalNoteText() const { return AdditionalNote.Get(); }
    engine::Text* AdditionalNoteBeginText() const { return AdditionalNoteBegin.Get(); }
    engine::Text* AdditionalNoteEndText() const { return AdditionalNoteEnd.Get(); }

private:
    void Bind();
    void Trigger(const char* name);
    void EnableButton(bool enable);
    void OnRewardShown();
    MenuDailyReward* Menu() const;

    engine::Ref<engine::Image> ItemIcon;
    engine::Ref<engine::Text> AdditionalNote;
    engine::Ref<engine::Text> AdditionalNoteBegin;
    engine::Ref<engine::Text> AdditionalNoteEnd;
    engine::Ref<engine::Text> RewardBold;
    engine::Ref<engine::Text> Day;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Button> button;
    bool isReceivedReward = false;
    bool isFailedGetReward = false;
    // Empty until a row is stored, so a reader of Item() must test it before using the value.
    std::optional<DailyRewardRow> item;
    STATUS status = STATUS::DISABLE;
    bool bound = false;
};

REGISTER_COMPONENT(DailyRewardItem);
