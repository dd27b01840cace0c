#include "core/SceneNodeParentDestroyer.h"
