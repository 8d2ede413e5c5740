#pragma once

#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "engine/ui/fwd.h"

namespace engine {
class AudioClip;
}

// A whole-second countdown on the label of its own object: count, count - 1, ..., 0, with an event at 0.
class Counter : public engine::Script {
public:
    engine::Event<> OnStop;

    bool IsActive() const { return isActive; }
    void SetIsActive(bool value) { isActive = value; }
    int CountAtStart() const { return countAtStart; }
    void SetCountAtStart(int value) { countAtStart = value; }
    int CurrentCount() const { return currentCount; }
    void SetCurrentCount(int value) { currentCount = value; }
    engine::ui::Label* TextMesh() const { return textMesh.get(); }

    void StartTimer(int count, bool showCounter);
    void StopTimer();
    void MoveToEnd();
    void Count();

    void Awake() override;

private:
    engine::Ref<engine::ui::Label> textMesh;
    bool isActive = false;
    int countAtStart = 0;
    int currentCount = 0;
};

// Ticks through the battle's last ten seconds: once a second, twice a second in the last five.
class CountdownBeep : public engine::Script {
public:
    static constexpr float COUNTDOWN_REMAINING_TIME_MIN = 5.0F;
    static constexpr float COUNTDOWN_REMAINING_TIME_MAX = 10.0F;
    static constexpr float BEEP_FREQUENCY_MIN = 0.5F;
    static constexpr float BEEP_FREQUENCY_MAX = 1.0F;

    engine::Ref<engine::AudioClip> timerTickSound;

    void PlayCountdownSound();
    void StopCountdownSound();
    bool CountdownStarted() const { return countdownStarted; }
    int Ticks() const { return ticks; }

    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    // Whole seconds left in the battle; below 0 outside one.
    virtual int TimeLeft() const;

private:
    engine::Routine CountdownRoutine();

    bool countdownStarted = false;
    engine::Coroutine countdownSoundPlayingRoutine;
    int ticks = 0;
};

// The room service's ping on a label, in development builds.
class PingShow : public engine::Script {
public:
    engine::Ref<engine::ui::Label> textMesh;

    void Show();

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;
};
