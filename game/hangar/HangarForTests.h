#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/testing/TestEngine.h"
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

}  // namespace testing_support
