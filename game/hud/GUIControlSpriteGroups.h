#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"

// The HUD's control visuals in named groups, so that a whole control shows, hides or fades at once.
class GUIControlSpriteGroups : public engine::Script {
public:
    struct State;
    using Sprites = std::vector<engine::Ref<engine::ui::Sprite>>;
    using Objects = std::vector<engine::Ref<engine::GameObject>>;

    Sprites moveJoystickSprites;
    Sprites upDownJoystickSprites;
    Sprites primaryFireBtnSprites;
    Sprites secondaryFireBntSprites;
    Sprites throttleLevelSprites;
    Sprites gunSightCircleSprites;
    Sprites zoomSprites;
    Sprites superWeaponSprites;
    Objects consumableButtonsForTouchInterface;
    Objects consumableButtonsForPCInterface;
    Objects turnBackButton;

    static GUIControlSpriteGroups* Instance();
    // The running component's lists themselves, so callers may add to them; null without a component.
    static Sprites* MoveJoystickSprites();
    static Sprites* UpDownJoystickSprites();
    static Sprites* PrimaryFireBtnSprites();
    static Sprites* SecondaryFireBntSprites();
    static Sprites* ThrottleLevelSprites();
    static Sprites* GunSightCircleSprites();
    static Sprites* ZoomSprites();
    static Sprites* SuperWeaponSprites();
    static Objects* ConsumableButtonsForTouchInterface();
    static Objects* ConsumableButtonsForPCInterface();
    static Objects* TurnBackButton();
    // The eight sprite groups of the running component; empty without one.
    static std::vector<Sprites*>& Everything();

    static void SetActiveSpriteGroups(const Sprites* sprites, bool activate);
    static void SetActiveSpriteGroups(const std::vector<Sprites*>& groups, bool activate);
    static void SetActiveSpriteGroups(const Objects* objects, bool activate);
    static void SetAlphaSpriteGroups(const Sprites* sprites, float alpha);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnMainTankAppeared(EventInfo_SimpleEvent&);
};
