/*
 * Collects one battle's counters from dispatcher events and folds them into a lifetime table that
 * is kept as JSON in ProfileInfo. Handlers filter each event by sender or player and then write
 * string-keyed numbers into the shared State, while the component itself holds the kill streak,
 * the last shot ids and the rows of players who finished early. ResetBattleStats opens a battle.
 * Once the room is left or the battle ends, the final counters and the player's place are written,
 * and CalcOverallBattleStatistics adds them to the lifetime table once. SetOtherBattleStats
 * derives mileage and accuracy and must run after the shots and hits are in but before the
 * lifetime sum.
 */
#include "game/battle/stats/BattleStatisticsManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <string_view>
#include <unordered_set>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/rooms/Room.h"
#include "engine/rooms/RoomClient.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/base/BattleHost.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/BattleRoom.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/VehicleDamage.h"
#include "game/battle/vehicles/PlayerStat.h"
#include "game/battle/stats/ScoreCounter.h"
#include "game/battle/vehicles/weapons/GunShellInfo.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/bus/VehicleEffect.h"
#include "game/core/json/Json.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(BattleStatisticsManager, "BattleStatisticsManager");

namespace {

// Filled by the first component in Awake and emptied in its OnDestroy. The counters don't depend
// on it, since they live in State.
constexpr core::InstanceSlot<BattleStatisticsManager> instance{};

// Many of these names are put together at run time from a base and a weapon suffix, such as "Hits"
// + "_AGS", so a rename here must go together with the suffix functions and the string literals in
// the handlers. A key missing from the list would still be created on first write; the list makes
// it present with 0 from the start.
constexpr auto BATTLE_KEYS = std::to_array<std::string_view>({"EarnedReloadSpeedBoosters",
                                                              "EarnedMoveSpeedBoosters",
                                                              "EarnedAttackBoosters",
                                                              "EarnedHeals",
                                                              "EarnedMines",
                                                              "EarnedGold",
                                                              "EarnedSilver",
                                                              "EarnedExperience",
                                                              "EarnedMissiles",
                                                              "Shoots",
                                                              "Shoots_SACLOS",
                                                              "Shoots_IRCM",
                                                              "Shoots_ATGW",
                                                              "Shoots_AGS",
                                                              "Shoots_MachineGun",
                                                              "Shoots_Drone",
                                                              "Hits",
                                                              "Hits_SACLOS",
                                                              "Hits_ATGW",
                                                              "Hits_AGS",
                                                              "Hits_MachineGun",
                                                              "Hits_Landmine",
                                                              "Hits_Drone",
                                                              "TakenHits",
                                                              "TakenHits_SACLOS",
                                                              "TakenHits_ATGW",
                                                              "TakenHits_AGS",
                                                              "TakenHits_MachineGun",
                                                              "TakenHits_Landmine",
                                                              "TakenHits_Drone",
                                                              "GivenDamage",
                                                              "TakenDamage",
                                                              "GivenDamage_SACLOS",
                                                              "GivenDamage_ATGW",
                                                              "GivenDamage_AGS",
                                                              "GivenDamage_MachineGun",
                                                              "GivenDamage_Landmine",
                                                              "GivenDamage_Drone",
                                                              "TakenDamage_SACLOS",
                                                              "TakenDamage_ATGW",
                                                              "TakenDamage_AGS",
                                                              "TakenDamage_MachineGun",
                                                              "TakenDamage_Landmine",
                                                              "TakenDamage_Drone",
                                                              "Deaths",
                                                              "Frags",
                                                              "Accuracy",
                                                              "Accuracy_SACLOS",
                                                              "Accuracy_ATGW",
                                                              "Accuracy_AGS",
                                                              "Accuracy_MachineGun",
                                                              "Accuracy_Drone",
                                                              "Mileage",
                                                              "EarnedFuel",
                                                              "MyPlayerId",
                                                              "RoomLevel",
                                                              "ProperEndBattle",
                                                              "PhotonDisconnect",
                                                              "TanksInRoomQuantity",
                                                              "PlayedTime",
                                                              "MaxKillsInARowPerBattle",
                                                              "ConnectionFailed"});

// These strings become the member names of the lifetime JSON and are looked up letter for letter
// by CalcOverallBattleStatistics. Changing a spelling in one place would leave the old total
// behind under its old name and start a new one from the next battle's value.
constexpr auto OVERALL_KEYS = std::to_array<std::string_view>({"TotalEarnedReloadSpeedBoosters",
                                                               "TotalEarnedMoveSpeedBoosters",
                                                               "TotalEarnedAttackBoosters",
                                                               "TotalEarnedHeals",
                                                               "TotalEarnedMines",
                                                               "TotalEarnedGold",
                                                               "TotalEarnedSilver",
                                                               "TotalEarnedExperience",
                                                               "TotalShoots",
                                                               "TotalShoots_SACLOS",
                                                               "TotalShoots_IRCM",
                                                               "TotalShoots_ATGW",
                                                               "TotalShoots_AGS",
                                                               "TotalShoots_MachineGun",
                                                               "TotalShoots_Drone",
                                                               "TotalHits",
                                                               "TotalHits_SACLOS",
                                                               "TotalHits_ATGW",
                                                               "TotalHits_AGS",
                                                               "TotalHits_MachineGun",
                                                               "TotalHits_Drone",
                                                               "TotalGivenDemage",
                                                               "TotalGivenDamage_SACLOS",
                                                               "TotalGivenDamage_ATGW",
                                                               "TotalGivenDamage_AGS",
                                                               "TotalGivenDamage_MachineGun",
                                                               "TotalGivenDamage_Drone",
                                                               "TotalDeaths",
                                                               "TotalFrags",
                                                               "TotalMileage",
                                                               "TotalEarnedFuel",
                                                               "BattlesCount",
                                                               "OverralAccuracy",
                                                               "OverralAccuracy_SACLOS",
                                                               "OverralAccuracy_ATGW",
                                                               "OverralAccuracy_AGS",
                                                               "OverralAccuracy_MachineGun",
                                                               "OverralAccuracy_Drone",
                                                               "TotalPlayedTime",
                                                               "MaxKillsInARow",
                                                               "BattlesSurvived"});

// The suffixes that have accuracies, per battle and over the lifetime.
constexpr auto ACCURACY_SUFFIXES =
    std::to_array<std::string_view>({"", "_SACLOS", "_ATGW", "_AGS", "_MachineGun", "_Drone"});

// Gives each key an explicit 0, so a table that has counted nothing still lists its whole set of
// keys when it is iterated or written out.
BattleStatisticsManager::Table ZeroTable(std::span<const std::string_view> keys) {
    BattleStatisticsManager::Table table;
    for (std::string_view key : keys)
        table.try_emplace(std::string(key), 0);
    return table;
}

}  // namespace

