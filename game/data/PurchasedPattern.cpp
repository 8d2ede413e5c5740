#include "game/data/PurchasedPattern.h"

#include <cmath>
#include "game/core/text/Conversions.h"
#include "game/core/json/Json.h"
#include "game/data/GameData.h"
#include "game/data/JsonView.h"

PurchasedPattern::PurchasedPattern(int32_t camoId, double camoLifetime)
    : id(camoId), lifetime(camoLifetime), deathTime(GameData::CurrentTimeStamp() + camoLifetime * 60 * 60) {}

float PurchasedPattern::RemainingTimeInSecondsFloat() const {
    return core::ToSingle(deathTime - GameData::CurrentTimeStamp());
}

int64_t PurchasedPattern::CorrectedDeathTimeLong() const {
    return core::TruncateToInt64(std::ceil(deathTime + GameData::TIME_BUGFIX_1970_SECONDS));
}

core::JsonNode PurchasedPattern::ToDictionary() const {
    core::JsonNode dictionary = core::JsonNode::object();
    dictionary["id"] = id;
    dictionary["lifetime"] = lifetime;
    dictionary["deathTime"] = deathTime;
    return dictionary;
}

template <class T>
T PurchasedPattern::FromDictionary(const core::JsonNode& dictionary) {
    JsonPrefs prefs = JsonView(dictionary);
    T record(prefs.ValueInt("id"), prefs.ValueDouble("lifetime"));
    record.deathTime = prefs.ValueDouble("deathTime");
    return record;
}

template PurchasedPattern PurchasedPattern::FromDictionary<PurchasedPattern>(const core::JsonNode&);
template PurchasedDecal PurchasedPattern::FromDictionary<PurchasedDecal>(const core::JsonNode&);
