#pragma once

#include <cstdint>

#include "engine/scene/Ref.h"
#include "ui/ICounter.h"

// The distance run, in whole units, cut rather than rounded. It only ever grows until the next restart, and the
// text is written only when it does.
class DistanceCounter : public ICounter {
public:
    explicit DistanceCounter(engine::Text* text);

    void Update(float dt) override;
    void Restart() override { Init(); }
    void ApplyTextField(engine::Text* text) override;
    void Init();

    int32_t LastDistance() const { return lastDistance; }

private:
    engine::Ref<engine::Text> txtField;
    int32_t lastDistance = 0;
};