// Shared by the static accessors and the component, and reached only through state(). Values here
// are not tied to a component's fields, so Awake and ResetBattleStats have to clear them by hand,
// each its own part.
struct BattleStatisticsManager::State {
    Table battleStats = ZeroTable(BATTLE_KEYS);
    Table overallBattleStats = ZeroTable(OVERALL_KEYS);
    // Set once the registry reaches the player limit and kept even if somebody leaves later; only
    // Awake clears it.
    bool isRoomFull = false;
    bool isRevengeDone = false;
    // 0 means not ranked yet, because real places start at 1. LOST_PLACE and DISCONNECTED_PLACE
    // may stand here instead of a counted place.
    std::int32_t myVehicleRank = 0;
    // Becomes true when a ranking finds more than one player, and goes back to false in
    // ResetBattleStats.
    bool isEnoughPlayers = false;
    // Nothing waits to be added until a battle began.
    bool battleAddedToOverall = true;
};

namespace {

BattleStatisticsManager::State& state() {
    return engine::Live<BattleStatisticsManager::State>();
}

using ShellType = GunShellInfo::ShellType;

// Creates the entry with 0 when the key is new, so a caller can add to or assign the result
// without checking. Use Read where a lookup must not grow the table.
std::int32_t& Slot(BattleStatisticsManager::Table& table, const std::string& key) {
    return table.try_emplace(key, 0).first->second;
}

// A missing key reads as 0 and is not inserted.
std::int32_t Read(const BattleStatisticsManager::Table& table, const std::string& key) {
    auto found = table.find(key);
    return found == table.end() ? 0 : found->second;
}

// Adds in 64 bits and clamps to the 32-bit range, so a counter stops at its bound instead of
// wrapping: 2147483647 + 1 stays 2147483647.
std::int32_t Sum(std::int32_t a, std::int64_t b) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{a} + b,
                                                              std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Once the battle has ended here its result is taken: a salvo of the last frame or a shell still in flight
// would count in the lifetime table but not in the result the server keeps.
bool Closed() {
    // Without a host nothing counts as closed, so events are still counted then.
    const BattleHost* battle = BattleRegistry::Host();
    return battle != nullptr && battle->Finished();
}

// Adds to a battle counter with saturation. SetBattleStat is the one that replaces a value.
void AddTo(const std::string& key, std::int64_t value) {
    std::int32_t& slot = Slot(state().battleStats, key);
    slot = Sum(slot, value);
}

// The key suffix of a counted shell type; none for the kinds a counter leaves out.
std::optional<std::string_view> ShotSuffix(std::int32_t type) {
    // The empty suffix of the usual shell is a real answer and leads to the plain key, such as
    // "Shoots". Only nullopt means "do not count", so callers must test the optional and not the
    // text.
    switch (static_cast<ShellType>(type)) {
        case ShellType::Usual:
            return "";
        case ShellType::Missile_SACLOS:
            return "_SACLOS";
        case ShellType::Flare:
            return "_IRCM";
        case ShellType::Missile_ATGW:
            return "_ATGW";
        case ShellType::Grenade_AGS:
            return "_AGS";
        case ShellType::MachineGun:
            return "_MachineGun";
        case ShellType::Drone:
            return "_Drone";
        // Landmines end up here too: they have hit and damage counters but no shot counter, and
        // HitSuffix deals with them before it comes to this function.
        default:
            return std::nullopt;
    }
}

// Differs from ShotSuffix in two kinds: a landmine can hit though it is never counted as a shot,
// and a flare is counted as a shot but never as a hit. All other kinds share the same suffix,
// which lets CalcAccuracy pair "Hits" and "Shoots" keys.
std::optional<std::string_view> HitSuffix(ShellType type) {
    if (type == ShellType::Landmine)
        return "_Landmine";
    if (type == ShellType::Flare)
        return std::nullopt;
    return ShotSuffix(static_cast<std::int32_t>(type));
}

using BattleRoom::FromThisClient;
using BattleRoom::MasterActor;

// Returns nullptr both when there is no registry and when the id is unknown. The pointer is
// borrowed from the registry, so use it within the handler and don't keep it.
VehicleController* Registered(std::int32_t playerId) {
    BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    if (vehicles == nullptr)
        return nullptr;
    auto found = vehicles->find(playerId);
    return found == vehicles->end() ? nullptr : found->second.get();
}

// A peer speaks only for the vehicles it runs.
bool FromOwnerOf(std::int32_t playerId) {
    const int sender = Dispatcher::Sender();
    // Events of this client pass without a lookup, so they count even when the vehicle is not in
    // the registry. A peer's event about an unregistered vehicle is refused below.
    if (FromThisClient(sender))
        return true;
    const VehicleController* vehicle = Registered(playerId);
    return vehicle != nullptr && vehicle->OwnerId() == sender;
}

void LogOutOfRange(const char* typeName, const std::string& value) {
    engine::Debug::LogError(
        core::Format("The {0} value {1} is outside the range of the Int32 type.", typeName, value));
}

// A member's value as a 32-bit count; out of range it takes the bound of its own sign.
std::optional<std::int32_t> ToCount(const core::JsonNode& value) {
    // The bounds an out-of-range number is cut to. For example 3000000000 is logged and becomes
    // 2147483647, and -3000000000 becomes -2147483648, so a huge total stays huge instead of
    // changing its sign.
    constexpr auto low = std::numeric_limits<std::int32_t>::min();
    constexpr auto high = std::numeric_limits<std::int32_t>::max();
    // Unsigned numbers are tested before signed ones: a value above the signed 64-bit range would
    // not survive being read as int64 and could be cut to the lower bound.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(high))
            return static_cast<std::int32_t>(number);
        LogOutOfRange("UInt64", std::to_string(number));
        return high;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= low && number <= high)
            return static_cast<std::int32_t>(number);
        LogOutOfRange("Int64", std::to_string(number));
        return number < 0 ? low : high;
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::optional<std::int32_t> converted = core::ConvertToInt32(number))
            return converted;
        LogOutOfRange("Double", core::Format("{0}", number));
        return number < 0 ? low : high;
    }
    // Booleans are accepted as 1 and 0. Strings, null, arrays and objects give no count, and the
    // caller leaves such members out.
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    return std::nullopt;
}

