/*
 * Reads a discount and applies it while time remains; the state at construction becomes the
 * baseline for IsStateChanged.
 */
#include "game/data/DiscountInfo.h"

#include <algorithm>

#include "game/core/text/Conversions.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/GameData.h"

namespace Halvo {

DiscountInfo::DiscountInfo(const JsonPrefs& prefs)
    : endTime(prefs.ValueDouble("endTime", -1)), val(prefs.ValueInt("discount", -1)) {
    LastCheckDiscountState = IsActive();
}

int64_t DiscountInfo::DiscountTimeRemain() const {
    return core::TruncateToInt64(endTime - GameData::CorrectedCurrentTimeStamp());
}

bool DiscountInfo::IsActive() const {
    // With 0.9 seconds left the truncated time is 0, so the discount has ended. The -1 defaults
    // also make it inactive.
    return DiscountTimeRemain() >= 1 && val > 0;
}

ProfileInfo::Price DiscountInfo::GetDiscountPrice(const ProfileInfo::Price& price) const {
    // At 50 percent, 99 becomes 49.5 and is cut to 49.
    float factor = 1.0F - static_cast<float>(val) / 100.0F;
    float discounted = static_cast<float>(price.value) * factor;
    return {std::max(core::TruncateToInt32(discounted), 0), price.currency};
}

}  // namespace Halvo
