/*
 * Tests the game-wide state held in GameData: the chosen mode, scene names, bundle id and version,
 * and device queries. That state is static, as are the profile, the Android bridge and the system
 * info it draws on, so the fixture resets them around the tests. Each test sets up those sources,
 * calls GameData and compares the answer, in places also the log of bridge calls or the number of
 * mode events.
 */
#include "game/data/GameData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/SystemInfo.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/AndroidBridge.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/ProfileInfo.h"

namespace maps {

enum class MapId : int { scnb_harbour = 1, scnb_strait = 2, random_map = 1000 };

// The argument only selects the overload by its type; its value is not read. The texts must equal
// the scene names exactly, because IsScene is expected to match an id to the active scene through
// them.
constexpr auto EnumNameTable(MapId) {
    using enum MapId;
    return std::to_array<engine::EnumEntry<MapId>>(
        {{scnb_harbour, "scnb_harbour"}, {scnb_strait, "scnb_strait"}, {random_map, "random_map"}});
}

}  // namespace maps

namespace {

using Mode = GameData::GameMode;
using engine::sdk::AndroidBridge;
using Call = AndroidBridge::Call;

// Gives each test reset static state, an engine, a Dispatcher and a counter of GameModeChanged
// events. The members, modeEvents included, are initialised before the constructor body runs, so
// the engine exists when the body creates the Dispatcher's object and the counter is already zero
// when the handler is subscribed.
class GameDataTest : public ::testing::Test {
protected:
    engine::testing::TestEngine frames;
    GameDataTest() {
        GameData::ResetForTests();
        ProfileInfo::ResetForTests();
        // While this tutorial is not accomplished, Mode() answers Deathmatch whatever is stored,
        // which would hide the results the mode tests look for.
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
        AndroidBridge::ResetForTests();
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        Dispatcher::Subscribe(EventId::GameModeChanged,
                              Dispatcher::EventSubscribeHandler([this](EventId, EventInfo*) { ++modeEvents; }));
    }
    ~GameDataTest() override {
        // The subscribed handler captures this fixture, so the subscription has to go before
        // modeEvents does. The engine member is still alive here, as members are destroyed after
        // this body.
        Dispatcher::ResetForTests();
        GameData::ResetForTests();
        ProfileInfo::ResetForTests();
        AndroidBridge::ResetForTests();
        engine::SystemInfo::ResetForTests();
    }

    int modeEvents = 0;
};

TEST_F(GameDataTest, ModeFallsBackToTheServersModesAndAnnouncesOnlyChanges) {
    struct Step {
        std::vector<Mode> enabled;
        Mode requested;
        Mode stored;
        int events;
    };
    // The rows run in order on one state, and events is the running total, so a row can't be moved
    // alone. A requested mode that is not enabled gives way to an enabled one, and an empty list
    // gives Deathmatch. In the sixth row Team is the only enabled mode, so asking for Deathmatch
    // stores Team; Deathmatch was stored before, so the total goes from 2 to 3.
    const std::vector<Step> steps = {
        {{Mode::Deathmatch}, Mode::Team, Mode::Deathmatch, 0},
        {{}, Mode::Team, Mode::Deathmatch, 0},
        {{Mode::Deathmatch, Mode::Team}, Mode::Team, Mode::Team, 1},
        {{Mode::Deathmatch, Mode::Team}, Mode::Team, Mode::Team, 1},
        {{Mode::Deathmatch, Mode::Team}, Mode::Unknown, Mode::Deathmatch, 2},
        {{Mode::Team}, Mode::Deathmatch, Mode::Team, 3},
        {{Mode::Team}, Mode::Unknown, Mode::Team, 3},
        {{}, Mode::Unknown, Mode::Deathmatch, 4},
    };
    EXPECT_EQ(GameData::Mode(), GameData::DefaultGameMode());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        GameData::gameModes = steps[i].enabled;
        GameData::SetMode(steps[i].requested);
        EXPECT_EQ(GameData::Mode(), steps[i].stored);
        EXPECT_EQ(modeEvents, steps[i].events);
    }
}

