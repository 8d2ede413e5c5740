/*
 * Applies one of several prepared looks to a group of objects, chosen by number. Init runs once,
 * from Awake or from the first SetState or SetActivated that gets to it, and applies the initial
 * look. Later changes go through SetState, which stores the number and lets UpdateStateObjects
 * write the enabled properties to each object.
 */
#include "game/ui/ActivationScript.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/tools/MiscTools.h"

ENGINE_REGISTER_COMPONENT(ActivationScriptBase, "ActivationScriptBase");
ENGINE_REGISTER_COMPONENT(ActivationScript, "ActivationScript");

// The quoted names are the keys that scene data uses, so renaming one disconnects the values
// stored under it.
void ActivationScript::ElementStateData::Fields(engine::FieldVisitor& f) {
    f("changeActivityEnabled", changeActivityEnabled);
    f("isActive", isActive);
    f("colorEnabled", colorEnabled);
    f("color", color);
    f("textEnabled", textEnabled);
    f("text", text);
    f("sizeEnabled", sizeEnabled);
    f("size", size);
    f("localPositionEnabled", localPositionEnabled);
    f("localPosition", localPosition);
    f("localRotationEnabled", localRotationEnabled);
    f("localRotation", localRotation);
    f("localScaleEnabled", localScaleEnabled);
    f("localScale", localScale);
}

void ActivationScript::ElementState::Fields(engine::FieldVisitor& f) {
    f("go", go);
    f("stateData", stateData);
}

void ActivationScript::ElementStateArray::Fields(engine::FieldVisitor& f) {
    f("description", description);
    f("elementsArray", elementsArray);
}

void ActivationScript::Fields(engine::FieldVisitor& f) {
    f("states", states);
    f("activeState", activeState);
    f("inactiveState", inactiveState);
    f("initState", initState);
    f("state", state);
    f("isInited", isInited);
}

void ActivationScript::Awake() {
    Init();
}

void ActivationScript::Init() {
    if (isInited)
        return;
    isInited = true;
    // Must come before the clamp, whose upper bound would be -1 with no states, below its lower
    // bound of 0.
    if (states.empty()) {
        state = 0;
        return;
    }
    // With three states, 7 becomes 2 and -3 becomes 0. The corrected number is also kept in
    // initState.
    initState = std::clamp(initState, 0, static_cast<int32_t>(states.size()) - 1);
    state = initState;
    UpdateStateObjects();
}

void ActivationScript::SetState(int32_t value) {
    if (value < 0 || value >= static_cast<int32_t>(states.size()))
        return;
    // Makes sure the initial look is applied first. A SetState(1) before Awake applies initState
    // and then look 1, and the later Awake does not put the initial look back.
    Init();
    if (value == state)
        return;
    state = value;
    UpdateStateObjects();
}

void ActivationScript::SetActivated(bool value) {
    Init();
    const int32_t target = value ? activeState : inactiveState;
    if (target != state)
        SetState(target);
}

std::string ActivationScript::StateString() const {
    // The range test covers a script without states, which answers "0".
    if (state >= 0 && state < static_cast<int32_t>(states.size()) && !states[state].description.empty())
        return states[state].description;
    return std::to_string(state);
}

void ActivationScript::UpdateStateObjects() {
    if (state < 0 || state >= static_cast<int32_t>(states.size()))
        return;
    for (const ElementState& element : states[state].elementsArray) {
        engine::GameObject* go = element.go.get();
        // An element whose object is absent is skipped, and the rest of the look is still applied.
        if (!go)
            continue;
        std::unique_ptr<InterfaceElementBase> adapter = MiscTools::GetGameObjectInterfaceElement(go);
        const ElementStateData& data = element.stateData;
        if (data.changeActivityEnabled)
            go->SetActive(data.isActive);
        if (data.textEnabled)
            adapter->SetText(data.text);
        if (data.colorEnabled)
            adapter->SetColor(data.color);
        if (data.sizeEnabled)
            adapter->SetSize(data.size);
        if (data.localPositionEnabled)
            adapter->SetLocalPosition(data.localPosition);
        if (data.localRotationEnabled)
            adapter->SetLocalRotation(data.localRotation);
        if (data.localScaleEnabled)
            adapter->SetLocalScale(data.localScale);
    }
}
