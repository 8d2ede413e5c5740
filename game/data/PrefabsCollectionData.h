#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/DataAsset.h"
#include "game/core/bus/VehicleEffect.h"

namespace engine {
class FieldVisitor;
}

namespace Halvo {
// Vehicle slots as flags: Vehicle_NN is 2 to the power NN.
enum class ObjectEnum : int32_t {
    Unknown = 1,
    Vehicle_01 = 2,
    Vehicle_02 = 4,
    Vehicle_03 = 8,
    Vehicle_04 = 16,
    Vehicle_05 = 32,
    Vehicle_06 = 64,
    Vehicle_07 = 128,
    Vehicle_08 = 256,
    Vehicle_09 = 512,
    Vehicle_10 = 1024,
    Vehicle_11 = 2048,
    Vehicle_12 = 4096,
    Vehicle_13 = 8192,
    Vehicle_14 = 16384,
    Vehicle_15 = 32768,
    Vehicle_16 = 65536,
    Vehicle_17 = 131072,
    Vehicle_18 = 262144,
    Vehicle_19 = 524288,
    Vehicle_20 = 1048576,
    Vehicle_21 = 2097152,
    Vehicle_22 = 4194304,
    Vehicle_23 = 8388608,
    Vehicle_24 = 16777216,
    Vehicle_25 = 33554432,
};
}  // namespace Halvo

// The effect templates' keys, stored in the data assets as their numbers.
enum class PrefabsCollectionEnum : int32_t {
    None = -1,
    Shot = 0,
    Hit = 1,
    Explosion = 2,
    ShotSmokeWave = 20,
    ImmortalityEffect = 50,
    WaterEffectSplash = 1110,
    WaterEffectTrail = 1111,
    WaterExplosion = 1120,
    DustEffect1Day = 1300,
    DustEffect1Night = 1301,
    DustEffect2Day = 1302,
    DustEffect2Night = 1303,
    DustEffect3Day = 1304,
    DustEffect3Night = 1305,
    DustEffectTutor = 1320,
    EffectParameterArmor = 5500,
    EffectParameterMaxArmor = 5501,
    EffectParameterAttack = 5502,
    EffectParameterSpeed = 5503,
    EffectParameterRoF = 5504,
    EffectParameterRegeneration = 5505,
    EffectParameterRocketAttack = 5506,
    EffectParameterFlareRoF = 5507,
    EffectParameterTakenDamageRatio = 5508,
    EffectParameterShield = 5509,
    ForEditor1 = 8001,
    ForEditor2 = 8002,
};

struct PrefabsCollectionSubItem {
    PrefabsCollectionEnum prefabType{};
    engine::Ref<engine::Template> prefabValue;

    PrefabsCollectionEnum PrefabType() const { return prefabType; }
    engine::Template* PrefabValue() const { return prefabValue.get(); }
    void Fields(engine::FieldVisitor& f);
};

// The effect templates of the vehicle slots its flags name.
struct PrefabsCollectionItem {
    std::string label = "Default";
    Halvo::ObjectEnum objectType{};
    std::vector<PrefabsCollectionSubItem> prefabsArray;

    Halvo::ObjectEnum ObjectType() const { return objectType; }
    const std::vector<PrefabsCollectionSubItem>& PrefabsArray() const { return prefabsArray; }
    // The template of the first entry of this list with the key; null when there is none.
    engine::Template* Item(PrefabsCollectionEnum key) const;
    void Fields(engine::FieldVisitor& f);
};

// Effect templates authored as a data asset: a default list and lists per vehicle slot. Lookups never log;
// a missing key gives null.
class PrefabsCollectionData : public engine::DataAsset {
public:
    using engine::DataAsset::DataAsset;

    std::vector<PrefabsCollectionSubItem> defaultArray;
    std::vector<PrefabsCollectionItem> collection;

    // From the default list.
    engine::Template* Item(PrefabsCollectionEnum key) const;
    // The effect of a vehicle parameter: Armor 1 to Shield 10; null for every other value.
    engine::Template* Item(VehicleEffect::ParameterType parameter) const;
    // From the first slot list whose flags meet `objectType`, else from the default list. A slot list
    // that lacks the key gives null: the default list is not consulted then.
    engine::Template* Item(Halvo::ObjectEnum objectType, PrefabsCollectionEnum key) const;

    static bool Has(const PrefabsCollectionData* data, PrefabsCollectionEnum key);
    static bool Has(const PrefabsCollectionData* data, Halvo::ObjectEnum objectType,
                    PrefabsCollectionEnum key);

    void Fields(engine::FieldVisitor& f) override;
};
