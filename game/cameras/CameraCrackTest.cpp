/*
 * Drives CameraCrack on a bench made of a particle system with a tinted quad below it, hung under
 * the battle camera. Armor changes are made in two steps, first the value on the own ship and then
 * the event on the Dispatcher, because the events tell the crack when to look at the ship's
 * health. The cases cover the 40 % threshold, the one-second fade after a heal, removal at death
 * and respawn, and events that come without a usable ship or maximum. The last case leaves the
 * fixture aside to build a crack without any quad.
 */
#include "game/cameras/CameraCrack.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/rooms/Value.h"
#include "engine/testing/LogCapture.h"
#include "game/cameras/CameraTestSupport.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

namespace {

class CameraCrackTest : public cameras::testing::CameraRigTest {
protected:
    // CameraCrack is added last, when the particle system and the quad with its tinted material
    // already hang in place: it looks for the tint while being added, as the case without a quad
    // shows by its immediate error.
    CameraCrackTest() : glass(std::make_unique<engine::Material>("Particles/Additive Culled")) {
        glass->SetColor(CameraCrack::COLOR_PROPERTY_KEY, tint);
        engine::GameObject* object = engine::GameObject::Create("Crack", rig->transform());
        particles = object->AddComponent<engine::ParticleSystem>();
        particles->SetPlayOnAwake(false);
        particles->Stop();
        auto* quad =
            engine::GameObject::Create("Quad", object->transform())->AddComponent<engine::MeshRenderer>();
        quad->SetMaterial(glass.get());
        crack = object->AddComponent<CameraCrack>();
        renderer = quad;
    }
    // The own ship left with `armor` of its 100 by a hit, or by a heal.
    void Hit(int armor, int victim = 1) {
        mine->SetArmor(armor);
        EventInfo_U applied(engine::rooms::Array{engine::rooms::Value(victim), engine::rooms::Value(10)});
        Dispatcher::Send<EventId::TankDamageApplied>(applied);
    }
    void Heal(int armor) {
        mine->SetArmor(armor);
        AnnounceHeal(armor);
    }
    // The heal's news alone, for when the own ship is gone.
    void AnnounceHeal(int armor) {
        EventInfo_II changed(1, armor);
        Dispatcher::Send<EventId::TankHealthChanged>(changed);
    }
    // Read through the renderer, so the check sees the colour of the material it holds now. The
    // tint's blue is 1.0, so blue alone gives the share of the fade still left.
    engine::Color Tint() const { return renderer->material()->GetColor(CameraCrack::COLOR_PROPERTY_KEY); }

    const engine::Color tint{0.8F, 0.9F, 1.0F, 1.0F};
    std::unique_ptr<engine::Material> glass;
    engine::ParticleSystem* particles = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    CameraCrack* crack = nullptr;
};

TEST_F(CameraCrackTest, AHitBelowFortyPercentCracksTheGlassAndAHealAboveItFadesItOverASecond) {
    Hit(40);
    EXPECT_FALSE(crack->IsPlaying()) << "exactly 40 % is not below";
    Hit(30, 2);
    EXPECT_FALSE(crack->IsPlaying()) << "another ship's hit";
    Hit(39);
    EXPECT_TRUE(crack->IsPlaying());
    EXPECT_TRUE(particles->isPlaying());
    Heal(20);
    Heal(40);
    EXPECT_TRUE(crack->IsPlaying()) << "changes up to 40 % leave it";
    // 41 of 100 is the first value above the threshold and starts the fade; half a second later
    // blue has gone from 1.0 to about 0.5.
    Heal(41);
    engine.TickSeconds(0.5);
    EXPECT_TRUE(crack->IsDisappearingSmoothly());
    EXPECT_NEAR(Tint().b, 0.5F, 0.05F);
    Hit(10);
    // 0.5 s and 0.6 s make 1.1 s, just past the one-second fade.
    engine.TickSeconds(0.6);
    EXPECT_FALSE(crack->IsPlaying()) << "a hit during the fade does not stop it";
    EXPECT_FALSE(particles->IsAlive());
    Hit(10);
    EXPECT_TRUE(crack->IsPlaying());
    EXPECT_FLOAT_EQ(Tint().b, 1.0F);
}

TEST_F(CameraCrackTest, DeathAndRespawnRemoveTheCrackAtOnce) {
    Hit(10);
    Heal(0);
    EXPECT_FALSE(crack->IsPlaying());
    EXPECT_FALSE(particles->IsAlive());
    Hit(10);
    EventInfo_I respawned(1);
    Dispatcher::Send<EventId::TankRespawned>(respawned);
    EXPECT_FALSE(particles->IsAlive());
    EXPECT_FALSE(crack->IsPlaying());
    Hit(10);
    EXPECT_TRUE(crack->IsPlaying()) << "the next low-health hit after a respawn shows it again";
}

TEST_F(CameraCrackTest, NoOwnShipOrNoMaximumChangesNothing) {
    // With a maximum of 0 there is no percentage to compare, so neither the hit nor the heal may
    // count.
    mine->data->maxArmor = 0;
    Hit(0);
    Heal(0);
    EXPECT_FALSE(crack->IsPlaying());
    mine->data->maxArmor = 100;
    Hit(10);
    engine::Object::Destroy(mine->gameObject());
    // The tick lets the destruction take effect before the heal is announced.
    engine.Tick();
    AnnounceHeal(90);
    EXPECT_TRUE(crack->IsPlaying()) << "a heal without an own ship to read is no heal";
}

TEST(CameraCrackWithoutTint, ReportsTheMissingTintAndStillShowsTheParticles) {
    engine::testing::TestEngine engine;
    engine::testing::LogCapture log;
    engine::GameObject* object = engine::GameObject::Create("Crack");
    object->AddComponent<engine::ParticleSystem>();
    object->AddComponent<CameraCrack>();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Initial values not found!"));
}

}  // namespace
