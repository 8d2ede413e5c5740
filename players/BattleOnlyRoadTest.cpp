#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/base/EnumNames.h"
#include "engine/math/Vector.h"
#include "engine/object/Transform.h"
#include "engine/object/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "game/app/ClientOptions.h"
#include "game/app/TestClients.h"
#include "game/app/TestMatchMakers.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/SpawnPoints.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/data/GameData.h"
#include "game/data/MapId.h"
#include "game/data/MapInfo.h"
#include "game/data/ProfileInfo.h"

namespace {

constexpr int kRoadFrames = 1200;
constexpr int kEntryFrames = 600;

std::string ActiveScene() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string();
}

// A ground title's hangar pages are not built: its player goes the start-up into the title's hangar, waits
// there with its profile saved, and a battle entered from there loads the title's land map, the one map its
// options offer.
void WaitsInTheTitlesHangarAndEntersItsLandMap(const std::string& hangar) {
    engine::testing::LogCapture log;
    deepreign::testing::TestClients clients;
    deepreign::ClientOptions options;
    options.script.battleOnly = true;
    clients.Add(options);
    ASSERT_TRUE(clients.Clients().TickUntil([&] { return clients.Root(0).RoadCompleted(); }, kRoadFrames))
        << clients.Root(0).Whereabouts() << "\n"
        << log.Text();
    EXPECT_EQ(ActiveScene(), hangar);
    EXPECT_EQ(std::string(clients.Root(0).Whereabouts()), "waiting in the hangar for its battle");
    EXPECT_EQ(engine::Application::QuitExitCode(), 0);
    EXPECT_FALSE(ProfileInfo::IsSaveToServerActive());
    EXPECT_TRUE(log.Contains("The player waits in the hangar '" + hangar + "' for its battle."))
        << log.Text();
    EXPECT_EQ(deepreign::testing::UnexpectedErrors(log), 0) << log.Text();
    // The space ship's training map is listed beside its battles' map, but never offered for a battle.
    std::vector<MapId> offered;
    for (const auto& [id, info] : GameData::allMapsDic)
        if (info.isEnabled)
            offered.push_back(id);
    ASSERT_EQ(offered.size(), 1U) << "the title's options offer its own map alone";
    const MapId map = offered.front();

    deepreign::testing::CreatingMatchMaker matchMaker;
    deepreign::testing::EnterBattle(map, matchMaker);
    EXPECT_TRUE(
        clients.Clients().TickUntil([] { return BattleController::Instance() != nullptr; }, kEntryFrames))
        << log.Text();
    EXPECT_EQ(ActiveScene(), engine::EnumName(map));

    // The own vehicle enters where one of the map's spawn points stands, at its height: a plane in the air,
    // a tank on its hill (a helicopter has begun to settle on its flight height).
    ASSERT_TRUE(clients.Clients().TickUntil([] { return BattleController::MyVehicle() != nullptr; }, kEntryFrames))
        << log.Text();
    const SpawnPoints* spawns = SpawnPoints::Instance();
    ASSERT_NE(spawns, nullptr);
    const engine::Vector3 at = BattleController::MyVehicle()->transform()->position();
    bool onAPoint = false;
    for (const auto& team : spawns->Points())
        for (const auto& point : team)
            onAPoint = onAPoint || (point && (point->position() - at).magnitude() < 0.5F);
    EXPECT_TRUE(onAPoint) << "entered at " << at.x << ", " << at.y << ", " << at.z;
}

// Asked to go into battle, the player takes itself from the hangar into battle on the title's map, the pilot
// of its vehicle's kind at the controls once its vehicle is in.
TEST(BattleOnlyRoadUnderVelmora, GoesIntoBattleStraightFromTheHangarOnTheTitlesMap) {
    engine::testing::LogCapture log;
    deepreign::testing::TestClients clients;
    deepreign::ClientOptions options;
    options.script.battleOnly = true;
    options.script.goToBattle = true;
    clients.Add(options);
    EXPECT_TRUE(clients.Clients().TickUntil([] { return ActiveScene() == "scnb_vm_1"; }, kRoadFrames))
        << log.Text();
    EXPECT_TRUE(log.Contains("The player waits in the hangar 'scnh_vm_standart' for its battle."))
        << log.Text();
    EXPECT_TRUE(log.Contains("The player goes into battle on 'scnb_vm_1'.")) << log.Text();
    EXPECT_FALSE(clients.Root(0).RoadCompleted());
}

