/*
 * Runs the real SocialSettings against fake networks and checks the start-up signal, the identity
 * switches, the reload and the null service. A test puts its fakes on the owner's object, calls
 * Start so that the owner collects them, then drives them through their Report methods. Results
 * are read from the static accessors, the captured log and a listener that counts the signal. The
 * fixture supplies the loading scene and the hooks, and takes them away again afterwards.
 */
#include "game/social/SocialSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/services/Loading.h"
#include "game/social/CallbackProcessor.h"
#include "game/social/SocialServiceForTests.h"
#include "game/ui/GUIPager.h"

namespace {

using engine::GameObject;

using social::testing::FakeNetwork;

// Counts how often the start-up signal goes out, so that tests can tell "sent once" from "sent
// again".
class WebPlatformListener : public engine::Script {
public:
    int sent = 0;
    void Awake() override {
        // Subscribing in Awake has the listener in place before a test starts the owner, which may
        // send the signal during its own Start.
        Dispatcher::Subscribe<EventId::AfterWebPlatformDefined, &WebPlatformListener::On>(this);
    }
    void OnDestroy() override {
        Dispatcher::Unsubscribe<EventId::AfterWebPlatformDefined>(
            engine::MakeDelegate(this, &WebPlatformListener::On));
    }
    void On(EventInfo_SimpleEvent&) { ++sent; }
};

// Call it before the fixture's Start: the owner looks for services on its object only once, so a
// fake added later would go unheard.
FakeNetwork* AddNetwork(GameObject* owner, SocialPlatform platform) {
    auto* network = owner->AddComponent<FakeNetwork>();
    network->platform = platform;
    return network;
}

// An owner on an object of its own, the way the loading scene holds it, on a device of its own; the loading
// scene it reloads through is empty.
class SocialSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The dispatcher is created first because the listener subscribes to it.
        GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        listener = GameObject::Create("Listener")->AddComponent<WebPlatformListener>();
        ownerObject = GameObject::Create("SocialSettings");
        source = engine::SceneManager::AddSource([](const std::string& name, std::string& document) {
            // The source answers for the loading scene alone and declines other names; the
            // document it gives has no objects.
            if (name != Loading::LOADING_SCENE)
                return false;
            document = R"({"objects": []})";
            return true;
        });
        // Both hooks are static and capture this fixture, so TearDown has to clear them before the
        // fixture is gone.
        SocialSettings::logSocial = [this](SocialPlatform platform) { loggedSocial.push_back(platform); };
        GUIPager::hangarControllerExists = [this] { return inHangar; };
    }
    void TearDown() override {
        engine::SceneManager::RemoveSource(source);
        SocialSettings::logSocial = nullptr;
        GUIPager::hangarControllerExists = nullptr;
    }
    // Adding the component is not enough; the tick lets its Start run, after which the adapters
    // are collected and subscribed to.
    SocialSettings* Start() {
        SocialSettings* owner = ownerObject->AddComponent<SocialSettings>();
        t.Tick();
        return owner;
    }
    static std::string ActiveScene() { return GameData::ActiveSceneName(); }

    // The order of these members matters: scope is built over device, and the engine is created
    // after both. Destruction runs the other way round, so the engine goes first.
    engine::ClientStates device;
    engine::ClientStatesScope scope{device};
    engine::testing::TestEngine t{0.1};
    engine::testing::LogCapture log;
    WebPlatformListener* listener = nullptr;
    GameObject* ownerObject = nullptr;
    int source = 0;
    std::vector<SocialPlatform> loggedSocial;
    // What the hangar hook answers; false until a test enters the hangar.
    bool inHangar = false;
};

