/*
 * Collects the social adapters on one object, listens to their events and keeps the active service
 * and platform in step with them. Start claims the single instance, builds and subscribes to the
 * adapters, and OnDestroy undoes this for the real owner only. The start-up signal can come from
 * four places: no adapters, all initialised, a login or the timer; one flag shared by them keeps
 * it to a single send. Logins and logouts switch the identity first, then raise the owner's event,
 * and end in a reload where one is due.
 */
#include "game/social/SocialSettings.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/web/WWWForm.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpResponse.h"
#include "game/services/Loading.h"
#include "game/social/CallbackProcessor.h"
#include "game/social/Facebook.h"
#include "game/social/FriendsManager.h"
#include "game/social/OkMobile.h"
#include "game/social/Player.h"
#include "game/social/VkMobile.h"
#include "game/ui/GUIPager.h"

ENGINE_REGISTER_COMPONENT(SocialSettings, "SocialSettings");

namespace {
// Taken in Start and released in OnDestroy, so Instance() finds an owner only between the two.
constexpr core::InstanceSlot<SocialSettings> instance{};
constexpr const char* LOG_PREFIX = "[SocialSettings] ";

// What the client keeps apart from any owner: the empty offer before an owner runs, and the invite-bonus
// event.
struct OwnerState {
    // AvailableSocialServices returns a reference, so the empty answer needs storage that outlives
    // the call.
    std::vector<ISocialService*> noServices;
    engine::Event<> onLastInviteChanged;
};

OwnerState& Owner() {
    return engine::Live<OwnerState>();
}

// Gives every adapter type the same plain function signature, so that the table in AddServices can
// hold them side by side.
template <class Adapter>
void AddAdapter(engine::GameObject* owner) {
    owner->AddComponent<Adapter>();
}

// An adapter of this build and the network it serves.
struct AdapterEntry {
    SocialPlatform platform;
    void (*add)(engine::GameObject* owner);
};

}  // namespace

SocialSettings::SocialSettings() = default;
SocialSettings::~SocialSettings() = default;

SocialSettings* SocialSettings::Instance() {
    return instance.get();
}

const std::vector<ISocialService*>& SocialSettings::AvailableSocialServices() {
    if (SocialSettings* owner = Instance())
        return owner->services_;
    return Owner().noServices;
}

bool SocialSettings::IsBonusForInviteAvailable() {
    // The hook may be unset, so it is tested before it is called; without it the answer is false.
    // On Facebook the answer is false even in the hangar with the bonus available.
    return GUIPager::hangarControllerExists && GUIPager::hangarControllerExists() &&
           Platform() != SocialPlatform::Facebook && ProfileInfo::isFuelForInviteAvailable;
}

std::string SocialSettings::GetSocialNetworkLogo(SocialPlatform platform, SocialNetworkIconType iconType) {
    // Joins the icon type's member name and the platform's key: socialButton and Vkontakte give
    // "socialButton_vkontakte".
    return core::Format("{0}_{1}", engine::EnumName(iconType), HV::Models::PlatformKey(platform));
}

std::string SocialSettings::GetCurPlatformSocialNetworkLogo(SocialNetworkIconType iconType) {
    return GetSocialNetworkLogo(Platform(), iconType);
}

engine::Event<>& SocialSettings::OnLastInviteChanged() {
    return Owner().onLastInviteChanged;
}

std::string_view SocialSettings::PlatformName(SocialPlatform platform) {
    struct PlatformDisplayName {
        SocialPlatform platform;
        std::string_view name;
    };
    constexpr std::array PLATFORM_NAMES{PlatformDisplayName{SocialPlatform::Facebook, "Facebook"},
                                        PlatformDisplayName{SocialPlatform::Vkontakte, "ВКонтакте"},
                                        PlatformDisplayName{SocialPlatform::Odnoklassniki, "Одноклассники"},
                                        PlatformDisplayName{SocialPlatform::Mail, "Mail"},
                                        PlatformDisplayName{SocialPlatform::Undefined, "Undefined"}};
    for (const PlatformDisplayName& entry : PLATFORM_NAMES)
        if (entry.platform == platform)
            return entry.name;
    // A platform without an entry takes the last name, so Undefined has to stay at the end of the
    // table.
    return PLATFORM_NAMES.back().name;
}

