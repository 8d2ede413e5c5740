/*
 * Resizes one selected layout control by following the distance between two fingers from frame to
 * frame. Update does all the work: the toggle gates it, a moved control is reported to the holder,
 * and then the pinch is applied. Between frames it keeps the last finger distance and the position
 * to hold.
 */
#include "game/hud/BattleInterfaceScaleable.h"

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Toggle.h"
#include "game/hud/BattleInterfaceAgent.h"

ENGINE_REGISTER_COMPONENT(BattleInterfaceScaleable, "BattleInterfaceScaleable");

void BattleInterfaceScaleable::Fields(engine::FieldVisitor& f) {
    f("btnToggleable", btnToggleable);
    f("battleInterfacePrefabHolder", battleInterfacePrefabHolder);
}

void BattleInterfaceScaleable::Awake() {
    agent = gameObject()->GetComponent<BattleInterfaceAgent>();
}

void BattleInterfaceScaleable::Update() {
    const engine::ui::ToggleButton* toggle = btnToggleable.get();
    if (!toggle || !toggle->isOn())
        return;
    BattleInterfacePrefabHolder* holder = battleInterfacePrefabHolder.get();
    BattleInterfaceAgent* mark = agent.get();
    // The agent's flag is cleared only when it is passed on here; while the holder is already
    // modified it stays set.
    if (holder && mark && mark->TransformChanged() && !holder->isParamsModified()) {
        holder->SetIsParamsModified(true);
        mark->ClearTransformChanged();
    }
    engine::Transform* t = transform();
    if (engine::Input::touchCount() >= 2) {
        isScaling = true;
        if (holder)
            holder->SetIsParamsModified(true);
        const engine::Vector2 a = engine::Input::GetTouch(0).position;
        const engine::Vector2 b = engine::Input::GetTouch(1).position;
        const float distance = engine::Vector2::Distance(a, b);
        // Zero means that no distance is recorded yet, so the first frame measures against itself
        // and gets a ratio of 1.
        if (startLength == 0) {
            startLength = distance;
            tempPos = t->localPosition();
        }
        // Fingers on one spot measure nothing to scale by.
        if (startLength <= 0)
            return;
        diffScale = distance / startLength;
        // The baseline follows the fingers, so each ratio covers one frame: 100 to 150 gives 1.5,
        // then 150 to 400 would take 1.5 to 4, which is cut to 2.
        startLength = distance;
        lastLength = distance;
        engine::Vector3 scale = t->localScale() * diffScale;
        if (scale.x > MAX_SIZE)
            scale = {MAX_SIZE, MAX_SIZE, MAX_SIZE};
        else if (scale.x < MIN_SIZE)
            scale = {MIN_SIZE, MIN_SIZE, MIN_SIZE};
        t->SetLocalScale(scale);
        t->SetLocalPosition(tempPos);
    } else if (isScaling) {
        diffScale = 1;
        // Without this reset the next pinch would be measured against the old finger distance and
        // the control would jump.
        startLength = 0;
        isScaling = false;
    }
}
