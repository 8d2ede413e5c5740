/*
 * Forward declarations that let headers name the loop types without their definitions.
 */
#pragma once

namespace engine {

class Engine;
class Time;
// The underlying type must match the one in the full definition.
enum class KeyCode : int;
class Keyboard;

}  // namespace engine
