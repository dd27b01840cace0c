/*
 * Keeps one process-wide record of device facts and frame pacing, which the setters change and the
 * getters report. It only stores values: nothing here applies a frame rate or queries hardware.
 * There is no lock, so use from several threads needs its own ordering.
 */
#include "engine/platform/Device.h"

#include <algorithm>

namespace engine {
namespace {

struct DeviceState {
    std::string model = "desktop";
    std::string name = "gromble";
    std::string graphicsDeviceName = "headless";
    int graphicsTier = 3;
    int targetFrameRate = -1;
    int vSyncCount = 1;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

}  // namespace

// Returns a reference to the live string, so a later SetModel or reset shows through it; copy it
// to keep the old value.
const std::string& Device::Model() { return State().model; }
void Device::SetModel(std::string model) { State().model = std::move(model); }
const std::string& Device::Name() { return State().name; }
void Device::SetName(std::string name) { State().name = std::move(name); }
const std::string& Device::GraphicsDeviceName() { return State().graphicsDeviceName; }
void Device::SetGraphicsDeviceName(std::string name) { State().graphicsDeviceName = std::move(name); }
int Device::GraphicsTier() { return State().graphicsTier; }
// Out-of-range tiers are pulled to the nearest end: 0 becomes 1 and 7 becomes 3.
void Device::SetGraphicsTier(int tier) { State().graphicsTier = std::clamp(tier, 1, 3); }
int Device::TargetFrameRate() { return State().targetFrameRate; }
// Stored without clamping, so that -1 stays available.
void Device::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
int Device::VSyncCount() { return State().vSyncCount; }
void Device::SetVSyncCount(int count) { State().vSyncCount = std::clamp(count, 0, 4); }
void Device::ResetForTests() { State() = DeviceState{}; }

}  // namespace engine
