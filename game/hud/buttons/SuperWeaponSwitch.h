#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/core/tasks/InstanceSlot.h"

class BattleConsumableButton;

// Shows the fire buttons, or the super-weapon buttons when the player took a super weapon into battle.
class FireButtonSwitcherToSuperWeapon : public engine::Script {
public:
    static FireButtonSwitcherToSuperWeapon* Instance() { return instance; }

    std::vector<engine::Ref<engine::GameObject>> wrapperFireButtons;
    std::vector<engine::Ref<engine::GameObject>> wrapperSuperWeaponButtons;
    bool isSuperWeaponUse = false;

    bool IsSuperWeaponUse() const { return isSuperWeaponUse; }
    void SwitchToSuperWeaponButton(bool flag);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    static constexpr core::InstanceSlot<FireButtonSwitcherToSuperWeapon> instance{};
};

// The WWII-aircraft title's super-weapon button of each layout, blinking while the super weapon is aimed.
class SuperWeaponLayerSL : public engine::Script {
public:
    static SuperWeaponLayerSL* Instance() { return instance; }

    engine::Ref<BattleConsumableButton> superWeaponButtonTouchIface;
    engine::Ref<BattleConsumableButton> superWeaponButtonNonTouchIface;

    // The button of the layout on screen.
    BattleConsumableButton* SuperWeaponButton() const;
    void OnSuperWeaponAimed(EventInfo_IB& info);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    static constexpr core::InstanceSlot<SuperWeaponLayerSL> instance{};
};