TEST_F(GameDataTest, BattleTutorialReadsDeathmatchButKeepsTheStoredMode) {
    bool& tutorialDone = ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial];
    GameData::gameModes = {Mode::Deathmatch, Mode::Team};
    GameData::SetMode(Mode::Team);
    EXPECT_EQ(GameData::GameModeLocalizationKey(), "lblTeamMode");
    EXPECT_TRUE(GameData::IsTeamMode());

    tutorialDone = false;
    EXPECT_EQ(GameData::Mode(), Mode::Deathmatch);
    EXPECT_TRUE(GameData::IsMode(Mode::Deathmatch));
    EXPECT_FALSE(GameData::IsTeamMode());
    EXPECT_EQ(GameData::GameModeLocalizationKey(), "lblDeathmatchMode");
    // Team is already stored although Mode() reads Deathmatch now. The count staying at 1 shows
    // that SetMode compares with the stored mode, not with the one the tutorial imposes.
    GameData::SetMode(Mode::Team);
    EXPECT_EQ(modeEvents, 1) << "the stored mode is unchanged";

    tutorialDone = true;
    EXPECT_EQ(GameData::Mode(), Mode::Team);
}

TEST_F(GameDataTest, ModeChangesWithNothingConnected) {
    GameData::gameModes = {Mode::Team};
    GameData::SetMode(Mode::Team);
    EXPECT_EQ(GameData::Mode(), Mode::Team);
}

TEST_F(GameDataTest, HangarSceneFollowsVipStateAndNewYear) {
    struct Case {
        bool vip;
        bool newYear;
        const char* name;
    };
    // GetHangarSceneName takes the VIP state as an argument while HangarSceneName reads it from
    // the profile, so both get the same value; the New Year flag reaches both through GameData.
    for (Case c : {Case{false, false, "scnh_dr_standart"}, Case{true, false, "scnh_dr_premium"},
                   Case{false, true, "scnh_dr_standart_ny"}, Case{true, true, "scnh_dr_premium_ny"}}) {
        ProfileInfo::isPlayerVIP = c.vip;
        GameData::isNewYear = c.newYear;
        EXPECT_EQ(GameData::GetHangarSceneName(c.vip), c.name);
        EXPECT_EQ(GameData::HangarSceneName(), c.name);
    }
    // The loop ends with both flags true, so this also shows that the name follows them back and
    // is not remembered.
    ProfileInfo::isPlayerVIP = false;
    GameData::isNewYear = false;
    EXPECT_EQ(GameData::HangarSceneName(), "scnh_dr_standart");
}

TEST_F(GameDataTest, SceneIsTheMapWhoseNameTheActiveSceneHas) {
    using maps::MapId;
    engine::testing::TestEngine t;
    engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("scnb_harbour"));
    EXPECT_TRUE(GameData::IsScene(MapId::scnb_harbour));
    EXPECT_FALSE(GameData::IsScene(MapId::scnb_strait));

    // Near misses for scnb_harbour: a scene that is no map, the name in another letter case, and
    // the id's number, 1, as text.
    for (const char* name : {"scnh_dr_standart", "SCNB_HARBOUR", "1"}) {
        engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene(name));
        EXPECT_FALSE(GameData::IsScene(MapId::scnb_harbour)) << name;
    }
}

TEST_F(GameDataTest, BundleIdIsAskedOnceAndFallsBackToTheBuildsEntry) {
    EXPECT_EQ(GameData::GetBundleId(), "com.deepreign.game");
    EXPECT_EQ(GameData::GetBundleId(), GameData::androidBundleIds.at(Game::DeepReign));
    // Two reads made one bridge call, so even the fallback id is remembered after the first
    // attempt.
    EXPECT_EQ(AndroidBridge::Calls(), (std::vector<Call>{{"getPackageName", "", 0}}));

    // Forgets the remembered id, without which the new package name would not be seen, and clears
    // the call log for the count below.
    GameData::ResetForTests();
    AndroidBridge::ResetForTests();
    AndroidBridge::SetPackageName("com.example.fleet");
    EXPECT_EQ(GameData::GetBundleId(), "com.example.fleet");
    EXPECT_EQ(GameData::GetBundleId(), "com.example.fleet");
    EXPECT_EQ(AndroidBridge::Calls().size(), 1u);
}

