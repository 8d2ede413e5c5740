#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/math/Bounds.h"
#include "engine/math/Vector.h"
#include "engine/rooms/Value.h"

namespace engine {
class Script;
}
namespace Matchmaking {
class IMatchMaker;
}
class VehicleController;
enum class MapId : int32_t;

// What the vehicles, the statistics, the rules and the bots ask of the battle above them: its clock and its
// end, the players' properties, the score and the gold rush, the vehicles' bounds, the matchmaker and a host
// for routines. The battle controller answers while it holds the battle's registry open.
class BattleHost {
public:
    virtual std::int32_t TimeRemaining() const = 0;
    virtual float TimeInBattlePhoton() const = 0;
    // The battle has ended on this client.
    virtual bool Finished() const = 0;
    virtual void ProlongGameForFree(float addTime) = 0;
    virtual void EndBattleForInactivity() = 0;
    virtual void OnPlayerPropertiesChanged(int playerId, const engine::rooms::StringTable& properties) = 0;
    virtual void ScoreInto(VehicleController& vehicle, std::int32_t amount) = 0;
    virtual std::int32_t GoldRushStake() const = 0;
    virtual void PermitGoldRushAward() = 0;
    // The game server answered the battle's start.
    virtual bool BattleOptionsReceived() const = 0;
    // Body bounds of a vehicle template by template name; none when the template is unknown.
    virtual std::optional<engine::Bounds> VehicleBounds(const std::string& prefabName) const = 0;
    // The map being played.
    virtual MapId CurrentMap() const = 0;
    // The game manager's matchmaker; none without one.
    virtual Matchmaking::IMatchMaker* MatchMaker() const = 0;
    // Runs routines that outlive a bot's vehicle.
    virtual engine::Script* RoutineHost() = 0;
    // The map's centre and the world boxes of its warning, playable and respawn areas, from the inside out;
    // none for a box the map lacks (every map of a flying title has the first two).
    virtual engine::Vector3 MapCenterPos() const = 0;
    virtual std::optional<engine::Bounds> OutOfMapWarningBounds() const = 0;
    virtual std::optional<engine::Bounds> OutOfMapBounds() const = 0;
    virtual std::optional<engine::Bounds> OutOfMapRespawnBounds() const = 0;

protected:
    ~BattleHost() = default;
};
