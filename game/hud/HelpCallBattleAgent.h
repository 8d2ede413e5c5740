#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/di/Container.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "engine/ui/fwd.h"
#include "game/chat/HelpCall.h"
#include "game/core/bus/fwd.h"

class TopPanelValues;
namespace HV::HelpCall {
class HelpCallController;
}

// The battle screen's side of help calls: a help button on the top panel opens the offer to prolong the
// battle for gold, and taking the offer sends the player's call for help for this room, until the added
// time runs out; leaving for the hangar withdraws it.
class HelpCallBattleAgent : public engine::Script, public engine::di::Injectable {
public:
    engine::Ref<TopPanelValues> topPanelValues;
    engine::Ref<engine::ui::Button> helpCallButton;
    std::vector<engine::Ref<engine::GameObject>> objectsActivatedForHelpButton;
    std::vector<engine::Ref<engine::ui::Label>> textMeshesToMeasureHeight;
    float addToTextHeight = 0;
    std::vector<engine::Ref<engine::ui::SlicedSprite>> spritesForButtonToChangeHeight;

    // The help button may be offered: help calls on, the battle tutorial done, no double experience.
    bool MayOfferHelpButton() const;
    bool IsOfferOpen() const { return isButtonActive; }
    bool HelpCallSent() const { return firstHelpCallButtonPressed; }
    // The player's live call, none before one is sent.
    HV::HelpCall::HelpCallPtr OwnCall() const;
    // Closes the offer and hides the help button.
    void Disactivate();

    void Inject(engine::di::Container& container) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    bool CanPayProlongation() const;
    void SetHelpObjectsShown(bool shown);
    void FitButtonHeight();
    void OnMainTankAppeared(EventInfo_SimpleEvent&);
    void OnExitToHangar(EventInfo_SimpleEvent&);
    void OnHelpCallButton(engine::GameObject*);
    void OnProlongGameButton(engine::GameObject*);
    void BindButtons(bool bind);
    engine::Routine OpeningOffer();
    engine::Routine ClosingOffer();

    HV::HelpCall::HelpCallController* helpCallController = nullptr;
    engine::Ref<engine::ui::Button> prolongGameButton;
    bool isButtonActive = false;
    bool isClosing = false;
    bool isOpening = false;
    bool firstHelpCallButtonPressed = false;
    bool buttonsBound = false;
};
