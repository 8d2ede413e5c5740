/*
 * Loads the vehicle, shell and battle item templates that a title's options name, and checks that
 * they carry the components, named points and references the battle code uses. The fixture reads
 * the options of the title that GameData reports as current and copies templates out of that
 * title's bundle folder. Helpers check what a family of vehicles has in common, and the tests of
 * each title call those that fit it and add its own parts. Errors logged during a test fail it at
 * the end, even when every check has passed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animation.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Content.h"
#include "engine/assets/ProjectLayers.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/effects/CrashTransformVehicle.h"
#include "game/battle/effects/CrashableVehicleAircraft.h"
#include "game/battle/effects/CrashableVehicleSpaceship.h"
#include "game/battle/effects/ShieldEffect.h"
#include "game/battle/effects/VehicleEffectsControllerCDL.h"
#include "game/battle/vehicles/air/AircraftAnimationController.h"
#include "game/battle/vehicles/air/AircraftController.h"
#include "game/battle/vehicles/air/HelicopterAnimationController.h"
#include "game/battle/vehicles/air/HelicopterController.h"
#include "game/battle/vehicles/air/SoundControllerSpaceship.h"
#include "game/battle/vehicles/air/SpaceshipController.h"
#include "game/battle/vehicles/weapons/ATGWMissileSL.h"
#include "game/battle/vehicles/weapons/FlareRegular.h"
#include "game/battle/vehicles/weapons/FlareSL.h"
#include "game/battle/vehicles/weapons/GunShellInfo.h"
#include "game/battle/vehicles/weapons/Landmine.h"
#include "game/battle/vehicles/weapons/SACLOSMissile.h"
#include "game/battle/vehicles/weapons/Shell.h"
#include "game/battle/vehicles/weapons/ShellHL.h"
#include "game/battle/vehicles/weapons/WarmTrap_Unit.h"
#include "game/core/json/Json.h"
#include "game/data/GameData.h"
#include "game/data/JsonView.h"
#include "game/data/VehicleInfo.h"

namespace {

using Json = nlohmann::ordered_json;
using ShellType = GunShellInfo::ShellType;

std::filesystem::path ContentRoot() {
    return std::filesystem::path(engine::Content::Root());
}

// A file that can't be opened gives an empty string. The callers parse without exceptions, so this
// shows up as a value that is not an object.
std::string Read(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Without a speed entry the result is 0, and the check that the slowest flight lies below the
// fastest then fails, as the slowest must be above 0.
float BaseSpeed(const VehicleInfo& info) {
    for (const auto& [parameter, value] : info.baseParams)
        if (parameter == VehicleInfo::VehicleParameter::Speed)
            return value;
    return 0;
}

// Climbs the parents, starting with the part itself, so a root counts as under itself. A null part
// is under nothing.
bool Under(const engine::Transform* part, const engine::Transform* root) {
    for (; part != nullptr; part = part->parent())
        if (part == root)
            return true;
    return false;
}

// The title's vehicles, shells and battle items as its bundles hold them, each copied under an inactive
// parent so that nothing of them wakes; the names are the ones the client asks for.
class AirTemplates : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::GameObject* shelf = nullptr;
    // Owns the parsed templates until the test ends, because Copy returns only the instance.
    std::vector<std::unique_ptr<engine::Template>> sources;
    Json options;
    std::string folder;

    void SetUp() override {
        // Needed before any layer is looked up by name, as the collider checks do with "Player".
        ASSERT_TRUE(engine::ProjectLayers::Load());
        shelf = engine::GameObject::Create("Shelf");
        shelf->SetActive(false);
        const std::string title = engine::EnumName(GameData::CurrentGame());
        // The last argument turns exceptions off: malformed text gives a discarded value, which
        // the next check catches.
        options = Json::parse(Read(ContentRoot() / "server" / "titles" / (title + ".json")), nullptr, false);
        ASSERT_TRUE(options.is_object()) << title;
        folder = engine::EnumName(GameData::CurInterface());
        // The bundle folders are in lower case. The cast to unsigned char matters because tolower
        // is undefined for negative values.
        for (char& c : folder)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // Counts what was logged since the fixture was built, so a template that loads with an error
    // fails the test even if nobody looked at the broken part.
    void TearDown() override { EXPECT_EQ(log.Errors(), 0) << log.Text(); }

    std::filesystem::path Bundle(const std::string& bundle) const {
        return ContentRoot() / "bundles" / "Android" / folder / bundle;
    }
    // Returns null when no template could be made, so callers check the result. The existence
    // check is an EXPECT because a fatal assertion can't be used in a function that returns a
    // value; it names the file in the failure.
    engine::GameObject* Copy(const std::string& bundle, const std::string& name) {
        const std::filesystem::path file = Bundle(bundle) / (name + ".json");
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
        sources.push_back(engine::Template::Parse(name, Read(file)));
        engine::Template* source = sources.back().get();
        return source ? engine::Instantiate(source, shelf->transform()) : nullptr;
    }
    std::vector<VehicleInfo> Vehicles() const {
        std::vector<VehicleInfo> vehicles;
        for (const Json& tank : options["TanksData"]["tanks"]) {
            // The options are held in the test's own JSON type, while VehicleInfo reads through a
            // view of the game's, so each entry goes through text from one to the other.
            const core::JsonNode node = core::JsonNode::parse(tank.dump());
            vehicles.emplace_back(JsonView(node));
        }
        return vehicles;
    }
    // The bot's template is written for its controller; it loads once that is built.
    bool BotControllerBuilt(const std::string& name, const char* controller) const {
        // Reads the document instead of making a copy, so the controller's type can be looked up
        // in the registry before anything is instantiated.
        const Json bot = Json::parse(Read(Bundle("vehicles") / (name + ".json")), nullptr, false);
        EXPECT_TRUE(bot.is_object()) << name;
        // The controller is expected as the first component in the document. A wrong name fails
        // the test, while a controller that isn't registered only gives false, and the caller then
        // leaves out the bot.
        EXPECT_EQ(bot["components"][0].value("type", ""), controller) << name;
        return engine::ComponentRegistry::Find(controller) != nullptr;
    }

    // A flying vehicle's common parts: its body, its colliders on the vehicle layer outside the hull that
    // shakes (or, for a vehicle aimed at through its hull's bounds, within the hull), the points the code
    // finds by name, a speed range and a gun.
    void ExpectFlyingVehicle(engine::GameObject* vehicle, FlightController* flight, const VehicleInfo& info,
                             bool throttled = true, bool collidersInHull = false) {
        const std::string name = vehicle->name();
        EXPECT_NE(vehicle->GetComponent<engine::rooms::NetworkView>(), nullptr) << name;
        auto* body = vehicle->GetComponent<engine::Rigidbody>();
        // A fatal assertion leaves only this helper; the caller goes on with its own checks.
        ASSERT_NE(body, nullptr) << name;
        EXPECT_FALSE(body->useGravity()) << name;
        ASSERT_NE(flight->shipTransform.get(), nullptr) << name;
        EXPECT_EQ(flight->shipTransform->gameObject()->name(), "Body") << name;
        const int layer = engine::LayerMask::NameToLayer("Player");
        // The argument includes inactive objects, which is needed here because everything hangs
        // under the inactive shelf.
        const std::vector<engine::Collider*> colliders =
            vehicle->GetComponentsInChildren<engine::Collider>(true);
        ASSERT_FALSE(colliders.empty()) << name;
        for (const engine::Collider* collider : colliders) {
            EXPECT_EQ(collider->gameObject()->layer(), layer)
                << name << " " << collider->gameObject()->name();
            // One comparison covers both designs: with collidersInHull false, a collider under the
            // hull fails, and with true, one outside it does.
            EXPECT_EQ(Under(collider->transform(), flight->shipTransform.get()), collidersInHull)
                << name << (collidersInHull ? ": the aim takes the bounds of the hull's colliders"
                                            : ": the aircraft shakes its hull, not its colliders");
        }
        EXPECT_NE(vehicle->transform()->Find("IndicatorPoint"), nullptr) << name;
        EXPECT_NE(flight->CannonEnd(), nullptr) << name;
        if (throttled) {
            EXPECT_GT(flight->minSpeed, 0) << name;
            // The base speed is divided by the ratio to bring it to the scale of minSpeed. With a
            // base speed of 200 and a ratio of 4, for example, minSpeed would have to lie above 0
            // and below 50.
            EXPECT_LT(flight->minSpeed, BaseSpeed(info) / flight->SpeedRatioLegacy())
                << name << ": the slowest flight below the fastest";
            EXPECT_EQ(flight->shootEffectPoints.size(), 2U) << name;
        }
        // Applies to the vehicles without a throttle too: they may have any number of points above
        // none, while the throttled ones need exactly two.
        EXPECT_FALSE(flight->shootEffectPoints.empty()) << name;
        for (const auto& point : flight->shootEffectPoints)
            EXPECT_NE(point.get(), nullptr) << name;
        EXPECT_NE(flight->shotPrefab.get(), nullptr) << name;
        EXPECT_NE(flight->explosionPrefab.get(), nullptr) << name;
        EXPECT_FALSE(flight->turnBackData.rotationSteps.empty()) << name;
    }

    // The shield a shield consumable raises: hidden under the aircraft's body kit until then, with its
    // title's shimmer; the kit's spawn finds the title's special objects, of which the aircraft have none.
    void ExpectShield(engine::GameObject* plane, const std::string& name, bool wwii) {
        // The body kit is looked for by its type name in the raw document, among the root's
        // components.
        const Json document = Json::parse(Read(Bundle("vehicles") / (name + ".json")), nullptr, false);
        ASSERT_TRUE(document.is_object()) << name;
        EXPECT_TRUE(std::any_of(document["components"].begin(), document["components"].end(),
                                [](const Json& c) { return c.value("type", "") == "BodykitController"; }))
            << name;
        // The name begins with the short name of the current interface, so a shield carrying
        // another title's prefix is not found.
        engine::Transform* shield =
            plane->transform()->Find(GameData::InterfaceShortName() + "_armor_shield");
        ASSERT_NE(shield, nullptr) << name;
        // Asks for the object's own flag: under the inactive shelf nothing is active in the
        // hierarchy, so only this flag tells whether the template hides the shield.
        EXPECT_FALSE(shield->gameObject()->activeSelf()) << name;
        // The cast gives both branches one type, since the two shield classes meet only in their
        // common base.
        ShieldEffect* shimmer =
            wwii ? static_cast<ShieldEffect*>(shield->gameObject()->GetComponent<ShieldEffectSL>())
                 : shield->gameObject()->GetComponent<ShieldEffectCDL>();
        ASSERT_NE(shimmer, nullptr) << name;
        EXPECT_NE(shimmer->startEffectPrefab.get(), nullptr) << name;
        EXPECT_NE(shimmer->endEffectPrefab.get(), nullptr) << name;
        EXPECT_TRUE(std::filesystem::exists(Bundle("specialobjects") / "SpecialObjectsSettings.json"));
    }

    // The flag selects between two sets of parts. With true, the plane must have shotPointSL and
    // the SL shield and must not have the CDL effects controller; with false, it is the other way
    // round.
    void ExpectAircraft(bool wwii) {
        for (const VehicleInfo& info : Vehicles()) {
            engine::GameObject* plane = Copy("vehicles", info.PrefabNameBattle());
            ASSERT_NE(plane, nullptr) << info.PrefabNameBattle();
            auto* aircraft = plane->GetComponent<AircraftController>();
            ASSERT_NE(aircraft, nullptr) << plane->name();
            ExpectFlyingVehicle(plane, aircraft, info);
            EXPECT_EQ(aircraft->rocketLaunchPoints.size(), 2U) << plane->name();
            // Compares with the component on the copy itself, so a reference that is empty or
            // points to another object fails.
            EXPECT_EQ(aircraft->animationController.get(),
                      plane->GetComponent<AircraftAnimationController>());
            // Comparing with the flag checks both directions: the point must be there for one set
            // and absent for the other.
            EXPECT_EQ(aircraft->shotPointSL.get() != nullptr, wwii) << plane->name();
            auto* wreck = plane->GetComponent<CrashableVehicleAircraft>();
            ASSERT_NE(wreck, nullptr) << plane->name();
            EXPECT_NE(wreck->animation.get(), nullptr);
            EXPECT_NE(wreck->explosionPrefab.get(), nullptr);
            EXPECT_NE(plane->GetComponentInChildren<CrashTransformVehicle>(true), nullptr)
                << plane->name() << ": without a wreck the crash never ends and the player never respawns";
            EXPECT_EQ(plane->GetComponent<VehicleEffectsControllerCDL>() != nullptr, !wwii) << plane->name();
            ExpectShield(plane, info.PrefabNameBattle(), wwii);
            // A bot is copied and checked only if its controller is registered, but its document
            // is checked in either case.
            if (BotControllerBuilt(info.PrefabNameBot(), "AircraftBotController")) {
                engine::GameObject* bot = Copy("vehicles", info.PrefabNameBot());
                EXPECT_NE(bot->GetComponent<AircraftController>(), nullptr);
                ExpectShield(bot, info.PrefabNameBot(), wwii);
            }
        }
    }

    template <class T>
    T* ShellOf(ShellType type) {
        // The name comes from the same table the game uses, so a shell renamed in only one of the
        // two places is noticed.
        const std::string name = GunShellInfo::GetShellInfoForType(type).shellPrefabName;
        T* shell = nullptr;
        // Both quality variants must exist and carry the component. The result is the "_max" copy;
        // a lack in "_min" still fails the test through the check inside the loop.
        for (const char* quality : {"_min", "_max"}) {
            engine::GameObject* copy = Copy("shells", name + quality);
            shell = copy ? copy->GetComponent<T>() : nullptr;
            EXPECT_NE(shell, nullptr) << name << quality;
        }
        return shell;
    }

    // A body's contacts are told to the scripts of the touching collider's object: the controller hears
    // the wreck land only through a collider beside it, and a wreck that never lands is never a kill.
    static void ExpectOwnCollider(const engine::GameObject* vehicle) {
        // Looks at the vehicle's own object only, so colliders on its children don't count.
        const auto* own = vehicle->GetComponent<engine::Collider>();
        ASSERT_NE(own, nullptr) << vehicle->name() << ": its crash would never end";
        // A trigger reports overlaps and no contacts, so the landing would go unheard.
        EXPECT_FALSE(own->isTrigger()) << vehicle->name();
    }

    // A helicopter's rotors, its flare and missile points and the point others aim at; its pooled gun
    // shell, missiles and flare.
    void ExpectHelicopters(bool gunship) {
        for (const VehicleInfo& info : Vehicles()) {
            engine::GameObject* vehicle = Copy("vehicles", info.PrefabNameBattle());
            ASSERT_NE(vehicle, nullptr) << info.PrefabNameBattle();
            auto* helicopter = vehicle->GetComponent<HelicopterController>();
            ASSERT_NE(helicopter, nullptr) << vehicle->name();
            // A helicopter has no throttle, so the speed range is not checked and one shot effect
            // point is enough.
            ExpectFlyingVehicle(vehicle, helicopter, info, false);
            ExpectOwnCollider(vehicle);
            HelicopterAnimationController* animation = helicopter->animationController.get();
            ASSERT_NE(animation, nullptr);
            EXPECT_EQ(animation->rotors.size(), 2U);
            EXPECT_NE(helicopter->flareLaunchPoint.get(), nullptr);
            EXPECT_NE(helicopter->targetPoint.get(), nullptr);
            EXPECT_EQ(helicopter->rocketLaunchPoints.size(), 2U);
            EXPECT_NE(helicopter->fireEffect.get(), nullptr);
            EXPECT_NE(helicopter->smokeEffect.get(), nullptr);
            if (BotControllerBuilt(info.PrefabNameBot(), "HelicopterBotController")) {
                engine::GameObject* bot = Copy("vehicles", info.PrefabNameBot());
                EXPECT_NE(bot->GetComponent<HelicopterController>(), nullptr);
                ExpectOwnCollider(bot);
            }
        }
        // Only the usual shell differs between the two titles; the missiles and the flare below
        // must be of the same classes in both.
        if (gunship) {
            EXPECT_NE(ShellOf<ShellHL>(ShellType::Usual), nullptr);
        } else {
            EXPECT_NE(ShellOf<Shell>(ShellType::Usual), nullptr);
        }
        EXPECT_NE(ShellOf<SACLOSMissileRQ>(ShellType::Missile_SACLOS), nullptr);
        EXPECT_NE(ShellOf<SACLOSMissileRQ>(ShellType::Missile_ATGW), nullptr);
        FlareRegular* flare = ShellOf<FlareRegular>(ShellType::Flare);
        ASSERT_NE(flare, nullptr);
        // Tested on the "_max" copy, the one ShellOf returns.
        EXPECT_NE(flare->GetComponent<engine::Collider>(), nullptr)
            << "the missiles' spheres meet the flare itself";
    }

    // Each consumable that spawns a battle item finds its template among the vehicles.
    std::vector<engine::GameObject*> ConsumableItems() {
        std::vector<engine::GameObject*> items;
        for (const Json& consumable : options["TanksData"]["consumables"])
            if (const std::string prefab = consumable.value("prefabName", ""); !prefab.empty())
                items.push_back(Copy("vehicles", prefab));
        return items;
    }
};

void ExpectFlare(engine::GameObject* item) {
    auto* flare = item->GetComponent<FlareSL>();
    ASSERT_NE(flare, nullptr);
    EXPECT_NE(item->GetComponent<engine::Collider>(), nullptr)
        << "the missiles' spheres meet the flare itself";
    ASSERT_NE(flare->WarmTrap.get(), nullptr);
    // The trap is instantiated under the item, and so under the inactive shelf, which keeps it
    // from waking as well.
    EXPECT_NE(engine::Instantiate(flare->WarmTrap.get(), item->transform())->GetComponent<WarmTrap_Unit>(),
              nullptr);
}

// These add nothing to the fixture. The suite's name tells which title has to be current when its
// tests run, since the options and the folder both come from GameData.
class AirTemplatesUnderCloudDuelist : public AirTemplates {};
class AirTemplatesUnderSkyLancer : public AirTemplates {};
class AirTemplatesUnderOrbitLynx : public AirTemplates {};
class AirTemplatesUnderRotorQuarrel : public AirTemplates {};
class AirTemplatesUnderHoverLance : public AirTemplates {};

TEST_F(AirTemplatesUnderCloudDuelist, EachJetFliesWithItsGunMissilesEffectsAndWreck) {
    ExpectAircraft(false);
}

TEST_F(AirTemplatesUnderCloudDuelist, TheGunAndMissileShellsArePooledAndTheFlaresThrowHeatTraps) {
    EXPECT_NE(ShellOf<Shell>(ShellType::Usual), nullptr);
    EXPECT_NE(ShellOf<SACLOSMissile>(ShellType::Missile_SACLOS), nullptr);
    const std::vector<engine::GameObject*> items = ConsumableItems();
    // Fatal, so that a wrong number of items stops the test before the loop.
    ASSERT_EQ(items.size(), 2U) << "the two flares";
    for (engine::GameObject* item : items)
        ExpectFlare(item);
}

TEST_F(AirTemplatesUnderSkyLancer, EachPlaneFliesWithItsPropellerGunMissilesAndWreck) {
    ExpectAircraft(true);
}

TEST_F(AirTemplatesUnderSkyLancer, TheMissilesFlaresAndTheSuperWeaponAreInTheBundles) {
    EXPECT_NE(ShellOf<Shell>(ShellType::Usual), nullptr);
    EXPECT_NE(ShellOf<SACLOSMissileSL>(ShellType::Missile_SACLOS), nullptr);
    int flares = 0;
    for (engine::GameObject* item : ConsumableItems()) {
        ASSERT_NE(item, nullptr);
        // The items come in the order of the options, so each is told apart by its component: what
        // is not a flare has to be the super weapon.
        if (item->GetComponent<FlareSL>() != nullptr) {
            ExpectFlare(item);
            ++flares;
        } else {
            // Instantiate appends "(Clone)" to the template's name. The rest must be the name the
            // shell table gives, although this item lies among the vehicles and not among the
            // shells.
            EXPECT_EQ(item->name(),
                      GunShellInfo::GetShellInfoForType(ShellType::Missile_ATGW).shellPrefabName + "(Clone)");
            EXPECT_NE(item->GetComponent<ATGWMissileSL>(), nullptr);
            EXPECT_NE(item->GetComponent<engine::rooms::NetworkView>(), nullptr);
        }
    }
    // Counted apart from the other items, so a flare that lost its component can't pass unnoticed.
    EXPECT_EQ(flares, 2);
}

TEST_F(AirTemplatesUnderOrbitLynx, EachShipFliesWithItsEnginesMinePointSoundsAndWreck) {
    for (const VehicleInfo& info : Vehicles()) {
        engine::GameObject* vehicle = Copy("vehicles", info.PrefabNameBattle());
        ASSERT_NE(vehicle, nullptr) << info.PrefabNameBattle();
        auto* ship = vehicle->GetComponent<SpaceshipController>();
        ASSERT_NE(ship, nullptr) << vehicle->name();
        // The ships have a throttle like the aircraft, but their colliders sit inside the hull, so
        // the last flag is turned round.
        ExpectFlyingVehicle(vehicle, ship, info, true, true);
        // Without a turret the aim sees nothing ahead, and every shot flies parallel to the nose.
        ASSERT_NE(ship->Turret(), nullptr) << vehicle->name();
        // The shot point has to move with the turret, so it must hang somewhere below it.
        EXPECT_TRUE(Under(ship->ShotPoint(), ship->Turret())) << vehicle->name();
        const engine::Transform* effects = ship->shipTransform->Find("Effects");
        ASSERT_NE(effects, nullptr);
        // The three groups are looked up by name directly from the effects node, so renaming or
        // moving one in the template fails here.
        for (const char* group : {"Engines", "Glows", "Trails"})
            EXPECT_NE(effects->Find(group), nullptr) << group;
        EXPECT_NE(ship->shipTransform->Find("Mine_point"), nullptr);
        EXPECT_NE(ship->spawnEffect.get(), nullptr);
        EXPECT_NE(ship->spawnLens.get(), nullptr);
        EXPECT_NE(ship->sparksEffectPrefab.get(), nullptr);
        EXPECT_FALSE(ship->frictionSounds.empty());
        EXPECT_NE(vehicle->GetComponent<SoundControllerSpaceship>(), nullptr);
        auto* wreck = vehicle->GetComponent<CrashableVehicleSpaceship>();
        ASSERT_NE(wreck, nullptr);
        EXPECT_NE(wreck->animation.get(), nullptr);
        if (BotControllerBuilt(info.PrefabNameBot(), "SpaceshipBotController")) {
            EXPECT_NE(Copy("vehicles", info.PrefabNameBot())->GetComponent<SpaceshipController>(), nullptr);
        }
    }
}

TEST_F(AirTemplatesUnderOrbitLynx, TheGunShellCarriesTheTitlesPrefixAndTheMineIsAmongTheVehicles) {
    // Written out as a literal, so that a changed prefix fails here and is not simply followed by
    // both sides, as it would be in ShellOf.
    EXPECT_EQ(GunShellInfo::GetShellInfoForType(ShellType::Usual).shellPrefabName, "OL_Shell_1");
    EXPECT_NE(ShellOf<Shell>(ShellType::Usual), nullptr);
    const std::vector<engine::GameObject*> items = ConsumableItems();
    // The mine is the only consumable of this title that names a prefab.
    ASSERT_EQ(items.size(), 1U);
    ASSERT_NE(items[0], nullptr);
    EXPECT_NE(items[0]->GetComponent<Landmine>(), nullptr);
}

TEST_F(AirTemplatesUnderRotorQuarrel, EachHelicopterHoversWithItsRotorsMissilesFlaresAndShells) {
    ExpectHelicopters(false);
}

// Shares the helicopters' checks; the flag makes the usual shell a ShellHL instead of a Shell.
TEST_F(AirTemplatesUnderHoverLance, EachGunshipHoversWithItsRotorsAndFiresItsOwnShell) {
    ExpectHelicopters(true);
}

}  // namespace
