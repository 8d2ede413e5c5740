/*
 * Declares Random and Axis by name; the underlying type given for Axis must match its definition.
 */
#pragma once

namespace core {
class Random;
}
namespace Halvo {
enum class Axis : int;
}
