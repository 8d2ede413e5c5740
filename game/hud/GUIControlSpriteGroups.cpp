/*
 * Gives the rest of the HUD static access to the sprite and object lists of one live component,
 * and switches or fades whole lists at a time. Awake registers the component and collects pointers
 * to its sprite lists; OnDestroy takes both back. The static accessors return null without a
 * component, and the helpers accept null, so a caller can pass one straight to the other. The gun
 * sight circle is also driven from here: hidden in Start, then shown when the main tank appears
 * outside the battle tutorial.
 */
#include "game/hud/GUIControlSpriteGroups.h"

#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Sprite.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/SpriteUtilities.h"

ENGINE_REGISTER_COMPONENT(GUIControlSpriteGroups, "GUIControlSpriteGroups");

// Holds pointers to the component's own lists, not copies, so sprites added to a list later are
// reached through the group list too. The pointers are valid only while that component lives.
struct GUIControlSpriteGroups::State {
    std::vector<Sprites*> everything;
};

namespace {

constexpr core::InstanceSlot<GUIControlSpriteGroups> instance{};

constexpr int EVENT_PRIORITY = 3;

GUIControlSpriteGroups::State& Live() {
    return engine::Live<GUIControlSpriteGroups::State>();
}

// Takes a pointer to a member so that every accessor shares one null check. The result points into
// the live component and should be fetched again rather than kept, since it dangles once the
// component is destroyed.
template <class List>
List* Of(List GUIControlSpriteGroups::*list) {
    GUIControlSpriteGroups* groups = instance;
    return groups ? &(groups->*list) : nullptr;
}

}  // namespace

GUIControlSpriteGroups* GUIControlSpriteGroups::Instance() {
    return instance;
}

auto GUIControlSpriteGroups::MoveJoystickSprites() -> Sprites* {
    return Of(&GUIControlSpriteGroups::moveJoystickSprites);
}
auto GUIControlSpriteGroups::UpDownJoystickSprites() -> Sprites* {
    return Of(&GUIControlSpriteGroups::upDownJoystickSprites);
}
auto GUIControlSpriteGroups::PrimaryFireBtnSprites() -> Sprites* {
    return Of(&GUIControlSpriteGroups::primaryFireBtnSprites);
}
auto GUIControlSpriteGroups::SecondaryFireBntSprites() -> Sprites* {
    return Of(&GUIControlSpriteGroups::secondaryFireBntSprites);
}
auto GUIControlSpriteGroups::ThrottleLevelSprites() -> Sprites* {
    return Of(&GUIControlSpriteGroups::throttleLevelSprites);
}
auto GUIControlSpriteGroups::GunSightCircleSprites() -> Sprites* {
    return Of(&GUIControlSpriteGroups::gunSightCircleSprites);
}
auto GUIControlSpriteGroups::ZoomSprites() -> Sprites* {
    return Of(&GUIControlSpriteGroups::zoomSprites);
}
auto GUIControlSpriteGroups::SuperWeaponSprites() -> Sprites* {
    return Of(&GUIControlSpriteGroups::superWeaponSprites);
}
auto GUIControlSpriteGroups::ConsumableButtonsForTouchInterface() -> Objects* {
    return Of(&GUIControlSpriteGroups::consumableButtonsForTouchInterface);
}
auto GUIControlSpriteGroups::ConsumableButtonsForPCInterface() -> Objects* {
    return Of(&GUIControlSpriteGroups::consumableButtonsForPCInterface);
}
auto GUIControlSpriteGroups::TurnBackButton() -> Objects* {
    return Of(&GUIControlSpriteGroups::turnBackButton);
}

// Returns the shared list by reference, so a change made by a caller is seen by all others until
// Awake fills it again or OnDestroy empties it.
auto GUIControlSpriteGroups::Everything() -> std::vector<Sprites*>& {
    return Live().everything;
}

void GUIControlSpriteGroups::SetActiveSpriteGroups(const Sprites* sprites, bool activate) {
    if (!sprites)
        return;
    // Entries can be empty references, which are skipped. The switch acts on the sprite's whole
    // game object, so anything else on that object goes on or off with it.
    for (engine::ui::Sprite* sprite : *sprites)
        if (sprite)
            sprite->gameObject()->SetActive(activate);
}

// Null groups are allowed, because the single-list overload returns early on them. Passing
// Everything() switches all the sprite groups at once, and does nothing when the list is empty.
void GUIControlSpriteGroups::SetActiveSpriteGroups(const std::vector<Sprites*>& groups, bool activate) {
    for (const Sprites* sprites : groups)
        SetActiveSpriteGroups(sprites, activate);
}

void GUIControlSpriteGroups::SetActiveSpriteGroups(const Objects* objects, bool activate) {
    if (!objects)
        return;
    for (engine::GameObject* object : *objects)
        if (object)
            object->SetActive(activate);
}

void GUIControlSpriteGroups::SetAlphaSpriteGroups(const Sprites* sprites, float alpha) {
    if (!sprites)
        return;
    for (engine::ui::Sprite* sprite : *sprites)
        BaseSpriteExtensions::SetAlpha(sprite, alpha);
}

void GUIControlSpriteGroups::Awake() {
    instance.Take(this);
    // Only the sprite lists are collected. The consumable and turn-back buttons are lists of game
    // objects, a different type, so they have to be switched through their own accessors. A new
    // sprite group must be added here as well as in Fields.
    Live().everything = {
        &moveJoystickSprites,  &upDownJoystickSprites, &primaryFireBtnSprites, &secondaryFireBntSprites,
        &throttleLevelSprites, &gunSightCircleSprites, &zoomSprites,           &superWeaponSprites};
    Dispatcher::Subscribe<EventId::MainTankAppeared, &GUIControlSpriteGroups::OnMainTankAppeared>(
        this, EVENT_PRIORITY);
}

void GUIControlSpriteGroups::Start() {
    // The circle starts hidden and waits for OnMainTankAppeared to show it.
    SetActiveSpriteGroups(&gunSightCircleSprites, false);
}

void GUIControlSpriteGroups::OnDestroy() {
    // The lists die with the component, so the group list cannot outlive it.
    if (instance == this) {
        instance.Reset();
        Live().everything.clear();
    }
    // Stands outside the check because Awake subscribes every component, registered or not, and a
    // subscription left behind would point to a destroyed object.
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &GUIControlSpriteGroups::OnMainTankAppeared>(this);
}

void GUIControlSpriteGroups::OnMainTankAppeared(EventInfo_SimpleEvent&) {
    // In the battle tutorial the circle stays as Start left it, hidden, until other code switches
    // it on.
    if (!ProfileInfo::IsBattleTutorial())
        SetActiveSpriteGroups(&gunSightCircleSprites, true);
}

// Passes every list to the visitor under its member's name, including the three object lists that
// the group list leaves out.
void GUIControlSpriteGroups::Fields(engine::FieldVisitor& f) {
    f("moveJoystickSprites", moveJoystickSprites);
    f("upDownJoystickSprites", upDownJoystickSprites);
    f("primaryFireBtnSprites", primaryFireBtnSprites);
    f("secondaryFireBntSprites", secondaryFireBntSprites);
    f("throttleLevelSprites", throttleLevelSprites);
    f("gunSightCircleSprites", gunSightCircleSprites);
    f("zoomSprites", zoomSprites);
    f("superWeaponSprites", superWeaponSprites);
    f("consumableButtonsForTouchInterface", consumableButtonsForTouchInterface);
    f("consumableButtonsForPCInterface", consumableButtonsForPCInterface);
    f("turnBackButton", turnBackButton);
}
