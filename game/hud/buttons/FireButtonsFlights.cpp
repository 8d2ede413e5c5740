/*
 * Runs the fire buttons that warn about guided missiles, together with the switch for automatic
 * shooting. Battle messages start or stop a blink coroutine: SACLOSAimed for FireButtonCDL and
 * FireButtonSL, SACLOSLaunchRequired for the two RQL buttons, which also return to the gun look
 * once a guided missile is used. Handlers stop the previous blink before they start another, so a
 * button has one at a time. Update polls the vehicle for the reload timer or bar.
 * AutoShootingSwitcherHL stores the player's choice in ProfileInfo::isAutoShooting and then tells
 * FireButtonAutoShootingRQL to redraw.
 */
#include "game/hud/buttons/FireButtonsFlights.h"

#include <cmath>

#include "engine/base/EnumNames.h"
#include "engine/input/InputMapping.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/ClippedSprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TiledSprite.h"
#include "engine/ui/Toggle.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/GameSoundData.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/air/HelicopterController.h"
#include "game/battle/vehicles/weapons/BattleConsumable.h"
#include "game/battle/vehicles/weapons/ShellPoolManager.h"
#include "game/controls/input/Input.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/CoroutineHelper.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/ProfileInfo.h"
#include "game/hud/HudPeers.h"
#include "game/ui/ProgressBar.h"

ENGINE_REGISTER_COMPONENT(FireButtonCDL, "FireButtonCDL");
ENGINE_REGISTER_COMPONENT(FireButtonSL, "FireButtonSL");
ENGINE_REGISTER_COMPONENT(FireButtonRQL, "FireButtonRQL");
ENGINE_REGISTER_COMPONENT(FireButtonAutoShootingRQL, "FireButtonAutoShootingRQL");
ENGINE_REGISTER_COMPONENT(AutoShootingSwitcherHL, "AutoShootingSwitcherHL");

namespace {

constexpr int EVENT_PRIORITY = 3;
// What follows the prefix in a shell's prefab name is read as the name of a
// GunShellInfo::ShellType value.
constexpr std::string_view SHELL_PREFIX = "Shell_";

void SetShown(engine::Component* part, bool shown) {
    if (part != nullptr)
        part->gameObject()->SetActive(shown);
}

void Paint(engine::ui::Sprite* sprite, engine::Color color) {
    if (sprite != nullptr)
        sprite->SetColor(color);
}

// The local player's own vehicle of that player id, as the battle's registry knows it.
bool IsOwnVehicle(int playerId) {
    const VehicleController* vehicle = hud::ShipOf(playerId);
    return vehicle != nullptr && vehicle->IsMain();
}

// Gives null when there is no vehicle or it carries no weapon of this kind; the lookup adds no
// entry. The pointer leads into the vehicle's own map, so callers fetch it anew each time instead
// of storing it.
Weapon* WeaponOf(VehicleController* vehicle, GunShellInfo::ShellType type) {
    if (vehicle == nullptr)
        return nullptr;
    const auto found = vehicle->weapons.find(type);
    return found == vehicle->weapons.end() ? nullptr : &found->second;
}

// Takes a plain number because the battle messages carry the shell kind that way.
bool IsGuidedMissile(int shellType) {
    return shellType == static_cast<int>(GunShellInfo::ShellType::Missile_ATGW) ||
           shellType == static_cast<int>(GunShellInfo::ShellType::Missile_SACLOS);
}

// Stops the blink, keeping its handle as the last one started.
void StopBlink(const engine::Coroutine& routine) {
    if (routine)
        CoroutineHelper::Stop(routine);
}

}  // namespace

void FireButtonCDL::Awake() {
    FireButtonBase::Awake();
    Dispatcher::Subscribe<EventId::SACLOSAimed, &FireButtonCDL::OnSACLOSAimed>(this, EVENT_PRIORITY);
    // The button starts out dimmed; the blink is what brings in normalColor.
    SetColor(inactiveColor);
}

