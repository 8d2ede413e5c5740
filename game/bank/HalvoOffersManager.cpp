/*
 * Shows buttons for cross-promoted games, reports clicks on them to the server, and polls the
 * device until the clicked games turn out to be installed. SetUp, run by a bus event, fills
 * gameOffers and gameOffersObjects; UpdateState then applies the profile's states to those objects
 * and passes clicked offers to the queue. A click goes through OnGameOfferClicked, whose
 * successful answer also ends in AddToQueue. AddToQueue starts Check if no watch is running, and
 * Check keeps itself going, by Invoke or by the answer to its own request, until the queue is
 * empty.
 */
#include "game/bank/HalvoOffersManager.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "engine/ui/SpriteCollection.h"
#include "game/bank/GameOfferButton.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/ILogger.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/HelpTools.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpResponse.h"
#include "game/ui/ButtonsPanel.h"

ENGINE_REGISTER_COMPONENT(HalvoOffersManager, "HalvoOffersManager");

using Halvo::Offers::GameOffer;

namespace {

constexpr int EVENT_PRIORITY = 3;
constexpr const char* CLICK_PATH = "/halvo/offers/click/";
constexpr const char* INSTALL_PATH = "/halvo/offers/install/";
constexpr const char* CHECK_CALL = "Check";

// An offer the profile does not mention yields nullopt, which compares unequal to every state.
// Such an offer therefore counts as neither installed nor clicked, and its button is shown.
std::optional<ProfileInfo::HalvoOffersStates> StateOf(const std::string& id) {
    const auto found = ProfileInfo::halvoOffers->find(id);
    if (found == ProfileInfo::halvoOffers->end())
        return std::nullopt;
    return found->second;
}

// An id the server's paths take as it stands; any other would change what the request's path names.
bool PlainId(const std::string& id) {
    // For example "nova-ridge.2" passes, while "", "a/b" and "a?b" fail. The lambda takes unsigned
    // char because std::isalnum is undefined for the negative values a plain char can hold.
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '_' || c == '-';
    });
}

}  // namespace

void HalvoOffersManager::Fields(engine::FieldVisitor& f) {
    f("rightPanelOffersEnabled", rightPanelOffersEnabled);
    f("buttonsPanel", buttonsPanel);
    f("buttonPrefab", buttonPrefab);
    f("sprCollectionData", sprCollectionData);
}

void HalvoOffersManager::Inject(engine::di::Container& container) {
    // The logger may stay null; Verbose tests the pointer before each use.
    logger = container.TryResolve<HV::ILogger>("bank");
}

void HalvoOffersManager::Awake() {
    instance.Take(this);
}

void HalvoOffersManager::Start() {
    // The panel and the prefab matter only when buttons are to be made, so a manager with the
    // right panel turned off starts without them. Returning here leaves subscribed false, and
    // OnDestroy then has nothing to unsubscribe.
    if (rightPanelOffersEnabled && (!buttonsPanel || !buttonPrefab)) {
        engine::Debug::LogError("HalvoOffersManager: buttonsPanel and buttonPrefab are required!");
        return;
    }
    Dispatcher::Subscribe<EventId::AfterHangarInit, &HalvoOffersManager::SetUp>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::ProfileInfoLoadedFromServer, &HalvoOffersManager::OnProfileLoaded>(
        this, EVENT_PRIORITY);
    subscribed = true;
}

void HalvoOffersManager::OnDestroy() {
    if (subscribed) {
        Dispatcher::Unsubscribe<EventId::AfterHangarInit, &HalvoOffersManager::SetUp>(this);
        Dispatcher::Unsubscribe<EventId::ProfileInfoLoadedFromServer, &HalvoOffersManager::OnProfileLoaded>(
            this);
    }
    instance.Release(this);
}

void HalvoOffersManager::Verbose(const std::string& line) const {
    if (logger && logger->IsVerboseEnabled())
        logger->Verbose(line);
}

