#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/ui/fwd.h"

class HangarCameraManagerBQ;

// The animal title's small info box of a shop: the selected entry's name and level line, following the
// showing and hiding of its wrapper.
class InfoBoxBQ : public engine::Script {
public:
    engine::Ref<StateActiveChangeNotifier> wrapper;
    engine::Ref<engine::ui::Label> lblName;
    engine::Ref<engine::ui::Label> lblLevel;
    // Takes the level as parameter 0.
    std::string strLevel = "ModuleLevel_1";

    bool IsActive() const { return isActive; }

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    virtual void Wrapper_OnActiveStateChanged(bool active);
    void ShowLevel(int32_t level);

    bool isActive = false;
};

// The box of the animal title's vehicle shop: name, level by the owned cannon, VIP mark and the type icon,
// tinted by the vehicle's group.
class InfoBoxVehBQ : public InfoBoxBQ {
public:
    engine::Ref<engine::GameObject> sprVip;
    std::vector<engine::Ref<engine::ui::Sprite>> vehicleTypeSprites;
    bool useColoringForVehicleTypeIcons = false;
    // Group 1 at position 0, group 2 at position 1, and so on.
    std::vector<engine::Color> colorsForGroups;
    engine::Ref<HangarCameraManagerBQ> hangarCameraManagerBQ;

    // A vehicle the catalogue lacks leaves the box as it is.
    void UpdateVehInfo(int32_t vehicleId);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    // Shown, it turns the hangar camera to the vehicle's statistics view.
    void Wrapper_OnActiveStateChanged(bool active) override;

private:
    void OnVehicleSelected(EventInfo_I& info);
    // A module delivered for the vehicle the shop has selected changes its level line.
    void OnModuleReceived(EventInfo_U& info);
};

// The box of the animal title's crew shop: name, owned level and VIP mark.
class InfoBoxCrewBQ : public InfoBoxBQ {
public:
    engine::Ref<engine::GameObject> sprVip;

    // A crew the catalogue lacks leaves the box as it is.
    void UpdateCrewInfo(int32_t crewId);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnCrewSelected(EventInfo_I& info);
    // An upgrade of the crew the crew shop shows changes its level line.
    void OnCrewUpgraded(EventInfo_U& info);
};