void FireButtonCDL::OnDestroy() {
    FireButtonBase::OnDestroy();
    Dispatcher::Unsubscribe<EventId::SACLOSAimed, &FireButtonCDL::OnSACLOSAimed>(this);
    // The blink runs on the shared host, which outlives the button.
    StopBlink(blinkingRoutine);
}

void FireButtonCDL::SetColor(engine::Color color) {
    Paint(sprFireButton.get(), color);
}

// Aim messages for other vehicles are ignored. For the player's own, any earlier blink is ended
// first, so repeated messages with true restart the blink instead of stacking a second one, and
// false leaves the button dimmed.
void FireButtonCDL::OnSACLOSAimed(EventInfo_IB& info) {
    if (!IsOwnVehicle(info.int1))
        return;
    // The handle is kept after a stop, so this branch also runs when the last blink has already
    // ended; OnBlinkStopped has to cope with that.
    if (blinkingRoutine) {
        StopBlink(blinkingRoutine);
        OnBlinkStopped();
        SetColor(inactiveColor);
    }
    if (info.bool1)
        blinkingRoutine = CoroutineHelper::Play(Blink());
}

// Alternates the two colours until it is stopped or the button is gone. Each colour lasts
// BLINKING_FREQUENCY seconds, so the constant is a duration and a full cycle takes twice as long.
engine::Routine FireButtonCDL::Blink() {
    const engine::Ref<FireButtonCDL> self(this);
    while (FireButtonCDL* button = self.get()) {
        button->SetColor(button->normalColor);
        co_yield engine::WaitForSeconds(BLINKING_FREQUENCY);
        // The button may be destroyed during a wait, so the pointer is fetched again after each
        // one.
        if (FireButtonCDL* still = self.get())
            still->SetColor(still->inactiveColor);
        co_yield engine::WaitForSeconds(BLINKING_FREQUENCY);
    }
}

void FireButtonCDL::Fields(engine::FieldVisitor& f) {
    FireButtonBase::Fields(f);
    f("normalColor", normalColor);
    f("inactiveColor", inactiveColor);
}

// Sets the flag and the state together; Update stops running the bar only for the Disabled state.
void FireButtonSL::SimulateReloading() {
    SetIsReloading(true);
    state = BattleConsumableButton::ButtonState::Reloading;
}

void FireButtonSL::Update() {
    if (state == BattleConsumableButton::ButtonState::Disabled)
        return;
    Weapon* weapon = WeaponOf(BattleController::MyVehicle(), shellType);
    ProgressBar* reload = bar.get();
    if (weapon == nullptr || reload == nullptr)
        return;
    const float progress = weapon->ReloadingProgress();
    // A finished reload shows as an empty bar, not a full one: progress 0.4 gives 0.4, while 1
    // gives 0.
    reload->SetPercentage(progress >= 1 ? 0 : progress);
}

// Asks whether the clip is playing first, since it can be called when no blink was running or when
// the clip has already ended.
void FireButtonSL::OnBlinkStopped() {
    if (AudioDispatcher::IsPlaying(UIBattleSoundEnum::RocketGuidance))
        AudioDispatcher::StopClip(UIBattleSoundEnum::RocketGuidance);
}

// Blinks and sounds only while the weapon can fire. With no weapon, or one still reloading, it
// checks again every frame and keeps the inactive colour that the last cycle or the aim message
// left.
engine::Routine FireButtonSL::Blink() {
    const engine::Ref<FireButtonSL> self(this);
    while (FireButtonSL* button = self.get()) {
        Weapon* weapon = WeaponOf(BattleController::MyVehicle(), button->shellType);
        if (weapon == nullptr || !weapon->IsReady()) {
            co_yield engine::WaitForNextFrame();
            continue;
        }
        // The clip is started again at the head of a cycle only if it has run out, so blinks
        // shorter than the clip do not restart it.
        if (!AudioDispatcher::IsPlaying(UIBattleSoundEnum::RocketGuidance))
            AudioDispatcher::PlayClip(UIBattleSoundEnum::RocketGuidance, false);
        button->SetColor(button->normalColor);
        co_yield engine::WaitForSeconds(BLINKING_FREQUENCY);
        if (FireButtonSL* still = self.get())
            still->SetColor(still->inactiveColor);
        co_yield engine::WaitForSeconds(BLINKING_FREQUENCY);
    }
}

