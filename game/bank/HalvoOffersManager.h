#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/fwd.h"
#include "engine/base/Object.h"
#include "engine/di/Container.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/data/GameOffer.h"

class IGameOfferObject;

namespace HV {
class ILogger;
}

namespace Halvo::ButtonsPanel {
class VerticalPanel;
}

// The hangar's cross-promotion offers: a right-panel button per enabled offer the player has not installed,
// the click reported to the server ("/halvo/offers/click/" and the id) before the store page opens, and a
// watch, one offer at a time, for the clicked games to be installed, which is reported in turn
// ("/halvo/offers/install/" and the id). The profile's states, which only the server changes, decide which
// offers show.
class HalvoOffersManager : public engine::Script, public engine::di::Injectable {
public:
    static constexpr float CHECK_AFTER_REPORT_SECONDS = 1.0F;
    static constexpr float CHECK_AFTER_MISS_SECONDS = 3.0F;

    bool rightPanelOffersEnabled = true;
    engine::Ref<Halvo::ButtonsPanel::VerticalPanel> buttonsPanel;
    engine::Ref<engine::Template> buttonPrefab;
    // The sprite collection where every offer's icon must be.
    std::string sprCollectionData;

    static HalvoOffersManager* Instance() { return instance; }

    // Registers an element of an offer (a button, a tile's ribbon), which must be a component of a scene
    // object; its clicks are reported and it is shown or hidden with its offer.
    void AddGameOfferObject(IGameOfferObject* element);
    void OnGameOfferClicked(Halvo::Offers::GameOffer offer, bool shouldOpenOfferUrl);
    // The offers whose installation is watched, in the order they are tested.
    std::vector<std::string> QueuedOffers() const;
    bool WatchRunning() const { return started; }
    bool ClickSending() const { return clickSending; }

    void Inject(engine::di::Container& container) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void SetUp(EventInfo_SimpleEvent&);
    void OnProfileLoaded(EventInfo_SimpleEvent&);
    void UpdateState();
    void AddToQueue(const Halvo::Offers::GameOffer& offer);
    void Check();
    void RotateHead();
    void Verbose(const std::string& line) const;
    bool HasElements(const std::string& id) const;

    const HV::ILogger* logger = nullptr;
    std::vector<Halvo::Offers::GameOffer> gameOffers;
    std::map<std::string, std::vector<engine::Ref<engine::GameObject>>> gameOffersObjects;
    bool clickSending = false;
    bool started = false;
    bool subscribed = false;
    std::deque<Halvo::Offers::GameOffer> queue;

    static constexpr core::InstanceSlot<HalvoOffersManager> instance{};
};
