/*
 * Keeps a battle's shared materials in a name-keyed map and offers both the single add and lookup
 * calls and the coroutines that apply them to a whole vehicle. A material has to be added before
 * it is looked up, because adding gives it the name it is found by. Awake makes the pool the
 * current instance and clears the stop flag; OnDestroy undoes both.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/base/Object.h"
#include "engine/object/InstanceSlot.h"
#include "engine/object/Script.h"
#include "engine/render/fwd.h"
#include "engine/routine/Routine.h"
#include "game/core/bus/EventInfo.h"
#include "game/effects/MaterialsContainer.h"

class VehicleController;

// Makes the battle's vehicles of one kind (and, for painted parts, one camouflage) draw with one set of
// material instances, so that they batch; announces when a vehicle's materials are final (151).
class MaterialPool : public engine::Script {
public:
    struct State {
        bool isNeedToStopCollectVehicleMaterials = false;
    };
    using Renderers = std::vector<engine::Ref<engine::MeshRenderer>>;

    // Used as a divisor, so it must not be zero. It counts materials, not renderers or vehicles.
    static constexpr int MATERIALS_PER_FRAME = 20;
    // Serves both as a part of the keys and as the mark by which Enter recognises a name it must
    // not change.
    static constexpr std::string_view SHARED_SUFFIX = "(shared)";
    static constexpr std::string_view IGNORE_MATERIAL_TAG = MaterialsContainer::IGNORE_MATERIAL_TAG;
    static constexpr std::string_view CAMOUFLAGE_PROPERTY = "_MaskTex";
    static constexpr int EVENT_PRIORITY = 3;

    MaterialPool();
    ~MaterialPool() override;

    // Null once the pool has been destroyed.
    static MaterialPool* Instance() { return instance; }
    static bool IsNeedToStopCollectVehicleMaterials() { return isNeedToStopCollectVehicleMaterials; }

    static std::string FormatMaterialName(std::string_view name);
    static std::string FormatMaterialNameUnique(std::string_view name, std::string_view id);
    static std::string FormatMaterialIdWithCamo(int vehicleId, int camoId);
    static std::string FormatMaterialId(int vehicleId);
    static bool CheckMaterialIsForCamouflage(const engine::Material& material);

    void Add(engine::Material* material);
    void AddUnique(engine::Material* material, std::string_view id);
    // The result is borrowed: either the pool's instance or the very material passed in.
    engine::Material* Get(engine::Material* material) const;
    engine::Material* GetUnique(engine::Material* material, std::string_view id) const;
    // Entries are not removed during the pool's life, so this number only grows.
    size_t Count() const { return materials.size(); }

    void BattleVehicleMaterialsPoolingAsync(VehicleController& vehicle);
    engine::Routine CollectVehicleMaterials(Renderers renderers, engine::Ref<VehicleController> vehicle);
    engine::Routine ReplaceVehicleMaterials(Renderers renderers);

    void Awake() override;
    void OnDestroy() override;

private:
    void Enter(engine::Material* material, const std::string& key, bool instancing);
    engine::Routine Pooling(engine::Ref<VehicleController> vehicle);
    void OnCamouflageDrawn(EventInfo_II& info);
    void OnMaterialsChanged(EventInfo_I& info);

    static constexpr engine::InstanceSlot<MaterialPool> instance{};
    // A constant cannot hold a changing value itself; it points at the field in State, and
    // assignments in Awake and OnDestroy go through it.
    static constexpr auto isNeedToStopCollectVehicleMaterials =
        engine::LiveField{&State::isNeedToStopCollectVehicleMaterials};

    // The pool owns the shared instances: they outlive the vehicle whose copies they were made from.
    std::map<std::string, std::unique_ptr<engine::Material>> materials;
};