TEST(BattleOnlyRoadUnderVelmora, AMapTheTitlesOptionsDoNotOfferIsRefused) {
    engine::testing::LogCapture log;
    deepreign::testing::TestClients clients;
    deepreign::ClientOptions options;
    options.script.battleOnly = true;
    options.script.map = "scnb_dr_map_01";
    clients.Add(options);
    ASSERT_TRUE(
        clients.Clients().TickUntil([] { return engine::Application::IsQuitRequested(); }, kRoadFrames))
        << log.Text();
    EXPECT_EQ(engine::Application::QuitExitCode(), 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "--map scnb_dr_map_01 was not done: the title's options offer "
                             "no map 'scnb_dr_map_01'."))
        << log.Text();
}

TEST(BattleOnlyRoadUnderCinderVale, WaitsInTheTitlesHangarAndEntersItsLandMap) {
    WaitsInTheTitlesHangarAndEntersItsLandMap("scnh_cv_standart");
}
TEST(BattleOnlyRoadUnderNovaRidge, WaitsInTheTitlesHangarAndEntersItsLandMap) {
    WaitsInTheTitlesHangarAndEntersItsLandMap("scnh_nr_standart");
}
TEST(BattleOnlyRoadUnderJollyGrove, WaitsInTheTitlesHangarAndEntersItsLandMap) {
    WaitsInTheTitlesHangarAndEntersItsLandMap("scnh_jg_standart");
}
TEST(BattleOnlyRoadUnderVelmora, WaitsInTheTitlesHangarAndEntersItsLandMap) {
    WaitsInTheTitlesHangarAndEntersItsLandMap("scnh_vm_standart");
}
TEST(BattleOnlyRoadUnderGrimHammer, WaitsInTheTitlesHangarAndEntersItsLandMap) {
    WaitsInTheTitlesHangarAndEntersItsLandMap("scnh_gh_standart");
}
TEST(BattleOnlyRoadUnderBeastQuarrels, WaitsInTheTitlesHangarAndEntersItsLandMap) {
    WaitsInTheTitlesHangarAndEntersItsLandMap("scnh_bq_standart");
}
TEST(BattleOnlyRoadUnderRumbleDash, WaitsInTheTitlesHangarAndEntersItsLandMap) {
    WaitsInTheTitlesHangarAndEntersItsLandMap("scnh_rd_standart");
}
// The flying titles' players go the same road, into the map over the coast or in space.
TEST(BattleOnlyRoadUnderCloudDuelist, WaitsInTheTitlesHangarAndEntersItsMap) {
    WaitsInTheTitlesHangarAndEntersItsLandMap("scnh_cd_standart");
}
TEST(BattleOnlyRoadUnderSkyLancer, WaitsInTheTitlesHangarAndEntersItsMap) {
    WaitsInTheTitlesHangarAndEntersItsLandMap("scnh_sl_standart");
}
TEST(BattleOnlyRoadUnderRotorQuarrel, WaitsInTheTitlesHangarAndEntersItsMap) {
    WaitsInTheTitlesHangarAndEntersItsLandMap("scnh_rq_standart");
}
TEST(BattleOnlyRoadUnderHoverLance, WaitsInTheTitlesHangarAndEntersItsMap) {
    WaitsInTheTitlesHangarAndEntersItsLandMap("scnh_hl_standart");
}
TEST(BattleOnlyRoadUnderOrbitLynx, WaitsInTheTitlesHangarAndEntersItsMap) {
    WaitsInTheTitlesHangarAndEntersItsLandMap("scnh_ol_standart");
}

}  // namespace
