/*
 * Declares quality types without their definitions; the enums' fixed int32_t base lets them be
 * passed by value.
 */
#pragma once

#include <cstdint>

enum class GraphicsLevel : int32_t;
enum class MaterialQualityLevel : int32_t;
class QualityManager;