void HalvoOffersManager::SetUp(EventInfo_SimpleEvent&) {
    if (GameDataOptions::gamesOffers->empty())
        return;
    const engine::ui::SpriteCollection* icons = engine::ui::SpriteCollections::Find(sprCollectionData);
    // Loads the collection only when it has a name and Find did not return it. If icons stays
    // null, the loop below logs a missing sprite for each offer that would have had a button.
    if (!icons && !sprCollectionData.empty())
        icons = engine::ui::SpriteCollections::Load(sprCollectionData);
    for (const GameOffer& offer : GameDataOptions::gamesOffers.live()) {
        if (!offer.enabled)
            continue;
        if (!PlainId(offer.id)) {
            engine::Debug::LogError("HalvoOffersManager: the game offer id '" +
                                    engine::Debug::Escape(offer.id) +
                                    "' is not one a request path can carry");
            continue;
        }
        // Keeps one entry per id, so UpdateState handles an offer once per pass.
        const bool known = std::any_of(gameOffers.begin(), gameOffers.end(),
                                       [&](const GameOffer& kept) { return kept.id == offer.id; });
        if (!known)
            gameOffers.push_back(offer);
        // The offer is already in gameOffers at this point: elements registered from elsewhere,
        // such as a tile's ribbon, need it there even when no panel button is made.
        if (!rightPanelOffersEnabled || StateOf(offer.id) == ProfileInfo::HalvoOffersStates::Installed)
            continue;
        if (!icons || icons->GetSpriteIdByName(offer.id) < 0) {
            engine::Debug::LogError("Sprite for game offer " + offer.id + " not found!");
            continue;
        }
        engine::GameObject* object = engine::Instantiate(buttonPrefab.get(), buttonsPanel->transform());
        auto* button = object ? object->GetComponent<Halvo::Offers::GameOfferButton>() : nullptr;
        if (!button)
            continue;
        // The offer has to be set before AddGameOfferObject, which ignores an element that has
        // none.
        button->SetGame(offer);
        // Inserts before the panel's last button. With one button present the index is 0, with two
        // it is 1, so the offers keep their order and the panel's own button stays at the end.
        const int count = static_cast<int>(buttonsPanel->buttons.size());
        buttonsPanel->AddButton(button->PanelButton(), count - 1);
        AddGameOfferObject(button);
    }
    UpdateState();
}

void HalvoOffersManager::OnProfileLoaded(EventInfo_SimpleEvent&) {
    UpdateState();
}

void HalvoOffersManager::AddGameOfferObject(IGameOfferObject* element) {
    auto* component = dynamic_cast<engine::Component*>(element);
    if (!element || !element->GameOffer() || !component)
        return;
    element->Clicked().Add(engine::MakeDelegate(this, &HalvoOffersManager::OnGameOfferClicked));
    gameOffersObjects[element->GameOffer()->id].emplace_back(component->gameObject());
}

bool HalvoOffersManager::HasElements(const std::string& id) const {
    const auto found = gameOffersObjects.find(id);
    return found != gameOffersObjects.end() && !found->second.empty();
}

// Runs after SetUp and after every profile load. An offer the profile marks as clicked rejoins the
// watch without a new click; AddToQueue drops it if it is already there.
void HalvoOffersManager::UpdateState() {
    if (gameOffersObjects.empty())
        return;
    for (const GameOffer& offer : gameOffers) {
        if (!HasElements(offer.id))
            continue;
        const std::optional<ProfileInfo::HalvoOffersStates> state = StateOf(offer.id);
        const bool shown = state != ProfileInfo::HalvoOffersStates::Installed;
        if (state == ProfileInfo::HalvoOffersStates::Clicked)
            AddToQueue(offer);
        for (const engine::Ref<engine::GameObject>& object : gameOffersObjects[offer.id]) {
            // The list holds references to scene objects that may have been destroyed since they
            // were registered.
            engine::GameObject* alive = object.get();
            if (!alive)
                continue;
            Verbose(core::Format("{0}: setting {1} active state to {2}", "HalvoOffersManager", alive->name(),
                                 shown));
            alive->SetActive(shown);
        }
    }
}

