#pragma once

#include "engine/base/Object.h"
#include "engine/object/GameObject.h"
#include "engine/object/Script.h"
#include "game/core/bus/fwd.h"

// Parks the 2D pointer of the aircraft lessons on one of the HUD anchors of the template.
class BattleTutorialArrowController : public engine::Script {
public:
    // None outside a training battle whose template has one.
    static BattleTutorialArrowController* Instance();

    engine::GameObject* MoveLessonPoitnerWrapper() const { return moveLessonPoitnerWrapper.get(); }
    engine::GameObject* ThrottleLessonWrapper() const { return throttleLessonWrapper.get(); }
    engine::GameObject* FireLessonWrapper() const { return fireLessonWrapper.get(); }
    // The touch anchor on a device that shows the touch sticks, else the desktop one.
    engine::GameObject* WarmTrapLessonWrapper() const;
    engine::GameObject* ArrowPointer() const { return arrowPointer.get(); }
    // An active pointer moves under the anchor first, keeping its local placement.
    void SetActiveArrow(engine::GameObject* anchor, bool active);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnSkipTutorial(EventInfo_SimpleEvent& info);

    engine::Ref<engine::GameObject> arrowPointer;
    engine::Ref<engine::GameObject> moveLessonPoitnerWrapper;
    engine::Ref<engine::GameObject> throttleLessonWrapper;
    engine::Ref<engine::GameObject> fireLessonWrapper;
    engine::Ref<engine::GameObject> warmTrapLessonWrapperTouchIface;
    engine::Ref<engine::GameObject> warmTrapLessonWrapperPCIface;
    bool isInstance = false;
};
