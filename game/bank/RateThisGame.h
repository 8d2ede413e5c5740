#pragma once

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/core/tools/Hook.h"
#include "game/ui/GUIPager.h"

class GiveMe5veStars;
class PriceRenderer;
class SpriteFromRes;

// The queued page "RateThisGame": back from a won battle, a player who has launched the game often enough
// is asked to rate it. Five stars open the store page and tell the server the game was rated
// ("/player/rateGame"); fewer stars decline ("/player/rateGameCancel"); both thank the player.
class RateThisGame : public engine::Script, public IQueueablePage {
public:
    static constexpr char PAGE_NAME[] = "RateThisGame";
    static constexpr int32_t RATE_GAME_REQUIRED_VOICE = 35;
    static constexpr int32_t MIN_LAUNCHES = 5;

    // Where the social networks connect: no prompt on the web platform.
    static inline core::Hook<bool()> isWebPlatform{"RateThisGame::isWebPlatform"};

    engine::Ref<engine::GameObject> rateThisGameWrapper;
    engine::Ref<engine::ui::Label> lblRateThisGame;
    engine::Ref<PriceRenderer> rateBonus;
    engine::Color lblRateThisGame_GameNameColor = engine::Color::white();
    engine::Color lblRateThisGameColor = engine::Color::white();
    engine::Ref<SpriteFromRes> mainCharacterTexture;
    engine::Ref<GiveMe5veStars> giveMe5VeStars;
    engine::Ref<engine::ui::Label> lblRateThisGame2;
    engine::Ref<engine::ui::Label> lblHowWouldYouRate;

    // Whether the prompt is due now: the rules that queue the page after the hangar starts.
    static bool PromptDue();

    void BeforeActivation() override;
    void Activated() override {}
    void OnBtnRateThisGame();
    void RedirectToPlayMarket(engine::GameObject* pressed);
    void OnRateCancel(engine::GameObject* pressed);
    static void ClosePopUpWindow();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    // The choice, to the game analytics and, when it runs, the mobile analytics.
    static void ReportChoice(bool rated);
    void CheckForRateThisGamePopup(EventInfo_SimpleEvent&);
    void OnRateButton(engine::GameObject*);
    engine::ui::Button* RateButton() const;

    bool subscribed = false;
};
