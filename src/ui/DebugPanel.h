#pragma once

#include <map>
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/UIElement.h"

// The layout of a developers' overlay: a control panel of toggles and the panels they would show (frame rate,
// sections, hero, sound, miscellany, analytics), each with its texts. Its template binds every field; nothing
// fills the texts or reacts to the toggles, and no code of the game reaches the panel.
class DebugPanel : public UIElement {
public:
    static inline engine::Ref<DebugPanel> Instance;  // never set

    engine::Ref<engine::SceneObject> layoutRoot;
    engine::Ref<engine::Text> ShowControlButtonText;
    engine::Ref<engine::SceneObject> ControlPanel, FPSPanel, SectionPanel, PlayerPanel, SoundPanel, MiscPanel,
        TrackingPanel;
    engine::Ref<engine::Toggle> FPSToggle, SectionToggle, PlayerToggle, SoundToggle, MiscToggle, TrackingToggle;
    engine::Ref<engine::Text> FPSTimeText, FPSRateText, FPSScreenText, PlayerSpeedText, PlayerStateText,
        SectionCurrentText, SectionLastSpawnText, SectionLastSpawnInfoText;
    engine::Ref<engine::SceneObject> SoundSFXHistoryRoot;
    engine::Ref<engine::Text> SoundSFXHistoryBaseText, SoundMusicNameText, MiscText, TryAgainTimesText;

    // Each field by name holds the path of its object under the panel ("Layout/FPSPanel/Rate").
    void ReadFields(const nlohmann::json& fields) override;
    // Binds the fields to the objects their paths name; a path that names nothing leaves its field empty.
    void Awake() override;

private:
    std::map<std::string, std::string> paths;
};

REGISTER_COMPONENT(DebugPanel);