void SocialSettings::Start() {
    // The owner that ran first stays for the run; a later copy of the loading scene's object keeps only
    // its object.
    if (!instance.Take(this, core::SecondInstance::DestroysItself))
        return;
    // Set only after the slot was taken. OnDestroy relies on it, so that a rejected second copy
    // cannot clear the first owner's state.
    owner_ = true;
    // From here on callers get a usable service even though nobody is logged in. It points into
    // this object, which is why OnDestroy has to clear it.
    service = &nullService_;
    platform = SocialPlatform::Undefined;
    DontDestroyOnLoad(gameObject());
    sceneChanged_ = engine::SceneManager::activeSceneChanged().Subscribe(
        engine::Delegate<void(engine::Scene*, engine::Scene*)>::Bind(this,
                                                                     &SocialSettings::OnActiveSceneChanged));
    // Must run before the loop below, since it fills services_; an adapter added to the object
    // later would be neither listed nor heard.
    AddServices();
    for (ISocialService* adapter : services_) {
        adapter->InitializationFinished += engine::MakeDelegate(this, &SocialSettings::OnSocialInitialized);
        adapter->LoginSucceed += engine::MakeDelegate(this, &SocialSettings::OnSocialLogin);
        adapter->LogoutSucceed += engine::MakeDelegate(this, &SocialSettings::OnSocialLogout);
    }
    std::string names;
    // Builds a comma-separated list such as "Vkontakte, Facebook, Odnoklassniki"; the separator is
    // skipped for the first name.
    for (const ISocialService* adapter : services_)
        names += (names.empty() ? "" : ", ") + engine::EnumName(adapter->Platform());
    engine::Debug::Log(std::string(LOG_PREFIX) + "social services started with " +
                       (names.empty() ? std::string("no network") : names));
    // With no network to hear from, nothing would ever report: the start-up need not wait for one.
    if (services_.empty())
        SendAfterWebPlatformDefined("no social network to wait for");
}

void SocialSettings::AddServices() {
    gameObject()->AddComponent<CallbackProcessor>();
    // The adapters by the network each serves, in the order the owner makes them.
    constexpr std::array ADAPTERS{
        AdapterEntry{SocialPlatform::Vkontakte, &AddAdapter<VkMobile>},
        AdapterEntry{SocialPlatform::Facebook, &AddAdapter<SocialNetworks::Facebook>},
        AdapterEntry{SocialPlatform::Odnoklassniki, &AddAdapter<SocialNetworks::OkMobile>}};
    // Only the networks the device holds: an adapter without its network's library would never report.
    const std::vector<SocialPlatform>& networks = deviceNetworks;
    // The table sets the order, not the device's list: a device listing Facebook before Vkontakte
    // still gets the Vkontakte adapter first.
    for (const AdapterEntry& entry : ADAPTERS)
        if (std::find(networks.begin(), networks.end(), entry.platform) != networks.end())
            entry.add(gameObject());
    // The timer runs in every case, even when Start signals at once; the sent flag then makes it
    // end without effect.
    StartTimerUnconditionalInitialization();
    // The adapters are components of the owner's object, in the order they were added.
    for (ISocialService* adapter : gameObject()->GetComponents<ISocialService>())
        services_.push_back(adapter);
}

void SocialSettings::OnDestroy() {
    // A copy that never became owner has subscribed to nothing and holds no slot, so it must leave
    // the shared fields alone.
    if (!owner_)
        return;
    sceneChanged_.Disconnect();
    // Null rather than the null service, because that one is a member and goes away with this
    // object. Callers of GetSocialService can therefore meet null once the owner is gone.
    service = nullptr;
    platform = SocialPlatform::Undefined;
    instance.Release(this);
}

void SocialSettings::StartTimerUnconditionalInitialization() {
    StartCoroutine(UnconditionalInitialization());
}

// The fallback for networks that stay silent. The flag is read after the wait, not before it, so a
// signal sent in the meantime is respected.
engine::Routine SocialSettings::UnconditionalInitialization() {
    co_yield engine::WaitForSeconds(UNCONDITIONAL_INITIALIZATION_SECONDS);
    if (!afterWebPlatformDefinedSended_)
        SendAfterWebPlatformDefined("no social network reported in time");
}

void SocialSettings::SendAfterWebPlatformDefined(std::string_view why) {
    // Raised before the send, so that a handler which leads back into this class finds the signal
    // already given. The flag is not tested here; callers do that first.
    afterWebPlatformDefinedSended_ = true;
    engine::Debug::Log(std::string(LOG_PREFIX) + "web platform defined (" + std::string(why) + ")");
    Dispatcher::Send<EventId::AfterWebPlatformDefined>();
}

// Recounts all remaining adapters on each report instead of tallying reports, so an adapter that
// became ready silently is counted at the next one.
void SocialSettings::OnSocialInitialized(ISocialService* reporter, SocialInitializationState state) {
    if (state == SocialInitializationState::Error) {
        // Removal comes before the count below, otherwise the failed adapter would hold the signal
        // back. Only the list entry goes; the component stays on its object, so reporter can still
        // be named in the log.
        std::erase(services_, reporter);
        engine::Debug::LogWarning(std::string(LOG_PREFIX) + engine::EnumName(reporter->Platform()) +
                                  " failed to initialise and is not offered");
    }
    // With two adapters ready and the third just removed, all is true and any is false, so the
    // signal goes out. If every adapter has failed, the empty list gives the same result. When one
    // is logged in, the signal is left to OnSocialLogin or the timer.
    bool all = true;
    bool any = false;
    for (const ISocialService* adapter : services_) {
        all = all && adapter->IsInitialized();
        any = any || adapter->IsLoggedIn();
    }
    if (all && !any && !afterWebPlatformDefinedSended_)
        SendAfterWebPlatformDefined("every social network initialised, none logged in");
}

