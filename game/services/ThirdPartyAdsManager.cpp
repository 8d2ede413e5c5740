/*
 * Chooses which advertising service shows an interstitial and holds back the game's continuation
 * until the advert is over. Create keeps the services that initialize, SetupService gives them the
 * server's settings, and Show collects those enabled for a place in priority order and asks the
 * first. A service reports through its closing callback to ShowingCallback, which tries the next
 * candidate after a failure or ends the show through Close. All of this works on one state per
 * client. Settings should arrive before the first show or priority lookup, because the order is
 * fixed then.
 */
#include "game/services/ThirdPartyAdsManager.h"

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/base/ClientState.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Debug.h"
#include "game/core/json/Json.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"

namespace {

struct AdsManagerState {
    bool exists = false;
    std::vector<std::unique_ptr<ThirdPartyAdsService>> services;
    // The candidates still left in this show, the one being asked at the front. The pointers stay
    // good when services is sorted, since sorting moves the owners and not the objects.
    std::vector<ThirdPartyAdsService*> showingServices;
    // The continuation of the show under way; taken out before it runs, so it runs once.
    std::function<void()> closing;
    bool isShowing = false;
    // Set after the first sort and kept until the state is reset: it means sorted, not in
    // progress.
    bool isAlreadySorting = false;
};

AdsManagerState& State() {
    return engine::Live<AdsManagerState>();
}

// A number the server sent, rounded to an int; none for another kind or one beyond the range.
std::optional<int32_t> ReadInt32(const core::JsonNode& value) {
    if (!value.is_number())
        return std::nullopt;
    return core::ConvertToInt32(value.get<double>());
}

// A string does not count, not even "true", and neither does null.
bool ReadsTrue(const core::JsonNode& value) {
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number())
        return value.get<double>() != 0;
    return false;
}

}  // namespace

// Names the single flags and the full set; another mix has no name, so 1 | 4 = 5 gives "Unknown".
std::string_view AdsShowingModeName(AdsShowingMode mode) {
    switch (mode) {
    case AdsShowingMode::Nowhere: return "Nowhere";
    case AdsShowingMode::BeforeBattle: return "BeforeBattle";
    case AdsShowingMode::AfterBattle: return "AfterBattle";
    case AdsShowingMode::OnQuit: return "OnQuit";
    case AdsShowingMode::Everywhere: return "Everywhere";
    }
    return "Unknown";
}

// Starts from the defaults, so what is missing or unreadable leaves Nowhere and priority 10. For
// example, beforeBattle true and onQuit 1 give 1 | 4 = 5, while a priority sent as the string "3"
// keeps 10.
ThirdPartyAdsService::AdsSettings ThirdPartyAdsService::AdsSettings::Parse(const core::JsonNode& settings) {
    AdsSettings parsed;
    if (!settings.is_object())
        return parsed;
    int32_t mode = 0;
    constexpr std::pair<std::string_view, AdsShowingMode> kPlaces[] = {
        {"beforeBattle", AdsShowingMode::BeforeBattle},
        {"afterBattle", AdsShowingMode::AfterBattle},
        {"onQuit", AdsShowingMode::OnQuit}};
    for (const auto& [key, place] : kPlaces) {
        const auto found = settings.find(key);
        if (found != settings.end() && ReadsTrue(*found))
            mode |= static_cast<int32_t>(place);
    }
    parsed.ShowingMode = static_cast<AdsShowingMode>(mode);
    if (const auto priority = settings.find("priority"); priority != settings.end())
        parsed.Priority = ReadInt32(*priority).value_or(parsed.Priority);
    return parsed;
}

ThirdPartyAdsService::ThirdPartyAdsService(std::string parsingKey, std::vector<std::string> supportedPlatforms)
    : parsingKey_(std::move(parsingKey)), supportedPlatforms_(std::move(supportedPlatforms)) {}

// A service that got no settings falls back to Nowhere, which shares no bit with a place, so Show
// passes it over.
const ThirdPartyAdsService::AdsSettings& ThirdPartyAdsService::Settings() {
    if (!settings_)
        settings_ = AdsSettings(AdsShowingMode::Nowhere, 10);
    return *settings_;
}

