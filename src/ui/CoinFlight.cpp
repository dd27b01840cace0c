#include "ui/CoinFlight.h"

#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "ui/FlyingCoinMgr.h"
#include "ui/UIBinding.h"
#include "ui/UIManager.h"

void FlyCoinsToCounter(engine::SceneObject* from, const std::string& templatePath, std::function<void()> landed) {
    UIManager* ui = UIManager::Instance();
    // A build without the flight's picture lands the coins at once rather than logging an error for each claim.
    const bool flies = ui != nullptr && engine::Resources::Store().Exists(templatePath + ".json");
    UIElement* element = flies ? ui->AddUIElement(templatePath, UIManager::ElementLayer::FRONT) : nullptr;
    auto* coins = dynamic_cast<FlyingCoinMgr*>(element);
    if (coins == nullptr) {
        if (element != nullptr) element->Owner().Destroy();
        if (landed) landed();
        return;
    }
    if (from != nullptr) ui_binding::SetWorldPosition(coins->Owner(), from->GetTransform().Position());
    coins->SetDestination(ui->GetTopbarPurchaseCoin());
    coins->StartFlying(std::move(landed));
}
