/*
 * Turns stored preferences into the battle's bonus settings and its result, and works out whole
 * percentages for result figures. Bonus settings fall back to their declared defaults key by key.
 * The result is read in two stages, first by full "result/" paths and then inside the "stats"
 * group, so the order of the reads matters.
 */
#include "game/net/BattleOptions.h"

#include <cmath>

#include "game/core/json/JsonPrefs.h"
#include "game/core/text/Conversions.h"
#include "game/data/GameData.h"

namespace Http {

void BonusDispatcher::reset() {
    *this = BonusDispatcher{};
    // Applied on top of the defaults just restored. In this tutorial a reload bonus gets chance
    // 100 while health and fuel get 0; the chances not named here keep their defaults.
    if (GameData::IsGame(Game::BeastQuarrels) && ProfileInfo::IsBattleTutorial()) {
        bonusesInRoom = 1;
        bonusRefreshInterval = 6000;
        healthBonusChance = 0;
        fuelBonusChance = 0;
        reloadBonusChance = 100;
    }
}

BonusDispatcher BonusDispatcher::FromPrefs(const JsonPrefs& prefs) {
    // An untouched instance supplies the fallback for each key, so the defaults stay in one place,
    // the type's declaration. The tutorial values set by reset() are not applied here.
    const BonusDispatcher d;
    BonusDispatcher read;
    read.bonusesInRoom = prefs.ValueInt("bonusesInRoom", d.bonusesInRoom);
    read.bonusRefreshInterval = prefs.ValueFloat("bonusRefreshInterval", d.bonusRefreshInterval);
    read.healthBonusChance = prefs.ValueInt("healthBonusChance", d.healthBonusChance);
    read.fuelBonusChance = prefs.ValueInt("fuelBonusChance", d.fuelBonusChance);
    read.attackBonusChance = prefs.ValueInt("attackBonusChance", d.attackBonusChance);
    read.reloadBonusChance = prefs.ValueInt("reloadBonusChance", d.reloadBonusChance);
    read.speedupBonusChance = prefs.ValueInt("speedupBonusChance", d.speedupBonusChance);
    read.landmineBonusChance = prefs.ValueInt("landmineBonusChance", d.landmineBonusChance);
    read.missileBonusChance = prefs.ValueInt("missileBonusChance", d.missileBonusChance);
    return read;
}

BattleResult BattleResult::FromPrefs(JsonPrefs& prefs) {
    BattleResult r;
    r.place = prefs.ValueInt("result/place");
    r.isProperBattleEnd = prefs.ValueBool("result/isProperBattleEnd");
    r.isEnoughPlayers = prefs.ValueBool("result/isEnoughPlayers");
    // The award keeps its initial value both when the key is absent and when its content yields no
    // price.
    if (prefs.Contains("result/award"))
        r.award = prefs.ValuePrice<ProfileInfo::Price>("result/award").value_or(r.award);
    // From here to EndGroup the keys are relative to "stats", so the "result/" paths have to be
    // read before it. Opening a group changes prefs, hence the non-const parameter.
    prefs.BeginGroup("stats");
    // Each pair ties a key to the integer member it fills; a new integer counter needs one more
    // pair. The first element spells out std::pair so that the type of the list can be deduced.
    // Key and member names mostly match, but "shootsIrcm" fills shootsFlare.
    for (auto [key, field] : {
             std::pair{"gold", &BattleResult::gold},
             {"silverBase", &BattleResult::silverBase},
             {"silverVIP", &BattleResult::silverVIP},
             {"experienceBase", &BattleResult::experienceBase},
             {"experienceVIP", &BattleResult::experienceVIP},
             {"fuel", &BattleResult::fuel},
             {"speedBoosters", &BattleResult::speedBoosters},
             {"reloadBoosters", &BattleResult::reloadBoosters},
             {"attackBoosters", &BattleResult::attackBoosters},
             {"heals", &BattleResult::heals},
             {"mines", &BattleResult::mines},
             {"missiles", &BattleResult::missiles},
             {"shoots", &BattleResult::shoots},
             {"shootsSaclos", &BattleResult::shootsSaclos},
             {"hits", &BattleResult::hits},
             {"hitsSaclos", &BattleResult::hitsSaclos},
             {"takenHits", &BattleResult::takenHits},
             {"takenHitsSaclos", &BattleResult::takenHitsSaclos},
             {"shootsIrcm", &BattleResult::shootsFlare},
             {"givenDamage", &BattleResult::givenDamage},
             {"givenDamageSaclos", &BattleResult::givenDamageSaclos},
             {"takenDamage", &BattleResult::takenDamage},
             {"takenDamageSaclos", &BattleResult::takenDamageSaclos},
             {"frags", &BattleResult::frags},
             {"deaths", &BattleResult::deaths},
             {"maxKillsInARow", &BattleResult::maxKillsInARow},
         })
        r.*field = prefs.ValueInt(key);
    // These are not integers, so they cannot join the table above.
    r.mileage = prefs.ValueFloat("mileage");
    r.isBattleAsVip = prefs.ValueBool("isBattleAsVip");
    r.isDoubleExp = prefs.ValueBool("isDoubleExp");
    r.isNewbie = prefs.ValueBool("isNewbie");
    prefs.EndGroup();
    return r;
}

int32_t BattleResult::Percentage(int32_t part, int32_t whole) {
    // Converting before multiplying keeps a large part from overflowing: 30,000,000 times 100 does
    // not fit in 32 bits. A zero whole is let through, since float division gives NaN or infinity,
    // handled below before the cast, which is undefined for either.
    const float quotient = static_cast<float>(part) * 100.0F / static_cast<float>(whole);
    // 0 of 0.
    if (std::isnan(quotient))
        return 0;
    // A non-zero part of 0, such as 5 of 0, counts as 100.
    if (std::isinf(quotient))
        return 100;
    // Exact halves go to the even neighbour: 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives
    // 38.
    return static_cast<int32_t>(core::RoundHalfToEven(quotient));
}

}  // namespace Http
