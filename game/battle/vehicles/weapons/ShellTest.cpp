/*
 * Flies shells through an offline battle, frame by frame, and checks what each flight leaves
 * behind. Take gets a shell from the pool, Fire activates it with the enemy as its target, and
 * FliesOut ticks until it is inactive again. Results come back in two ways: through the lists
 * filled by the fixture's event handlers, and through static records such as the hit batches, the
 * pools and the audio and particle events. Those records are shared, so a test that fires several
 * shots clears what its next check would misread.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/ProjectLayers.h"
#include "engine/audio/AudioSource.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/AudioTesting.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/Shell.h"
#include "game/battle/vehicles/weapons/ShellHitDispatcher.h"
#include "game/battle/vehicles/weapons/ShellPoolManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/HookSwap.h"
#include "game/data/GameData.h"
#include "game/data/PrefabsCollectionData.h"
#include "game/effects/EffectPoolDispatcher.h"
#include "game/effects/QualityManager.h"
#include "game/effects/scenery/CrashTrigger.h"
#include "game/effects/scenery/Crashable.h"

namespace {

using Type = GunShellInfo::ShellType;
using engine::Vector3;

// An offline battle: the local player's ship (id 1) at the origin facing +z, an enemy ship (id 2) 100 m ahead
// with a 10 m box, the usual shells of the bundle "shells" and frames of 0.02 s.
class ShellTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::di::Container container;
    battle::testing::ShipHooksAnswerNone hooks;
    VehicleController* shooter = nullptr;
    VehicleController* enemy = nullptr;
    // Filled by the handlers that SetUp subscribes. The lists grow through a whole test, so a loop
    // that expects an exact count per pass has to clear them itself.
    std::vector<int> shots;
    std::vector<std::pair<int, int>> missed;
    std::vector<engine::rooms::Array> previews;
    std::vector<std::pair<int, int>> health;

    // The order matters: shells are taken from the bundles, so these must be loaded first, and the
    // controller must exist before Instance() is given the main vehicle. A failed ASSERT here also
    // keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(engine::ProjectLayers::Load());
        auto bundles = battle::testing::StartBundles(container);
        ASSERT_TRUE(t.TickUntil([&] { return bundles->IsDone(); }, 10));
        battle::testing::AddController();
        shooter = battle::testing::OfflineVehicle(1, true, Vector3(), "Player");
        BattleController::Instance()->SetMainVehicle(shooter);
        enemy = battle::testing::OfflineVehicle(2, false, Vector3(0, 0, 100), "Enemy");
        enemy->gameObject()->AddComponent<engine::BoxCollider>()->SetSize(Vector3(10, 10, 10));
        // A ratio other than 1 lets the tests tell the damage a shell reports from the health it
        // costs: 70 reported takes the enemy from 700 to 665.
        enemy->SetMaxArmor(1000);
        enemy->SetArmor(700);
        enemy->SetTakenDamageRatio(0.5F);
        Dispatcher::Subscribe<EventId::MyTankShots>(Dispatcher::Handler<EventId::MyTankShots>(
            [this](EventInfo_I& info) { shots.push_back(info.int1); }));
        Dispatcher::Subscribe<EventId::TankShotMissed>(Dispatcher::Handler<EventId::TankShotMissed>(
            [this](EventInfo_II& info) { missed.emplace_back(info.int1, info.int2); }));
        Dispatcher::Subscribe<EventId::TankTakesDamage>(Dispatcher::Handler<EventId::TankTakesDamage>(
            [this](EventInfo_U& info) { previews.push_back(info.objects); }));
        Dispatcher::Subscribe<EventId::TankHealthChanged>(Dispatcher::Handler<EventId::TankHealthChanged>(
            [this](EventInfo_II& info) { health.emplace_back(info.int1, info.int2); }));
        t.SetFrameSeconds(0.02);
    }
    // Runs before the members are destroyed, so the pools are emptied while the engine still
    // exists. The dispatcher is static and its handlers capture the fixture: left subscribed, they
    // would write into lists that are gone.
    void TearDown() override {
        Dispatcher::ResetForTests();
        ShellPoolManager::ClearAllPools();
    }

    // The pool answers through a callback that may come some frames later, so the engine is ticked
    // until it has, for at most 30 frames. The shell is not activated yet, so a test can still
    // change it before its flight.
    Shell* Take(Vector3 position = Vector3(), engine::Quaternion rotation = engine::Quaternion::identity()) {
        Shell* shell = nullptr;
        ShellPoolManager::GetShell("ShellPlain", position, rotation, [&](Shell* given) { shell = given; });
        EXPECT_TRUE(t.TickUntil([&] { return shell != nullptr; }, 30)) << log.Text();
        return shell;
    }

    // The enemy is the named target whoever the owner is. The shell has been activated when this
    // returns, but it has not flown a frame yet, so a test can still set its speed and range.
    Shell* Fire(VehicleController& owner, int damage, Vector3 position = Vector3()) {
        Shell* shell = Take(position);
        shell->Activate(owner, damage, BattleController::HitMask(), enemy->PlayerId(), Type::Usual);
        return shell;
    }

    // Frames until the shell is back in its pool; false when it still flies after `frames`.
    bool FliesOut(Shell* shell, int frames = 60) {
        // The default of 60 frames is 1.2 s of flight at the fixture's 0.02 s a frame.
        return t.TickUntil([&] { return !shell->gameObject()->activeSelf(); }, frames);
    }
};

// Follows one number through the ways it is reported. The batch and the preview carry the damage
// before the victim's own ratio; the health and its event have the ratio applied. With dealt at
// 71, 71 / 2 is 35 in whole numbers, which leaves the enemy 665.
TEST_F(ShellTest, TheShootersCopyReportsTheHitAndPredictsTheVictimsHealth) {
    Shell* shell = Fire(*shooter, 100);
    EXPECT_EQ(shots, std::vector<int>{0});
    ASSERT_TRUE(FliesOut(shell));

    const ShellHitDispatcher::ShellHitInfo* batched = ShellHitDispatcher::Batched(1, 2, Type::Usual);
    ASSERT_NE(batched, nullptr);
    // Attack 100 on a normal hit, after the random factor and the normal-damage ratio.
    const int dealt = batched->Damage;
    EXPECT_GE(dealt, 63);
    EXPECT_LE(dealt, 78);
    EXPECT_EQ(batched->Hits, 1);
    EXPECT_EQ(batched->Id, -1);
    // The enemy stands at z 100 and its box is 10 m deep, so the shell meets the near face at z
    // 95, which is -5 from the enemy's centre.
    EXPECT_NEAR(batched->LastHitPosition.z, -5, 0.1F) << "in the victim's frame";
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0][0].AsInt(), 2);
    EXPECT_EQ(previews[0][1].AsInt(), dealt);
    EXPECT_EQ(previews[0][2].AsInt(), 1);
    EXPECT_EQ(previews[0][3].AsInt(), 0);
    EXPECT_EQ(previews[0][4].AsInt(), 1);
    EXPECT_NEAR(BattleValues::ToVector3(previews[0][5])->z, 95, 0.1F) << "in the world";
    EXPECT_EQ(enemy->Armor(), 700 - dealt / 2) << "taken-damage ratio 0.5";
    EXPECT_EQ(health, (std::vector<std::pair<int, int>>{{2, 700 - dealt / 2}}));
    EXPECT_TRUE(missed.empty());
    EXPECT_EQ(ShellPoolManager::Pool("ShellPlain")->IdleCount(), 1u);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

// None of the three shots may leave a batch, a preview or lost health. They differ in the miss
// event: the other client's copy sends one, the other two send none.
TEST_F(ShellTest, FriendsLeftShootersAndOtherClientsCopiesReportNoDamage) {
    VehicleController* replicaOwner = battle::testing::OfflineVehicle(3, false, Vector3(), "Enemy");
    struct Case {
        const char* name;
        bool friends;
        bool shooterLeft;
        VehicleController* owner;
        bool reportsMiss;
    };
    for (const Case& c :
         {Case{"friend", true, false, shooter, false}, Case{"shooter left", false, true, shooter, false},
          Case{"another client's shot", false, false, replicaOwner, true}}) {
        SCOPED_TRACE(c.name);
        missed.clear();
        shooter->data->clanName = enemy->data->clanName = c.friends ? "Tide" : "";
        Shell* shell = Fire(*c.owner, 100);
        // The ship leaves the list only once its shell is in the air, so the shell flies on with a
        // shooter that the list no longer holds. The vehicle object itself lives on and is put
        // back after the flight for the next case.
        if (c.shooterLeft)
            BattleController::AllVehicles()->erase(1);
        ASSERT_TRUE(FliesOut(shell));
        EXPECT_EQ(ShellHitDispatcher::Batched(c.owner->PlayerId(), 2, Type::Usual), nullptr);
        EXPECT_TRUE(previews.empty());
        EXPECT_EQ(enemy->Armor(), 700);
        EXPECT_EQ(missed.size(), c.reportsMiss ? 1u : 0u);
        if (c.shooterLeft)
            BattleController::AllVehicles()->insert_or_assign(1, engine::Ref<VehicleController>(shooter));
    }
    EXPECT_EQ(shots.size(), 2u) << "only the local player's shots";
}

// The ratio is already in the shell's damage after activation, before it hits anything: 7 * 2.0 is
// 14, and 7 * 0.5 is 3.5, which is cut to 3.
TEST_F(ShellTest, ANewbiesShellCarriesTheGivenDamageRatioTruncated) {
    shooter->data->newbie = true;
    for (auto [ratio, carried] : {std::pair{2.0F, 14}, std::pair{0.5F, 3}}) {
        GameData::givenDamageRatio = ratio;
        Shell* shell = Fire(*shooter, 7);
        EXPECT_EQ(shell->Damage(), carried);
        ASSERT_TRUE(FliesOut(shell));
    }
}

// At speed 400 and 0.25 s a frame the shell stands at 100, 200 and 300 m after one, two and three
// frames. Reaching the limit of 200 does not end the flight in that frame: the shell moves once
// more, to 300, and is withdrawn in the fourth. Its distance then reads 0 again.
TEST_F(ShellTest, AShellAtItsRangeFliesOneMoreFrameAndIsWithdrawnSilently) {
    // Both steps clear the path: one takes the enemy off the vehicle list, the other switches off
    // the object with the box that the shell would meet.
    BattleController::AllVehicles()->erase(2);
    enemy->gameObject()->SetActive(false);
    t.SetFrameSeconds(0.25);
    Shell* shell = Fire(*shooter, 100);
    shell->speed = 400;  // 100 m a frame
    shell->maxDistance = 200;
    t.Tick(2);
    EXPECT_FLOAT_EQ(shell->FlightDistance(), 200);
    t.Tick();
    EXPECT_TRUE(shell->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(shell->transform()->position().z, 300);
    t.Tick();
    EXPECT_FALSE(shell->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(shell->FlightDistance(), 0);
    EXPECT_TRUE(missed.empty());
}

// The zone is on the crit layer, but the object it belongs to is on a layer the shot may not hit.
// The shell therefore has to judge a zone by its vehicle and not by the zone's own layer.
TEST_F(ShellTest, ACritZoneOfAVehicleTheShotMayNotHitIsFlownThrough) {
    auto* unavailable = engine::GameObject::Create("Unavailable");
    unavailable->SetLayer(engine::LayerMask::NameToLayer("ParallelWorld"));
    unavailable->transform()->SetPosition(Vector3(0, 0, 50));
    auto* zone = engine::GameObject::Create("Zone", unavailable->transform());
    zone->SetLayer(engine::LayerMask::NameToLayer("CritZone"));
    zone->AddComponent<engine::BoxCollider>()->SetSize(Vector3(4, 4, 4));
    Shell* shell = Fire(*shooter, 100);
    ASSERT_TRUE(FliesOut(shell));
    EXPECT_NE(ShellHitDispatcher::Batched(1, 2, Type::Usual), nullptr) << "the hit is the enemy behind it";
}

// Scenery between the ship and its target breaks under the shell, which flies on to the target: a buoy that
// goes, and a pier section whose body stays and takes its broken look.
TEST_F(ShellTest, AShellBreaksTheSceneryInItsWayAndFliesOn) {
    for (bool bodyStays : {false, true}) {
        SCOPED_TRACE(bodyStays);
        auto* scenery = engine::GameObject::Create(bodyStays ? "Pier_1" : "MarkerBuoy_2");
        scenery->transform()->SetPosition(Vector3(0, 0, 50));
        CrashableObjectBase* crashable = nullptr;
        if (bodyStays)
            crashable = scenery->AddComponent<CrashableMaterialReplace>();
        else
            crashable = scenery->AddComponent<CrashableObjectDisappear>();
        auto* body = engine::GameObject::Create("Body", scenery->transform());
        body->AddComponent<engine::BoxCollider>()->SetSize(Vector3(2, 4, 2));
        auto* zone = engine::GameObject::Create("Trigger", scenery->transform());
        auto* trigger = zone->AddComponent<CrashTriggerCollision>();
        trigger->crashableObjects = {engine::Ref<CrashableObjectBase>(crashable)};
        Shell* shell = Fire(*shooter, 100);
        ASSERT_TRUE(FliesOut(shell));
        EXPECT_TRUE(crashable->IsCrashed());
        EXPECT_EQ(scenery->activeSelf(), bodyStays);
        EXPECT_TRUE(log.Contains(std::string("[Scenery] ") + scenery->name() + " breaks (shot)"));
        EXPECT_NE(ShellHitDispatcher::Batched(1, 2, Type::Usual), nullptr)
            << "the hit is the enemy behind it";
        EXPECT_TRUE(missed.empty());
        // A frame passes after the destroy, so that the next pass does not fire into this pass's
        // scenery.
        engine::Object::Destroy(scenery);
        t.Tick();
    }
}

// The exploded flag is what keeps one hit from being shown twice: Explosion shows nothing for a
// shell that has it set. The test sets the flag by hand and calls Explosion directly, so neither
// shell has to fly.
TEST_F(ShellTest, AReportedHitIsShownOnceEvenWithAShellThatExplodedBefore) {
    Shell* shell = Take();
    shell->SetExploded(true);
    shell->Explosion(Vector3(1, 2, 3), false, nullptr);
    EXPECT_EQ(engine::GameObject::Find("DR_ShellExplosion(Clone)"), nullptr)
        << "an exploded shell shows nothing";

    shell = Take();
    shell->SetExploded(false);
    shell->Explosion(Vector3(1, 2, 3), true, enemy);
    engine::GameObject* shown = engine::GameObject::Find("DR_ShellHit(Clone)");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_EQ(shown->transform()->position(), Vector3(1, 2, 3));
    EXPECT_FALSE(shell->gameObject()->activeSelf());
    EXPECT_EQ(ShellPoolManager::Pool("ShellPlain")->IdleCount(), 1u);
}

// Activate puts the shell on the list and its withdrawal takes it off, so the tracking flag has to
// be set between Take and Activate. The owner id outlasts the flight, as the text at the end still
// names it.
TEST_F(ShellTest, ATrackedShellIsListedUnderItsOwnerWhileItFlies) {
    Shell* shell = Take();
    shell->trackingOwnersEnabled = true;
    EXPECT_EQ(Shell::SelectFirstShellOrDefault<Shell>(1), nullptr);
    shell->Activate(*shooter, 100, BattleController::HitMask(), -1, Type::Usual);
    EXPECT_EQ(Shell::SelectFirstShellOrDefault<Shell>(1), shell);
    EXPECT_EQ(Shell::SelectFirstShellOrDefault<Shell>(2), nullptr);
    ASSERT_TRUE(FliesOut(shell));
    EXPECT_EQ(Shell::SelectFirstShellOrDefault<Shell>(1), nullptr);
    EXPECT_EQ(shell->ToString(), "Shell { shellName = ShellPlain, shellType = Usual, ownerId = 1 }");
}

}  // namespace

namespace {

// Looks through everything recorded since the last Clear, so the record has to be cleared before
// the shot in question.
bool Sounded(const char* clip) {
    return std::ranges::any_of(engine::AudioRecord::Events(),
                               [clip](const engine::AudioEvent& event) { return event.clip == clip; });
}

TEST_F(ShellTest, AShellSoundsTheHitOfWhatItMetFromItsCollection) {
    audio::testing::MakeDispatcher(audio::testing::TitleSounds());
    engine::GameObject* ear = engine::GameObject::Create("Ear");
    core::HookSwap listener(AudioDispatcher::listener, [ear] { return ear->transform(); });
    engine::AudioRecord::Clear();
    ASSERT_TRUE(FliesOut(Fire(*shooter, 100)));
    EXPECT_TRUE(Sounded("ShellHitShip")) << "no Hit kind: the vehicle hit's own";

    BattleController::AllVehicles()->erase(2);
    enemy->gameObject()->SetActive(false);
    struct Case {
        const char* layer;
        const char* clip;
        const char* notClip;
    };
    for (Case c :
         {Case{"Water", "ShellHitWater", "ShellHitRock"}, Case{"Terrain", "ShellHitRock", "ShellHitWater"}}) {
        auto* surface = engine::GameObject::Create("Surface");
        surface->SetLayer(engine::LayerMask::NameToLayer(c.layer));
        surface->transform()->SetPosition(Vector3(0, 0, 50));
        surface->AddComponent<engine::BoxCollider>()->SetSize(Vector3(100, 10, 2));
        engine::AudioRecord::Clear();
        ASSERT_TRUE(FliesOut(Fire(*shooter, 100))) << c.layer;
        EXPECT_TRUE(Sounded(c.clip)) << c.layer;
        EXPECT_FALSE(Sounded(c.notClip)) << c.layer;
        engine::Object::Destroy(surface);
        t.Tick();
    }
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

// A shell whose last hit the test names.
class HitShell : public Shell {
public:
    // Sets only the collider of the hit record, from which PlayEffect tells water from other
    // ground. The vehicle cases pass null, as they need no surface.
    void HitOn(engine::Collider* collider) { hit.collider = collider; }
};

// Pins the order of choice. With a collection, a vehicle hit takes Hit, and a surface takes
// WaterExplosion if it is water and the collection has one, otherwise Explosion; ground without an
// Explosion falls back to the shell's own SceneryHit. With no collection the shell's own two
// effects are used, and water gets the same one as other scenery.
TEST_F(ShellTest, AHitShowsTheCollectionsEffectOfWhatItMetAndTheTemplatesOnesWithoutACollection) {
    auto effect = [](const std::string& name) {
        return std::make_unique<engine::Template>(
            name, R"({"name": ")" + name + R"(", "components": [{"type": "ParticleSystem",
                "fields": {"loop": false, "duration": 0.1, "startLifetime": 0.1}}]})");
    };
    // The test owns these templates and the collections are given plain pointers, so the templates
    // have to live as long as the collections are in use.
    const auto hitEffect = effect("Hit"), explosion = effect("Explosion"), water = effect("WaterExplosion");
    PrefabsCollectionData full("Full");
    full.defaultArray = {{PrefabsCollectionEnum::Hit, hitEffect.get()},
                         {PrefabsCollectionEnum::Explosion, explosion.get()},
                         {PrefabsCollectionEnum::WaterExplosion, water.get()}};
    PrefabsCollectionData dry("Dry");
    dry.defaultArray = {{PrefabsCollectionEnum::Explosion, explosion.get()}};
    PrefabsCollectionData hitsOnly("HitsOnly");
    hitsOnly.defaultArray = {{PrefabsCollectionEnum::Hit, hitEffect.get()}};

    auto* shell = engine::GameObject::Create("HitShell")->AddComponent<HitShell>();
    for (const char* name : {"VehicleHit", "SceneryHit"}) {
        engine::GameObject* own = engine::GameObject::Create(name, shell->transform());
        own->AddComponent<engine::ParticleSystem>()->SetLoop(false);
        // The shell's own effects stay inactive children; what plays is a pooled copy, hence the
        // "(Clone)" in the names expected below.
        own->SetActive(false);
        (name[0] == 'V' ? shell->vehicleHitEffect : shell->sceneryHitEffect) = own;
    }
    auto* sea = engine::GameObject::Create("Sea")->AddComponent<engine::BoxCollider>();
    sea->gameObject()->SetLayer(engine::LayerMask::NameToLayer("Water"));
    auto* rock = engine::GameObject::Create("Rock")->AddComponent<engine::BoxCollider>();

    // Names the objects whose particles were started since the last Clear. Comparing the whole set
    // with one name shows both that the effect played and that no other did.
    auto Played = [] {
        std::set<std::string> played;
        for (const engine::ParticleEvent& event : engine::ParticleRecord::Events())
            if (event.kind == engine::ParticleEvent::Kind::Play)
                played.insert(event.object);
        return played;
    };
    struct Case {
        const char* name;
        PrefabsCollectionData* effects;
        bool hitsVehicle;
        engine::Collider* surface;
        const char* shown;
    };
    for (const Case& c :
         {Case{"a vehicle", &full, true, nullptr, "Hit"}, Case{"the ground", &full, false, rock, "Explosion"},
          Case{"the sea", &full, false, sea, "WaterExplosion"},
          Case{"the sea, no water effect", &dry, false, sea, "Explosion"},
          Case{"the ground, no explosion", &hitsOnly, false, rock, "SceneryHit"},
          Case{"a vehicle, no collection", nullptr, true, nullptr, "VehicleHit"},
          Case{"the sea, no collection", nullptr, false, sea, "SceneryHit"}}) {
        SCOPED_TRACE(c.name);
        shell->prefabsCD = c.effects;
        shell->HitOn(c.surface);
        engine::ParticleRecord::Clear();
        shell->PlayEffect(c.hitsVehicle, Vector3(4, 0, 9), engine::Quaternion::identity(), enemy);
        EXPECT_EQ(Played(), std::set<std::string>{std::string(c.shown) + "(Clone)"});
        const engine::GameObject* copy = engine::GameObject::Find(std::string(c.shown) + "(Clone)");
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->transform()->parent(), EffectPoolDispatcher::GetEffectsParent()) << "a pooled copy";
        EXPECT_EQ(copy->transform()->position(), Vector3(4, 0, 9));
    }
    // Here the collection exists but has no Hit. Unlike ground without an Explosion, this does not
    // fall back to the shell's own effect.
    shell->prefabsCD = &dry;
    engine::ParticleRecord::Clear();
    shell->PlayEffect(true, Vector3(), engine::Quaternion::identity(), enemy);
    EXPECT_TRUE(Played().empty()) << "a collection without a hit shows no vehicle hit";
    EXPECT_FALSE(shell->UseEffectMover()) << "this title's hits stay where they were shown";
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "Effect")) << log.Text();
}

}  // namespace

namespace {

// A rock on the terrain layer between the shooter and the enemy, at 50 m.
engine::BoxCollider* Rock() {
    auto* rock = engine::GameObject::Create("Rock")->AddComponent<engine::BoxCollider>();
    rock->gameObject()->SetLayer(engine::LayerMask::NameToLayer("Terrain"));
    rock->transform()->SetPosition(Vector3(0, 0, 50));
    rock->SetSize(Vector3(10, 10, 2));
    return rock;
}

const engine::GameObject* Mark() {
    return engine::GameObject::Find("DR_ShellDecal(Clone)");
}

}  // namespace

TEST_F(ShellTest, AShellThatMissesMarksWhatItHitFromLevelThreeAndTheMarkFadesAway) {
    // Both settings are static and outlive the fixture, so the old values are kept and put back at
    // the end.
    const int fadeOut = GameData::meshDamageFadeOut;
    const int32_t quality = QualityManager::CurrentQualityLevel();
    GameData::meshDamageFadeOut = 1;
    for (const int level : {4, 2}) {
        SCOPED_TRACE(level);
        // As the settings set it: the shells of that level are taken.
        QualityManager::SetQualityLevel(level);
        engine::BoxCollider* rock = Rock();
        Shell* shell = Fire(*shooter, 100);
        ASSERT_TRUE(FliesOut(shell));
        ASSERT_EQ(missed.size(), 1U);
        const engine::GameObject* mark = Mark();
        if (level == 2) {
            EXPECT_EQ(mark, nullptr) << "no marks below level 3";
        } else {
            ASSERT_NE(mark, nullptr);
            const engine::Mesh* mesh = mark->GetComponent<engine::MeshFilter>()->sharedMesh();
            ASSERT_NE(mesh, nullptr);
            EXPECT_EQ(mesh->vertices().size(), 4U)
                << "the rock's face towards the shooter, clipped to the box";
            // The rock is 2 m deep around z 50, so its near face is at 49; the tolerance of 0.5
            // still rules out the far face at 51.
            EXPECT_NEAR(mark->transform()->position().z, 49, 0.5F);
            // Longer than the fade-out of 1 set above, so the mark has run its full time.
            t.TickSeconds(1.2);
            EXPECT_EQ(Mark(), nullptr) << "faded and gone";
        }
        missed.clear();
        engine::Object::Destroy(rock->gameObject());
        // Emptying the pools makes the next pass take a new shell under its own quality level
        // instead of one made for the level before.
        ShellPoolManager::ClearAllPools();
        t.Tick();
    }
    // A hull takes no mark.
    QualityManager::SetQualityLevel(4);
    Shell* shell = Fire(*shooter, 100);
    ASSERT_TRUE(FliesOut(shell));
    EXPECT_EQ(Mark(), nullptr);
    GameData::meshDamageFadeOut = fadeOut;
    QualityManager::SetQualityLevel(quality);
}
