/*
 * Asks the player to rate the game after the hangar has come up, and acts on the stars given.
 * Awake subscribes to the hangar event, whose handler queues the page when PromptDue() agrees;
 * BeforeActivation fills in the texts and the bonus. The rate button leads to a hint effect, a
 * thank-you or the store page, depending on the stars. Both ways of finishing tell the server,
 * close the window and report the choice. On the web platform Awake hooks up nothing.
 */
#include "game/bank/RateThisGame.h"

#include "engine/app/Application.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/bank/GiveMe5veStars.h"
#include "game/battle/stats/BattleStatisticsManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tools/HelpTools.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarController.h"
#include "game/net/HttpManager.h"
#include "game/net/bundles/SpriteFromRes.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/services/AppMetricaWrapper.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"
#include "game/ui/PriceRenderer.h"
#include "game/ui/UpDownButtons.h"

ENGINE_REGISTER_COMPONENT(RateThisGame, "RateThisGame");

namespace {

constexpr int EVENT_PRIORITY = 3;
constexpr int32_t FIRST_PLACE = 1;
constexpr int32_t FULL_RATING = 5;

std::string Mark(engine::Color color) {
    return HelpTools::To2DToolKitColorFormatString(color, "^C");
}

}  // namespace

void RateThisGame::Fields(engine::FieldVisitor& f) {
    f("rateThisGameWrapper", rateThisGameWrapper);
    f("lblRateThisGame", lblRateThisGame);
    f("rateBonus", rateBonus);
    f("lblRateThisGame_GameNameColor", lblRateThisGame_GameNameColor);
    f("lblRateThisGameColor", lblRateThisGameColor);
    f("mainCharacterTexture", mainCharacterTexture);
    f("giveMe5VeStars", giveMe5VeStars);
    f("lblRateThisGame2", lblRateThisGame2);
    f("lblHowWouldYouRate", lblHowWouldYouRate);
}

// Null when the stars, their button or its Button component is absent. Awake and OnDestroy both go
// through here, so the handler is removed from where it was added.
engine::ui::Button* RateThisGame::RateButton() const {
    const GiveMe5veStars* stars = giveMe5VeStars.get();
    const ActivatedUpDownButton* rate = stars ? stars->btnRateThisGame.get() : nullptr;
    return rate ? rate->gameObject()->GetComponent<engine::ui::Button>() : nullptr;
}

void RateThisGame::Awake() {
    // Leaves subscribed false, which makes OnDestroy skip its clean-up too.
    if (isWebPlatform())
        return;
    Dispatcher::Subscribe<EventId::AfterHangarInit, &RateThisGame::CheckForRateThisGamePopup>(this,
                                                                                              EVENT_PRIORITY);
    subscribed = true;
    if (engine::ui::Button* button = RateButton()) {
        // Removing first keeps a single handler on the button if it was already bound, so one
        // press is not handled twice.
        button->clicked().Remove(engine::MakeDelegate(this, &RateThisGame::OnRateButton));
        button->clicked().Add(engine::MakeDelegate(this, &RateThisGame::OnRateButton));
    }
}

void RateThisGame::OnDestroy() {
    if (!subscribed)
        return;
    Dispatcher::Unsubscribe<EventId::AfterHangarInit, &RateThisGame::CheckForRateThisGamePopup>(this);
    if (engine::ui::Button* button = RateButton())
        button->clicked().Remove(engine::MakeDelegate(this, &RateThisGame::OnRateButton));
}

// Every condition must hold: enough launches, not the first hangar entry, a rank of 1 and no
// rating for a bonus yet. The last one depends on the award: a player who rated without a bonus is
// asked again while the award is on, but not while it is off.
bool RateThisGame::PromptDue() {
    return ProfileInfo::launchesCount.live() >= MIN_LAUNCHES && !HangarController::FirstEnter.live() &&
           BattleStatisticsManager::MyVehicleRank() == FIRST_PLACE && !ProfileInfo::ratedForBonus.live() &&
           (GameDataOptions::isAwardForRateGameEnabled.live() || !ProfileInfo::isGameRated.live());
}

