#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/Content.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Document.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/controls/input/BattleControlsLinks.h"
#include "game/core/tools/HookSwap.h"
#include "game/hud/BattleGUI.h"
#include "game/tutorials/battle/BattleTutorialAircrafts.h"
#include "game/tutorials/battle/BattleTutorialAircraftsSL.h"
#include "game/tutorials/battle/BattleTutorialArrowController.h"
#include "game/tutorials/battle/BattleTutorialHelicopters.h"
#include "game/tutorials/battle/BattleTutorialSpaceships.h"

namespace {

// The flying title's tutorial template from its bundle, copied under the battle screen as the battle
// places it.
class FlyingTutorialTemplate {
public:
    explicit FlyingTutorialTemplate(const char* folder) {
        const std::filesystem::path file = std::filesystem::path(engine::Content::Root()) / "bundles" /
                                           "Android" / folder / "tutorials" / "BattleTutorial.json";
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        source = engine::Template::Parse("BattleTutorial", text.str());
        if (source)
            copy = engine::Instantiate(source.get(), engine::GameObject::Create("BattleGUI")->transform());
    }
    template <class T>
    T* Find() const {
        return copy ? copy->GetComponentInChildren<T>(true) : nullptr;
    }

    std::unique_ptr<engine::Template> source;
    engine::GameObject* copy = nullptr;
};

// The aircraft lessons park their pointer under each wrapper; every one must be there.
void ExpectEveryWrapper(const FlyingTutorialTemplate& tutorial) {
    for (const bool touch : {true, false}) {
        SCOPED_TRACE(touch ? "touch" : "keyboard");
        core::HookSwap<decltype(BattleGUI::touchSupported)> touchSupported(BattleGUI::touchSupported,
                                                                           [touch] { return touch; });
        core::HookSwap<decltype(BattleGUI::isWebPlatform)> webPlatform(BattleGUI::isWebPlatform,
                                                                       [] { return false; });
        core::HookSwap<decltype(BattleControlsLinks::isTargetPlatformForShowingJoysticks)> sticksShown(
            BattleControlsLinks::isTargetPlatformForShowingJoysticks, [touch] { return touch; });
        auto* arrows = tutorial.Find<BattleTutorialArrowController>();
        ASSERT_NE(arrows, nullptr);
        EXPECT_NE(arrows->WarmTrapLessonWrapper(), nullptr);
    }
    auto* arrows = tutorial.Find<BattleTutorialArrowController>();
    ASSERT_NE(arrows, nullptr);
    EXPECT_NE(arrows->ArrowPointer(), nullptr);
    EXPECT_FALSE(arrows->ArrowPointer()->activeSelf());
    EXPECT_NE(arrows->MoveLessonPoitnerWrapper(), nullptr);
    EXPECT_NE(arrows->ThrottleLessonWrapper(), nullptr);
    EXPECT_NE(arrows->FireLessonWrapper(), nullptr);
}

TEST(FlyingTutorialTemplateUnderCloudDuelist, CarriesTheWarplaneLessonsTheirKeyboardPartAndThePointer) {
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    FlyingTutorialTemplate tutorial("cloudduelist");
    auto* lessons = tutorial.Find<BattleTutorialAircrafts>();
    ASSERT_NE(lessons, nullptr);
    EXPECT_GT(lessons->GoalAngleMoveLesson(), 0);
    EXPECT_GT(lessons->GoalShoots(), 0);
    auto* part = tutorial.Find<BattleTutorialAircrafts_PC>();
    ASSERT_NE(part, nullptr);
    ExpectEveryWrapper(tutorial);
    t.Tick();
    EXPECT_EQ(part->Aircrafts(), lessons);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

TEST(FlyingTutorialTemplateUnderSkyLancer, CarriesTheWWIIAircraftLessonsTheirKeyboardPartAndThePointer) {
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    FlyingTutorialTemplate tutorial("skylancer");
    auto* lessons = tutorial.Find<BattleTutorialAircraftsSL>();
    ASSERT_NE(lessons, nullptr);
    auto* part = tutorial.Find<BattleTutorialAircraftsSL_PC>();
    ASSERT_NE(part, nullptr);
    ExpectEveryWrapper(tutorial);
    t.Tick();
    EXPECT_EQ(part->AircraftsSL(), lessons);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

TEST(FlyingTutorialTemplateUnderOrbitLynx, CarriesTheSpaceShipLessonsAndTheFlightKeyboardPart) {
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    FlyingTutorialTemplate tutorial("orbitlynx");
    auto* lessons = tutorial.Find<BattleTutorialSpaceships>();
    ASSERT_NE(lessons, nullptr);
    auto* part = tutorial.Find<BattleTutorialFlights_PC>();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(tutorial.Find<BattleTutorialArrowController>(), nullptr) << "no aircraft pointer in space";
    t.Tick();
    EXPECT_EQ(part->Flights(), lessons);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

TEST(FlyingTutorialTemplateUnderRotorQuarrel, CarriesTheHelicopterLessonsAndTheirKeyboardPart) {
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    for (const char* folder : {"rotorquarrel", "hoverlance"}) {
        SCOPED_TRACE(folder);
        FlyingTutorialTemplate tutorial(folder);
        auto* lessons = tutorial.Find<BattleTutorialHelicopters>();
        ASSERT_NE(lessons, nullptr);
        EXPECT_GT(lessons->GoalDistanceUpDownLesson(), 0);
        EXPECT_EQ(lessons->GoalFlare(), 1);
        auto* part = tutorial.Find<BattleTutorialHelicopters_PC>();
        ASSERT_NE(part, nullptr);
        t.Tick();
        EXPECT_EQ(part->Helicopters(), lessons);
        engine::Object::Destroy(tutorial.copy);
        t.Tick();
    }
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

}  // namespace
