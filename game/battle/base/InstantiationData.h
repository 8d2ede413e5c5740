#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <memory>

#include "engine/base/EnumNames.h"
#include "engine/rooms/Value.h"
#include "game/battle/base/TankData.h"

// A spawn payload that travels with a networked object's creation as an ordered list of values.
class InstantiationDataBase {
public:
    virtual ~InstantiationDataBase() = default;

    virtual engine::rooms::Array GetObjectArray() const = 0;
    // False when an element is missing or of another type; the record is then not to be used.
    virtual bool Parse(const engine::rooms::Array& rawData) = 0;

    // A new record of type T filled from the list; none when the list does not fit T.
    template <std::derived_from<InstantiationDataBase> T>
    requires std::default_initializable<T>
    static std::shared_ptr<T> Parse(const engine::rooms::Array& rawData) {
        auto record = std::make_shared<T>();
        if (!static_cast<InstantiationDataBase&>(*record).Parse(rawData))
            return nullptr;
        return record;
    }
};

class InstantiationDataBot;

// A player's vehicle: [record (custom type 84), super weapon id, vehicle id].
class InstantiationDataPlayer : public InstantiationDataBase {
public:
    InstantiationDataPlayer() = default;

    static std::shared_ptr<InstantiationDataPlayer> Create(std::shared_ptr<TankData> vehicleData,
                                                           std::int32_t superWeaponId,
                                                           std::int32_t vehicleId);

    engine::rooms::Array GetObjectArray() const override;
    bool Parse(const engine::rooms::Array& rawData) override;
    using InstantiationDataBase::Parse;

    bool HasSuperWeapon() const { return SuperWeaponId() > 0; }
    // This record as a bot's; none when it is a player's.
    InstantiationDataBot* AsBot();

    std::int32_t VehicleId() const { return vehicleId_; }
    // Shared with the vehicle and the battle's registry, so a change through one is seen by all.
    const std::shared_ptr<TankData>& VehicleData() const { return vehicleData_; }
    std::int32_t SuperWeaponId() const { return superWeaponId_; }

protected:
    static engine::rooms::Value RecordValue(const std::shared_ptr<TankData>& data);
    static std::shared_ptr<TankData> ReadRecord(const engine::rooms::Value& value);

    std::int32_t vehicleId_ = 0;
    std::shared_ptr<TankData> vehicleData_;
    std::int32_t superWeaponId_ = 0;
};

enum class BotBehaviours : std::int32_t { Target = 0, Fighter = 1, Agressor = 2, Tutorial = 3 };
constexpr auto EnumNameTable(BotBehaviours) {
    using enum BotBehaviours;
    return std::to_array<engine::EnumEntry<BotBehaviours>>(
        {{Target, "Target"}, {Fighter, "Fighter"}, {Agressor, "Agressor"}, {Tutorial, "Tutorial"}});
}

// A bot's vehicle: [record (custom type 84), behaviour, kick time, super weapon id, vehicle id].
class InstantiationDataBot : public InstantiationDataPlayer {
public:
    InstantiationDataBot() = default;

    static std::shared_ptr<InstantiationDataBot> Create(std::shared_ptr<TankData> vehicleData,
                                                        BotBehaviours behaviour, double kickTime,
                                                        std::int32_t superWeaponId, std::int32_t vehicleId);

    engine::rooms::Array GetObjectArray() const override;
    bool Parse(const engine::rooms::Array& rawData) override;
    using InstantiationDataBase::Parse;

    BotBehaviours BotBehaviour() const { return behaviour_; }
    double KickBotAt() const { return kickTime_; }

private:
    BotBehaviours behaviour_ = BotBehaviours::Target;
    double kickTime_ = 0;
};
