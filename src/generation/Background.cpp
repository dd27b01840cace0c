#include "generation/Background.h"

#include "engine/scene/SceneObject.h"

void Background::Kill() { Owner().Destroy(); }
