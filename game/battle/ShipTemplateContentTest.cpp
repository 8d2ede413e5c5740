/*
 * Checks that the ship templates hold the parts, references and tuning that the battle code relies
 * on. The fixture supplies a test engine, a log capture and the catalogue's ship names; each test
 * parses templates, copies them under an inactive shelf and compares the copies' components with
 * children found by path. The tests cover the ship's structure, the reach of its shells against
 * its aiming distance, and the plain and rich hull materials. Each one ends by requiring that no
 * error was logged along the way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/assets/Content.h"
#include "engine/assets/ProjectLayers.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Document.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/effects/EffectsKitT.h"
#include "game/battle/effects/VehicleEffectsControllerDR.h"
#include "game/battle/vehicles/weapons/ShellControllerTB.h"
#include "game/battle/vehicles/weapons/ShellTB.h"
#include "game/core/text/StringFormat.h"
#include "game/effects/MaterialSwitcher.h"
#include "game/effects/QualityManager.h"
#include "game/data/VariablesCollectionData.h"

namespace {

using Json = nlohmann::ordered_json;

// An unreadable file comes back as an empty string, leaving it to the caller's parse to show the
// failure.
std::string Read(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Every ship of the catalogue, copied from its battle template under an inactive parent so that nothing
// of it wakes: the children that the ship's parts find by name or register by kind are there.
class ShipTemplateContentTest : public ::testing::Test {
protected:
    // Declared first, so the engine is built before the members below and destroyed after them.
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    const std::filesystem::path bundle =
        std::filesystem::path(engine::Content::Root()) / "bundles" / "Android" / "deepreign" / "vehicles";

    // Names follow the catalogue's order, with the id padded to two digits: 6 becomes
    // "06_DR_battle". The list may be empty, so a caller that loops over it should test for that
    // first.
    std::vector<std::string> Ships() const {
        const Json options = Json::parse(
            Read(std::filesystem::path(engine::Content::Root()) / "server" / "options.json"), nullptr, false);
        std::vector<std::string> names;
        for (const Json& ship : options["TanksData"]["tanks"])
            names.push_back(core::Format("{0:D2}_DR_battle", ship["id"].get<int>()));
        return names;
    }
};

TEST_F(ShipTemplateContentTest, EveryShipHasTheNamedPartsItsControllersFind) {
    // The layer names have to be loaded before NameToLayer is asked for the crit zone's layer
    // further down.
    ASSERT_TRUE(engine::ProjectLayers::Load());
    engine::GameObject* shelf = engine::GameObject::Create("Shelf");
    shelf->SetActive(false);
    const std::vector<std::string> ships = Ships();
    // An empty list would make the whole test pass without looking at a single ship.
    ASSERT_FALSE(ships.empty());
    for (const std::string& name : ships) {
        SCOPED_TRACE(name);
        const std::unique_ptr<engine::Template> source =
            engine::Template::Parse(name, Read(bundle / (name + ".json")));
        ASSERT_NE(source, nullptr);
        engine::GameObject* ship = engine::Instantiate(source.get(), shelf->transform());
        ASSERT_NE(ship, nullptr);
        const engine::Transform& root = *ship->transform();

        // EXPECT lets one run report every missing path of a ship, where an ASSERT would stop at
        // the first.
        for (const char* path :
             {"Animator_Jiggle/Body", "IndicatorPoint", "Turret", "Turret/CrewPoint", "Turret/WeaponCannon",
              "Turret/WeaponCannon/ShipCannonEnd", "Turret/CannonEnd", "RocketTurret",
              "RocketTurret/RocketCannon", "RocketTurret/RocketCannon/ShipRocketCannonEnd", "ShotPoint",
              "Review/LookPoint", "Review/ForCam", "Review/CameraEndPoint"})
            EXPECT_NE(root.Find(path), nullptr) << path;
        // The view turret carries the camera holder and the look point round with it, and the gun turret
        // and its barrel each turn on their own towards the aim.
        const auto* parameters = ship->GetComponent<::VehicleParameters>();
        ASSERT_NE(parameters, nullptr);
        // The comparison is by pointer, so each slot must refer to the child of this very copy. A
        // reference still aimed at another object with the same name would fail.
        for (const auto& [kind, path] : {std::pair{InnerTransformEnum::Review, "Review"},
                                         std::pair{InnerTransformEnum::ForCam, "Review/ForCam"},
                                         std::pair{InnerTransformEnum::LookPoint, "Review/LookPoint"},
                                         std::pair{InnerTransformEnum::WeaponTurret, "Turret"},
                                         std::pair{InnerTransformEnum::WeaponCannon, "Turret/WeaponCannon"}})
            EXPECT_EQ((*parameters)[kind], root.Find(path)) << path;

        const engine::Transform* mesh = root.Find("Animator_Jiggle/Body/Mesh_Body");
        ASSERT_NE(mesh, nullptr);
        const auto* hull = mesh->gameObject()->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(hull, nullptr);
        ASSERT_NE(hull->material(), nullptr);
        EXPECT_EQ(hull->material()->shaderName(), "Opaque/Camouflage Damaged (BumpSpec)")
            << "the hull shows its damage";

        const engine::Rigidbody* body = ship->GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_GT(body->mass(), 0);
        EXPECT_TRUE(body->isKinematic()) << "the spawn frees the owner's copy";
        EXPECT_NE(ship->GetComponent<ShellControllerTB>(), nullptr) << "shares its shots' target points";

        const engine::Transform* cols = root.Find("Cols");
        ASSERT_NE(cols, nullptr);
        const auto colliders = cols->gameObject()->GetComponentsInChildren<engine::Collider>(true);
        // At least two, since the hull and the crit zone each need a collider of their own.
        ASSERT_GE(colliders.size(), 2u);
        int critZones = 0;
        for (const engine::Collider* collider : colliders) {
            EXPECT_TRUE(collider->enabled());
            EXPECT_FALSE(collider->isTrigger());
            EXPECT_EQ(collider->attachedRigidbody(), body)
                << "a hit on any of them is a hit on the ship's body";
            // Tag and layer have to agree: a collider tagged as the crit zone sits on the layer of
            // that name, and every other one shares the layer of the ship's root object.
            if (collider->gameObject()->tag() == "CritZone") {
                ++critZones;
                EXPECT_EQ(collider->gameObject()->layer(), engine::LayerMask::NameToLayer("CritZone"));
            } else {
                EXPECT_EQ(collider->gameObject()->layer(), ship->layer());
            }
        }
        // Counted over all the colliders, so both a ship without a crit zone and one with two of
        // them fail.
        EXPECT_EQ(critZones, 1);
        // A shell strikes the first collider on its way: the crit zone reaches out of the hull's sides and
        // deck, where a shell can meet it before the hull.
        const engine::Transform* hullCols = cols->Find("Hull");
        const engine::Transform* zoneCols = cols->Find("CritZone");
        ASSERT_TRUE(hullCols && zoneCols);
        const auto* hullBox = hullCols->gameObject()->GetComponent<engine::BoxCollider>();
        const auto* zoneBox = zoneCols->gameObject()->GetComponent<engine::BoxCollider>();
        ASSERT_TRUE(hullBox && zoneBox);
        // Side 1 gives the box's upper corner and -1 the lower one. With position 1, centre 0 and
        // size 4 along an axis, they lie at 3 and -1. Rotation and scale are left out, and the two
        // results can be compared because Hull and CritZone are both direct children of Cols.
        const auto corner = [](const engine::BoxCollider& box, float side) {
            return box.transform()->localPosition() + box.center() + box.size() * (side / 2);
        };
        // The zone must stick out on both sides in x and above in y. Its lower face is not
        // compared.
        EXPECT_GT(corner(*zoneBox, 1).x, corner(*hullBox, 1).x);
        EXPECT_LT(corner(*zoneBox, -1).x, corner(*hullBox, -1).x);
        EXPECT_GT(corner(*zoneBox, 1).y, corner(*hullBox, 1).y);
        // Along z the zone must end strictly inside the hull at both ends, so bow and stern hits
        // meet the hull first.
        EXPECT_GT(corner(*zoneBox, -1).z, corner(*hullBox, -1).z) << "within the hull's length";
        EXPECT_LT(corner(*zoneBox, 1).z, corner(*hullBox, 1).z) << "within the hull's length";

        for (const char* path : {"WaterEffectSplash", "WaterEffectTrail", "DamageKit"}) {
            const engine::Transform* effect = root.Find(path);
            ASSERT_NE(effect, nullptr) << path;
            // The systems are gathered from the whole subtree, so a nested one that starts by
            // itself is caught as well.
            const auto systems = effect->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true);
            ASSERT_FALSE(systems.empty()) << path;
            for (const engine::ParticleSystem* system : systems)
                EXPECT_FALSE(system->playOnAwake()) << path << ": the effects controller starts it";
        }
        const auto* effects = ship->GetComponent<VehicleEffectsControllerDR>();
        ASSERT_NE(effects, nullptr) << "shows the ship's damage and wake";
        const EffectsKitT* kit = effects->DamageKit.get();
        ASSERT_NE(kit, nullptr);
        // The controller's reference must lead to the kit inside this ship, not merely to some
        // kit.
        EXPECT_EQ(kit->transform(), root.Find("DamageKit"));
        ASSERT_NE(kit->MainParticleSystem(), nullptr);
        EXPECT_EQ(kit->MainParticleSystem()->transform(), kit->transform()) << "plays the smokes below it";
        // The count is exact: a third smoke added to the kit needs this number changed along with
        // it.
        ASSERT_EQ(kit->EffectsKitTItems().size(), 2u);
        for (const EffectsKitTItem& item : kit->EffectsKitTItems()) {
            ASSERT_NE(item.ParticleSystem(), nullptr);
            // Each smoke must hang directly under the kit, where the main system can play it as a
            // child.
            EXPECT_EQ(item.ParticleSystem()->transform()->parent(), kit->transform());
            EXPECT_GT(item.StartLifeTimeRange().min, 0) << "a fast ship still leaves some smoke";
            // Strictly less, because equal ends would leave the smoke's lifetime the same at any
            // speed.
            EXPECT_LT(item.StartLifeTimeRange().min, item.StartLifeTimeRange().max)
                << "a fast ship's smoke is the shorter";
        }
        EXPECT_GT(kit->divideVelocity, 0);
        ASSERT_EQ(effects->defaultRenders.size(), 1u);
        // The one renderer listed has to be the hull found above, whose shader can show damage.
        EXPECT_EQ(effects->defaultRenders[0].get(), hull);
        // Each list must hold just one system, the one on the named child itself; a system deeper
        // in that child's subtree would not match.
        for (const auto& [systems, path] : {std::pair{&effects->waterSplash, "WaterEffectSplash"},
                                            std::pair{&effects->waterTrail, "WaterEffectTrail"}}) {
            ASSERT_EQ(systems->size(), 1u) << path;
            EXPECT_EQ((*systems)[0].get(),
                      root.Find(path)->gameObject()->GetComponent<engine::ParticleSystem>())
                << path;
        }
        // Local z grows towards the bow, so the sign alone tells the splash's end of the ship from
        // the wake's.
        EXPECT_GT(root.Find("WaterEffectSplash")->localPosition().z, 0) << "the splash at the bow";
        EXPECT_LT(root.Find("WaterEffectTrail")->localPosition().z, 0) << "the wake at the stern";
        EXPECT_GT(root.Find("Turret/CannonEnd")->localPosition().z,
                  root.Find("Turret/WeaponCannon")->localPosition().z)
            << "the fallback shot point at the muzzle";
    }
    // Destroying the shelf takes all the copies with it. The tick runs before the log is read, so
    // errors raised during that frame's clean-up are counted too.
    engine::Object::Destroy(shelf);
    t.Tick();
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

// The ship shells fly on their own tuning: an arc to the farthest aim point, as the ship's tuning shapes it
// (a half circle without a ratio of its own), is within a shell's range.
TEST_F(ShipTemplateContentTest, TheShipShellsReachAsFarAsTheShipsAim) {
    const std::filesystem::path shells =
        std::filesystem::path(engine::Content::Root()) / "bundles" / "Android" / "deepreign" / "shells";
    engine::GameObject* shelf = engine::GameObject::Create("Shelf");
    shelf->SetActive(false);
    // One ship stands for the aiming side of the comparison; its tuning supplies both the distance
    // and the shape of the arc.
    const std::unique_ptr<engine::Template> shipSource =
        engine::Template::Parse("06_DR_battle", Read(bundle / "06_DR_battle.json"));
    ASSERT_NE(shipSource, nullptr);
    engine::GameObject* ship = engine::Instantiate(shipSource.get(), shelf->transform());
    const VariablesCollectionData* shipTuning = ship->GetComponent<::VehicleParameters>()->variablesCD.get();
    ASSERT_NE(shipTuning, nullptr);
    using Key = VariablesCollectionFloatEnum;
    // Has is asserted first, so the 0 passed as a fallback can't be mistaken for a tuned distance.
    ASSERT_TRUE(VariablesCollectionData::Has(shipTuning, Key::MaxAimingDistance));
    const float aim = shipTuning->Item(Key::MaxAimingDistance, 0.0F);
    // The ratio is optional. Without it k is 0, which puts the circle's centre on the midpoint and
    // makes the arc a half circle.
    const float k = VariablesCollectionData::Has(shipTuning, Key::ShellRatioOffsetArcFly)
                        ? shipTuning->Item(Key::ShellRatioOffsetArcFly, 0.0F)
                        : 0.0F;
    // The circle through the muzzle and the target, its centre aim x k below the midpoint.
    const float radius = aim * std::sqrt(0.25F + k * k);
    // The asin is half the angle the arc spans, hence the factor 2. For an aim of 100 the arc is
    // about 157 with k = 0 and about 111 with k = 0.5, so a larger ratio means a flatter, shorter
    // flight.
    const float arc = 2 * radius * std::asin(aim / 2 / radius);
    // An arc is longer than its chord, so this guards the formula. It also fails for an aim of 0,
    // where the division gives NaN and the comparison is false.
    EXPECT_GT(arc, aim);

    int shipShells = 0;
    for (const char* name : {"Shell_1_max", "Shell_1_min"}) {
        SCOPED_TRACE(name);
        const std::unique_ptr<engine::Template> source =
            engine::Template::Parse(name, Read(shells / (std::string(name) + ".json")));
        ASSERT_NE(source, nullptr);
        engine::GameObject* shell = engine::Instantiate(source.get(), shelf->transform());
        const auto* tb = shell->GetComponent<ShellTB>();
        ASSERT_NE(tb, nullptr);
        ++shipShells;
        const VariablesCollectionData* tuning = tb->variablesCD.get();
        ASSERT_NE(tuning, nullptr) << "the shell carries its own tuning";
        // Both values must be present in the shell's own tuning, so that neither check below is
        // made against the fallback.
        ASSERT_TRUE(VariablesCollectionData::Has(tuning, Key::ShellSpeed));
        ASSERT_TRUE(VariablesCollectionData::Has(tuning, Key::ShellMaxDistance));
        EXPECT_GT(tuning->Item(Key::ShellSpeed, 0.0F), 0);
        // The range is held against the arc and not the straight distance: with an aim of 100 and
        // no ratio, a range of 100 would fall short of the 157 flown.
        EXPECT_GT(tuning->Item(Key::ShellMaxDistance, 0.0F), arc);
    }
    EXPECT_EQ(shipShells, 2);
    engine::Object::Destroy(shelf);
    t.Tick();
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

// Every hull, the battle's and the bot's, draws its plain variant below the high level and its rich one from
// there; the bundle the plain swap loads from holds both under the names it asks for.
TEST_F(ShipTemplateContentTest, EveryHullHasAPlainAndARichVariant) {
    engine::GameObject* shelf = engine::GameObject::Create("Shelf");
    shelf->SetActive(false);
    // The materials folder lies beside the vehicles folder in the same bundle.
    const std::filesystem::path materials = bundle.parent_path() / "materials";
    for (const std::string& battle : Ships()) {
        // Cutting the six letters of "battle" and adding "bot" turns "06_DR_battle" into
        // "06_DR_bot", so each catalogue ship is checked in both forms.
        for (const std::string& name : {battle, battle.substr(0, battle.size() - 6) + "bot"}) {
            SCOPED_TRACE(name);
            const std::unique_ptr<engine::Template> source =
                engine::Template::Parse(name, Read(bundle / (name + ".json")));
            ASSERT_NE(source, nullptr);
            engine::GameObject* ship = engine::Instantiate(source.get(), shelf->transform());
            const engine::Transform* mesh = ship->transform()->Find("Animator_Jiggle/Body/Mesh_Body");
            ASSERT_NE(mesh, nullptr);
            const auto* switcher = mesh->gameObject()->GetComponent<MaterialSwitcher>();
            ASSERT_NE(switcher, nullptr);
            // The settings are compared after sorting, so their order in the template doesn't
            // matter. The high level comes first and the low one second.
            const auto sorted = MaterialSwitcher::Sorted(switcher->settings);
            ASSERT_EQ(sorted.size(), 2u);
            EXPECT_EQ(sorted[0].minGraphicsLevel, GraphicsLevel::highQuality);
            EXPECT_EQ(sorted[1].minGraphicsLevel, GraphicsLevel::lowQuality);
            // Pairs each position with the suffix its material must carry: the high level's with
            // the maximum quality one, the low level's with the minimum.
            for (const auto& [setting, suffix] : {std::pair{sorted[0], QualityManager::MAX_QUALITY_SUFFIX},
                                                  std::pair{sorted[1], QualityManager::MIN_QUALITY_SUFFIX}}) {
                ASSERT_NE(setting.material.get(), nullptr);
                // Asking for the name under a suffix that the material already carries must return
                // it unchanged. A difference means the material is not named for its level.
                const std::string variant =
                    QualityManager::GetMaterialClearName(setting.material->name(), suffix);
                EXPECT_EQ(variant, setting.material->name());
                // A matching name is not enough: the bundle must also hold a file under it, for
                // the swap loads the material by that name.
                EXPECT_TRUE(std::filesystem::exists(materials / (variant + ".json"))) << variant;
            }
        }
    }
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

}  // namespace