// No fake is added and the device lists no network, so the owner finds no services and signals
// within its own Start.
TEST_F(SocialSettingsTest, WithoutAnyNetworkTheStartUpIsSignalledAtOnceAndOnlyOnce) {
    SocialSettings* owner = Start();
    EXPECT_EQ(SocialSettings::Instance(), owner);
    EXPECT_EQ(listener->sent, 1);
    EXPECT_TRUE(owner->AfterWebPlatformDefinedSended());
    EXPECT_TRUE(log.Contains("[SocialSettings] social services started with no network")) << log.Text();
    EXPECT_TRUE(log.Contains("[SocialSettings] web platform defined (no social network to wait for)"));
    EXPECT_NE(ownerObject->GetComponent<CallbackProcessor>(), nullptr) << "the owner carries the queue";
    // Sixteen seconds carry the test past the 15-second fallback, which must find the flag set and
    // send nothing.
    t.TickSeconds(16);
    EXPECT_EQ(listener->sent, 1) << "the fallback timer finds it sent";
    ASSERT_NE(SocialSettings::GetSocialService(), nullptr);
    EXPECT_EQ(SocialSettings::Platform(), SocialPlatform::Undefined);
    EXPECT_TRUE(SocialSettings::GetSocialService()->GetAuthParams().empty())
        << "no network, no social fields";
}

TEST_F(SocialSettingsTest, NetworksThatNeverReportDelayTheSignalToFifteenSeconds) {
    AddNetwork(ownerObject, SocialPlatform::Vkontakte);
    Start();
    // 14.5 seconds stay below the limit of 15; the further second brings the total to 15.5, so the
    // timer has to fire between the two checks.
    t.TickSeconds(14.5);
    EXPECT_EQ(listener->sent, 0);
    t.TickSeconds(1);
    EXPECT_EQ(listener->sent, 1);
    EXPECT_TRUE(log.Contains("web platform defined (no social network reported in time)")) << log.Text();
    // Guards against a signal that repeats: the coroutine ends after its one send.
    t.TickSeconds(20);
    EXPECT_EQ(listener->sent, 1);
}

TEST_F(SocialSettingsTest, TheSignalComesWhenEveryNetworkIsReadyAndNoneLoggedIn) {
    FakeNetwork* vk = AddNetwork(ownerObject, SocialPlatform::Vkontakte);
    FakeNetwork* fb = AddNetwork(ownerObject, SocialPlatform::Facebook);
    FakeNetwork* ok = AddNetwork(ownerObject, SocialPlatform::Odnoklassniki);
    SocialSettings* owner = Start();
    EXPECT_TRUE(
        log.Contains("[SocialSettings] social services started with Vkontakte, Facebook, Odnoklassniki"))
        << log.Text();
    vk->initialized = true;  // it never reports; another report counts it
    // This report makes the owner recount: Vkontakte and Facebook are ready and Odnoklassniki is
    // not, so nothing is sent. The next report completes the three.
    fb->ReportInitialized(SocialInitializationState::Success);
    EXPECT_EQ(listener->sent, 0) << "OK is not ready yet";
    ok->ReportInitialized(SocialInitializationState::Success);
    EXPECT_EQ(listener->sent, 1);
    EXPECT_TRUE(owner->AfterWebPlatformDefinedSended());
    t.TickSeconds(16);
    EXPECT_EQ(listener->sent, 1) << "the timer later sends nothing";
}

TEST_F(SocialSettingsTest, AFailedNetworkLeavesTheOfferAndNoLongerCounts) {
    FakeNetwork* vk = AddNetwork(ownerObject, SocialPlatform::Vkontakte);
    FakeNetwork* fb = AddNetwork(ownerObject, SocialPlatform::Facebook);
    FakeNetwork* ok = AddNetwork(ownerObject, SocialPlatform::Odnoklassniki);
    Start();
    ASSERT_EQ(SocialSettings::AvailableSocialServices().size(), 3u);
    // Set directly, without a report, so that the owner has not counted yet and the signal can
    // come only from the failure that follows.
    vk->initialized = true;
    fb->initialized = true;
    ok->ReportInitialized(SocialInitializationState::Error);
    // The remaining two keep their order. The casts are there because the list holds interface
    // pointers, while the fakes also derive from Script.
    EXPECT_EQ(
        SocialSettings::AvailableSocialServices(),
        (std::vector<ISocialService*>{static_cast<ISocialService*>(vk), static_cast<ISocialService*>(fb)}));
    EXPECT_EQ(listener->sent, 1) << "the others were ready, so the failure settles the start-up";
}

