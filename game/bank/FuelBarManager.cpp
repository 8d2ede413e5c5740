#include "game/bank/FuelBarManager.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/TiledSprite.h"
#include "game/bank/Bank.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/GUIPager.h"

ENGINE_REGISTER_COMPONENT(FuelBarManager, "FuelBarManager");

namespace {

constexpr int EVENT_PRIORITY = 3;

bool IsVipTabOnScreen() {
    const Bank* bank = Bank::Instance();
    return bank && GUIPager::ActivePageName() == Bank::PAGE_NAME && bank->CurrentTab() == Bank::Tab::Vip;
}

}  // namespace

void FuelBarManager::Fields(engine::FieldVisitor& f) {
    f("commonFuelCan", commonFuelCan);
    f("vipFuelCan", vipFuelCan);
    f("emptyFuelCan", emptyFuelCan);
    f("fuelCanHeight", fuelCanHeight);
    f("fuelCanWidth", fuelCanWidth);
    f("vipFuelCanEnabledColor", vipFuelCanEnabledColor);
    f("vipFuelCanDisabledColor", vipFuelCanDisabledColor);
}

void FuelBarManager::Awake() {
    if (!commonFuelCan || !vipFuelCan || !emptyFuelCan) {
        engine::Debug::LogError("Some of fuel cans was not set");
        return;
    }
    commonFuelCanSprite = commonFuelCan->GetComponent<engine::ui::TiledSprite>();
    vipFuelCanSprite = vipFuelCan->GetComponent<engine::ui::TiledSprite>();
    emptyFuelCanSprite = emptyFuelCan->GetComponent<engine::ui::TiledSprite>();
    Dispatcher::Subscribe<EventId::FuelUpdated, &FuelBarManager::OnFuelChanged>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::MaxFuelUpdated, &FuelBarManager::OnFuelChanged>(this, EVENT_PRIORITY);
    subscribed = true;
}

void FuelBarManager::OnEnable() {
    UpdateFuelCans();
}

void FuelBarManager::OnDestroy() {
    if (!subscribed)
        return;
    Dispatcher::Unsubscribe<EventId::FuelUpdated, &FuelBarManager::OnFuelChanged>(this);
    Dispatcher::Unsubscribe<EventId::MaxFuelUpdated, &FuelBarManager::OnFuelChanged>(this);
}

void FuelBarManager::OnFuelChanged(EventInfo_I&) {
    UpdateFuelCans();
}

std::vector<engine::ui::Sprite*> FuelBarManager::GetFuelBonusBars() {
    return {vipFuelCanSprite.get()};
}

void FuelBarManager::SetCans(engine::ui::TiledSprite* sprite, int count) const {
    if (!sprite)
        return;
    const engine::Vector3 scale = sprite->scale();
    const float xScale = scale.x != 0 ? scale.x : 1.0F;
    const float yScale = scale.y != 0 ? scale.y : 1.0F;
    sprite->SetDimensions(engine::Vector2(GetNewXSize(count) / xScale, fuelCanHeight / yScale));
    sprite->gameObject()->SetActive(count > 0);
}

void FuelBarManager::UpdateFuelCans() {
    if (!gameObject() || !gameObject()->activeInHierarchy())
        return;
    try {
        const int whole = static_cast<int>(std::trunc(ProfileInfo::Fuel()));
        engine::ui::TiledSprite* vip = vipFuelCanSprite.get();
        if (ProfileInfo::IsPlayerVIP() ||
            ProfileInfo::vehicleUpgrades->contains(GameData::EXTRA_FUEL_VEHICLE_ID)) {
            SetCans(vip, std::clamp(whole - GameData::STANDART_FUEL_CAN_AMOUNT, 0,
                                    GameData::EXTRA_FUEL_CAN_AMOUNT));
            if (vip)
                vip->SetAlpha(1.0F);
        } else if (!IsVipTabOnScreen()) {
            SetCans(vip, GameData::EXTRA_FUEL_CAN_AMOUNT);
            if (vip)
                vip->SetAlpha(vipFuelCanDisabledColor.a);
        }
        SetCans(commonFuelCanSprite.get(), std::clamp(whole, 0, GameData::STANDART_FUEL_CAN_AMOUNT));
        SetCans(emptyFuelCanSprite.get(), ProfileInfo::MaxFuel());
    } catch (const std::exception&) {
        engine::Debug::LogError("Error while updating fuel cans!");
    }
}
