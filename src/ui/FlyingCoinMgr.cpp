#include "ui/FlyingCoinMgr.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Random.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "ui/FlyingCoin.h"
#include "ui/UIBinding.h"

namespace {

// The canvas places boxes when it draws; the shower starts in the frame it is made, so its own boxes are placed
// at once from its parent's, which the canvas has already laid out.
void LayOut(engine::SceneObject& object) {
    if (engine::RectTransform* box = object.GetRectTransform()) box->ApplyLayout();
    for (std::size_t i = 0; i < object.ChildCount(); ++i) LayOut(*object.Child(i));
}

void CollectCoins(engine::SceneObject& object, std::vector<engine::Ref<FlyingCoin>>& out) {
    if (FlyingCoin* coin = object.GetComponent<FlyingCoin>()) out.emplace_back(coin);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) CollectCoins(*object.Child(i), out);
}

}  // namespace

void FlyingCoinMgr::ReadFields(const nlohmann::json& fields) {
    UIElement::ReadFields(fields);
    FlyingTime = fields.value("FlyingTime", FlyingTime);
}

void FlyingCoinMgr::Awake() {
    LayOut(Owner());
    CollectCoins(Owner(), FlyingCoinsList);
    SetFlyingTime(FlyingTime);
}

void FlyingCoinMgr::SetDestination(const engine::SceneObject* target) {
    if (target == nullptr) return;
    for (const auto& ref : FlyingCoinsList) {
        if (FlyingCoin* coin = ref.Get()) coin->SetDestination(*target);
    }
}

void FlyingCoinMgr::SetFlyingTime(float time) {
    FlyingTime = time;
    for (const auto& ref : FlyingCoinsList) {
        if (FlyingCoin* coin = ref.Get()) coin->SetFlyingTime(time);
    }
}

void FlyingCoinMgr::StartFlying(std::function<void()> callback) {
    m_flyingCallback = std::move(callback);
    landed = false;
    for (const auto& ref : FlyingCoinsList) {
        FlyingCoin* coin = ref.Get();
        if (coin == nullptr) continue;
        // Each curve bends a little differently: its first control point is nudged off the coin by a few units.
        if (engine::SceneObject* first = coin->ControlPoint(1)) {
            const engine::Vector3 at = coin->Owner().GetTransform().Position();
            const float a = static_cast<float>(engine::Random::Range(-10, 10));
            const float b = static_cast<float>(engine::Random::Range(-10, 10));
            ui_binding::SetWorldPosition(*first, {at.x + a, at.y + b, at.z});
        }
        coin->StartFlying(nullptr);
    }
    m_isFlying = true;
}

void FlyingCoinMgr::Update() {
    if (!m_isFlying) return;
    for (const auto& ref : FlyingCoinsList) {
        const FlyingCoin* coin = ref.Get();
        if (coin != nullptr && coin->GetState() == FlyingCoin::State::FLYING) return;
    }
    landed = true;
    m_isFlying = false;
    RunCallback();
    Owner().Destroy();
}

void FlyingCoinMgr::OnDestroy() {
    // Gone before the last coin landed: the claim is carried out now rather than never.
    RunCallback();
}

void FlyingCoinMgr::RunCallback() {
    if (std::function<void()> callback = std::move(m_flyingCallback)) {
        m_flyingCallback = nullptr;
        callback();
    }
}
