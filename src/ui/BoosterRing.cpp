/*
 * Sets the ring's fraction and head position: a quarter left with radii 0.4 and 0.5 puts the head
 * at about (0.45, 0), on the right.
 */
#include "ui/BoosterRing.h"

#include <cmath>
#include <numbers>

#include "engine/render/Material.h"

namespace booster_ring {

void Update(engine::Material& material, float percent, float inner, float outer) {
    const float angle = 2.0f * std::numbers::pi_v<float> * percent;
    const float mid = (inner + outer) * 0.5f;
    material.SetFloat(PERCENT, percent);
    material.SetVector(HEAD, {std::sin(angle) * mid, std::cos(angle) * mid, 0.0f, mid});
}

}  // namespace booster_ring
