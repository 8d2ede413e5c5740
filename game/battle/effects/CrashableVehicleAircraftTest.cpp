/*
 * Drives aircraft wrecks through whole and interrupted falls and checks what is seen, heard and
 * reported. SetUp adds an effect pool, a sound dispatcher and a listener to the shared wreck
 * fixture, then spawns the own aircraft and another player's from one template. The tests kill by
 * player id, 1 for the own and 2 for the other, and time their ticks around the marks of a 2 s
 * clip; deathsDone shows whether the end of a death was reported, which is due for the own
 * aircraft only.
 */
#include "game/battle/effects/CrashableVehicleAircraft.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/audio/AudioRecord.h"
#include "engine/object/Renderer.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/AudioTesting.h"
#include "game/battle/effects/WreckTesting.h"
#include "game/core/tools/HookSwap.h"
#include "game/effects/EffectPoolDispatcher.h"

namespace {

using engine::Vector3;

// The title's aircraft template's wreck falls 40 units in 2 seconds: it explodes from 1.4 s, its death
// ends at 1.9 s.
class CrashableVehicleAircraftTest : public wreck_testing::TitleWrecks {
protected:
    void SetUp() override {
        TitleWrecks::SetUp();
        pool = engine::GameObject::Create("EffectPool")->AddComponent<EffectPoolDispatcher>();
        audio::testing::MakeDispatcher(audio::testing::TitleSounds());
        ear = engine::GameObject::Create("Ear");
        listener.emplace(AudioDispatcher::listener, [this] { return ear->transform(); });
        SpawnBoth<VehicleController>("SkyLancer/Vehicles/Aircraft_01");
    }
    static CrashableVehicleAircraft* Crashable(VehicleController* aircraft) {
        return TitleWrecks::Crashable<CrashableVehicleAircraft>(aircraft);
    }
    static engine::Transform* Wreck(VehicleController* aircraft) {
        return WreckOf<CrashableVehicleAircraft>(aircraft);
    }
    // Where the pool last showed the aircraft's explosion; none before it did.
    const engine::Transform* Explosion(VehicleController* aircraft) const {
        // There may be no pool for this prefab before the first explosion, or one with nothing in
        // it, so both cases count as none.
        const auto* explosions = pool->PoolOf(*Crashable(aircraft)->explosionPrefab);
        return explosions != nullptr && !explosions->Effects().empty()
                   ? explosions->Effects().front().transform()
                   : nullptr;
    }
    static int ExplosionSounds() { return Plays("DeepReign/Sounds/ShipExplosion"); }

    EffectPoolDispatcher* pool = nullptr;
    // Sounds are heard only near a listener.
    engine::GameObject* ear = nullptr;
    std::optional<core::HookSwap<decltype(AudioDispatcher::listener)>> listener;
};

TEST_F(CrashableVehicleAircraftTest, AKilledAircraftFallsExplodesOnceWithItsSoundAndTheOwnsDeathEndsAfter) {
    CrashableVehicleAircraft* crashable = Crashable(mine);
    engine::Transform* wreck = Wreck(mine);
    engine::Transform* smoke = crashable->damageEffect.get();
    const Vector3 smokeAt = smoke->localPosition();
    // The waits below are worked out from these 2 s, so a clip of another length stops the test
    // here instead of failing it obscurely later.
    ASSERT_NEAR(crashable->ClipDuration(), 2.0F, 1e-4F);

    Kill(1);
    EXPECT_TRUE(crashable->IsCrashStarted());
    EXPECT_EQ(wreck->parent(), nullptr);
    EXPECT_EQ(smoke->parent(), crashable->animatedBody.get()) << "the damage effect falls with the body";
    // At 1.2 s the fall is still short of the explosion at 0.7 * 2 = 1.4 s.
    t.TickSeconds(1.2);
    EXPECT_FALSE(crashable->IsExploded());
    EXPECT_EQ(Explosion(mine), nullptr);
    EXPECT_EQ(ExplosionSounds(), 0);
    // Now at 1.6 s: past the explosion, inside the sound's window, which closes at 1.7 s, and
    // before the end at 1.9 s.
    t.TickSeconds(0.4);
    EXPECT_TRUE(crashable->IsExploded());
    ASSERT_NE(Explosion(mine), nullptr);
    EXPECT_LT(Explosion(mine)->position().y, -20.0F) << "where the falling body is";
    EXPECT_EQ(ExplosionSounds(), 1);
    EXPECT_EQ(deathsDone, 0);
    // Now at 2.1 s, past the end, so the wreck has been put back and the death reported.
    t.TickSeconds(0.5);
    EXPECT_FALSE(crashable->IsCrashStarted());
    EXPECT_EQ(deathsDone, 1);
    EXPECT_EQ(ExplosionSounds(), 1) << "one explosion sound a fall";
    EXPECT_EQ(wreck->parent(), mine->transform());
    EXPECT_FALSE(wreck->gameObject()->activeSelf());
    EXPECT_EQ(smoke->parent(), mine->transform());
    EXPECT_EQ(smoke->localPosition(), smokeAt);
    // The wreck is hidden again by now, so inactive parts have to be asked for as well.
    for (engine::Renderer* renderer : wreck->GetComponentsInChildren<engine::Renderer>(true))
        EXPECT_FALSE(renderer->enabled());
}

TEST_F(CrashableVehicleAircraftTest, ASecondFallStartsFromTheTopAndExplodesAgainAndAnothersEndsNoDeath) {
    CrashableVehicleAircraft* crashable = Crashable(other);
    engine::Transform* body = crashable->animatedBody.get();
    const Vector3 top = body->localPosition();
    for (int fall = 1; fall <= 2; ++fall) {
        SCOPED_TRACE(fall);
        Kill(2);
        // In the second round this holds only because Crash resets the body, which the first fall
        // left far below.
        EXPECT_EQ(body->localPosition(), top);
        // Longer than the 1.9 s a fall lasts, so each round ends by itself and adds exactly one
        // sound.
        t.TickSeconds(2.5);
        EXPECT_FALSE(crashable->IsCrashStarted());
        EXPECT_EQ(ExplosionSounds(), fall);
    }
    EXPECT_EQ(deathsDone, 0);
    EXPECT_EQ(other->transform()->position(), Vector3(30, 0, 0)) << "only the owner follows its wreck";
}

TEST_F(CrashableVehicleAircraftTest, TheOwnAppearanceEndsAFallBeforeItExplodes) {
    Kill(2);
    t.TickSeconds(0.5);
    // The own player's appearance ends the other aircraft's fall too, here at 0.5 s, well before
    // the explosion at 1.4 s.
    MainAppeared();
    EXPECT_FALSE(Crashable(other)->IsCrashStarted());
    // Brings the total to 2.5 s, beyond both the explosion and the end of an uninterrupted fall,
    // to show that the stopped one doesn't carry on.
    t.TickSeconds(2);
    EXPECT_FALSE(Crashable(other)->IsExploded());
    EXPECT_EQ(ExplosionSounds(), 0);
    EXPECT_EQ(deathsDone, 0);
}

}  // namespace