// The latest login wins: a second network logging in replaces the first as the active service
// without a logout in between.
void SocialSettings::OnSocialLogin(ISocialService* loggedIn) {
    // Platform and service change before any event is sent, so that listeners and the save below
    // already work with the new identity.
    platform = loggedIn->Platform();
    service = loggedIn;
    engine::Debug::Log(std::string(LOG_PREFIX) + "logged in to " + engine::EnumName(loggedIn->Platform()));
    if (!afterWebPlatformDefinedSended_)
        SendAfterWebPlatformDefined("a social network logged in");
    LoginSucceed();
    // Logins reported before the server data has arrived only switch the identity; they start
    // neither a save nor a reload.
    if (GameData::ServerDataReceived()) {
        // The save already names the new identity; the reload then shows the profile the server keeps for it.
        engine::Ref<SocialSettings> self(this);
        // The answer may arrive after the owner is destroyed; the reference then yields null and
        // the answer is dropped.
        ProfileInfo::SaveToServer([self](const ProfileInfo::SaveAnswer&, bool isSuccess) {
            if (SocialSettings* owner = self.get())
                owner->OnFinishCallback(isSuccess);
        });
    }
    if (FriendsManager* friends = FriendsManager::Instance())
        friends->ForceUpdateFriends();
}

// Both outcomes end in the reload; only a successful save is passed to logSocial and followed by
// an activity check.
void SocialSettings::OnFinishCallback(bool isSuccess) {
    if (isSuccess) {
        logSocial(GetSocialService()->Platform());
        if (GameDataOptions::isBonusForSocialActivityEnabled)
            GetSocialService()->UpdateSocialActivity();
    } else {
        // A connection the server has not taken is not reported as one; the reload still shows the
        // identity the server knows.
        engine::Debug::LogError(std::string(LOG_PREFIX) + "the profile was not saved after the login to " +
                                engine::EnumName(Platform()));
    }
    GotoLoadingScene();
}

void SocialSettings::OnSocialLogout() {
    // A network that reports its logout twice changes nothing the second time; a logout of the identity a
    // pending reload was started for is still taken.
    if (service == &nullService_)
        return;
    engine::Debug::Log(std::string(LOG_PREFIX) + "logged out of " + engine::EnumName(Platform()));
    // Switched before LogoutSucceed is raised, so its listeners already see no identity. It also
    // makes a repeated report stop at the check above.
    service = &nullService_;
    platform = SocialPlatform::Undefined;
    LogoutSucceed();
    GotoLoadingScene();
}

void SocialSettings::GotoLoadingScene() {
    // The flag marks a reload as requested. Until SetIsHangarReloadRequired puts it back to false,
    // further calls return here and start no second load.
    if (isHangarReloadRequired)
        return;
    isHangarReloadRequired = true;
    Loading::GotoLoadingScene();
}

// The two scenes are not used; GameData is asked whether the scene now active is the hangar.
void SocialSettings::OnActiveSceneChanged(engine::Scene*, engine::Scene*) {
    if (GameData::IsHangarScene() && GameDataOptions::isBonusForSocialActivityEnabled)
        GetSocialService()->UpdateSocialActivity();
}

// Works in two steps: the request reports the action, and its response starts a profile save. Only
// when that save answers is the action added to the local list.
void SocialSettings::ReportSocialActivity(SocialAction action) {
    std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest("/player/socialActivity");
    request->Form().AddField("action", engine::EnumName(action));
    engine::Debug::Log(std::string(LOG_PREFIX) + "reporting the social action " + engine::EnumName(action));
    // No failure callback: an action the server did not take stays out of the profile, so it is reported
    // again at a later check.
    Http::Manager::StartAsyncRequest(
        request, Http::ResponseCallback::Owned(this, [this, action](Http::Response&) {
            engine::Ref<SocialSettings> self(this);
            ProfileInfo::SaveToServer([self, action](const ProfileInfo::SaveAnswer&, bool) {
                SocialSettings* owner = self.get();
                if (owner == nullptr)
                    return;
                // Added before the service checks again, so that IsCredited already answers true
                // for this action during that check.
                ProfileInfo::socialActivity->push_back(action);
                if (ISocialService* active = GetSocialService())
                    active->UpdateSocialActivity();
            });
        }));
}

bool SocialSettings::IsCredited(SocialAction action) {
    const std::vector<SocialAction>& credited = ProfileInfo::socialActivity;
    return std::find(credited.begin(), credited.end(), action) != credited.end();
}

void SocialSettings::ReportSocialActivity(std::string_view action) {
    // The parse yields no value for text that is not a member name, and the method then returns
    // before any request is made.
    std::optional<SocialAction> parsed = engine::EnumParse<SocialAction>(action);
    if (!parsed) {
        engine::Debug::LogError("Requested value '" + std::string(action) + "' was not found.");
        return;
    }
    ReportSocialActivity(*parsed);
}
