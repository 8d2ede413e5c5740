/*
 * Tests the VIP countdown, its icons and the fuel limit, and the percentages of VipDescriptions,
 * on a real Dispatcher, GameData and Localizer inside a test engine. The fixture fixes the server
 * time at Now and loads a small language file; MakeManager then builds a wired manager whose Awake
 * and Start have run. A test therefore sets the profile's expiry before MakeManager when the
 * countdown should start with it. Time passes only through the engine's ticks.
 */
#include "game/bank/VIPManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/bank/VipDescriptions.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/time/Clock.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/ui/Localizer.h"

namespace {

using engine::GameObject;

// Expiries are written as offsets from this time, so Now + 3 leaves three seconds.
constexpr double Now = 1'700'000'000;

class VIPManagerTest : public ::testing::Test {
protected:
    // The language file has to exist before the Localizer component is created, and the ticks run
    // until it is loaded; otherwise the expected texts would not be available.
    VIPManagerTest() {
        Localizer::ResetForTests();
        content.Write(std::string(Localizer::LOCALIZATION_FOLDER) + "English.txt",
                      "lblVipTimer=VIP %%0\nlblBuy=Buy\nlblFeaturesVip1_2=Experience +%%0\n"
                      "lblFeaturesVip10=Silver +%%0\n");
        GameObject::Create("Localizer")->AddComponent<Localizer>();
        engine.TickUntil([] { return Localizer::Loaded(); });
        // The raw stamp is stored without the correction, so that CorrectedCurrentTimeStamp yields
        // Now.
        gameData->currentTimeStamp = Now - GameData::TIME_BUGFIX_1970_SECONDS;
    }
    // These classes keep static state, which would otherwise carry over into the next test.
    ~VIPManagerTest() override {
        Dispatcher::ResetForTests();
        Localizer::ResetForTests();
        GameData::ResetForTests();
    }

    // The hangar's manager with one of each of its icons and a timer label.
    VIPManager* MakeManager() {
        GameObject* root = GameObject::Create("VIPManager");
        // Inactive while the lists are filled: Awake already sends the status event, and on an
        // active object it would run inside AddComponent and find no icons.
        root->SetActive(false);
        auto* manager = root->AddComponent<VIPManager>();
        vipIcon = GameObject::Create("vipIcon", root->transform());
        commonIcon = GameObject::Create("commonIcon", root->transform());
        dimmed = GameObject::Create("dimmed", root->transform())->AddComponent<engine::ui::Sprite>();
        timer = GameObject::Create("timer", root->transform())->AddComponent<engine::ui::Label>();
        manager->VipIcons = {vipIcon};
        manager->CommonIcons = {commonIcon};
        manager->VipDimmedIcons = {engine::Ref<engine::ui::Widget>(dimmed)};
        manager->TimeLabels = {timer};
        caption = GameObject::Create("caption", root->transform())->AddComponent<engine::ui::Label>();
        manager->lblBuyVip = caption;
        root->SetActive(true);
        // Activation runs Awake; this tick lets Start follow, which sets the VIP icon and the
        // caption.
        engine.Tick();
        return manager;
    }
    static std::string Timer(std::int64_t seconds) { return "VIP " + Clock::GetTimerString(seconds, false); }

