#include "game/bank/HangarInventoryItems.h"

#include <cstdint>

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/time/Clock.h"
#include "game/data/CrewInfo.h"
#include "game/data/ProfileInfo.h"
#include "game/data/PurchasedPattern.h"
#include "game/data/VehicleInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/ui/GUIPager.h"

ENGINE_REGISTER_COMPONENT(TankInventoryItem, "TankInventoryItem");
ENGINE_REGISTER_COMPONENT(CrewInventoryItem, "CrewInventoryItem");

namespace {

void Show(engine::Component* element, bool shown) {
    if (element)
        element->gameObject()->SetActive(shown);
}

// Picture, VIP mark and name of a shop entry; all three hidden without one.
template <class Info>
void ShowEntry(const Info* info, engine::ui::Sprite* image, engine::ui::Sprite* vipIcon,
               engine::ui::Label* text, const std::string& name) {
    Show(image, info != nullptr);
    Show(vipIcon, info && info->IsForVip());
    Show(text, info != nullptr);
    if (!info)
        return;
    if (image)
        image->SetSprite(info->HangarShopItemSprite());
    if (text)
        text->SetText(name);
}

}  // namespace

void TankInventoryItem::UpdateElements() {
    const VehicleInfo* vehicle = ProfileInfo::InstalledVehicleInfo();
    ShowEntry(vehicle, image.get(), vipIcon.get(), text.get(),
              vehicle ? vehicle->vehicleName : std::string());
    if (vehicle)
        UpdateDecalTime();
}

void TankInventoryItem::UpdateDecalTime() {
    engine::ui::Label* label = time.get();
    if (!label)
        return;
    const VehicleUpgrades* upgrades = ProfileInfo::InstalledVehicleUpgrades();
    if (!upgrades || !upgrades->OwnedDecals().contains(upgrades->DecalId())) {
        label->SetText(defaultZeroTimeStr);
        return;
    }
    const float left = upgrades->OwnedDecals().at(upgrades->DecalId()).RemainingTimeInSecondsFloat();
    label->SetText(Clock::GetTimerString(static_cast<int64_t>(left), false));
}

void TankInventoryItem::OnTimerTick(EventInfo_SimpleEvent&) {
    if (ProfileInfo::InstalledVehicleInfo())
        UpdateDecalTime();
}

void TankInventoryItem::OnClick(engine::GameObject*) {
    GUIPager::SetActivePage("VehicleShopWindow", true, -1);
}

void TankInventoryItem::Awake() {
    UpdateElements();
    if (uiItem)
        uiItem->clicked() += engine::MakeDelegate(this, &TankInventoryItem::OnClick);
}

void TankInventoryItem::OnEnable() {
    Show(image.get(), false);
    Show(vipIcon.get(), false);
    Show(text.get(), false);
    UpdateElements();
    if (!ticking) {
        ticking = true;
        Dispatcher::Subscribe<EventId::TimerTick, &TankInventoryItem::OnTimerTick>(this, 3);
    }
}

void TankInventoryItem::OnDisable() {
    if (ticking) {
        ticking = false;
        Dispatcher::Unsubscribe<EventId::TimerTick, &TankInventoryItem::OnTimerTick>(this);
    }
}

void TankInventoryItem::OnDestroy() {
    OnDisable();
    if (uiItem)
        uiItem->clicked() -= engine::MakeDelegate(this, &TankInventoryItem::OnClick);
}

void TankInventoryItem::Fields(engine::FieldVisitor& f) {
    f("uiItem", uiItem);
    f("image", image);
    f("vipIcon", vipIcon);
    f("text", text);
    f("timerIcon", timerIcon);
    f("time", time);
    f("defaultZeroTimeStr", defaultZeroTimeStr);
}

void CrewInventoryItem::UpdateElements() {
    const CrewInfo* crew = ProfileInfo::InstalledCrewInfo();
    ShowEntry(crew, image.get(), vipIcon.get(), text.get(), crew ? crew->crewName : std::string());
}

void CrewInventoryItem::OnClick(engine::GameObject*) {
    GUIPager::SetActivePage("CrewShopPage", true, -1);
}

void CrewInventoryItem::Awake() {
    UpdateElements();
    if (uiItem)
        uiItem->clicked() += engine::MakeDelegate(this, &CrewInventoryItem::OnClick);
}

void CrewInventoryItem::OnEnable() {
    Show(image.get(), false);
    Show(vipIcon.get(), false);
    Show(text.get(), false);
    UpdateElements();
}

void CrewInventoryItem::OnDestroy() {
    if (uiItem)
        uiItem->clicked() -= engine::MakeDelegate(this, &CrewInventoryItem::OnClick);
}

void CrewInventoryItem::Fields(engine::FieldVisitor& f) {
    f("uiItem", uiItem);
    f("image", image);
    f("vipIcon", vipIcon);
    f("text", text);
}
