#include "game/core/time/DelayRange.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/Fields.h"
#include "game/core/tools/MiscTools.h"

namespace {

// A bound beyond what ten times it can hold is held at the edge.
int WholeTenths(float seconds) {
    constexpr float limit = static_cast<float>(std::numeric_limits<int>::max() / 10);
    const float whole = std::trunc(seconds);
    if (std::isnan(whole))
        return 0;
    return 10 * static_cast<int>(std::clamp(whole, -limit, limit));
}

}  // namespace

float DelayRange::RandWithinRange() const {
    const int low = WholeTenths(min);
    const int high = std::max(low, WholeTenths(max));
    return static_cast<float>(MiscTools::random->Next(low, high)) * 0.1F;
}

void DelayRange::Fields(engine::FieldVisitor& f) {
    f("min", min);
    f("max", max);
}