// ProfileInfo holds a text copy and not a view of the table, so this has to run after a change to
// the lifetime table that should be seen there.
void PublishOverall() {
    ProfileInfo::overallBattleStatisticsJson = BattleStatisticsManager::OverallBattleStatsJson();
}

}  // namespace

// Hands out the live table, not a copy: writes through the reference take effect at once and
// bypass the clamping done by AddTo.
BattleStatisticsManager::Table& BattleStatisticsManager::BattleStats() {
    return state().battleStats;
}
// Also the live table. A change made through this reference does not refresh the JSON in
// ProfileInfo.
BattleStatisticsManager::Table& BattleStatisticsManager::OverallBattleStats() {
    return state().overallBattleStats;
}
// An unknown key gives 0, which cannot be told apart from a counter that is really 0.
std::int32_t BattleStatisticsManager::BattleStat(const std::string& key) {
    return Read(state().battleStats, key);
}
// Replaces the value and creates the key if needed. It suits values that are known as a whole,
// such as played time, and may be called repeatedly with no double counting.
void BattleStatisticsManager::SetBattleStat(const std::string& key, std::int32_t value) {
    Slot(state().battleStats, key) = value;
}
BattleStatisticsManager* BattleStatisticsManager::Instance() {
    return instance;
}
bool BattleStatisticsManager::IsRoomFull() {
    return state().isRoomFull;
}
bool BattleStatisticsManager::IsRevengeDone() {
    return state().isRevengeDone;
}
std::int32_t BattleStatisticsManager::MyVehicleRank() {
    return state().myVehicleRank;
}
void BattleStatisticsManager::SetMyVehicleRank(std::int32_t value) {
    state().myVehicleRank = value;
}
bool BattleStatisticsManager::IsEnoughPlayers() {
    return state().isEnoughPlayers;
}
void BattleStatisticsManager::SetIsEnoughPlayers(bool value) {
    state().isEnoughPlayers = value;
}

void BattleStatisticsManager::Awake() {
    State& s = state();
    // A second component stops here, before it subscribes. Otherwise each event would be handled
    // twice and the shared counters would double.
    if (!instance.Take(this, core::SecondInstance::Yields,
                       "There are more than one BattleStatisticsManager on scene")) {
        engine::Debug::LogError("First one");
        engine::Debug::LogError("Second one");
        return;
    }
    // Remembers that this component holds the slot and the subscriptions; OnDestroy relies on it.
    isPrimary = true;
    Subscribe(true);
    outOfTimeVehicles.clear();
    // Only the room flags are cleared here. The battle counters, the rank and the flag for enough
    // players wait for ResetBattleStats.
    s.isRoomFull = false;
    s.isRevengeDone = false;
}

void BattleStatisticsManager::OnDestroy() {
    // A component that yielded in Awake never subscribed, and resetting the slot from here would
    // take it away from the component that is still working.
    if (!isPrimary)
        return;
    Subscribe(false);
    instance.Reset();
}

