#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/UIItem.h"
#include "engine/ui/UpDownButton.h"
#include "engine/ui/fwd.h"

// A two-state button with an unavailable look: not activated, it fades, swaps objects and, unless told
// otherwise, stops taking clicks. A value set before it wakes is applied when it wakes.
class ActivatedUpDownButton : public engine::ui::UpDownButton {
public:
    engine::Ref<engine::GameObject> activatedGO;
    std::vector<engine::Ref<engine::GameObject>> activatedObjects;
    engine::Ref<engine::GameObject> disactivatedGO;
    std::vector<engine::Ref<engine::GameObject>> disactivatedObjects;
    std::vector<engine::Ref<engine::GameObject>> objectsToChangeAlpha;
    // Fully transparent while not activated.
    std::vector<engine::Ref<engine::GameObject>> objectsToHide;
    float activeAlpha = 1;
    float inactiveAlpha = 0.6F;
    // Keeps taking clicks while showing the unavailable look.
    bool alwaysActiveUIItem = false;

    bool Activated() const { return isActivated; }
    void SetActivated(bool value);
    virtual void UseActivation(bool fromAwake);
    // Replaces the alpha of the object's sprite and label colours, keeping red, green and blue.
    static void SetAlphaForAllWidgets(engine::GameObject* object, float alpha);

    void OnEnable() override;
    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    bool isActivated = true;
    bool isInited = false;
};

// A button that recolours its objects' sprites and labels while pressed.
class VelmoraUpDownButton : public engine::ui::BaseItemControl {
public:
    std::vector<engine::Ref<engine::GameObject>> objectsToChangeColor;
    engine::Color upStateSpriteColor = engine::Color::white();
    engine::Color downStateSpriteColor = engine::Color::white();
    engine::Color upStateLabelColor = engine::Color::white();
    engine::Color downStateLabelColor = engine::Color::white();

    void SetColor();
    void ButtonDown();
    void ButtonUp();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;
};

// The label and sprite of a button's content, set in the scenes.
class UpDownBtnContent : public engine::Script {
public:
    engine::Ref<engine::ui::Label> txtLbl;
    engine::Ref<engine::ui::Sprite> spr;

    void Fields(engine::FieldVisitor& f) override;
};

// A hangar button, found by object name by the panel switcher: its clickable item (switched off, it
// ignores presses) and the mask that lets it show through the dark layer.
class UIButton : public engine::Script {
public:
    engine::Ref<engine::ui::UIItem> uiItem;
    engine::Ref<engine::GameObject> depthMask;

    void Fields(engine::FieldVisitor& f) override;
};

// A hangar field that can be shown through the dark layer.
class UIField : public engine::Script {
public:
    engine::Ref<engine::GameObject> depthmask;

    void Fields(engine::FieldVisitor& f) override;
};
