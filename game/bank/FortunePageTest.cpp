/*
 * Checks the fortune wheel's rules and page: how long the player waits, which attempt is shown,
 * how the wheel brakes, when a prize is collected and what the animal title shows. The rules are
 * static and read the profile's roulettParams, the stored settings and the controller's unsaved
 * ticks, so the fixture clears that shared state around its tests and Wheel() writes the profile's
 * part. Timer ticks are sent through Dispatcher and video endings are called by hand, so neither
 * needs real time. The sector test uses none of that state and runs on an engine of its own.
 */
#include "game/bank/FortunePage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/app/Application.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Sprite.h"
#include "game/bank/FortuneWheelController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/Entity.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/services/ThirdPartyAdsManager.h"
#include "game/services/VideoAdsService.h"
#include "game/ui/UpDownButtons.h"

namespace {

using engine::GameObject;

class FortunePageTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t{0.02};
    engine::testing::LogCapture log;

    void SetUp() override {
        GameDataOptions::ResetOptionsForTests();
        ProfileInfo::ResetForTests();
        engine::PlayerPrefs::DeleteAll();
        // The time online is the stored value plus the ticks in memory, so clearing the stored
        // settings alone would let ticks of an earlier test into the next one's wait.
        FortuneWheelController::ResetTimer();
        GameData::roulettAttemptsCount = 3;
    }
    void TearDown() override {
        engine::PlayerPrefs::DeleteAll();
        FortuneWheelController::ResetTimer();
        ProfileInfo::ResetForTests();
        GameDataOptions::ResetOptionsForTests();
    }
    // Writes the profile's wheel as the server would send it. The timeout is a moment on the
    // server's clock, not a duration, so the offset is added to the current time stamp and the sum
    // cut to whole seconds; a negative offset gives a wait already over.
    static void Wheel(int32_t attempts, int32_t sector, double timeoutFromNow) {
        ProfileInfo::roulettParams = {
            {"attempts", attempts},
            {"sector", sector},
            {"timeout", static_cast<int32_t>(GameData::CurrentTimeStamp() + timeoutFromNow)}};
    }
};

TEST_F(FortunePageTest, TheWaitIsTheLongerOfTheServersTimeoutAndTheTimeOnlineStillOwed) {
    struct Case {
        const char* what;
        double serverTimeout;
        int32_t storedTimeout;
        int32_t timeOnline;
        int32_t wait;
    } cases[] = {
        {"the server's timeout ahead", 100.5, 50, 0, 100},
        {"the server's timeout passed, online time owed", -10, 600, 240, 360},
        {"both passed", -10, 60, 120, -10},
    };
    // Each row compares the server's remainder with the stored timeout less the time online. Row
    // one: 100 against 50 - 0 = 50, so 100. Row two: -10 against 600 - 240 = 360, so 360. Row
    // three: -10 against 60 - 120 = -60, so -10, which shows that a finished wait is not raised to
    // zero.
    for (const Case& c : cases) {
        Wheel(2, 0, c.serverTimeout);
        FortuneWheelController::SetTimeout(c.storedTimeout);
        FortuneWheelController::SetTimeOnline(c.timeOnline);
        EXPECT_EQ(FortunePage::TimeToNextAttempt(), c.wait) << c.what;
        // With two attempts left only the wait decides, and for whole seconds "less than 1" and
        // "more than 0" are exact opposites, so one of the two queries holds in every row.
        EXPECT_EQ(FortunePage::CanSpinTheRoulett(), c.wait < 1) << c.what;
        EXPECT_EQ(FortunePage::IsWaitingForNextAttempt(), c.wait > 0) << c.what;
    }
}

TEST_F(FortunePageTest, TheAttemptShownCountsUpFromOneAndStaysWithinTheTotal) {
    struct Case {
        int32_t left;
        int32_t shown;
    } cases[] = {{3, 1}, {1, 3}, {0, 3}};
    // The number shown is the total less the attempts left, plus one: with 3 in total, 3 left
    // shows 1 and 1 left shows 3. None left would give 4 and is held at 3.
    for (const Case& c : cases) {
        Wheel(c.left, 0, -1);
        EXPECT_EQ(FortunePage::CurAttempt(), c.shown) << c.left << " left";
    }
    // The timeout has passed, so the missing attempts alone forbid the spin. Sector 4 stands for a
    // prize not collected yet; 0 would mean there is none.
    Wheel(0, 4, -1);
    EXPECT_TRUE(FortunePage::IsAllAttemptsUsed());
    EXPECT_FALSE(FortunePage::CanSpinTheRoulett()) << "no spin, though a prize is pending";
    EXPECT_FALSE(FortunePage::IsAwardObtained());
}

