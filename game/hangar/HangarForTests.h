#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/assets/Asset.h"
#include "engine/di/Container.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Toggle.h"
#include "game/hangar/MapSelection.h"
#include "game/hangar/MapSelectorItem.h"
#include "game/hangar/HangarController.h"
#include "game/ui/GUIPager.h"
#include "game/ui/HangarPage.h"

namespace testing_support {

// The hangar's own start opens its first page and fills its shops: tests of its pages let it finish, and
// the half second after it, before the player acts. False when the start never completed.
inline bool FinishHangarStart(engine::testing::TestEngine& t) {
    const bool started = t.TickUntil(
        [] { return HangarController::Instance() && HangarController::Instance()->IsInitialized(); }, 120);
    t.TickSeconds(1.0);
    return started;
}

// What a hangar page asks of the hangar around it while a test holds it: a hangar exists, its initialisation
// is as the test says, and the pager's reports go nowhere. Released with the holder.
class PagerHooks {
public:
    explicit PagerHooks(std::function<bool()> hangarInitialized) {
        GUIPager::hangarControllerExists = [] { return true; };
        GUIPager::logScreen = [](const std::string&, const std::string&) {};
        GUIPager::reportVisit = [](const std::string&, const std::string&) {};
        HangarPage::isHangarControllerInitialized = std::move(hangarInitialized);
    }
    ~PagerHooks() {
        GUIPager::hangarControllerExists = nullptr;
        GUIPager::logScreen = nullptr;
        GUIPager::reportVisit = nullptr;
        HangarPage::isHangarControllerInitialized = nullptr;
    }
    PagerHooks(const PagerHooks&) = delete;
    PagerHooks& operator=(const PagerHooks&) = delete;
};

// The map selection page as the hangar scene holds it, its cards from the templates given (the platoon
// creation card optional) and its pool and matchmaker from the container; the page is injected and active.
inline MapSelection* AddMapSelectionPage(engine::di::Container& container, engine::Template* mapCard,
                                         engine::Template* randomCard,
                                         engine::Template* creationCard = nullptr,
                                         engine::Vector3 firstFramePosition = {}) {
    auto* page = engine::GameObject::Create("MapSelection");
    page->SetActive(false);
    page->AddComponent<engine::ui::ToggleButtonGroup>();
    auto* selection = page->AddComponent<MapSelection>();
    selection->mapPrefab = mapCard;
    selection->randomMapPrefab = randomCard;
    selection->platoonCreationPrefab = creationCard;
    selection->mapsContainer = engine::GameObject::Create("Maps", page->transform());
    selection->firstFramePos = engine::GameObject::Create("First", page->transform())->transform();
    selection->firstFramePos->SetLocalPosition(firstFramePosition);
    container.BindInstance(selection);
    selection->Inject(container);
    page->SetActive(true);
    return selection;
}

}  // namespace testing_support
