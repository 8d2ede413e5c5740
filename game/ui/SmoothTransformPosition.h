#pragma once

#include <vector>

#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Tweens.h"
#include "game/core/bus/EventId.h"
#include "game/core/bus/fwd.h"

// Slides its object from an offset into its place: at its first frame, at later enablings and, when
// asked, at bus events.
class SmoothTransformPosition : public engine::Script {
public:
    engine::Vector3 deltaStartpos;
    float delayBefore = 0;
    bool activateOnEnable = true;
    bool deactivateOnPPkey = false;
    bool activateOnEvent = false;
    float tweenDuration = 0.7F;
    std::vector<EventId> id;
    engine::ui::Tweener tweener;
    engine::Vector3 endPosition;
    bool started = false;
    engine::Coroutine moveRoutine;
    bool isHasTouchableAreaInside = false;

    void SetEndPosition();
    void StartMoving();
    engine::Routine MoveRoutine();
    // A slide already in flight goes on; another one starts from the offset.
    void EventActivator(EventId eventId, EventInfo* payload);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;
};