void HalvoOffersManager::OnGameOfferClicked(GameOffer offer, bool shouldOpenOfferUrl) {
    Verbose(core::Format("{0}: Offer clicked: {1}, {2}: {3}", "HalvoOffersManager", offer.id,
                         "shouldOpenOfferUrl", shouldOpenOfferUrl));
    // A click made while another is being reported is dropped, whichever offer it belongs to.
    if (clickSending || !PlainId(offer.id))
        return;
    clickSending = true;
    // The answer arrives later, when the manager may be gone, so the callback tests this reference
    // before touching any member.
    engine::Ref<HalvoOffersManager> self(this);
    const auto answered = [self, offer, shouldOpenOfferUrl](bool success) {
        if (!self)
            return;
        // Cleared on failure too, otherwise no further click could be sent. After a failure no
        // page opens and nothing is queued, so the player can simply click again.
        self->clickSending = false;
        if (!success)
            return;
        if (shouldOpenOfferUrl)
            HelpTools::OpenURL(offer.url);
        self->AddToQueue(offer);
    };
    Http::Manager::StartAsyncRequest(
        Http::Manager::CreateRequest(CLICK_PATH + offer.id), [answered](Http::Response&) { answered(true); },
        [answered](Http::Response&) { answered(false); });
}

std::vector<std::string> HalvoOffersManager::QueuedOffers() const {
    std::vector<std::string> ids;
    for (const GameOffer& offer : queue)
        ids.push_back(offer.id);
    return ids;
}

void HalvoOffersManager::AddToQueue(const GameOffer& offer) {
    if (std::any_of(queue.begin(), queue.end(), [&](const GameOffer& kept) { return kept.id == offer.id; }))
        return;
    Verbose("HalvoOffersManager.AddToQueue('" + offer.id + "')");
    queue.push_back(offer);
    // started stays true through the waits and the install request, so a second chain of Check
    // calls never begins beside the first.
    if (started)
        return;
    started = true;
    Verbose("HalvoOffersManager.AddToQueue - STARTED");
    Check();
}

// Sends the head to the back so the next offer gets its turn: [a, b] becomes [b, a]. The queue
// must not be empty.
void HalvoOffersManager::RotateHead() {
    queue.push_back(queue.front());
    queue.pop_front();
}

// Each pass over a non-empty queue arranges exactly one later pass, directly or through the
// request's answer. A path that arranged none would leave started true and the watch dead.
void HalvoOffersManager::Check() {
    Verbose("HalvoOffersManager.Check");
    if (queue.empty()) {
        Verbose("HalvoOffersManager.Check - STOPPED");
        started = false;
        return;
    }
    // A copy, because pop_front and RotateHead destroy the element at the head.
    const GameOffer offer = queue.front();
    if (!HasElements(offer.id)) {
        queue.pop_front();
        Invoke(
            CHECK_CALL, [this] { Check(); }, CHECK_AFTER_REPORT_SECONDS);
        return;
    }
    if (!GameData::IsPackageIntalled(offer.bundleId)) {
        Verbose("HalvoOffersManager.Check - Package '" + offer.bundleId + "' not installed");
        RotateHead();
        Invoke(
            CHECK_CALL, [this] { Check(); }, CHECK_AFTER_MISS_SECONDS);
        return;
    }
    Verbose("HalvoOffersManager.Check - Package '" + offer.bundleId + "' installed, Send info to server");
    engine::Ref<HalvoOffersManager> self(this);
    const auto answered = [self, id = offer.id](bool success) {
        if (!self)
            return;
        self->Verbose(core::Format("{0}.{1} - Install request done, result = {2}", "HalvoOffersManager",
                                   "Check", success));
        // The head changes only if it is still the offer that was reported. A failed report moves
        // it to the back, to be tried again after the others.
        if (!self->queue.empty() && self->queue.front().id == id) {
            if (success)
                self->queue.pop_front();
            else
                self->RotateHead();
        }
        self->Invoke(
            CHECK_CALL, [raw = self.get()] { raw->Check(); }, CHECK_AFTER_REPORT_SECONDS);
    };
    Http::Manager::StartAsyncRequest(
        Http::Manager::CreateRequest(INSTALL_PATH + offer.id),
        [answered](Http::Response&) { answered(true); }, [answered](Http::Response&) { answered(false); });
}
