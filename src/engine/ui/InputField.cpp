/*
 * Keeps a line of typed text within its content type and length limit, and tells listeners when it
 * changes and when editing ends. SetText and AppendText send the whole new text through Filter,
 * while ActivateInputField and EndEdit change the focus together with the EventSystem's selection.
 * The visible parts are not touched on a change: the next canvas layout copies the text to them.
 */
#include "engine/ui/InputField.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/scene/SceneObject.h"
#include "engine/platform/Utf8.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine {

// The limit counts decoded characters, not bytes, and only those that are kept. A minus passes
// only while nothing has been kept: as an integer, "a-1-2" becomes "-12".
std::string InputField::Filter(std::string_view value) const {
    std::string out;
    std::size_t count = 0;
    for (char32_t c : Utf8::Decode(value)) {
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) break;
        const bool ascii = c < 128;
        // The ASCII test comes first because isdigit and isalnum are only defined for values an
        // unsigned char can hold, or EOF.
        if (contentType == ContentType::INTEGER_NUMBER &&
            !(ascii && (std::isdigit(static_cast<int>(c)) || (c == '-' && out.empty())))) {
            continue;
        }
        if (contentType == ContentType::ALPHANUMERIC && !(ascii && std::isalnum(static_cast<int>(c)))) continue;
        Utf8::Append(out, c);
        ++count;
    }
    return out;
}

void InputField::SetText(std::string value) {
    std::string next = Filter(value);
    // Compared after filtering, so typing a refused character or going past the limit raises no
    // change event.
    if (next == text) return;
    text = std::move(next);
    onValueChanged.Invoke(Owner(), text);
}

void InputField::AppendText(std::string_view typed) { SetText(text + std::string(typed)); }

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    focused = true;
    EventSystem::Instance().SetSelected(this);
}

void InputField::EndEdit() {
    if (!focused) return;
    // Cleared before the selection and the listeners are touched, so an EndEdit called from within
    // either returns at once and the listeners hear the end once.
    focused = false;
    if (EventSystem::Instance().Selected() == this) EventSystem::Instance().SetSelected(nullptr);
    onEndEdit.Invoke(Owner(), text);
}

void InputField::OnPointerClick(const PointerEvent&) { ActivateInputField(); }

void InputField::OnCanvasLayout() {
    Selectable::OnCanvasLayout();
    // The parts are looked up by path at the first layout and kept as references, which saves a
    // search every frame.
    if (!partsBound) {
        if (SceneObject* o = textPath.empty() ? nullptr : FindNamed(textPath, "textComponent")) {
            textComponent = o->GetComponent<Text>();
        }
        placeholder = placeholderPath.empty() ? nullptr : FindNamed(placeholderPath, "placeholder");
        partsBound = true;
    }
    if (Text* shown = textComponent.Get()) shown->SetText(text);
    // SetActive is called only when the state has to change, not on every layout.
    if (SceneObject* p = placeholder.Get(); p != nullptr && p->ActiveSelf() != text.empty()) p->SetActive(text.empty());
}

void InputField::ReadFields(const nlohmann::json& fields) {
    Selectable::ReadFields(fields);
    characterLimit = fields.value("characterLimit", characterLimit);
    const std::string type = fields.value("contentType", std::string());
    if (type == "Standard") contentType = ContentType::STANDARD;
    if (type == "IntegerNumber") contentType = ContentType::INTEGER_NUMBER;
    if (type == "Alphanumeric") contentType = ContentType::ALPHANUMERIC;
    // Read after the limit and content type, which Filter uses. The text is assigned directly, so
    // loading raises no change event.
    text = Filter(fields.value("text", text));
    textPath = fields.value("textComponent", textPath);
    placeholderPath = fields.value("placeholder", placeholderPath);
    onValueChanged.SetBindings(UIHandlers::ReadBindings(fields, "onValueChanged"));
    onEndEdit.SetBindings(UIHandlers::ReadBindings(fields, "onEndEdit"));
}

}  // namespace engine
