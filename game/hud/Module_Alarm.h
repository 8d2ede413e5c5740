#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "game/core/bus/EventId.h"
#include "game/core/time/Range.h"

class AudioSourceInsert;
class BattleConsumableButton;
class EventInfo_B;
class EventInfo;
class EventInfo_SimpleEvent;

// The alarm beep while weapons run at the own vehicle: the nearer the nearest one is to its target, the
// faster it beeps.
class Module_Alarm : public engine::Script {
public:
    float defaultDistance = 2000;
    Halvo::Range::Range defaultRange{0.5F, 1.5F};

    static Module_Alarm* Instance();
    // Registers a threat, or aims a registered one at another target. Nothing while no alarm exists.
    static void Add(engine::Transform& source, engine::Transform& target);
    static void Remove(engine::Transform& source);

    // Over the entries whose threat and target still exist; none when there is no such entry.
    std::optional<float> MinDistance() const;
    // 0 (silent) while no live entry is left.
    float DelayLoop() const;
    size_t SourceCount() const { return sourceTargets ? sourceTargets->size() : 0; }

    // The battle table's alarm beeping at the loop's delay; null until a threat found the sound.
    const std::shared_ptr<AudioSourceInsert>& AlarmSourceInsert() const { return alarmSourceInsert; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void UpdateDelay();

    struct Entry {
        // The source's address names the entry once the source is gone; it is never followed.
        const engine::Transform* key = nullptr;
        engine::Ref<engine::Transform> source;
        engine::Ref<engine::Transform> target;
    };

    std::optional<std::vector<Entry>> sourceTargets;
    std::shared_ptr<AudioSourceInsert> alarmSourceInsert;
};

// Makes the flare buttons blink while a guided missile flies at the own vehicle.
class Module_AlarmButtons : public engine::Script {
public:
    struct State;
    static constexpr float BLINK_HALF_PERIOD = 0.4F;
    static constexpr int FLARE_ID_A = 8;
    static constexpr int FLARE_ID_B = 9;

    std::vector<engine::Ref<BattleConsumableButton>> battleConsumableButtons;
    engine::Color alarmColorMax{1, 0.2F, 0.2F, 1};
    engine::Color alarmColorMin{1, 0.2F, 0.2F, 0.2F};

    // Raised with true when a blink starts and with false when a running one stops.
    static engine::Event<bool>& PlayAlarmSound();

    const std::vector<engine::Ref<BattleConsumableButton>>& ButtonsWithFlare() const {
        return buttonsWithFlare;
    }
    bool IsBlinking() const { return blinkingRoutineAlarm.IsRunning(); }
    const engine::Coroutine& BlinkingRoutine() const { return blinkingRoutineAlarm; }
    void StartAlarmBlinking(bool start);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Routine BlinkRoutine(float halfPeriod);
    void OnSACLOSLaunched(EventId id, EventInfo* payload);
    void OnMyVehicleCrashing(EventInfo_SimpleEvent& info);
    void OnMyTankRespawned(EventInfo_SimpleEvent& info);

    std::vector<engine::Ref<BattleConsumableButton>> buttonsWithFlare;
    engine::Coroutine blinkingRoutineAlarm;
    bool blinkStarted = false;
};
