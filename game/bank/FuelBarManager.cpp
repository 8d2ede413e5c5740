/*
 * Draws the player's fuel in three styles: tiled sprites stretched to a count of cans, a row of
 * separate cans, and marks turned around a centre. The base Awake subscribes to the fuel and
 * capacity events, and both events and OnEnable lead to the virtual UpdateFuelCans, so a subclass
 * replaces the drawing and keeps the wiring. The subclasses clone their slots from the empty can
 * before they call the base Awake. Fuel is cut to whole units, and a hidden bar is not redrawn
 * until it is enabled again.
 */
#include "game/bank/FuelBarManager.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TiledSprite.h"
#include "game/bank/Bank.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/GUIPager.h"

ENGINE_REGISTER_COMPONENT(FuelBarManager, "FuelBarManager");
ENGINE_REGISTER_COMPONENT(FuelBarManagerOL, "FuelBarManagerOL");
ENGINE_REGISTER_COMPONENT(FuelBarManagerSL, "FuelBarManagerSL");

namespace {

constexpr int EVENT_PRIORITY = 3;
constexpr int SLOTS = GameData::STANDART_FUEL_CAN_AMOUNT + GameData::EXTRA_FUEL_CAN_AMOUNT;

// Without a bank the answer is no. UpdateFuelCans asks this because the Vip tab blinks the VIP
// sprite itself.
bool IsVipTabOnScreen() {
    const Bank* bank = Bank::Instance();
    return bank && GUIPager::ActivePageName() == Bank::PAGE_NAME && bank->CurrentTab() == Bank::Tab::Vip;
}

}  // namespace

// The sprites and the subscribed flag are not listed, since Awake fills them.
void FuelBarManager::Fields(engine::FieldVisitor& f) {
    f("commonFuelCan", commonFuelCan);
    f("vipFuelCan", vipFuelCan);
    f("emptyFuelCan", emptyFuelCan);
    f("fuelCanHeight", fuelCanHeight);
    f("fuelCanWidth", fuelCanWidth);
    f("vipFuelCanEnabledColor", vipFuelCanEnabledColor);
    f("vipFuelCanDisabledColor", vipFuelCanDisabledColor);
}

// All three cans are required, also for the subclasses that draw only copies of the empty one. If
// one is not set, there is no subscription and the sprites stay null, so only OnEnable still
// redraws.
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

// Catches up on the fuel events that UpdateFuelCans ignored while the bar was hidden.
void FuelBarManager::OnEnable() {
    UpdateFuelCans();
}

void FuelBarManager::OnDestroy() {
    // Awake may have returned before subscribing, and then there is nothing to undo.
    if (!subscribed)
        return;
    Dispatcher::Unsubscribe<EventId::FuelUpdated, &FuelBarManager::OnFuelChanged>(this);
    Dispatcher::Unsubscribe<EventId::MaxFuelUpdated, &FuelBarManager::OnFuelChanged>(this);
}

// Serves both events and ignores their value; the redraw reads the current fuel from ProfileInfo.
void FuelBarManager::OnFuelChanged(EventInfo_I&) {
    UpdateFuelCans();
}

// One tiled sprite stands for both VIP cans, so the list has a single entry, which is null if
// Awake stopped early.
std::vector<engine::ui::Sprite*> FuelBarManager::GetFuelBonusBars() {
    return {vipFuelCanSprite.get()};
}

void FuelBarManager::SetCans(engine::ui::TiledSprite* sprite, int count) const {
    if (!sprite)
        return;
    // The size is divided by the object's scale so that the drawn width stays at count times can
    // width: 3 cans of 30 at scale 0.5 get a size of 180 and appear 90 wide. A scale of 0 counts
    // as 1 to avoid dividing by zero.
    const engine::Vector3 scale = sprite->scale();
    const float xScale = scale.x != 0 ? scale.x : 1.0F;
    const float yScale = scale.y != 0 ? scale.y : 1.0F;
    sprite->SetDimensions(engine::Vector2(GetNewXSize(count) / xScale, fuelCanHeight / yScale));
    sprite->gameObject()->SetActive(count > 0);
}

bool FuelBarManager::Shown() const {
    return gameObject() && gameObject()->activeInHierarchy();
}

// Either condition is enough, and for the vehicle the presence of its key counts, whatever the
// value stored.
bool FuelBarManager::HasExtraCans() {
    return ProfileInfo::IsPlayerVIP() ||
           ProfileInfo::vehicleUpgrades->contains(GameData::EXTRA_FUEL_VEHICLE_ID);
}

// Slot 0 is the empty can itself and is not passed to `step`. Without an empty can both lists end
// up empty.
void FuelBarManager::MakeSlots(std::vector<engine::Ref<engine::ui::Sprite>>& slots,
                               std::vector<engine::Ref<engine::ui::Sprite>>& extra,
                               const std::function<void(engine::Transform&, int)>& step) {
    slots.clear();
    extra.clear();
    engine::GameObject* empty = emptyFuelCan.get();
    if (!empty)
        return;
    slots.emplace_back(empty->GetComponent<engine::ui::Sprite>());
    for (int i = 1; i < SLOTS; ++i) {
        // Copies are made from the original, not from the previous copy, so `step` has to work out
        // the whole offset from i.
        engine::GameObject* copy = engine::Instantiate(empty, empty->transform()->parent());
        copy->SetName(core::Format("Can_{0:00}", i));
        step(*copy->transform(), i);
        slots.emplace_back(copy->GetComponent<engine::ui::Sprite>());
    }
    // The same sprites are in both lists: with 12 slots these are numbers 10 and 11.
    extra.assign(slots.end() - GameData::EXTRA_FUEL_CAN_AMOUNT, slots.end());
}

