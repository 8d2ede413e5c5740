#include "game/app/HeadlessPlayer.h"

#include <cstdio>
#include <string>

#include "engine/app/Application.h"
#include "engine/base/Debug.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/app/ClientRoot.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/time/DateTime.h"
#include "game/data/BankOffer.h"
#include "game/data/GameData.h"
#include "game/data/OrderedMap.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VIPOffer.h"
#include "game/hangar/HangarController.h"
#include "game/services/EULAInfoPage.h"
#include "game/ui/UpDownButtons.h"

namespace deepreign {
namespace {

std::string ActiveSceneName() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string();
}

std::string TimeText(const core::DateTime& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d UTC", time.Year(), time.Month(),
                  time.Day(), time.Hour(), time.Minute(), time.Second());
    return text;
}

}  // namespace

// The region chooser of the loading scene is not built yet: the player announces the region named at start,
// which starts the options request (and with it the profile's start-up load).
void HeadlessPlayer::ChooseServerRegion() {
    Dispatcher::Send<EventId::ProfileServerChoosed>();
}

void HeadlessPlayer::Start() {
    whereabouts_ = "waiting for the server's options";
    ChooseServerRegion();
}

void HeadlessPlayer::Update() {
    if (completed_ || GameData::HadCriticalError())
        return;
    // The hangar of the player's state: premium for a VIP player, the season's variant in season.
    if (HangarController::Instance() && ActiveSceneName() == GameData::HangarSceneName()) {
        engine::Debug::Log("The player is in the hangar '" + ActiveSceneName() + "'.");
        LogSummary();
        End("in the hangar");
        return;
    }
    if (EULAInfoPage* page = engine::FindObjectOfType<EULAInfoPage>(); page && page->IsWindowActive()) {
        if (answeredPage_.get() != page)
            AnswerEula(*page);
        return;
    }
    if (GameData::ServerDataReceived())
        whereabouts_ = "loading the hangar";
}

void HeadlessPlayer::AnswerEula(EULAInfoPage& page) {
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
    if (engine::ui::ToggleButton* agree = page.iAgreeCheckBox.get())
        agree->SetIsOn(true);
    if (ActivatedUpDownButton* accept = page.btnAccept.get())
        accept->GetComponent<engine::ui::Button>()->Click();
}

// The road ends where the person is done: the hangar reached, or the client left by choice.
void HeadlessPlayer::End(const char* whereabouts) {
    completed_ = true;
    whereabouts_ = whereabouts;
    engine::Application::Quit(0);
}

void HeadlessPlayer::LogSummary() const {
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
