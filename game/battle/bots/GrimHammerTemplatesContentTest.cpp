/*
 * Checks the wheeled title's vehicle and shell templates against what the battle code looks up on
 * them. The first test walks the catalogue's car ids, copies a player's and a bot's template for
 * each and puts both through one shared contract check. The second covers the pooled shells, the
 * bot settings and the bundle manifest. EXPECT lets the remaining checks run on, while ASSERT
 * guards pointers and counts that later lines rely on and leaves just the function it stands in.
 */
#include <gtest/gtest.h>

#include "game/battle/vehicles/ground/TemplatesTestSupport.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/Content.h"
#include "engine/assets/ProjectLayers.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/roomviews/TransformView.h"
#include "engine/scene/Document.h"
#include "engine/testing/TestEngine.h"
#include "game/audio/EngineSound.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/bots/BotSettingsGH.h"
#include "game/battle/bots/TankBotControllerGH.h"
#include "game/battle/effects/CrashableVehicleTank.h"
#include "game/battle/effects/VehicleEffectsControllerVM.h"
#include "game/battle/vehicles/ground/SkidmarksPoint.h"
#include "game/battle/vehicles/ground/SoundControllerTankGH.h"
#include "game/battle/vehicles/ground/TankControllerGH.h"
#include "game/battle/vehicles/ground/TransmissionController.h"
#include "game/battle/vehicles/ground/WheelGH.h"
#include "game/battle/vehicles/weapons/Shell.h"
#include "game/core/text/StringFormat.h"
#include "game/effects/ParticleSystemComponents.h"

