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
#include "game/battle/ship/ShipController.h"
#include "game/core/text/StringFormat.h"

namespace {

using Json = nlohmann::ordered_json;

std::string Read(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(ShipDeathContentTest, EveryShipCarriesAnExplosionThatEndsAndClipsForItsExplosionAndRespawn) {
    engine::testing::TestEngine t;
    const std::filesystem::path root(engine::Content::Root());
    const Json options = Json::parse(Read(root / "server" / "options.json"), nullptr, false);
    engine::GameObject* shelf = engine::GameObject::Create("Shelf");
    shelf->SetActive(false);
    std::vector<std::string> ships;
    for (const Json& ship : options["TanksData"]["tanks"])
        ships.push_back(core::Format("{0:D2}_DR_battle", ship["id"].get<int>()));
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
        const auto particles = explosion->GetComponentsInChildren<engine::ParticleSystem>(true);
        ASSERT_FALSE(particles.empty());
        for (const engine::ParticleSystem* system : particles)
            EXPECT_FALSE(system->loop()) << "a copy comes free for the next explosion";
        ASSERT_NE(ship->explosionSound.get(), nullptr);
        ASSERT_NE(ship->respawnSound.get(), nullptr);
        EXPECT_GT(ship->explosionSound->length(), 0);
        EXPECT_GT(ship->respawnSound->length(), 0);
    }
}

}  // namespace
