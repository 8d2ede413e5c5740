/*
 * Shows the vehicle's gear on the battle HUD in one of two forms, chosen in Awake by whether the
 * platform shows joysticks. On touch, SwitchGear takes the gear range once the battle GUI is
 * ready, builds one IndicatorGear for each gear except 0, and lights marks and strokes when a
 * GearSwitched event arrives. Elsewhere SwitchGearPC moves a pointer to the scale entry whose gear
 * matches the same event. Both record their subscription in a flag, which OnDestroy checks. Marks
 * can also lend their sprites to the movement joystick's group after a delay, and they withdraw
 * them when destroyed.
 */
#include "game/hud/buttons/SwitchGear.h"

#include <algorithm>
#include <cstdlib>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Sprite.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VariablesCollectionData.h"
#include "game/hud/BattleGUI.h"
#include "game/hud/GUIControlSpriteGroups.h"
#include "game/ui/SpriteUtilities.h"

ENGINE_REGISTER_COMPONENT(IndicatorGear, "IndicatorGear");
ENGINE_REGISTER_COMPONENT(SwitchGear, "SwitchGear");
ENGINE_REGISTER_COMPONENT(SwitchGearPC, "SwitchGearPC");

namespace {

constexpr core::InstanceSlot<SwitchGear> gearInstance{};
constexpr core::InstanceSlot<SwitchGearPC> gearPcInstance{};

constexpr int EVENT_PRIORITY = 3;
constexpr const char* ADD_TO_GROUP = "AddToGuiControl";
// The reverse column starts this far below the forward one.
constexpr float NEGATIVE_GAP = 20;

// Scene references may be left unset, so a null object is skipped here and callers need no check.
void SetActive(engine::GameObject* object, bool active) {
    if (object)
        object->SetActive(active);
}

}  // namespace

// Returns the mark itself so that MakeMark can set the gear and hand the mark back in one
// expression.
IndicatorGear* IndicatorGear::SetIndex(int gear) {
    index = gear;
    return this;
}

// Reads the lit object's own active flag, so a mark under a hidden parent can still count as lit.
bool IndicatorGear::IsLit() const {
    const engine::GameObject* lit = activeIndicatorGear.get();
    return lit && lit->activeSelf();
}

// Lights the marks from zero up to the current gear, on that gear's side only. Gear 3 lights 1, 2
// and 3; gear -1 lights -1 and leaves -2 dark. A mark whose index is still 0 fails both tests and
// stays dark.
void IndicatorGear::ActivatedIndicator(int gear) {
    const bool lit = (index >= 1 && index <= gear) || (index <= -1 && index >= gear);
    SetActive(activeIndicatorGear.get(), lit);
}

void IndicatorGear::ActivatedIndicator() {
    SetActive(activeIndicatorGear.get(), true);
}

// The mark goes dark whatever state the prefab left its lit object in. The index must not be
// relied on here, because MakeMark sets it only after activating the copy.
void IndicatorGear::Awake() {
    SetActive(activeIndicatorGear.get(), false);
    if (!isAddInGuiControl)
        return;
    sprites.clear();
    // The argument true takes in inactive children; the lit object has just been switched off and
    // its sprites would be missed otherwise.
    for (engine::ui::Sprite* sprite : gameObject()->GetComponentsInChildren<engine::ui::Sprite>(true))
        sprites.emplace_back(sprite);
    if (ProfileInfo::IsBattleTutorial())
        for (engine::ui::Sprite* sprite : sprites)
            BaseSpriteExtensions::SetAlpha(sprite, 0);
    Invoke(
        ADD_TO_GROUP, [this] { AddToGuiControl(); }, ADD_TO_GROUP_DELAY);
}

// Runs once per mark. If the group does not exist at that moment, nothing is added and there is no
// second try.
void IndicatorGear::AddToGuiControl() {
    if (GUIControlSpriteGroups::Sprites* group = GUIControlSpriteGroups::MoveJoystickSprites())
        group->insert(group->end(), sprites.begin(), sprites.end());
}

