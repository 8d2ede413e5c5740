#pragma once

#include <cstdint>
#include <memory>

#include "engine/object/fwd.h"
#include "game/ui/Settings.h"

class HangarCrew;
class VehicleController;

// What the podium and the battle ask of a model's look drawers, through their hooks.
namespace ModelLook {

// A podium model just placed: the look the profile has installed on the vehicle, when it owns it.
void DrawHangarModel(engine::GameObject& model, int32_t vehicleId);
// A crew model just placed in its holder: in the animal title, whose crew stands on the vehicle model, the
// decorations the profile has installed on the crew, when it owns it.
void DrawHangarCrew(HangarCrew& holder);
// Gives the battle model's body kit its vehicle id; false without a body kit.
bool SetBattleVehicleId(engine::GameObject& vehicle, int32_t vehicleId);
// The special objects of the vehicle type, from their bundle (ship 1 carries a signal lamp).
std::shared_ptr<Settings::MaterialsTask> SpecialObjectsLoading(engine::GameObject& vehicle);
// Hides or shows the vehicle's special objects; nothing without a body kit.
void SetSpecialObjectsActive(engine::GameObject& vehicle, bool active);
// False without a body kit.
bool ShowShield(VehicleController& vehicle, bool active, float duration);

}  // namespace ModelLook
