/*
 * Drives two alarm signals. Module_Alarm keeps pairs of threat and target, and each frame sets the
 * pause of a looping sound from the closest pair. Module_AlarmButtons finds the buttons that carry
 * flares and blinks their backgrounds while a missile is on the player, raising a sound event when
 * the blink starts and stops. The first is reached through a static instance, the second works
 * from bus events.
 */
#include "game/hud/Module_Alarm.h"

#include <algorithm>

#include "engine/base/ClientState.h"
#include "engine/base/Delegate.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Sprite.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/AudioSourceInsert.h"
#include "game/battle/BattleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/CoroutineHelper.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/data/ConsumableInfo.h"
#include "game/hud/buttons/BattleConsumableButton.h"

ENGINE_REGISTER_COMPONENT(Module_Alarm, "Module_Alarm");
ENGINE_REGISTER_COMPONENT(Module_AlarmButtons, "Module_AlarmButtons");

// Holds the event outside any component, so listeners can join it through PlayAlarmSound without
// having a Module_AlarmButtons.
struct Module_AlarmButtons::State {
    engine::Event<bool> playAlarmSound;
};

namespace {

// Filled in Awake and released in OnDestroy; in between, the static Add and Remove find the module
// here, and otherwise they do nothing.
constexpr core::InstanceSlot<Module_Alarm> instance{};

constexpr int EVENT_PRIORITY = 3;

// Accepts a null button, and a button without an alarm background; both are skipped.
void ShowAlarm(BattleConsumableButton* button, bool show) {
    if (engine::ui::Sprite* background = button ? button->bgForAlarm.get() : nullptr)
        background->gameObject()->SetActive(show);
}

}  // namespace

Module_Alarm* Module_Alarm::Instance() {
    return instance;
}

void Module_Alarm::Add(engine::Transform& source, engine::Transform& target) {
    Module_Alarm* alarm = Instance();
    if (alarm == nullptr)
        return;
    if (!alarm->sourceTargets)
        alarm->sourceTargets.emplace();
    auto& entries = *alarm->sourceTargets;
    // One entry per threat: adding the same source again only changes its target, so a single
    // Remove is enough to clear it.
    const auto found =
        std::ranges::find_if(entries, [&source](const Entry& entry) { return entry.key == &source; });
    if (found != entries.end())
        found->target = &target;
    else
        entries.push_back({&source, &source, &target});
    // Without the sound yet, a later threat asks again.
    if (!alarm->alarmSourceInsert) {
        // Created after the entry is stored, so the first delay already takes the new pair into
        // account.
        alarm->alarmSourceInsert =
            AudioDispatcher::CustomLoopASI(UIBattleSoundEnum::Alarm, alarm->DelayLoop(), alarm->defaultRange);
        if (alarm->alarmSourceInsert)
            alarm->StartCoroutine(AudioSourceInsert::CustomLoop(alarm->alarmSourceInsert));
    }
}

void Module_Alarm::Remove(engine::Transform& source) {
    Module_Alarm* alarm = Instance();
    if (alarm == nullptr || !alarm->sourceTargets)
        return;
    // Matches by address alone. The list may end up empty but the sound stays, and the next Update
    // sets its delay to 0.
    std::erase_if(*alarm->sourceTargets, [&source](const Entry& entry) { return entry.key == &source; });
}

void Module_Alarm::Update() {
    if (alarmSourceInsert && sourceTargets)
        UpdateDelay();
}

void Module_Alarm::UpdateDelay() {
    // Recomputed each frame because both ends of a pair move. An empty list gives 0, the same
    // value DelayLoop uses for silence.
    if (alarmSourceInsert)
        alarmSourceInsert->customLoopDelay = sourceTargets && !sourceTargets->empty() ? DelayLoop() : 0;
}

// Returns no value when no pair is alive, which differs from a distance of 0. A pair with either
// end gone is skipped; live pairs at 300 and 120 give 120.
std::optional<float> Module_Alarm::MinDistance() const {
    std::optional<float> nearest;
    if (!sourceTargets)
        return nearest;
    for (const Entry& entry : *sourceTargets) {
        const engine::Transform* source = entry.source.get();
        const engine::Transform* target = entry.target.get();
        if (source == nullptr || target == nullptr)
            continue;
        const float distance = engine::Vector3::Distance(source->position(), target->position());
        nearest = nearest ? std::min(*nearest, distance) : distance;
    }
    return nearest;
}

float Module_Alarm::DelayLoop() const {
    // Entries whose threat or target is gone do not beep: without a live one the alarm is silent.
    const std::optional<float> nearest = MinDistance();
    // The delay shrinks as the threat closes in: with a default distance of 400, a threat at 120
    // gives 0.3 and one at 40 gives 0.1. A default distance of zero or less gives 0 and avoids the
    // division.
    return nearest && defaultDistance > 0 ? *nearest / defaultDistance : 0;
}

void Module_Alarm::Awake() {
    instance.Take(this);
}

void Module_Alarm::OnDestroy() {
    instance.Release(this);
}

// Only the tuning values are visited; the pairs and the sound exist at run time alone.
void Module_Alarm::Fields(engine::FieldVisitor& f) {
    f("defaultDistance", defaultDistance);
    f("defaultRange", defaultRange);
}

