/*
 * Drives the ship's sound controller with hand-made collisions and battle events and checks the
 * loops and the number of clips played. The fixture builds the ship from its prefab and sends the
 * join event, so each test starts with both loops created. Collision handlers are called directly,
 * with no physics involved, and time moves only through the ticks between the calls.
 */
#include "game/battle/vehicles/air/SoundControllerSpaceship.h"

#include <gtest/gtest.h>

#include "engine/assets/ProjectLayers.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/LayerMask.h"
#include "engine/physics/Collision.h"
#include "game/battle/VehicleSoundTesting.h"
#include "game/battle/vehicles/air/SpaceshipController.h"
#include "game/data/Layer.h"

namespace {

constexpr char SHIP[] = "OrbitLynx/Vehicles/Spaceship_01";

// The space-ship title's own ship, joined, and the wall and the enemy it scrapes.
class SoundControllerSpaceshipTest : public vehicle_sound_testing::TitleVehicles {
protected:
    void SetUp() override {
        TitleVehicles::SetUp();
        // Layers are loaded before NameToLayer below has to turn the enemy layer's name into a
        // number.
        ASSERT_TRUE(engine::ProjectLayers::Load());
        ship = Make<SpaceshipController>(SHIP, true);
        ASSERT_NE(ship, nullptr);
        ship->ResetMasks(true);
        sound = ship->GetComponent<SoundControllerSpaceship>();
        // The join creates the loops only if this id is the ship's player id, so the assertion
        // after it also proves that the two match.
        Send<EventId::TankJoinedBattle>(1);
        ASSERT_NE(sound->EngineAudio(), nullptr);
        enemy->SetLayer(engine::LayerMask::NameToLayer(Halvo::Constants::Layer::ENEMY));
    }
    // Fills in only what the controller reads: the object, for its layer, and the size of the
    // relative velocity.
    engine::Collision Touch(engine::GameObject* other, float speed) const {
        engine::Collision collision;
        collision.gameObject = other;
        collision.relativeVelocity = {speed, 0, 0};
        return collision;
    }
    // A contact with the object at the speed, held for the seconds.
    void Scrape(engine::GameObject* other, float speed, double seconds) {
        sound->OnCollisionEnter(Touch(other, speed));
        // The ticks advance the clock between enter and exit, and that difference decides whether
        // the exit is heard.
        t.TickSeconds(seconds);
        sound->OnCollisionExit(Touch(other, speed));
    }
    int Contacts(const char* clip) const { return Plays(std::string("OrbitLynx/Sounds/") + clip); }

    SpaceshipController* ship = nullptr;
    SoundControllerSpaceship* sound = nullptr;
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    engine::GameObject* enemy = engine::GameObject::Create("Enemy");
};

TEST_F(SoundControllerSpaceshipTest, TheEngineRunsFromTheJoinAndFollowsTheThrottle) {
    EXPECT_TRUE(sound->EngineAudio()->IsPlaying());
    ASSERT_NE(sound->FrictionAudio(), nullptr);
    EXPECT_FALSE(sound->FrictionAudio()->IsPlaying());
    ship->SetMaxSpeedPure(100);
    struct Case {
        float speed, pitch, level;
    };
    // Half the maximum speed gives the middle of both ranges: pitch (0.8 + 1.3) / 2 = 1.05 and
    // volume (0.4 + 1) / 2 = 0.7. Three times the maximum is clamped to the top of each.
    for (const Case& c : {Case{0, 0.8F, 0.4F}, Case{ship->MaxSpeed() / 2, 1.05F, 0.7F},
                          Case{ship->MaxSpeed() * 3, 1.3F, 1}}) {
        ship->currentSpeed = c.speed;
        t.Tick();
        EXPECT_NEAR(sound->EngineAudio()->Pitch(), c.pitch, 1e-4F) << "speed " << c.speed;
        EXPECT_NEAR(sound->EngineAudio()->Volume(), c.level, 1e-4F) << "speed " << c.speed;
    }
}

TEST_F(SoundControllerSpaceshipTest, AShortScrapeSoundsItsStartAndALongOneItsEndToo) {
    Scrape(wall, 10, 0.3);
    // The clip is drawn from a set, so the test adds up the plays of both candidates instead of
    // expecting a particular one.
    EXPECT_EQ(Contacts("CollisionEnter1") + Contacts("CollisionEnter2"), 1);
    EXPECT_EQ(Contacts("Friction1") + Contacts("Friction2"), 1)
        << "the grinding runs while the contact lasts";
    EXPECT_FALSE(sound->FrictionAudio()->IsPlaying());
    // 0.3 s is below the 0.5 s that an exit sound needs; the 0.8 s scrape further down is above
    // it.
    EXPECT_EQ(Contacts("CollisionExit"), 0);
    t.TickSeconds(1);
    Scrape(wall, 10, 0.8);
    EXPECT_EQ(Contacts("CollisionExit"), 1);
}

TEST_F(SoundControllerSpaceshipTest, AGentleTouchIsIgnoredAndAVehicleSoundsAsAShip) {
    // Just under the sensitivity of 6, so neither the loop nor a one-shot may start. The later
    // touch at 6.5 is just over it.
    sound->OnCollisionEnter(Touch(wall, 5.9F));
    EXPECT_FALSE(sound->FrictionAudio()->IsPlaying());
    EXPECT_EQ(Contacts("CollisionEnter1") + Contacts("CollisionEnter2"), 0);
    sound->OnCollisionEnter(Touch(enemy, 6.5F));
    EXPECT_EQ(Contacts("ShipCollision"), 1);
    // The enemy's layer is in the ship's mask, so the ship sound replaces the default enter sound
    // rather than joining it.
    EXPECT_EQ(Contacts("CollisionEnter1") + Contacts("CollisionEnter2"), 0);
}

TEST_F(SoundControllerSpaceshipTest, LosingTheShipFadesItsSoundsAndTheKillStopsThemAtOnce) {
    // The flag and the event are separate: the flag keeps Update from writing the volume, and the
    // event starts the fade.
    ship->SetIsAvailable(false);
    Send<EventId::TankAvailabilityChanged>(1, 0);
    t.Tick();
    // One frame later the loop is still fading out; only after the longer wait below has it ended.
    EXPECT_TRUE(sound->EngineAudio()->IsStopping());
    t.TickSeconds(1.2);
    EXPECT_FALSE(sound->EngineAudio()->IsPlaying());
    ship->SetIsAvailable(true);
    // The respawn event is what brings the engine back, since setting the flag alone starts
    // nothing.
    Send<EventId::TankRespawned>(1);
    EXPECT_TRUE(sound->EngineAudio()->IsPlaying());
    Send<EventId::TankKilled>(1, 2, 0);
    // There is no tick after the kill, so the loop has to stop inside the handler itself, without
    // a fade.
    EXPECT_FALSE(sound->EngineAudio()->IsPlaying());
}

}  // namespace