TEST_F(FortunePageTest, OnlineTimeIsSavedAMinuteAtATimeAndNotInTheBackground) {
    GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    auto* controller = GameObject::Create("Wheel")->AddComponent<FortuneWheelController>();
    t.Tick();
    // Sends the timer event directly, so a minute online costs sixty calls. An engine tick does
    // not count as one of these: after the t.Tick() above, 59 events still give exactly 59.
    const auto ticks = [](int count) {
        for (int i = 0; i < count; ++i) {
            EventInfo_SimpleEvent tick;
            Dispatcher::Send<EventId::TimerTick>(tick);
        }
    };
    // Spells out the key the controller builds from the nickname, to read the stored value without
    // the unsaved ticks that TimeOnline() adds.
    const std::string stored = ProfileInfo::PlayerName() + ":TimeOnline";
    // One tick short of SAVE_EVERY_TICKS: nothing is stored yet, and the 59 exist only in the
    // controller's counter.
    ticks(59);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(stored), 0);
    EXPECT_EQ(FortuneWheelController::TimeOnline(), 59) << "the ticks not saved yet count";
    ticks(1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(stored), 60);
    // Losing focus drops the timer subscription. Had the 120 ticks counted, they would have made
    // two more saves and a total of 180.
    controller->OnApplicationFocus(false);
    ticks(120);
    EXPECT_EQ(FortuneWheelController::TimeOnline(), 60);
    controller->OnApplicationFocus(true);
    ticks(1);
    EXPECT_EQ(FortuneWheelController::TimeOnline(), 61);
}

// The braking covers the angle to the target sector, with whole turns added until the rate is within
// the page's largest.
TEST_F(FortunePageTest, TheWheelBrakesOntoTheTargetWithWholeTurnsAdded) {
    auto* object = GameObject::Create("FortunePage");
    auto* page = object->AddComponent<FortunePage>();
    auto* wheel = GameObject::Create("Wheel");
    page->roulettSprite = wheel->transform();
    struct Case {
        const char* what;
        float wheelAngle;
        float swipe;
        float distance;
        float rate;
    } cases[] = {
        {"90 degrees to go at the fastest start", 90, 100000, 1890, (1080.0F * 1080 - 900) / (2 * 1890)},
        {"standing on the target turns once", 0, 0, 360, (10000.0F - 900) / (2 * 360)},
    };
    // The wheel's angle and the swipe go in before the state, because entering Deceleration
    // computes the distance and rate from them. The second pass enters the state the page is
    // already in and still expects new values.
    for (const Case& c : cases) {
        wheel->transform()->SetLocalEulerAngles({0, 0, c.wheelAngle});
        page->startPos = {0, 0};
        page->endPos = {c.swipe, 0};
        page->startTime = 0;
        // In the first case 100000 units in 0.1 seconds is far above the largest start, so the
        // speed is held at 1080. In the second the two times are equal and the slowest start, 100,
        // applies.
        page->endTime = c.swipe > 0 ? 0.1F : 0;
        page->SetState(FortunePage::RoulettState::Deceleration);
        // At 1080 slowing to 30, 90 degrees plus four turns is 1530 and needs about 381 a second,
        // over the limit of 360; a fifth turn gives 1890 and about 308. Standing on the target
        // needs one turn even at the slow start, since a distance of 0 has no braking rate.
        EXPECT_NEAR(page->s, c.distance, 1e-3) << c.what;
        EXPECT_NEAR(page->acceleration, c.rate, 1e-2) << c.what;
    }
    // No number of added turns brings a positive rate down to a limit of 0, so the page replaces
    // the value before using it. The replacement is 100, not the 360 the member starts with.
    page->maxDeceleration = 0;
    page->SetState(FortunePage::RoulettState::Deceleration);
    EXPECT_EQ(page->maxDeceleration, 100);
    EXPECT_TRUE(
        log.Contains("Wrong parameter maxDeceleration! The Value must be > 0. Set value to default!"));
}

