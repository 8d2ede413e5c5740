#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"

// A part of the battle screen that mirrors itself once at start for left-handed play, when the stored
// setting "SwapControls" is on.
class SwapableControls : public engine::Script {
public:
    static constexpr const char* SWAP_CONTROLS_KEY = "SwapControls";

    virtual void Swap() = 0;
    void Start() override;
};

// Moves its objects to the mirror place about the anchor's vertical line.
class SwapControls : public SwapableControls {
public:
    std::vector<engine::Ref<engine::GameObject>> objectsToSwap;
    engine::Ref<engine::GameObject> anchorMiddleCenter;

    void Swap() override;
    void Fields(engine::FieldVisitor& f) override;
};

// Switches between a base and a swapped group of objects.
class SwapControlsWithObjectGroups : public SwapableControls {
public:
    std::vector<engine::Ref<engine::GameObject>> baseSettingsObjectsGroup;
    std::vector<engine::Ref<engine::GameObject>> swappedSettingsObjectsGroup;
    bool swapped = false;

    void Swap() override;
    void Fields(engine::FieldVisitor& f) override;
};

// Flips its transforms' horizontal scale.
class MirrorControls : public SwapableControls {
public:
    std::vector<engine::Ref<engine::Transform>> objectsForMirror;

    void Swap() override;
    void Fields(engine::FieldVisitor& f) override;
};
