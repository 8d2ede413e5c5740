#include "game/controls/input/InputWrapper.h"

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/controls/input/Input.h"

ENGINE_REGISTER_COMPONENT(InputWrapper, "InputWrapper");

struct InputWrapper::State {
    InputWrapper* instance = nullptr;
};

namespace {

const bool stateRegistered = engine::RegisterClientState<InputWrapper::State>();

}  // namespace

decltype(InputWrapper::instance) InputWrapper::instance{&InputWrapper::State::instance};

void InputWrapper::ButtonInteraction::RegisterInteraction() {
    const float now = engine::Time::time();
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
    if (instance) {
        engine::Debug::LogError("InputWrapper: a second instance destroys itself");
        Destroy(this);
        return;
    }
    instance = this;
}

void InputWrapper::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}
