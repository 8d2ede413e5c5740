#pragma once

#include <cstdint>

// Where a vehicle's crit zone lies within its aim bounds.
enum class BoundsVertZone : std::int32_t { None = 0, Bottom = 1, Center = 2, Top = 3 };
