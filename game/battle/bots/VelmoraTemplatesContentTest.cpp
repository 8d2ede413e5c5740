/*
 * Holds Velmora's templates to what its tank, its parts and its bot look up on them. The
 * catalogue's ids drive the first test, which copies a player's and a bot's template for each id
 * and runs both through one contract function. The second test covers the shells, the bot settings
 * and the bundle manifest. Fatal assertions stand mostly where a later line follows the pointer;
 * the rest are soft, so one run can report several missing parts.
 */
#include <gtest/gtest.h>

#include "game/battle/vehicles/ground/TemplatesTestSupport.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/Animation.h"
#include "engine/assets/Content.h"
#include "engine/assets/ProjectLayers.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/scene/Document.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/bots/BotSettings.h"
#include "game/battle/bots/TankBotControllerVM.h"
#include "game/battle/effects/CrashableVehicleTank.h"
#include "game/battle/effects/VehicleEffectsControllerVM.h"
#include "game/battle/vehicles/ground/CaterpillarMotion.h"
#include "game/battle/vehicles/ground/DustController.h"
#include "game/battle/vehicles/ground/SkidmarksPoint.h"
#include "game/battle/vehicles/ground/SoundControllerTankVM.h"
#include "game/battle/vehicles/ground/SuspensionController.h"
#include "game/battle/vehicles/ground/TankAnimationController.h"
#include "game/battle/vehicles/ground/TankControllerVM.h"
#include "game/battle/vehicles/ground/TransmissionController.h"
#include "game/battle/vehicles/ground/Wheel.h"
#include "game/battle/vehicles/weapons/Shell.h"
#include "game/core/text/StringFormat.h"
#include "game/effects/ParticleSystemComponents.h"