// A mark rebuilt within the delay must not join the group after it is gone.
void IndicatorGear::OnDestroy() {
    CancelInvoke(ADD_TO_GROUP);
    if (!isAddInGuiControl)
        return;
    GUIControlSpriteGroups::Sprites* group = GUIControlSpriteGroups::MoveJoystickSprites();
    if (!group)
        return;
    // Other marks share the group, so only entries from this mark's own list are erased. A mark
    // destroyed before its delay has passed finds none of its sprites there.
    std::erase_if(*group, [this](const engine::Ref<engine::ui::Sprite>& sprite) {
        return std::find(sprites.begin(), sprites.end(), sprite) != sprites.end();
    });
}

void IndicatorGear::Fields(engine::FieldVisitor& f) {
    f("activeIndicatorGear", activeIndicatorGear);
    f("isAddInGuiControl", isAddInGuiControl);
}

SwitchGear* SwitchGear::Instance() {
    return gearInstance;
}

void SwitchGear::Awake() {
    // Without joysticks the instance slot stays untaken and nothing is subscribed, which is why
    // OnDestroy tests the flag before unsubscribing.
    if (!BattleGUI::IsTargetPlatformForShowingJoysticks())
        return;
    gearInstance.Take(this);
    subscribed = true;
    Dispatcher::Subscribe<EventId::GearSwitched, &SwitchGear::OnGearSwitched>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::BattleGUIIntialized, &SwitchGear::OnBattleGUIIntialized>(this,
                                                                                            EVENT_PRIORITY);
}

void SwitchGear::OnDestroy() {
    gearInstance.Release(this);
    if (!subscribed)
        return;
    Dispatcher::Unsubscribe<EventId::GearSwitched, &SwitchGear::OnGearSwitched>(this);
    Dispatcher::Unsubscribe<EventId::BattleGUIIntialized, &SwitchGear::OnBattleGUIIntialized>(this);
}

// Without a vehicle or its tuning data, Init receives no range and reuses the one from an earlier
// call, or does nothing if there was none.
void SwitchGear::OnBattleGUIIntialized(EventInfo_SimpleEvent&) {
    const VehicleController* mine = BattleController::MyVehicle();
    const VariablesCollectionData* tuning = mine ? mine->VariablesCD() : nullptr;
    if (tuning)
        Init(tuning->Item(VariablesCollectionRangeEnum::CountGear, Halvo::Range::Range()));
    else
        Init(std::nullopt);
}

void SwitchGear::Init(std::optional<Halvo::Range::Range> range) {
    if (range)
        rangeCountGear = range;
    if (!rangeCountGear)
        return;
    // The old marks go before the range is checked, so an inverted range leaves both lists empty.
    // The lists are cleared at once and do not depend on when the engine finishes destroying the
    // objects.
    for (auto* marks : {&indicatorPositiveGears, &indicatorNegativeGears}) {
        for (IndicatorGear* mark : *marks)
            if (mark)
                engine::Object::Destroy(mark->gameObject());
        marks->clear();
    }
    const auto [min, max] = rangeCountGear->GetIntMinMAx();
    if (min > max)
        return;
    // Gear 0 matches neither branch and gets no mark.
    for (int g = min; g <= max; ++g) {
        if (g > 0) {
            // Centres the forward column on offsetCenter. With offset 30, offsetCenter 10 and max
            // 3, gears 1, 2 and 3 land at -20, 10 and 40.
            const float y = offsetCenter + offset * static_cast<float>(g - 1) -
                            offset * static_cast<float>(max - 1) * 0.5F;
            if (IndicatorGear* mark = MakeMark(parentPositive.get(), y, g))
                indicatorPositiveGears.emplace_back(mark);
        } else if (g < 0) {
            // Centres the reverse column on -(offsetCenter + NEGATIVE_GAP), with the gear nearest
            // zero lowest. With the same offsets and min -2, gear -2 lands at 30 - 15 - 10 - 20 =
            // -15 and gear -1 at -45.
            const float y = offset * static_cast<float>(std::abs(g) - 1) -
                            offset * static_cast<float>(std::abs(min) - 1) * 0.5F - offsetCenter -
                            NEGATIVE_GAP;
            if (IndicatorGear* mark = MakeMark(parentNegative.get(), y, g)) {
                engine::Transform* t = mark->transform();
                engine::Vector3 scale = t->localScale();
                // Negating the scale mirrors the mark vertically and keeps the size set in the
                // prefab.
                scale.y = -scale.y;
                t->SetLocalScale(scale);
                indicatorNegativeGears.emplace_back(mark);
            }
        }
    }
    engine::Debug::Log(core::Format("[SwitchGear] {0} gear marks for gears {1} to {2}.",
                                    indicatorPositiveGears.size() + indicatorNegativeGears.size(), min, max));
}

