#pragma once

#include "engine/math/Color.h"
#include "game/hud/buttons/FireButtonBase.h"

// The other titles' fire buttons, which show a press and a reload by colour only. A shot itself redraws
// nothing: the look changes at the next press, release or reload.

// The tank titles' button: pushed and reloading each have a colour of their own.
class FireButtonCV : public FireButtonBase {
public:
    engine::Color normalColor = engine::Color::white();
    engine::Color normalPushedColor = engine::Color::white();
    engine::Color reloadingColor = engine::Color::white();
    engine::Color reloadingPushedColor = engine::Color::white();

    void Fields(engine::FieldVisitor& f) override;

protected:
    void FireButton_Down() override;
    void FireButton_Up() override;
    void OnReloaded(EventInfo_I& info) override;
    virtual void Paint(engine::Color color);
};

class FireButtonJG : public FireButtonCV {};

// Also colours the centre of the button.
class FireButtonNR : public FireButtonCV {
public:
    engine::Ref<engine::ui::Sprite> sprCenterFireButton;

    void Fields(engine::FieldVisitor& f) override;

protected:
    void Paint(engine::Color color) override;
};

// The car and space titles' button: every press shows the reloading-pushed colour, also when ready.
class FireButtonKQ : public FireButtonBase {
public:
    engine::Color normalColor = engine::Color::white();
    engine::Color reloadingColor = engine::Color::white();
    engine::Color reloadingPushedColor = engine::Color::white();

    void Fields(engine::FieldVisitor& f) override;

protected:
    void FireButton_Down() override;
    void FireButton_Up() override;
    void OnReloaded(EventInfo_I& info) override;
};

class FireButtonOL : public FireButtonKQ {};

// The modern tank title's button: a glow while held and an icon tinted while reloading.
class FireButtonVM : public FireButtonBase {
public:
    engine::Ref<engine::ui::Sprite> sprIcon;
    engine::Ref<engine::ui::Sprite> sprGlow;
    engine::Color sprIconNormalColor = engine::Color::white();
    engine::Color sprIconReloadingColor = engine::Color::white();

    void Fields(engine::FieldVisitor& f) override;

protected:
    void FireButton_Down() override { Refresh(); }
    void FireButton_Up() override { Refresh(); }
    void OnReloaded(EventInfo_I& info) override;

private:
    void Refresh();
};
