#include "game/app/HeadlessPlayer.h"

#include <cstdio>
#include <string>

#include "engine/app/Application.h"
#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/time/DateTime.h"
#include "game/data/BankOffer.h"
#include "game/data/GameData.h"
#include "game/data/OrderedMap.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VIPOffer.h"

namespace deepreign {
namespace {

std::string TimeText(const core::DateTime& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d UTC", time.Year(), time.Month(),
                  time.Day(), time.Hour(), time.Minute(), time.Second());
    return text;
}

}  // namespace

// Until the loading scene's start-up sequence exists, the player starts it by hand with the region choice,
// which starts the options request (and with it the profile's start-up load).
void HeadlessPlayer::Start() {
    whereabouts_ = "waiting for the server's options";
    Dispatcher::Subscribe<EventId::ServerDataReceived>(
        engine::MakeDelegate(this, &HeadlessPlayer::OnServerDataReceived));
    subscribed_ = true;
    Dispatcher::Send<EventId::ProfileServerChoosed>();
}

void HeadlessPlayer::OnDestroy() {
    if (subscribed_)
        Dispatcher::Unsubscribe<EventId::ServerDataReceived>(
            engine::MakeDelegate(this, &HeadlessPlayer::OnServerDataReceived));
}

void HeadlessPlayer::OnServerDataReceived(EventInfo_SimpleEvent&) {
    Dispatcher::Unsubscribe<EventId::ServerDataReceived>(
        engine::MakeDelegate(this, &HeadlessPlayer::OnServerDataReceived));
    subscribed_ = false;
    whereabouts_ = "saving the profile";
    engine::Ref<HeadlessPlayer> self(this);
    ProfileInfo::SaveToServer([self](const ProfileInfo::SaveAnswer& answer, bool isSuccess) {
        if (HeadlessPlayer* player = self.get())
            player->OnProfileSaved(isSuccess, answer.error);
    });
}

void HeadlessPlayer::OnProfileSaved(bool isSuccess, const std::string& error) {
    // The critical message ends the run; what the road reached no longer counts.
    if (GameData::HadCriticalError())
        return;
    if (!isSuccess) {
        engine::Debug::LogError("The profile was not saved: " + error);
        engine::Application::Quit(1);
        return;
    }
    LogSummary();
    completed_ = true;
    whereabouts_ = "at the road's end";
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