TEST_F(GameDataTest, BundleVersionComesFromThePackageOfTheBundleId) {
    AndroidBridge::SetPackageName("com.example.fleet");
    AndroidBridge::InstallPackage("com.example.fleet", "2.7.1");
    EXPECT_EQ(GameData::GetBundleVersion(), "2.7.1");
    EXPECT_EQ(GameData::GetBundleVersion(), "2.7.1");
    // Two reads cost one call for the id and one for the package, in that order, because the
    // version is looked up under the bundle id.
    EXPECT_EQ(AndroidBridge::Calls(),
              (std::vector<Call>{{"getPackageName", "", 0}, {"getPackageInfo", "com.example.fleet", 128}}));
}

TEST_F(GameDataTest, BundleVersionFallsBackToTheObjectsVersion) {
    {
        engine::testing::TestEngine t;
        auto* gameData = engine::GameObject::Create("GameData")->AddComponent<GameData>();
        ASSERT_EQ(GameData::Instance(), gameData);
        gameData->playerBundleVersion = "1.9.0";
        AndroidBridge::SetPackageName("com.example.fleet");
        // Only a different package is installed, so the lookup for com.example.fleet finds no
        // version and the object's own is used.
        AndroidBridge::InstallPackage("com.example.other", "5.0");
        EXPECT_EQ(GameData::GetBundleVersion(), "1.9.0");

        // Clears what GameData remembered so that the version is worked out again, this time with
        // no package name set. The GameData object itself survives this reset and still supplies
        // 1.9.0.
        GameData::ResetForTests();
        AndroidBridge::ResetForTests();
        EXPECT_EQ(GameData::GetBundleVersion(), "1.9.0") << "no activity at all";
    }
    // The inner engine has ended with the block; with no instance left, the last resort is an
    // empty version.
    GameData::ResetForTests();
    EXPECT_EQ(GameData::Instance(), nullptr);
    EXPECT_EQ(GameData::GetBundleVersion(), "") << "no object to ask";
}

TEST_F(GameDataTest, PackageIsInstalledWhenItCanBeLaunched) {
    // Has to come before SetPackageName, since it checks the answer while the bridge has no
    // activity.
    EXPECT_FALSE(GameData::IsPackageIntalled("com.example.fleet")) << "no activity";
    AndroidBridge::SetPackageName("com.example.fleet");
    AndroidBridge::InstallPackage("com.example.launchable", "1.0");
    // The last argument makes the package present but not launchable, which counts as not
    // installed.
    AndroidBridge::InstallPackage("com.example.service", "1.0", false);
    EXPECT_TRUE(GameData::IsPackageIntalled("com.example.launchable"));
    EXPECT_FALSE(GameData::IsPackageIntalled("com.example.service"));
    EXPECT_FALSE(GameData::IsPackageIntalled("com.example.missing"));
}

TEST_F(GameDataTest, DeviceQueries) {
    struct Case {
        const char* operatingSystem;
        bool gingerBread;
    };
    // Needs both Android and a 2.3.x version with a third number: plain 2.3 fails, and so does
    // 4.2.3, though it contains the text 2.3. The iPhone row has a fitting number on the wrong
    // system.
    for (Case c : {Case{"Android OS 2.3.6 / API-10", true}, Case{"Android OS 2.3.3 / API-10", true},
                   Case{"Android OS 2.3 / API-9", false}, Case{"Android OS 4.2.3 / API-17", false},
                   Case{"Android OS 13 / API-33", false}, Case{"iPhone OS 2.3.1", false}}) {
        engine::SystemInfo::SetOperatingSystem(c.operatingSystem);
        EXPECT_EQ(GameData::isAndroidGingerBread(), c.gingerBread) << c.operatingSystem;
    }
    struct Device {
        engine::DeviceType type;
        bool hyroscope;
    };
    // Only the handheld type counts; an unknown device is treated as having none.
    for (Device d :
         {Device{engine::DeviceType::Handheld, true}, Device{engine::DeviceType::Desktop, false},
          Device{engine::DeviceType::Console, false}, Device{engine::DeviceType::Unknown, false}}) {
        engine::SystemInfo::SetDeviceType(d.type);
        EXPECT_EQ(GameData::DeviceHasHyroscope(), d.hyroscope) << engine::EnumName(d.type);
    }
}

}  // namespace