// The two branches mirror each other. A handler added to the first must be added to the second as
// well, or the dispatcher would keep a subscription for a destroyed component.
void BattleStatisticsManager::Subscribe(bool on) {
    using Self = BattleStatisticsManager;
    if (on) {
        Dispatcher::Subscribe<EventId::MyTankShots, &Self::OnMyTankShots>(this, 3);
        // This event has two handlers, one for damage dealt and one for damage received. Each
        // filters by its own player id, so a vehicle that hits itself is counted on both sides.
        Dispatcher::Subscribe<EventId::TankTakesDamage, &Self::OnGivenDamage>(this, 3);
        Dispatcher::Subscribe<EventId::TankKilled, &Self::OnTankKilled>(this, 3);
        // This event is also split in two: OnProperEnd takes the local player's own finish, and
        // OnOutOfTimeRow keeps the rows of everybody else.
        Dispatcher::Subscribe<EventId::TankOutOfTime, &Self::OnProperEnd>(this, 3);
        Dispatcher::Subscribe<EventId::MainTankAppeared, &Self::OnMainTankAppeared>(this, 3);
        // Leaving the room triggers both this handler and OnMainStats. They write different keys,
        // so their order among themselves does not matter.
        Dispatcher::Subscribe<EventId::LeftRoom, &Self::OnPlayedTime>(this, 3);
        Dispatcher::Subscribe<EventId::TankJoinedBattle, &Self::OnTankJoinedBattle>(this, 3);
        Dispatcher::Subscribe<EventId::RevengeDone, &Self::OnRevengeDone>(this, 3);
        Dispatcher::Subscribe<EventId::ItemTaken, &Self::OnItemTaken>(this, 4);
        Dispatcher::Subscribe<EventId::LeftRoom, &Self::OnMainStats>(this, 3);
        Dispatcher::Subscribe<EventId::GoldAcquired, &Self::OnGoldAcquired>(this, 3);
        Dispatcher::Subscribe<EventId::SilverAcquired, &Self::OnSilverAcquired>(this, 3);
        Dispatcher::Subscribe<EventId::TroubleDisconnect, &Self::OnTroubleDisconnect>(this, 3);
        Dispatcher::Subscribe<EventId::PlayerFled, &Self::OnPlayerFled>(this, 3);
        Dispatcher::Subscribe<EventId::TankOutOfTime, &Self::OnOutOfTimeRow>(this, 3);
        Dispatcher::Subscribe<EventId::TankTakesDamage, &Self::OnTakenDamage>(this, 3);
    } else {
        Dispatcher::Unsubscribe<EventId::MyTankShots, &Self::OnMyTankShots>(this);
        Dispatcher::Unsubscribe<EventId::TankTakesDamage, &Self::OnGivenDamage>(this);
        Dispatcher::Unsubscribe<EventId::TankKilled, &Self::OnTankKilled>(this);
        Dispatcher::Unsubscribe<EventId::TankOutOfTime, &Self::OnProperEnd>(this);
        Dispatcher::Unsubscribe<EventId::MainTankAppeared, &Self::OnMainTankAppeared>(this);
        Dispatcher::Unsubscribe<EventId::LeftRoom, &Self::OnPlayedTime>(this);
        Dispatcher::Unsubscribe<EventId::TankJoinedBattle, &Self::OnTankJoinedBattle>(this);
        Dispatcher::Unsubscribe<EventId::RevengeDone, &Self::OnRevengeDone>(this);
        Dispatcher::Unsubscribe<EventId::ItemTaken, &Self::OnItemTaken>(this);
        Dispatcher::Unsubscribe<EventId::LeftRoom, &Self::OnMainStats>(this);
        Dispatcher::Unsubscribe<EventId::GoldAcquired, &Self::OnGoldAcquired>(this);
        Dispatcher::Unsubscribe<EventId::SilverAcquired, &Self::OnSilverAcquired>(this);
        Dispatcher::Unsubscribe<EventId::TroubleDisconnect, &Self::OnTroubleDisconnect>(this);
        Dispatcher::Unsubscribe<EventId::PlayerFled, &Self::OnPlayerFled>(this);
        Dispatcher::Unsubscribe<EventId::TankOutOfTime, &Self::OnOutOfTimeRow>(this);
        Dispatcher::Unsubscribe<EventId::TankTakesDamage, &Self::OnTakenDamage>(this);
    }
}

void BattleStatisticsManager::OnMyTankShots(EventInfo_I& info) {
    // Peers' shots are dropped, so the "Shoots" counters describe the local player alone.
    if (Closed() || !FromThisClient(Dispatcher::Sender()))
        return;
    // int1 carries the shell type. A flare adds to "Shoots_IRCM"; a type without a suffix adds
    // nothing.
    if (std::optional<std::string_view> suffix = ShotSuffix(info.int1))
        AddTo("Shoots" + std::string(*suffix), 1);
}

// Tells whether a hit belongs to a new salvo, and remembers its id. Only the last id is kept for
// each counter, so the ids 5, 5, 6, 5 give true, false, true, true. The counter name separates
// hits given from hits taken: without it, a salvo seen by one handler would be refused by the
// other.
bool BattleStatisticsManager::PassesShotCheck(const std::string& counter, std::int32_t shotId) {
    // A payload without a shot id counts every hit, as in the titles whose shells carry none.
    if (shotId < 0)
        return true;
    // Starting from -1 makes the first salvo pass, since negative ids have already returned above.
    auto [entry, added] = lastShotId[counter].try_emplace(BattleRegistry::MyPlayerId(), -1);
    // Must be compared before the id is stored on the next line; afterwards the two would always
    // be equal.
    const bool passes = entry->second != shotId;
    entry->second = shotId;
    return passes;
}