TEST_F(SocialSettingsTest, StoredLoginsAtStartUpSwitchTheIdentityWithoutSaveOrReload) {
    FakeNetwork* vk = AddNetwork(ownerObject, SocialPlatform::Vkontakte);
    FakeNetwork* ok = AddNetwork(ownerObject, SocialPlatform::Odnoklassniki);
    // Its own uid and an empty token make the two identities distinguishable, and show that an
    // empty token adds no field.
    ok->uid = "777";
    ok->token = "";
    SocialSettings* owner = Start();
    int ownerLogins = 0;
    owner->LoginSucceed += engine::Delegate<void()>([&] { ++ownerLogins; });
    // The premise of the whole test: with server data received, the logins below would start a
    // save.
    ASSERT_FALSE(GameData::ServerDataReceived());
    vk->ReportLogin();
    EXPECT_EQ(listener->sent, 1) << "the first login signals the start-up";
    EXPECT_EQ(SocialSettings::GetSocialService(), vk);
    EXPECT_EQ(SocialSettings::Platform(), SocialPlatform::Vkontakte);
    EXPECT_TRUE(SocialSettings::IsLoggedIn());
    EXPECT_EQ(SocialSettings::GetSocialService()->GetAuthParams(),
              (SocialAuthParams{{"vkontakte", "4242"}, {"socialToken", "vk-token-4242"}}))
        << "the token goes beside the id";
    // The signal's flag is already set, so its count stays at 1, while the owner's LoginSucceed is
    // raised for each login and reaches 2.
    ok->ReportLogin();
    EXPECT_EQ(listener->sent, 1);
    EXPECT_EQ(ownerLogins, 2);
    EXPECT_EQ(SocialSettings::GetSocialService(), ok) << "the later login is the active one";
    EXPECT_TRUE(SocialSettings::PlatformOdnoklassniki());
    EXPECT_EQ(SocialSettings::GetSocialService()->GetAuthParams(),
              (SocialAuthParams{{"odnoklassniki", "777"}}))
        << "no token, no token field";
    // A few more ticks give an unwanted save or reload time to show before its absence is checked.
    t.Tick(3);
    EXPECT_FALSE(SocialSettings::IsHangarReloadRequired());
    EXPECT_FALSE(ProfileInfo::IsSaveToServerActive());
    EXPECT_TRUE(loggedSocial.empty());
}

// A login with the options received saves the profile under the new identity. The save here finds no
// server: the failure is logged, not reported to the analytics as a connection, and the hangar still
// reloads under the identity the server knows.
TEST_F(SocialSettingsTest, AFailedSaveAfterALoginIsNotReportedAsAConnectionButStillReloads) {
    FakeNetwork* vk = AddNetwork(ownerObject, SocialPlatform::Vkontakte);
    Start();
    // Opens the branch of OnSocialLogin that saves the profile; without it the login would neither
    // save nor reload.
    GameData::SetServerDataReceived(true);
    vk->ReportLogin();
    // The save answers at a later tick, so the test waits for the flag that GotoLoadingScene
    // raises after the failure.
    ASSERT_TRUE(t.TickUntil([] { return SocialSettings::IsHangarReloadRequired(); }, 200)) << log.Text();
    EXPECT_TRUE(loggedSocial.empty());
    // The activity check belongs to the success branch, so a failed save must leave it at zero.
    EXPECT_EQ(vk->socialActivityChecks, 0);
    EXPECT_TRUE(log.Contains("[SocialSettings] the profile was not saved after the login to Vkontakte"))
        << log.Text();
    // The flag only tells that the reload was requested; the scene change itself is awaited
    // separately.
    ASSERT_TRUE(t.TickUntil([] { return ActiveScene() == Loading::LOADING_SCENE; }, 20));
    EXPECT_EQ(SocialSettings::GetSocialService(), vk) << "the owner lives across the reload";
    GameData::SetServerDataReceived(false);
}

