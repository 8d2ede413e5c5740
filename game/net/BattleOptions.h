#pragma once

#include <cstdint>

#include "game/data/ProfileInfo.h"

class JsonPrefs;

namespace Http {

// The server's bonus settings for a battle room.
class BonusDispatcher {
public:
    int32_t bonusesInRoom = 4;
    float bonusRefreshInterval = 60;
    int32_t healthBonusChance = 10;
    int32_t fuelBonusChance = 10;
    int32_t attackBonusChance = 0;
    int32_t reloadBonusChance = 0;
    int32_t speedupBonusChance = 0;
    int32_t landmineBonusChance = 0;
    int32_t missileBonusChance = 0;

    // The settings of a room before the server's arrive; the animal title's battle tutorial has its own.
    void reset();
    // The keys of the prefs' current group, each missing one at its default.
    static BonusDispatcher FromPrefs(const JsonPrefs& prefs);
};

// What the server decided for the current battle.
struct BattleOptions {
    bool loaded = false;
    BonusDispatcher bonusDispatcher;
};

// The server's verdict on an ended battle.
class BattleResult {
public:
    int32_t place = 100;
    bool isProperBattleEnd = false;
    bool isEnoughPlayers = false;
    ProfileInfo::Price award = ProfileInfo::Price::Silver(0);
    int32_t gold = 0, silverBase = 0, silverVIP = 0, experienceBase = 0, experienceVIP = 0, fuel = 0;
    int32_t speedBoosters = 0, reloadBoosters = 0, attackBoosters = 0, heals = 0, mines = 0, missiles = 0;
    int32_t shoots = 0, shootsSaclos = 0, hits = 0, hitsSaclos = 0, takenHits = 0, takenHitsSaclos = 0;
    int32_t shootsFlare = 0;
    int32_t givenDamage = 0, givenDamageSaclos = 0, takenDamage = 0, takenDamageSaclos = 0, frags = 0,
            deaths = 0, maxKillsInARow = 0;
    float mileage = 0;
    bool isBattleAsVip = false, isDoubleExp = false, isNewbie = false;

    // From the end reply's "result" and "stats"; a missing key reads as 0 or false, a missing award keeps
    // the award of nothing.
    static BattleResult FromPrefs(JsonPrefs& prefs);

    // Hits per hundred shots, rounded half to even: 0 with neither, 100 with hits but no shots.
    int32_t Accuracy() const { return Percentage(hits, shoots); }
    int32_t AccuracySaclos() const { return Percentage(hitsSaclos, shootsSaclos); }

private:
    static int32_t Percentage(int32_t part, int32_t whole);
};

}  // namespace Http
