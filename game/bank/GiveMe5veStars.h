#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Connection.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/ui/fwd.h"

class TweenScale;

// The five stars of the rating prompt: a pressed star lights itself and those before it, and wakes the
// rate button, which stays inactive until a star is chosen.
class GiveMe5veStars : public engine::Script {
public:
    std::vector<engine::Ref<engine::ui::ToggleButton>> starsButtons;
    engine::Ref<ActivatedUpDownButton> btnRateThisGame;
    engine::Ref<TweenScale> tweenScale;
    bool switchOn = false;

    int32_t CountOfStars() const { return countOfStars; }
    void ShowMeFX();
    // The star whose item was pressed down; an item of none of the stars changes nothing.
    void OnDownUIItem(engine::ui::UIItem* item);

    void Start() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    int32_t countOfStars = 1;
    std::vector<engine::ScopedConnection> starPresses;
};
