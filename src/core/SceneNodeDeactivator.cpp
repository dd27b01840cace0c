#include "core/SceneNodeDeactivator.h"
