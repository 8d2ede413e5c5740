/*
 * Checks the tank's speed ratio for the titles, the bound points of its body, the lookup of its
 * named children and the turning of its turret. The tests that need objects start a test engine
 * first, then build the tank by hand or from a parsed template. Several of them change the object
 * tree between two reads, to show which values are kept and which follow the tree.
 */
#include "game/battle/vehicles/ground/TankController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Document.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/vehicles/aiming/AimingHooks.h"
#include "game/data/Titles.h"

namespace {

using engine::GameObject;
using engine::Vector3;

TEST(TankSpeedRatio, EachTankTitleHasItsRatioAndAnyOtherTitleIsAnError) {
    const std::vector<std::pair<Interface, float>> ratios = {
        {Interface::CinderVale, 10}, {Interface::NovaRidge, 8},  {Interface::JollyGrove, 12},
        {Interface::Velmora, 10},    {Interface::GrimHammer, 2}, {Interface::BeastQuarrels, 12}};
    // Walks the whole enum table, not just the list above, so a title added to the enum is
    // expected to throw until it is given a ratio here.
    for (const engine::EnumEntry<Interface>& entry : EnumNameTable(Interface{})) {
        const auto ratio =
            std::find_if(ratios.begin(), ratios.end(), [&](auto& r) { return r.first == entry.value; });
        if (ratio != ratios.end()) {
            EXPECT_EQ(TankController::SpeedRatioLegacy(entry.value), ratio->second) << entry.name;
            continue;
        }
        try {
            TankController::SpeedRatioLegacy(entry.value);
            // Reached only when the call returned instead of throwing.
            ADD_FAILURE() << entry.name << " has a ratio";
        } catch (const std::exception& error) {
            EXPECT_EQ(error.what(),
                      std::string(entry.name) + " case is not defined in TankController.SpeedRatioLegacy!");
        }
    }

    engine::testing::TestEngine t;
    const auto* tank = GameObject::Create("Tank")->AddComponent<TankController>();
    EXPECT_THROW(
        {
            try {
                (void)tank->SpeedRatioLegacy();
            } catch (const std::exception& error) {
                EXPECT_STREQ(error.what(),
                             "DeepReign case is not defined in TankController.SpeedRatioLegacy!");
                // Thrown on after its text is checked, because EXPECT_THROW must still see it.
                throw;
            }
        },
        std::exception)
        << "the process's title, the naval one here";
}

TEST(TankBody, BoundPointsGoRoundTheBodyMeshInTheirOrderAndFollowTheBody) {
    engine::testing::TestEngine t;
    auto* tank = GameObject::Create("Tank")->AddComponent<TankController>();
    auto* body = GameObject::Create("Body", tank->transform())->transform();
    // Centre (1, 2, 3) and size (4, 2, 6) span x from -1 to 3 and z from 0 to 6, which gives the
    // numbers expected below.
    GameObject::Create("Mesh_Body", tank->transform())
        ->AddComponent<engine::MeshRenderer>()
        ->SetMeshBounds(engine::Bounds(Vector3(1, 2, 3), Vector3(4, 2, 6)));
    tank->CollectBodyBoundPoints();
    // Four corners in order round the mesh, then the middles of the left, right, back and front
    // sides, all at the height of the centre, 2.
    const std::vector<Vector3> local = {{-1, 2, 0}, {-1, 2, 6}, {3, 2, 6}, {3, 2, 0},
                                        {-1, 2, 3}, {3, 2, 3},  {1, 2, 0}, {1, 2, 6}};
    EXPECT_EQ(tank->bodyBoundPoints, local);

    // The body moves after the points were collected, so the list is right only if the stored
    // local points are transformed when it is filled.
    body->SetLocalPosition(Vector3(0, 1, 0));
    tank->transform()->SetPositionAndRotation(Vector3(10, 0, 0), engine::Quaternion::Euler(0, 90, 0));
    // Starts with a stray point, so the size check below fails if the list is appended to without
    // being cleared.
    std::vector<Vector3> points = {Vector3(7, 7, 7)};
    tank->BoundPointsToList(points);
    ASSERT_EQ(points.size(), local.size()) << "the list holds the points alone";
    for (std::size_t i = 0; i < local.size(); ++i)
        EXPECT_NEAR((points[i] - body->TransformPoint(local[i])).magnitude(), 0, 1e-4F) << i;
    // Point (-1, 2, 0) is raised by the body to (-1, 3, 0), turned by the quarter yaw to (0, 3, 1)
    // and moved by the tank to (10, 3, 1).
    EXPECT_NEAR((points[0] - Vector3(10, 3, 1)).magnitude(), 0, 1e-4F) << "turned a quarter with the tank";
}

// The player's turret input turns the turret the tank finds by name; the template names its aim points.
TEST(TankBody, ThePlayersTurretInputTurnsTheTurretFoundByNameAndTheTemplateSetsItsAimPoints) {
    engine::testing::TestEngine t;
    auto source = engine::Template::Parse("Tank", R"({"name": "Tank", "components": [
        {"type": "TankController", "fields": {"forCam": "Tank/Body/Turret/ForCam",
            "lookPoint": "Tank/Body/Turret/LookPoint", "cameraEndPoint": "Tank/Body/Turret/End",
            "turretRotationSpeedQualifier": 0.6}}],
        "children": [{"name": "Body", "children": [{"name": "Turret", "children": [
            {"name": "ForCam"}, {"name": "LookPoint"}, {"name": "End"}]}]}]})");
    ASSERT_NE(source, nullptr);
    auto* tank = engine::Instantiate(source.get())->GetComponent<TankController>();
    ASSERT_NE(tank, nullptr);
    // The template's paths begin with the root's own name, while Find starts below the root, so
    // "Tank/" is left out here.
    engine::Transform* turret = tank->transform()->Find("Body/Turret");
    EXPECT_EQ(tank->ForCam(), turret->Find("ForCam"));
    EXPECT_EQ(tank->LookPoint(), turret->Find("LookPoint"));
    EXPECT_EQ(tank->CameraEndPoint(), turret->Find("End"));
    EXPECT_FLOAT_EQ(tank->TurretRotationSpeedQualifier(), 0.6F);

    AimingHooks::Current().turretAxisControl = [](const VehicleController&) { return 4.0F; };
    tank->TurretRotation();
    tank->TurretRotation();
    // Two calls with the axis held at 4 must add up to 8 degrees. DeltaAngle keeps the sign: a
    // turn the wrong way, read as 352, would give -8 and fail.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0, turret->localEulerAngles().y), 8, 1e-3F);
}

