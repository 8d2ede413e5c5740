/*
 * Parses the mine and shield prefabs of three titles from the Android bundles on disk and checks
 * that their components and references are in place. Each copy is made under an inactive parent
 * and no frame is run, so the checks see the state stored in the file and not what the components
 * would make of it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/assets/Content.h"
#include "engine/assets/ProjectLayers.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/scene/Document.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/vehicles/weapons/LandmineBQ.h"
#include "game/battle/vehicles/weapons/LandmineNR.h"
#include "game/battle/vehicles/weapons/ShieldCV.h"
#include "game/battle/vehicles/weapons/ShieldCollision.h"
#include "game/battle/vehicles/weapons/ShieldItemBQ.h"
#include "game/battle/vehicles/weapons/ShieldItemNR.h"

namespace {

std::filesystem::path Android() {
    return std::filesystem::path(engine::Content::Root()) / "bundles" / "Android";
}

// A file that cannot be opened gives an empty string and no error, so a wrong path shows only when
// the caller parses the text.
std::string Read(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The titles' mine and shield templates, copied under an inactive parent so that nothing of them wakes.
class TitleItemTemplatesContentTest : public ::testing::Test {
protected:
    // Declared first and so destroyed last: the log capture and the template are released while
    // the engine still exists.
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::GameObject* shelf = nullptr;
    // Holds the latest template only. The next Copy replaces it and destroys the one before.
    std::unique_ptr<engine::Template> source;

    void SetUp() override {
        ASSERT_TRUE(engine::ProjectLayers::Load());
        shelf = engine::GameObject::Create("Shelf");
        // Must be off before the first copy is made, or the copy's components would wake.
        shelf->SetActive(false);
    }
    // Uses EXPECT because gtest's ASSERT macros cannot stand in a function that returns a value.
    // It may therefore return null after a failure, and callers have to assert on the result.
    engine::GameObject* Copy(const std::string& bundle, const std::string& name) {
        source = engine::Template::Parse(name, Read(Android() / bundle / (name + ".json")));
        EXPECT_NE(source, nullptr) << bundle << "/" << name;
        // The parent is passed to Instantiate, not set afterwards, so the copy is inactive from
        // its first moment.
        engine::GameObject* copy = source ? engine::Instantiate(source.get(), shelf->transform()) : nullptr;
        EXPECT_TRUE(copy && copy->GetComponent<engine::rooms::NetworkView>()) << bundle << "/" << name;
        return copy;
    }
};

TEST_F(TitleItemTemplatesContentTest, EachTitlesBundleIsListedWithItsMineAndShield) {
    const auto manifest = nlohmann::json::parse(Read(Android() / "Android" / "AssetBundleManifest.json"));
    // A bundle has to pass two checks, as it can be listed in the manifest while its files are
    // absent, or the other way round.
    std::set<std::string> listed;
    for (const auto& bundle : manifest["bundles"])
        listed.insert(bundle["name"].get<std::string>());
    for (const char* bundle : {"novaridge/vehicles", "beastquarrels/vehicles", "cindervale/vehicles"}) {
        EXPECT_TRUE(listed.contains(bundle)) << bundle;
        for (const char* item : {"Landmine", "Shield"})
            EXPECT_TRUE(std::filesystem::exists(Android() / bundle / (std::string(item) + ".json")))
                << bundle << item;
    }
}

TEST_F(TitleItemTemplatesContentTest, TheNovaMineWaitsWithItsTriggerOffAndItsShieldSparkles) {
    engine::GameObject* mine = Copy("novaridge/vehicles", "Landmine");
    ASSERT_TRUE(mine);
    ASSERT_NE(mine->GetComponent<LandmineNR>(), nullptr);
    // The `true` includes inactive objects. Everything under the shelf is inactive, so a search
    // without it would find nothing.
    auto* trigger = mine->GetComponentInChildren<engine::SphereCollider>(true);
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger());
    EXPECT_FALSE(trigger->enabled()) << "switched on when the mine arms";
    EXPECT_NE(mine->GetComponent<LandmineNR>()->explosionEffect.get(), nullptr);

    engine::GameObject* shield = Copy("novaridge/vehicles", "Shield");
    ASSERT_TRUE(shield && shield->GetComponent<ShieldItemNR>());
    auto* sparkle = shield->GetComponentInChildren<ShieldCollision>(true);
    ASSERT_NE(sparkle, nullptr);
    EXPECT_NE(sparkle->rend.get(), nullptr);
    EXPECT_NE(sparkle->sparkles.get(), nullptr);
    // These are numbers from the prefab; zero would mean that the file does not set them or sets
    // them to nothing useful.
    EXPECT_GT(sparkle->speed, 0);
    EXPECT_GT(sparkle->shieldSize, 0);
}

TEST_F(TitleItemTemplatesContentTest, TheAnimalMineCarriesItsHiddenCircleAndItsShieldItsBubble) {
    engine::GameObject* mine = Copy("beastquarrels/vehicles", "Landmine");
    ASSERT_TRUE(mine);
    auto* landmine = mine->GetComponent<LandmineBQ>();
    ASSERT_NE(landmine, nullptr);
    ASSERT_NE(landmine->identifiCircle.get(), nullptr);
    // Asks for the object's own flag, since under the shelf every object is inactive in the
    // hierarchy whatever its own setting. Unlike the Nova mine, this one has its trigger on from
    // the start.
    EXPECT_FALSE(landmine->identifiCircle->gameObject()->activeSelf()) << "shown once its owner is known";
    EXPECT_TRUE(mine->GetComponentInChildren<engine::SphereCollider>(true)->enabled());

    engine::GameObject* shield = Copy("beastquarrels/vehicles", "Shield");
    ASSERT_TRUE(shield && shield->GetComponent<ShieldItemBQ>());
    EXPECT_NE(shield->GetComponent<ShieldItemBQ>()->childGO.get(), nullptr);
}

TEST_F(TitleItemTemplatesContentTest, TheCinderTitleLaysTheDefaultMineAndRaisesItsOwnShield) {
    engine::GameObject* mine = Copy("cindervale/vehicles", "Landmine");
    ASSERT_TRUE(mine);
    // The name is compared because a lookup by base class would also accept a mine class derived
    // from it.
    EXPECT_EQ(std::string(mine->GetComponent<Landmine>()->ClassName()), "Landmine");
    engine::GameObject* shield = Copy("cindervale/vehicles", "Shield");
    ASSERT_TRUE(shield);
    EXPECT_NE(shield->GetComponent<Consumables::BattleItems::ShieldCV>(), nullptr);
    // Loading both prefabs must log no error, such as one about a component that cannot be
    // resolved.
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

}  // namespace
