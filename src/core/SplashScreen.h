#pragma once

#include <string>

#include "engine/math/Vector3.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"
#include "ui/UIElement.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// The loading screen of start-up: a bar that follows the loading progress, the percentage it shows, and an
// indicator riding the bar's end. The bar eases towards the progress at most one whole bar a second of real
// time and never moves back, so a jump in the loading still reads as filling.
class SplashScreen : public UIElement {
public:
    // Fields, child paths from the screen: "loadingBar" (a filled image), "percentage" (a text),
    // "loadingIndicator" (an image).
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void Update() override;

    // Where the bar is heading.
    void SetLoadingPercentage(float value) { nextFillPercent = value; }
    float GetCurrentFillPercent() const { return currentFillPercent; }

    // The percentage text of a fill, rounded up: a bar that has started shows at least 1%.
    static std::string PercentageText(float fill);

private:
    void UpdateBar();

    std::string loadingBarPath = "LoadingBar";
    std::string percentagePath = "Percentage";
    std::string loadingIndicatorPath = "LoadingIndicator";

    engine::Ref<engine::Image> loadingBar;
    engine::Ref<engine::Text> percentage;
    float loadingBarWidth = 0.0f;
    engine::Ref<engine::Image> loadingIndicator;
    engine::Vector3 indicatorCachePos;
    float currentFillPercent = 0.0f;
    float nextFillPercent = 0.0f;
    float percentInscreaseSpeed = 1.0f;
};

REGISTER_COMPONENT(SplashScreen);
