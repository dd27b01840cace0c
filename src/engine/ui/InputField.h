#pragma once

#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Text;

// A line the player types into. A press starts editing; pressing elsewhere (or EndEdit) finishes it and
// tells the end-of-edit listeners the text. Its text component shows the text, or the placeholder while
// the text is empty.
class InputField : public Selectable {
public:
    enum class ContentType { STANDARD, INTEGER_NUMBER, ALPHANUMERIC };

    UIEvent<std::string> onValueChanged;
    UIEvent<std::string> onEndEdit;

    int characterLimit = 0;  // 0: no limit
    ContentType contentType = ContentType::STANDARD;

    const std::string& GetText() const { return text; }
    // Characters the content type refuses are dropped and the limit cuts the rest.
    void SetText(std::string value);
    void AppendText(std::string_view typed);
    bool IsFocused() const { return focused; }
    void ActivateInputField();
    // Finishes editing: the end-of-edit listeners hear the text. Nothing when it was not being edited.
    void EndEdit();

    void OnPointerClick(const PointerEvent& e) override;
    void OnCanvasLayout() override;
    // Selectable fields, "text", "characterLimit", "contentType" ("Standard", "IntegerNumber",
    // "Alphanumeric"), "textComponent" and "placeholder" (paths), "onValueChanged", "onEndEdit" (bindings).
    void ReadFields(const nlohmann::json& fields) override;

private:
    std::string Filter(std::string_view value) const;

    std::string text;
    bool focused = false;
    bool partsBound = false;
    std::string textPath;
    std::string placeholderPath;
    Ref<Text> textComponent;
    Ref<SceneObject> placeholder;
};

REGISTER_COMPONENT(InputField);

}  // namespace engine
