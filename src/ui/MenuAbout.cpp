/*
 * Builds a column of credits out of localized texts and moves it upwards on every update. Awake
 * finds the nodes, the first OnEnable runs Build, and Start picks up the transform that Update
 * scrolls. The content and contentTitle texts serve as models: Append makes a new line beside them
 * and copies their look. Awake has to come before Build, because a line without its model is
 * dropped and Build does not run twice.
 */
#include "ui/MenuAbout.h"

#include <cstdio>
#include <cstring>

#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Text.h"
#include "online/framework/GameConfig.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/TextPlaceholder.h"
#include "ui/MenuParts.h"

namespace {

// "Dec 28 2026" (the compiler's date) as "2026-12-28".
std::string IsoBuildDate() {
    static constexpr const char* MONTHS = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const char* date = __DATE__;
    char month[4] = {date[0], date[1], date[2], '\0'};
    const char* found = std::strstr(MONTHS, month);
    // Each month name takes three letters, so the offset gives the number: "Dec" is found at 33,
    // and 33 / 3 + 1 is 12.
    const int monthNumber = found != nullptr ? static_cast<int>(found - MONTHS) / 3 + 1 : 0;
    // The compiler pads a day below ten with a blank, as in "Jan  5 2026", so a blank counts as a
    // zero in the tens place.
    const int day = (date[4] == ' ' ? 0 : date[4] - '0') * 10 + (date[5] - '0');
    char out[16];
    std::snprintf(out, sizeof out, "%.4s-%02d-%02d", date + 7, monthNumber, day);
    return out;
}

// Fills the first {0} and then the first {1}; a placeholder the pattern lacks is skipped. The
// second search runs over the text already filled in, so the first value must not contain {1}
// itself.
std::string Format2(const std::string& pattern, const std::string& a, const std::string& b) {
    std::string text = pattern;
    if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, a);
    if (const auto at = text.find("{1}"); at != std::string::npos) text.replace(at, 3, b);
    return text;
}

}  // namespace

void MenuAbout::Awake() {
    ScrollTextContent = MenuParts::Find(*this, "ScrollTextContent");
    content = MenuParts::Find<engine::Text>(*this, "content");
    contentTitle = MenuParts::Find<engine::Text>(*this, "contentTitle");
    testAutobuild = MenuParts::Find<engine::Text>(*this, "testAutobuild");
}

void MenuAbout::OnEnable() {
    if (!built) Build();
}

void MenuAbout::Start() {
    UIElement::Start();
    // Without the scrolled node the pointer stays null, and Update then leaves everything where it
    // is.
    if (engine::SceneObject* scrolled = ScrollTextContent.Get()) scrollRectControl = scrolled->GetRectTransform();
}

void MenuAbout::Update() {
    if (scrollRectControl == nullptr) return;
    // Real time: the credits roll over a paused game, and never stop or wrap.
    scrollRectControl->anchoredPosition.y += SCROLL_SPEED * engine::Time::UnscaledDeltaTime();
    curPos = scrollRectControl->anchoredPosition;
}

std::string MenuAbout::GetGameVersion() { return SkerraWrapper::Instance().GetSkerraConfig().version; }

std::string MenuAbout::BuildIdentifier() { return GetGameVersion() + " (" + IsoBuildDate() + ")"; }

void MenuAbout::Build() {
    built = true;
    MenuParts::SetText(testAutobuild.Get(), BuildIdentifier());

    const auto text = [](const std::string& key) { return MenuParts::Text(key); };
    AppendTextAbout("\n\n\n\n\n");
    AppendTextAboutTitle(FillPlaceholder("{0}\n\n", text("ABOUT_GAME_NAME")));
    SkerraWrapper& wrapper = SkerraWrapper::Instance();
    AppendTextAbout(FillPlaceholder(text("ABOUT_VERSION"), GetGameVersion()) + "\n\n" +
                    Format2("{0}: {1}", text("ABOUT_DATA_CENTER_STRING"), wrapper.GetDataCenter()) + "\n" +
                    FillPlaceholder(text("ABOUT_SDK_VERSION"), SkerraWrapper::GetSkerraFrameworkVersion()) + "\n");
    // Three lines go in before this loop and one after it, so 3 + 36 + 1 fills LINE_COUNT exactly.
    // Raising MAX_TEXT_CONTENT alone would make Append drop the last lines.
    for (int i = 1; i <= MAX_TEXT_CONTENT; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "ABOUT_%02d", i);
        const std::string line = text(key);
        if (i == 1) {
            AppendTextAbout(line + "\n");
        } else if (i == 2) {
            // The first two lines break the pattern: 1 is plain and 2 is a title. From 3 on, odd
            // numbers are titles and even numbers are the text below them.
            AppendTextAboutTitle(line + "\n");
        } else if (i % 2 == 1) {
            AppendTextAboutTitle(line);
        } else {
            AppendTextAbout(line + "\n");
        }
    }
    AppendTextAbout("\n");
}

void MenuAbout::AppendTextAbout(const std::string& txt) { Append(content.Get(), txt, false); }

void MenuAbout::AppendTextAboutTitle(const std::string& txt) { Append(contentTitle.Get(), txt, true); }

void MenuAbout::Append(engine::Text* style, const std::string& txt, bool title) {
    if (style == nullptr || curTxtNum >= LINE_COUNT) return;
    engine::SceneObject* parent = style->Owner().Parent();
    engine::SceneObject* object = engine::SceneObject::Create(title ? "Title" : "Line", parent);
    auto* line = object->AddComponent<engine::Text>();
    line->font = style->font;
    line->language = style->language;
    line->fontSize = style->fontSize;
    line->fontStyle = style->fontStyle;
    line->alignment = style->alignment;
    line->horizontalOverflow = style->horizontalOverflow;
    line->verticalOverflow = style->verticalOverflow;
    line->lineSpacing = style->lineSpacing;
    line->supportRichText = style->supportRichText;
    line->color = style->color;
    line->raycastTarget = false;
    line->SetText(txt);
    if (engine::RectTransform* box = object->GetRectTransform()) {
        const engine::RectTransform* model = style->Owner().GetRectTransform();
        // The width is settled first, from the model or as 600 without one, and only then is the
        // text asked for its height.
        const float width = model != nullptr ? model->sizeDelta.x : 600.0f;
        box->sizeDelta = {width, 0.0f};
        box->sizeDelta.y = line->PreferredHeight();
    }
    // Both arrays are written at the same index before the count grows, so Line and IsTitleLine
    // speak of the same line for any index below curTxtNum.
    txtContent[static_cast<std::size_t>(curTxtNum)] = line;
    titleLine[static_cast<std::size_t>(curTxtNum)] = title;
    ++curTxtNum;
}

engine::Text* MenuAbout::Line(int index) const {
    return index >= 0 && index < curTxtNum ? txtContent[static_cast<std::size_t>(index)].Get() : nullptr;
}

bool MenuAbout::IsTitleLine(int index) const {
    return index >= 0 && index < curTxtNum && titleLine[static_cast<std::size_t>(index)];
}
