#pragma once

#include <string>

#include "game/core/time/fwd.h"

class DateTimeExtensions {
public:
    // "09:05:07": hours 0 to 23, minutes and seconds, two digits each.
    static std::string GetTimeString(const core::DateTime& date);
};
