/*
 * Formats through the culture current at each call, keeping none.
 */
#include "game/core/time/MissingExtensions.h"

#include "game/core/text/Culture.h"

std::string MissingExtensions::ToShortDateString(const core::DateTime& date) {
    return core::Culture::Current().FormatShortDate(date);
}
