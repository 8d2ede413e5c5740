#pragma once

#include <any>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/ui/Factory.h"

// The countdown of every offer card to the common end of the sale. The list builder takes the first list
// item of a card, so the template lists this component before the card's own, which it forwards to.
class SpecialOffer : public engine::Script, public IItem {
public:
    engine::Ref<engine::ui::Label> lblRemains;

    // While the server's time is before the options' end of the offers.
    static bool SpecialOfferIsActive();

    void Initialize(const std::vector<std::any>& parameters) override;
    void UpdateElements() override;
    engine::Vector2 GetSize() const override;
    std::string GetUniqId() const override;
    engine::Transform* MainTransform() const override;
    bool IsDestroyed() const { return onDestroyWasCalled; }
    IItem* BaseItem() const;

    void OffersEndTimeHandler();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnTimerTick(EventInfo_SimpleEvent&);
    void Refresh(bool manual);
    void DestroyHandler();

    bool onDestroyWasCalled = false;
    engine::Ref<engine::Component> baseItem;
};
