#pragma once

#include <cstdint>

#include "game/core/json/JsonFwd.h"

// One rental of a camouflage on one vehicle. Times are on the game clock's scale (from 1971).
class PurchasedPattern {
public:
    int32_t id = 0;
    // Hours.
    double lifetime = 0;
    double deathTime = 0;

    // A rental that starts now.
    PurchasedPattern(int32_t camoId, double camoLifetime);

    double Lifetime() const { return lifetime; }
    double Deathtime() const { return deathTime; }
    // Negative once expired.
    float RemainingTimeInSecondsFloat() const;
    bool IsDead() const { return RemainingTimeInSecondsFloat() <= 0; }
    // The expiry in whole Unix seconds, rounded up.
    int64_t CorrectedDeathTimeLong() const;

    // {"id", "lifetime", "deathTime"}.
    core::JsonNode ToDictionary() const;
    // For T = PurchasedPattern or PurchasedDecal; missing values read as 0.
    template <class T>
    static T FromDictionary(const core::JsonNode& dictionary);
};

// One rental of a decal on one vehicle.
class PurchasedDecal : public PurchasedPattern {
public:
    using PurchasedPattern::PurchasedPattern;
};
