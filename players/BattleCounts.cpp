/*
 * Keeps a tally of one run's battles and tells each as a piece of text. While a battle runs,
 * Update learns the own player's id, by which the bus handlers count that player's bot kills and
 * log hits given and taken. BattleBegins must come before a battle's first kill and BattleEnded
 * after its last, since the running count goes to the battle that BattleEnded appends. Text then
 * reads only the stored battles, not the live statistics.
 */
#include "players/BattleCounts.h"

#include <string>
#include <string_view>
#include <utility>

#include "engine/base/Debug.h"
#include "game/battle/BattleController.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/stats/AfterBattleStatistic.h"
#include "game/battle/stats/BattleStatisticsManager.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/GunShellInfo.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/data/Titles.h"
#include "game/hud/panels/StatTable.h"
#include "game/net/BattleOptions.h"

namespace deepreign {

namespace {

// A list too short or an item of another type gives none instead of a wrong number.
std::optional<int32_t> IntItem(const EventInfo_U& info, std::size_t index) {
    if (index >= info.objects.size() || !info.objects[index].IsInt())
        return std::nullopt;
    return info.objects[index].AsInt();
}

}  // namespace

void BattleCounts::OnEnable() {
    Dispatcher::Subscribe<EventId::TankDamageApplied, &BattleCounts::OnDamageApplied>(this);
    Dispatcher::Subscribe<EventId::TankKilled, &BattleCounts::OnKilled>(this);
}

void BattleCounts::OnDisable() {
    Dispatcher::Unsubscribe<EventId::TankDamageApplied, &BattleCounts::OnDamageApplied>(this);
    Dispatcher::Unsubscribe<EventId::TankKilled, &BattleCounts::OnKilled>(this);
}

// The id is kept when the ship is gone, so events announced after that still find their player
// until BattleBegins clears it.
void BattleCounts::Update() {
    if (const VehicleController* ship = BattleController::MyVehicle())
        playerId = ship->PlayerId();
}

void BattleCounts::BattleBegins() {
    playerId.reset();
    botKills_ = 0;
}

void BattleCounts::BattleEnded(const std::string& map, bool training, const Http::BattleResult* verdict) {
    Battle battle;
    battle.map = map;
    battle.training = training;
    battle.reported = verdict != nullptr;
    // The record is copied, so the caller may change or drop its verdict afterwards. The
    // statistics are read only without a verdict, as they stand at this call.
    battle.figures = std::make_shared<const Http::BattleResult>(verdict ? *verdict : StatisticsFigures());
    // Taking the count also sets it to zero, so a second end without a new beginning tells no bot
    // twice.
    battle.botKills = std::exchange(botKills_, 0);
    battles.push_back(std::move(battle));
}

Http::BattleResult BattleCounts::StatisticsFigures() {
    const auto stat = [](const char* key) { return BattleStatisticsManager::BattleStat(key); };
    Http::BattleResult figures;
    figures.place = StatTable::MyVehicleRank();
    figures.shoots = stat("Shoots");
    figures.hits = stat("Hits");
    figures.givenDamage = stat("GivenDamage");
    figures.takenDamage = stat("TakenDamage");
    figures.frags = stat("Frags");
    figures.deaths = stat("Deaths");
    figures.mileage = static_cast<float>(stat("Mileage"));
    return figures;
}

std::string BattleCounts::Text(const Battle& battle, std::size_t number) {
    const Http::BattleResult none;
    const Http::BattleResult& figures = battle.figures ? *battle.figures : none;
    // The naval title's words; on land a vehicle covers its way and its bots are destroyed.
    const bool naval = GameData::IsGame(Game::DeepReign);
    return core::Format(
        naval ? "battle {0} on {1}{2}: {3}; {4}; sailed {5} m, damage taken {6}, bots sunk {7}"
              : "battle {0} on {1}{2}: {3}; {4}; covered {5} m, damage taken {6}, bots destroyed {7}",
        number, battle.map, battle.training ? ", the training battle" : "",
        AfterBattleStatistic::FiguresText(figures),
        battle.reported ? AfterBattleStatistic::IncomeText(figures)
                        : std::string("not counted by the server"),
        // Whole metres, as the page's row shows them.
        core::TruncateToInt32(figures.mileage), figures.takenDamage, battle.botKills);
}

std::string BattleCounts::Text() const {
    std::string text;
    // Each battle brings its own leading separator, so the result can follow other text. Numbers
    // start at 1, one above the index.
    for (std::size_t i = 0; i < battles.size(); ++i)
        text += "; " + Text(battles[i], i + 1);
    return text;
}

// Sent by the victim's owner: victim, applied damage, attacker, shell type, point.
void BattleCounts::OnDamageApplied(EventInfo_U& info) {
    const std::optional<int32_t> victim = IntItem(info, 0);
    const std::optional<int32_t> damage = IntItem(info, 1);
    const std::optional<int32_t> attacker = IntItem(info, 2);
    // Zero damage passes and is logged; nothing is before the player's id is known.
    if (!playerId || !victim || !damage || !attacker || *damage < 0)
        return;
    if (*victim != *playerId && *attacker != *playerId)
        return;
    // A gun's hit is the common case; any other weapon is named, so that a log tells the items apart.
    const std::optional<int32_t> type = IntItem(info, 3);
    // A missing type is told as a gun's hit. A number outside the enum finds no name, which leaves
    // the weapon empty and gives the same plain line.
    const std::string_view weapon = type && *type != static_cast<int32_t>(GunShellInfo::ShellType::Usual)
                                        ? engine::FindEnumName(static_cast<GunShellInfo::ShellType>(*type))
                                        : std::string_view();
    engine::Debug::Log(weapon.empty() ? core::Format("Vehicle_{0} hit Vehicle_{1} for {2} damage.", *attacker,
                                                     *victim, *damage)
                                      : core::Format("Vehicle_{0} hit Vehicle_{1} for {2} damage with {3}.",
                                                     *attacker, *victim, *damage, std::string(weapon)));
}

// int1 is the victim and int2 the attacker. For player 4, sinking bot 903 counts, while sinking
// itself or player 9 does not.
void BattleCounts::OnKilled(EventInfo_III& info) {
    if (playerId && info.int2 == *playerId && info.int1 != *playerId && BotDispatcher::IsBotId(info.int1))
        ++botKills_;
}

}  // namespace deepreign
