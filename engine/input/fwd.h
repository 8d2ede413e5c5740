/*
 * Declares the input types ahead of their definitions; fixed underlying types let the enums be
 * used by value.
 */
#pragma once

#include <cstdint>

namespace engine {

class Input;
struct Touch;
enum class TouchPhase : int32_t;
class InputMapping;
struct InputConfiguration;
class InputPlayer;
class CustomController;
class ControllerMap;
struct ActionElementMap;
struct InputBehavior;
enum class AxisContribution : int32_t;
enum class ControllerType : int32_t;

}  // namespace engine
