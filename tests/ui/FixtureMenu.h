/*
 * Gives the fixture menu's template something to call: a probe that records what reaches it, the
 * folder the fixtures are loaded from, and the registration that lets data name the probe and its
 * methods.
 */
#pragma once

#include <filesystem>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UIEvent.h"

namespace gromble::test {

// The behaviour on the fixture menu's root: counts what its buttons and slider call, by name from data.
class FixtureMenuProbe : public engine::Behaviour {
public:
    int plays = 0, options = 0, quits = 0, releases = 0;
    // Stays -1 until OnVolume is called, which tells no call apart from a volume of 0.
    float volume = -1.0f;
    void OnPlay() { ++plays; }
    void OnOptions() { ++options; }
    void OnQuit() { ++quits; }
    void OnVolume(float value) { volume = value; }
    void OnVolumeReleased() { ++releases; }
};

inline std::filesystem::path UIFixtureFolder() { return std::filesystem::path(GROMBLE_SOURCE_DIR) / "tests/ui/fixtures"; }

}  // namespace gromble::test

namespace gromble_fixture_registration {
using gromble::test::FixtureMenuProbe;
REGISTER_COMPONENT(FixtureMenuProbe);
// An inline variable is initialised once for the whole program, however many files include this
// header. The strings are the names the template must use.
inline const bool handlersRegistered = [] {
    engine::UIHandlers::RegisterMethod<FixtureMenuProbe>("OnPlay", &FixtureMenuProbe::OnPlay);
    engine::UIHandlers::RegisterMethod<FixtureMenuProbe>("OnOptions", &FixtureMenuProbe::OnOptions);
    engine::UIHandlers::RegisterMethod<FixtureMenuProbe>("OnQuit", &FixtureMenuProbe::OnQuit);
    engine::UIHandlers::RegisterMethod<FixtureMenuProbe>("OnVolume", &FixtureMenuProbe::OnVolume);
    engine::UIHandlers::RegisterMethod<FixtureMenuProbe>("OnVolumeReleased", &FixtureMenuProbe::OnVolumeReleased);
    return true;
}();
}  // namespace gromble_fixture_registration
