#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"

namespace engine {
class Material;
class SceneObject;
}  // namespace engine

// The dash gauge: a ring that shows only while the hero dashes and empties with his dash energy.
class BoosterTimer : public engine::Behaviour {
public:
    float Inner = 0.4f;
    float Outer = 0.5f;
    float PercentFixTop = 0.055f;

    // Fields: "Mat" (the path of the image whose material is the gauge's), "Childs" (paths of the objects shown
    // with the gauge), "Inner", "Outer", "PercentFixTop".
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    bool IsShown() const { return isActive; }
    const engine::Material* GaugeMaterial() const { return Mat.get(); }

private:
    void SetShown(bool shown);

    std::shared_ptr<engine::Material> Mat;
    std::vector<engine::Ref<engine::SceneObject>> Childs;
    bool isActive = true;
    std::string matPath;
    std::vector<std::string> childPaths;
};

REGISTER_COMPONENT(BoosterTimer);
