#pragma once

#include <memory>

#include "core/TemplatePoolObject.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

// Carried by every pooled effect template: hands the effect back to its pool after autoKillTime seconds of
// game time, or when it is killed earlier.
class TemplatePoolObjectController : public engine::Behaviour {
public:
    float autoKillTime = 0.0f;  // 0 or less: the effect stays until it is killed

    // The spawner calls this whenever it takes the effect from a pool; it starts the effect's timer.
    void SetPoolObject(std::shared_ptr<TemplatePoolObject> entry);
    // Back to the pool; without an entry (an effect made outside a pool) the effect's object is destroyed.
    void Kill();

    const std::shared_ptr<TemplatePoolObject>& GetPoolObject() const { return poolObject; }

    void ReadFields(const nlohmann::json& fields) override;

private:
    static constexpr const char* AUTO_KILL = "Kill";

    // The timer's end. It acts only for the take it was started for: after an early kill the entry is idle or
    // has a new user, and the old timer must neither destroy the idle object nor end the other use.
    void AutoKill(unsigned take);

    std::shared_ptr<TemplatePoolObject> poolObject;
};

REGISTER_COMPONENT(TemplatePoolObjectController);
