/*
 * Checks which meshes get a shield copy, at what scale, and when the end copies replace the start
 * ones. The fixture writes two effect templates as temporary content and builds a vehicle whose
 * part names cover the level and exclusion rules. The tests then add a shield of either kind below
 * that vehicle, play it and step the engine's time. What they compare is the parents of the copies
 * and whether their objects are switched on.
 */
#include "game/battle/effects/ShieldEffect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"

namespace {

// A vehicle at scale 2 whose meshes are named as templates name their parts and levels of detail, with its
// shield object below it; the start shimmer lasts 1 s a cycle, the end one 2 s.
class ShieldEffectTest : public ::testing::Test {
protected:
    // Declared before the engine, so the temporary content exists first and is removed last.
    engine::testing::TempContent content;
    engine::testing::TestEngine t{0.25};
    engine::GameObject* vehicle = nullptr;
    engine::GameObject* shield = nullptr;

    void SetUp() override {
        content.Write("resources/ShieldStart.json", Shimmer("ShieldStart", 1));
        content.Write("resources/ShieldEnd.json", Shimmer("ShieldEnd", 2));
        vehicle = engine::GameObject::Create("Vehicle");
        vehicle->transform()->SetLocalScale(engine::Vector3(2, 2, 2));
        // "Hull_LOD1" and "Tower12" fail on their trailing digits; the last four names exercise
        // the excluded words, with mixed case and with text around the word.
        for (const char* part : {"Hull", "Hull_LOD0", "Hull_LOD1", "Tower12", "Rotor", "main_PROPELLER",
                                 "Sticker_flag", "FlareBox"}) {
            auto* mesh =
                engine::GameObject::Create(part, vehicle->transform())->AddComponent<engine::MeshFilter>();
            mesh->SetMesh(std::string(part) + "_mesh");
        }
        shield = engine::GameObject::Create("Shield", vehicle->transform());
    }

    static std::string Shimmer(const std::string& name, int duration) {
        return R"({"name": ")" + name + R"(", "components": [
            {"type": "ParticleSystem", "fields": {"duration": )" +
               std::to_string(duration) + R"(}}, {"type": "ParticleSystemRenderer"}]})";
    }

    template <class Shield>
    Shield* Add() {
        auto* effect = shield->AddComponent<Shield>();
        // Set by hand, and before Play or InitEffects, because a missing template leaves its list
        // empty.
        effect->startEffectPrefab = engine::Resources::Load<engine::Template>("ShieldStart");
        effect->endEffectPrefab = engine::Resources::Load<engine::Template>("ShieldEnd");
        return effect;
    }

    static std::vector<std::string> CoveredParts(const ShieldEffect& effect) {
        std::vector<std::string> parts;
        // A copy's parent is the object of the mesh it covers, so the names come out in the order
        // in which the meshes were found.
        for (const auto& copy : effect.StartEffects())
            parts.push_back(copy->transform()->parent()->gameObject()->name());
        return parts;
    }
    // True for an empty list as well, so it says something only where copies are known to exist.
    static bool AllOn(const std::vector<engine::Ref<engine::ParticleSystem>>& copies, bool on) {
        for (const auto& copy : copies)
            if (copy->gameObject()->activeSelf() != on)
                return false;
        return true;
    }
};

TEST_F(ShieldEffectTest, EachKindCoversTheFirstLevelOfEveryPartItDoesNotLeaveOut) {
    auto* local = Add<ShieldEffectCDL>();
    local->Play();
    // "Rotor", "main_PROPELLER" and "Sticker_flag" are left out by word; "FlareBox" stays, as this
    // kind does not exclude flares.
    EXPECT_EQ(CoveredParts(*local), (std::vector<std::string>{"Hull", "Hull_LOD0", "FlareBox"}));
    const engine::ParticleSystem* copy = local->StartEffects().front().get();
    EXPECT_EQ(copy->GetComponent<engine::ParticleSystemRenderer>()->mesh(), "Hull_mesh");
    EXPECT_EQ(copy->transform()->localScale(), engine::Vector3(1, 1, 1));
    EXPECT_EQ(local->EndEffects().size(), 3u);

    // Added beside the first shield, whose copies carry no mesh filter and so are not taken for
    // parts of the vehicle.
    auto* everyone = Add<ShieldEffectSL>();
    everyone->Play();
    EXPECT_TRUE(everyone->StartEffects().empty()) << "its copies are made by InitEffects";
    everyone->InitEffects();
    EXPECT_EQ(CoveredParts(*everyone),
              (std::vector<std::string>{"Hull", "Hull_LOD0", "Rotor", "main_PROPELLER"}));
    // This kind takes over the root's scale of 2, where the other kept 1.
    EXPECT_EQ(everyone->StartEffects().front()->transform()->localScale(), engine::Vector3(2, 2, 2));
    everyone->InitEffects();
    EXPECT_EQ(everyone->StartEffects().size(), 4u) << "the copies are made once";
}

TEST_F(ShieldEffectTest, TheEndShimmerTakesOverSoThatItHasPlayedOutWhenTheShieldEnds) {
    auto* effect = Add<ShieldEffectCDL>();
    effect->Play();
    ASSERT_TRUE(AllOn(effect->StartEffects(), true));
    ASSERT_TRUE(AllOn(effect->EndEffects(), false));
    // The end effect lasts 2 s, so the switch is due 3 s from here: not yet at 2.75 s, but past at
    // 3.25 s.
    effect->SetEndEffectDelay(5);
    t.TickSeconds(2.75);
    EXPECT_TRUE(AllOn(effect->StartEffects(), true));
    t.TickSeconds(0.5);
    EXPECT_TRUE(AllOn(effect->StartEffects(), false));
    EXPECT_TRUE(AllOn(effect->EndEffects(), true));

    effect->SetActive(false);
    EXPECT_TRUE(AllOn(effect->EndEffects(), false));
    // Stands for a scheduled call that arrives late; the inactive flag makes it return before
    // switching anything on.
    effect->PlayEndEffect();
    EXPECT_TRUE(AllOn(effect->EndEffects(), false)) << "not after the shield went down";

    effect->SetActive(true);
    // 1 s less the 2 s effect is raised to a delay of 0, so a single tick is enough.
    effect->SetEndEffectDelay(1);
    t.Tick();
    EXPECT_TRUE(AllOn(effect->EndEffects(), true)) << "a shield shorter than the end shimmer ends at once";
}

TEST_F(ShieldEffectTest, AShieldWithoutEndShimmerSchedulesNothingAndGoesDownWhenDisabled) {
    auto* effect = Add<ShieldEffectSL>();
    // With no template the end list stays empty, and SetEndEffectDelay returns before scheduling
    // anything.
    effect->endEffectPrefab = nullptr;
    effect->InitEffects();
    effect->Play();
    effect->SetEndEffectDelay(1);
    t.TickSeconds(2);
    EXPECT_TRUE(effect->IsActive());
    // Past the 1 s given above the start copies are still on, since nothing was there to replace
    // them.
    EXPECT_TRUE(AllOn(effect->StartEffects(), true));
    // Disabling the component reaches OnDisable, which takes the shield down without a call to
    // SetActive from here.
    effect->SetEnabled(false);
    EXPECT_FALSE(effect->IsActive());
    EXPECT_TRUE(AllOn(effect->StartEffects(), false));
}

}  // namespace
