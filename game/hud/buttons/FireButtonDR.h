#pragma once

#include "engine/base/Object.h"
#include "game/hud/buttons/FireButtonBase.h"

class ProgressBar;

// The naval title's fire button: the on icon while the gun is ready, the off icon and the reload bar
// filling while it reloads, the pressed overlay while held.
class FireButtonDR : public FireButtonBase {
public:
    engine::Ref<engine::ui::Sprite> sprIconOn;
    engine::Ref<engine::ui::Sprite> sprIconOff;
    engine::Ref<engine::GameObject> objDown;
    engine::Ref<ProgressBar> reloadBar;
    bool canUseWeapon = false;

    void SimulateReloading() override;
    void SetColor();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    void FireButton_Down() override;
    void FireButton_Up() override;
    void OnReloaded(EventInfo_I& info) override;

private:
    void OnCanUseWeapon(EventInfo_B& info);
};
