#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/draw/ScreenCapture.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/ui/Label.h"
#include "players/HeadlessPlayer.h"
#include "players/ShipPilot.h"
#include "game/app/TestClients.h"
#include "game/app/TestMatchMakers.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/vehicles/ship/ShipController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/GameData.h"
#include "game/hud/BattleGUI.h"
#include "game/hud/buttons/SwitchGear.h"
#include "game/hud/panels/BattleChatPanel.h"
#include "game/hud/panels/StatTable.h"

namespace {

int LitMarks(const SwitchGear& gear) {
    int lit = 0;
    for (const auto* marks : {&gear.PositiveGears(), &gear.NegativeGears()})
        for (IndicatorGear* mark : *marks)
            lit += mark && mark->IsLit() ? 1 : 0;
    return lit;
}

// One client past the tutorial, alone on map 2: the server's options would fill it with bots.
class BattleScreenAloneTest : public ::testing::Test {
protected:
    ::testing::AssertionResult Enter() {
        return deepreign::testing::OwnShipInBattle(clients, client, MapId::scnb_dr_map_02, matchMaker,
                                                   deepreign::testing::Company::Alone);
    }

    engine::testing::LogCapture log;
    deepreign::testing::TestClients clients;
    deepreign::testing::CreatingMatchMaker matchMaker;
    const std::size_t client = clients.Add();
    engine::testing::Lockstep& lockstep = clients.Clients();
};

// A whole client's battle scene brings its battle screen, which is shown once the player's ship appears and
// whose gear marks follow the ship's gear as the pilot shifts; the pilot's fingers drive the ship and the
// zoom through it.
TEST_F(BattleScreenAloneTest, TheBattleScreenComesWithTheShipAndItsGearMarksFollowTheShipsGear) {
    ASSERT_TRUE(Enter()) << log.Text();
    ASSERT_TRUE(lockstep.Tick(2));
    lockstep.As(client, [&] {
        ASSERT_NE(BattleGUI::Instance(), nullptr);
        EXPECT_TRUE(BattleGUI::IsInitialized());
        EXPECT_EQ(GameData::CurSceneGuiCamera(), BattleGUI::Instance()->GuiCamera());
        ASSERT_NE(SwitchGear::Instance(), nullptr);
        EXPECT_FALSE(SwitchGear::Instance()->PositiveGears().empty());
        engine::GameObject::Create("Pilot")->AddComponent<deepreign::ShipPilot>();
    });
    EXPECT_NE(log.Text().find("[BattleGUI] The battle screen is shown over the player's ship."),
              std::string::npos);

    const auto shifted = [&] {
        return lockstep.As(client, [] {
            const auto* ship = dynamic_cast<const ShipController*>(BattleController::MyVehicle());
            return ship && ship->CurrentGear() > 1;
        });
    };
    ASSERT_TRUE(lockstep.TickUntil(shifted, 1200)) << log.Text();
    lockstep.As(client, [&] {
        const auto* ship = dynamic_cast<const ShipController*>(BattleController::MyVehicle());
        const SwitchGear* gear = SwitchGear::Instance();
        EXPECT_EQ(gear->LastGear(), ship->CurrentGear());
        EXPECT_EQ(LitMarks(*gear), ship->CurrentGear());
    });

    // The pilot's fingers on the screen's buttons shift, steer and fire; the ship reads only the input
    // facade, and the scripted hands a test would drive stay untouched.
    ASSERT_TRUE(lockstep.TickUntil([&] { return log.Contains("fired a salvo"); }, 1500)) << log.Text();
    lockstep.As(client, [&] {
        EXPECT_NE(dynamic_cast<InputFacadeControls*>(VehicleController::controls()), nullptr);
        for (const char* action : {"Upshift", "Steering Left", "Steering Right", "Fire Primary"})
            EXPECT_FALSE(deepreign::HeadlessPlayer::Controls().GetButton(action)) << action;
        EXPECT_EQ(deepreign::HeadlessPlayer::Controls().GetAxis("Turret Rotation"), 0);
    });
    // Alone on the map, the player looks out through the zoom button once and taps it again to look back.
    ASSERT_TRUE(lockstep.TickUntil([&] { return log.Contains("[BattleCamera] Zoomed out."); }, 900))
        << log.Text();
    EXPECT_LT(log.Text().find("[BattleCamera] Zoomed in."), log.Text().find("[BattleCamera] Zoomed out."));
    ASSERT_TRUE(lockstep.Tick(600));
    const std::string text = log.Text();
    EXPECT_EQ(text.find("[BattleCamera] Zoomed in."), text.rfind("[BattleCamera] Zoomed in.")) << "one look";
    lockstep.As(client, [&] { EXPECT_FALSE(VehicleLinks::isCameraZoomed()); });
}

// The own mark on the minimap turns with the hull the ship's template carries, and the turret indicator
// measures the turret against that hull: both read the body under the hull's jiggle animator.
TEST_F(BattleScreenAloneTest, TheMinimapsOwnMarkTurnsWithTheShipsHull) {
    ASSERT_TRUE(Enter()) << log.Text();
    ASSERT_TRUE(lockstep.Tick(2));
    struct Heading {
        float hull = 0;
        float mark = 0;
    };
    const auto read = [&] {
        return lockstep.As(client, [] {
            VehicleController* ship = BattleController::MyVehicle();
            const engine::Transform* mark =
                engine::GameObject::Find("BattleGUI/HudCamera/Anchor (UpperRight)/Minimap/Wrapper/Items/" +
                                         ship->data->playerName + "/Image")
                    ->transform();
            return Heading{ship->transform()->eulerAngles().y, mark->localEulerAngles().z};
        });
    };
    ScriptedControls helm;
    std::remove_cvref_t<decltype(VehicleController::controls.Get())> saved;
    lockstep.As(client, [&] {
        VehicleController* ship = BattleController::MyVehicle();
        ASSERT_NE(ship->Body(), nullptr);
        EXPECT_EQ(ship->Body()->parent()->gameObject()->name(), "Animator_Jiggle");
        saved = VehicleController::controls.Get();
        VehicleController::controls = [&] { return &helm; };
        helm.Press("Upshift");
        helm.Press("Steering Right");
    });
    ASSERT_TRUE(lockstep.Tick(2));
    const Heading start = read();
    ASSERT_TRUE(lockstep.TickUntil(
        [&] { return std::abs(engine::Mathf::DeltaAngle(start.hull, read().hull)) > 30; }, 3000))
        << log.Text();
    const Heading turned = read();
    EXPECT_NEAR(std::abs(engine::Mathf::DeltaAngle(start.mark, turned.mark)),
                std::abs(engine::Mathf::DeltaAngle(start.hull, turned.hull)), 3)
        << "the mark turned as far as the hull";
    lockstep.As(client, [&] { VehicleController::controls = saved; });
}

// A player who only fires, with the helm left alone, is still playing: the idle limit does not end the
// battle.
TEST_F(BattleScreenAloneTest, APlayerWhoOnlyFiresIsNotSentHomeAsIdle) {
    ASSERT_TRUE(Enter()) << log.Text();
    const auto gunsLaid = [&] {
        return lockstep.As(client, [] {
            const auto* ship = dynamic_cast<const ShipController*>(BattleController::MyVehicle());
            return ship != nullptr && ship->IsReadyShoot();
        });
    };
    ASSERT_TRUE(lockstep.TickUntil(gunsLaid, 600)) << "the guns bear on the aim point";
    ScriptedControls hands;
    std::remove_cvref_t<decltype(VehicleController::controls.Get())> saved;
    lockstep.As(client, [&] {
        GameData::maxInactivityTime = 3;
        saved = VehicleController::controls.Get();
        VehicleController::controls = [&] { return &hands; };
    });
    // A tap a second, as a player fires each time the guns have reloaded.
    for (int second = 0; second < 8; ++second) {
        lockstep.As(client, [&] { hands.Press("Fire Primary"); });
        ASSERT_TRUE(lockstep.Tick(30));
        lockstep.As(client, [&] { hands.Release("Fire Primary"); });
        ASSERT_TRUE(lockstep.Tick(30));
    }
    EXPECT_TRUE(log.Contains("fired a salvo")) << log.Text();
    EXPECT_FALSE(log.Contains("Cause = Inactivity")) << log.Text();
    EXPECT_TRUE(lockstep.As(client, [] { return BattleController::MyVehicle() != nullptr; }));
    lockstep.As(client, [&] { VehicleController::controls = saved; });
}

std::vector<std::filesystem::path> Pictures(const std::filesystem::path& folder,
                                            const std::string& prefix = "Screenshot_") {
    std::vector<std::filesystem::path> pictures;
    if (std::filesystem::exists(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".png" && entry.path().filename().string().starts_with(prefix))
                pictures.push_back(entry.path());
    std::sort(pictures.begin(), pictures.end(), [](const auto& a, const auto& b) {
        return std::filesystem::last_write_time(a) < std::filesystem::last_write_time(b);
    });
    return pictures;
}

// A picture of the battle ten seconds after the ship appeared shows, as the battle camera sees it, the own
// ship and an island, and over them the gunsight and the fire button.
TEST(BattleScreenClientTest, ABattlePictureShowsTheShipAnIslandTheGunsightAndTheFireButton) {
    engine::testing::LogCapture log;
    engine::testing::TempFolder folder("battle-pictures");
    deepreign::testing::TestClients clients;
    deepreign::testing::CreatingMatchMaker matchMaker;
    deepreign::ClientOptions options;
    options.screenshots = (folder.path() / "shots").string();
    const std::size_t client = clients.Add(options);
    engine::testing::Lockstep& lockstep = clients.Clients();
    ASSERT_TRUE(deepreign::testing::OwnShipInBattle(clients, client, MapId::scnb_dr_map_02, matchMaker))
        << log.Text();
    const std::string ship =
        lockstep.As(client, [] { return BattleController::MyVehicle()->gameObject()->name(); });
    // The battle from above comes every ten seconds of battle, the screen's picture with it or just after;
    // the appearance's picture, which waits for the camera, may come before either.
    const auto battlePictureTaken = [&] {
        const std::vector<std::filesystem::path> plans = Pictures(folder.path() / "shots", "Minimap_");
        const std::vector<std::filesystem::path> screens = Pictures(folder.path() / "shots");
        return !plans.empty() && !screens.empty() &&
               std::filesystem::last_write_time(screens.back()) >=
                   std::filesystem::last_write_time(plans.front());
    };
    ASSERT_TRUE(lockstep.TickUntil(battlePictureTaken, 1200)) << "a picture every ten seconds of battle";

    std::ifstream file(
        engine::draw::ScreenCapture::ItemsPathOf(Pictures(folder.path() / "shots").back().string()));
    const nlohmann::json items = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(items.contains("items")) << items.dump();
    const auto drawn = [&](const std::string& prefix, const char* kind) {
        return std::ranges::any_of(items["items"], [&](const nlohmann::json& item) {
            return item.value("kind", "") == kind && item.value("path", "").starts_with(prefix);
        });
    };
    EXPECT_TRUE(drawn(ship + "/", "mesh")) << ship << ": " << items.dump();
    EXPECT_TRUE(drawn("Islands/", "mesh")) << items.dump();
    EXPECT_TRUE(drawn("BattleGUI/HudCamera/GunSight/", "frame")) << items.dump();
    EXPECT_TRUE(drawn("BattleGUI/HudCamera/Anchor (LowerRight)/Controls/Fire/", "frame")) << items.dump();

    // The minimap marks the own ship by its player's name, and the radar's disc stands beside it.
    const std::string player =
        lockstep.As(client, [] { return BattleController::MyVehicle()->data->playerName; });
    const std::string icon = "BattleGUI/HudCamera/Anchor (UpperRight)/Minimap/Wrapper/Items/" + player + "/Image";
    EXPECT_TRUE(std::ranges::any_of(items["items"], [&](const nlohmann::json& item) {
        return item.value("path", "") == icon && item.value("sprite", "") == "minimap_me";
    })) << icon << ": " << items.dump();
    EXPECT_TRUE(drawn("BattleGUI/HudCamera/Anchor (UpperLeft)/Radar/Disc", "sprite")) << items.dump();

    // Beside it the battle from above, with the ship where it sails.
    const std::vector<std::filesystem::path> plans = Pictures(folder.path() / "shots", "Minimap_");
    ASSERT_FALSE(plans.empty());
    std::ifstream planFile(engine::draw::ScreenCapture::ItemsPathOf(plans.back().string()));
    const nlohmann::json plan = nlohmann::json::parse(planFile, nullptr, false);
    ASSERT_TRUE(plan.contains("items")) << plan.dump();
    EXPECT_TRUE(std::ranges::any_of(plan["items"], [&](const nlohmann::json& item) {
        return item.value("kind", "") == "ship" && item.value("path", "") == ship;
    })) << plan.dump();
    EXPECT_TRUE(std::ranges::any_of(plan["items"], [](const nlohmann::json& item) {
        return item.value("kind", "") == "island";
    })) << plan.dump();
    EXPECT_TRUE(log.Contains("[Minimap] " + plans.back().filename().string() + " shows " + ship + " at (")) << log.Text();
}

// The picture taken as the score table opens over the battle shows the table alone: the top panel, the feed
// with its line, the minimap and the controls have stepped aside, and they come back when it goes.
TEST(BattleScreenClientTest, TheScoreTablesPictureShowsNoPanelOfTheBattleScreenUnderIt) {
    engine::testing::LogCapture log;
    engine::testing::TempFolder folder("score-table-picture");
    deepreign::testing::TestClients clients;
    deepreign::testing::CreatingMatchMaker matchMaker;
    deepreign::ClientOptions options;
    options.screenshots = (folder.path() / "shots").string();
    const std::size_t client = clients.Add(options);
    engine::testing::Lockstep& lockstep = clients.Clients();
    ASSERT_TRUE(deepreign::testing::OwnShipInBattle(clients, client, MapId::scnb_dr_map_02, matchMaker))
        << log.Text();
    ASSERT_TRUE(lockstep.Tick(2));
    lockstep.As(client, [] {
        EventInfo_U own(engine::rooms::Array{engine::rooms::Value(BattleController::MyPlayerId()),
                                             engine::rooms::Value(2)});
        Dispatcher::Send<EventId::BattleChatCommand>(own);
        ASSERT_TRUE(BattleChatPanel::OnScreen());
    });
    const auto drawnIn = [](const std::filesystem::path& picture) {
        std::ifstream file(engine::draw::ScreenCapture::ItemsPathOf(picture.string()));
        const nlohmann::json items = nlohmann::json::parse(file, nullptr, false);
        return [items](const std::string& prefix) {
            return items.contains("items") &&
                   std::ranges::any_of(items["items"], [&](const nlohmann::json& item) {
                       return item.value("path", "").starts_with(prefix);
                   });
        };
    };
    const std::size_t before = Pictures(folder.path() / "shots").size();
    lockstep.As(client, [] {
        StatTable::Show(StatTable::Statistics{}, BattleController::MyPlayerId(),
                        StatTable::TableState::AfterDeath);
    });
    ASSERT_TRUE(lockstep.Tick());
    const std::vector<std::filesystem::path> pictures = Pictures(folder.path() / "shots");
    ASSERT_GT(pictures.size(), before) << "a picture as the table opens";
    const auto underTable = drawnIn(pictures.back());
    const std::string hud = "BattleGUI/HudCamera/";
    EXPECT_TRUE(underTable(hud + "Anchor (MiddleCenter)/StatTable/")) << pictures.back();
    for (const char* panel : {"Anchor (UpperCenter)/TopPanel/", "Anchor (UpperLeft)/BattleChatPanel/Wrapper/",
                              "Anchor (UpperRight)/Minimap/Wrapper/", "Anchor (LowerRight)/Controls/"})
        EXPECT_FALSE(underTable(hud + panel)) << panel << " in " << pictures.back();

    lockstep.As(client, [&] {
        StatTable::Hide();
        const BattleGUI* root = BattleGUI::Instance();
        ASSERT_NE(root, nullptr);
        for (const engine::Ref<engine::GameObject>& object : root->objectsToHideWhenStatTableAppears)
            EXPECT_TRUE(object && object->activeSelf()) << "back once the table goes";
        EXPECT_TRUE(BattleChatPanel::OnScreen());
    });
}

}  // namespace
