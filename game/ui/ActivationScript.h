#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "game/core/tools/IActivated.h"

// An on/off look and a state number, kept as they are set.
class ActivationScriptBase : public engine::Script, public IActivated {
public:
    bool Activated() const override { return activated_; }
    void SetActivated(bool value) override { activated_ = value; }
    int32_t State() const override { return state_; }
    void SetState(int32_t value) override { state_ = value; }

private:
    bool activated_ = false;
    int32_t state_ = 0;
};

// Switches a group of objects between looks prepared on it, one look per state number: which objects
// show, and the colour, text, size, local position, rotation and scale of each. Only what a look
// switches on is touched, so what an earlier look set stays where the new one is silent.
class ActivationScript : public ActivationScriptBase {
public:
    struct ElementStateData {
        bool changeActivityEnabled = false;
        bool isActive = true;
        bool colorEnabled = false;
        engine::Color color = engine::Color::white();
        bool textEnabled = false;
        std::string text;
        bool sizeEnabled = false;
        engine::Vector3 size;
        bool localPositionEnabled = false;
        engine::Vector3 localPosition;
        bool localRotationEnabled = false;
        // Euler angles in degrees.
        engine::Vector3 localRotation;
        bool localScaleEnabled = false;
        engine::Vector3 localScale;
        void Fields(engine::FieldVisitor& f);
    };
    struct ElementState {
        engine::Ref<engine::GameObject> go;
        ElementStateData stateData;
        void Fields(engine::FieldVisitor& f);
    };
    struct ElementStateArray {
        std::string description;
        std::vector<ElementState> elementsArray;
        void Fields(engine::FieldVisitor& f);
    };

    std::vector<ElementStateArray> states;
    int32_t activeState = 1;
    int32_t inactiveState = 0;
    int32_t initState = 0;

    // Once: clamps initState into the states and applies it.
    void Init();
    int32_t State() const override { return state; }
    // Out-of-range numbers are ignored; the current state again applies nothing.
    void SetState(int32_t value) override;
    bool Activated() const override { return state == activeState; }
    void SetActivated(bool value) override;
    // The current state's description, or its number.
    std::string StateString() const;
    void UpdateStateObjects();

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    int32_t state = 0;
    bool isInited = false;
};
