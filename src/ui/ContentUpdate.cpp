/*
 * Copies text by polling: each frame Update compares the two texts found in Awake and writes only
 * when they differ, so an unchanged text is not set again. If either one is missing, nothing is
 * copied.
 */
#include "ui/ContentUpdate.h"

#include <nlohmann/json.hpp>

#include "engine/ui/Text.h"
#include "ui/UIBinding.h"

void ContentUpdate::ReadFields(const nlohmann::json& fields) {
    engine::Behaviour::ReadFields(fields);
    trackPath = ui_binding::ReadString(fields, "TrackObject");
    myTextPath = ui_binding::ReadString(fields, "MyText");
}

void ContentUpdate::Awake() {
    TrackObject = ui_binding::FindComponent<engine::Text>(Owner(), trackPath, "ContentUpdate");
    MyText = ui_binding::FindComponent<engine::Text>(Owner(), myTextPath, "ContentUpdate");
}

void ContentUpdate::Update() {
    const engine::Text* source = TrackObject.Get();
    engine::Text* copy = MyText.Get();
    if (source == nullptr || copy == nullptr || copy->GetText() == source->GetText()) return;
    copy->SetText(source->GetText());
}