    // The engine is the first member: it is built before the objects created in the initialisers
    // below and destroyed after the other members.
    engine::testing::TestEngine engine;
    engine::testing::TempContent content;
    Dispatcher* bus = GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    GameData* gameData = GameObject::Create("GameData")->AddComponent<GameData>();
    GameObject* vipIcon = nullptr;
    GameObject* commonIcon = nullptr;
    engine::ui::Sprite* dimmed = nullptr;
    engine::ui::Label* timer = nullptr;
    engine::ui::Label* caption = nullptr;
};

// The step run in Awake already takes the 3 seconds to 2, hence the sequence 2, 1, 0. The fuel
// limit goes from 12 with VIP to 10 without it.
TEST_F(VIPManagerTest, ThreeSecondsOfVipCountDownOnceASecondAndTheStepAfterZeroEndsIt) {
    ProfileInfo::SetVIPExpirationDate(static_cast<int32_t>(Now) + 3);
    ASSERT_TRUE(ProfileInfo::IsPlayerVIP());
    ASSERT_EQ(ProfileInfo::MaxFuel(), 12);
    VIPManager* manager = MakeManager();
    EXPECT_TRUE(vipIcon->activeSelf());
    EXPECT_FALSE(commonIcon->activeSelf());
    EXPECT_FLOAT_EQ(dimmed->alpha(), 1.0f);
    EXPECT_TRUE(manager->IsTimerTicking());

    // The checks come before the tick, so the last turn proves that VIP still holds while the
    // label shows 0. The tick after it runs the ending step.
    for (std::int64_t left : {2, 1, 0}) {
        EXPECT_EQ(manager->ExpirationTime(), left);
        EXPECT_EQ(timer->text(), Timer(left));
        EXPECT_TRUE(ProfileInfo::IsPlayerVIP()) << left << " seconds left";
        engine.TickSeconds(1.0);
    }
    EXPECT_FALSE(ProfileInfo::IsPlayerVIP());
    EXPECT_FALSE(manager->IsTimerTicking());
    EXPECT_FALSE(vipIcon->activeSelf());
    EXPECT_TRUE(commonIcon->activeSelf());
    EXPECT_FLOAT_EQ(dimmed->alpha(), VIPManager::TRANSPARENCY_RATE);
    EXPECT_EQ(ProfileInfo::MaxFuel(), 10);
    // Three further seconds would reveal a step that was still scheduled.
    engine.TickSeconds(3.0);
    EXPECT_EQ(timer->text(), Timer(0)) << "an ended countdown runs no more steps";
}

// Awake's step leaves 99 of 100. If either extra call started another chain, its own first step
// would already change the 99, and two seconds later the time would be below 97.
TEST_F(VIPManagerTest, AStatusUpdateWhileTheCountdownRunsStartsNoSecondOne) {
    ProfileInfo::SetVIPExpirationDate(static_cast<int32_t>(Now) + 100);
    VIPManager* manager = MakeManager();
    ASSERT_EQ(manager->ExpirationTime(), 99);
    manager->UpdateVipStatus(true);
    manager->UpdateVipStatus(true);
    EXPECT_EQ(manager->ExpirationTime(), 99);
    engine.TickSeconds(2.0);
    EXPECT_EQ(manager->ExpirationTime(), 97) << "one step a second";
}

// Vehicle 6 is put among the upgrades and the limit set to 12, the value that is otherwise lowered
// to 10 when VIP ends.
TEST_F(VIPManagerTest, TheOwnerOfVehicleSixKeepsTwelveUnitsWhenVipEnds) {
    ProfileInfo::vehicleUpgrades[6] = std::make_shared<VehicleUpgrades>(6, 0, std::nullopt, ModuleType::None, 0, 0, 0);
    ProfileInfo::SetMaxFuel(12);
    VIPManager* manager = MakeManager();
    manager->UpdateVipStatus(false);
    EXPECT_EQ(ProfileInfo::MaxFuel(), 12);
    EXPECT_TRUE(commonIcon->activeSelf());
    EXPECT_FLOAT_EQ(dimmed->alpha(), VIPManager::TRANSPARENCY_RATE);
}

// The expiry is written to the field directly, so only the profile's load event reaches the
// manager. A time of 600 and not 599 shows that no countdown step ran.
TEST_F(VIPManagerTest, TheProfileLoadRecomputesTheTimeButLeavesTheIconsToTheStatusEvent) {
    VIPManager* manager = MakeManager();
    ASSERT_FALSE(vipIcon->activeSelf());
    ASSERT_EQ(manager->ExpirationTime(), 0);
    // The expiry the server answered, before the profile's own VipStatusUpdated.
    ProfileInfo::vipExpirationDate = static_cast<int32_t>(Now) + 600;
    Dispatcher::Send<EventId::ProfileInfoLoadedFromServer>();
    EXPECT_EQ(manager->ExpirationTime(), 600);
    EXPECT_FALSE(vipIcon->activeSelf());
    EXPECT_FALSE(manager->IsTimerTicking());
}

// Both ways to a negative time are clamped to 0: an expiry 5 seconds past, and -4 passed to the
// setter.
TEST_F(VIPManagerTest, AnExpiryAlreadyPastGivesNoTimeAndShowsTheOrdinaryIcons) {
    ProfileInfo::vipExpirationDate = static_cast<int32_t>(Now) - 5;
    VIPManager* manager = MakeManager();
    EXPECT_EQ(manager->ExpirationTime(), 0);
    manager->SetExpirationTime(-4);
    EXPECT_EQ(manager->ExpirationTime(), 0);
    EXPECT_FALSE(vipIcon->activeSelf()) << "the VIP icons follow the profile's state at the start";
    EXPECT_EQ(caption->text(), "Buy VIP");
}

// A rate is a factor, so 1.25 must read as a gain of 25%. The event is sent after the labels are
// wired, because it is what fills them.
TEST_F(VIPManagerTest, TheGainsLabelsStateTheRatesAsPercentages) {
    ProfileInfo::vipExpRate = 1.25f;
    ProfileInfo::vipSilverRate = 1.2f;  // 20.000004 in single precision
    GameObject* object = GameObject::Create("Descriptions");
    auto* descriptions = object->AddComponent<VipDescriptions>();
    descriptions->lblExp = GameObject::Create("exp", object->transform())->AddComponent<engine::ui::Label>();
    descriptions->lblSilver =
        GameObject::Create("silver", object->transform())->AddComponent<engine::ui::Label>();
    Dispatcher::Send<EventId::BankInitialized>();
    EXPECT_EQ(descriptions->lblExp->text(), "Experience +25%");
    EXPECT_EQ(descriptions->lblSilver->text(), "Silver +20%");
}

}  // namespace
