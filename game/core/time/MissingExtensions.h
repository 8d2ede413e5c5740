#pragma once

#include <string>

#include "game/core/time/fwd.h"

class MissingExtensions {
public:
    // By the current culture's short date pattern.
    static std::string ToShortDateString(const core::DateTime& date);
};
