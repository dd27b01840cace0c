#include "online/bridge/OrientationScreen.h"

#include <array>
#include <mutex>

namespace {

class MemoryScreen : public OrientationScreen {
public:
    bool GetAutorotate(AutoRotation direction) const override { return autorotate_[static_cast<size_t>(direction)]; }
    void SetAutorotate(AutoRotation direction, bool allowed) override {
        autorotate_[static_cast<size_t>(direction)] = allowed;
    }
    ScreenOrientation GetOrientation() const override { return orientation_; }
    void SetOrientation(ScreenOrientation orientation) override { orientation_ = orientation; }

private:
    std::array<bool, 4> autorotate_{true, true, false, false};
    ScreenOrientation orientation_ = ScreenOrientation::AUTO_ROTATION;
};

std::shared_ptr<OrientationScreen>& Slot() {
    static std::shared_ptr<OrientationScreen> screen = std::make_shared<MemoryScreen>();
    return screen;
}

}  // namespace

OrientationScreen& OrientationScreen::Current() { return *Slot(); }

void OrientationScreen::Use(std::shared_ptr<OrientationScreen> screen) {
    Slot() = screen ? std::move(screen) : std::make_shared<MemoryScreen>();
}