TEST_F(FortunePageTest, ASwipeShorterThanTheMinimumDoesNotSpin) {
    auto* page = GameObject::Create("FortunePage")->AddComponent<FortunePage>();
    page->isManuallyRotation = true;
    page->startPos = {0, 0};
    page->endPos = {40, 0};
    EXPECT_LT(page->SwipeDistance(), page->minSwipeDistance);
    page->startTime = 1;
    page->endTime = 1;
    EXPECT_EQ(page->ClampedCircularVelocity(), 100) << "equal times spin at the slowest start";
}

// Collecting a prize plays the rewarded video first where one is ready: a watched video collects it, a
// closed one leaves it pending and the button comes back once a video is ready again; without a video the
// prize is collected at once.
TEST_F(FortunePageTest, APrizeIsCollectedAfterAWatchedVideoAndStaysWhenTheVideoIsClosed) {
    using engine::sdk::AdNetwork;
    using engine::sdk::AdShowResult;
    // The service below lists LinuxPlayer as its platform, so the platform is chosen before the
    // service is created.
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    std::vector<std::function<void()>> ends;
    // Keeps each video's ending instead of timing it, which lets the test look at the page while
    // the video is still playing.
    AdNetwork::Current().SetTimer([&](double, std::function<void()> end) { ends.push_back(std::move(end)); });
    std::vector<std::unique_ptr<ThirdPartyAdsService>> services;
    services.push_back(
        std::make_unique<VideoAdsService>("VantaAds", std::vector<std::string>{"LinuxPlayer"}, "g1"));
    ASSERT_TRUE(ThirdPartyAdsManager::Create(std::move(services)));
    Wheel(2, 4, 600);
    auto* page = GameObject::Create("FortunePage")->AddComponent<FortunePage>();
    page->btnTakeAward = GameObject::Create("btnTakeRoulettAward")->AddComponent<ActivatedUpDownButton>();
    GameObject* take = page->btnTakeAward->gameObject();

    // The skipped video goes first because it leaves the prize to be clicked for again. A finished
    // one leaves the page waiting for the server, and the check after the click expects no such
    // wait.
    for (const AdShowResult result : {AdShowResult::Skipped, AdShowResult::Finished}) {
        SCOPED_TRACE(engine::sdk::AdShowResultName(result));
        AdNetwork::Current().SetAnswers({.result = result});
        page->OnClick(take);
        EXPECT_TRUE(page->IsWaitingForVideo());
        EXPECT_FALSE(page->IsWaitingServerAnswer()) << "nothing is collected while the video plays";
        ASSERT_EQ(ends.size(), 1u);
        // The list is emptied before the ending runs, so anything the ending schedules lands in a
        // fresh list, not in the one being read, and the next round's count starts from zero.
        std::exchange(ends, {}).front()();
        EXPECT_EQ(page->IsWaitingServerAnswer(), result == AdShowResult::Finished);
        Dispatcher::Send<EventId::TimerTick>();
        EXPECT_FALSE(page->IsWaitingForVideo()) << "a ready video gives the button back";
    }
    EXPECT_TRUE(log.Contains("[Ads] the rewarded video of the fortune wheel was skipped; the prize stays"));
    EXPECT_TRUE(
        log.Contains("[Ads] the rewarded video of the fortune wheel was watched; the prize is collected"));

    // The ads manager goes first so that the next page finds no service. The first page is then
    // destroyed and a tick run before the second is created, as the class keeps a single instance
    // slot.
    ThirdPartyAdsManager::Destroy();
    engine::Object::Destroy(page->gameObject());
    t.Tick();
    auto* plain = GameObject::Create("FortunePage")->AddComponent<FortunePage>();
    // This page has no btnTakeAward of its own, so the click must be recognised by the object
    // passed in.
    plain->OnClick(take);
    EXPECT_TRUE(plain->IsWaitingServerAnswer()) << "without an ads service the prize is collected at once";
    EXPECT_TRUE(ends.empty());
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
}

