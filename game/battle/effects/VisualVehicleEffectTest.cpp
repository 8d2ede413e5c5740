/*
 * Checks the collection's rules with real templates loaded from temporary content: one visual per
 * parameter type, removal when a system has played out, and hiding that keeps disabled renderers
 * off. Each test adds visuals under one vehicle, lets time pass in ticks where destruction or
 * playback matters, and then looks at the map and at weak references to the visuals.
 */
#include "game/battle/effects/VisualVehicleEffect.h"

#include <gtest/gtest.h>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"

namespace {

using Parameter = VehicleEffect::ParameterType;

// Effect templates: a looping attack glow (its second renderer off on the template), a one-second attack
// flash that does not loop, and a looping rate-of-fire glow.
class VisualVehicleEffectTest : public ::testing::Test {
protected:
    engine::testing::TempContent content;
    engine::testing::TestEngine t{0.25};
    engine::GameObject* vehicle = nullptr;
    // Declared after the engine, so it is destroyed first, while the visuals its destructor visits
    // still exist.
    VisualVehicleEffectCollection collection;

    void SetUp() override {
        content.Write("resources/AttackGlow.json", Template("AttackGlow", true, 3));
        content.Write("resources/AttackFlash.json", Template("AttackFlash", false, 3));
        content.Write("resources/RofGlow.json", Template("RofGlow", true, 5));
        vehicle = engine::GameObject::Create("Vehicle");
    }

    // The parameter number must equal the enum value of the type passed to Add, because the
    // collection compares the template's field with the effect's type. The position is off the
    // origin so that a test can see Init reset it.
    static std::string Template(const std::string& name, bool loop, int parameter) {
        return R"({"name": ")" + name + R"(", "position": [1, 2, 3], "components": [
            {"type": "ParticleSystem", "fields": {"loop": )" +
               (loop ? "true" : "false") +
               R"(, "duration": 1, "startLifetime": 0.5}},
            {"type": "ParticleSystemRenderer"},
            {"type": "VisualVehicleEffect", "fields": {"parameterType": )" +
               std::to_string(parameter) + R"(}}],
            "children": [{"name": "Sparks", "components": [{"type": "ParticleSystemRenderer", "enabled": false}]}]})";
    }

    VisualVehicleEffect* Add(int id, Parameter type, const char* templateName) {
        // The collection reads only the id and the type; the other arguments just complete the
        // constructor.
        const VehicleEffect effect(id, type, VehicleEffect::ModifierType::Sum, 1, 10, 0,
                                   BonusItem::BonusType::Attack, IECellIcons::IEIcon::None, 0);
        return collection.AddEffect(effect, engine::Resources::Load<engine::Template>(templateName),
                                    vehicle->transform());
    }
};

TEST_F(VisualVehicleEffectTest, OneVisualStandsForEachParameterType) {
    VisualVehicleEffect* glow = Add(1, Parameter::Attack, "AttackGlow");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->Id(), 1);
    EXPECT_EQ(glow->transform()->localPosition(), engine::Vector3()) << "it sits at its parent's origin";
    ASSERT_NE(Add(2, Parameter::RoF, "RofGlow"), nullptr);
    // The reference turns false once its object is destroyed, which a raw pointer could not show.
    engine::Ref<VisualVehicleEffect> first(glow);

    // A new id with the type of visual 1: the match is by type, so 1 goes and the map holds 2 and
    // 3.
    ASSERT_NE(Add(3, Parameter::Attack, "AttackGlow"), nullptr);
    // Destruction takes effect by the end of a tick, while the map entry goes at once.
    t.Tick();
    EXPECT_FALSE(first) << "the older attack visual was destroyed";
    EXPECT_EQ(collection.Effects().size(), 2u);
    EXPECT_EQ(collection.Effects().count(3), 1u);

    collection.ClearEffects();
    EXPECT_TRUE(collection.Effects().empty());
}

TEST_F(VisualVehicleEffectTest, AVisualThatDoesNotLoopRemovesItselfWhenItHasPlayedOut) {
    engine::Ref<VisualVehicleEffect> flash(Add(1, Parameter::Attack, "AttackFlash"));
    engine::Ref<VisualVehicleEffect> glow(Add(2, Parameter::RoF, "RofGlow"));
    ASSERT_TRUE(flash && glow);
    EXPECT_FALSE(flash->IsLooping());
    // The flash emits for 1 s and its particles live 0.5 s, so 3 s leaves room for it to end,
    // report and be destroyed.
    t.TickSeconds(3);
    EXPECT_FALSE(flash);
    EXPECT_EQ(collection.Effects().count(1), 0u);
    EXPECT_TRUE(glow) << "a looping visual stays until removed";
    EXPECT_EQ(collection.Effects().count(2), 1u);
}

TEST_F(VisualVehicleEffectTest, HidingShowsAgainOnlyTheRenderersThatWereOn) {
    VisualVehicleEffect* glow = Add(1, Parameter::Attack, "AttackGlow");
    ASSERT_NE(glow, nullptr);
    auto* own = glow->GetComponent<engine::ParticleSystemRenderer>();
    // Disabled in the template, so Init did not record it and neither SetVisible call touches it.
    auto* sparks = glow->transform()->Find("Sparks")->GetComponent<engine::ParticleSystemRenderer>();
    collection.SetVisible(false);
    EXPECT_FALSE(own->enabled());
    collection.SetVisible(true);
    EXPECT_TRUE(own->enabled());
    EXPECT_FALSE(sparks->enabled());
}

}  // namespace
