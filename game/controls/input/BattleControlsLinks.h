#pragma once

#include <optional>

#include "engine/math/Vector.h"
#include "engine/ui/fwd.h"
#include "game/core/tools/Hook.h"

// What the on-screen controls ask of the battle screen, its windows, the battle camera and the battle, which
// connect themselves here.
struct BattleControlsLinks {
    // The battle screen's camera (BattleGUI.GuiCamera). Absent: none, and a control converts through the
    // interface camera that draws its own layer.
    static inline core::Hook<engine::ui::UICamera*()> guiCamera{"BattleControlsLinks::guiCamera"};
    // BattleGUI.IsTargetPlatformForShowingJoysticks.
    static inline core::Hook<bool()> isTargetPlatformForShowingJoysticks{
        "BattleControlsLinks::isTargetPlatformForShowingJoysticks"};
    // The in-battle settings window, the score table and the quick-chat command panel are on screen.
    static inline core::Hook<bool()> battleSettingsOnScreen{"BattleControlsLinks::battleSettingsOnScreen"};
    static inline core::Hook<bool()> statTableOnScreen{"BattleControlsLinks::statTableOnScreen"};
    static inline core::Hook<bool()> chatCommandsOnScreen{"BattleControlsLinks::chatCommandsOnScreen"};
    // The in-battle settings window's turret rotation sensitivity (0..1) and turret control type; none
    // while there is no such window.
    static inline core::Hook<std::optional<float>()> turretRotationSensitivity{
        "BattleControlsLinks::turretRotationSensitivity"};
    static inline core::Hook<std::optional<int>()> turretControlType{
        "BattleControlsLinks::turretControlType"};
    // BattleCamera.Instance.IsZoomed.
    static inline core::Hook<bool()> isCameraZoomed{"BattleControlsLinks::isCameraZoomed"};
    // BattleController.MyPlayerId.
    static inline core::Hook<int()> myPlayerId{"BattleControlsLinks::myPlayerId"};
    // The movement input of the local player's animal (the animal title's vehicle); none without one.
    static inline core::Hook<std::optional<engine::Vector2>()> myVehicleAxis{
        "BattleControlsLinks::myVehicleAxis"};

    // The camera to convert between the screen and the battle screen's world for a control on `layer`.
    static engine::ui::UICamera* CameraFor(int layer);
};