void FireButtonSL::Fields(engine::FieldVisitor& f) {
    FireButtonCDL::Fields(f);
    f("bar", bar);
}

void FireButtonRQL::Awake() {
    FireButtonBase::Awake();
    Dispatcher::Subscribe<EventId::SecondaryWeaponUsed, &FireButtonRQL::OnSecondaryWeaponUsed>(
        this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::SACLOSLaunchRequired, &FireButtonRQL::OnSACLOSLaunchRequired>(
        this, EVENT_PRIORITY);
    // Sets a known look from the start: the gun icon shown, the missile icon hidden.
    ShowGun();
}

void FireButtonRQL::OnDestroy() {
    FireButtonBase::OnDestroy();
    Dispatcher::Unsubscribe<EventId::SecondaryWeaponUsed, &FireButtonRQL::OnSecondaryWeaponUsed>(this);
    Dispatcher::Unsubscribe<EventId::SACLOSLaunchRequired, &FireButtonRQL::OnSACLOSLaunchRequired>(this);
    StopBlink(blinkingRoutine);
}

Weapon* FireButtonRQL::MissileWeapon() {
    return WeaponOf(BattleController::MyVehicle(), GunShellInfo::ShellType::Missile_SACLOS);
}

// Rounds to the nearest whole second, so 0.4 shows as 0, 2.5 as 2 and 3.5 as 4.
int FireButtonRQL::TimerSeconds(float seconds) {
    // The default rounding mode takes halves to the even neighbour.
    return static_cast<int>(std::nearbyint(seconds));
}

void FireButtonRQL::Update() {
    VehicleController* mine = BattleController::MyVehicle();
    engine::ui::Label* timer = lblTimer.get();
    if (mine == nullptr || timer == nullptr)
        return;
    bool ready = true;
    float left = 0;
    // A super weapon takes the place of the missile weapon for the timer, even when its consumable
    // is not there yet. In that case, as with no missile weapon at all, ready stays true and the
    // timer is hidden.
    if (mine->SuperWeaponInfo() != nullptr) {
        if (const BattleConsumable* super = mine->SuperWeaponBC()) {
            ready = super->ReadyForUse();
            left = super->TimeLeftToReload();
        }
    } else if (Weapon* weapon = MissileWeapon()) {
        ready = weapon->IsReady();
        left = weapon->ReloadRemainingSeconds();
    }
    SetShown(timer, !ready);
    if (!ready)
        timer->SetText(std::to_string(TimerSeconds(left)));
}

// One touch holds two elements: the base call writes the one for shellType, and this adds the
// guided missile's. Passing IsPressed each time also clears the second element after the release.
void FireButtonRQL::OnInputSourceUpdate() {
    FireButtonBase::OnInputSourceUpdate();
    if (engine::CustomController* touch = Halvo::Input::TouchController())
        touch->SetButtonValue(static_cast<int>(GunShellInfo::ShellType::Missile_SACLOS), IsPressed());
}

// Undoes everything the blink changes, so it has to follow a StopBlink; a blink still running
// would paint over it.
void FireButtonRQL::ShowGun() {
    SetShown(sprMachineGunIcon.get(), true);
    SetShown(sprMissileIcon.get(), false);
    Paint(sprBg.get(), normalColor);
    Paint(sprMachineGunIcon.get(), normalColor);
}

void FireButtonRQL::OnSACLOSLaunchRequired(EventInfo_B& info) {
    launchRequired = info.bool1;
    StopBlink(blinkingRoutine);
    // The gun look is restored before the blink starts, because the blink swaps in the missile
    // icon itself and must have the last word.
    ShowGun();
    if (launchRequired)
        blinkingRoutine = CoroutineHelper::Play(Blink());
}

void FireButtonRQL::OnSecondaryWeaponUsed(EventInfo_IIIV& info) {
    // Here int1 is the player and int2 the shell kind. Other players' shots and the player's own
    // gun or flares leave the warning running.
    if (info.int1 != BattleController::MyPlayerId() || !IsGuidedMissile(info.int2))
        return;
    StopBlink(blinkingRoutine);
    ShowGun();
}

// Swaps the icons once, then alternates the inactive and alert colours on the background and the
// missile icon. It never restores the gun icon; whoever stops it calls ShowGun.
engine::Routine FireButtonRQL::Blink() {
    const engine::Ref<FireButtonRQL> self(this);
    if (FireButtonRQL* button = self.get()) {
        SetShown(button->sprMissileIcon.get(), true);
        SetShown(button->sprMachineGunIcon.get(), false);
    }
    while (FireButtonRQL* button = self.get()) {
        Paint(button->sprBg.get(), button->inactiveColor);
        Paint(button->sprMissileIcon.get(), button->inactiveColor);
        co_yield engine::WaitForSeconds(BLINKING_FREQUENCY);
        if (FireButtonRQL* still = self.get()) {
            Paint(still->sprBg.get(), still->alertColor);
            Paint(still->sprMissileIcon.get(), still->alertColor);
        }
        co_yield engine::WaitForSeconds(BLINKING_FREQUENCY);
    }
}

void FireButtonRQL::Fields(engine::FieldVisitor& f) {
    FireButtonBase::Fields(f);
    f("lblTimer", lblTimer);
    f("sprMachineGunIcon", sprMachineGunIcon);
    f("sprMissileIcon", sprMissileIcon);
    f("sprBg", sprBg);
    f("normalColor", normalColor);
    f("inactiveColor", inactiveColor);
    f("alertColor", alertColor);
}

// Listens to the switch as well as to the battle messages. OnDestroy removes the same set, so an
// addition here needs its counterpart there.
void FireButtonAutoShootingRQL::Awake() {
    FireButtonBase::Awake();
    if (AutoShootingSwitcherHL* toggle = autoShooting.get())
        toggle->OnAutoShootingSwitched.Add(
            engine::MakeDelegate(this, &FireButtonAutoShootingRQL::SetAutoShooting));
    using B = FireButtonAutoShootingRQL;
    Dispatcher::Subscribe<EventId::SecondaryWeaponUsedHL, &B::OnSecondaryWeaponUsed>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::ConsumableUsed, &B::OnConsumableUsed>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::SACLOSLaunchRequired, &B::OnSACLOSLaunchRequired>(this,
                                                                                     EVENT_PRIORITY + 1);
    Dispatcher::Subscribe<EventId::MainTankAppeared, &B::OnMainTankAppeared>(this, EVENT_PRIORITY);
}

void FireButtonAutoShootingRQL::OnDestroy() {
    FireButtonBase::OnDestroy();
    if (AutoShootingSwitcherHL* toggle = autoShooting.get())
        toggle->OnAutoShootingSwitched.Remove(
            engine::MakeDelegate(this, &FireButtonAutoShootingRQL::SetAutoShooting));
    using B = FireButtonAutoShootingRQL;
    Dispatcher::Unsubscribe<EventId::SecondaryWeaponUsedHL, &B::OnSecondaryWeaponUsed>(this);
    Dispatcher::Unsubscribe<EventId::ConsumableUsed, &B::OnConsumableUsed>(this);
    Dispatcher::Unsubscribe<EventId::SACLOSLaunchRequired, &B::OnSACLOSLaunchRequired>(this);
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &B::OnMainTankAppeared>(this);
    StopBlink(blinkingRoutine);
}

HelicopterController* FireButtonAutoShootingRQL::MyVehicle() const {
    return myVehicle.get();
}

void FireButtonAutoShootingRQL::OnMainTankAppeared(EventInfo_SimpleEvent& /*info*/) {
    // The cast gives null if the player's vehicle is no helicopter. Update then does nothing, and
    // the missile sprite keeps the icon it has.
    myVehicle = dynamic_cast<HelicopterController*>(BattleController::MyVehicle());
    ShowAndColour(false, true);
    const HelicopterController* mine = myVehicle.get();
    const ConsumableInfo* superWeapon = mine != nullptr ? mine->SuperWeaponInfo() : nullptr;
    if (superWeapon == nullptr || sprMissile.get() == nullptr)
        return;
    if (const ConsumableInfo* definition = ConsumableInfo::GetInfo(superWeapon->id))
        sprMissile->SetSprite(definition->GetIcon(true));
}

// Hidden icons are skipped, so visibility must be set before this is called. The background is
// painted in either case.
void FireButtonAutoShootingRQL::PaintShown(engine::Color color) {
    for (engine::ui::Sprite* sprite : {sprMissile.get(), sprMachineGun.get()})
        if (sprite != nullptr && sprite->gameObject()->activeSelf())
            Paint(sprite, color);
    Paint(sprBg.get(), color);
}

// Automatic shooting overrides both arguments: the gun icon is hidden, the missile icon shown and
// the look dimmed. In manual mode (false, true) shows the gun and (true, false) the missile, both
// in normalColor.
void FireButtonAutoShootingRQL::ShowAndColour(bool missile, bool machineGun) {
    const bool automatic = ProfileInfo::isAutoShooting;
    SetShown(sprMachineGun.get(), machineGun && !automatic);
    SetShown(sprMissile.get(), automatic || missile);
    PaintShown(automatic ? inactiveColor : normalColor);
}

// Keeps a required launch visible when the mode changes. A running blink is not stopped and paints
// its own colour again at its next step.
void FireButtonAutoShootingRQL::SetAutoShooting() {
    ShowAndColour(launchRequired, !launchRequired);
}

void FireButtonAutoShootingRQL::Update() {
    HelicopterController* mine = myVehicle.get();
    engine::ui::Label* timer = lblTimer.get();
    if (mine == nullptr || timer == nullptr)
        return;
    // Readiness comes from the helicopter; the branches below only find the seconds to print. If
    // neither yields a source, the timer reads 0.
    const bool ready = mine->IsMissileReady();
    SetShown(timer, !ready);
    if (ready)
        return;
    float left = 0;
    if (mine->SuperWeaponInfo() != nullptr) {
        if (const BattleConsumable* super = mine->SuperWeaponBC())
            left = super->TimeLeftToReload();
    } else if (Weapon* weapon = WeaponOf(mine, GunShellInfo::ShellType::Missile_SACLOS)) {
        left = weapon->ReloadRemainingSeconds();
    }
    timer->SetText(std::to_string(FireButtonRQL::TimerSeconds(left)));
}

// The base version is not called: the button writes the Usual element whatever its shellType, and
// leaves the guided missile's element alone.
void FireButtonAutoShootingRQL::OnInputSourceUpdate() {
    if (engine::CustomController* touch = Halvo::Input::TouchController())
        touch->SetButtonValue(static_cast<int>(GunShellInfo::ShellType::Usual), IsPressed());
}

void FireButtonAutoShootingRQL::StopAndShowGun() {
    StopBlink(blinkingRoutine);
    ShowAndColour(false, true);
}

void FireButtonAutoShootingRQL::OnSACLOSLaunchRequired(EventInfo_B& info) {
    launchRequired = info.bool1;
    // Ends the previous blink in either case, so a repeated request starts over with a single
    // routine.
    StopAndShowGun();
    if (launchRequired)
        blinkingRoutine = CoroutineHelper::Play(Blink());
}

// Item 0 is the player and item 1 the shell kind. If either cannot be read as a number, the
// message is ignored.
void FireButtonAutoShootingRQL::OnSecondaryWeaponUsed(EventInfo_U& info) {
    const std::optional<int32_t> player = hud::IntItem(info, 0);
    const std::optional<int32_t> kind = hud::IntItem(info, 1);
    if (player && kind && *player == BattleController::MyPlayerId() && IsGuidedMissile(*kind))
        StopAndShowGun();
}

// A missile can also be launched as a consumable, which is recognised by its prefab name.
// Consumables without a definition, a prefab name or a shell in the pool end here.
void FireButtonAutoShootingRQL::OnConsumableUsed(EventInfo_II& info) {
    if (info.int1 != BattleController::MyPlayerId())
        return;
    const ConsumableInfo* definition = ConsumableInfo::GetInfo(info.int2);
    if (definition == nullptr || definition->prefabName.empty() ||
        !ShellPoolManager::ContainsShell(definition->prefabName) ||
        !definition->prefabName.starts_with(SHELL_PREFIX))
        return;
    // For example, Shell_Missile_SACLOS loses its six-character prefix and parses as
    // Missile_SACLOS, which stops the warning. Shell_Flare parses too but is no guided missile,
    // and a name that matches no kind gives an empty result.
    const auto kind = engine::EnumParse<GunShellInfo::ShellType>(
        std::string_view(definition->prefabName).substr(SHELL_PREFIX.size()));
    if (kind && IsGuidedMissile(static_cast<int>(*kind)))
        StopAndShowGun();
}

// Colours go through PaintShown, so the blink follows whichever icon is visible if the shooting
// mode is switched while it runs.
engine::Routine FireButtonAutoShootingRQL::Blink() {
    const engine::Ref<FireButtonAutoShootingRQL> self(this);
    if (FireButtonAutoShootingRQL* button = self.get())
        button->ShowAndColour(true, false);
    while (FireButtonAutoShootingRQL* button = self.get()) {
        button->PaintShown(button->inactiveColor);
        co_yield engine::WaitForSeconds(BLINKING_FREQUENCY);
        if (FireButtonAutoShootingRQL* still = self.get())
            still->PaintShown(still->alertColor);
        co_yield engine::WaitForSeconds(BLINKING_FREQUENCY);
    }
}

void FireButtonAutoShootingRQL::Fields(engine::FieldVisitor& f) {
    FireButtonBase::Fields(f);
    f("lblTimer", lblTimer);
    f("sprMissile", sprMissile);
    f("sprMachineGun", sprMachineGun);
    f("sprBg", sprBg);
    f("normalColor", normalColor);
    f("inactiveColor", inactiveColor);
    f("alertColor", alertColor);
    f("autoShooting", autoShooting);
}

void AutoShootingSwitcherHL::Awake() {
    engine::ui::ToggleButton* toggle = autoShootingToggle.get();
    if (toggle == nullptr)
        return;
    // In the tutorial the switch is hidden and the stored choice is left as it is; otherwise the
    // toggle takes over the stored choice.
    if (ProfileInfo::IsBattleTutorial())
        toggle->gameObject()->SetActive(false);
    else
        toggle->SetIsOn(static_cast<bool>(ProfileInfo::isAutoShooting));
    // Added after the toggle has its first value, so setting that value cannot reach
    // OnToggleSwitched.
    toggle->changed().Add(engine::MakeDelegate(this, &AutoShootingSwitcherHL::OnToggleSwitched));
}

void AutoShootingSwitcherHL::OnDestroy() {
    if (engine::ui::ToggleButton* toggle = autoShootingToggle.get())
        toggle->changed().Remove(engine::MakeDelegate(this, &AutoShootingSwitcherHL::OnToggleSwitched));
}

void AutoShootingSwitcherHL::OnToggleSwitched(engine::ui::ToggleButton* toggle) {
    // Stored before the listeners are called, because they read the new mode from ProfileInfo and
    // not from an argument.
    ProfileInfo::isAutoShooting = toggle->isOn();
    OnAutoShootingSwitched.Invoke();
}

void AutoShootingSwitcherHL::Fields(engine::FieldVisitor& f) {
    f("autoShootingToggle", autoShootingToggle);
}
