/*
 * Fills the name, level and VIP mark of the shops' info boxes in answer to dispatcher events. A
 * selection event carries an id and redraws the box for it, while news of a module or a crew
 * upgrade redraws it only when it concerns the entry the shop has in view. A redraw takes the
 * entry from the GameData catalogue and the owned level from ProfileInfo. Separately, the
 * wrapper's notifier keeps isActive current and lets the vehicle box move the hangar camera. What
 * Awake subscribes, OnDestroy has to unsubscribe, each calling the base class's version too.
 */
#include "game/hangar/InfoBoxBQ.h"

#include <cctype>
#include <optional>

#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/HelpTools.h"
#include "game/data/CrewInfo.h"
#include "game/data/CrewUpgrades.h"
#include "game/data/GameData.h"
#include "game/data/ModuleType.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/hangar/CrewShop.h"
#include "game/hangar/HangarCameraManagerBQ.h"
#include "game/hangar/VehicleShop.h"
#include "game/ui/Localizer.h"
#include "game/ui/StateNotifiers.h"

ENGINE_REGISTER_COMPONENT(InfoBoxVehBQ, "InfoBoxVehBQ");
ENGINE_REGISTER_COMPONENT(InfoBoxCrewBQ, "InfoBoxCrewBQ");

namespace {

constexpr int EVENT_PRIORITY = 3;

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF, which a plain char can hold.
std::string LowerCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A reference left unset in the configuration is skipped, so a box without a VIP mark still works.
void ShowObject(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get())
        o->SetActive(shown);
}

}  // namespace

void InfoBoxBQ::Fields(engine::FieldVisitor& f) {
    f("wrapper", wrapper);
    f("lblName", lblName);
    f("lblLevel", lblLevel);
    f("strLevel", strLevel);
}

// The handler is virtual, so this one subscription also reaches the vehicle box's override.
// Without a wrapper nothing is subscribed and isActive stays false.
void InfoBoxBQ::Awake() {
    if (StateActiveChangeNotifier* notifier = wrapper.get())
        notifier->OnActiveStateChanged.Add(
            engine::MakeDelegate(this, &InfoBoxBQ::Wrapper_OnActiveStateChanged));
}

// The delegate has to name the same object and method as in Awake for the notifier to find it; a
// delegate left behind would call into a destroyed box.
void InfoBoxBQ::OnDestroy() {
    if (StateActiveChangeNotifier* notifier = wrapper.get())
        notifier->OnActiveStateChanged.Remove(
            engine::MakeDelegate(this, &InfoBoxBQ::Wrapper_OnActiveStateChanged));
}

void InfoBoxBQ::Wrapper_OnActiveStateChanged(bool active) {
    isActive = active;
}

// strLevel is a localization key and the level fills its parameter 0: with the text "Level %%0",
// level 4 reads "Level 4".
void InfoBoxBQ::ShowLevel(int32_t level) {
    if (engine::ui::Label* label = lblLevel.get())
        label->SetText(Localizer::GetText(strLevel, level));
}

void InfoBoxVehBQ::Fields(engine::FieldVisitor& f) {
    InfoBoxBQ::Fields(f);
    f("sprVip", sprVip);
    f("vehicleTypeSprites", vehicleTypeSprites);
    f("useColoringForVehicleTypeIcons", useColoringForVehicleTypeIcons);
    f("colorsForGroups", colorsForGroups);
    f("hangarCameraManagerBQ", hangarCameraManagerBQ);
}

void InfoBoxVehBQ::Awake() {
    InfoBoxBQ::Awake();
    Dispatcher::Subscribe<EventId::VehicleSelected, &InfoBoxVehBQ::OnVehicleSelected>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::ModuleReceived, &InfoBoxVehBQ::OnModuleReceived>(this, EVENT_PRIORITY);
}

void InfoBoxVehBQ::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::VehicleSelected, &InfoBoxVehBQ::OnVehicleSelected>(this);
    Dispatcher::Unsubscribe<EventId::ModuleReceived, &InfoBoxVehBQ::OnModuleReceived>(this);
    InfoBoxBQ::OnDestroy();
}

// The base runs first, so IsActive() is already right when the camera is told. Hiding the box
// sends the camera nothing.
void InfoBoxVehBQ::Wrapper_OnActiveStateChanged(bool active) {
    InfoBoxBQ::Wrapper_OnActiveStateChanged(active);
    if (HangarCameraManagerBQ* camera = hangarCameraManagerBQ.get(); active && camera)
        camera->OnCameraAction(HangarCameraManagerBQ::Events::OnOpenStatPageOfVehShop);
}

void InfoBoxVehBQ::OnVehicleSelected(EventInfo_I& info) {
    UpdateVehInfo(info.int1);
}

