#pragma once

#include <chrono>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}  // namespace engine

// The hh:mm:ss wait on a reward button. It runs on real time, so a reward's wait runs down whatever the game's
// time scale. Only the hours within a day are counted: a wait of 25 hours shows 01:00:00. When it runs out the
// text goes blank and the menu on top is asked to refresh itself, once.
class CountDownButton : public engine::Behaviour {
public:
    // Fields: the path of "CountDown" (the text).
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    void SetRemainTime(std::chrono::seconds remain);
    void SetText(const std::string& text);
    bool IsDoneCountDown() const { return isDoneCountDown; }

    int Hours() const { return hours; }
    int Minutes() const { return minutes; }
    int Seconds() const { return seconds; }

private:
    void Show();

    engine::Ref<engine::Text> CountDown;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    float ticker = 0.0f;
    bool isDoneCountDown = true;
    std::string countDownPath;
    int shownSeconds = -1;  // the time the text shows, in seconds: unchanged frames leave the text alone
};

REGISTER_COMPONENT(CountDownButton);
