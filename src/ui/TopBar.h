#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

// Marks the HUD's top bar during a run (medals, distance, lives, faces, pause); the HUD switches it.
class TopBar : public engine::Behaviour {};

REGISTER_COMPONENT(TopBar);