// An event whose first value is missing or not an integer is ignored; the emptiness test has to
// come first, since info[0] needs an element. Without a shop or a selection there is nothing to
// compare with, and the box stays as it is.
void InfoBoxVehBQ::OnModuleReceived(EventInfo_U& info) {
    if (info.objects.empty() || !info[0].IsInt())
        return;
    const VehicleShop* shop = VehicleShop::Instance();
    const IShopItemData* selected = shop ? shop->SelectedItemData() : nullptr;
    if (selected && selected->Id() == info[0].AsInt())
        UpdateVehInfo(selected->Id());
}

// The lookup comes before any label is touched, so an unknown id cannot leave the box half
// redrawn.
void InfoBoxVehBQ::UpdateVehInfo(int32_t vehicleId) {
    const auto entry = GameData::vehicleInfos->find(vehicleId);
    if (entry == GameData::vehicleInfos->end())
        return;
    const VehicleInfo& vehicle = entry->second;
    if (engine::ui::Label* label = lblName.get())
        label->SetText(vehicle.vehicleName);
    // A vehicle with no upgrades entry, or with a null one, counts as having its cannon at level
    // 0.
    const auto owned = ProfileInfo::vehicleUpgrades->find(vehicleId);
    const int32_t cannon = owned != ProfileInfo::vehicleUpgrades->end() && owned->second
                               ? owned->second->GetModuleLevel(ModuleType::Cannon)
                               : 0;
    // Stored levels start at 0 and shown ones at 1: a cannon at 3 shows 4, and a vehicle not owned
    // shows 1.
    ShowLevel(cannon + 1);
    // The sprite name comes from the enumerator's name, so Heavy gives "vehicleTypeIcon_heavy";
    // renaming an enumerator means renaming its icon too.
    HelpTools::SetSpriteToAllSpritesInCollection(
        vehicleTypeSprites,
        core::Format("vehicleTypeIcon_{0}", LowerCase(engine::EnumName(vehicle.tankType))));
    const int32_t group = vehicle.vehicleGroup;
    // Groups count from 1 and positions from 0. With three colours, group 3 takes position 2,
    // while groups 0 and 5 fall outside and leave the icons' colour unchanged.
    if (useColoringForVehicleTypeIcons && group >= 1 && static_cast<size_t>(group) <= colorsForGroups.size())
        HelpTools::SetColorToAllSpritesInCollection(vehicleTypeSprites, colorsForGroups[group - 1]);
    ShowObject(sprVip, vehicle.IsForVip());
}

void InfoBoxCrewBQ::Fields(engine::FieldVisitor& f) {
    InfoBoxBQ::Fields(f);
    f("sprVip", sprVip);
}

void InfoBoxCrewBQ::Awake() {
    InfoBoxBQ::Awake();
    Dispatcher::Subscribe<EventId::CrewSelected, &InfoBoxCrewBQ::OnCrewSelected>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::CrewUpgraded, &InfoBoxCrewBQ::OnCrewUpgraded>(this, EVENT_PRIORITY);
}

void InfoBoxCrewBQ::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::CrewSelected, &InfoBoxCrewBQ::OnCrewSelected>(this);
    Dispatcher::Unsubscribe<EventId::CrewUpgraded, &InfoBoxCrewBQ::OnCrewUpgraded>(this);
    InfoBoxBQ::OnDestroy();
}

// The shop's existence is checked before CrewInViewId is consulted. Unlike the vehicle box, this
// one compares with the crew in view.
void InfoBoxCrewBQ::OnCrewUpgraded(EventInfo_U& info) {
    if (info.objects.empty() || !info[0].IsInt())
        return;
    const int32_t crewId = static_cast<int32_t>(info[0].AsInt());
    if (CrewShop::Instance() && crewId == CrewShop::CrewInViewId())
        UpdateCrewInfo(crewId);
}

void InfoBoxCrewBQ::OnCrewSelected(EventInfo_I& info) {
    UpdateCrewInfo(info.int1);
}

// The catalogue itself may be absent, which is treated like a crew it does not list: the box keeps
// its contents.
void InfoBoxCrewBQ::UpdateCrewInfo(int32_t crewId) {
    if (!GameData::crewInfos)
        return;
    const auto entry = GameData::crewInfos->find(crewId);
    if (entry == GameData::crewInfos->end())
        return;
    const CrewInfo& crew = entry->second;
    if (engine::ui::Label* label = lblName.get())
        label->SetText(crew.crewName);
    // A crew not owned shows level 1. An owned crew's level is shown as stored, without the step
    // of one that the vehicle's cannon level gets.
    int32_t level = 1;
    if (ProfileInfo::crewUpgrades)
        if (const auto owned = ProfileInfo::crewUpgrades->find(crewId);
            owned != ProfileInfo::crewUpgrades->end())
            level = owned->second.Level();
    ShowLevel(level);
    ShowObject(sprVip, crew.IsForVip());
}