TEST_F(SocialSettingsTest, ALogoutReloadsOnceAndARepeatedReportChangesNothing) {
    FakeNetwork* vk = AddNetwork(ownerObject, SocialPlatform::Vkontakte);
    SocialSettings* owner = Start();
    int ownerLogouts = 0;
    owner->LogoutSucceed += engine::Delegate<void()>([&] { ++ownerLogouts; });
    // Server data has not been received, so this login starts no reload, and the one seen below
    // can only come from the logout.
    vk->ReportLogin();
    vk->ReportLogout();
    EXPECT_EQ(ownerLogouts, 1);
    EXPECT_EQ(SocialSettings::Platform(), SocialPlatform::Undefined);
    EXPECT_FALSE(SocialSettings::IsLoggedIn());
    EXPECT_TRUE(SocialSettings::GetSocialService()->GetAuthParams().empty());
    EXPECT_TRUE(SocialSettings::IsHangarReloadRequired());
    // The active service is the null service by now, so the owner returns before raising its event
    // or asking for another reload.
    vk->ReportLogout();
    EXPECT_EQ(ownerLogouts, 1) << "the network's second report of the same logout";
    ASSERT_TRUE(t.TickUntil([] { return ActiveScene() == Loading::LOADING_SCENE; }, 20));
}

// The reload a login started is still under way when the player logs out: the logout is taken, so no
// request after it speaks for the network's account.
TEST_F(SocialSettingsTest, ALogoutDuringAPendingReloadIsTaken) {
    FakeNetwork* vk = AddNetwork(ownerObject, SocialPlatform::Vkontakte);
    Start();
    vk->ReportLogin();
    // Setting the flag by hand puts the owner in the state a requested reload leaves. The logout
    // then starts no further load, yet must still switch the identity.
    SocialSettings::SetIsHangarReloadRequired(true);
    vk->ReportLogout();
    EXPECT_EQ(SocialSettings::Platform(), SocialPlatform::Undefined);
    EXPECT_TRUE(SocialSettings::GetSocialService()->GetAuthParams().empty());
    EXPECT_TRUE(SocialSettings::IsHangarReloadRequired());
}

TEST_F(SocialSettingsTest, ASecondOwnerRemovesItselfAndAddsNoNetworkTwice) {
    AddNetwork(ownerObject, SocialPlatform::Vkontakte);
    SocialSettings* first = Start();
    GameObject* again = GameObject::Create("SocialSettings");
    // The second object carries a network of its own, so that the size check below would notice if
    // the second owner had collected it or the first had picked it up.
    AddNetwork(again, SocialPlatform::Facebook);
    again->AddComponent<SocialSettings>();
    // Leaves time for the second owner's Start to run and for its component to be removed.
    t.Tick(2);
    EXPECT_EQ(SocialSettings::Instance(), first);
    EXPECT_EQ(again->GetComponent<SocialSettings>(), nullptr) << "only the component goes";
    EXPECT_NE(again->GetComponent<FakeNetwork>(), nullptr) << "its object stays";
    // Still only the first owner's Vkontakte fake; the Facebook one belongs to an object whose
    // owner never got as far as collecting.
    EXPECT_EQ(SocialSettings::AvailableSocialServices().size(), 1u);
    EXPECT_EQ(ownerObject->GetComponents<CallbackProcessor>().size(), 1u);
    EXPECT_EQ(again->GetComponent<CallbackProcessor>(), nullptr);
}