void FuelBarManager::UpdateFuelCans() {
    if (!Shown())
        return;
    try {
        // A started unit does not count: 7.9 fuel shows 7 cans.
        const int whole = static_cast<int>(std::trunc(ProfileInfo::Fuel()));
        engine::ui::TiledSprite* vip = vipFuelCanSprite.get();
        if (HasExtraCans()) {
            // Only the fuel past the standard ten counts here: 11 gives one can, while 8 gives -2,
            // which is clamped to 0 and hides the sprite.
            SetCans(vip, std::clamp(whole - GameData::STANDART_FUEL_CAN_AMOUNT, 0,
                                    GameData::EXTRA_FUEL_CAN_AMOUNT));
            if (vip)
                vip->SetAlpha(1.0F);
        } else if (!IsVipTabOnScreen()) {
            // Without the right to extra cans both are drawn faded, whatever the fuel. While the
            // Vip tab is open neither branch runs, which leaves the sprite to its blinking.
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

void FuelBarManagerOL::Fields(engine::FieldVisitor& f) {
    FuelBarManager::Fields(f);
    f("spaceBetweenCans", spaceBetweenCans);
    f("emptyCanSpriteName", emptyCanSpriteName);
    f("filledCanSpriteName", filledCanSpriteName);
    f("disabledCanSpriteName", disabledCanSpriteName);
}

// Copies share the empty can's parent, so local positions line up: with a width of 30 and no
// space, copy 3 sits 90 to the right of the original. The slots are made before the base Awake
// subscribes, so an event finds them ready.
void FuelBarManagerOL::Awake() {
    const engine::Vector3 start =
        emptyFuelCan ? emptyFuelCan->transform()->localPosition() : engine::Vector3();
    const float step = fuelCanWidth + spaceBetweenCans;
    MakeSlots(fuelBars, ExtraFuelBars, [start, step](engine::Transform& can, int i) {
        can.SetLocalPosition(engine::Vector3(start.x + step * static_cast<float>(i), start.y, start.z));
    });
    FuelBarManager::Awake();
}

std::vector<engine::ui::Sprite*> FuelBarManagerOL::GetFuelBonusBars() {
    std::vector<engine::ui::Sprite*> bars;
    for (const engine::Ref<engine::ui::Sprite>& bar : ExtraFuelBars)
        bars.push_back(bar.get());
    return bars;
}

void FuelBarManagerOL::UpdateFuelCans() {
    if (!Shown())
        return;
    const int whole = static_cast<int>(std::trunc(ProfileInfo::Fuel()));
    const bool extra = HasExtraCans();
    for (size_t i = 0; i < fuelBars.size(); ++i) {
        engine::ui::Sprite* slot = fuelBars[i].get();
        if (!slot)
            continue;
        const int index = static_cast<int>(i);
        // With 11 fuel, slots 0 to 9 are filled; slot 10 is filled and 11 empty if the player has
        // extra cans, otherwise both show the disabled sprite.
        if (index < GameData::STANDART_FUEL_CAN_AMOUNT || extra)
            slot->SetSprite(index < whole ? filledCanSpriteName : emptyCanSpriteName);
        else
            slot->SetSprite(disabledCanSpriteName);
    }
}

void FuelBarManagerSL::Fields(engine::FieldVisitor& f) {
    FuelBarManager::Fields(f);
    f("angle", angle);
    f("lblCurFuel", lblCurFuel);
    f("lblCurFuelFormatString", lblCurFuelFormatString);
}

// Copies move to the parent's origin and differ only in rotation: at 30 degrees a step, copy 3
// stands at 90 and copy 11 at 330, which closes the circle. The original keeps the place and
// rotation it was given.
void FuelBarManagerSL::Awake() {
    const float turn = angle;
    MakeSlots(fuelBars, ExtraFuelBars, [turn](engine::Transform& mark, int i) {
        mark.SetLocalPosition(engine::Vector3());
        mark.SetLocalRotation(engine::Quaternion::Euler(0, 0, turn * static_cast<float>(i)));
    });
    FuelBarManager::Awake();
}

std::vector<engine::ui::Sprite*> FuelBarManagerSL::GetFuelBonusBars() {
    std::vector<engine::ui::Sprite*> bars;
    for (const engine::Ref<engine::ui::Sprite>& bar : ExtraFuelBars)
        bars.push_back(bar.get());
    return bars;
}

void FuelBarManagerSL::UpdateFuelCans() {
    if (!Shown())
        return;
    const int whole = static_cast<int>(std::trunc(ProfileInfo::Fuel()));
    // The format gets the fuel as {0} and the slot count as {1}, so "{0}/{1}" would write 7.5 fuel
    // as "7/12".
    if (engine::ui::Label* label = lblCurFuel.get())
        label->SetText(core::Format(lblCurFuelFormatString, whole, SLOTS));
    // Marks are hidden through alpha and their objects stay active. The last two follow the fuel
    // like the rest, with no check for extra cans.
    for (size_t i = 0; i < fuelBars.size(); ++i)
        if (engine::ui::Sprite* mark = fuelBars[i].get())
            mark->SetAlpha(static_cast<int>(i) < whole ? 1.0F : 0.0F);
}