// The animal title's sectors alternate their background with the order they are enabled in: the first,
// third and fifth light grey, the others white.
TEST(RoulettItemBQTest, SectorsAlternateLightGreyAndWhiteInTheOrderTheyAreEnabled) {
    engine::testing::TestEngine t;
    const engine::Color grey(RoulettItemBQ::OddBackground);
    std::vector<engine::GameObject*> sectors;
    for (int i = 0; i < 6; ++i) {
        engine::GameObject* object = engine::GameObject::Create("Item");
        // Kept inactive until its background is set: the colour is chosen on enabling, and an
        // active object would be enabled as soon as the component is added.
        object->SetActive(false);
        auto* item = object->AddComponent<RoulettItemBQ>();
        item->background =
            engine::GameObject::Create("Bg", object->transform())->AddComponent<engine::ui::Sprite>();
        sectors.push_back(object);
    }
    for (engine::GameObject* sector : sectors)
        sector->SetActive(true);
    EXPECT_EQ(RoulettItemBQ::Count(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(sectors[i]->GetComponent<RoulettItemBQ>()->background->color(),
                  i % 2 == 0 ? grey : engine::Color::white())
            << "sector " << i + 1;
    // Disabling gives places back: with four sectors left, the fifth again has an even number
    // before it and turns grey.
    sectors[5]->SetActive(false);
    sectors[4]->SetActive(false);
    EXPECT_EQ(RoulettItemBQ::Count(), 4);
    sectors[4]->SetActive(true);
    EXPECT_EQ(sectors[4]->GetComponent<RoulettItemBQ>()->background->color(), grey) << "the fifth again";
}

}  // namespace

namespace {

core::JsonNode ParseNode(const char* text) {
    core::JsonNode node;
    std::string error;
    // An ASSERT cannot be used in a function that returns a value, so a parse error is reported
    // here and the caller goes on with the node as it is.
    EXPECT_TRUE(core::ParseJson(text, node, error)) << error;
    return node;
}

}  // namespace

// The animal title shows money prizes as its bonus coins and a consumable prize by its description.
TEST_F(FortunePageTest, TheAnimalTitleShowsItsOwnPrizePicturesAndTexts) {
    const Halvo::Entity gold(ParseNode(R"({"type": "money", "money": {"value": 50, "currency": "Gold"}})"));
    const Halvo::Entity silver(
        ParseNode(R"({"type": "money", "money": {"value": 900, "currency": "Silver"}})"));
    // The title is passed in explicitly, so both titles can be compared without changing the
    // current game.
    EXPECT_EQ(RoulettItem::PrizeSprite(gold, true, Game::BeastQuarrels), "bonus_gold");
    EXPECT_EQ(RoulettItem::PrizeSprite(silver, true, Game::BeastQuarrels), "bonus_silver");
    EXPECT_EQ(RoulettItem::PrizeSprite(gold, true, Game::DeepReign), gold.GetSprite(true));
    // Without this, the line above would still pass if both titles shared one picture name.
    EXPECT_NE(RoulettItem::PrizeSprite(gold, true, Game::DeepReign), "bonus_gold");

    // The catalogue starts without a value, so it is created first and then given entry 3, the id
    // the booster below refers to.
    GameData::consumableInfos.live().emplace();
    GameData::consumableInfos->emplace(
        3, std::make_unique<ConsumableInfo>(ParseNode(
               R"({"id": 3, "name": "attack_booster", "icon": "ic3", "countToBuy": 1, "maxInBattle": 3,
                   "price": {"currency": "Silver", "value": 10}})")));
    const Halvo::Entity booster(ParseNode(R"({"type": "consumable", "consumable": {"id": 3, "amount": 2}})"));
    const auto* info = dynamic_cast<const ConsumableInfo*>(GameData::consumableInfos->at(3).get());
    EXPECT_EQ(RoulettItem::AwardText(booster, Game::BeastQuarrels), info->LocalizedDescription(true));
    EXPECT_EQ(RoulettItem::AwardText(booster, Game::DeepReign), booster.Text());
    EXPECT_EQ(RoulettItem::AwardText(gold, Game::BeastQuarrels), gold.Text()) << "money keeps its amount";
    // Emptied last, because info points into the catalogue.
    GameData::consumableInfos.live().reset();
}
