/*
 * Plays the person at the device by polling the client's state and pressing its buttons. Start
 * launches a coroutine that deals with the region window, while Update watches each frame for the
 * licence page and the finished hangar. Both write whereabouts_, which tells how far the road has
 * come. Reaching the hangar or declining the licence leads to End, which marks the road completed
 * and quits with code 0; after a critical error Update does nothing more and the road stays
 * uncompleted.
 */
#include "game/app/HeadlessPlayer.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/assets/Asset.h"
#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/loop/Time.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Toggle.h"
#include "game/app/ClientRoot.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/OrdinalIgnoreCase.h"
#include "game/core/time/DateTime.h"
#include "game/data/BankOffer.h"
#include "game/data/GameData.h"
#include "game/data/OrderedMap.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VIPOffer.h"
#include "game/hangar/HangarController.h"
#include "game/net/loading/ChooseServerButton.h"
#include "game/net/loading/ServerChooser.h"
#include "game/services/EULAInfoPage.h"
#include "game/ui/UpDownButtons.h"

namespace deepreign {
namespace {

// Gives an empty name while no scene is active, so the caller needs no null check.
std::string ActiveSceneName() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string();
}

// The text for a four-digit year takes 23 characters and the closing zero, as in "2031-05-04
// 09:07:03 UTC", so 32 bytes hold it; snprintf would cut a longer one short.
std::string TimeText(const core::DateTime& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d UTC", time.Year(), time.Month(),
                  time.Day(), time.Hour(), time.Minute(), time.Second());
    return text;
}

// The window's status requests end within their time-out; the pings follow in a frame or two.
constexpr float REGION_PATIENCE_SECONDS = Halvo::Loading::ChooseServerButton::StatusTimeoutSeconds + 2;

}  // namespace

void HeadlessPlayer::Start() {
    whereabouts_ = "waiting for the server region";
    StartCoroutine(AnswerRegionWindow());
}

// The region window asks only at a first start with several servers. The person takes the region named at
// the start, else the server the window recommends once pings are in, else the first listed.
engine::Routine HeadlessPlayer::AnswerRegionWindow() {
    using Halvo::Loading::ChooseServerButton;
    using Halvo::Loading::ServerChooser;
    engine::Ref<ServerChooser> window;
    // Two things end the wait: a server is already current, in which case no window is needed and
    // the block below is skipped, or a window is found that is really asking.
    while (!ServerChooser::CurrentServer() && !window) {
        co_yield nullptr;
        if (ServerChooser* chooser = engine::FindObjectOfType<ServerChooser>();
            chooser && chooser->IsAsking())
            window = chooser;
    }
    if (window) {
        whereabouts_ = "at the region window";
        // A copy of its own, because clearing it below is what switches the search from the named
        // region to the recommended one.
        std::string named = ClientRoot::ChosenRegion();
        float waited = 0;
        for (;;) {
            co_yield nullptr;
            waited += engine::Time::deltaTime();
            ServerChooser* chooser = window.get();
            // The window may close or be answered during the yield above; then there is nothing
            // left to choose.
            if (!chooser || !chooser->IsAsking())
                break;
            const std::vector<ChooseServerButton*> entries = chooser->Entries();
            ChooseServerButton* pick = nullptr;
            for (ChooseServerButton* entry : entries) {
                // The test depends on the mode: with no name the recommended entry matches,
                // otherwise the entry whose region name equals the wanted one, upper and lower
                // case alike. The loop has no break, so the last match wins.
                if (named.empty()
                        ? entry->IsRecommended()
                        : core::EqualsOrdinalIgnoreCase(engine::EnumName(entry->Server().region), named))
                    pick = entry;
            }
            if (!pick && !named.empty()) {
                engine::Debug::LogWarning("The region '" + named +
                                          "' is not offered; taking the recommended one");
                // The next round looks for the recommended entry instead. The time waited so far
                // is kept, so an unknown name does not start the patience anew.
                named.clear();
                continue;
            }
            // Reached without a pick only when no name is in force: a recommendation may still be
            // on its way, so the first entry is taken only after the patience has run out.
            if (!pick && waited > REGION_PATIENCE_SECONDS)
                pick = entries.front();
            if (pick) {
                engine::Debug::Log("The player chooses the region " +
                                   std::string(engine::EnumName(pick->Server().region)));
                pick->OnClick();
                break;
            }
        }
    }
    whereabouts_ = "waiting for the server's options";
}

