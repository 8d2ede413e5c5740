/*
 * Shows one offer on a panel button and passes clicks on it to listeners. SetGame stores a copy of
 * the offer, sets the icons and calls UpdateElements, which builds the texts from that copy; a
 * language change runs UpdateElements again. Until SetGame has been called, both repainting and
 * clicking do nothing.
 */
#include "game/bank/GameOfferButton.h"

#include <exception>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tools/HelpTools.h"
#include "game/ui/ButtonsPanel.h"
#include "game/ui/Localizer.h"
#include "game/ui/MoneyWidgets.h"

ENGINE_REGISTER_COMPONENT(Halvo::Offers::GameOfferButton, "Halvo.Offers.GameOfferButton");

namespace Halvo::Offers {

namespace {

constexpr int EVENT_PRIORITY = 3;

std::string Mark(engine::Color color) {
    return HelpTools::To2DToolKitColorFormatString(color, "^C");
}

}  // namespace

// The strings are the keys by which scene data fills these members, so renaming one cuts existing
// data off from its member.
void GameOfferButton::Fields(engine::FieldVisitor& f) {
    f("iconUp", iconUp);
    f("iconDown", iconDown);
    f("lblGameName", lblGameName);
    f("gameNameTextColor", gameNameTextColor);
    f("gameNameColor", gameNameColor);
    f("rewardLine", rewardLine);
    f("lblReward", lblReward);
    f("awardTextColor", awardTextColor);
    f("moneyIcon", moneyIcon);
}

// OnDestroy has to undo exactly these two registrations, with the same object and methods, or a
// destroyed button could still be called.
void GameOfferButton::Awake() {
    Dispatcher::Subscribe<EventId::OnLanguageChange, &GameOfferButton::OnLanguageChange>(this,
                                                                                         EVENT_PRIORITY);
    if (auto* button = GetComponent<engine::ui::Button>())
        button->clicked().Add(engine::MakeDelegate(this, &GameOfferButton::OnClicked));
}

void GameOfferButton::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::OnLanguageChange, &GameOfferButton::OnLanguageChange>(this);
    if (auto* button = GetComponent<engine::ui::Button>())
        button->clicked().Remove(engine::MakeDelegate(this, &GameOfferButton::OnClicked));
}

ButtonsPanel::PanelButton* GameOfferButton::PanelButton() const {
    return GetComponent<ButtonsPanel::PanelButton>();
}

// The offer is stored first because UpdateElements reads the member, not the parameter. Both
// button states take the sprite named by the offer's id. A standard exception is logged here and
// does not reach the caller.
void GameOfferButton::SetGame(const Halvo::Offers::GameOffer& offer) {
    try {
        gameOffer = offer;
        if (engine::ui::Sprite* up = iconUp.get())
            up->SetSprite(offer.id);
        if (engine::ui::Sprite* down = iconDown.get())
            down->SetSprite(offer.id);
        UpdateElements();
    } catch (const std::exception& e) {
        engine::Debug::LogException(e);
    }
}

void GameOfferButton::OnLanguageChange(EventInfo_SimpleEvent&) {
    UpdateElements();
}

void GameOfferButton::UpdateElements() {
    if (!gameOffer)
        return;
    if (engine::ui::Label* name = lblGameName.get())
        name->SetText(Localizer::GetText("lblHalvoGameOfferName", Mark(gameNameTextColor),
                                         Mark(gameNameColor), gameOffer->name));
    const ProfileInfo::Price& award = gameOffer->award;
    // An award below 1 hides the whole reward line, and its label and icon are left alone.
    if (award.value < 1) {
        if (ButtonsPanel::PanelButton* line = rewardLine.get())
            line->gameObject()->SetActive(false);
        return;
    }
    if (engine::ui::Label* reward = lblReward.get()) {
        // A label without inline styling gets empty strings in the places of the colour marks, so
        // the award's value keeps its position among the arguments.
        const bool colours = reward->inlineStyling();
        reward->SetText(Localizer::GetText("lblHalvoGameOfferReward", colours ? Mark(awardTextColor) : "",
                                           colours ? Mark(award.MoneySpecificColor()) : "",
                                           award.LocalizedValue()));
    }
    if (MoneyIcon* icon = moneyIcon.get())
        icon->SetIsGold(award.currency == ProfileInfo::PriceCurrency::Gold);
}

// A swipe of the right panel's column is no click; this build's panel does not scroll.
void GameOfferButton::OnClicked(engine::GameObject*) {
    // The true tells listeners to open the offer's store page.
    if (gameOffer)
        clicked.Invoke(*gameOffer, true);
}

}  // namespace Halvo::Offers
