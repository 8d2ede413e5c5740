#pragma once

#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/battle/vehicles/weapons/GunShellInfo.h"
#include "game/core/bus/fwd.h"
#include "game/core/tools/Hook.h"
#include "game/data/OrderedMap.h"

class FireButtonBase;
class IGunSight;
class JoystickManager;
class ThrottleLevel;

// The battle screen's root: finds the HUD's parts under "HudCamera", keeps the status line, shows its
// object groups once the player's own ship has appeared and tells the battle that the HUD is ready; it
// places the gunsight for the aiming code and moves the touch controls off screen where there is no touch.
class BattleGUI : public engine::Script {
public:
    struct State;
    using FireButtonTable = OrderedMap<GunShellInfo::ShellType, engine::Ref<FireButtonBase>>;

    // The device reports touch support. Absent: a mobile platform has it.
    static inline core::Hook<bool()> touchSupported{"BattleGUI::touchSupported"};
    // A web-player build. Absent: never in this build.
    static inline core::Hook<bool()> isWebPlatform{"BattleGUI::isWebPlatform"};
    // The score table and the in-battle settings window are on screen. Absent: neither exists, so no.
    static inline core::Hook<bool()> statTableOnScreen{"BattleGUI::statTableOnScreen"};
    static inline core::Hook<bool()> battleSettingsOnScreen{"BattleGUI::battleSettingsOnScreen"};

    static BattleGUI* Instance();
    static bool IsInitialized();
    static bool IsTargetPlatformForShowingJoysticks();
    static bool IsWindowOnScreen();
    // Without a root: nothing, and an empty table.
    static void ShowGunSightForWorld(engine::Vector3 position, float distance);
    static void HideGunSight();
    static void MoveIndicatorRotationTurret(float deltaAngle);
    static void SetStatusText(const std::string& text);
    static const FireButtonTable& FireButtons();

    engine::ui::UICamera* GuiCamera() const;
    engine::ui::UICamera* ToolkitGuiCamera() const;
    IGunSight* GunSight() const;
    engine::ui::Label* StatusBar() const;
    // The car title's fixed gunsight; none elsewhere.
    engine::ui::Sprite* StaticGunsight() const;
    // The throttle of the warplane, WWII-aircraft and space-ship titles; none elsewhere.
    ::ThrottleLevel* ThrottleLevel() const;
    const std::vector<engine::Ref<engine::GameObject>>& AllJoysticksGroup() const {
        return allJoysticksGroup;
    }
    void CheckIfHideJoysticksNeed();

    std::vector<engine::Ref<engine::GameObject>> objectsToHideWhenStatTableAppears;
    std::vector<engine::Ref<engine::GameObject>> objectsToHideOnExitToHangar;
    std::vector<engine::Ref<FireButtonBase>> fireButtons;
    float minGunsightScale = 0;
    float maxGunsightScale = 0;
    std::vector<engine::Ref<engine::GameObject>> objectsToActivateOnAwake;
    std::vector<engine::Ref<engine::GameObject>> objectsToDeactivateOnAwake;
    // Set in the scene (or before the root wakes), else found by path when the root wakes.
    engine::Ref<engine::Component> iGunSight;
    engine::Ref<JoystickManager> joystickManager;
    engine::Ref<engine::ui::Widget> zoomButton;
    engine::Ref<engine::ui::Label> lblStatusBar;
    engine::Ref<engine::ui::Sprite> staticGunsight;
    engine::Ref<::ThrottleLevel> throttleLevel;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    const FireButtonTable& FireButtonsDict();
    void Subscribe(bool on);
    void OnMainTankAppeared(EventInfo_SimpleEvent&);
    void OnExitToHangar(EventInfo_SimpleEvent&);
    void OnStatTableChangeVisibility(EventInfo_B& info);
    void OnReconnect(EventInfo_SimpleEvent&);
    void OnBattleEnd(EventInfo_I&);

    engine::Ref<engine::ui::UICamera> guiCamera;
    std::vector<engine::Ref<engine::GameObject>> allJoysticksGroup;
    FireButtonTable fireButtonsDict;
    bool fireButtonsBuilt = false;
};