void BattleStatisticsManager::OnGivenDamage(EventInfo_U& info) {
    auto hit = VehicleDamage::ReadTakenDamage(info, Dispatcher::Sender());
    // Only hits by the local player count, and none after the battle has finished. A payload that
    // could not be read is dropped as well.
    if (!hit || hit->attackerId != BattleRegistry::MyPlayerId() || Closed())
        return;
    std::optional<std::string_view> suffix = HitSuffix(hit->shellType);
    if (!suffix)
        return;
    // Damage is added for each event, even if the salvo was counted before. Two batches of salvo 7
    // with 120 and 80 damage give "GivenDamage" 200 but "Hits" 1.
    AddTo("GivenDamage" + std::string(*suffix), hit->damage);
    // A salvo is one hit however many of its shells a batch holds, as its own client's preview counts it
    // shell by shell: the count means the same whoever owns the ship hit.
    if (hit->shellType != ShellType::Usual || hit->shotId < 0)
        AddTo("Hits" + std::string(*suffix), hit->hits);
    else if (PassesShotCheck("Hits", hit->shotId))
        AddTo("Hits" + std::string(*suffix), 1);
}

// The counterpart of OnGivenDamage for the local player as victim. It needs the player's vehicle
// to exist with at least 1 armor, so hits on a wreck add neither damage nor hits.
void BattleStatisticsManager::OnTakenDamage(EventInfo_U& info) {
    auto hit = VehicleDamage::ReadTakenDamage(info, Dispatcher::Sender());
    const VehicleController* mine = BattleRegistry::MyVehicle();
    if (!hit || hit->victimId != BattleRegistry::MyPlayerId() || mine == nullptr || mine->Armor() < 1 ||
        Closed())
        return;
    std::optional<std::string_view> suffix = HitSuffix(hit->shellType);
    if (!suffix)
        return;
    AddTo("TakenDamage" + std::string(*suffix), hit->damage);
    // The type is tested first so that a missile or mine never reaches PassesShotCheck; its id
    // would replace the stored salvo id, and the next batch of the same salvo would count again. A
    // usual shell without a shot id passes every time.
    if (hit->shellType != ShellType::Usual || PassesShotCheck("TakenHits", hit->shotId))
        AddTo("TakenHits" + std::string(*suffix), 1);
}

void BattleStatisticsManager::OnTankKilled(EventInfo_III& info) {
    // int1 is the vehicle destroyed and int2 the one that did it. The event is believed only from
    // this client or from the client that runs the destroyed vehicle.
    if (!FromOwnerOf(info.int1))
        return;
    const std::int32_t me = BattleRegistry::MyPlayerId();
    // The own death is tested first, so a self-inflicted kill ends the streak instead of extending
    // it.
    if (info.int1 == me) {
        killsInARow = 0;
    } else if (info.int2 == me) {
        ++killsInARow;
        // The running streak is in the component and the best one in the battle table. Three
        // kills, a death and two more kills leave killsInARow at 2 and the best at 3. The totals
        // "Frags" and "Deaths" are not counted here; OnMainStats copies them.
        std::int32_t& best = Slot(state().battleStats, "MaxKillsInARowPerBattle");
        best = std::max(best, killsInARow);
    }
}

void BattleStatisticsManager::OnItemTaken(EventInfo_IIII& info) {
    // int3 is the player who took the item and int1 its bonus type.
    if (info.int3 != BattleRegistry::MyPlayerId())
        return;
    const int sender = Dispatcher::Sender();
    // An item is accepted from this client or the room's master, so another peer cannot raise the
    // local player's counters.
    if (!FromThisClient(sender) && sender != MasterActor())
        return;
    const char* key = nullptr;
    switch (static_cast<BonusItem::BonusType>(info.int1)) {
        case BonusItem::BonusType::Fuel:
            key = "EarnedFuel";
            break;
        case BonusItem::BonusType::Reload:
            key = "EarnedReloadSpeedBoosters";
            break;
        case BonusItem::BonusType::Boost:
            key = "EarnedMoveSpeedBoosters";
            break;
        case BonusItem::BonusType::Attack:
            key = "EarnedAttackBoosters";
            break;
        case BonusItem::BonusType::Landmine:
            key = "EarnedMines";
            break;
        case BonusItem::BonusType::Health:
            key = "EarnedHeals";
            break;
        case BonusItem::BonusType::MissileShell:
            key = "EarnedMissiles";
            break;
        // Other kinds leave without counting, which also means key is never null at the AddTo
        // below.
        default:
            return;
    }
    AddTo(key, 1);
}

// int1 is the amount, so a single event can add more than 1. Unlike shots and hits, gold and
// silver are still counted after the battle has finished.
void BattleStatisticsManager::OnGoldAcquired(EventInfo_I& info) {
    if (FromThisClient(Dispatcher::Sender()))
        AddTo("EarnedGold", info.int1);
}

void BattleStatisticsManager::OnSilverAcquired(EventInfo_I& info) {
    if (FromThisClient(Dispatcher::Sender()))
        AddTo("EarnedSilver", info.int1);
}

void BattleStatisticsManager::OnMainTankAppeared(EventInfo_SimpleEvent&) {
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    const engine::rooms::Room* room = client ? client->CurrentRoom() : nullptr;
    // A missing room, a missing property or one that is not an integer leaves "RoomLevel" as it
    // was.
    const engine::rooms::Value* level = room ? room->CustomProperties().Find("lv") : nullptr;
    if (level != nullptr && level->IsInt())
        SetBattleStat("RoomLevel", level->AsInt());
}

