/*
 * Tracks the current host in one static pointer, which a dying host clears only while it is still
 * the installed one.
 */
#include "core/LevelObjectHost.h"

#include "engine/scene/SceneObject.h"

LevelObjectHost::~LevelObjectHost() {
    if (current == this) current = nullptr;
}

void LevelObjectHost::UnspawnSceneNode(engine::SceneObject& sceneNode) { sceneNode.Destroy(); }

LevelObjectHost* LevelObjectHost::SetCurrent(LevelObjectHost* host) {
    LevelObjectHost* previous = current;
    current = host;
    return previous;
}
