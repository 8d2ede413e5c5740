#pragma once

#include <cstdint>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"

// The hangar button that opens the special offers page while a sale runs, counting down to its end; it
// removes itself when the sale ends and does not come back in the same hangar visit.
class SalesButton : public engine::Script {
public:
    static constexpr int32_t OFFERS_ENTER_VOICE = 51;

    engine::Ref<engine::GameObject> sprBlackFriday;
    engine::Ref<engine::ui::Label> lblTimeLimitedSales;
    engine::Ref<engine::ui::Label> lblRemains;
    engine::Ref<engine::GameObject> remainsLayout;

    void Clicked();
    void SalesEndHandler();

    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    virtual void OnTimerTick(EventInfo_SimpleEvent&);
    // A manual refresh counts down also while the button is hidden.
    void Refresh(bool manual);

private:
    void OnClick(engine::GameObject*);

    engine::Ref<engine::ui::Button> cachedSalesButton;
    bool countingDown = false;
};
