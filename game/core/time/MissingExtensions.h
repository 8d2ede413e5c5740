#pragma once

#include <string>

namespace core {
class DateTime;
}

class MissingExtensions {
public:
    // By the current culture's short date pattern.
    static std::string ToShortDateString(const core::DateTime& date);
};
