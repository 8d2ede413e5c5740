/*
 * Checks a title's content rather than its code. The first test walks the catalogue, turns each
 * entry into a template name, copies that template and looks for the components, references and
 * child transforms a car needs. The second does the same for the shells and the bot settings, then
 * reads the bundle manifest and the server's title patch as JSON. A failure here therefore usually
 * points to an asset or a data file, not to a class.
 */
#include <gtest/gtest.h>

#include "game/battle/vehicles/ground/TemplatesTestSupport.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Content.h"
#include "engine/assets/ProjectLayers.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/scene/Document.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/bots/BotSettings.h"
#include "game/battle/vehicles/ground/CarController.h"
#include "game/battle/vehicles/ground/DustController.h"
#include "game/battle/vehicles/ground/EngineController.h"
#include "game/battle/vehicles/ground/TransmissionController.h"
#include "game/battle/vehicles/ground/Wheel.h"
#include "game/battle/vehicles/weapons/Shell.h"
#include "game/core/text/StringFormat.h"

namespace {

using templates_testing::Content;
using templates_testing::Read;

// The car title's templates.
class RumbleDashTemplatesContentTest : public templates_testing::TitleTemplates {
protected:
    RumbleDashTemplatesContentTest() : TitleTemplates("rumbledash") {}
    // The title names its battle templates the older way: id, its vehicle kind word, the catalogue name.
    static std::vector<std::string> CatalogueTemplates() {
        std::vector<std::string> names;
        // D2 pads the id to two digits, so id 7 with the tankName "abc" gives "07_KQ_car_abc".
        for (const auto& car : templates_testing::Catalogue("RumbleDash"))
            names.push_back(
                core::Format("{0:D2}_KQ_car_{1}", car["id"].get<int>(), car["tankName"].get<std::string>()));
        return names;
    }
};

// Everything the car's code, its engine, transmission and dust and the camera rig find on the template.
TEST_F(RumbleDashTemplatesContentTest, EachCarOfTheCatalogueHasAPlayersTemplateWithTheCarsParts) {
    const std::vector<std::string> names = CatalogueTemplates();
    // An empty catalogue would skip the loop below and let the test pass with nothing checked.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        // Adds the car's name to each failure reported in this pass of the loop, since the checks
        // themselves don't mention it.
        SCOPED_TRACE(name);
        engine::GameObject* copy = Copy("vehicles", name);
        // The ASSERT checks guard pointers that are used further down. One that fails leaves the
        // whole test, so the cars after it in the catalogue go unchecked in that run, while a
        // failed EXPECT lets the loop go on.
        ASSERT_NE(copy, nullptr);
        auto* car = copy->GetComponent<CarController>();
        ASSERT_NE(car, nullptr);
        EXPECT_NE(copy->GetComponent<engine::rooms::NetworkView>(), nullptr);
        const auto* body = copy->GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->isKinematic()) << "the car is driven through its body's velocity";

        // The car's references have to lead to the components of this same copy, so a reference
        // left on another object fails even though it is not null.
        EXPECT_EQ(car->engineController.get(), copy->GetComponent<EngineController>());
        EXPECT_EQ(car->transmissionController.get(), copy->GetComponent<TransmissionController>());
        EXPECT_NE(copy->GetComponent<DustController>(), nullptr);
        EXPECT_GE(copy->GetComponentsInChildren<Wheel>(true).size(), 4U);

        EXPECT_EQ(car->Turret(), copy->transform()->Find("Body/Turret"));
        EXPECT_NE(car->ShotPoint(), nullptr) << "the aiming runs from it";
        EXPECT_NE(car->CannonEnd(), nullptr);
        EXPECT_NE(car->IndicatorPoint(), nullptr);
        EXPECT_NE(car->Bumper(), nullptr);
        ASSERT_NE(car->CritZones(), nullptr);
        int critZones = 0;
        // Only colliders tagged CritZone count; others may stand under the same node, but at least
        // one must carry the tag.
        for (const engine::Collider* zone : car->CritZones()->GetComponentsInChildren<engine::Collider>(true))
            critZones += zone->CompareTag("CritZone") ? 1 : 0;
        EXPECT_GT(critZones, 0);
        EXPECT_FALSE(car->shootEffectPoints.empty());
        EXPECT_FALSE(car->rocketLaunchPoints.empty());
        for (const auto& point : car->rocketLaunchPoints)
            EXPECT_NE(point.get(), nullptr);
        EXPECT_TRUE(car->shotPrefab && car->explosionPrefab);