// Compares the exact name of the running platform; an empty list supports none.
bool ThirdPartyAdsService::IsSupportedOnCurrentPlatform() const {
    const std::string running = engine::EnumName(engine::Application::platform());
    return std::find(supportedPlatforms_.begin(), supportedPlatforms_.end(), running) != supportedPlatforms_.end();
}

// The used mark is checked here and not when the returned copy is called, so a service should
// fetch the callback at the moment it reports. The result is callable even if none was set.
ThirdPartyAdsService::Callback ThirdPartyAdsService::ClosingCallback() const {
    if (closingCallbackUsed_ || !closingCallback_)
        return [](bool) {};
    return closingCallback_;
}

// Arms the service for one more report. The wrapper holds a bare pointer to this service, so a
// copy of it must not be called once the service is gone.
void ThirdPartyAdsService::SetClosingCallback(Callback callback) {
    closingCallbackUsed_ = false;
    closingCallback_ = [this, callback = std::move(callback)](bool adShowed) {
        // Marked first: a callback that starts the next show must find this one spent.
        MarkClosingCallbackUsing(adShowed);
        if (callback)
            callback(adShowed);
    };
}

void ThirdPartyAdsService::MarkClosingCallbackUsing(bool) {
    closingCallbackUsed_ = true;
}

bool ThirdPartyAdsManager::Create(std::vector<std::unique_ptr<ThirdPartyAdsService>> services) {
    AdsManagerState& state = State();
    if (state.exists)
        return false;
    state = AdsManagerState{};
    // Set before the services initialize, so an Initialize that comes back to the manager does not
    // make a second one.
    state.exists = true;
    for (std::unique_ptr<ThirdPartyAdsService>& service : services) {
        // A service that fails here is destroyed with the argument and gets no Terminate; a null
        // entry is skipped without a log line.
        if (service && service->Initialize())
            state.services.push_back(std::move(service));
        else if (service)
            engine::Debug::Log("[Ads] " + service->ParsingKey() + " cannot work here and is left out");
    }
    return true;
}

void ThirdPartyAdsManager::Destroy() {
    AdsManagerState& state = State();
    if (!state.exists)
        return;
    for (const std::unique_ptr<ThirdPartyAdsService>& service : state.services)
        service->Terminate();
    // Destroys the services, which is why they are terminated first, and drops the continuation
    // without running it.
    state = AdsManagerState{};
}

// With no hook connected the manager stays unmade, and its callers work on an empty service list.
void ThirdPartyAdsManager::EnsureMade() {
    if (!State().exists && makeServices)
        Create(makeServices());
}

bool ThirdPartyAdsManager::Exists() {
    return State().exists;
}

bool ThirdPartyAdsManager::IsShowing() {
    return State().isShowing;
}

void ThirdPartyAdsManager::SetupService(const std::string& serviceName, const core::JsonNode& settings) {
    EnsureMade();
    if (settings.is_object()) {
        const auto days = settings.find("freeAdsDays");
        if (const std::optional<int32_t> n = days != settings.end() ? ReadInt32(*days) : std::nullopt) {
            const int32_t stored = GameData::adsFreeDaysQuantity.live();
            // Zero counts as not set; otherwise the smaller number stays, so 5 then 3 leaves 3,
            // and so does 3 then 5. This comes before the name lookup and applies even when no
            // service matches.
            if (stored == 0 || stored > *n)
                GameData::adsFreeDaysQuantity = *n;
        }
    }
    for (const std::unique_ptr<ThirdPartyAdsService>& service : State().services) {
        if (service->ParsingKey() == serviceName) {
            service->Setup(ThirdPartyAdsService::AdsSettings::Parse(settings));
            return;
        }
    }
    engine::Debug::LogWarning(core::Format(
        "All referenced ThirdPartyAdsService doesn't match received settings key \"{0}\"! Try to assign proper "
        "parsing key for suitable ThirdPartyAdsService in ThirdPartyAdsManager or check incoming data.",
        serviceName));
}