// Writes the whole time in battle, with the fraction cut off, over the former value. Without a
// host the old value stays.
void BattleStatisticsManager::OnPlayedTime(EventInfo_SimpleEvent&) {
    if (const BattleHost* battle = BattleRegistry::Host())
        SetBattleStat("PlayedTime", core::TruncateToInt32(battle->TimeInBattlePhoton()));
}

// Takes score, kills and deaths from the player's own statistics row. They replace the stored
// values, so running this twice is harmless, but it has to run before CalcOverallBattleStatistics
// or the lifetime totals miss them. Without a vehicle or a row nothing changes.
void BattleStatisticsManager::OnMainStats(EventInfo_SimpleEvent&) {
    const VehicleController* mine = BattleRegistry::MyVehicle();
    const PlayerStat* row = mine ? mine->Statistics() : nullptr;
    if (row == nullptr)
        return;
    SetBattleStat("EarnedExperience", row->score);
    SetBattleStat("Frags", row->kills);
    SetBattleStat("Deaths", row->deaths);
}

void BattleStatisticsManager::OnTankJoinedBattle(EventInfo_I&) {
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    // The size is widened to a signed 64-bit number so that it is not compared as unsigned with
    // the player limit.
    if (vehicles != nullptr && static_cast<std::int64_t>(vehicles->size()) == GameDataOptions::maxPlayers)
        state().isRoomFull = true;
}

void BattleStatisticsManager::OnRevengeDone(EventInfo_I&) {
    if (FromThisClient(Dispatcher::Sender()))
        state().isRevengeDone = true;
}

// Reacts only to this client's word about its own player. The battle is marked as properly ended
// even if the ranking below cannot be made, and "ProperEndBattle" is what later lets it count in
// "BattlesCount".
void BattleStatisticsManager::OnProperEnd(EventInfo_I& info) {
    if (info.int1 != BattleRegistry::MyPlayerId() || !FromThisClient(Dispatcher::Sender()))
        return;
    SetBattleStat("ProperEndBattle", 1);
    SetBattleStat("PhotonDisconnect", 0);
    SetAccomplishedBattleStats();
}

// Keeps the statistics rows of other players who finished, so that they can still be ranked after
// their vehicle has left the registry. The row is held by shared ownership and is not copied.
void BattleStatisticsManager::OnOutOfTimeRow(EventInfo_I& info) {
    if (info.int1 == BattleRegistry::MyPlayerId() || !FromOwnerOf(info.int1))
        return;
    const VehicleController* vehicle = Registered(info.int1);
    if (vehicle == nullptr || !vehicle->statistics)
        return;
    std::int32_t key = info.int1;
    // Bots are always filed under their own id; only human players are matched by account.
    if (!vehicle->IsBot()) {
        // A player who came back holds a new room id; the row goes under the id it finished before with.
        for (const auto& [id, row] : outOfTimeVehicles) {
            if (row && ProfileInfo::SameAccount(row->account, row->profileId, vehicle->statistics->account,
                                                vehicle->statistics->profileId)) {
                key = id;
                break;
            }
        }
    }
    // Overwrites the older row. A player who finished as id 4 and came back as id 9 has the new
    // row stored under 4, so the map holds one row for that account instead of two.
    outOfTimeVehicles.insert_or_assign(key, vehicle->statistics);
}

// Both are this client's own word about its player; a peer's copy ranks nobody.
void BattleStatisticsManager::OnTroubleDisconnect(EventInfo_SimpleEvent&) {
    // The sender is tested first, so a peer's event does not even start a ranking. If the battle
    // was already accomplished, the place just computed stands; the disconnect place is used only
    // when no ranking could be made.
    if (FromThisClient(Dispatcher::Sender()) && !SetAccomplishedBattleStats())
        SetMyVehicleRank(DISCONNECTED_PLACE);
}

// Works like OnTroubleDisconnect, except that leaving an unfinished battle gives LOST_PLACE.
void BattleStatisticsManager::OnPlayerFled(EventInfo_SimpleEvent&) {
    if (FromThisClient(Dispatcher::Sender()) && !SetAccomplishedBattleStats())
        SetMyVehicleRank(LOST_PLACE);
}

