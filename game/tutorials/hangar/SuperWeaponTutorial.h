#pragma once

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/base/Object.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"

class MapSelection;

// buySuperWeapons' one step, a part of the hangar scene rather than of the step template: on the way into
// battle it shows one of its prepared hints on the main menu, the map selection (with an arrow on the first
// map card) and the consumables page, and once a super weapon is owned the next departure records the
// tutorial. The controller switches it on when the tutorial is current and by the player's money.
class GoToSuperWeaponTutorial : public engine::Script, public engine::di::Injectable {
public:
    enum Hint : int {
        MainMenuHint = 0,
        MapSelectionHint = 1,
        ConsumablesHint = 2,
        SuperWeaponTabHint = 3,
        OwnedHint = 4,
        NoHint = -1
    };
    static constexpr int SUPER_WEAPON_TAB = 2;

    // The live step; none without a consumables page.
    static GoToSuperWeaponTutorial* Instance();
    // Once true it stays true for the run, even after the super weapons are spent.
    static bool HasSuperWeaponBought();
    // Whether the step should be on: a super weapon owned, or from level 2 a visible one the player can pay.
    static bool CheckIfEnoughMoney();

    void CheckPage(EventId id, EventInfo* info);
    void CheckPageWrapper(engine::ui::ToggleButtonGroup* group);
    void ActualStep(int step);
    void CheckSuperWeaponTab();
    void OnTabChanged(engine::ui::ToggleButtonGroup* group);
    void WentToBattle(EventId id, EventInfo* info);

    // The hint shown now, NoHint for none.
    int ShownHint() const { return shownHint; }
    engine::GameObject* ArrowClone() const { return arrowClone.get(); }

    void Inject(engine::di::Container& container) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

    std::vector<engine::Ref<engine::GameObject>> tutorSteps;
    engine::Ref<engine::Template> arrowPointerToMapframesCreator;

private:
    void Subscribe(bool on);
    void RemakeArrow();

    engine::Ref<engine::ui::ToggleButtonGroup> consumablesToggleButton;
    engine::Ref<engine::GameObject> arrowClone;
    engine::Ref<MapSelection> mapSelection;
    bool subscribed = false;
    int shownHint = NoHint;
};
