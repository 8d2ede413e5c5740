/*
 * Turns a date into short text through the current culture's formatter.
 */
#include "game/core/MissingExtensions.h"

#include "game/core/Culture.h"

std::string MissingExtensions::ToShortDateString(const core::DateTime& date) {
    return core::Culture::Current().FormatShortDate(date);
}
