/*
 * Names the time types for headers that need no full definition.
 */
#pragma once

class HalvoTimer;
struct DelayRange;

namespace core {
enum class DateTimeKind : int;
class DateTime;
}  // namespace core
namespace Halvo::Range {
class Range;
}
namespace Halvo::Timer {
class Timer;
}
