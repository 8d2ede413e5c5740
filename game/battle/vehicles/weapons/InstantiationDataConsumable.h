#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/Vector.h"
#include "game/battle/base/InstantiationData.h"

class InstantiationDataConsumableWeapon;
class InstantiationDataSuperWeapon;

// A battle item's spawn record: [OwnerId, ConsumableId, TeamId, InitTime].
class InstantiationDataConsumable : public InstantiationDataBase {
public:
    InstantiationDataConsumable() = default;

    // InitTime is the room service's time now.
    static std::shared_ptr<InstantiationDataConsumable> Create(std::int32_t ownerId,
                                                               std::int32_t consumableId,
                                                               std::int32_t teamId);

    engine::rooms::Array GetObjectArray() const override;
    // Needs OwnerId and ConsumableId; a shorter tail leaves team and time at -1.
    bool Parse(const engine::rooms::Array& rawData) override;
    using InstantiationDataBase::Parse;

    // Null for a record of another class.
    InstantiationDataSuperWeapon* AsSuperWeapon();
    InstantiationDataConsumableWeapon* AsConsumableWeapon();

    std::int32_t OwnerId = 0;
    std::int32_t ConsumableId = 0;
    std::int32_t TeamId = -1;
    double InitTime = -1;

    // The room service's clock in seconds; 0 without a link.
    static double RoomTimeNow();
};

// [OwnerId, ConsumableId, TargetId, AimPointLocalToTarget, TeamId, InitTime]; at least 4 elements.
class InstantiationDataConsumableWeapon : public InstantiationDataConsumable {
public:
    InstantiationDataConsumableWeapon() = default;

    static std::shared_ptr<InstantiationDataConsumableWeapon> Create(std::int32_t ownerId,
                                                                     std::int32_t consumableId,
                                                                     std::int32_t targetId,
                                                                     engine::Vector3 aimPointLocalToTarget,
                                                                     std::int32_t teamId);

    engine::rooms::Array GetObjectArray() const override;
    bool Parse(const engine::rooms::Array& rawData) override;
    using InstantiationDataBase::Parse;

    std::int32_t TargetId = 0;
    engine::Vector3 AimPointLocalToTarget;

protected:
    // The six elements from index 2 on; false when one present is of another type.
    bool ParseWeaponTail(const engine::rooms::Array& rawData);
};

// The same six elements; with only two, target, aim point, team and time keep 0.
class InstantiationDataSuperWeapon : public InstantiationDataConsumableWeapon {
public:
    InstantiationDataSuperWeapon() { TeamId = 0, InitTime = 0; }

    static std::shared_ptr<InstantiationDataSuperWeapon> Create(std::int32_t ownerId,
                                                                std::int32_t consumableId,
                                                                std::int32_t targetId,
                                                                engine::Vector3 aimPointLocalToTarget,
                                                                std::int32_t teamId);

    bool Parse(const engine::rooms::Array& rawData) override;
    using InstantiationDataBase::Parse;
};
