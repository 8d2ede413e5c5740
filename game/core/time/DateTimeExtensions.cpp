/*
 * Writes the time of day as text; D2 pads with a leading zero.
 */
#include "game/core/time/DateTimeExtensions.h"

#include "game/core/time/DateTime.h"
#include "game/core/text/StringFormat.h"

std::string DateTimeExtensions::GetTimeString(const core::DateTime& date) {
    return core::Format("{0:D2}:{1:D2}:{2:D2}", date.Hour(), date.Minute(), date.Second());
}
