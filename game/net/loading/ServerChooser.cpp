/*
 * Waits until the texts, the splash screen and the web platform are ready, then settles once on a
 * game server. The coroutine and the platform event each set a flag, and whichever comes second
 * runs StartInit. A single server or a stored one that is still offered goes straight to
 * ServerChoosed; otherwise a window lists the servers, and two coroutines learn the room regions
 * and keep measuring pings. ServerChoosed stores, applies and announces the choice, whichever way
 * it was made.
 */
#include "game/net/loading/ServerChooser.h"

#include <algorithm>
#include <any>

#include "engine/assets/Asset.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/rooms/RegionPinger.h"
#include "engine/rooms/RoomClient.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Sprite.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/collections/ParamDict.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/net/HttpManager.h"
#include "game/net/WebTools.h"
#include "game/net/loading/ChooseServerButton.h"
#include "game/net/loading/HalvoSplashScreen.h"
#include "game/ui/Aligners.h"
#include "game/ui/Factory.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(Halvo::Loading::ServerChooser, "Halvo.Loading.ServerChooser");

namespace Halvo::Loading {

namespace {

constexpr int WEB_PLATFORM_PRIORITY = 1;
constexpr int RESOLUTION_PRIORITY = 3;
constexpr const char* NO_SERVER = "No any server available for connecting!";
// Only to learn the service's regions: no rooms are used under this version.
constexpr const char* REGIONS_VERSION = "-1";
}  // namespace

void ServerChooser::Fields(engine::FieldVisitor& f) {
    f("wrapper", wrapper);
    f("bg", bg);
    f("headerBg", headerBg);
    f("aligner", aligner);
    f("factory", factory);
}

// Read through a LiveField over State, so the choice belongs to the current client state and not
// to the whole process.
const std::optional<Http::Server>& ServerChooser::CurrentServer() {
    return currentServer;
}

// Touches only the stored key: currentServer and the region in use stay as they are for the rest
// of this run.
void ServerChooser::ClearChoose() {
    engine::PlayerPrefs::DeleteKey(PREFS_KEY);
    engine::PlayerPrefs::Save();
    WebTools::SyncFS();
}

void ServerChooser::Awake() {
    // With the server data already there nothing is left to decide. subscribed stays false, which
    // also turns Start and OnDestroy into no-ops.
    if (GameData::ServerDataReceived())
        return;
    Dispatcher::Subscribe(EventId::AfterWebPlatformDefined,
                          engine::MakeDelegate(this, &ServerChooser::OnWebPlatformDefined),
                          WEB_PLATFORM_PRIORITY);
    Dispatcher::Subscribe(EventId::ResolutionChanged,
                          engine::MakeDelegate(this, &ServerChooser::OnResolutionChanged),
                          RESOLUTION_PRIORITY);
    subscribed = true;
    // An unset hook counts as not announced; the event subscribed to above then supplies the flag.
    isWebPlatformDefined = webPlatformDefined && webPlatformDefined();
}

void ServerChooser::Start() {
    if (subscribed)
        StartCoroutine(WaitForGameData());
}

void ServerChooser::OnDestroy() {
    if (!subscribed)
        return;
    // The delegates are built anew from the same object and methods as in Awake, and that pair is
    // what identifies the subscription.
    Dispatcher::Unsubscribe(EventId::AfterWebPlatformDefined,
                            engine::MakeDelegate(this, &ServerChooser::OnWebPlatformDefined));
    Dispatcher::Unsubscribe(EventId::ResolutionChanged,
                            engine::MakeDelegate(this, &ServerChooser::OnResolutionChanged));
}

// Both waits protect StartInit: it may need a localized error text, and it switches the splash
// screen without checking that there is one.
engine::Routine ServerChooser::WaitForGameData() {
    while (!Localizer::Loaded())
        co_yield nullptr;
    while (!HalvoSplashScreen::Instance())
        co_yield nullptr;
    isGameDataInitialized = true;
    if (isWebPlatformDefined && !isStartInitExecuted)
        StartInit();
}

void ServerChooser::OnWebPlatformDefined(EventId, EventInfo*) {
    isWebPlatformDefined = true;
    // If the event comes first, only the flag is set and WaitForGameData starts the choice later.
    // If it comes second, the choice is made inside the event's dispatch.
    if (isGameDataInitialized && !isStartInitExecuted)
        StartInit();
}

void ServerChooser::OnResolutionChanged(EventId, EventInfo*) {
    ResizeWindow();
}

void ServerChooser::StartInit() {
    // Set before any return below, so a repeated event cannot run the choice again, not even after
    // the error exit.
    isStartInitExecuted = true;
    const std::vector<Http::Server> servers = Http::Manager::GetAvailableServers();
    if (servers.empty()) {
        engine::Debug::LogError(NO_SERVER);
        // Nothing would ever be announced: the start-up ends here instead of waiting.
        GameData::CriticalError(Localizer::GetText("ServerUnavailable"));
        return;
    }
    // Must come before the stored region is read, because the migration overwrites it: with Asia
    // stored and an old device id present, Europe is chosen.
    MigrateLegacyDeviceId();
    if (servers.size() == 1) {
        ServerChoosed(servers.front());
        return;
    }
    if (engine::PlayerPrefs::HasKey(PREFS_KEY)) {
        // The stored number is not checked against the enum. One that no offered server has, such
        // as 7, finds nothing and leads to the window.
        const auto stored = static_cast<WorldRegion>(engine::PlayerPrefs::GetInt(PREFS_KEY));
        auto found = std::find_if(servers.begin(), servers.end(),
                                  [stored](const Http::Server& server) { return server.region == stored; });
        if (found != servers.end()) {
            ServerChoosed(*found);
            return;
        }
    }

    if (engine::GameObject* window = wrapper.get())
        window->SetActive(true);
    // The splash screen would otherwise cover the window.
    HalvoSplashScreen::SetActive(false, false);
    HalvoSplashScreen::SetActiveWaitingIndicator(false);
    Factory* list = factory.get();
    if (!list) {
        engine::Debug::LogError("ServerChooser: no list to show the servers in");
        return;
    }
    // Entries already in the list are kept, which avoids duplicates and a second pair of
    // coroutines.
    if (!list->Items().empty())
        return;
    std::vector<std::any> data(servers.begin(), servers.end());
    ParamDict common;
    // Passed along with the whole list, so that an entry can reach this chooser.
    common.Add("ServerChooser", this);
    list->CreateAll(data, nullptr, true, common);
    // Only now does the list have the content length from which the background takes its height.
    ResizeWindow();
    StartCoroutine(LearnRegions());
    StartCoroutine(PingRegions());
}

// Moves the single device id to Europe's key and makes Europe the stored choice: "GUID" holding
// "old-device" becomes "GUID_Europe" holding the same. Without the old key it does nothing, so it
// takes effect once.
void ServerChooser::MigrateLegacyDeviceId() {
    if (!engine::PlayerPrefs::HasKey(LEGACY_DEVICE_KEY))
        return;
    const std::string europe(engine::EnumName(WorldRegion::Europe));
    engine::PlayerPrefs::SetString("GUID_" + europe, engine::PlayerPrefs::GetString(LEGACY_DEVICE_KEY));
    engine::PlayerPrefs::DeleteKey(LEGACY_DEVICE_KEY);
    engine::PlayerPrefs::SetInt(PREFS_KEY, static_cast<int>(WorldRegion::Europe));
    engine::PlayerPrefs::Save();
}

void ServerChooser::ServerChoosed(const Http::Server& server) {
    engine::Debug::Log(
        core::Format("Server choosed: {0} - {1}", engine::EnumName(server.region), server.Url()));
    engine::PlayerPrefs::SetInt(PREFS_KEY, static_cast<int>(server.region));
    // The server and, further down, the region are set before the event is sent, so its listeners
    // already find the new choice.
    currentServer = server;
    if (HalvoSplashScreen::Instance()) {
        HalvoSplashScreen::SetActive(true, false);
        HalvoSplashScreen::SetActiveWaitingIndicator(true);
    }
    if (engine::GameObject* window = wrapper.get())
        window->SetActive(false);
    Http::Manager::SetRegion(server.region);
    Dispatcher::Send<EventId::ProfileServerChoosed>();
}

std::vector<ChooseServerButton*> ServerChooser::Entries() const {
    std::vector<ChooseServerButton*> entries;
    if (const Factory* list = factory.get()) {
        for (IItem* item : list->Items())
            if (auto* entry = dynamic_cast<ChooseServerButton*>(item))
                entries.push_back(entry);
    }
    return entries;
}

bool ServerChooser::IsAsking() const {
    const engine::GameObject* window = wrapper.get();
    // activeInHierarchy also turns false when a parent of the window is hidden. An empty list does
    // not count as asking, since there is nothing to pick.
    return window && window->activeInHierarchy() && !Entries().empty();
}

void ServerChooser::ResizeWindow() {
    engine::ui::SlicedSprite* background = bg.get();
    const Factory* list = factory.get();
    engine::ui::ScrollArea* area = list ? list->ScrollableArea() : nullptr;
    if (background && area) {
        const float scale = background->transform()->localScale().y;
        const engine::Vector2 size = background->dimensions();
        // The dimensions are in the background's own scale, so the length is divided by it: a
        // content length of 300 at scale 2 gives a height of 150. A zero scale leaves the size
        // alone.
        if (scale != 0)
            background->SetDimensions({size.x, area->ContentLength() / scale});
    }
    if (UniAligner* lineUp = aligner.get())
        lineUp->Align();
}

engine::Routine ServerChooser::LearnRegions() {
    engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    // A client already connected has had the list with its connection, and its connection stays.
    const bool connected = client && !client->IsConnected() && client->ConnectToBestRegion(REGIONS_VERSION);
    // The client is fetched again each frame, as there may be none yet or another one by then.
    while (!(client = Dispatcher::RoomClient()) || !client->AvailableRegions())
        co_yield nullptr;
    // Only a connection opened here is closed again.
    if (connected)
        client->Disconnect();
}

engine::Routine ServerChooser::PingRegions() {
    while (!Dispatcher::RoomClient())
        co_yield nullptr;
    pingManager = Dispatcher::RoomClient()->CreateRegionPinger();
    for (;;) {
        // Repeated each round because entries learn their regions at different times. A code is
        // added once, so two servers in one region share a single measurement.
        for (const ChooseServerButton* entry : Entries()) {
            if (entry->Region() && std::find(photonRegionsToPing.begin(), photonRegionsToPing.end(),
                                             entry->Region()->Code) == photonRegionsToPing.end())
                photonRegionsToPing.push_back(entry->Region()->Code);
        }
        for (engine::rooms::RegionCode code : photonRegionsToPing)
            co_yield pingManager->PingSocket(code);
        while (!pingManager->Done())
            co_yield nullptr;
        for (ChooseServerButton* entry : Entries()) {
            // Skips an entry whose region became known only after this round's codes were
            // collected; the next round includes it.
            if (!entry->Region() || std::find(photonRegionsToPing.begin(), photonRegionsToPing.end(),
                                              entry->Region()->Code) == photonRegionsToPing.end())
                continue;
            // A region that did not answer adds nothing to the average.
            if (const std::optional<int> ping = pingManager->LastPing(entry->Region()->Code)) {
                entry->SetRegionPing(*ping);
                entry->SetPing();
            }
        }
        // Runs after all entries have this round's values, so old and new pings are not compared.
        MarkRecommended();
        // Guarantees a frame per round. With no regions known yet, nothing above need yield, and
        // the endless loop would never give control back.
        co_yield nullptr;
    }
}

void ServerChooser::MarkRecommended() {
    const std::vector<ChooseServerButton*> entries = Entries();
    ChooseServerButton* best = nullptr;
    for (ChooseServerButton* entry : entries) {
        entry->SetRecommended(false);
        // The strict comparison keeps the earlier entry on a tie, and entries without a region are
        // passed over: of 180 and 95, the one with 95 wins.
        if (entry->Region() && (!best || entry->Ping() < best->Ping()))
            best = entry;
    }
    if (best)
        best->SetRecommended(true);
}

}  // namespace Halvo::Loading
