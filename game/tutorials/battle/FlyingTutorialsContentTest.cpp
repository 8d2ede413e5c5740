/*
 * Checks that the tutorial templates and translations of five flying titles fit the code that uses
 * them. The template tests copy a title's tutorial into a bare scene, find the lessons and their
 * keyboard part by type, tick once and expect the part to point at those same lessons with no
 * error logged. The last test collects message keys from the components and looks each one up in
 * the translations that the title's server patch names. A test that loads several titles has to
 * destroy each copy before it loads the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/assets/Content.h"
#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Document.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/controls/input/BattleControlsLinks.h"
#include "game/core/tools/HookSwap.h"
#include "game/data/Titles.h"
#include "game/hud/BattleGUI.h"
#include "game/tutorials/battle/BattleTutorialAircrafts.h"
#include "game/tutorials/battle/BattleTutorialAircraftsSL.h"
#include "game/tutorials/battle/BattleTutorialArrowController.h"
#include "game/tutorials/battle/BattleTutorialFlights.h"
#include "game/tutorials/battle/BattleTutorialHelicopters.h"
#include "game/tutorials/battle/BattleTutorialSpaceships.h"
#include "game/tutorials/battle/BattleTutorial_PC_Part.h"
#include "game/tutorials/core/BattleTutorial.h"

namespace {

// The flying title's tutorial template from its bundle, copied under the battle screen as the battle
// places it.
class FlyingTutorialTemplate {
public:
    // Reports no failure itself. If the template can't be parsed, `copy` stays null and so does
    // whatever Find returns.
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
        // One null check by the caller covers both a template that didn't load and a component
        // missing from it.
        return copy ? copy->GetComponentInChildren<T>(true) : nullptr;
    }

    std::unique_ptr<engine::Template> source;
    // Not destroyed along with this object. A test that loads another tutorial in the same engine
    // must destroy it and tick.
    engine::GameObject* copy = nullptr;
};

// The aircraft lessons park their pointer under each wrapper; every one must be there.
void ExpectEveryWrapper(const FlyingTutorialTemplate& tutorial) {
    for (const bool touch : {true, false}) {
        SCOPED_TRACE(touch ? "touch" : "keyboard");
        // The swaps last for one pass of the loop. The warm trap wrapper is looked up under both
        // settings, the remaining ones once, after the loop, with the swaps out of scope.
        core::HookSwap<decltype(BattleGUI::touchSupported)> touchSupported(BattleGUI::touchSupported,
                                                                           [touch] { return touch; });
        core::HookSwap<decltype(BattleGUI::isWebPlatform)> webPlatform(BattleGUI::isWebPlatform,
                                                                       [] { return false; });
        core::HookSwap<decltype(BattleControlsLinks::isTargetPlatformForShowingJoysticks)> sticksShown(
            BattleControlsLinks::isTargetPlatformForShowingJoysticks, [touch] { return touch; });
        auto* arrows = tutorial.Find<BattleTutorialArrowController>();
        // An ASSERT in a helper leaves the helper alone, so the calling test carries on after a
        // failure here.
        ASSERT_NE(arrows, nullptr);
        EXPECT_NE(arrows->WarmTrapLessonWrapper(), nullptr);
    }
    auto* arrows = tutorial.Find<BattleTutorialArrowController>();
    ASSERT_NE(arrows, nullptr);
    EXPECT_NE(arrows->ArrowPointer(), nullptr);
    // The pointer must start hidden, since it is for a lesson to show it.
    EXPECT_FALSE(arrows->ArrowPointer()->activeSelf());
    EXPECT_NE(arrows->MoveLessonPoitnerWrapper(), nullptr);
    EXPECT_NE(arrows->ThrottleLessonWrapper(), nullptr);
    EXPECT_NE(arrows->FireLessonWrapper(), nullptr);
}

TEST(FlyingTutorialTemplateUnderCloudDuelist, CarriesTheWarplaneLessonsTheirKeyboardPartAndThePointer) {
    engine::testing::TestEngine t;
    // Capturing starts before the template is loaded, so the error count at the end covers
    // parsing, instantiation and the first frame.
    engine::testing::LogCapture log;
    FlyingTutorialTemplate tutorial("cloudduelist");
    auto* lessons = tutorial.Find<BattleTutorialAircrafts>();
    ASSERT_NE(lessons, nullptr);
    EXPECT_GT(lessons->GoalAngleMoveLesson(), 0);
    EXPECT_GT(lessons->GoalShoots(), 0);
    auto* part = tutorial.Find<BattleTutorialAircrafts_PC>();
    ASSERT_NE(part, nullptr);
    ExpectEveryWrapper(tutorial);
    // The part's link to its lessons is checked after a tick, once the scripts have had a frame to
    // start in.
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
    // The general flight part serves here, so its Flights() has to return the space ship lessons.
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
    // Both titles must carry the same helicopter types, so one loop checks them. SCOPED_TRACE adds
    // the folder to a failure's message.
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
        // The frame lets the destruction take effect before the next folder's tutorial appears.
        // `lessons` and `part` point into the destroyed copy and are not used past this point.
        t.Tick();
    }
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

// A lesson's key without a text shows the key itself: the texts come from the game server's translations of
// the stamp the title's options name. Every key a flying title's lessons ask for, on touch and at the
// keyboard, has its English and Russian text there, and the kill notice and the bots' name are the title's,
// not the naval ones.
TEST(FlyingTutorialTextsTest, EachFlyingTitlesStampHasATextForEveryKeyItsLessonsAskFor) {
    using Json = nlohmann::ordered_json;
    const std::filesystem::path content(engine::Content::Root());
    const auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        // With exceptions turned off, an absent or malformed file gives a discarded value, for
        // which is_object() is false. Callers therefore assert is_object() before they read
        // anything.
        return Json::parse(in, nullptr, false);
    };
    // Finds the text in lines of the form "key = text". For "noticeKill" the prefix is 10 + 3 = 13
    // characters long and the rest of the line is returned. With " = " in the prefix, a longer key
    // that starts the same way doesn't match. A key that isn't there gives an empty string.
    const auto navalText = [&](const char* file, const std::string& key) {
        std::ifstream in(content / "bundles" / "common" / "localization" / file);
        for (std::string line; std::getline(in, line);)
            if (line.rfind(key + " = ", 0) == 0)
                return line.substr(key.size() + 3);
        return std::string();
    };
    engine::testing::TestEngine t;
    std::set<std::string> stamps;
    for (const auto& [title, folder] :
         {std::pair{Game::CloudDuelist, "cloudduelist"}, std::pair{Game::SkyLancer, "skylancer"},
          std::pair{Game::RotorQuarrel, "rotorquarrel"}, std::pair{Game::HoverLance, "hoverlance"},
          std::pair{Game::OrbitLynx, "orbitlynx"}}) {
        SCOPED_TRACE(folder);
        FlyingTutorialTemplate tutorial(folder);
        const auto* lessons = tutorial.Find<BattleTutorial>();
        const auto* part = tutorial.Find<BattleTutorial_PC_Part>();
        ASSERT_TRUE(lessons && part);
        // A set, so a key returned by two getters is looked up once. KeyFire of the part is
        // virtual, which means a title that replaces it is checked with its own key.
        std::set<std::string> keys{
            lessons->KeyGreetings(), lessons->KeyMove(),        lessons->KeyPickUpBonus(),
            lessons->KeyFire(),      lessons->KeyKillEnemies(), lessons->KeyReminder(),
            part->KeyFire()};
        // These are separate tests and not an else-if chain, because an object can be of several
        // of the types and must then add the keys of each. A new lesson type with keys of its own
        // needs a line here, or its texts go unchecked.
        if (const auto* flights = dynamic_cast<const BattleTutorialFlights*>(lessons))
            keys.insert(flights->KeyThrottle());
        if (const auto* sl = dynamic_cast<const BattleTutorialAircraftsSL*>(lessons))
            keys.insert(sl->KeyWarmTrap());
        if (const auto* helicopters = dynamic_cast<const BattleTutorialHelicopters*>(lessons))
            keys.insert({helicopters->KeyUpDown(), helicopters->KeyUseDefense()});
        if (dynamic_cast<const BattleTutorialAircrafts_PC*>(part))
            keys.insert({BattleTutorialAircrafts_PC::KEY_MOVE, BattleTutorialAircrafts_PC::KEY_THROTTLE});
        if (dynamic_cast<const BattleTutorialAircraftsSL_PC*>(part))
            keys.insert({BattleTutorialAircraftsSL_PC::KEY_MOVE, BattleTutorialAircraftsSL_PC::KEY_THROTTLE});
        if (dynamic_cast<const BattleTutorialFlights_PC*>(part))
            keys.insert({BattleTutorialFlights_PC::KEY_MOVE, BattleTutorialFlights_PC::KEY_THROTTLE});
        // One tutorial at a time: a second one destroys itself.
        engine::Object::Destroy(tutorial.copy);
        // The set holds its own strings, so the keys remain valid after the copy is gone, while
        // `lessons` and `part` must not be used from here on.
        t.Tick();

        // The patch file is found by the enum's name and the bundle by its folder, so each pair
        // above has to name the same title twice.
        const Json patch = read(content / "server" / "titles" / (engine::EnumName(title) + ".json"));
        ASSERT_TRUE(patch.is_object());
        const std::string stamp = patch["ClientLocalization"].value("current", "");
        stamps.insert(stamp);
        for (const auto& [code, file] : {std::pair{"en", "English.txt"}, std::pair{"ru", "Russian.txt"}}) {
            SCOPED_TRACE(code);
            const Json texts =
                read(content / "server" / "translations" / stamp / ("client." + std::string(code) + ".json"));
            ASSERT_TRUE(texts.is_object()) << "no translations of the stamp '" << stamp << "'";
            // value() returns the default for a missing key, so a key that is absent and one with
            // an empty text fail alike.
            for (const std::string& key : keys)
                EXPECT_FALSE(texts.value(key, "").empty()) << key;
            for (const char* key : {"noticeKill", "tutorialBotName"}) {
                const std::string naval = navalText(file, key);
                // Checked first because the comparison below would pass against an empty string
                // and prove nothing.
                ASSERT_FALSE(naval.empty()) << key;
                EXPECT_FALSE(texts.value(key, "").empty()) << key;
                EXPECT_NE(texts.value(key, ""), naval) << key;
            }
        }
    }
    // Five titles go in and three stamps come out, so some titles share one. A title with a stamp
    // of its own by mistake would make it four, and two kinds falling together would make it two.
    EXPECT_EQ(stamps.size(), 3U) << "one stamp per flying kind";
}

}  // namespace
