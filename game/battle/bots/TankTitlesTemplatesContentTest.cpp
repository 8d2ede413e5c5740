/*
 * Holds the tank templates of three titles to what the tank and bot code looks up on them. Both
 * tests walk the TITLES table, where a row carries what differs between titles: names, class
 * checks, whether shells are fired, and extra parts. The fixture loads the project layers, then
 * parses a template's JSON and copies it under an inactive parent. The first test takes the tank
 * ids from a title's catalogue and puts the player's and the bot's copy through the same contract.
 * The second covers the bot settings, the shells and the bundle manifest.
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
#include <vector>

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
#include "game/battle/bots/BotSettings.h"
#include "game/battle/bots/TankBotControllerCV.h"
#include "game/battle/bots/TankBotControllerJG.h"
#include "game/battle/bots/TankBotControllerNR.h"
#include "game/battle/effects/CrashableVehicleTank.h"
#include "game/battle/vehicles/ground/DustController.h"
#include "game/battle/vehicles/ground/SkidmarksPoint.h"
#include "game/battle/vehicles/ground/SuspensionController.h"
#include "game/battle/vehicles/ground/TankAnimationController.h"
#include "game/battle/vehicles/ground/TankControllerCV.h"
#include "game/battle/vehicles/ground/TankControllerJG.h"
#include "game/battle/vehicles/ground/TankControllerNR.h"
#include "game/battle/vehicles/ground/TransmissionController.h"
#include "game/battle/vehicles/ground/Wheel.h"
#include "game/battle/vehicles/weapons/Shell.h"
#include "game/core/text/StringFormat.h"
#include "game/effects/EffectMover.h"

namespace {

using templates_testing::Content;
using templates_testing::Read;

// A title whose tanks are the common tank under the title's own class.
struct TankTitle {
    // Picks the options patch, as in "server/titles/NovaRidge.json", so its capitals matter there.
    const char* name;
    // Serves both as the directory of the template files and as the first half of the bundle's
    // name in the manifest, as in "novaridge/vehicles".
    const char* folder;
    // The middle part of a template's name, as in "07_NR_bot".
    const char* shortName;
    // Plain function pointers, because the class behind each dynamic_cast has to be fixed at
    // compile time; captureless lambdas convert to them.
    bool (*isPlayersTank)(const TankController&);
    bool (*isBotsTank)(const TankController&);
    // Its guns fire pooled shells; the others hit at once and need none.
    bool shells;
    // What the title's own tank finds on its template besides the common tank's parts; none when nothing.
    void (*ownParts)(const engine::GameObject& copy, const TankController& tank);
};

// The cinder tank's respawn effect at its bottom centre, its miss sound, and its smart wheels' curves.
void ExpectCinderParts(const engine::GameObject& copy, const TankController& tank) {
    const auto* cinder = dynamic_cast<const TankControllerCV*>(&tank);
    // A fatal failure leaves only this helper, so the calling test still goes on to its next
    // template.
    ASSERT_NE(cinder, nullptr);
    EXPECT_NE(cinder->MiddleBottomPoint.get(), nullptr);
    ASSERT_NE(cinder->respawnEffect.get(), nullptr);
    EXPECT_NE(cinder->respawnEffect->GetComponent<EffectMover>(), nullptr) << "it follows the bottom point";
    EXPECT_NE(cinder->hitTerrainSound.get(), nullptr);
    const std::vector<SmartWheelCV*> wheels = copy.GetComponentsInChildren<SmartWheelCV>(true);
    // The counts must agree: a tank with six wheels of which five are smart fails here, before the
    // loop looks at the settings of those five.
    EXPECT_EQ(wheels.size(), copy.GetComponentsInChildren<Wheel>(true).size());
    for (const SmartWheelCV* wheel : wheels) {
        EXPECT_FALSE(wheel->mutationOverTimeWithoutGroun.keys.empty());
        // The accepted range is above 0 and up to 1 inclusive.
        EXPECT_GT(wheel->mutationLevel, 0) << "a level of 0 casts no ray";
        EXPECT_LE(wheel->mutationLevel, 1);
    }
}

const TankTitle TITLES[] = {
    {"NovaRidge", "novaridge", "NR",
     [](const TankController& tank) { return dynamic_cast<const TankControllerNR*>(&tank) != nullptr; },
     [](const TankController& tank) { return dynamic_cast<const TankBotControllerNR*>(&tank) != nullptr; },
     true, nullptr},
    {"JollyGrove", "jollygrove", "JG",
     [](const TankController& tank) { return dynamic_cast<const TankControllerJG*>(&tank) != nullptr; },
     [](const TankController& tank) { return dynamic_cast<const TankBotControllerJG*>(&tank) != nullptr; },
     false, nullptr},
    {"CinderVale", "cindervale", "CV",
     [](const TankController& tank) {
         // A cinder bot passes as a TankControllerCV too, which ExpectCinderParts relies on when
         // it gets the bot's copy. The player's check therefore has to rule the bot class out
         // itself.
         return dynamic_cast<const TankControllerCV*>(&tank) != nullptr &&
                dynamic_cast<const TankBotControllerCV*>(&tank) == nullptr;
     },
     [](const TankController& tank) { return dynamic_cast<const TankBotControllerCV*>(&tank) != nullptr; },
     false, &ExpectCinderParts},
};

// The titles' templates, copied under an inactive parent so that nothing of them wakes.
class TankTitlesTemplatesContentTest : public ::testing::Test {
protected:
    // Declared first and so destroyed last: the parsed templates in sources go while the engine
    // still stands.
    engine::testing::TestEngine t;
    engine::GameObject* shelf = nullptr;
    // Owns each parsed template until the test ends, so a copy never outlives its source within a
    // test. A failed parse leaves a null entry, which nothing reads again.
    std::vector<std::unique_ptr<engine::Template>> sources;

    // A fatal failure here keeps the test body from running, so no template is parsed without the
    // project's layers.
    void SetUp() override {
        ASSERT_TRUE(engine::ProjectLayers::Load());
        shelf = engine::GameObject::Create("Shelf");
        shelf->SetActive(false);
    }
    // For NovaRidge, "vehicles" and "07_NR_battle" the path ends in
    // "Android/novaridge/vehicles/07_NR_battle.json". A template that does not parse is reported
    // with its path and gives null, which the callers must check; ASSERT cannot be used here
    // because the function returns a value.
    engine::GameObject* Copy(const TankTitle& title, const std::string& bundle, const std::string& name) {
        const std::filesystem::path path =
            Content() / "bundles" / "Android" / title.folder / bundle / (name + ".json");
        sources.push_back(engine::Template::Parse(name, Read(path)));
        EXPECT_NE(sources.back(), nullptr) << path;
        return sources.back() ? engine::Instantiate(sources.back().get(), shelf->transform()) : nullptr;
    }
    // The tank ids of the title's catalogue, as its options patch lists them.
    static std::set<int> CatalogueIds(const TankTitle& title) {
        const auto patch = nlohmann::json::parse(
            Read(Content() / "server" / "titles" / (std::string(title.name) + ".json")));
        // A set, so an id listed twice is checked once and the ids come in ascending order.
        std::set<int> ids;
        for (const auto& tank : patch["TanksData"]["tanks"])
            ids.insert(tank["id"].get<int>());
        return ids;
    }
};

// Everything the tank's code, its parts, its aim and its bot find by name or by type on the template.
void ExpectTankContract(engine::GameObject& copy, TankController& tank) {
    EXPECT_NE(copy.GetComponent<engine::rooms::NetworkView>(), nullptr);
    EXPECT_NE(copy.GetComponent<engine::Rigidbody>(), nullptr);
    // These tanks stand while their hull touches the ground, and only the collider's own object hears it.
    EXPECT_NE(copy.GetComponent<engine::Collider>(), nullptr) << "the hull's collider on the tank itself";
    // Fatal, since the turret is dereferenced further down; the softer expectations let one run
    // list several missing parts.
    ASSERT_NE(tank.Turret(), nullptr);
    // The turret the tank reports must be the very object found under this path, not merely
    // another one of that name.
    EXPECT_EQ(tank.Turret(), copy.transform()->Find("Body/Turret"));
    EXPECT_NE(tank.ShotPoint(), nullptr);
    EXPECT_NE(tank.CannonEnd(), nullptr);
    EXPECT_NE(tank.IndicatorPoint(), nullptr);
    EXPECT_NE(tank.Bumper(), nullptr);
    EXPECT_NE(tank.Shadow(), nullptr);
    const engine::Transform* body = copy.transform()->Find("Body/Mesh_Body");
    // The null check in front turns a missing mesh object into a failed expectation instead of a
    // crash.
    EXPECT_TRUE(body && body->GetComponent<engine::MeshRenderer>()) << "the body mesh the bound points read";
    ASSERT_NE(tank.CritZones(), nullptr);
    // Only colliders tagged "CritZone" count. A zone object with three untagged colliders gives 0
    // and fails, although it has colliders.
    int critZones = 0;
    for (const engine::Collider* zone : tank.CritZones()->GetComponentsInChildren<engine::Collider>(true))
        critZones += zone->CompareTag("CritZone") ? 1 : 0;
    EXPECT_GT(critZones, 0);

    // The aim runs from ForCam through LookPoint, both turning with the turret, which turns at a pace a
    // battle can follow.
    for (engine::Transform* point : {tank.ForCam(), tank.LookPoint(), tank.CameraEndPoint()}) {
        // Fatal for the same reason as the turret: the next line follows the pointer.
        ASSERT_NE(point, nullptr);
        EXPECT_TRUE(point->IsChildOf(tank.Turret())) << point->gameObject()->name();
    }
    EXPECT_GT(tank.TurretRotationSpeedQualifier(), 0.1F);

    const std::vector<Wheel*> wheels = copy.GetComponentsInChildren<Wheel>(true);
    EXPECT_GE(wheels.size(), 4U);
    for (const Wheel* wheel : wheels)
        EXPECT_FALSE(wheel->GetComponentsInChildren<engine::MeshRenderer>(true).empty()) << "its radius";
    const engine::Transform* joints = copy.transform()->Find("Suspension/Joints");
    ASSERT_NE(joints, nullptr);
    // One joint for each wheel: six wheels with five joints fail. The cast keeps the comparison
    // between unsigned values.
    EXPECT_EQ(static_cast<std::size_t>(joints->childCount()), wheels.size());
    // Only the last character of the name is looked at: "Joint3" passes and "Joint_L" fails. The
    // cast to unsigned char is needed because isdigit is undefined for negative char values.
    for (int i = 0; i < joints->childCount(); ++i)
        EXPECT_TRUE(
            std::isdigit(static_cast<unsigned char>(joints->GetChild(i)->gameObject()->name().back())));
    EXPECT_GE(copy.GetComponentsInChildren<SkidmarksPoint>(true).size(), 2U);

    EXPECT_NE(copy.GetComponent<TransmissionController>(), nullptr);
    EXPECT_NE(copy.GetComponent<SuspensionController>(), nullptr);
    EXPECT_NE(copy.GetComponent<TankAnimationController>(), nullptr);
    EXPECT_NE(copy.GetComponent<engine::Animation>(), nullptr) << "what plays the tank's clips";
    EXPECT_NE(copy.GetComponent<DustController>(), nullptr);
    EXPECT_NE(copy.GetComponent<CrashableVehicleTank>(), nullptr);
    // The sounds are joined in one expectation, so its failure does not tell which of them is
    // missing.
    EXPECT_TRUE(tank.shotSound && tank.blowSound && tank.explosionSound);
    EXPECT_FALSE(tank.collisionSounds.empty());
    // An empty list has already failed above; the first half of the condition keeps front() from
    // being called on it.
    EXPECT_TRUE(tank.collisionSounds.empty() || tank.collisionSounds.front());
    EXPECT_TRUE(tank.shotPrefab && tank.explosionPrefab && tank.tankHitPrefab && tank.terrainHitPrefab);
    for (const engine::GameObject* effect : {tank.shotPrefab.get(), tank.tankHitPrefab.get(),
                                             tank.terrainHitPrefab.get(), tank.explosionPrefab.get()}) {
        // A missing prefab gives null here and ends the check at the assertion, before loop() is
        // asked.
        const auto* particles = effect ? effect->GetComponent<engine::ParticleSystem>() : nullptr;
        ASSERT_NE(particles, nullptr);
        EXPECT_FALSE(particles->loop()) << effect->name() << ": a copy that never ends never frees its place";
    }

    // An instant shot's hit counts only when the ray back from it meets something just behind the shot point:
    // the gun's own collider.
    const engine::Vector3 behindShot = tank.ShotPoint()->position() - tank.ShotPoint()->forward() * 0.05F;
    bool inGun = false;
    // One part of the turret is enough. The question goes to a collider's bounds, not to its exact
    // shape.
    for (const engine::Collider* part : tank.Turret()->GetComponentsInChildren<engine::Collider>(true))
        inGun = inGun || part->bounds().Contains(behindShot);
    EXPECT_TRUE(inGun);
}

TEST_F(TankTitlesTemplatesContentTest, EachTankOfACatalogueHasAPlayersAndABotsTemplateOfItsTitlesClass) {
    for (const TankTitle& title : TITLES) {
        SCOPED_TRACE(title.name);
        const std::set<int> ids = CatalogueIds(title);
        // Without this an empty catalogue would pass, as the loop below would have nothing to
        // check.
        ASSERT_FALSE(ids.empty());
        for (const int id : ids) {
            // D2 pads the id to two digits: 7 with "NR" gives "07_NR_battle", and 12 gives
            // "12_NR_battle".
            const std::string battle = core::Format("{0:D2}_{1}_battle", id, title.shortName);
            SCOPED_TRACE(battle);
            engine::GameObject* player = Copy(title, "vehicles", battle);
            // A fatal failure in the test body ends the whole test, so the ids and titles after it
            // go unchecked in that run.
            ASSERT_NE(player, nullptr);
            auto* tank = player->GetComponent<TankController>();
            ASSERT_NE(tank, nullptr);
            EXPECT_TRUE(title.isPlayersTank(*tank));
            EXPECT_FALSE(title.isBotsTank(*tank)) << "a player's tank";
            ExpectTankContract(*player, *tank);
            if (title.ownParts != nullptr)
                title.ownParts(*player, *tank);

            const std::string botName = core::Format("{0:D2}_{1}_bot", id, title.shortName);
            // The player's trace is still in scope, so a failure on the bot prints the title and
            // both template names.
            SCOPED_TRACE(botName);
            engine::GameObject* bot = Copy(title, "vehicles", botName);
            ASSERT_NE(bot, nullptr);
            auto* botTank = bot->GetComponent<TankController>();
            ASSERT_NE(botTank, nullptr);
            EXPECT_TRUE(title.isBotsTank(*botTank));
            ExpectTankContract(*bot, *botTank);
            // The bot's copy must carry the title's extra parts just as the player's does.
            if (title.ownParts != nullptr)
                title.ownParts(*bot, *botTank);
        }
    }
}

TEST_F(TankTitlesTemplatesContentTest, TheShellsTheBotTunablesAndTheBundlesAreThere) {
    const auto manifest = nlohmann::json::parse(
        Read(Content() / "bundles" / "Android" / "Android" / "AssetBundleManifest.json"));
    // Collected once before the loop, since the one manifest lists the bundles of every title
    // checked here.
    std::set<std::string> listed;
    for (const auto& bundle : manifest["bundles"])
        listed.insert(bundle["name"].get<std::string>());
    for (const TankTitle& title : TITLES) {
        SCOPED_TRACE(title.name);
        engine::GameObject* settings = Copy(title, "vehicles", "BotSettings");
        ASSERT_NE(settings, nullptr);
        EXPECT_NE(settings->GetComponent<BotSettings>(), nullptr);
        EXPECT_TRUE(listed.contains(std::string(title.folder) + "/vehicles"));
        // Checked both ways: a title that fires shells must list the bundle, and one that does not
        // must not list it.
        EXPECT_EQ(listed.contains(std::string(title.folder) + "/shells"), title.shells);
        if (!title.shells)
            continue;
        // Both qualities are separate templates, so for NovaRidge "Shell_1_min" and "Shell_1_max"
        // must each parse and carry a Shell.
        for (const char* quality : {"min", "max"}) {
            engine::GameObject* shell = Copy(title, "shells", std::string("Shell_1_") + quality);
            ASSERT_NE(shell, nullptr);
            EXPECT_NE(shell->GetComponent<Shell>(), nullptr);
        }
    }
}

}  // namespace
