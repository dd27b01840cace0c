/*
 * Finds its three parts in Awake, then moves the shown fill towards the requested one in Update
 * and redraws through UpdateBar only while the two differ upwards. Each part is optional: a
 * missing one is logged once at wake-up and skipped from then on.
 */
#include "core/SplashScreen.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

// A missing node and a missing component end alike, in an error and an empty handle.
template <class T>
engine::Ref<T> Part(engine::SceneObject& screen, const std::string& path) {
    engine::SceneObject* node = screen.FindChild(path);
    T* part = node != nullptr ? node->GetComponent<T>() : nullptr;
    if (part == nullptr) engine::Log::Error("[SplashScreen] No \"" + path + "\" under \"" + screen.Path() + "\"");
    return part;
}

}  // namespace

void SplashScreen::ReadFields(const nlohmann::json& fields) {
    UIElement::ReadFields(fields);
    loadingBarPath = fields.value("loadingBar", loadingBarPath);
    percentagePath = fields.value("percentage", percentagePath);
    loadingIndicatorPath = fields.value("loadingIndicator", loadingIndicatorPath);
}

void SplashScreen::Awake() {
    loadingBar = Part<engine::Image>(Owner(), loadingBarPath);
    percentage = Part<engine::Text>(Owner(), percentagePath);
    loadingIndicator = Part<engine::Image>(Owner(), loadingIndicatorPath);

    currentFillPercent = nextFillPercent = 0.0f;
    if (engine::Image* bar = loadingBar.Get()) {
        bar->SetFillAmount(0.0f);
        // Measured once, so a later resize of the bar does not change the indicator's travel.
        if (const engine::RectTransform* box = bar->Rect()) loadingBarWidth = box->LocalRect().width;
    }
    if (engine::Image* indicator = loadingIndicator.Get()) {
        if (const engine::RectTransform* box = indicator->Rect()) {
            // The indicator's authored place is its position at zero fill; UpdateBar adds the
            // travel to it.
            indicatorCachePos = engine::Vector3(box->anchoredPosition, indicator->GetTransform().LocalPosition().z);
        }
    }
}

void SplashScreen::Update() {
    if (!(currentFillPercent < nextFillPercent)) return;
    // From 0.25 towards 0.5, a frame of 0.1 s at speed 1 gives 0.35; the minimum keeps the last
    // step from overshooting.
    currentFillPercent =
        std::min(currentFillPercent + percentInscreaseSpeed * engine::Time::UnscaledDeltaTime(), nextFillPercent);
    UpdateBar();
}

void SplashScreen::UpdateBar() {
    const float fill = currentFillPercent;
    if (engine::Image* bar = loadingBar.Get()) bar->SetFillAmount(fill);
    if (engine::Image* indicator = loadingIndicator.Get()) {
        // An indicator that starts hidden appears with the bar's first movement.
        if (!indicator->Owner().ActiveSelf()) indicator->Owner().SetActive(true);
        if (engine::RectTransform* box = indicator->Rect()) {
            // With a width of 400 and a start x of 10, a fill of 0.5 puts it at 210.
            box->anchoredPosition = {fill * loadingBarWidth + indicatorCachePos.x, indicatorCachePos.y};
        }
    }
    if (engine::Text* text = percentage.Get()) text->SetText(PercentageText(fill));
}

std::string SplashScreen::PercentageText(float fill) {
    // In single precision, as the bar's own value is kept.
    const float percent = std::ceil(fill * 100.0f);
    return std::to_string(static_cast<int>(percent)) + "%";
}