// Ranks the local player among the rows of the room and the rows kept by OnOutOfTimeRow, and marks
// the battle as properly ended. Returns false and changes nothing if there is no own vehicle or
// the battle is not accomplished. It can run more than once in a battle, because it builds the
// list anew and assigns its results.
bool BattleStatisticsManager::SetAccomplishedBattleStats() {
    const VehicleController* mine = BattleRegistry::MyVehicle();
    if (mine == nullptr || !BattleRegistry::BattleAccomplished())
        return false;
    // A player still in the room is also among the kept rows: each player is ranked once.
    Rows rows;
    std::unordered_set<const PlayerStat*> listed;
    std::unordered_set<std::int32_t> listedIds;
    auto add = [&](const std::shared_ptr<PlayerStat>& row) {
        if (row && !listed.contains(row.get()) && !listedIds.contains(row->playerId)) {
            listed.insert(row.get());
            listedIds.insert(row->playerId);
            rows.push_back(row);
        }
    };
    // The room's table goes first: if a kept row has the same player id, the one from the table
    // wins.
    if (const BattleRegistry::GameStatRegistry* table = BattleRegistry::GameStat())
        for (const auto& [id, row] : *table)
            add(row);
    for (const auto& [id, row] : outOfTimeVehicles)
        add(row);
    // Teams are grouped by id, and within a team higher score comes first, then more kills, then
    // fewer deaths. With 500 points each, 4 kills and 2 deaths rank above 3 kills and 1 death.
    // Rows equal in everything keep the order in which they were added.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        if (a->teamId != b->teamId)
            return a->teamId < b->teamId;
        if (a->score != b->score)
            return a->score > b->score;
        if (a->kills != b->kills)
            return a->kills > b->kills;
        return a->deaths < b->deaths;
    });
    const std::int32_t me = BattleRegistry::MyPlayerId();
    const std::int32_t myTeam = mine->data ? mine->data->teamId : 0;
    // Counts only teammates listed ahead of the player, so the place is within the team. If the
    // team's scores are 900, 700 and 400 and the player has 700, the place is 2, whatever the
    // other team scored.
    std::int32_t place = 1;
    for (const auto& row : rows) {
        // The rank is set only when the player's own row is found; otherwise the earlier value
        // remains.
        if (row->playerId == me) {
            SetMyVehicleRank(place);
            break;
        }
        if (row->teamId == myTeam)
            ++place;
    }
    // Only ever raises the flag. A later ranking with fewer rows does not take it back.
    if (rows.size() > 1)
        SetIsEnoughPlayers(true);
    // Must come after the loop: in team mode, a place counted above is replaced unless the
    // friendly team has won.
    if (GameData::IsTeamMode() && !ScoreCounter::IsFriendTeamWinner())
        SetMyVehicleRank(LOST_PLACE);
    engine::Debug::Log(
        core::Format("[BattleStatisticsManager] Place {0} among {1} players.", MyVehicleRank(), rows.size()));
    // Moves the rows away, so the log line above has to read their number first.
    allVehiclesStatsSorted = std::move(rows);
    // Set here as well as in OnProperEnd, so an accomplished battle also counts when the ranking
    // was started by a disconnect or by leaving.
    SetBattleStat("ProperEndBattle", 1);
    SetBattleStat("PhotonDisconnect", 0);
    return true;
}

// Starts a new battle. Values are set to 0 while the keys stay, so the table keeps its full set.
// Clearing battleAddedToOverall allows one later call of CalcOverallBattleStatistics to add this
// battle; calling this before that sum would lose the counters.
void BattleStatisticsManager::ResetBattleStats() {
    State& s = state();
    for (auto& [key, value] : s.battleStats)
        value = 0;
    s.myVehicleRank = 0;
    s.isEnoughPlayers = false;
    s.battleAddedToOverall = false;
}

// Fills in the values that are derived at the end rather than counted. Without an own vehicle none
// of them is written.
void BattleStatisticsManager::SetOtherBattleStats() {
    if (BattleRegistry::MyVehicle() == nullptr)
        return;
    WriteMileage();
    CalcAccuracy();
    SaveMyVehicleId();
}

void BattleStatisticsManager::WriteMileage() {
    if (const VehicleController* mine = BattleRegistry::MyVehicle())
        SetBattleStat("Mileage", core::TruncateToInt32(mine->Odometer()));
}

// Hits in percent of shots for each weapon suffix, with the fraction cut off: 7 hits from 9 shots
// is 77.7 and is stored as 77.
void BattleStatisticsManager::CalcAccuracy() {
    for (std::string_view suffix : ACCURACY_SUFFIXES) {
        const std::int32_t shots = BattleStat("Shoots" + std::string(suffix));
        // Avoids dividing by zero. The accuracy of a weapon that was not fired keeps its value,
        // which is 0 after a reset.
        if (shots <= 0)
            continue;
        const float accuracy =
            static_cast<float>(BattleStat("Hits" + std::string(suffix))) * 100.0F / static_cast<float>(shots);
        SetBattleStat("Accuracy" + std::string(suffix), core::TruncateToInt32(accuracy));
    }
}

void BattleStatisticsManager::SaveMyVehicleId() {
    SetBattleStat("MyPlayerId", BattleRegistry::MyPlayerId());
}

// Unlike CalcAccuracy it returns 0 when there were no shots, since the caller always stores the
// result.
std::int32_t BattleStatisticsManager::CalcOverallAccuracy(std::int32_t shots, std::int32_t hits) {
    if (shots < 1)
        return 0;
    const float accuracy = static_cast<float>(hits) * 100.0F / static_cast<float>(shots);
    // A percentage too large for 32 bits becomes the maximum: 30000000 hits with a single shot
    // would be 3000000000.
    return core::ConvertToInt32(accuracy).value_or(std::numeric_limits<std::int32_t>::max());
}

void BattleStatisticsManager::AddDataToOverallBattleStats(const std::string& overallKey,
                                                          const std::string& battleKey) {
    AddDataToOverallBattleStats(overallKey, BattleStat(battleKey), false);
}

// With replace the value is assigned, which ratios such as accuracy need; otherwise it is added
// with saturation.
void BattleStatisticsManager::AddDataToOverallBattleStats(const std::string& overallKey, std::int32_t value,
                                                          bool replace) {
    // A missing key is created with the value already in it, so the addition must be skipped in
    // that case or the first battle would count twice.
    auto [entry, added] = state().overallBattleStats.try_emplace(overallKey, value);
    if (!added)
        entry->second = replace ? value : Sum(entry->second, value);
}

