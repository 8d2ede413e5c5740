#pragma once

#include <cstdint>
#include <optional>

#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "game/battle/vehicles/weapons/GunShellInfo.h"
#include "game/data/RepeatedShotFilter.h"

class EventInfo_U;

// Batches the hits that this client's shells decide and sends them a few times a second as ShellHit, one
// message per attacker, victim and shell kind, to the victim's client (the master for a bot victim).
// One per battle scene; the batch goes with it.
class ShellHitDispatcher : public engine::Script {
public:
    // This client's batch and dispatcher.
    struct State;

    struct ShellHitInfo {
        std::int32_t Damage = 0;
        std::int32_t Hits = 0;
        // In the victim's local frame.
        engine::Vector3 LastHitPosition;
        // -1 for shells that carry no shot id.
        std::int32_t Id = -1;
    };

    // The ShellHit payload as its receiver reads it.
    struct ShellHit {
        std::int32_t victimId = 0;
        std::int32_t damage = 0;
        std::int32_t attackerId = 0;
        GunShellInfo::ShellType shellType = GunShellInfo::ShellType::Usual;
        std::int32_t hits = 0;
        engine::Vector3 position;
        std::int32_t shotId = -1;
    };
    static constexpr std::size_t SHELL_HIT_ITEMS = 7;

    static void AccumulateDamage(std::int32_t victimId, std::int32_t attackerId, std::int32_t damage,
                                 engine::Vector3 position, GunShellInfo::ShellType shellType,
                                 std::int32_t shotId);
    // What is batched for one attacker, victim and kind; null when nothing.
    static const ShellHitInfo* Batched(std::int32_t attackerId, std::int32_t victimId,
                                       GunShellInfo::ShellType shellType);
    void SyncShellHits();
    // True when the hits must not be sent: their salvo was credited to another victim.
    bool CorrectHits(std::int32_t attackerId, std::int32_t victimId, std::int32_t shotId);

    static EventInfo_U ToPayload(const ShellHit& hit);
    // The items of a hit record of six or seven items (TankTakesDamage shares ShellHit's), the shot id -1
    // in one of six; none for another count or an item of another type.
    static std::optional<ShellHit> DecodeHit(const EventInfo_U& payload);
    // Whether room sender `senderId` runs the attacker: the attacker itself, or the master for a bot.
    static bool RunsAttacker(int senderId, std::int32_t attackerId);
    // The receiving side's reading of a ShellHit from room sender `senderId` (0 or the local actor for this
    // client's own send): none, with a warning, unless it has seven items of their types, a damage and a
    // hit count not below 0, and comes from the client that runs the attacker (the attacker itself, or the
    // master for a bot).
    static std::optional<ShellHit> ReadShellHit(const EventInfo_U& payload, int senderId);

    static ShellHitDispatcher* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Flush(float interval);

    bool isPrimary = false;
    RepeatedShotFilter lastShotId;
};