void HeadlessPlayer::Update() {
    // Frames can still run after End has asked to quit; without the completed_ check each of them
    // would log the summary and quit again.
    if (completed_ || GameData::HadCriticalError())
        return;
    // The hangar of the player's state: premium for a VIP player, the season's variant in season.
    const HangarController* hangar = HangarController::Instance();
    // The controller alone is not enough: it must be initialised, and the active scene must be the
    // one this player's state calls for.
    if (hangar && hangar->IsInitialized() && ActiveSceneName() == GameData::HangarSceneName()) {
        engine::Debug::Log("The player is in the hangar '" + ActiveSceneName() + "'.");
        LogSummary();
        End("in the hangar");
        return;
    }
    // An open licence page is answered once, yet Update returns for as long as it stays open, so
    // "accepting the licence agreement" is not overwritten by "loading the hangar".
    if (EULAInfoPage* page = engine::FindObjectOfType<EULAInfoPage>(); page && page->IsWindowActive()) {
        if (answeredPage_.get() != page)
            AnswerEula(*page);
        return;
    }
    if (GameData::ServerDataReceived())
        whereabouts_ = "loading the hangar";
}

void HeadlessPlayer::AnswerEula(EULAInfoPage& page) {
    // Noted before any button is pressed, so the following frames see the page as answered. A
    // different page object would be answered afresh.
    answeredPage_ = &page;
    if (!ClientRoot::AcceptsEula()) {
        engine::Debug::Log("The player declines the licence agreement.");
        if (engine::ui::Button* decline = page.btnDecline.get())
            decline->Click();
        End("declined the licence agreement");
        return;
    }
    engine::Debug::Log("The player accepts the licence agreement.");
    whereabouts_ = "accepting the licence agreement";
    // The agreement box is ticked before the accept button is pressed, as a person would do it.
    if (engine::ui::ToggleButton* agree = page.iAgreeCheckBox.get())
        agree->SetIsOn(true);
    if (ActivatedUpDownButton* accept = page.btnAccept.get())
        accept->GetComponent<engine::ui::Button>()->Click();
}

// The road ends where the person is done: the hangar reached, or the client left by choice.
void HeadlessPlayer::End(const char* whereabouts) {
    // Also set when the licence was declined, so RoadCompleted alone does not tell the two endings
    // apart; the whereabouts do. Only the pointer is kept, so callers must pass text that outlives
    // the player, such as a string literal.
    completed_ = true;
    whereabouts_ = whereabouts;
    engine::Application::Quit(0);
}

void HeadlessPlayer::LogSummary() const {
    // Bank and VIP offers are reported as one number: 4 and 2 appear as "offers 6".
    const std::size_t offers = GameData::bankOffers.size() + GameData::vipOffers.size();
    engine::Debug::Log(
        "Summary: server time " + TimeText(GameData::ServerTime()) + ", player " +
        std::to_string(ProfileInfo::profileId) + ", ships " + std::to_string(GameData::vehicleInfos.size()) +
        ", modules " + std::to_string(GameData::moduleInfos.size()) + ", maps " +
        std::to_string(GameData::allMapsDic.size()) + ", offers " + std::to_string(offers) + ", level " +
        std::to_string(ProfileInfo::Level()) + ", silver " + std::to_string(ProfileInfo::Silver()) +
        ", gold " + std::to_string(ProfileInfo::Gold()));
}

}  // namespace deepreign