// Sorts once, lowest number first, and keeps the given order among equals. Settings that change
// later do not reorder the list.
void ThirdPartyAdsManager::SortByPriority() {
    AdsManagerState& state = State();
    if (state.isAlreadySorting || state.services.size() < 2)
        return;
    std::stable_sort(state.services.begin(), state.services.end(), [](const auto& a, const auto& b) {
        return a->Settings().Priority < b->Settings().Priority;
    });
    state.isAlreadySorting = true;
}

// The pointer is borrowed and good until Destroy; it is null when no service was kept.
ThirdPartyAdsService* ThirdPartyAdsManager::GetAdsServiceByPriority() {
    EnsureMade();
    AdsManagerState& state = State();
    if (state.services.size() == 1)
        return state.services.front().get();
    SortByPriority();
    return state.services.empty() ? nullptr : state.services.front().get();
}

ThirdPartyAdsService* ThirdPartyAdsManager::GetServiceWithName(const std::string& platform) {
    EnsureMade();
    // With this option on, the requested name is ignored.
    if (ProfileInfo::adsServicesByPriority.live())
        return GetAdsServiceByPriority();
    for (const std::unique_ptr<ThirdPartyAdsService>& service : State().services) {
        if (service->ParsingKey() == platform)
            return service.get();
    }
    return nullptr;
}

void ThirdPartyAdsManager::Show(AdsShowingMode targetPlace, std::function<void()> closingCallback) {
    EnsureMade();
    AdsManagerState& state = State();
    if (state.isShowing) {
        // One show at a time: the first keeps its continuation, this one goes on without an advert.
        engine::Debug::LogWarning(core::Format("[Ads] an advert is already showing; {0} goes on without one",
                                               AdsShowingModeName(targetPlace)));
        if (closingCallback)
            closingCallback();
        return;
    }
    // Raised before a service is asked, since ShowingCallback drops reports while no show is under
    // way.
    state.isShowing = true;
    state.closing = std::move(closingCallback);
    if (ProfileInfo::IsBattleTutorial()) {
        Close();
        return;
    }
    state.showingServices.clear();
    SortByPriority();
    for (const std::unique_ptr<ThirdPartyAdsService>& service : state.services) {
        // Shared bits decide: for AfterBattle (2), mode 5 gives 5 & 2 = 0 and is skipped, while
        // mode 7 gives 2 and joins.
        if ((static_cast<int32_t>(service->Settings().ShowingMode) & static_cast<int32_t>(targetPlace)) == 0)
            continue;
        // All candidates are armed now, because a failure passes the show on without coming back
        // here.
        service->SetClosingCallback(&ThirdPartyAdsManager::ShowingCallback);
        state.showingServices.push_back(service.get());
    }
    if (!state.showingServices.empty()) {
        engine::Debug::Log(core::Format("Show Ads {0}", state.showingServices.front()->ParsingKey()));
        // The service may report before this call returns, which can empty the list and end the
        // show, so nothing after it may use the list.
        state.showingServices.front()->ShowInterstitial();
        return;
    }
    engine::Debug::LogWarning(core::Format("showingServices.Count = 0 for targetPlace {0}. Skip showing ads!",
                                           AdsShowingModeName(targetPlace)));
    Close();
}

void ThirdPartyAdsManager::ShowingCallback(bool success) {
    AdsManagerState& state = State();
    // A late report, for instance after Destroy, finds no show and is dropped.
    if (!state.isShowing)
        return;
    // With two candidates, the first failure finds size 2 and moves on; the second finds size 1
    // and closes the show without an advert.
    if (success || state.showingServices.size() < 2) {
        Close();
        return;
    }
    state.showingServices.erase(state.showingServices.begin());
    state.showingServices.front()->ShowInterstitial();
}

void ThirdPartyAdsManager::Close() {
    AdsManagerState& state = State();
    // Taken into a local so that a nested Close finds nothing to run; the reset is needed because
    // a moved-from std::function holds an unspecified value.
    std::function<void()> closing = std::move(state.closing);
    state.closing = nullptr;
    state.showingServices.clear();
    // The caller's continuation runs while the show still counts as under way.
    if (closing)
        closing();
    // Cleared last, so a Show called from the continuation goes on at once without an advert.
    State().isShowing = false;
}