namespace {

using templates_testing::Content;
using templates_testing::Read;

// The modern title's templates.
class VelmoraTemplatesContentTest : public templates_testing::TitleTemplates {
protected:
    // Two spellings are in use: "velmora" here and in the manifest's bundle names, "Velmora" for
    // the catalogue.
    VelmoraTemplatesContentTest() : TitleTemplates("velmora") {}
    // The tank ids of the title's catalogue, as its options patch lists them.
    static std::set<int> CatalogueIds() { return templates_testing::CatalogueIds("Velmora"); }
};

// Everything the tank's code, its parts and its bot find by name or by type on the template.
void ExpectTankContract(engine::GameObject& copy, TankControllerVM& tank) {
    EXPECT_NE(copy.GetComponent<engine::rooms::NetworkView>(), nullptr);
    EXPECT_NE(copy.GetComponent<engine::Rigidbody>(), nullptr);
    // These are found by exact path, so renaming or moving one of the objects in a template breaks
    // this check; the path is printed to tell which.
    for (const char* path : {"Body/Turret", "Body/Turret/ShotPoint", "Body/Turret/CannonEnd"})
        EXPECT_NE(copy.transform()->Find(path), nullptr) << path;
    // The path and the tank's own lookup must lead to the same object.
    EXPECT_EQ(tank.Turret(), copy.transform()->Find("Body/Turret"));
    EXPECT_NE(tank.ShotPoint(), nullptr);
    EXPECT_NE(tank.CannonEnd(), nullptr);
    EXPECT_NE(tank.IndicatorPoint(), nullptr);
    EXPECT_NE(tank.Bumper(), nullptr);
    EXPECT_NE(tank.Shadow(), nullptr);
    const engine::Transform* body = copy.transform()->Find("Body/Mesh_Body");
    EXPECT_TRUE(body && body->GetComponent<engine::MeshRenderer>()) << "the body mesh the bound points read";
    ASSERT_NE(tank.CritZones(), nullptr);
    // Counts tagged colliders only, so zones that have colliders but lack the tag still fail.
    int critZones = 0;
    for (const engine::Collider* zone : tank.CritZones()->GetComponentsInChildren<engine::Collider>(true))
        critZones += zone->CompareTag("CritZone") ? 1 : 0;
    EXPECT_GT(critZones, 0);

    // The aim runs from ForCam through LookPoint, both turning with the turret.
    const VehicleParameters* parameters = copy.GetComponent<VehicleParameters>();
    // The aim points are read through this component, so nothing below can be checked without it.
    ASSERT_NE(parameters, nullptr);
    for (const InnerTransformEnum kind :
         {InnerTransformEnum::ForCam, InnerTransformEnum::LookPoint, InnerTransformEnum::CameraEndPoint}) {
        const engine::Transform* point = (*parameters)[kind];
        // The kind is printed as a number, because a scoped enum has no stream output of its own.
        ASSERT_NE(point, nullptr) << static_cast<int>(kind);
        // A point hung on the body instead would stay where it is while the turret turns, and the
        // aim would no longer follow the gun.
        EXPECT_TRUE(point->IsChildOf(tank.Turret()));
    }

    const std::vector<Wheel*> wheels = copy.GetComponentsInChildren<Wheel>(true);
    // Four is the lower bound only; the joints below are compared with the number actually found.
    EXPECT_GE(wheels.size(), 4U);
    for (const Wheel* wheel : wheels)
        EXPECT_FALSE(wheel->GetComponentsInChildren<engine::MeshRenderer>(true).empty()) << "its radius";
    const engine::Transform* joints = copy.transform()->Find("Suspension/Joints");
    ASSERT_NE(joints, nullptr);
    // A joint too many fails just as a joint too few does.
    EXPECT_EQ(static_cast<std::size_t>(joints->childCount()), wheels.size());
    // The name has to end in a digit, as "Joint2" does; what stands before it is not checked.
    for (int i = 0; i < joints->childCount(); ++i)
        EXPECT_TRUE(
            std::isdigit(static_cast<unsigned char>(joints->GetChild(i)->gameObject()->name().back())));
    EXPECT_GE(copy.GetComponentsInChildren<SkidmarksPoint>(true).size(), 2U);

    // Asks for the title's own transmission class, not the common TransmissionController.
    EXPECT_NE(copy.GetComponent<TransmissionControllerVM>(), nullptr);
    EXPECT_NE(copy.GetComponent<SuspensionController>(), nullptr);
    EXPECT_NE(copy.GetComponent<TankAnimationController>(), nullptr);
    EXPECT_NE(copy.GetComponent<engine::Animation>(), nullptr) << "what plays the tank's clips";
    EXPECT_NE(copy.GetComponent<DustController>(), nullptr);
    EXPECT_NE(copy.GetComponent<SoundControllerTankVM>(), nullptr);
    EXPECT_NE(copy.GetComponent<CrashableVehicleTank>(), nullptr);
    const CaterpillarMotion* tracks = copy.GetComponent<CaterpillarMotion>();
    // Fatal, as both tracks are read through this pointer.
    ASSERT_NE(tracks, nullptr);
    EXPECT_TRUE(tracks->caterpillarLeft && tracks->caterpillarRight);
    EXPECT_TRUE(tracks->caterpillarLeft->GetComponent<engine::MeshRenderer>());
    const VehicleEffectsControllerVM* effects = copy.GetComponent<VehicleEffectsControllerVM>();
    ASSERT_NE(effects, nullptr);
    EXPECT_TRUE(effects->fireEffect && effects->smokeEffect && effects->startEffect);
    // Exactly two: a third dust point fails as well as a missing one.
    EXPECT_EQ(effects->dustEffectPoints.size(), 2U);
    // The sounds are tested together, collisionSound being a single reference here, not a list.
    EXPECT_TRUE(tank.shotSound && tank.blowSound && tank.explosionSound && tank.collisionSound);
    EXPECT_TRUE(tank.shotPrefab && tank.explosionPrefab);
}

TEST_F(VelmoraTemplatesContentTest, EachTankOfTheCatalogueHasAPlayersAndABotsTemplateWithTheTanksParts) {
    const std::set<int> ids = CatalogueIds();
    // An empty catalogue would leave the loop without a single check and the test green.
    ASSERT_FALSE(ids.empty());
    for (const int id : ids) {
        // The id is padded to two digits, so 3 gives "03_VM_battle" and "03_VM_bot".
        const std::string battle = core::Format("{0:D2}_VM_battle", id);
        SCOPED_TRACE(battle);
        engine::GameObject* player = Copy("vehicles", battle);
        ASSERT_NE(player, nullptr);
        auto* tank = player->GetComponent<TankControllerVM>();
        ASSERT_NE(tank, nullptr);
        // TankBotControllerVM derives from TankControllerVM, so the lookup above would also accept
        // a bot's component. This line is what catches a bot's class on a player's template.
        EXPECT_EQ(dynamic_cast<TankBotControllerVM*>(tank), nullptr) << "a player's tank";
        ExpectTankContract(*player, *tank);

        const std::string botName = core::Format("{0:D2}_VM_bot", id);
        SCOPED_TRACE(botName);
        engine::GameObject* bot = Copy("vehicles", botName);
        ASSERT_NE(bot, nullptr);
        // Asked for by the bot's class directly, so a player's controller on the bot's template
        // gives null and fails.
        auto* botTank = bot->GetComponent<TankBotControllerVM>();
        ASSERT_NE(botTank, nullptr);
        // The bot goes through the same contract by way of its base class.
        ExpectTankContract(*bot, *botTank);
    }
}

TEST_F(VelmoraTemplatesContentTest, TheShellsTheBotTunablesAndBothBundlesAreThere) {
    for (const char* quality : {"min", "max"}) {
        // The template's name is built from the quality, giving "Shell_1_min" and "Shell_1_max"; a
        // missing one ends the test before the settings and the manifest are reached.
        engine::GameObject* shell = Copy("shells", std::string("Shell_1_") + quality);
        ASSERT_NE(shell, nullptr);
        EXPECT_NE(shell->GetComponent<Shell>(), nullptr);
    }
    engine::GameObject* settings = Copy("vehicles", "BotSettings");
    ASSERT_NE(settings, nullptr);
    EXPECT_NE(settings->GetComponent<BotSettings>(), nullptr);

    const auto manifest = nlohmann::json::parse(
        Read(Content() / "bundles" / "Android" / "Android" / "AssetBundleManifest.json"));
    // The names alone are kept, each as folder and bundle joined by a slash.
    std::set<std::string> listed;
    for (const auto& bundle : manifest["bundles"])
        listed.insert(bundle["name"].get<std::string>());
    // Only the presence of these two is checked; the manifest may list other bundles.
    EXPECT_TRUE(listed.contains("velmora/vehicles"));
    EXPECT_TRUE(listed.contains("velmora/shells"));
}

}  // namespace
