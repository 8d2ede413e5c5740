/*
 * Fires and explodes a ship in a test engine and checks which pooled effects appear, where, and
 * whether they follow the gun. The fixture builds the pool, the tuning, the effect collection and
 * the ship, then empties the particle record, so a test counts only what it causes itself. The
 * checks read two sources: the record of play events tells how often an effect was shown, and a
 * search of the scene finds the copy that is playing now. A test that fires or explodes more than
 * once has to clear the record in between.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/BodyMain.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/vehicles/aiming/AimingController.h"
#include "game/battle/vehicles/ship/ShipController.h"
#include "game/core/tools/HookSwap.h"
#include "game/data/PrefabsCollectionData.h"
#include "game/data/VariablesCollectionData.h"
#include "game/effects/EffectMover.h"
#include "game/effects/EffectPoolDispatcher.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using P = PrefabsCollectionEnum;

// An aim that stays where the test puts it.
class FixedAim : public AimingController {
public:
    FixedAim(VehicleController& owner, Vector3 point) : AimingController(owner, {}) {
        // Set once here and left alone by the empty Aiming below, so the turret's target cannot
        // drift during a test.
        targetPosition = point;
    }
    void Aiming() override {}
};

// A short effect template as the ships' collection holds them; the ones that follow carry their mover.
std::unique_ptr<engine::Template> Effect(const std::string& name, bool follows) {
    // The fragment brings its own trailing comma, so both forms give a valid component list: the
    // mover and the particle system, or the particle system alone.
    const std::string mover = follows ? R"({"type": "EffectMover"}, )" : "";
    return std::make_unique<engine::Template>(
        name, R"({"name": ")" + name + R"(", "components": [)" + mover +
                  R"({"type": "ParticleSystem", "fields": {"loop": false, "duration": 0.1,
                      "startLifetime": 0.1, "playOnAwake": false}}]})");
}

// The player's ship at the origin facing +z, its gun on a turret: Turret/WeaponCannon/ShipCannonEnd, with
// an effect collection of a muzzle flash, a smoke wave and an explosion. A salvo is two shots 0.2 s apart.
class ShipEffectsTest : public ::testing::Test {
protected:
    // The templates and collections are filled before the parameters point to them, and the ship
    // comes last, on an object that already has its view, parameters and gun. Unrotated, the three
    // local offsets add up to a muzzle at (0, 7, 10.1).
    void SetUp() override {
        engine::GameObject::Create("EffectPool")->AddComponent<EffectPoolDispatcher>();
        // The shell count of 2 is what the tests' expected two flashes rest on.
        tuning->floatsArray = {{VariablesCollectionFloatEnum::WeaponTurretSpeedRotation, 9},
                               {VariablesCollectionFloatEnum::MaxAimingDistance, 1000},
                               {VariablesCollectionFloatEnum::CountShootShell, 2},
                               {VariablesCollectionFloatEnum::DelayShootShell, 275}};
        effects->defaultArray = {
            {P::Shot, shot.get()}, {P::ShotSmokeWave, wave.get()}, {P::Explosion, blast.get()}};
        engine::GameObject* object = engine::GameObject::Create("Ship");
        object->AddComponent<engine::rooms::NetworkView>()->SetViewID(1);
        parameters = object->AddComponent<VehicleParameters>();
        parameters->variablesCD = tuning.get();
        parameters->prefabsCD = effects.get();
        turret = engine::GameObject::Create("Turret", object->transform())->transform();
        turret->SetLocalPosition(Vector3(0, 6, 5));
        engine::Transform* cannon = engine::GameObject::Create("WeaponCannon", turret)->transform();
        cannon->SetLocalPosition(Vector3(0, 1, 1.5F));
        muzzle = engine::GameObject::Create("ShipCannonEnd", cannon)->transform();
        muzzle->SetLocalPosition(Vector3(0, 0, 3.6F));
        parameters->Set(InnerTransformEnum::WeaponTurret, turret);
        parameters->Set(InnerTransformEnum::ShipCannonEnd, muzzle);
        ship = object->AddComponent<ShipController>();
        ship->data = std::make_shared<TankData>();
        ship->data->playerId = 1;
        battle::testing::MakeMainVehicle(ship);
        ship->SetMaxSpeedPure(10 * ShipController::TB_SPEED_RATIO);
        ship->SetIsAvailable(true);
        // The aim lies straight ahead on +z, the way the ship already faces, so the turret has no
        // sideways turn to make.
        ship->SetAimingController(std::make_unique<FixedAim>(*ship, Vector3(0, 0, 500)));
        t.Tick();
        ship->RotationWeaponTurrets();
        // Drops whatever was played while the ship was being set up, so Plays starts from zero in
        // each test.
        engine::ParticleRecord::Clear();
    }

    // The showings of an effect so far: each hand-out plays its system once.
    static int Plays(const std::string& effect) {
        // Names are matched by their beginning, so a copy whose name carries a suffix still
        // counts. The effect names used here must therefore not begin with one another.
        int plays = 0;
        for (const engine::ParticleEvent& event : engine::ParticleRecord::Events())
            plays += event.kind == engine::ParticleEvent::Kind::Play && event.object.starts_with(effect);
        return plays;
    }
    // The pooled copy of an effect that plays now; null when none does.
    static engine::GameObject* Playing(const std::string& effect) {
        // The parent check leaves out particle systems that hang elsewhere, such as one under the
        // ship itself. With several copies playing, the first one found is returned.
        for (engine::ParticleSystem* system : engine::FindObjectsOfType<engine::ParticleSystem>())
            if (system->isPlaying() && system->gameObject()->name().starts_with(effect) &&
                system->transform()->parent() == EffectPoolDispatcher::GetEffectsParent())
                return system->gameObject();
        return nullptr;
    }

    // Declared first, so the engine exists before the other members are built and is destroyed
    // after them.
    engine::testing::TestEngine t{0.02F};
    engine::testing::LogCapture log;
    battle::testing::ShipHooksAnswerNone hooks;
    // The fixture owns the templates and the two collections. The collection and the ship's
    // parameters are only handed raw pointers to them.
    std::unique_ptr<engine::Template> shot = Effect("Flash", true), wave = Effect("SmokeWave", true),
                                      blast = Effect("Blast", false);
    std::unique_ptr<PrefabsCollectionData> effects = std::make_unique<PrefabsCollectionData>("DR_Ship");
    std::unique_ptr<VariablesCollectionData> tuning = std::make_unique<VariablesCollectionData>("Ship");
    VehicleParameters* parameters = nullptr;
    ShipController* ship = nullptr;
    engine::Transform* turret = nullptr;
    engine::Transform* muzzle = nullptr;
};

// Follows one salvo from its first flash to the closing wave, moving the ship in between to tell
// following in position from following in rotation.
TEST_F(ShipEffectsTest, EachShotFlashesAtTheMuzzleFollowingItAndTheSalvoEndsWithASmokeWaveAroundTheTurret) {
    ASSERT_TRUE(ship->IsReadyShoot());
    ship->DoPrimaryFireAsync();
    engine::GameObject* flash = Playing("Flash");
    ASSERT_NE(flash, nullptr) << "shot 0 flashes at once";
    EXPECT_LT(Vector3::Distance(flash->transform()->position(), muzzle->position()), 1e-4F);
    ASSERT_NE(flash->GetComponent<EffectMover>(), nullptr);
    EXPECT_EQ(flash->GetComponent<EffectMover>()->Target(), muzzle);
    EXPECT_FALSE(flash->GetComponent<EffectMover>()->NeedKeepRotationOfTarget());

    // Three metres forward and a turn of 30 degrees move the muzzle both ways. A flash that also
    // copied its target's rotation would read 30 below, not 0.
    ship->transform()->SetPositionAndRotation(Vector3(0, 0, 3), Quaternion::Euler(0, 30, 0));
    t.Tick();
    EXPECT_LT(Vector3::Distance(flash->transform()->position(), muzzle->position()), 1e-4F)
        << "the flash goes with the moving gun";
    EXPECT_NEAR(flash->transform()->eulerAngles().y, 0, 1e-3F) << "but keeps the rotation it was shown with";
    EXPECT_EQ(Plays("SmokeWave"), 0) << "the wave comes when the salvo is over";

    // Half a second outlasts the 0.2 s between the two shots, so the salvo is over when the counts
    // are taken.
    t.TickSeconds(0.5F);
    EXPECT_EQ(Plays("Flash"), 2) << "one flash a shot";
    ASSERT_EQ(Plays("SmokeWave"), 1);
    engine::GameObject* smoke = Playing("SmokeWave");
    ASSERT_NE(smoke, nullptr);
    EXPECT_LT(Vector3::Distance(smoke->transform()->position(), turret->position()), 1e-4F)
        << "around the mount, the effect point's grandparent";
    EXPECT_EQ(smoke->GetComponent<EffectMover>()->Target(), turret);
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "Effect")) << "the pool and the templates are ready";
}

// Runs the same salvo under three conditions. The zoomed sight hides both effects, while an unseen
// ship loses its two flashes but keeps its one wave.
TEST_F(ShipEffectsTest, TheZoomedSightShowsNeitherFlashNorWaveAndAnUnseenShipNoFlash) {
    struct Case {
        const char* name;
        bool zoomed;
        bool seen;
        int flashes;
        int waves;
    };
    bool zoomed = false;
    // The lambda reads the local flag by reference, so each case switches the zoom by assigning
    // it, without another swap.
    core::HookSwap<decltype(VehicleLinks::isCameraZoomed)> zoom{VehicleLinks::isCameraZoomed,
                                                                  [&] { return zoomed; }};
    for (Case c : {Case{"zoomed", true, true, 0, 0}, Case{"unseen", false, false, 0, 1},
                   Case{"seen", false, true, 2, 1}}) {
        SCOPED_TRACE(c.name);
        zoomed = c.zoomed;
        // With an empty list the ship counts as seen, while a hull that no camera has seen makes
        // it unseen. Hulls of an earlier case stay in the scene but no longer count.
        parameters->bodyMains.clear();
        if (!c.seen)
            parameters->bodyMains.emplace_back(
                engine::GameObject::Create("Hull", ship->transform())->AddComponent<BodyMain>());
        // The counts are per case, so the plays of the case before must go first.
        engine::ParticleRecord::Clear();
        ship->DoPrimaryFireAsync();
        t.TickSeconds(0.5F);
        EXPECT_EQ(Plays("Flash"), c.flashes);
        EXPECT_EQ(Plays("SmokeWave"), c.waves);
    }
}

TEST_F(ShipEffectsTest, ASeenShipExplodesWithItsCollectionsExplosionWhereItIs) {
    engine::GameObject* camera = engine::GameObject::Create("Camera");
    core::HookSwap<decltype(VehicleLinks::battleCamera)> battleCamera{VehicleLinks::battleCamera,
                                                                      [&] { return camera->transform(); }};
    // The template has a particle system of its own, so that if it were played, the record would
    // show it under its own name.
    engine::GameObject* template_ = engine::GameObject::Create("OldExplosion", ship->transform());
    template_->SetActive(false);
    template_->AddComponent<engine::ParticleSystem>();
    ship->explosionPrefab = template_;
    // A place and heading away from the defaults, so an explosion shown at the origin or unrotated
    // cannot pass.
    ship->transform()->SetPositionAndRotation(Vector3(40, 0, 10), Quaternion::Euler(0, 45, 0));

    ship->Explode();
    engine::GameObject* shown = Playing("Blast");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->transform()->position(), Vector3(40, 0, 10));
    EXPECT_NEAR(shown->transform()->eulerAngles().y, 45, 1e-3F) << "the ship's own rotation";
    EXPECT_EQ(shown->GetComponent<EffectMover>(), nullptr) << "it does not follow the sinking ship";
    EXPECT_EQ(Plays("OldExplosion"), 0) << "the collection's explosion stands for the template's";

    engine::ParticleRecord::Clear();
    // Makes the ship available again as SetUp did, so the second explosion differs from the first
    // only in the unseen hull.
    ship->SetIsAvailable(true);
    parameters->bodyMains = {engine::GameObject::Create("Hull", ship->transform())->AddComponent<BodyMain>()};
    ship->Explode();
    EXPECT_EQ(Plays("Blast"), 0) << "no one sees an unseen ship go";
}

}  // namespace
