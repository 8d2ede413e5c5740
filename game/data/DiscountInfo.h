#pragma once

#include <cstdint>

#include "game/core/json/fwd.h"
#include "game/data/ProfileInfo.h"

namespace Halvo {

// A time-limited discount of a shop entity.
class DiscountInfo {
public:
    // Unix seconds; -1 when the record gives none.
    double endTime = -1;
    // Percent; -1 when the record gives none.
    int32_t val = -1;
    // The active state its users saw when they last reacted to a change.
    bool LastCheckDiscountState = false;

    // "endTime" and "discount".
    explicit DiscountInfo(const JsonPrefs& prefs);

    // Whole seconds left on the server clock, cut toward zero.
    int64_t DiscountTimeRemain() const;
    bool IsActive() const;
    bool IsStateChanged() const { return IsActive() != LastCheckDiscountState; }
    // The amount less the percent, in single precision, cut toward zero and never below 0.
    ProfileInfo::Price GetDiscountPrice(const ProfileInfo::Price& price) const;
};

}  // namespace Halvo
