/*
 * Forward declarations that let headers name the Http types without their definitions.
 */
#pragma once

#include <cstdint>

namespace Http {
// The definition must use the same underlying type.
enum class Error : std::int32_t;
class BattleServer;
class Manager;
class Request;
class Response;
}  // namespace Http