TEST_F(SocialSettingsTest, LogosAndTheInviteBonusFollowThePlatform) {
    FakeNetwork* fb = AddNetwork(ownerObject, SocialPlatform::Facebook);
    Start();
    EXPECT_EQ(
        SocialSettings::GetSocialNetworkLogo(SocialPlatform::Odnoklassniki, SocialNetworkIconType::linkPanel),
        "linkPanel_odnoklassniki");
    EXPECT_EQ(
        SocialSettings::GetSocialNetworkLogo(SocialPlatform::Vkontakte, SocialNetworkIconType::socialButton),
        "socialButton_vkontakte");
    // Nobody is logged in yet, so the current platform is Undefined and its key ends the name.
    EXPECT_EQ(SocialSettings::GetCurPlatformSocialNetworkLogo(SocialNetworkIconType::socialButton),
              "socialButton_undefined");
    EXPECT_EQ(SocialSettings::PlatformName(SocialPlatform::Vkontakte), "ВКонтакте");
    // The bonus needs three things: the hangar, a platform other than Facebook, and this flag. The
    // steps below change one at a time: false outside the hangar, true inside it, false again
    // after the Facebook login.
    ProfileInfo::isFuelForInviteAvailable = true;
    EXPECT_FALSE(SocialSettings::IsBonusForInviteAvailable()) << "outside the hangar";
    inHangar = true;
    EXPECT_TRUE(SocialSettings::IsBonusForInviteAvailable());
    fb->ReportLogin();
    EXPECT_FALSE(SocialSettings::IsBonusForInviteAvailable()) << "not through Facebook";
}

// Without a network, what would reach one leads to the account-linking page instead.
TEST_F(SocialSettingsTest, TheNullServiceLeadsToTheAccountLinkingPage) {
    GameObject* pagerObject = GameObject::Create("Pager");
    // The pager stays inactive while its pages are filled in and is switched on only when the list
    // is complete.
    pagerObject->SetActive(false);
    auto* pager = pagerObject->AddComponent<GUIPager>();
    for (const char* name : {"MainMenu", "LinkAccountPage"}) {
        GUIPager::Page page;
        page.name = name;
        page.objects.emplace_back(GameObject::Create(name));
        pager->pages.push_back(std::move(page));
    }
    pagerObject->SetActive(true);
    Start();
    // OpenSettingsSocialTab is not part of the interface, so the test needs the concrete type. The
    // cast also confirms that the active service is a SocialService.
    SocialService* none = dynamic_cast<SocialService*>(SocialSettings::GetSocialService());
    ASSERT_NE(none, nullptr);
    const std::function<void()> leads[] = {[&] { none->InviteFriend(); }, [&] { none->PostNewLevelToWall(); },
                                           [&] { none->Post("level 5", nullptr); },
                                           [&] { none->OpenSettingsSocialTab(); }};
    for (const auto& lead : leads) {
        // Each round starts from the main menu again; otherwise the page opened by the previous
        // call would let the next one pass without doing anything.
        GUIPager::SetActivePage("MainMenu", false, -1);
        t.Tick(2);
        ASSERT_EQ(GUIPager::ActivePageName(), "MainMenu");
        lead();
        t.Tick(2);
        EXPECT_EQ(GUIPager::ActivePageName(), "LinkAccountPage");
    }
    EXPECT_TRUE(none->GetFriendsAppUsersIds().empty());
    EXPECT_EQ(none->AllSocialGroups(), nullptr);
    EXPECT_EQ(none->Player(), nullptr);
}

// A text that names no member must stop at the parse: the error is logged, and the line written
// just before a request is sent never appears.
TEST_F(SocialSettingsTest, TheTextFormReportsOnlyAMemberName) {
    SocialSettings* owner = Start();
    owner->ReportSocialActivity(std::string_view("Joined"));
    EXPECT_TRUE(log.Contains("Requested value 'Joined' was not found.")) << log.Text();
    EXPECT_FALSE(log.Contains("reporting the social action"));
}

}  // namespace
