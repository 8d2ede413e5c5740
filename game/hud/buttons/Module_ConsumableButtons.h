#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "game/core/bus/fwd.h"
#include "game/core/tools/Hook.h"
#include "game/hud/InterfaceModuleBase.h"

class BattleConsumableButton;

// The HUD's row of consumable and super-weapon buttons: at every appearance of the own vehicle (after the
// battle tutorial) it binds each button of the current layout to its slot of the battle loadout, and it
// switches itself off at the battle's end.
class Module_ConsumableButtons : public InterfaceModuleBase {
public:
    using Buttons = std::vector<engine::Ref<BattleConsumableButton>>;

    // The consumable ids of the loadout's slots, -1 for an empty slot or one whose consumable the profile
    // or the catalogue lacks. Absent: the loadout is not built, so there is none and the row hides.
    static inline core::Hook<std::vector<int32_t>()> consumableSlots{
        "Module_ConsumableButtons::consumableSlots"};
    static inline core::Hook<std::vector<int32_t>()> superWeaponSlots{
        "Module_ConsumableButtons::superWeaponSlots"};
    // Puts the animal title's battle tutorial's tap hint at a world point; nothing without that tutorial.
    static inline core::Hook<void(engine::Vector3 position)> placeTutorialTapHint{
        "Module_ConsumableButtons::placeTutorialTapHint", [](engine::Vector3) {}};

    Buttons buttonsForTouchInterface;
    Buttons buttonsForPCInterface;
    Buttons superWeaponsButtonsForTouchInterface;
    Buttons superWeaponsButtonsForPCInterface;
    std::vector<engine::Ref<engine::GameObject>> objectsForTouchInterface;
    std::vector<engine::Ref<engine::GameObject>> objectsForPCInterface;

    // The lists of the current layout.
    const Buttons& ButtonsOfLayout() const;
    const Buttons& SuperWeaponsButtons() const;
    void Init();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Subscribe(bool on);
    void OnMainTankAppeared(EventInfo_SimpleEvent&);
    void OnBattleEnd(EventInfo_I&);
    void OnBattleLessonStarted(EventInfo_I& info);
    // Shows or hides the layout's first buttons, only when the loadout has nothing in its slots.
    static void ActiveButtons(const Buttons& buttons, const std::vector<int32_t>& slots, int32_t count,
                              bool active);
    static void InitButtons(const Buttons& buttons, const std::vector<int32_t>& slots, int32_t count,
                            int32_t firstIndex);

    bool created = false;
    bool tutorialSubscribed = false;
};
