#pragma once

// The engine's service tests share the log capture and the scratch folder with the other suites.
#include "support/CapturedLog.h"
#include "support/TempFolder.h"
