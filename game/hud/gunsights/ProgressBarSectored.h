/*
 * Declares a progress ring whose callers write a value and whose look follows from it. The value
 * and lit sectors change immediately, but the state is recomputed in FixedUpdate, so State can lag
 * behind Percentage by one fixed step.
 */
#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/ui/ProgressBar.h"

// The warplane gunsight's lock-on ring: one more sector lit for each equal share of the lock, a red circle
// and a pulse once locked, and a blink while the missile is aimed and ready.
class ProgressBarSectored : public engine::Script, public IProgressBar {
public:
    enum class BarState { Disabled = 0, InProgress = 1, FullProgress = 2 };

    // Seconds for each half of the blink, so a full hidden and shown cycle takes 0.8 s.
    static constexpr float BLINKING_FREQUENCY = 0.4F;
    static constexpr int EVENT_PRIORITY = 3;
    static constexpr const char* CIRCLE_SPRITE = "sight auto";
    static constexpr const char* CIRCLE_LOCKED_SPRITE = "sight auto red";

    std::vector<engine::Ref<engine::ui::Sprite>> sectors;
    engine::Ref<engine::ui::Sprite> externalCircle;
    float percentage = 0;
    engine::Color normalColor = engine::Color::white();
    engine::Color targetLockedColor = engine::Color::white();
    float targetLockedColorStartAlpha = 1;
    float animationSpeed = 3;
    float animationMinAlpha = 0.2F;
    float animationMaxAlpha = 1;
    bool isInited = false;
    // Direction of the pulse: 1 while the alpha rises, -1 while it falls.
    int sign = 1;
    int curStep = 0;
    float animationCurAlpha = 0;
    // Progress per sector, set by Init and used as a divisor, so it must not be 0 when Refill
    // runs.
    float stepVal = 0;

    float Percentage() const override { return percentage; }
    void SetPercentage(float value) override;
    BarState State() const { return state; }
    void SetState(BarState value);
    void Init();
    void OnHideGunSight();
    void OnSACLOSAimed(EventInfo_IB& info);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void ApplyState();
    void Refill();
    void SetSectorsAlpha(float alpha);
    void SetSectorsColor(engine::Color color);
    void SetCircleSprite(const char* sprite);
    void SetCircleAlpha(float alpha);
    engine::Routine Blink();

    BarState state = BarState::Disabled;
    // Kept so that the next aiming event for the own vehicle can stop the running blink before
    // starting another.
    engine::Coroutine blinkingRoutine;
};
