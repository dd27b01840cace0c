/*
 * Counts a wait down in separate hours, minutes and seconds, one second at a time, from the
 * unscaled frame time gathered in ticker. SetRemainTime starts a wait, Update runs it, and Show
 * rewrites the label only when the time differs from shownSeconds.
 */
#include "ui/CountDownButton.h"

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/scene/Time.h"
#include "engine/ui/Text.h"
#include "ui/UIBinding.h"
#include "ui/UIManager.h"

void CountDownButton::ReadFields(const nlohmann::json& fields) {
    engine::Behaviour::ReadFields(fields);
    countDownPath = ui_binding::ReadString(fields, "CountDown");
}

void CountDownButton::Awake() {
    CountDown = ui_binding::FindComponent<engine::Text>(Owner(), countDownPath, "CountDownButton");
}

void CountDownButton::Start() {
    ticker = 0.0f;
    SetText({});
}

void CountDownButton::SetRemainTime(std::chrono::seconds remain) {
    SetText({});
    const long long total = remain.count();
    // 3725 seconds become 1 hour, 2 minutes and 5 seconds; a zero or negative wait counts as done
    // at once.
    hours = static_cast<int>((total / 3600) % 24);
    minutes = static_cast<int>((total / 60) % 60);
    seconds = static_cast<int>(total % 60);
    isDoneCountDown = hours + minutes + seconds <= 0;
}

void CountDownButton::SetText(const std::string& text) {
    // No real time equals -1, so the next Show is sure to write over this text.
    shownSeconds = -1;
    if (engine::Text* label = CountDown.Get()) label->SetText(text);
}

void CountDownButton::Update() {
    if (isDoneCountDown) return;
    ticker += engine::Time::UnscaledDeltaTime();
    if (ticker > 1.0f) {
        // The remainder is kept so that no time is lost; after a long frame the extra seconds come
        // off one per frame.
        ticker -= 1.0f;
        // One second off, borrowing from the minutes and the hours.
        if (--seconds < 0) {
            seconds = 59;
            if (--minutes < 0) {
                minutes = 59;
                if (--hours < 0) {
                    // The finished state is set before RefreshUI, so a new wait set during the
                    // refresh is not overwritten.
                    isDoneCountDown = true;
                    hours = minutes = seconds = 0;
                    SetText({});
                    if (UIManager* ui = UIManager::Instance()) ui->RefreshUI();
                    return;
                }
            }
        }
    }
    Show();
}

void CountDownButton::Show() {
    const int now = (hours * 60 + minutes) * 60 + seconds;
    if (now == shownSeconds) return;
    shownSeconds = now;
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%02d:%02d:%02d", hours, minutes, seconds);
    if (engine::Text* label = CountDown.Get()) label->SetText(text.data());
}
