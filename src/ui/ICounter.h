#pragma once

namespace engine {
class Text;
}  // namespace engine

// A number the HUD brings up to date every frame: the medals, the distance.
class ICounter {
public:
    virtual ~ICounter() = default;
    virtual void Update(float dt) = 0;
    virtual void Restart() = 0;
    virtual void ApplyTextField(engine::Text* text) = 0;
};
