/*
 * Tells a reader whether a press made in this frame is the second, third or later one of a quick
 * run, by keeping one record per action name and counting a press when a reader first asks about
 * it in its frame.
 */
#include "game/controls/input/InputWrapper.h"

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/controls/input/Input.h"

ENGINE_REGISTER_COMPONENT(InputWrapper, "InputWrapper");

void InputWrapper::ButtonInteraction::RegisterInteraction() {
    const float now = engine::Time::time();
    // The limit is inclusive and runs from the previous press, not the first of the run: presses
    // at 1.0, 1.2 and 1.4 s count 1, 2 and 3.
    if (now - lastInteractedTime <= MULTIPLE_CLICK_RATE)
        ++MultipleClicksCount;
    else
        MultipleClicksCount = 1;
    lastInteractedTime = now;
    countedFrame = engine::Time::frameCount();
}

bool InputWrapper::GetButtonDown(std::string_view buttonName, int times) {
    if (!instance || !Halvo::Input::GetButtonDown(buttonName))
        return false;
    auto it = instance->buttonInteractions.find(buttonName);
    const bool counted =
        it != instance->buttonInteractions.end() && it->second.countedFrame == engine::Time::frameCount();
    // GetInteraction counts a press on every call, so a second reader in the same frame must take
    // the stored record instead, or one press would pass for two.
    ButtonInteraction& interaction = counted ? it->second : instance->GetInteraction(buttonName);
    return interaction.MultipleClicksCount >= times;
}

InputWrapper::ButtonInteraction& InputWrapper::GetInteraction(std::string_view buttonName) {
    auto it = buttonInteractions.find(buttonName);
    if (it == buttonInteractions.end())
        it = buttonInteractions.emplace(std::string(buttonName), ButtonInteraction{}).first;
    it->second.RegisterInteraction();
    return it->second;
}

void InputWrapper::Awake() {
    if (!instance.Take(this, core::SecondInstance::DestroysItself,
                       "InputWrapper: a second instance destroys itself"))
        return;
}

void InputWrapper::OnDestroy() {
    instance.Release(this);
}
