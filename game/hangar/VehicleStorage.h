#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/base/ClientState.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/tools/Hook.h"
#include "game/ui/Settings.h"

class HangarVehicleCamParams;
class VehicleInfo;
namespace engine {
class Template;
}

// One vehicle's place on the podium: while active it holds the vehicle's hangar model, loaded from the
// hangar bundle each time it is shown and destroyed each time it is hidden.
class HangarVehicle : public engine::Script {
public:
    static constexpr char COMING_SOON_NAME[] = "Tank_ComingSoon";
    static constexpr char BUNDLE_NAME[] = "vehicleshangar";

    // 0 until the storage sets it; the object then stays empty.
    int32_t Id = 0;
    // Raised when a model has been placed and accepted.
    engine::Event<> OnGeometryLoaded;
    // Raised after each placed model with its camera parameters, null when the model has none.
    engine::Event<HangarVehicleCamParams*> CamParamsLoaded;

    // Draws the vehicle's installed look on its model, just placed below this place.
    static inline core::Hook<void(engine::GameObject& model, int32_t vehicleId)> drawModel{
        "HangarVehicle::drawModel", [](engine::GameObject&, int32_t) {}};

    // Null when the catalogue lacks the vehicle.
    const VehicleInfo* Info() const;
    // The placed model's camera parameters; null without a model or parameters.
    HangarVehicleCamParams* CamParams() const;
    // A load has been asked for and has not answered yet.
    bool IsLoading() const { return loading; }
    // The id before the first "_" of the name (the second piece when the first names the space-ship title).
    static bool TryParseIdFromObjectName(const std::string& name, int32_t& vehicleId);

    void LoadGeometry();
    void UnloadGeometry();

    void OnEnable() override;
    void OnDisable() override;

private:
    // The placed model's materials to the stored graphics level, replacing a swap still running.
    void ChangeModelMaterials();
    void OnQualityLevelChanged(EventInfo_I&) { ChangeModelMaterials(); }
    void OnTemplateLoaded(uint64_t generation, const std::string& assetName,
                          engine::Template* vehicleTemplate);
    // Every end of a load that placed nothing, or the placed model's end: listeners waiting for the model
    // are told in either case.
    void Finished();

    // Each load and each unload starts a new generation; a load that answers in another one is dropped, so
    // a superseded load never places a second model.
    uint64_t loadGeneration = 0;
    bool loading = false;
    std::shared_ptr<Settings::CancellationSource> materialsCts;
};

// The podium: one hidden place per catalogue vehicle, of which only the selected vehicle's is shown.
class VehicleStorage : public engine::Script {
public:
    std::map<int32_t, engine::Ref<HangarVehicle>> hangarVehicles;

    static VehicleStorage* Instance() { return instance; }

    virtual void OnVehicleSelected(EventInfo_I& info);
    virtual void SetupBlankVehicles();

    void Awake() override;
    void OnDestroy() override;

private:
    static constexpr core::InstanceSlot<VehicleStorage> instance{};
    bool registered = false;
};
