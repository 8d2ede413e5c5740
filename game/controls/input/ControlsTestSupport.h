#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/app/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputMapping.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIItem.h"
#include "game/controls/input/BattleControlsLinks.h"
#include "game/controls/input/Input.h"

namespace controls_test {

// An 800 x 600 screen seen by one interface camera at one world unit a pixel, the world's origin at the
// screen's middle (400, 300); the battle's links answer from the fixture's fields.
class ControlsTest : public ::testing::Test {
protected:
    ControlsTest() : engine(0.02) {
        engine::Screen::ResetForTests();
        engine::Screen::SetResolution(800, 600, true);
        engine::PlayerPrefs::ResetForTests();
        auto* object = engine::GameObject::Create("HudCamera");
        object->transform()->SetPosition({0, 0, -10});
        camera = object->AddComponent<engine::ui::UICamera>();
        // The size is half the view's height, 300 units for half of 600 pixels, which gives one
        // unit a pixel. World point (100, 50) is therefore at pixel (500, 350).
        camera->SetOrthographicSize(300);
        BattleControlsLinks::guiCamera = [this] { return camera; };
        BattleControlsLinks::isTargetPlatformForShowingJoysticks = [] { return true; };
        // The lambdas that capture the fixture read its fields when called, so a test may flip a
        // field between two ticks.
        BattleControlsLinks::battleSettingsOnScreen = [this] { return settingsShown; };
        BattleControlsLinks::statTableOnScreen = [this] { return statTableShown; };
        BattleControlsLinks::chatCommandsOnScreen = [] { return false; };
        // An empty answer makes FloatSpeedXYJoystick fall back to the stored preference, or to 0.5
        // when there is none.
        BattleControlsLinks::turretRotationSensitivity = [] { return std::optional<float>(); };
        BattleControlsLinks::turretControlType = [this] { return turretType; };
        BattleControlsLinks::isCameraZoomed = [this] { return zoomed; };
        BattleControlsLinks::myPlayerId = [] { return 7; };
        Halvo::Input::TouchController();
    }
    ~ControlsTest() override {
        // Several hooks captured this fixture and would call into a dead object if they stayed
        // set.
        BattleControlsLinks::guiCamera = nullptr;
        BattleControlsLinks::isTargetPlatformForShowingJoysticks = nullptr;
        BattleControlsLinks::battleSettingsOnScreen = nullptr;
        BattleControlsLinks::statTableOnScreen = nullptr;
        BattleControlsLinks::chatCommandsOnScreen = nullptr;
        BattleControlsLinks::turretRotationSensitivity = nullptr;
        BattleControlsLinks::turretControlType = nullptr;
        BattleControlsLinks::isCameraZoomed = nullptr;
        BattleControlsLinks::myPlayerId = nullptr;
        engine::Screen::ResetForTests();
        engine::PlayerPrefs::ResetForTests();
    }

    // A square touchable sprite of `size` units at a world point.
    static engine::GameObject* MakeItem(const std::string& name, engine::Vector3 at, float size = 100,
                                        engine::Transform* parent = nullptr) {
        auto* object = engine::GameObject::Create(name, parent);
        object->transform()->SetPosition(at);
        object->AddComponent<engine::ui::UIItem>();
        object->AddComponent<engine::ui::SlicedSprite>()->SetDimensions({size, size});
        return object;
    }

    // Only injects the touch; the caller must tick the engine for the controls to handle it.
    static void Finger(int id, engine::Vector2 at, engine::TouchPhase phase = engine::TouchPhase::Began) {
        engine::Input::InjectTouch({id, at, phase});
    }

    // Holds a finger for `frames` frames (its first one Began, the rest Stationary) at a screen point.
    void Hold(engine::Vector2 at, int frames, int id = 0) {
        // Three frames give Began, Stationary, Stationary. No Ended phase is sent, so a control
        // has to notice the lift by the finger no longer being reported.
        for (int i = 0; i < frames; ++i) {
            Finger(id, at, i == 0 ? engine::TouchPhase::Began : engine::TouchPhase::Stationary);
            engine.Tick();
        }
    }

    engine::testing::TestEngine engine;
    engine::ui::UICamera* camera = nullptr;
    bool settingsShown = false;
    bool statTableShown = false;
    bool zoomed = false;
    // Empty means no choice was made, and the joystick uses the default type from Settings.
    std::optional<int> turretType;
};

}  // namespace controls_test
