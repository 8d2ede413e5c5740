#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Object.h"
#include "engine/di/Container.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/chat/HelpCall.h"
#include "game/core/bus/fwd.h"
#include "game/data/GameData.h"
#include "game/hangar/MapSelectorItem.h"

namespace HV::HelpCall {
class HelpCallController;
}
namespace Matchmaking {
class HelpCallMatchMaker;
}

// The sticker on one game-mode button of the map selection.
struct HelpCallGameModeSticker {
    GameData::GameMode GameMode = GameData::GameMode::Unknown;
    engine::Ref<engine::ui::Sprite> Sprite;

    void Fields(engine::FieldVisitor& f);
};

// Marks each game-mode button of the map selection for which another player's call for help fits the
// player's installed vehicle.
class HelpCallMapSelectionTab : public engine::Script, public engine::di::Injectable {
public:
    void Init(HV::HelpCall::HelpCallController* controller) { helpCallController = controller; }
    // Shows the sticker of every mode that a live call fits, and watches those calls' ends.
    void FindSuitableHelpCalls();
    // The sticker shows on the button of that mode.
    bool IsStickerShown(GameData::GameMode mode) const;

    void Inject(engine::di::Container& container) override;
    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

    std::vector<HelpCallGameModeSticker> helpCallGameModeStickers;

private:
    void OnNewHelpCall(const HV::HelpCall::HelpCallPtr& call);
    void OnHelpCallExpired(const HV::HelpCall::HelpCall& call);
    void OnVehicleInstalled(EventInfo_I&);
    void Watch(const HV::HelpCall::HelpCallPtr& call);
    void StopWatching();
    engine::ui::Sprite* StickerOf(GameData::GameMode mode) const;

    HV::HelpCall::HelpCallController* helpCallController = nullptr;
    // Mode to sticker, a later entry of the configuration winning.
    std::vector<std::pair<GameData::GameMode, engine::Ref<engine::ui::Sprite>>> stickers;
    std::vector<std::weak_ptr<HV::HelpCall::HelpCall>> watched;
    bool listening = false;
};

// A map card that offers the best live call for help on its map: the caller, the time left and the players
// in the caller's room; its matchmaker then takes the player into that room. Without a call it is a plain
// map card.
class HelpCallMapSelector : public PlayerCountMapSelector {
public:
    const HV::HelpCall::HelpCallPtr& CurrentHelpCall() const { return currentHelpCall; }
    // The candidates, the latest-ending first.
    const std::vector<HV::HelpCall::HelpCallPtr>& HelpCalls() const { return helpCalls; }
    // The call is for this map, in the page's mode, for the installed vehicle's group, and still live.
    bool CheckIfSuitableHelpCall(const HV::HelpCall::HelpCall& call) const;
    // Chooses the first joinable candidate, calls for rooms other than the one last played in first.
    void FindMostSuitableHelpCall();

    void Initialize(const MapInfo& info) override;
    using PlayerCountMapSelector::Initialize;
    void UpdateRoomStatus(bool showWaitingIndicator) override;

    void Inject(engine::di::Container& container) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

    engine::Ref<engine::GameObject> helpCallObjectsWrapper;
    engine::Ref<engine::ui::Label> senderNickName;
    engine::Ref<engine::ui::Label> remainingTime;

private:
    void OnNewHelpCall(const HV::HelpCall::HelpCallPtr& call);
    void OnHelpCallExpired(const HV::HelpCall::HelpCall& call);
    void OnVehicleInstalled(EventInfo_I&);
    void OnGameModeChanged(EventInfo_SimpleEvent&);
    void OnTimerTick(EventInfo_SimpleEvent&);
    void TimerStep(bool manual);
    void ShowRemainingTime();
    void TakeCandidates();
    void AddCandidate(const HV::HelpCall::HelpCallPtr& call);
    void RemoveCandidate(const HV::HelpCall::HelpCall& call);
    void StopWatchingCandidates();
    void ChooseNone();

    Matchmaking::HelpCallMatchMaker* helpMatchMaker = nullptr;
    std::vector<HV::HelpCall::HelpCallPtr> helpCalls;
    HV::HelpCall::HelpCallController* helpCallController = nullptr;
    HV::HelpCall::HelpCallPtr currentHelpCall;
};
