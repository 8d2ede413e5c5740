/*
 * Gives buttons their looks and lists the fields of the small components around them. One kind of
 * button keeps an activated flag and pushes it out to its item, its swapped objects and the alpha
 * of its widgets, at waking and whenever the flag changes. The other listens to its item's down
 * and up events while enabled and repaints its objects from the item's pressed state. The
 * remaining classes here hold references and have only their fields to list.
 */
#include "game/ui/UpDownButtons.h"

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIItem.h"
#include "game/core/tools/MiscTools.h"

ENGINE_REGISTER_COMPONENT(ActivatedUpDownButton, "ActivatedUpDownButton");
ENGINE_REGISTER_COMPONENT(VelmoraUpDownButton, "VelmoraUpDownButton");
ENGINE_REGISTER_COMPONENT(UpDownBtnContent, "UpDownBtnContent");
ENGINE_REGISTER_COMPONENT(UIButton, "UIButton");
ENGINE_REGISTER_COMPONENT(UIField, "UIField");

// A null object is skipped, and so is a missing component; an object with both a sprite and a
// label has both changed.
void ActivatedUpDownButton::SetAlphaForAllWidgets(engine::GameObject* object, float alpha) {
    if (!object)
        return;
    if (auto* sprite = object->GetComponent<engine::ui::Sprite>())
        sprite->SetAlpha(alpha);
    if (auto* label = object->GetComponent<engine::ui::Label>())
        label->SetAlpha(alpha);
}

// Before waking the value is just stored, for Awake to apply. Afterwards an equal value returns
// early, so a changed activeAlpha or object list does not show until the flag really flips.
void ActivatedUpDownButton::SetActivated(bool value) {
    if (!isInited) {
        isActivated = value;
        return;
    }
    if (value == isActivated)
        return;
    isActivated = value;
    UseActivation(false);
}

void ActivatedUpDownButton::Awake() {
    isInited = true;
    UseActivation(true);
}

void ActivatedUpDownButton::OnEnable() {
    UpDownButton::OnEnable();
    // A release may have been missed while the button was off, so it starts again from the
    // released look.
    if (uiItem())
        SetState(false);
}

// Applies the whole look from isActivated, without relying on the look before it. The argument is
// true from Awake and false from SetActivated; this version ignores it, but an override can tell
// the two apart.
void ActivatedUpDownButton::UseActivation(bool) {
    if (engine::ui::UIItem* item = uiItem())
        item->SetEnabled(alwaysActiveUIItem || isActivated);
    // The pressed look is taken away on a change in either direction, so it cannot linger on a
    // button that has just stopped taking clicks.
    if (engine::GameObject* down = downStateGO())
        down->SetActive(false);
    // The argument order picks the overload: the flag comes first for a list of single objects and
    // last for a vector of references.
    MiscTools::SetObjectsActivity(isActivated, {activatedGO.get()});
    MiscTools::SetObjectsActivity(activatedObjects, isActivated);
    MiscTools::SetObjectsActivity(!isActivated, {disactivatedGO.get()});
    MiscTools::SetObjectsActivity(disactivatedObjects, !isActivated);
    for (const engine::Ref<engine::GameObject>& object : objectsToChangeAlpha)
        SetAlphaForAllWidgets(object.get(), isActivated ? activeAlpha : inactiveAlpha);
    // Runs after the fading loop, so an object in both lists ends at 0 and not at inactiveAlpha
    // while not activated.
    for (const engine::Ref<engine::GameObject>& object : objectsToHide)
        SetAlphaForAllWidgets(object.get(), isActivated ? activeAlpha : 0.0F);
}

void ActivatedUpDownButton::Fields(engine::FieldVisitor& f) {
    UpDownButton::Fields(f);
    f("activatedGO", activatedGO);
    f("activatedObjects", activatedObjects);
    f("disactivatedGO", disactivatedGO);
    f("disactivatedObjects", disactivatedObjects);
    f("objectsToChangeAlpha", objectsToChangeAlpha);
    f("objectsToHide", objectsToHide);
    f("activeAlpha", activeAlpha);
    f("inactiveAlpha", inactiveAlpha);
    f("alwaysActiveUIItem", alwaysActiveUIItem);
    f("isActivated", isActivated);
}

void VelmoraUpDownButton::Start() {
    SetColor();
}

// The handlers added here are taken off in OnDisable, so uiItem() has to give the same item both
// times.
void VelmoraUpDownButton::OnEnable() {
    if (engine::ui::UIItem* item = uiItem()) {
        item->onDown() += engine::MakeDelegate(this, &VelmoraUpDownButton::ButtonDown);
        item->onUp() += engine::MakeDelegate(this, &VelmoraUpDownButton::ButtonUp);
    }
}

void VelmoraUpDownButton::OnDisable() {
    if (engine::ui::UIItem* item = uiItem()) {
        item->onDown() -= engine::MakeDelegate(this, &VelmoraUpDownButton::ButtonDown);
        item->onUp() -= engine::MakeDelegate(this, &VelmoraUpDownButton::ButtonUp);
    }
}

void VelmoraUpDownButton::ButtonDown() {
    SetColor();
}

void VelmoraUpDownButton::ButtonUp() {
    SetColor();
}

// Reads the state from the item instead of being told it, so Start and both handlers can share it.
// Without an item the button counts as released. Null entries are passed over.
void VelmoraUpDownButton::SetColor() {
    const engine::ui::UIItem* item = uiItem();
    const bool pressed = item && item->isPressed();
    for (const engine::Ref<engine::GameObject>& ref : objectsToChangeColor) {
        engine::GameObject* object = ref.get();
        if (!object)
            continue;
        if (auto* sprite = object->GetComponent<engine::ui::Sprite>())
            sprite->SetColor(pressed ? downStateSpriteColor : upStateSpriteColor);
        if (auto* label = object->GetComponent<engine::ui::Label>())
            label->SetColor(pressed ? downStateLabelColor : upStateLabelColor);
    }
}

void VelmoraUpDownButton::Fields(engine::FieldVisitor& f) {
    BaseItemControl::Fields(f);
    f("objectsToChangeColor", objectsToChangeColor);
    f("upStateSpriteColor", upStateSpriteColor);
    f("downStateSpriteColor", downStateSpriteColor);
    f("upStateLabelColor", upStateLabelColor);
    f("downStateLabelColor", downStateLabelColor);
}

void UpDownBtnContent::Fields(engine::FieldVisitor& f) {
    f("txtLbl", txtLbl);
    f("spr", spr);
}

void UIButton::Fields(engine::FieldVisitor& f) {
    f("uiItem", uiItem);
    f("depthMask", depthMask);
}

void UIField::Fields(engine::FieldVisitor& f) {
    f("depthmask", depthmask);
}
