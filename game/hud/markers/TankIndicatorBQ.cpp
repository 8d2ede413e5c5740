/*
 * Extends the base marker with an armor figure, a health bar whose lost part drains away, a reload
 * bar for the local player's own vehicle, immortality and invisibility signs and chat emotes. Init
 * hooks the marker to its vehicle's armor changes; the team look is made then or, without a local
 * vehicle yet, once one appears. Armor changes then drive the bars and the rising number, while
 * LateUpdate polls immortality and reloading. Armor and bonus numbers share one popup label, so a
 * number that comes while it is shown is dropped. The animations leave the bars in a resting
 * state, which OnDisable restores if they are cut short.
 */
#include "game/hud/markers/TankIndicatorBQ.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/base/Delegate.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/ClippedSprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "engine/ui/TiledSprite.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/ground/TankControllerBQ.h"
#include "game/core/text/StringFormat.h"
#include "game/hud/panels/BattleChatCommands.h"
#include "game/ui/ProgressBar.h"

ENGINE_REGISTER_COMPONENT(TankIndicatorBQ, "TankIndicatorBQ");

namespace {

// Space between the right edge of the name plate and the killer mark.
constexpr float NAME_GAP = 5;
const engine::Vector3 ONE{1, 1, 1};

void SetShown(engine::GameObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

void SetShown(engine::Component* component, bool shown) {
    if (component)
        SetShown(component->gameObject(), shown);
}

bool Shown(const engine::Component* component) {
    return component && component->gameObject()->activeSelf();
}

// The sprite that fills the bar, whichever kind the template gave it.
engine::ui::Sprite* Filler(ProgressBar* bar) {
    if (bar == nullptr)
        return nullptr;
    // A bar can be filled by one of three sprite kinds; the first one set wins, and the result is
    // null when none is.
    if (bar->fillerSliced)
        return bar->fillerSliced.get();
    if (bar->fillerTiled)
        return bar->fillerTiled.get();
    return bar->fillerClipped.get();
}

void SetSpriteOf(engine::ui::Sprite* sprite, const std::string& name) {
    // An empty name keeps the sprite the template came with, and a sprite already showing the name
    // is left alone, so this can be called repeatedly at little cost.
    if (sprite != nullptr && !name.empty() && sprite->spriteName() != name)
        sprite->SetSprite(name);
}

void SetScale(ProgressBar* bar, engine::Vector3 scale) {
    if (bar != nullptr)
        bar->transform()->SetLocalScale(scale);
}

float TextWidth(const engine::ui::Label* label) {
    // The label's size is multiplied by its own scale: a text 200 wide at scale 0.5 counts as 100.
    // A missing label counts as 0.
    return label ? label->Size().x * label->scale().x : 0;
}

}  // namespace

// The inherited fields go to the visitor first, then this class's own, each under a key spelled
// exactly like its member, InvivsibleIndicator included.
void TankIndicatorBQ::Fields(engine::FieldVisitor& f) {
    TankIndicator::Fields(f);
    f("healthProgressBarGroup", healthProgressBarGroup);
    f("lblArmor", lblArmor);
    f("offset", offset);
    f("InvivsibleIndicator", InvivsibleIndicator);
    f("immortal", immortal);
    f("progressBarDamage", progressBarDamage);
    f("progressBarDamageFiller", progressBarDamageFiller);
    f("countStep", countStep);
    f("maxAddScale", maxAddScale);
    f("deltaTime", deltaTime);
    f("sprTeammateBar", sprTeammateBar);
    f("sprTeammateBarDamage", sprTeammateBarDamage);
    f("sprEnemyBar", sprEnemyBar);
    f("sprEnemyBarDamage", sprEnemyBarDamage);
    f("progressBarWeapon", progressBarWeapon);
    f("bgBarWeapon", bgBarWeapon);
    f("fillerBarWeapon", fillerBarWeapon);
    f("sprFillerBarWeapon", sprFillerBarWeapon);
    f("sprBgBarWeapon", sprBgBarWeapon);
    f("sprFillerBarWeaponReload", sprFillerBarWeaponReload);
    f("sprFillerBarNotShoot", sprFillerBarNotShoot);
    f("sprBgBarNotShoot", sprBgBarNotShoot);
    f("offsetAnimateNotShoot", offsetAnimateNotShoot);
    f("chatSprite", chatSprite);
    f("colorLblDamage", colorLblDamage);
    f("colorLblHealthAdd", colorLblHealthAdd);
    f("colorLblHardCurrency", colorLblHardCurrency);
    f("colorLblSoftCurrency", colorLblSoftCurrency);
    f("colorLblExperience", colorLblExperience);
    f("colorLblNamePlayer", colorLblNamePlayer);
    f("colorLblNameTeammate", colorLblNameTeammate);
    f("colorLblNameEnemy", colorLblNameEnemy);
}

bool TankIndicatorBQ::IsMine() const {
    const VehicleController* shown = vehicle.get();
    // The null test matters: with neither a vehicle here nor a local one, comparing the two alone
    // would call the marker the player's own.
    return shown != nullptr && shown == BattleController::MyVehicle();
}

void TankIndicatorBQ::Subscribe(bool on) {
    using Handler = engine::Delegate<void(int, int, int)>;
    // The handler is taken off the vehicle it was added to, which need not be the one the marker
    // holds now. Dropping the old subscription first also keeps a repeated Init from handling each
    // change twice.
    if (armorSubscribed)
        if (VehicleController* source = armorSource.get())
            source->ArmorChanges.Remove(Handler::Bind(this, &TankIndicatorBQ::ArmorChanges));
    armorSubscribed = false;
    armorSource = nullptr;
    // By here the old subscription is already cleared, so switching off, or having no vehicle,
    // leaves the marker unsubscribed.
    if (!on || !vehicle)
        return;
    armorSource = vehicle.get();
    vehicle->ArmorChanges.Add(Handler::Bind(this, &TankIndicatorBQ::ArmorChanges));
    armorSubscribed = true;
}

void TankIndicatorBQ::Init() {
    Subscribe(true);
    // A pooled marker serves another vehicle: its look is made again.
    isInitTeamColors = false;
    // With no value stored, the next LateUpdate finds a difference whichever state the vehicle is
    // in, and so sets the sign anew for it.
    immortalShown.reset();
    TankIndicator::Init();
    InitTeamColors();
}

void TankIndicatorBQ::OnDestroy() {
    // The delegate is bound to this object, so it has to leave the vehicle's list before the
    // marker is gone.
    Subscribe(false);
    TankIndicator::OnDestroy();
}

void TankIndicatorBQ::OnMainTankAppeared(EventInfo_SimpleEvent& info) {
    TankIndicator::OnMainTankAppeared(info);
    // Second chance for the team look: an Init that ran before the local vehicle existed could not
    // tell friend from enemy.
    InitTeamColors();
}

void TankIndicatorBQ::InitTeamColors() {
    const VehicleController* shown = vehicle.get();
    // Leaving here does not set the flag, so a later call tries again; once the look is made,
    // further calls do nothing until Init clears the flag.
    if (isInitTeamColors || shown == nullptr || !shown->data || !BattleController::MyVehicle())
        return;
    engine::ui::Label* name = playerName.get();
    if (IsMine()) {
        // The bar's resting place is read here; the shake swings around it and both the shake and
        // OnDisable return the bar to it.
        if (ProgressBar* bar = progressBarWeapon.get())
            initPosBarWeapon = bar->transform()->localPosition();
        dictSprWeaponBar.clear();
        const auto idOf = [](const engine::ui::Sprite* sprite, const std::string& sprName) {
            const engine::ui::SpriteCollection* collection = sprite ? sprite->Collection() : nullptr;
            // A missing sprite or collection gives -1 instead of an id.
            return collection ? collection->GetSpriteIdByName(sprName) : -1;
        };
        for (const std::string* sprName :
             {&sprFillerBarWeapon, &sprFillerBarWeaponReload, &sprFillerBarNotShoot})
            dictSprWeaponBar[*sprName] = idOf(fillerBarWeapon.get(), *sprName);
        for (const std::string* sprName : {&sprBgBarWeapon, &sprBgBarNotShoot})
            dictSprWeaponBar[*sprName] = idOf(bgBarWeapon.get(), *sprName);
        if (name)
            name->SetColor(colorLblNamePlayer);
    } else {
        const bool isFriend = shown->IsMainsFriend();
        // Another vehicle's marker takes its bar and name colours from its side: one set for the
        // local player's friends, one for everybody else.
        SetSpriteOf(Filler(progressBar.get()), isFriend ? sprTeammateBar : sprEnemyBar);
        SetSpriteOf(Filler(progressBarDamageFiller.get()),
                    isFriend ? sprTeammateBarDamage : sprEnemyBarDamage);
        if (name)
            name->SetColor(isFriend ? colorLblNameTeammate : colorLblNameEnemy);
    }
    SetShown(healthProgressBarGroup.get(), true);
    // Only the local player's own marker has a reload bar; a pooled marker that now serves another
    // vehicle gets it hidden here.
    SetShown(progressBarWeapon.get(), IsMine());
    isInitTeamColors = true;
}

void TankIndicatorBQ::UpdateElements() {
    const VehicleController* shown = vehicle.get();
    if (shown == nullptr || !shown->data)
        return;
    if (engine::ui::Label* name = playerName.get())
        name->SetText(shown->data->playerName);
    // The plate is sized from the label, so this must follow the change of text.
    AlignGroupPlayerNameOfCenter();
}

void TankIndicatorBQ::AlignGroupPlayerNameOfCenter() {
    // The plate is the text plus a fixed margin, and the killer mark sits just past its right
    // half. With a margin of 20 and a text 100 wide, w is 120 and the mark goes to x = 60 + 5 =
    // 65. The plate's height and the mark's other coordinates stay as they were.
    const float w = correctWidthBg + TextWidth(playerName.get());
    if (engine::ui::SlicedSprite* bg = bgPlayerName.get())
        bg->SetDimensions({w, bg->dimensions().y});
    if (engine::ui::Widget* mark = sprKillerAim.get()) {
        engine::Vector3 local = mark->transform()->localPosition();
        local.x = w / 2 + NAME_GAP;
        mark->transform()->SetLocalPosition(local);
    }
}

void TankIndicatorBQ::LateUpdate() {
    if (!isInited || hidden || !BattleController::MyVehicle() || !vehicle)
        return;
    TankIndicator::LateUpdate();
    // The numbers rise from the marker, not from the gun.
    if (engine::Transform* popup = wrapperPopupDamage.get())
        if (const engine::Transform* marker = wrapperTankIndicator.get())
            popup->SetPosition(marker->position());
    if (const auto* animal = dynamic_cast<const TankControllerBQ*>(vehicle.get())) {
        const bool immortalNow = animal->IsImmortal();
        // The object is touched only when the state changes, or on the first frame after Init,
        // when nothing is stored yet.
        if (immortalShown != immortalNow) {
            SetShown(immortal.get(), immortalNow);
            immortalShown = immortalNow;
        }
    }
    if (IsMine())
        UpdateWeaponBar();
}

void TankIndicatorBQ::SetWeaponLook(const std::string& filler, const std::string& background) {
    SetSpriteOf(fillerBarWeapon.get(), filler);
    SetSpriteOf(bgBarWeapon.get(), background);
}

void TankIndicatorBQ::UpdateWeaponBar() {
    VehicleController* shown = vehicle.get();
    ProgressBar* bar = progressBarWeapon.get();
    const engine::ui::Sprite* filler = fillerBarWeapon.get();
    if (shown == nullptr || bar == nullptr)
        return;
    // The filler's sprite name doubles as the bar's state: ready, reloading or refused shot.
    // Changing these sprites elsewhere would therefore change what this method does.
    const bool readyLook = filler != nullptr && filler->spriteName() == sprFillerBarWeapon;
    const float r = shown->WeaponReloadingProgress();
    if (r >= 1) {
        // The full bar and ready sprites are set once on reaching 1; later frames find the ready
        // look and do nothing.
        if (!readyLook) {
            bar->SetPercentage(1);
            SetWeaponLook(sprFillerBarWeapon, sprBgBarWeapon);
        }
        return;
    }
    // The shake answers a fire button pressed during a reload. In the frame where the reload
    // begins the ready look is still on, so the press that fired the shot does not start a shake
    // in that frame.
    auto* animal = dynamic_cast<TankControllerBQ*>(shown);
    // A shake already running is left to end; a second one over it would pile up the swings.
    if (animal != nullptr && animal->FireButtonPressedPublic() && !readyLook &&
        !notShootAnimationRoutine.IsRunning())
        notShootAnimationRoutine = StartCoroutine(NotShootAnimation());
    // Only the ready look is replaced. During a shake the refused-shot sprites stay on while the
    // fill below keeps following the reload.
    if (readyLook)
        SetWeaponLook(sprFillerBarWeaponReload, sprBgBarWeapon);
    bar->SetPercentage(r);
}

engine::Routine TankIndicatorBQ::NotShootAnimation() {
    ProgressBar* bar = progressBarWeapon.get();
    // A step count of zero or less would make the division below meaningless, so there is no shake
    // at all.
    if (bar == nullptr || countStep <= 0)
        co_return;
    // The bar may be destroyed while the routine waits, so the raw pointer is used after a wait
    // only once this reference has been tested.
    engine::Ref<ProgressBar> alive(bar);
    const engine::Vector3 step = maxAddScale / static_cast<float>(countStep);
    // The bar jumps to its largest size and shrinks back evenly. With maxAddScale 0.5 and 5 steps
    // it starts at 1.5, then goes 1.4, 1.3, 1.2, 1.1 and 1.
    engine::Vector3 scale = ONE + maxAddScale;
    bar->transform()->SetLocalScale(scale);
    SetWeaponLook(sprFillerBarNotShoot, sprBgBarNotShoot);
    engine::Vector3 o = offsetAnimateNotShoot;
    // The shake ends early when the weapon is loaded or the vehicle or bar is gone.
    for (int i = 0; i < countStep && alive && vehicle && vehicle->WeaponReloadingProgress() < 1; ++i) {
        scale = scale - step;
        bar->transform()->SetLocalScale(scale);
        bar->transform()->SetLocalPosition(initPosBarWeapon + o);
        // Flipping the sign swings the bar to the opposite side of its resting place at the next
        // step.
        o = -o;
        co_yield engine::WaitForSeconds(deltaTime);
    }
    if (!alive)
        co_return;
    // Needed after an early end too, when the bar is still enlarged and off its place.
    bar->transform()->SetLocalScale(ONE);
    bar->transform()->SetLocalPosition(initPosBarWeapon);
    // Once the weapon is loaded, the sprites are left to UpdateWeaponBar, so that a ready look it
    // has already set is not overwritten.
    if (vehicle && vehicle->WeaponReloadingProgress() < 1)
        SetWeaponLook(sprFillerBarWeaponReload, sprBgBarWeapon);
}

void TankIndicatorBQ::OnDisable() {
    TankIndicator::OnDisable();
    if (!isInited)
        return;
    // An animation interrupted midway would otherwise leave the damage bars in place of the plain
    // one, and the weapon bar enlarged or shifted, when the marker is shown again.
    ProgressBarsSetActive(true);
    SetScale(progressBarWeapon.get(), ONE);
    if (ProgressBar* bar = progressBarWeapon.get())
        bar->transform()->SetLocalPosition(initPosBarWeapon);
    // A refused-shot look is turned back to reloading while the reload lasts; for a loaded weapon
    // UpdateWeaponBar sets the ready look itself. The map is filled only by the own-vehicle setup.
    if (IsMine() && !dictSprWeaponBar.empty() && vehicle && vehicle->WeaponReloadingProgress() < 1)
        SetWeaponLook(sprFillerBarWeaponReload, sprBgBarWeapon);
}

void TankIndicatorBQ::ProgressBarsSetActive(bool value) {
    // The plain bar and the pair of damage bars replace one another: true shows the first, false
    // the other two.
    SetShown(progressBar.get(), value);
    SetShown(progressBarDamage.get(), !value);
    SetShown(progressBarDamageFiller.get(), !value);
}

void TankIndicatorBQ::ArmorChanges(int oldArmor, int newArmor, int maxArmor) {
    // The share is held between 0 and 1, and a maximum of 0 or less gives an empty bar: 150 of 200
    // fills 0.75.
    const float fill =
        maxArmor > 0 ? std::clamp(static_cast<float>(newArmor) / static_cast<float>(maxArmor), 0.0F, 1.0F)
                     : 0.0F;
    // An armor below zero reads as 0. The inner max keeps the upper bound from falling under the
    // lower one, which std::clamp does not allow.
    if (engine::ui::Label* label = lblArmor.get())
        label->SetText(std::to_string(std::clamp(newArmor, 0, std::max(maxArmor, 0))));
    if (ProgressBar* bar = progressBar.get())
        bar->SetPercentage(fill);
    if (ProgressBar* bar = progressBarDamage.get())
        bar->SetPercentage(fill);
    engine::ui::Label* popup = lblPopupDamage.get();
    // The figure and the bars are already up to date here, so a hidden marker comes back correct.
    // While a number is still on show, a further change gets neither a number nor a draining bar.
    if (hidden || !gameObject()->activeInHierarchy() || Shown(popup))
        return;
    if (newArmor == oldArmor || !vehicle || !vehicle->IsVisible())
        return;
    if (newArmor == maxArmor)
        ProgressBarsSetActive(true);
    // Negative for damage, positive for repair: 150 to 100 gives -50 and takes the branch below,
    // 100 to 150 gives "+50".
    const int diff = newArmor - oldArmor;
    if (diff < 0) {
        if (popup)
            popup->SetColor(colorLblDamage);
        StartDamageAnimation(diff, newArmor, maxArmor);
        AnimateLblPopupDamage(diff, engine::Vector3());
        return;
    }
    if (popup == nullptr)
        return;
    popup->SetText(core::Format("+{0}", diff));
    popup->SetColor(colorLblHealthAdd);
    popupLabelAnimationRoutine = StartCoroutine(PopupRoutine(diff));
}

void TankIndicatorBQ::StartDamageAnimation(int diff, int newArmor, int maxArmor) {
    // DamageAnimation divides by the maximum.
    if (maxArmor <= 0)
        return;
    // Two runs at once would set the same bars to different levels, so the newer hit takes over.
    if (damageAnimationRoutine.IsRunning())
        StopCoroutine(damageAnimationRoutine);
    damageAnimationRoutine = StartCoroutine(DamageAnimation(diff, newArmor, maxArmor));
}

engine::Routine TankIndicatorBQ::DamageAnimation(int diff, int newArmor, int maxArmor) {
    ProgressBar* damaged = progressBarDamage.get();
    ProgressBar* lost = progressBarDamageFiller.get();
    const float max = static_cast<float>(maxArmor);
    const float now = static_cast<float>(newArmor) / max;
    // Adding the loss back gives the level before the hit. Falling from 150 to 100 of 200, now is
    // 0.5 and level 0.75; with 5 steps the lost part sinks by 0.05 a step until it meets the
    // remaining armor at 0.5.
    float level = now + static_cast<float>(std::abs(diff)) / max;
    if (damaged)
        damaged->SetPercentage(now);
    if (lost)
        lost->SetPercentage(level);
    engine::Vector3 scale = ONE + maxAddScale;
    SetScale(damaged, scale);
    SetScale(lost, scale);
    // At least one step, so that a count of zero does not divide by zero and the lost part still
    // drains.
    const int steps = std::max(countStep, 1);
    const float step = (static_cast<float>(std::abs(diff)) / max) / static_cast<float>(steps);
    const engine::Vector3 scaleStep = maxAddScale / static_cast<float>(steps);
    // The bars are swapped only after their levels and scale are set, so they do not appear with
    // values from an earlier hit.
    ProgressBarsSetActive(false);
    for (int i = 0; i < steps; ++i) {
        scale = scale - scaleStep;
        level -= step;
        // The bars are fetched again at every step, because the pointers taken before the first
        // wait may no longer be valid.
        SetScale(progressBarDamage.get(), scale);
        SetScale(progressBarDamageFiller.get(), scale);
        if (ProgressBar* bar = progressBarDamageFiller.get())
            bar->SetPercentage(level);
        co_yield engine::WaitForSeconds(deltaTime);
    }
    ProgressBarsSetActive(true);
}

void TankIndicatorBQ::ApplyVisibility(int playerId, bool visible) {
    // The cast gives null both for a player without an indicator and for an indicator of another
    // class; either way nothing is done.
    auto* marker = dynamic_cast<TankIndicatorBQ*>(TankIndicators::GetIndicator(playerId));
    const VehicleController* shown = marker != nullptr ? marker->Vehicle() : nullptr;
    if (shown == nullptr)
        return;
    // The player's own and friendly markers stay up and only gain a sign while the vehicle is
    // invisible. Any other marker is hidden whole below, so that it does not give the vehicle's
    // place away.
    if (marker->IsMine() || shown->IsMainsFriend()) {
        SetShown(marker->InvivsibleIndicator.get(), !visible);
        return;
    }
    if (engine::Transform* wrapped = marker->wrapperTankIndicator.get())
        wrapped->gameObject()->SetActive(visible);
}

void TankIndicatorBQ::AnimateLblPopupBonus(int value, BonusItem::BonusType bonusType) {
    engine::ui::Label* popup = lblPopupDamage.get();
    // A bonus that comes while a number is already on show is dropped, not queued.
    if (hidden || !gameObject()->activeInHierarchy() || popup == nullptr || Shown(popup))
        return;
    switch (bonusType) {
        case BonusItem::BonusType::Gold:
            popup->SetColor(colorLblHardCurrency);
            break;
        case BonusItem::BonusType::Silver:
            popup->SetColor(colorLblSoftCurrency);
            break;
        case BonusItem::BonusType::Experience:
            popup->SetColor(colorLblExperience);
            break;
        default:
            // Other bonus kinds leave before the text is set, so the label stays untouched.
            return;
    }
    popup->SetText(core::Format("+{0}", value));
    // Colour and text are set before the routine starts, since it is handed only the value.
    popupLabelAnimationRoutine = StartCoroutine(PopupRoutine(value));
}

void TankIndicatorBQ::SetupChatMessage(const BattleChatPanelItemData* data) {
    if (data == nullptr)
        return;
    const char* emote = nullptr;
    // Just three commands have an emote. Any other one returns before anything is stored, so an
    // emote already on show remains.
    switch (data->MessageId()) {
        case BattleChatCommands::CommandId::Affirmative:
            emote = EMOTE_AFFIRMATIVE;
            break;
        case BattleChatCommands::CommandId::HelpMe:
            emote = EMOTE_HELP_ME;
            break;
        case BattleChatCommands::CommandId::Thanks:
            emote = EMOTE_THANKS;
            break;
        default:
            return;
    }
    // The marker keeps its own copy of the message, so it does not depend on how long the caller's
    // data lives.
    chatMessageData = *data;
    if (engine::ui::Sprite* sprite = chatSprite.get())
        sprite->SetSprite(emote);
    SetShown(chatMessageWrapper.get(), true);
}