engine::Event<bool>& Module_AlarmButtons::PlayAlarmSound() {
    return engine::Live<State>().playAlarmSound;
}

void Module_AlarmButtons::Awake() {
    Dispatcher::Subscribe(EventId::SACLOSLaunched,
                          engine::MakeDelegate(this, &Module_AlarmButtons::OnSACLOSLaunched), EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::MyVehicleCrashing, &Module_AlarmButtons::OnMyVehicleCrashing>(
        this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::MyTankRespawned, &Module_AlarmButtons::OnMyTankRespawned>(this,
                                                                                             EVENT_PRIORITY);
}

void Module_AlarmButtons::Start() {
    // Cleared first, so the list holds just what this pass finds. Buttons that are missing or have
    // no consumable info are left out.
    buttonsWithFlare.clear();
    for (const engine::Ref<BattleConsumableButton>& button : battleConsumableButtons) {
        const ConsumableInfo* info = button ? button->Info() : nullptr;
        if (info != nullptr && (info->id == FLARE_ID_A || info->id == FLARE_ID_B))
            buttonsWithFlare.push_back(button);
    }
}

void Module_AlarmButtons::OnDestroy() {
    Dispatcher::Unsubscribe(EventId::SACLOSLaunched,
                            engine::MakeDelegate(this, &Module_AlarmButtons::OnSACLOSLaunched));
    Dispatcher::Unsubscribe<EventId::MyVehicleCrashing, &Module_AlarmButtons::OnMyVehicleCrashing>(this);
    Dispatcher::Unsubscribe<EventId::MyTankRespawned, &Module_AlarmButtons::OnMyTankRespawned>(this);
    // The blink runs on the shared host, which outlives the battle screen and its buttons.
    if (blinkingRoutineAlarm)
        CoroutineHelper::Stop(blinkingRoutineAlarm);
    blinkingRoutineAlarm = {};
}

void Module_AlarmButtons::StartAlarmBlinking(bool start) {
    // Ends a running blink before anything else, also when a new one is about to start. So at most
    // one routine runs, and listeners hear false before the next true.
    if (blinkStarted) {
        PlayAlarmSound().Invoke(false);
        CoroutineHelper::Stop(blinkingRoutineAlarm);
        blinkingRoutineAlarm = {};
        blinkStarted = false;
    }
    // Runs whether or not a blink was active, so a stop hides the backgrounds in either case.
    for (const engine::Ref<BattleConsumableButton>& button : buttonsWithFlare)
        ShowAlarm(button.get(), start);
    if (!start)
        return;
    PlayAlarmSound().Invoke(true);
    blinkingRoutineAlarm = CoroutineHelper::Play(BlinkRoutine(BLINK_HALF_PERIOD));
    blinkStarted = true;
}

// Endless by design: it ends only when its handle is stopped, by StartAlarmBlinking or OnDestroy.
// Buttons and colours are copied at the start, so later changes to the component do not reach a
// running blink.
engine::Routine Module_AlarmButtons::BlinkRoutine(float halfPeriod) {
    // The buttons are weak handles: the routine's host outlives them.
    const std::vector<engine::Ref<BattleConsumableButton>> buttons = buttonsWithFlare;
    const engine::Color max = alarmColorMax;
    const engine::Color min = alarmColorMin;
    while (true) {
        for (const engine::Color color : {max, min}) {
            for (const engine::Ref<BattleConsumableButton>& button : buttons) {
                if (engine::ui::Sprite* background = button ? button->bgForAlarm.get() : nullptr)
                    background->SetColor(color);
                // Each button is coloured a frame after the one before. With two buttons, a half
                // cycle takes two frames plus the half period.
                co_yield engine::WaitForNextFrame{};
            }
            // Also keeps the loop yielding when there are no buttons.
            co_yield engine::WaitForSeconds(halfPeriod);
        }
    }
}

void Module_AlarmButtons::OnSACLOSLaunched(EventId, EventInfo* payload) {
    // The missile names its victim and whether it starts or ends; a payload without them says nothing.
    const auto* info = dynamic_cast<const EventInfo_IB*>(payload);
    // Missiles aimed at others are ignored, as is any launch when no button carries flares. For
    // the own player, true starts the blink and false stops it.
    if (info != nullptr && !buttonsWithFlare.empty() && info->int1 == BattleController::MyPlayerId())
        StartAlarmBlinking(info->bool1);
}

void Module_AlarmButtons::OnMyVehicleCrashing(EventInfo_SimpleEvent&) {
    // A crash ends the alarm without waiting for the missile's own end event.
    StartAlarmBlinking(false);
}

void Module_AlarmButtons::OnMyTankRespawned(EventInfo_SimpleEvent&) {
    // Clears the alarm again, so the new life begins without a blink left from the last one.
    StartAlarmBlinking(false);
}

// The flare list is not visited, as Start derives it from the buttons.
void Module_AlarmButtons::Fields(engine::FieldVisitor& f) {
    f("battleConsumableButtons", battleConsumableButtons);
    f("alarmColorMax", alarmColorMax);
    f("alarmColorMin", alarmColorMin);
}
