/*
 * Checks how services are chosen, how their settings are read and that a show's continuation runs
 * once. AdsTest uses fakes that answer at once and write to a shared log, so the order of attempts
 * can be read when Show returns. NetworkAdsTest puts a VideoAdsService on AdNetwork and stores the
 * timer callbacks, so a test decides when an advert ends or its limit runs out. The manager is
 * reached through static calls, so a test that makes it repeatedly has to destroy it in between;
 * TearDown destroys what is left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/base/ClientState.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/ServiceRecord.h"
#include "engine/testing/LogCapture.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/json/Json.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/services/RewardedVideoController.h"
#include "game/services/ThirdPartyAdsManager.h"
#include "game/services/VideoAdsService.h"

namespace {

using engine::sdk::AdNetwork;
using engine::sdk::AdShowResult;

// A service that shows or not as told and notes each attempt in a shared log.
class FakeService : public ThirdPartyAdsService {
public:
    // The platform list can stay empty, since the manager does not consult it. In ready(ready) the
    // outer name is the member and the inner one the parameter.
    FakeService(std::string key, std::vector<std::string>* log, bool ready = true, bool initializes = true)
        : ThirdPartyAdsService(std::move(key), {}), log_(log), ready(ready), initializes_(initializes) {}
    bool HasRewardedVideos() const override { return ready; }
    bool Initialize() override { return initializes_; }
    void Terminate() override { log_->push_back("terminate " + ParsingKey()); }
    void ShowInterstitial() override {
        log_->push_back("show " + ParsingKey());
        // Reports before returning, so after a failure the next fake is asked while the manager is
        // still inside this call.
        ClosingCallback()(ready);
    }
    void ShowRewardedVideo() override { log_->push_back("video " + ParsingKey()); }

    // Belongs to the fixture. Terminate writes to it, so it must outlive the services.
    std::vector<std::string>* log_;
    // Serves both as the interstitial's outcome and as the answer about rewarded videos.
    bool ready;

private:
    bool initializes_;
};

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        states.MakeCurrent();
        // With the tutorial still open, Show would close at once and ask no service.
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
    }
    // Runs while log still exists, which the services need for their terminate entries. If the
    // test has already destroyed the manager, this does nothing.
    void TearDown() override { ThirdPartyAdsManager::Destroy(); }

    // A failed assertion returns from this helper alone; the calling test goes on.
    void Make(std::vector<std::unique_ptr<ThirdPartyAdsService>> services) {
        ASSERT_TRUE(ThirdPartyAdsManager::Create(std::move(services)));
    }
    std::unique_ptr<ThirdPartyAdsService> Fake(std::string key, bool ready = true, bool initializes = true) {
        return std::make_unique<FakeService>(std::move(key), &log, ready, initializes);
    }

    engine::ClientStates states;
    std::vector<std::string> log;
};

// C has the lowest number and sorts first, but it is enabled for beforeBattle alone, 1 & 2 = 0, so
// it is not tried. In the second case A fails with two candidates left and B follows; in the third
// B fails as the last one, and the continuation still runs.
TEST_F(AdsTest, ShowTriesTheEnabledServicesByPriorityAndFallsThroughToTheNext) {
    struct Case {
        const char* name;
        bool firstReady, secondReady;
        int firstPriority, secondPriority;
        std::vector<std::string> tried;
    };
    const Case cases[] = {
        {"the first shows", true, true, 10, 10, {"show A"}},
        {"the first cannot, the second shows", false, true, 10, 10, {"show A", "show B"}},
        {"neither can: after both", false, false, 10, 10, {"show A", "show B"}},
        {"a lower priority goes first", true, true, 5, 1, {"show B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The Destroy that ended the previous round has left its terminate entries here.
        log.clear();
        std::vector<std::unique_ptr<ThirdPartyAdsService>> services;
        services.push_back(Fake("A", c.firstReady));
        services.push_back(Fake("B", c.secondReady));
        services.push_back(Fake("C"));  // never enabled after a battle
        Make(std::move(services));
        ThirdPartyAdsManager::SetupService("A", {{"afterBattle", true}, {"priority", c.firstPriority}});
        // Enabled with a number instead of true, to cover both forms the parser accepts.
        ThirdPartyAdsManager::SetupService("B", {{"afterBattle", 1}, {"priority", c.secondPriority}});
        ThirdPartyAdsManager::SetupService("C", {{"beforeBattle", true}, {"priority", 0}});
        int closed = 0;
        ThirdPartyAdsManager::Show(AdsShowingMode::AfterBattle, [&] {
            // The show counts as under way until its continuation has returned.
            EXPECT_TRUE(ThirdPartyAdsManager::IsShowing());
            ++closed;
        });
        EXPECT_EQ(log, c.tried);
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(ThirdPartyAdsManager::IsShowing());
        // Without this, Create would refuse the next round's services.
        ThirdPartyAdsManager::Destroy();
    }
}

// The settings reach B before A, so getting A shows that equal priorities follow the order given
// to Create and not the order of setup.
TEST_F(AdsTest, EqualPrioritiesKeepTemplateOrderAndFailedServicesAreDropped) {
    std::vector<std::unique_ptr<ThirdPartyAdsService>> services;
    services.push_back(Fake("Broken", true, false));
    services.push_back(Fake("A"));
    services.push_back(Fake("B"));
    Make(std::move(services));
    ThirdPartyAdsManager::SetupService("B", {{"priority", 3}});
    ThirdPartyAdsManager::SetupService("A", {{"priority", 3}});
    EXPECT_EQ(ThirdPartyAdsManager::GetAdsServiceByPriority()->ParsingKey(), "A");
    EXPECT_EQ(ThirdPartyAdsManager::GetServiceWithName("Broken"), nullptr);
    EXPECT_EQ(ThirdPartyAdsManager::GetServiceWithName("B")->ParsingKey(), "B");
    ProfileInfo::adsServicesByPriority = true;
    // With the option on, asking for B gives the first service by priority, which is A.
    EXPECT_EQ(ThirdPartyAdsManager::GetServiceWithName("B")->ParsingKey(), "A");
    // A second manager is refused and leaves the first whole.
    std::vector<std::unique_ptr<ThirdPartyAdsService>> more;
    more.push_back(Fake("Z"));
    EXPECT_FALSE(ThirdPartyAdsManager::Create(std::move(more)));
    EXPECT_NE(ThirdPartyAdsManager::GetAdsServiceByPriority(), nullptr);
    ThirdPartyAdsManager::Destroy();
    // Neither Broken nor Z appears: the manager kept neither, so it terminates neither.
    EXPECT_EQ(log, (std::vector<std::string>{"terminate A", "terminate B"}));
}

// Options without an advertising section set up no service, and the rewarded-video checks come first.
TEST_F(AdsTest, TheFirstLookUpByNameMakesTheServices) {
    // The hook is static and shared with other tests, so its content is saved and put back.
    const auto connected = ThirdPartyAdsManager::makeServices.Get();
    ThirdPartyAdsManager::makeServices = [this] {
        std::vector<std::unique_ptr<ThirdPartyAdsService>> services;
        services.push_back(Fake("A"));
        return services;
    };
    // This test makes no manager itself, so the lookup has to call the hook.
    ThirdPartyAdsService* found = ThirdPartyAdsManager::GetServiceWithName("A");
    // Put back before the ASSERT below, which could leave the test early with a lambda in the hook
    // that points to a dead fixture.
    ThirdPartyAdsManager::makeServices = connected;
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->ParsingKey(), "A");
}

TEST_F(AdsTest, SettingsEnableOnlyTheirPlacesAndUnknownKeysChangeNothing) {
    struct Case {
        core::JsonNode settings;
        AdsShowingMode mode;
        int priority;
    };
    // In the third row the string "true" enables nothing, while the number 2 does; the flag comes
    // from the key afterBattle and not from the value 2. The priority "3" is a string, so 10
    // stays. An array is not an object and gives the defaults.
    const Case cases[] = {
        {{{"priority", 0}}, AdsShowingMode::Nowhere, 0},
        {{{"beforeBattle", false}, {"onQuit", true}}, AdsShowingMode::OnQuit, 10},
        {{{"beforeBattle", "true"}, {"afterBattle", 2}, {"priority", "3"}}, AdsShowingMode::AfterBattle, 10},
        {{{"beforeBattle", true}, {"afterBattle", true}, {"onQuit", true}}, AdsShowingMode::Everywhere, 10},
        {core::JsonNode::array(), AdsShowingMode::Nowhere, 10},
        // Numbers beyond an int are not convertible; others are rounded.
        {{{"priority", 5000000000LL}}, AdsShowingMode::Nowhere, 10},
        {{{"priority", 1e300}}, AdsShowingMode::Nowhere, 10},
        {{{"priority", 2.0}}, AdsShowingMode::Nowhere, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.dump());
        const auto parsed = ThirdPartyAdsService::AdsSettings::Parse(c.settings);
        EXPECT_EQ(parsed.ShowingMode, c.mode);
        EXPECT_EQ(parsed.Priority, c.priority);
    }
    std::vector<std::unique_ptr<ThirdPartyAdsService>> services;
    services.push_back(Fake("A"));
    Make(std::move(services));
    engine::testing::LogCapture capture;
    // The name matches no service, so A stays at Nowhere and the show below finds no candidate.
    ThirdPartyAdsManager::SetupService("Elsewhere", {{"beforeBattle", true}});
    EXPECT_TRUE(capture.Contains("doesn't match received settings key \"Elsewhere\""));
    int closed = 0;
    ThirdPartyAdsManager::Show(AdsShowingMode::BeforeBattle, [&] { ++closed; });
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(capture.Contains("showingServices.Count = 0 for targetPlace BeforeBattle. Skip showing ads!"));
}

TEST_F(AdsTest, TheSmallestFreeAdsDaysWinAndAStoredZeroIsReplaced) {
    struct Case {
        int first, second, left;
    };
    // Traced by row: 5 is stored and lowered to 3; 3 is stored and 5 does not replace it; 0 is
    // stored, counts as not set and gives way to 4.
    for (const Case& c : {Case{5, 3, 3}, Case{3, 5, 3}, Case{0, 4, 4}}) {
        SCOPED_TRACE(::testing::Message() << c.first << " then " << c.second);
        // The days live outside the manager, so Destroy does not reset them between rounds.
        GameData::adsFreeDaysQuantity = 0;
        // An empty list is enough, because the days are stored before a service is looked up by
        // name.
        Make({});
        ThirdPartyAdsManager::SetupService("A", {{"freeAdsDays", c.first}});
        ThirdPartyAdsManager::SetupService("B", {{"freeAdsDays", c.second}});
        EXPECT_EQ(GameData::adsFreeDaysQuantity.live(), c.left);
        // A count no int holds, or no number, leaves the days as they are.
        ThirdPartyAdsManager::SetupService("C", {{"freeAdsDays", 1e30}});
        // Below the int range. Taken as a number it would be smaller than the stored count and
        // replace it.
        ThirdPartyAdsManager::SetupService("D", {{"freeAdsDays", -5000000000LL}});
        // Read as the number 1, this string would replace the 3 or 4 stored by now.
        ThirdPartyAdsManager::SetupService("E", {{"freeAdsDays", "1"}});
        EXPECT_EQ(GameData::adsFreeDaysQuantity.live(), c.left);
        ThirdPartyAdsManager::Destroy();
    }
}

// A is ready and enabled for this place, so the empty log is due to the tutorial; the continuation
// must run all the same.
TEST_F(AdsTest, DuringTheBattleTutorialNoServiceIsAsked) {
    ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = false;
    std::vector<std::unique_ptr<ThirdPartyAdsService>> services;
    services.push_back(Fake("A"));
    Make(std::move(services));
    ThirdPartyAdsManager::SetupService("A", {{"beforeBattle", true}});
    int closed = 0;
    ThirdPartyAdsManager::Show(AdsShowingMode::BeforeBattle, [&] { ++closed; });
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(log.empty());
}

// The network's service, its adverts ending when the test says.
class NetworkAdsTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        // Set before Make, because Create initializes the service, whose only listed platform is
        // LinuxPlayer.
        engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
        // The callbacks are stored and not timed. A delay of at least the interstitial limit goes
        // to limits, a shorter one to ends, so a test can trigger either by itself.
        AdNetwork::Current().SetTimer([this](double seconds, std::function<void()> end) {
            (seconds >= VideoAdsService::kInterstitialLimitSeconds ? limits : ends).push_back(std::move(end));
        });
        auto service = std::make_unique<VideoAdsService>("VantaAds", std::vector<std::string>{"LinuxPlayer"}, "g1");
        // Borrowed before the manager takes ownership; good until Destroy.
        video = service.get();
        std::vector<std::unique_ptr<ThirdPartyAdsService>> services;
        services.push_back(std::move(service));
        Make(std::move(services));
        ThirdPartyAdsManager::SetupService("VantaAds", {{"beforeBattle", true}});
        // The hook is static and the lambda holds this fixture, so TearDown has to clear it.
        VideoAdsService::crashLog = [this](const std::string& message, const std::string&) { errors.push_back(message); };
    }
    void TearDown() override {
        VideoAdsService::crashLog = nullptr;
        AdsTest::TearDown();
        // The platform setting outlasts the fixture, so it is put to Android for the tests that
        // follow.
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    }
    // Ends the oldest stored advert. Its callback leaves the list before it runs, since it may
    // start another advert and add to the same list.
    void EndAdvert() {
        ASSERT_FALSE(ends.empty());
        auto end = std::move(ends.front());
        ends.erase(ends.begin());
        end();
    }
    // Keeps the names of the recorded calls in their order and leaves out the rest of each record.
    std::vector<std::string> Calls() {
        std::vector<std::string> calls;
        for (const auto& call : engine::sdk::ServiceRecord::Current().Calls("ad-network"))
            calls.push_back(call.call);
        return calls;
    }

    VideoAdsService* video = nullptr;
    std::vector<std::function<void()>> ends;
    // The time limits of the interstitials, apart from their ends.
    std::vector<std::function<void()>> limits;
    std::vector<std::string> errors;
};

TEST_F(NetworkAdsTest, TheContinuationWaitsForTheAdvertToCloseAndAnOverlappingShowKeepsTheFirst) {
    std::vector<std::string> order;
    ThirdPartyAdsManager::Show(AdsShowingMode::BeforeBattle, [&] { order.push_back("first"); });
    EXPECT_TRUE(order.empty()) << "the battle must not load under the advert";
    EXPECT_TRUE(ThirdPartyAdsManager::IsShowing());
    // Arrives during the first show, so its continuation runs before this call returns and ahead
    // of the first one.
    ThirdPartyAdsManager::Show(AdsShowingMode::BeforeBattle, [&] { order.push_back("second"); });
    EXPECT_EQ(order, std::vector<std::string>{"second"});
    EndAdvert();
    EXPECT_EQ(order, (std::vector<std::string>{"second", "first"}));
    EXPECT_FALSE(ThirdPartyAdsManager::IsShowing());
    // A single "show" entry proves that the overlapping request did not reach the network.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"initialize", "show", "started", "finished"}));
    // Not loaded: the continuation runs at once.
    AdNetwork::Current().SetAnswers({.interstitialReady = false});
    ThirdPartyAdsManager::Show(AdsShowingMode::BeforeBattle, [&] { order.push_back("unloaded"); });
    EXPECT_EQ(order.back(), "unloaded");
    // No end was stored, so no advert had begun.
    EXPECT_TRUE(ends.empty());
}

TEST_F(NetworkAdsTest, AnInterstitialThatNeverEndsHoldsTheGameOnlyUntilItsLimit) {
    engine::testing::LogCapture capture;
    int closed = 0;
    ThirdPartyAdsManager::Show(AdsShowingMode::BeforeBattle, [&] { ++closed; });
    ASSERT_EQ(limits.size(), 1u);
    EXPECT_EQ(closed, 0);
    // Moved out before the list is cleared, so that it can still be run.
    auto limit = std::move(limits.front());
    limits.clear();
    limit();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ThirdPartyAdsManager::IsShowing());
    EXPECT_TRUE(capture.Contains(engine::LogType::Warning, "did not end within 60 s"));
    // Its late end changes nothing.
    EndAdvert();
    EXPECT_EQ(closed, 1);

    // The limit of an advert that ended in time does not cut the next one short.
    ThirdPartyAdsManager::Show(AdsShowingMode::BeforeBattle, [&] { ++closed; });
    EndAdvert();
    EXPECT_EQ(closed, 2);
    ThirdPartyAdsManager::Show(AdsShowingMode::BeforeBattle, [&] { ++closed; });
    ASSERT_EQ(limits.size(), 2u);
    // The front entry is left from the second show, which has already ended; the third show's own
    // limit is behind it. Running the old one must leave the third show open.
    limits.front()();
    EXPECT_EQ(closed, 2);
    EndAdvert();
    EXPECT_EQ(closed, 3);
    // A limit that outlives its service does nothing.
    ThirdPartyAdsManager::Destroy();
    // The service that set this limit has been destroyed, so the callback must not reach into it.
    limits.back()();
    EXPECT_EQ(closed, 3);
}

// A request is kept after its video only if the video finished and a confirmation callback waits
// for the server. The fourth row finishes without such a callback, so its request is released at
// once.
TEST_F(NetworkAdsTest, EachOutcomeReachesOnlyItsEventAndReleasesTheMaintainer) {
    struct Case {
        AdShowResult result;
        const char* expected;
        bool kept;
        // Whether the request waits for the server's confirmation.
        bool confirmed = true;
    };
    for (const Case& c :
         {Case{AdShowResult::Finished, "finished", true}, Case{AdShowResult::Skipped, "closed", false},
          Case{AdShowResult::Failed, "failed", false},
          Case{AdShowResult::Finished, "finished", false, false}}) {
        SCOPED_TRACE(std::string(c.expected) + (c.confirmed ? "" : " without a confirmation"));
        // Made anew for each row, so no request carries over from the one before.
        RewardedVideoController controller;
        AdNetwork::Current().SetAnswers({.result = c.result});
        std::vector<std::string> seen;
        auto maintainer = std::make_shared<RewardedVideoMaintainer>(
            "AfterBattle", [&] { seen.push_back("finished"); }, [&] { seen.push_back("failed"); },
            [&] { seen.push_back("closed"); },
            c.confirmed ? RewardedVideoMaintainer::Callback([&] { seen.push_back("paid"); }) : nullptr);
        // Subscribed to catch a stray report: no expected list contains "shown".
        maintainer->OnRewardedVideoShown.Subscribe([&] { seen.push_back("shown"); });
        controller.ShowRewardedVideo(maintainer);
        EXPECT_EQ(controller.CurrentMaintainer(), maintainer);
        EndAdvert();
        EXPECT_EQ(seen, std::vector<std::string>{c.expected});
        EXPECT_EQ(controller.CurrentMaintainer() != nullptr, c.kept);
        // A later interstitial's shown report reaches no finished request.
        ThirdPartyAdsManager::Show(AdsShowingMode::BeforeBattle, [] {});
        EndAdvert();
        EXPECT_EQ(seen, std::vector<std::string>{c.expected});
        // Names another place, so it must not confirm this request.
        EventInfo_U other(engine::rooms::Array{engine::rooms::Value(std::string("ModuleDelivery"))});
        Dispatcher::Send<EventId::WatchedRewardedVideoServerResponse>(other);
        EventInfo_U mine(engine::rooms::Array{engine::rooms::Value(std::string("AfterBattle"))});
        Dispatcher::Send<EventId::WatchedRewardedVideoServerResponse>(mine);
        // Sent a second time on purpose: the request was released by the first response, so "paid"
        // must not appear twice.
        Dispatcher::Send<EventId::WatchedRewardedVideoServerResponse>(mine);
        if (c.kept) {
            EXPECT_EQ(seen, (std::vector<std::string>{"finished", "paid"}));
        } else {
            EXPECT_EQ(seen, std::vector<std::string>{c.expected});
        }
        // Empty by now in each row: released when the video ended, or by the confirmation.
        EXPECT_EQ(controller.CurrentMaintainer(), nullptr);
    }
}

TEST_F(NetworkAdsTest, ASecondRequestReplacesTheFirstAndAnUnreadyVideoIsDropped) {
    RewardedVideoController controller;
    std::vector<std::string> seen;
    auto first = std::make_shared<RewardedVideoMaintainer>("FortunePage", [&] { seen.push_back("first"); },
                                                           nullptr, nullptr, nullptr);
    auto second = std::make_shared<RewardedVideoMaintainer>("ModuleDelivery", [&] { seen.push_back("second"); },
                                                            nullptr, nullptr, nullptr);
    controller.ShowRewardedVideo(first);
    // With no confirmation callback the first request is over here, and the second starts with
    // nothing left to wait for.
    EndAdvert();
    controller.ShowRewardedVideo(second);
    EndAdvert();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
    AdNetwork::Current().SetAnswers({.rewardedReady = false});
    auto third = std::make_shared<RewardedVideoMaintainer>("AfterBattle", [&] { seen.push_back("third"); },
                                                           nullptr, nullptr, nullptr);
    controller.ShowRewardedVideo(third);
    // A request whose video is not ready does not become the current one, and no end is stored for
    // it.
    EXPECT_NE(controller.CurrentMaintainer(), third);
    EXPECT_TRUE(ends.empty());
}

}  // namespace
