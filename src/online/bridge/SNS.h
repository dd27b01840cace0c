#pragma once

#include <cstdint>

// The social network or game service that a social call is about.
enum class SNS : int32_t { Facebook = 1, GameCenter = 2, GameAPI = 3, None = 4 };