void RateThisGame::CheckForRateThisGamePopup(EventInfo_SimpleEvent&) {
    if (!PromptDue())
        return;
    // The page is queued here, not made active directly.
    GUIPager::EnqueuePage(PAGE_NAME, false, RATE_GAME_REQUIRED_VOICE);
    if (SpriteFromRes* picture = mainCharacterTexture.get())
        picture->SetupCharacterTexture(false);
}

// Reads the award option anew, so the prompt and the bonus agree with its present value.
void RateThisGame::BeforeActivation() {
    const std::string text = Mark(lblRateThisGameColor);
    const std::string name = Mark(lblRateThisGame_GameNameColor);
    const std::string& game = engine::Application::productName();
    const bool award = GameDataOptions::isAwardForRateGameEnabled.live();
    // The text colour is passed twice: once for the opening words and again after the game's name,
    // to end the name's colour.
    if (engine::ui::Label* label = lblRateThisGame.get())
        label->SetText(Localizer::GetText(award ? "lblRateThisGamePromptForBonus" : "lblRateThisGamePrompt",
                                          text, name, game, text));
    // Here the marks and the name go in as one argument, so the translation needs a single
    // placeholder.
    if (engine::ui::Label* label = lblRateThisGame2.get())
        label->SetText(text + Localizer::GetText("lblRateThisGamePrompt2", name + game + text));
    if (engine::ui::Label* label = lblHowWouldYouRate.get())
        label->SetText(Localizer::GetText("lblHowWouldYouRate", game));
    if (PriceRenderer* bonus = rateBonus.get()) {
        // Without an award the bonus is hidden and its price is left untouched.
        bonus->gameObject()->SetActive(award);
        if (award)
            bonus->SetPrice(GameDataOptions::awardForRateGame.live());
    }
}

void RateThisGame::OnRateButton(engine::GameObject*) {
    OnBtnRateThisGame();
}

// Ends in one of three ways: the effect with the window left open, thanks for fewer than five
// stars, or the store page for five.
void RateThisGame::OnBtnRateThisGame() {
    GiveMe5veStars* stars = giveMe5VeStars.get();
    if (!stars)
        return;
    const ActivatedUpDownButton* rate = stars->btnRateThisGame.get();
    if (!rate || !rate->Activated()) {
        stars->ShowMeFX();
        return;
    }
    // Four stars, for example, get the thanks and are then handled as a cancel, so the store page
    // is not opened.
    if (stars->CountOfStars() < FULL_RATING) {
        MessageBox::Show(MessageBox::Type::Info, Localizer::GetText("WeAreGratefulForYourFeedback"));
        OnRateCancel(nullptr);
        return;
    }
    // This closes the window first, and the thanks are shown after it.
    RedirectToPlayMarket(nullptr);
    MessageBox::Show(MessageBox::Type::Info, Localizer::GetText("WeAreGratefulForYourFeedback"));
}

void RateThisGame::RedirectToPlayMarket(engine::GameObject*) {
    HelpTools::OpenURL(ProfileInfo::MarketURL());
    Http::Manager::RateThisGame();
    ClosePopUpWindow();
    ReportChoice(true);
}

// Reached with fewer than five stars as well, so the server and the analytics get the same answer
// for a low rating as for a plain cancel.
void RateThisGame::OnRateCancel(engine::GameObject*) {
    Http::Manager::RateThisGameCancel();
    ClosePopUpWindow();
    ReportChoice(false);
}

// The first report is always made; the second goes out only while an AppMetrica wrapper is live.
void RateThisGame::ReportChoice(bool rated) {
    AnalyticsWrapper::LogSelection(AnalyticsEnums::Screens::RateThisGame, rated);
    if (HVAppMetrica::AppMetricaWrapper* mobile = HVAppMetrica::AppMetricaWrapper::Live())
        mobile->ReportEvent(HVAppMetrica::Events::OtherEvent)
            .Next(HVAppMetrica::ParameterLevel1::RateThisGame)
            .Next(rated)
            .Send();
}

// Goes to the main menu, not back to whichever page was open before.
void RateThisGame::ClosePopUpWindow() {
    GUIPager::ToMainMenu();
}
