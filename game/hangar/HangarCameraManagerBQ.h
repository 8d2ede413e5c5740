#pragma once

#include <cstdint>
#include <string>

#include "engine/base/EnumNames.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"

class EventInfo_I;
class HangarCameraControllerBQ;

// The animal title's hangar camera as the shop pages ask for it: each page looks at the podium from its own
// point, and the main menu (or any page without a point) brings the camera back to where the scene put it.
class HangarCameraManagerBQ : public engine::Script {
public:
    enum class Events : int32_t {
        OnEntryCrewShop = 0,
        OnOpenStatPageOfVehShop = 1,
        OnOpenCamoPageOfVehShop = 2,
        OnOpenFlagPageOfVehShop = 3,
        OnBackToMainMenu = 4,
    };

    // Set by the controller when it starts.
    engine::Ref<HangarCameraControllerBQ> hangarCameraControllerBQ;

    void OnCameraAction(Events action);
    void SendCameraController(HangarCameraControllerBQ* controller);
    Events LastAction() const { return lastEvent; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnCrewSelected(EventInfo_I& info);
    void OnPageChange(std::string previous, std::string next);

    Events lastEvent = Events::OnBackToMainMenu;
    bool subscribedToPages = false;
};

constexpr auto EnumNameTable(HangarCameraManagerBQ::Events) {
    using enum HangarCameraManagerBQ::Events;
    return std::to_array<engine::EnumEntry<HangarCameraManagerBQ::Events>>({
        {OnEntryCrewShop, "OnEntryCrewShop"},
        {OnOpenStatPageOfVehShop, "OnOpenStatPageOfVehShop"},
        {OnOpenCamoPageOfVehShop, "OnOpenCamoPageOfVehShop"},
        {OnOpenFlagPageOfVehShop, "OnOpenFlagPageOfVehShop"},
        {OnBackToMainMenu, "OnBackToMainMenu"},
    });
}