namespace {

using templates_testing::Content;
using templates_testing::Read;

// The wheeled title's templates.
class GrimHammerTemplatesContentTest : public templates_testing::TitleTemplates {
protected:
    GrimHammerTemplatesContentTest() : TitleTemplates("grimhammer") {}
    // The car ids of the title's catalogue, as its options patch lists them.
    static std::set<int> CatalogueIds() { return templates_testing::CatalogueIds("GrimHammer"); }
};

// A pooled effect that loops is never free again.
bool Loops(const engine::GameObject& effect) {
    // An effect with no particle system on its root counts as looping, so the callers'
    // EXPECT_FALSE rejects it as well.
    const auto* particles = effect.GetComponent<engine::ParticleSystem>();
    return particles == nullptr || particles->loop();
}

// Everything the car's code, its parts and its bot find by name or by type on the template.
void ExpectCarContract(engine::GameObject& copy, TankControllerGH& car) {
    EXPECT_NE(copy.GetComponent<engine::rooms::NetworkView>(), nullptr);
    EXPECT_NE(copy.GetComponent<engine::rooms::TransformView>(), nullptr) << "the pose's synchronisation";
    EXPECT_NE(copy.GetComponent<engine::Rigidbody>(), nullptr);
    // These paths are spelled out from the template's root, so renaming or moving a node in the
    // template fails here with the path in the message.
    for (const char* path :
         {"Body/Turret", "Body/Turret/ShotPoint", "Body/Turret/CannonEnd", "Body/Turret/ShotPoint_GUN",
          "Body/Turret/ShotPoint_AGS", "Body/Turret/ShotPoint_ptur_L", "Body/Turret/ShotPoint_ptur_R"})
        EXPECT_NE(copy.transform()->Find(path), nullptr) << path;
    // The car must hold the very node found by path, not just some turret; the aim points below
    // are checked against this same transform.
    EXPECT_EQ(car.Turret(), copy.transform()->Find("Body/Turret"));
    EXPECT_NE(car.ShotPoint(), nullptr);
    EXPECT_NE(car.CannonEnd(), nullptr);
    EXPECT_NE(car.IndicatorPoint(), nullptr);
    EXPECT_NE(car.Bumper(), nullptr);
    EXPECT_NE(car.Shadow(), nullptr);
    const engine::Transform* body = copy.transform()->Find("Body/Mesh_Body");
    EXPECT_TRUE(body && body->GetComponent<engine::MeshRenderer>()) << "the body mesh the bound points read";
    ASSERT_NE(car.CritZones(), nullptr);
    int critZones = 0;
    // The argument true takes in inactive children too. Colliders without the tag are tolerated,
    // as long as at least one carries it.
    for (const engine::Collider* zone : car.CritZones()->GetComponentsInChildren<engine::Collider>(true))
        critZones += zone->CompareTag("CritZone") ? 1 : 0;
    EXPECT_GT(critZones, 0);

    // The aim runs from ForCam through LookPoint, both turning with the turret.
    const VehicleParameters* parameters = copy.GetComponent<VehicleParameters>();
    // Stops here on null, since the loop below indexes the parameters by kind.
    ASSERT_NE(parameters, nullptr);
    for (const InnerTransformEnum kind :
         {InnerTransformEnum::ForCam, InnerTransformEnum::LookPoint, InnerTransformEnum::CameraEndPoint}) {
        const engine::Transform* point = (*parameters)[kind];
        ASSERT_NE(point, nullptr) << static_cast<int>(kind);
        EXPECT_TRUE(point->IsChildOf(car.Turret()));
    }

    // Every axle has both wheels, each with its collider and its visible wheel; some drive, some steer.
    ASSERT_GE(car.axleInfos.size(), 2U);
    // Gathered over all axles, so one axle may drive while another steers; a single axle doing
    // both would satisfy it too.
    bool drives = false;
    bool steers = false;
    for (const AxleInfo& axle : car.axleInfos) {
        drives = drives || axle.motor;
        steers = steers || axle.steering;
        for (const engine::Ref<WheelGH>& wheel : {axle.leftWheel, axle.rightWheel}) {
            // The wheel, its collider and its visible part are each asserted before they are
            // dereferenced, so a gap in the template ends this check instead of crashing the test
            // run.
            ASSERT_TRUE(wheel);
            ASSERT_TRUE(wheel->col) << wheel->gameObject()->name();
            EXPECT_GT(wheel->col->radius(), 0);
            // The collider must sit on a different object from the wheel component, so that
            // switching off the collider's object leaves the wheel's own object active.
            EXPECT_NE(wheel->col->gameObject(), wheel->gameObject()) << "the collider switches off alone";
            ASSERT_TRUE(wheel->wheel);
            // Renderers are searched in inactive children as well, so a visible wheel that starts
            // hidden still counts.
            EXPECT_FALSE(wheel->wheel->GetComponentsInChildren<engine::MeshRenderer>(true).empty());
        }
    }
    EXPECT_TRUE(drives && steers);
    EXPECT_GE(copy.GetComponentsInChildren<SkidmarksPoint>(true).size(), 2U);

    EXPECT_NE(copy.GetComponent<TransmissionControllerGH>(), nullptr);
    const EngineSound* engineSound = copy.GetComponent<EngineSound>();
    ASSERT_NE(engineSound, nullptr);
    EXPECT_FALSE(engineSound->clips.empty());
    EXPECT_NE(copy.GetComponent<SoundControllerTankGH>(), nullptr);
    EXPECT_NE(copy.GetComponent<CrashableVehicleTank>(), nullptr);
    const VehicleEffectsControllerGH* effects = copy.GetComponent<VehicleEffectsControllerGH>();
    ASSERT_NE(effects, nullptr);
    EXPECT_TRUE(effects->fireEffect && effects->smokeEffect && effects->startEffect);
    EXPECT_TRUE(effects->headlampVolumeLeft && effects->tailLampsRight);
    // The second test looks for this name with a quality suffix, Shell_1_min and Shell_1_max,
    // among the shell templates.
    EXPECT_EQ(car.shellPrefabName, "Shell_1");
    EXPECT_TRUE(car.shotSound && car.blowSound && car.explosionSound && car.collisionSound &&
                car.reloadingSound);
    // Asserted first because Loops takes references, and the next line dereferences both prefabs.
    ASSERT_TRUE(car.shotPrefab && car.explosionPrefab);
    EXPECT_FALSE(Loops(*car.shotPrefab) || Loops(*car.explosionPrefab)) << "pooled effects end";
}

TEST_F(GrimHammerTemplatesContentTest, EachCarOfTheCatalogueHasAPlayersAndABotsTemplateWithTheCarsParts) {
    const std::set<int> ids = CatalogueIds();
    // An empty catalogue would let the loop below pass without having checked a single car.
    ASSERT_FALSE(ids.empty());
    for (const int id : ids) {
        // D2 pads the id to two digits: id 7 asks for 07_GH_battle and id 12 for 12_GH_battle.
        const std::string battle = core::Format("{0:D2}_GH_battle", id);
        SCOPED_TRACE(battle);
        engine::GameObject* player = Copy("vehicles", battle);
        // A missing template ends the whole test, so the ids after it are not looked at in that
        // run; the trace above names the one that failed.
        ASSERT_NE(player, nullptr);
        auto* car = player->GetComponent<TankControllerGH>();
        ASSERT_NE(car, nullptr);
        // The bot's controller derives from the player's, so finding a TankControllerGH does not
        // by itself rule out a bot's template; the cast does.
        EXPECT_EQ(dynamic_cast<TankBotControllerGH*>(car), nullptr) << "a player's car";
        ExpectCarContract(*player, *car);

        const std::string botName = core::Format("{0:D2}_GH_bot", id);
        // Adds to the trace set above, so a failure in the bot's half shows both the battle name
        // and the bot name.
        SCOPED_TRACE(botName);
        engine::GameObject* bot = Copy("vehicles", botName);
        ASSERT_NE(bot, nullptr);
        auto* botCar = bot->GetComponent<TankBotControllerGH>();
        ASSERT_NE(botCar, nullptr);
        // The bot's controller is passed as its base type, which holds the bot's template to the
        // same contract as the player's.
        ExpectCarContract(*bot, *botCar);
    }
}

TEST_F(GrimHammerTemplatesContentTest, ThePooledShellsTheBotTunablesAndBothBundlesAreThere) {
    // Four shells in two qualities make eight templates, from Shell_1_min to Shell_3_max.
    for (const char* name : {"Shell_1", "Shell_MachineGun", "Shell_2", "Shell_3"})
        for (const char* quality : {"_min", "_max"}) {
            engine::GameObject* shell = Copy("shells", std::string(name) + quality);
            ASSERT_NE(shell, nullptr);
            const Shell* own = shell->GetComponent<Shell>();
            ASSERT_NE(own, nullptr);
            // Both hit effects must be set before Loops dereferences them on the next line.
            ASSERT_TRUE(own->vehicleHitEffect && own->sceneryHitEffect);
            EXPECT_FALSE(Loops(*own->vehicleHitEffect) || Loops(*own->sceneryHitEffect)) << name << quality;
        }
    engine::GameObject* settings = Copy("vehicles", "BotSettings");
    ASSERT_NE(settings, nullptr);
    EXPECT_NE(settings->GetComponent<BotSettingsGH>(), nullptr) << "the wheeled brain reads its own tunables";

    // Text that is not valid JSON makes parse throw, which the test framework reports as a failure
    // of this test.
    const auto manifest = nlohmann::json::parse(
        Read(Content() / "bundles" / "Android" / "Android" / "AssetBundleManifest.json"));
    std::set<std::string> listed;
    for (const auto& bundle : manifest["bundles"])
        listed.insert(bundle["name"].get<std::string>());
    // Only the listing is checked here; the copies made above are what show that the templates
    // themselves can be found.
    EXPECT_TRUE(listed.contains("grimhammer/vehicles"));
    EXPECT_TRUE(listed.contains("grimhammer/shells"));
}

}  // namespace