TEST(TankBody, NamedChildrenAreFoundOnFirstUseAndKept) {
    engine::testing::TestEngine t;
    auto* tank = GameObject::Create("Tank")->AddComponent<TankController>();
    // This failed lookup must not be remembered, since the same call has to find the turret once
    // it is created below.
    EXPECT_EQ(tank->Turret(), nullptr) << "a template without the child";
    auto* body = GameObject::Create("Body", tank->transform())->transform();
    auto* turret = GameObject::Create("Turret", body)->transform();
    auto* shotPoint = GameObject::Create("ShotPoint", turret)->transform();
    auto* cannonEnd = GameObject::Create("CannonEnd", turret)->transform();
    auto* bumper = GameObject::Create("Bumper", body);
    auto* indicator = GameObject::Create("IndicatorPoint", tank->transform())->transform();
    auto* critZones = GameObject::Create("CritZones", tank->transform())->transform();
    auto* shadow = GameObject::Create("Shadow", tank->transform());
    EXPECT_EQ(tank->Turret(), turret);
    EXPECT_EQ(tank->ShotPoint(), shotPoint);
    EXPECT_EQ(tank->CannonEnd(), cannonEnd);
    EXPECT_EQ(tank->Bumper(), bumper);
    EXPECT_EQ(tank->IndicatorPoint(), indicator);
    EXPECT_EQ(tank->CritZones(), critZones);
    EXPECT_EQ(tank->Shadow(), shadow);

    // With the old turret renamed and a new one under its name, a fresh search would find the new
    // one; getting the old one shows that the first result is held.
    turret->gameObject()->SetName("Turret_Old");
    GameObject::Create("Turret", body);
    EXPECT_EQ(tank->Turret(), turret) << "kept once found";
    auto* own = GameObject::Create("OwnTurret", tank->transform())->transform();
    // Set after both transforms were already found, so a set value must also replace a kept one.
    tank->SetTurret(engine::Ref<engine::Transform>(own));
    tank->SetShotPoint(engine::Ref<engine::Transform>(own));
    EXPECT_EQ(tank->Turret(), own) << "a turret set on the tank comes first";
    EXPECT_EQ(tank->ShotPoint(), own);
    // Values of a tank with no template fields set.
    EXPECT_FLOAT_EQ(tank->MaxShootAngle(), 30);
    EXPECT_FLOAT_EQ(tank->OdometerRatioLegacy(), 1.5F);
    EXPECT_FLOAT_EQ(tank->CorrectionTime(), 0.5F);
    EXPECT_TRUE(tank->NeedCorrectAimY());
}

}  // namespace
