#pragma once

#include "engine/base/Connection.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/battle/vehicles/weapons/GunShellInfo.h"
#include "game/core/bus/fwd.h"

// A fire button of the HUD. It never fires: once per input update, while enabled, it writes whether it
// is held into the touch controller's button at the index of its shell kind, and the vehicle reads the
// action mapped there through the input facade. It also shows the reload of its shell kind's weapon.
class FireButtonBase : public engine::Script {
public:
    engine::Ref<engine::ui::UIItem> fireButton;
    engine::Ref<engine::ui::Sprite> sprFireButton;
    // The key of the button in the HUD root's table and the index of the button element it drives.
    GunShellInfo::ShellType shellType = GunShellInfo::ShellType::Usual;

    bool IsReloading() const { return isReloading; }
    void SetIsReloading(bool value) { isReloading = value; }
    // The vehicle's report that it has just fired this button's shell kind.
    virtual void SimulateReloading();
    // Draws a press; writes nothing to the touch controller.
    void SimulateClick();
    bool IsPressed() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    virtual void OnInputSourceUpdate();
    virtual void FireButton_Down() = 0;
    virtual void FireButton_Up() = 0;
    virtual void OnReloaded(EventInfo_I& info);

private:
    void WritePressed(bool pressed) const;

    bool isReloading = false;
    engine::Connection inputSourceUpdate;
};