        // The camera rig leaves out the body and the turret; the car stands on three colliders or more of
        // its root, where it hears their contacts.
        ASSERT_NE(car->bodyCollider.get(), nullptr);
        // The body's collider has to sit on the root itself, and the turret's has to be a
        // different one.
        EXPECT_EQ(car->bodyCollider->gameObject(), copy);
        ASSERT_NE(car->turretCollider.get(), nullptr);
        EXPECT_NE(car->turretCollider.get(), car->bodyCollider.get());
        // GetComponents looks at the root alone, so colliders on children don't help here. The
        // comparison is strict: the root needs at least one collider more than
        // MIN_GROUND_CONTACTS.
        EXPECT_GT(copy->GetComponents<engine::Collider>().size(),
                  static_cast<std::size_t>(CarController::MIN_GROUND_CONTACTS));

        // The aim runs from ForCam through LookPoint, both turning with the turret.
        const VehicleParameters* parameters = copy->GetComponent<VehicleParameters>();
        ASSERT_NE(parameters, nullptr);
        // The camera's end point is held to the same rule as the two aiming points: it must be set
        // and must hang under the turret.
        for (const InnerTransformEnum kind : {InnerTransformEnum::ForCam, InnerTransformEnum::LookPoint,
                                              InnerTransformEnum::CameraEndPoint}) {
            const engine::Transform* point = (*parameters)[kind];
            ASSERT_NE(point, nullptr) << static_cast<int>(kind);
            EXPECT_TRUE(point->IsChildOf(car->Turret()));
        }
    }
}

TEST_F(RumbleDashTemplatesContentTest, TheGunsAndRocketsShellsTheTunablesAndBothBundlesAreThere) {
    // Two qualities times two name stems make four templates: Shell_1_min, Shell_Missile_min,
    // Shell_1_max and Shell_Missile_max.
    for (const char* quality : {"min", "max"}) {
        for (const char* shellName : {"Shell_1_", "Shell_Missile_"}) {
            engine::GameObject* shell = Copy("shells", std::string(shellName) + quality);
            ASSERT_NE(shell, nullptr) << shellName << quality;
            EXPECT_NE(shell->GetComponent<Shell>(), nullptr);
        }
    }
    engine::GameObject* settings = Copy("vehicles", "BotSettings");
    ASSERT_NE(settings, nullptr);
    EXPECT_NE(settings->GetComponent<BotSettings>(), nullptr) << "every battle loads them";

    // Malformed JSON makes parse throw, which GoogleTest reports as a failure of this test. The
    // names go into a set because only their presence matters, not their order in the manifest.
    const auto manifest = nlohmann::json::parse(
        Read(Content() / "bundles" / "Android" / "Android" / "AssetBundleManifest.json"));
    std::set<std::string> listed;
    for (const auto& bundle : manifest["bundles"])
        listed.insert(bundle["name"].get<std::string>());
    EXPECT_TRUE(listed.contains("rumbledash/vehicles"));
    EXPECT_TRUE(listed.contains("rumbledash/shells"));
    const auto patch = nlohmann::json::parse(Read(Content() / "server" / "titles" / "RumbleDash.json"));
    // The settings template must exist although bots are switched off. A value that is not a
    // boolean makes get throw, so a string such as "false" fails too.
    EXPECT_FALSE(patch["BotSettings"]["isBotsEnabled"].get<bool>()) << "the title has no bots";
}

}  // namespace
