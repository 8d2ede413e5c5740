/*
 * Declares the swipe hint's controls, its scene references and the tuning values that the
 * animation loop reads. Play and Stop share animationRoutine, the handle of the one loop that may
 * run.
 */
#pragma once

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The hint of the turret lessons: a hand that swipes to the right between two arrows, looping until stopped.
class SwipeLessonAnimation : public engine::Script {
public:
    // Fades count as done within 0.01 of their end.
    static constexpr float THRESHOLD = 0.99F;
    static constexpr float HAND_MOVE_LENGTH = 400;

    void Play();
    void Stop();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnBattleTutorialSkipping(EventInfo_SimpleEvent& info);
    engine::Routine Animation();
    engine::Routine FadeIn(engine::ui::Sprite* sprite, float speed);
    engine::Routine FadeOut(engine::ui::Sprite* sprite, float speed);

    engine::Ref<engine::ui::Sprite> sprArrowLeft;
    engine::Ref<engine::ui::Sprite> sprArrowRight;
    engine::Ref<engine::ui::Sprite> sprHand;
    engine::Ref<engine::ui::Sprite> sprCircle;
    engine::Ref<engine::Transform> handWrapper;
    engine::Ref<engine::GameObject> wrapper;
    // The share of the remaining alpha gap closed each frame; the two ratios below scale it for
    // the hand and the circle.
    float fadingSpeed = 0.1F;
    float handFadingRatio = 0.5F;
    float circleFadingRatio = 2;
    // Distance per frame, not per second.
    float moveSpeed = 1.25F;
    engine::Coroutine animationRoutine;
    bool subscribed = false;
};
