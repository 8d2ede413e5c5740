#pragma once

#include <optional>

#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/data/GameOffer.h"

class MoneyIcon;

namespace Halvo::ButtonsPanel {
class PanelButton;
}

// A clickable element of a cross-promotion offer: it tells who listens which offer was clicked and whether
// the offer's store page should open.
class IGameOfferObject {
public:
    virtual ~IGameOfferObject() = default;
    virtual engine::Event<Halvo::Offers::GameOffer, bool>& Clicked() = 0;
    // Null before an offer is given.
    virtual const Halvo::Offers::GameOffer* GameOffer() const = 0;
};

namespace Halvo::Offers {

// The offers panel's button of one offer: the game's icon and name, and the award for installing it.
class GameOfferButton : public engine::Script, public IGameOfferObject {
public:
    engine::Ref<engine::ui::Sprite> iconUp;
    engine::Ref<engine::ui::Sprite> iconDown;
    engine::Ref<engine::ui::Label> lblGameName;
    engine::Color gameNameTextColor = engine::Color::white();
    engine::Color gameNameColor{1.0F, 0.7F, 0.0F, 1.0F};
    engine::Ref<ButtonsPanel::PanelButton> rewardLine;
    engine::Ref<engine::ui::Label> lblReward;
    engine::Color awardTextColor = engine::Color::white();
    engine::Ref<MoneyIcon> moneyIcon;

    engine::Event<Halvo::Offers::GameOffer, bool>& Clicked() override { return clicked; }
    const Halvo::Offers::GameOffer* GameOffer() const override { return gameOffer ? &*gameOffer : nullptr; }
    // The panel button the offer's button is stacked by.
    ButtonsPanel::PanelButton* PanelButton() const;

    void SetGame(const Halvo::Offers::GameOffer& offer);
    void UpdateElements();
    void OnClicked(engine::GameObject*);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnLanguageChange(EventInfo_SimpleEvent&);

    engine::Event<Halvo::Offers::GameOffer, bool> clicked;
    std::optional<Halvo::Offers::GameOffer> gameOffer;
};

}  // namespace Halvo::Offers
