/*
 * Turns a length and a type into a row of unit pieces, and converts both values to and from the
 * section's text entries. ReadFields and Load only set Length and Type; the pieces and the display
 * range follow when Refresh and UpdateDisplayRange are called after them. A type name that is not
 * known leaves the current Type in place.
 */
#include "generation/ScalePlatformEditorInfo.h"

#include <array>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/scene/Template.h"
#include "generation/EditorPropertyText.h"
#include "generation/SectionEditorInfo.h"

namespace {

// Indexed by the enum's value, so the order must match PlatformType. Save writes these names and
// Load compares them exactly.
constexpr std::array<std::string_view, 3> TYPE_NAMES = {"BASE", "LOW_PLATFORM", "THICK_PLATFORM"};

}  // namespace

std::string_view ScalePlatformEditorInfo::TypeName(PlatformType type) {
    const auto index = static_cast<std::size_t>(type);
    return index < TYPE_NAMES.size() ? TYPE_NAMES[index] : std::string_view();
}

std::optional<ScalePlatformEditorInfo::PlatformType> ScalePlatformEditorInfo::TypeNamed(std::string_view name) {
    for (std::size_t i = 0; i < TYPE_NAMES.size(); ++i) {
        if (TYPE_NAMES[i] == name) return static_cast<PlatformType>(i);
    }
    return std::nullopt;
}

void ScalePlatformEditorInfo::ReadFields(const nlohmann::json& fields) {
    LevelObjectEditorInfo::ReadFields(fields);
    groundTemplate = fields.value("groundTemplate", groundTemplate);
    platformTemplate = fields.value("platformTemplate", platformTemplate);
    Length = fields.value("Length", Length);
    // A Type that is no string or no known name is passed over here, where Load hands it to
    // Refuse.
    if (const auto found = fields.find("Type"); found != fields.end() && found->is_string()) {
        if (const auto type = TypeNamed(found->get<std::string>())) Type = *type;
    }
}

void ScalePlatformEditorInfo::Load(const std::vector<std::string>& sectionProperties) {
    if (sectionProperties.size() < 2) return;
    editor_property::ReadInt(Owner(), sectionProperties, 0, Length);
    if (const auto type = TypeNamed(sectionProperties[1])) {
        Type = *type;
    } else {
        editor_property::Refuse(Owner(), 1, sectionProperties[1], "a platform type");
    }
}

std::optional<std::vector<std::string>> ScalePlatformEditorInfo::Save() {
    return std::vector<std::string>{engine::Invariant::FormatInt(Length), std::string(TypeName(Type)), "", ""};
}

void ScalePlatformEditorInfo::Refresh() {
    engine::SceneObject& self = Owner();
    // Off the object first, so the new pieces are its only children while the old ones wait for the frame's end.
    while (self.ChildCount() > 0) {
        engine::SceneObject* old = self.Child(self.ChildCount() - 1);
        // Detaching lowers ChildCount, which is what ends this loop.
        old->SetParent(nullptr, false);
        old->Destroy();
    }
    const engine::SceneObject* parent = self.Parent();
    // Checked after the clearing, so a length of 0 leaves no pieces behind.
    if (parent == nullptr || parent->GetComponent<SectionEditorInfo>() == nullptr || Length <= 0) return;
    const std::string& piece = Type == PlatformType::LOW_PLATFORM ? platformTemplate : groundTemplate;
    for (int i = 0; i < Length; ++i) {
        engine::SceneObject* made = engine::Template::Instantiate(piece, &self);
        if (made == nullptr) {
            engine::Log::Warning("[LevelEditor] \"" + self.Path() + "\" cannot make its pieces from \"" + piece + "\"");
            // The pieces share one template, so the first failure ends the loop instead of logging
            // once for each piece.
            return;
        }
        made->SetName(std::string(TypeName(Type)));
        // The half unit puts the first piece's left edge on the origin: Length 3 gives centres
        // 0.5, 1.5 and 2.5, covering 0 to 3.
        made->GetTransform().SetLocalPosition({static_cast<float>(i) + 0.5f, 0.0f, 0.0f});
    }
}

void ScalePlatformEditorInfo::UpdateDisplayRange() {
    const engine::Vector3 at = GetTransform().Position();
    // With LOW_PLATFORM at (10, 2) and Length 3 the range runs from (10, 0) to (13, 3); the other
    // types reach down to y -2.
    minDisplay = {at.x, at.y - (Type == PlatformType::LOW_PLATFORM ? 2.0f : 4.0f)};
    maxDisplay = {at.x + static_cast<float>(Length), at.y + 1.0f};
}
