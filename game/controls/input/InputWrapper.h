#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/base/ClientState.h"
#include "engine/object/Script.h"
#include "game/core/tasks/InstanceSlot.h"

// Counts runs of presses of an action: a press within MULTIPLE_CLICK_RATE of the one before continues the
// run (a double or a triple press), a later one starts a new run.
class InputWrapper : public engine::Script {
public:
    static constexpr float MULTIPLE_CLICK_RATE = 0.25F;

    class ButtonInteraction {
    public:
        // Game time of the last counted press; 0 for a new record.
        float lastInteractedTime = 0;
        int MultipleClicksCount = 0;
        // Counts one press now.
        void RegisterInteraction();

    private:
        friend class InputWrapper;
        int countedFrame = -1;
    };

    static InputWrapper* Instance() { return instance; }

    // True when the action went down in this frame and its run of presses, this press counted, has at
    // least `times` presses. A press is counted once in its frame however many readers ask; false, and
    // nothing counted, with no instance.
    static bool GetButtonDown(std::string_view buttonName, int times);
    // Counts one press of the action, making its record on first use.
    ButtonInteraction& GetInteraction(std::string_view buttonName);

    void Awake() override;
    void OnDestroy() override;

    std::map<std::string, ButtonInteraction, std::less<>> buttonInteractions;

private:
    static constexpr core::InstanceSlot<InputWrapper> instance{};
};
