/*
 * Turns press and reload state into sprite colours. A press or release picks its colour from
 * IsReloading, and a reload message passes through FireButtonBase::OnReloaded before anything is
 * drawn. FireButtonNR keeps the logic of FireButtonCV and only widens Paint, while FireButtonVM
 * routes its presses, releases and reloads through one Refresh.
 */
#include "game/hud/buttons/FireButtonColours.h"

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Sprite.h"

ENGINE_REGISTER_COMPONENT(FireButtonCV, "FireButtonCV");
ENGINE_REGISTER_COMPONENT(FireButtonJG, "FireButtonJG");
ENGINE_REGISTER_COMPONENT(FireButtonNR, "FireButtonNR");
ENGINE_REGISTER_COMPONENT(FireButtonKQ, "FireButtonKQ");
ENGINE_REGISTER_COMPONENT(FireButtonOL, "FireButtonOL");
ENGINE_REGISTER_COMPONENT(FireButtonVM, "FireButtonVM");

namespace {

// An unset sprite is skipped, so a button works without it.
void Colour(engine::ui::Sprite* sprite, engine::Color color) {
    if (sprite)
        sprite->SetColor(color);
}

}  // namespace

void FireButtonCV::Paint(engine::Color color) {
    Colour(sprFireButton.get(), color);
}

void FireButtonCV::FireButton_Down() {
    Paint(IsReloading() ? reloadingPushedColor : normalPushedColor);
}

void FireButtonCV::FireButton_Up() {
    Paint(IsReloading() ? reloadingColor : normalColor);
}

void FireButtonCV::OnReloaded(EventInfo_I& info) {
    FireButtonBase::OnReloaded(info);
    // A held button keeps its pushed colour until FireButton_Up picks the next one. The shell kind
    // is not looked at here, so another weapon's reload also paints normalColor.
    if (!IsPressed())
        Paint(normalColor);
}

void FireButtonCV::Fields(engine::FieldVisitor& f) {
    FireButtonBase::Fields(f);
    f("normalColor", normalColor);
    f("normalPushedColor", normalPushedColor);
    f("reloadingColor", reloadingColor);
    f("reloadingPushedColor", reloadingPushedColor);
}

// The handlers of FireButtonCV call Paint, so this override is enough to make the centre follow
// them.
void FireButtonNR::Paint(engine::Color color) {
    FireButtonCV::Paint(color);
    Colour(sprCenterFireButton.get(), color);
}

void FireButtonNR::Fields(engine::FieldVisitor& f) {
    FireButtonCV::Fields(f);
    f("sprCenterFireButton", sprCenterFireButton);
}

void FireButtonKQ::FireButton_Down() {
    Colour(sprFireButton.get(), reloadingPushedColor);
}

void FireButtonKQ::FireButton_Up() {
    Colour(sprFireButton.get(), IsReloading() ? reloadingColor : normalColor);
}

void FireButtonKQ::OnReloaded(EventInfo_I& info) {
    FireButtonBase::OnReloaded(info);
    if (!IsPressed())
        Colour(sprFireButton.get(), normalColor);
}

void FireButtonKQ::Fields(engine::FieldVisitor& f) {
    FireButtonBase::Fields(f);
    f("normalColor", normalColor);
    f("reloadingColor", reloadingColor);
    f("reloadingPushedColor", reloadingPushedColor);
}

// Works out the whole look from the current state: held and reloading gives the glow plus the
// reloading tint, released and ready gives neither.
void FireButtonVM::Refresh() {
    if (engine::ui::Sprite* glow = sprGlow.get())
        glow->gameObject()->SetActive(IsPressed());
    Colour(sprIcon.get(), IsReloading() ? sprIconReloadingColor : sprIconNormalColor);
}

void FireButtonVM::OnReloaded(EventInfo_I& info) {
    // Must come first: it updates the reloading flag that Refresh reads.
    FireButtonBase::OnReloaded(info);
    Refresh();
}

void FireButtonVM::Fields(engine::FieldVisitor& f) {
    FireButtonBase::Fields(f);
    f("sprIcon", sprIcon);
    f("sprGlow", sprGlow);
    f("sprIconNormalColor", sprIconNormalColor);
    f("sprIconReloadingColor", sprIconReloadingColor);
}
