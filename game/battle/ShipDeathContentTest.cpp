/*
 * Checks the shipped ship and shell templates for the effects and sounds that their shots, hits
 * and deaths need. Each test reads template files from the content folder, copies them under an
 * inactive shelf object and inspects the copies' components without running a battle. The first
 * test takes its ships from the server's catalogue, the second walks the bundle folders and sorts
 * each template by the components it carries. Both require particle systems that don't loop.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Content.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Document.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/vehicles/ship/ShipController.h"
#include "game/battle/vehicles/weapons/Drone.h"
#include "game/battle/vehicles/weapons/Shell.h"
#include "game/core/text/StringFormat.h"
#include "game/data/PrefabsCollectionData.h"
#include "game/effects/EffectMover.h"

namespace {

using Json = nlohmann::ordered_json;

// A file that can't be opened gives an empty string and no error, so the failure shows only in
// what the parser makes of it.
std::string Read(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(ShipDeathContentTest, EveryShipCarriesAnExplosionThatEndsAndClipsForItsExplosionAndRespawn) {
    engine::testing::TestEngine t;
    const std::filesystem::path root(engine::Content::Root());
    // The null is the parser's callback, and false turns its exceptions off, so malformed text
    // gives a discarded value instead of a throw.
    const Json options = Json::parse(Read(root / "server" / "options.json"), nullptr, false);
    engine::GameObject* shelf = engine::GameObject::Create("Shelf");
    // Copies placed under an inactive parent don't wake, so their scripts can't act on a battle
    // that isn't there.
    shelf->SetActive(false);
    std::vector<std::string> ships;
    for (const Json& ship : options["TanksData"]["tanks"])
        ships.push_back(core::Format("{0:D2}_DR_battle", ship["id"].get<int>()));
    // With no ships the loop below would pass without checking anything.
    ASSERT_FALSE(ships.empty());
    for (const std::string& name : ships) {
        SCOPED_TRACE(name);
        const std::unique_ptr<engine::Template> source = engine::Template::Parse(
            name, Read(root / "bundles" / "Android" / "deepreign" / "vehicles" / (name + ".json")));
        ASSERT_NE(source, nullptr);
        const auto* ship =
            engine::Instantiate(source.get(), shelf->transform())->GetComponent<ShipController>();
        ASSERT_NE(ship, nullptr);
        const engine::GameObject* explosion = ship->explosionPrefab.get();
        ASSERT_NE(explosion, nullptr);
        EXPECT_FALSE(explosion->activeSelf()) << "shown only as a pooled copy";
        // True takes in inactive objects too, which is needed because the explosion itself is
        // inactive.
        const auto particles = explosion->GetComponentsInChildren<engine::ParticleSystem>(true);
        ASSERT_FALSE(particles.empty());
        for (const engine::ParticleSystem* system : particles)
            EXPECT_FALSE(system->loop()) << "a copy comes free for the next explosion";
        ASSERT_NE(ship->explosionSound.get(), nullptr);
        ASSERT_NE(ship->respawnSound.get(), nullptr);
        // A clip that is present but empty would pass the null checks above.
        EXPECT_GT(ship->explosionSound->length(), 0);
        EXPECT_GT(ship->respawnSound->length(), 0);
    }
}

// Every effect of a collection ends by itself, so that its pooled copy comes free; the ones shown
// following a gun carry their mover.
void ExpectEffects(const PrefabsCollectionData* effects, engine::Transform* shelf,
                   std::initializer_list<std::pair<PrefabsCollectionEnum, bool>> kinds) {
    // An ASSERT returns from this helper alone, so after a failure the calling test still goes on
    // to its next template. It also requires the helper to return void.
    ASSERT_NE(effects, nullptr);
    for (const auto& [kind, follows] : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        const engine::Template* effect = effects->Item(kind);
        ASSERT_NE(effect, nullptr);
        const engine::GameObject* copy = engine::Instantiate(effect, shelf);
        // Compared both ways: a kind that follows the gun must have the mover, and one that stays
        // where it was shown must not.
        EXPECT_EQ(copy->GetComponent<EffectMover>() != nullptr, follows);
        const auto particles = copy->GetComponentsInChildren<engine::ParticleSystem>(true);
        ASSERT_FALSE(particles.empty());
        for (const engine::ParticleSystem* system : particles)
            EXPECT_FALSE(system->loop());
    }
}

TEST(ShipDeathContentTest, ShipsAndShellsShowTheirShotsHitsAndExplosionsFromEffectCollections) {
    engine::testing::TestEngine t;
    const std::filesystem::path root(engine::Content::Root());
    engine::GameObject* shelf = engine::GameObject::Create("Shelf");
    shelf->SetActive(false);
    const std::filesystem::path bundles = root / "bundles" / "Android" / "deepreign";
    int ships = 0;
    int shells = 0;
    // The folders are walked instead of the catalogue, so templates that no catalogue entry names
    // are covered as well. Every entry has to parse as a template.
    for (const auto& folder : {bundles / "vehicles", bundles / "shells"})
        for (const auto& file : std::filesystem::directory_iterator(folder)) {
            const std::string name = file.path().stem().string();
            SCOPED_TRACE(name);
            const std::unique_ptr<engine::Template> source = engine::Template::Parse(name, Read(file.path()));
            ASSERT_NE(source, nullptr);
            const engine::GameObject* copy = engine::Instantiate(source.get(), shelf->transform());
            const auto* parameters = copy->GetComponent<VehicleParameters>();
            // Drones are told apart first because they carry VehicleParameters too. Taken for a
            // ship, a drone would be asked for a ShotSmokeWave effect and would add to the ship
            // count.
            if (parameters != nullptr && copy->GetComponent<Drone::Drone>() != nullptr) {
                ExpectEffects(parameters->prefabsCD.get(), shelf->transform(),
                              {{PrefabsCollectionEnum::Shot, true},
                               {PrefabsCollectionEnum::Hit, false},
                               {PrefabsCollectionEnum::Explosion, false}});
            } else if (parameters != nullptr) {
                ++ships;
                ExpectEffects(parameters->prefabsCD.get(), shelf->transform(),
                              {{PrefabsCollectionEnum::Shot, true},
                               {PrefabsCollectionEnum::ShotSmokeWave, true},
                               {PrefabsCollectionEnum::Explosion, false}});
            } else if (const auto* shell = copy->GetComponent<Shell>()) {
                ++shells;
                ExpectEffects(shell->PrefabsCD(), shelf->transform(),
                              {{PrefabsCollectionEnum::Hit, false},
                               {PrefabsCollectionEnum::Explosion, false},
                               {PrefabsCollectionEnum::WaterExplosion, false}});
            }
        }
    // These minimums catch templates that match no branch and would otherwise go unnoticed. They
    // are lower bounds, so added ships or shells don't break the test.
    EXPECT_GE(ships, 7);
    EXPECT_GE(shells, 4);
}

}  // namespace