// Gives null when there is no prefab or the copy has no IndicatorGear, and Init then leaves that
// gear out of its list.
IndicatorGear* SwitchGear::MakeMark(engine::Transform* parent, float y, int gear) {
    const engine::GameObject* prefab = prefabIndicatorGear.get();
    if (!prefab)
        return nullptr;
    engine::GameObject* copy = engine::Instantiate(prefab, parent);
    copy->transform()->SetLocalPosition({0, y, 0});
    // The prefab may be an inactive template, so the copy has to be switched on explicitly.
    copy->SetActive(true);
    IndicatorGear* mark = copy->GetComponent<IndicatorGear>();
    return mark ? mark->SetIndex(gear) : nullptr;
}

void SwitchGear::OnGearSwitched(EventInfo_II& info) {
    lastGear = info.int1;
    UpdateActivity();
}

// Works from the stored gear, so it can also be called after Init to light freshly built marks. At
// gear 0 both strokes go off.
void SwitchGear::UpdateActivity() {
    for (auto* marks : {&indicatorPositiveGears, &indicatorNegativeGears})
        for (IndicatorGear* mark : *marks)
            if (mark)
                mark->ActivatedIndicator(lastGear);
    SetActive(strokePositive.get(), lastGear > 0);
    SetActive(strokeNegative.get(), lastGear < 0);
}

void SwitchGear::Fields(engine::FieldVisitor& f) {
    f("prefabIndicatorGear", prefabIndicatorGear);
    f("parentPositive", parentPositive);
    f("parentNegative", parentNegative);
    f("offsetCenter", offsetCenter);
    f("offset", offset);
    f("strokePositive", strokePositive);
    f("strokeNegative", strokeNegative);
}

// The height is local to the entry's parent, and Switch writes it as the pointer's local height,
// so both parents need matching vertical axes.
float SwitchGearPC::GearPC::Y() const {
    const engine::Transform* t = transform.get();
    return t ? t->localPosition().y : 0;
}

void SwitchGearPC::GearPC::Fields(engine::FieldVisitor& f) {
    f("transform", transform);
    f("gear", gear);
}

SwitchGearPC* SwitchGearPC::Instance() {
    return gearPcInstance;
}

void SwitchGearPC::Awake() {
    // On joystick platforms the whole object hides itself and takes neither the slot nor the
    // event.
    if (BattleGUI::IsTargetPlatformForShowingJoysticks()) {
        gameObject()->SetActive(false);
        return;
    }
    gearPcInstance.Take(this);
    subscribed = true;
    Dispatcher::Subscribe<EventId::GearSwitched, &SwitchGearPC::OnGearSwitched>(this, EVENT_PRIORITY);
}

void SwitchGearPC::OnDestroy() {
    gearPcInstance.Release(this);
    if (subscribed)
        Dispatcher::Unsubscribe<EventId::GearSwitched, &SwitchGearPC::OnGearSwitched>(this);
}

void SwitchGearPC::OnGearSwitched(EventInfo_II& info) {
    Switch(info.int1);
}

// The first entry with the gear wins if there are duplicates. A gear absent from the scale is
// logged and the pointer keeps its last place; an unset pointer is passed over silently.
void SwitchGearPC::Switch(int gear) {
    const auto found =
        std::find_if(gears.begin(), gears.end(), [gear](const GearPC& g) { return g.isGear(gear); });
    engine::Transform* pointer = indicator.get();
    if (found == gears.end()) {
        engine::Debug::LogError(core::Format("<color=yellow>[{0}][{1}] gear \"{2}\" not found! </color>",
                                             "SwitchGearPC", "Switch", gear));
        return;
    }
    if (pointer) {
        engine::Vector3 local = pointer->localPosition();
        local.y = found->Y();
        pointer->SetLocalPosition(local);
    }
}

void SwitchGearPC::Fields(engine::FieldVisitor& f) {
    f("gears", gears);
    f("indicator", indicator);
}
