#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}  // namespace engine

// Shows in one text whatever another shows (a price repeated on a button's shadow copy, say).
class ContentUpdate : public engine::Behaviour {
public:
    // Fields: the paths of "TrackObject" (the text copied) and "MyText" (the copy).
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::Text> TrackObject;
    engine::Ref<engine::Text> MyText;
    std::string trackPath, myTextPath;
};

REGISTER_COMPONENT(ContentUpdate);