// Adds the finished battle to the lifetime table. The order inside matters: the shot and hit
// totals must be summed before the accuracies are worked out from them, and the JSON is published
// last.
void BattleStatisticsManager::CalcOverallBattleStatistics() {
    State& s = state();
    // A second call for the same battle returns here, so a total is not raised twice.
    // ResetBattleStats opens the way again.
    if (s.battleAddedToOverall)
        return;
    s.battleAddedToOverall = true;
    // The counters whose lifetime name is exactly "Total" plus the battle name. A counter not
    // listed in this method stays in the battle table only.
    for (const char* key : {"EarnedGold",
                            "EarnedSilver",
                            "EarnedExperience",
                            "EarnedReloadSpeedBoosters",
                            "EarnedMoveSpeedBoosters",
                            "EarnedAttackBoosters",
                            "EarnedHeals",
                            "EarnedMines",
                            "Shoots",
                            "Hits",
                            "Shoots_SACLOS",
                            "Shoots_ATGW",
                            "Shoots_AGS",
                            "Shoots_MachineGun",
                            "Shoots_Drone",
                            "Hits_SACLOS",
                            "Hits_ATGW",
                            "Hits_AGS",
                            "Hits_MachineGun",
                            "Hits_Drone",
                            "Shoots_IRCM"})
        AddDataToOverallBattleStats(std::string("Total") + key, key);
    // Kept out of the loops because its lifetime key is not "Total" plus the battle key.
    AddDataToOverallBattleStats("TotalGivenDemage", "GivenDamage");
    for (const char* key :
         {"GivenDamage_SACLOS", "GivenDamage_ATGW", "GivenDamage_AGS", "GivenDamage_MachineGun",
          "GivenDamage_Drone", "Deaths", "Frags", "Mileage", "EarnedFuel"})
        AddDataToOverallBattleStats(std::string("Total") + key, key);
    // Lifetime accuracy comes from the totals and not from an average of battles. With 100 shots
    // and 40 hits before, a battle of 50 shots and 35 hits makes 150 and 75, which is 50 percent;
    // averaging 40 and 70 would give 55.
    for (std::string_view suffix : ACCURACY_SUFFIXES) {
        const std::string tail(suffix);
        AddDataToOverallBattleStats("OverralAccuracy" + tail,
                                    CalcOverallAccuracy(Read(s.overallBattleStats, "TotalShoots" + tail),
                                                        Read(s.overallBattleStats, "TotalHits" + tail)),
                                    true);
    }
    AddDataToOverallBattleStats("TotalPlayedTime", "PlayedTime");
    // A table that lacks the streak takes this battle's, rather than losing it.
    const std::int32_t streak = BattleStat("MaxKillsInARowPerBattle");
    // The lifetime streak is a maximum and not a sum, so it cannot go through
    // AddDataToOverallBattleStats.
    auto [best, added] = s.overallBattleStats.try_emplace("MaxKillsInARow", streak);
    if (!added)
        best->second = std::max(best->second, streak);
    // Other totals grow even if the battle was left early, but only a properly ended one raises
    // the number of battles.
    if (BattleStat("ProperEndBattle") == 1)
        AddDataToOverallBattleStats("BattlesCount", 1, false);
    PublishOverall();
}

// Loads the lifetime table from JSON. It replaces the table and does not merge, so keys absent
// from the text are gone until a later battle creates them again. Empty text, a parse error or a
// document that is not an object leaves the present table as it is.
void BattleStatisticsManager::SetOverallBattleStatsDictionary(const std::string& json) {
    if (json.empty())
        return;
    core::JsonNode document;
    std::string error;
    if (!core::ParseJson(json, document, error) || !document.is_object())
        return;
    // Filled aside and moved in only when complete, so the shared table is never seen half loaded.
    Table table;
    for (const auto& [key, value] : document.items()) {
        // One unusable member is logged and skipped; the others are still loaded.
        if (std::optional<std::int32_t> count = ToCount(value))
            table.insert_or_assign(key, *count);
        else
            engine::Debug::LogError(core::Format(
                "[BattleStatisticsManager] The lifetime statistic '{0}' is not a number; left out.", key));
    }
    state().overallBattleStats = std::move(table);
    // The published text is written from the loaded table, so it shows the numbers after clamping
    // and without the skipped members.
    PublishOverall();
}

// Writes a flat object such as {"TotalHits":5,"TotalShoots":12}, which
// SetOverallBattleStatsDictionary can read back. An empty table gives {}.
std::string BattleStatisticsManager::OverallBattleStatsJson() {
    std::string text = "{";
    bool first = true;
    for (const auto& [key, value] : state().overallBattleStats) {
        // The comma goes before each member except the first, so none is left at the end.
        if (!first)
            text += ',';
        first = false;
        // The key goes through the JSON writer for its quotes and escapes, since loaded tables may
        // hold names from outside the fixed list.
        text += core::WriteJson(core::JsonNode(key));
        text += ':';
        text += std::to_string(value);
    }
    text += '}';
    return text;
}

// Looks the key up without creating it. A missing key gives the localized "NoData" text and a
// warning, while a stored 0 is shown as a number.
std::string BattleStatisticsManager::GetOverallBattleStatStringSafely(const std::string& key) {
    const Table& table = state().overallBattleStats;
    auto found = table.find(key);
    if (found == table.end()) {
        engine::Debug::LogWarning(core::Format("Key \"{0}\" not found in OverallBattleStats.", key));
        return Localizer::GetText("NoData");
    }
    return MiscTools::GetCultureSpecificFormatOfNumber(found->second);
}
