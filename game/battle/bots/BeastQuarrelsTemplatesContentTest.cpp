/*
 * Checks the animal title's content rather than its code: it copies templates by name and asserts
 * that the components, points, tuning values, effects and sounds which the game looks up at run
 * time are really there. The server catalogue supplies the animal ids and the consumables' prefab
 * names, so a new entry there is tested without a change here. ExpectAnimalContract holds the
 * demands shared by a player's animal and a bot's. ASSERT guards pointers that later lines
 * dereference, while EXPECT lets one run report several gaps.
 */
#include <gtest/gtest.h>

#include "game/battle/vehicles/ground/TemplatesTestSupport.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/scene/Document.h"
#include "game/audio/SoundsCollectionData.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/bots/BotSettings.h"
#include "game/battle/bots/TankBotControllerBQ.h"
#include "game/battle/effects/VehicleEffectsControllerBQ.h"
#include "game/battle/props/TriggerByTag.h"
#include "game/battle/vehicles/ground/TankControllerBQ.h"
#include "game/battle/vehicles/ground/Wheel.h"
#include "game/battle/vehicles/weapons/ATGWMissileBQ.h"
#include "game/battle/vehicles/weapons/RayController.h"
#include "game/battle/vehicles/weapons/ShellBQ.h"
#include "game/core/text/StringFormat.h"
#include "game/data/PrefabsCollectionData.h"
#include "game/data/VariablesCollectionData.h"

namespace {

using templates_testing::Content;
using templates_testing::Read;

// The animal title's templates.
class BeastQuarrelsTemplatesContentTest : public templates_testing::TitleTemplates {
protected:
    BeastQuarrelsTemplatesContentTest() : TitleTemplates("beastquarrels") {}
    // The subscript refers into a temporary document, so returning by value is what keeps the data
    // alive for the caller's loops.
    static nlohmann::json TanksData() {
        return nlohmann::json::parse(
            Read(Content() / "server" / "titles" / "BeastQuarrels.json"))["TanksData"];
    }
};

// Answers true unless the effect is shown to end: a missing template, a failed copy and a copy
// without a particle system all count as looping. A caller that expects false therefore also
// catches an absent effect.
bool Loops(const engine::Template* effect) {
    if (effect == nullptr)
        return true;
    engine::GameObject* copy = engine::Instantiate(effect, nullptr);
    const auto* particles = copy ? copy->GetComponent<engine::ParticleSystem>() : nullptr;
    // The flag is read into a local because the particle system goes away with the copy destroyed
    // below.
    const bool loops = particles == nullptr || particles->loop();
    if (copy != nullptr)
        engine::Object::DestroyImmediate(copy);
    return loops;
}

// Everything the animal's code, its parts, its effects controller and its aiming find on the template.
void ExpectAnimalContract(engine::GameObject& copy, TankControllerBQ& animal) {
    // A failed ASSERT in this helper returns from the helper only, so after a broken player's
    // template the test still goes on to the bot's.
    EXPECT_NE(copy.GetComponent<engine::rooms::NetworkView>(), nullptr);
    EXPECT_NE(copy.GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_NE(copy.GetComponent<engine::Collider>(), nullptr) << "the body hears its own collisions";
    const VehicleParameters* parameters = copy.GetComponent<VehicleParameters>();
    ASSERT_NE(parameters, nullptr);
    // A missing point is reported by its enumerator's number, and the loop goes on to the
    // remaining kinds.
    for (const InnerTransformEnum kind :
         {InnerTransformEnum::Review, InnerTransformEnum::LookPoint, InnerTransformEnum::ShotPoint,
          InnerTransformEnum::CameraEndPoint, InnerTransformEnum::CannonEnd,
          InnerTransformEnum::TurretAddition, InnerTransformEnum::RocketCannon,
          InnerTransformEnum::DustEffectLeft, InnerTransformEnum::DustEffectRight,
          InnerTransformEnum::TurretWithMesh})
        EXPECT_NE((*parameters)[kind], nullptr) << static_cast<int>(kind);
    const engine::Transform* head = (*parameters)[InnerTransformEnum::Review];
    ASSERT_NE(head, nullptr);
    // These points must turn with the head; hung elsewhere on the body, they would keep their
    // direction while the head looks aside.
    for (const InnerTransformEnum kind :
         {InnerTransformEnum::ShotPoint, InnerTransformEnum::CannonEnd, InnerTransformEnum::LookPoint}) {
        const engine::Transform* point = (*parameters)[kind];
        // The earlier loop only EXPECTs these points, so a null one can get here and has to fail
        // instead of being dereferenced.
        EXPECT_TRUE(point && point->IsChildOf(head)) << static_cast<int>(kind);
    }
    // The rays turn beside the head, by the same yaw: under it they would turn twice.
    const engine::Transform* rays = (*parameters)[InnerTransformEnum::TurretAddition];
    // The rays are dereferenced next, and a null must end the check at this point.
    ASSERT_NE(rays, nullptr);
    EXPECT_FALSE(rays->IsChildOf(head));
    EXPECT_NE(rays->GetComponentInChildren<PrimaryRayController>(true), nullptr);
    EXPECT_NE(rays->GetComponentInChildren<RocketRayController>(true), nullptr);
    EXPECT_NE(animal.IndicatorPoint(), nullptr);
    EXPECT_NE(animal.Bumper(), nullptr);
    ASSERT_NE(animal.CritZones(), nullptr);
    // Colliders without the tag are allowed under the crit zones' root; only a root with no tagged
    // collider at all fails.
    int critZones = 0;
    for (const engine::Collider* zone : animal.CritZones()->GetComponentsInChildren<engine::Collider>(true))
        critZones += zone->CompareTag("CritZone") ? 1 : 0;
    EXPECT_GT(critZones, 0);
    const engine::Transform* body = copy.transform()->Find("Body/Mesh_Body");
    EXPECT_TRUE(body && body->GetComponent<engine::MeshRenderer>()) << "the body mesh the bound points read";
    EXPECT_GE(copy.GetComponentsInChildren<Wheel>(true).size(), 4U) << "what tells it is on the ground";

    // Every tuning value the animal reads is the template's own, not the collection's logged default.
    const VariablesCollectionData* tuning = parameters->variablesCD.get();
    for (const VariablesCollectionFloatEnum key :
         {VariablesCollectionFloatEnum::RatioSpeed, VariablesCollectionFloatEnum::RotationSpeedQualifier,
          VariablesCollectionFloatEnum::BotRotationSpeedQualifier,
          VariablesCollectionFloatEnum::TurretRotationSpeedQualifier,
          VariablesCollectionFloatEnum::TurretRotationSpeedAutoShoot,
          VariablesCollectionFloatEnum::MinAngleToMove, VariablesCollectionFloatEnum::MinDeltaAngleToRot,
          VariablesCollectionFloatEnum::DistanceAutoShot,
          VariablesCollectionFloatEnum::MinDeltaAngleFromAutoShoot,
          VariablesCollectionFloatEnum::InterpolationBackTime,
          VariablesCollectionFloatEnum::TemporarilyTimeVisibility,
          VariablesCollectionFloatEnum::RadiusDetectInvisibleEnemy,
          VariablesCollectionFloatEnum::RocketArcHeight, VariablesCollectionFloatEnum::RocketStickingRadius})
        EXPECT_TRUE(VariablesCollectionData::Has(tuning, key)) << engine::EnumName(key);
    EXPECT_TRUE(VariablesCollectionData::Has(tuning, VariablesCollectionVector3Enum::CenterOfMass));

    const PrefabsCollectionData* effects = parameters->prefabsCD.get();
    for (const PrefabsCollectionEnum kind :
         {PrefabsCollectionEnum::Shot, PrefabsCollectionEnum::Explosion,
          PrefabsCollectionEnum::ImmortalityEffect, PrefabsCollectionEnum::DustEffect1Day,
          PrefabsCollectionEnum::DustEffect1Night, PrefabsCollectionEnum::DustEffect2Day,
          PrefabsCollectionEnum::DustEffect2Night, PrefabsCollectionEnum::DustEffect3Day,
          PrefabsCollectionEnum::DustEffect3Night, PrefabsCollectionEnum::DustEffectTutor})
        EXPECT_TRUE(PrefabsCollectionData::Has(effects, kind)) << static_cast<int>(kind);
    // The checks above hand the pointer on as it is, but the next lines dereference it, so a
    // missing collection has to stop the helper here.
    ASSERT_NE(effects, nullptr);
    // An empty entry fails here as well, since Loops answers true for it. The failure does not
    // tell which of the two effects is at fault, and the second is not tried once the first loops.
    EXPECT_FALSE(Loops(effects->Item(PrefabsCollectionEnum::Shot)) ||
                 Loops(effects->Item(PrefabsCollectionEnum::Explosion)))
        << "pooled effects end";
    const SoundsCollectionData* sounds = parameters->soundsCD.get();
    ASSERT_NE(sounds, nullptr);
    for (const SoundsCollectionEnum kind : {SoundsCollectionEnum::Collision, SoundsCollectionEnum::Explosion})
        EXPECT_TRUE(sounds->Kit(kind).IsNotEmpty()) << engine::EnumName(kind);

    const VehicleEffectsControllerBQ* hiding = copy.GetComponent<VehicleEffectsControllerBQ>();
    ASSERT_NE(hiding, nullptr);
    // Everything down to the collider test reads through this reference, so its absence ends the
    // helper.
    ASSERT_TRUE(hiding->triggerVisibility);
    EXPECT_TRUE(hiding->triggerVisibility->CompareTag("VisibilityTrigger")) << "what the map's cover counts";
    const std::vector<std::string>& covers = hiding->triggerVisibility->TagsForTrigger;
    // Other tags may stand in the list; only the presence of this one is demanded.
    EXPECT_NE(std::find(covers.begin(), covers.end(), "InvisibleZone"), covers.end());
    EXPECT_TRUE(hiding->triggerVisibility->isSelfReaction) << "its own contacts are what it tells of";
    const auto* trigger = hiding->triggerVisibility->GetComponent<engine::Collider>();
    // A solid collider is not enough: it would push against things instead of letting them overlap
    // it.
    EXPECT_TRUE(trigger && trigger->isTrigger());
    ASSERT_TRUE(hiding->identifiCircle);
    EXPECT_NE(hiding->identifiCircle->GetComponent<engine::ParticleSystem>(), nullptr)
        << "what takes its colour";
}

TEST_F(BeastQuarrelsTemplatesContentTest, EachAnimalOfTheCatalogueHasAPlayersAndABotsTemplateWithItsParts) {
    const std::set<int> ids = templates_testing::CatalogueIds("BeastQuarrels");
    // With an empty catalogue the loop below would check nothing and the test would pass.
    ASSERT_FALSE(ids.empty());
    for (const int id : ids) {
        // D2 pads the id to two digits: id 3 gives 03_BQ_battle and id 12 gives 12_BQ_battle. The
        // template's name must carry the zero.
        const std::string battle = core::Format("{0:D2}_BQ_battle", id);
        SCOPED_TRACE(battle);
        engine::GameObject* player = Copy("vehicles", battle);
        // An ASSERT in the test's own body ends the whole test, so animals after the first missing
        // template are not examined in that run.
        ASSERT_NE(player, nullptr);
        auto* animal = player->GetComponent<TankControllerBQ>();
        ASSERT_NE(animal, nullptr);
        // The bot's controller is itself a TankControllerBQ, as passing it to the contract check
        // below shows, so finding that type does not yet prove a player's template.
        EXPECT_EQ(dynamic_cast<TankBotControllerBQ*>(animal), nullptr) << "a player's animal";
        ExpectAnimalContract(*player, *animal);

        const std::string botName = core::Format("{0:D2}_BQ_bot", id);
        // The player's trace is still in scope, so a failure in the bot's half prints both names.
        SCOPED_TRACE(botName);
        engine::GameObject* bot = Copy("vehicles", botName);
        ASSERT_NE(bot, nullptr);
        auto* botAnimal = bot->GetComponent<TankBotControllerBQ>();
        ASSERT_NE(botAnimal, nullptr);
        ExpectAnimalContract(*bot, *botAnimal);
    }
}

TEST_F(BeastQuarrelsTemplatesContentTest, TheShellIsTheCataloguesFirstItemWithItsOwnCollisionBall) {
    const nlohmann::json tanks = TanksData();
    // The shell is found by its id of 1, not by its place in the list. The && reads flightDistance
    // from that item alone, so other items may lack the key.
    bool listed = false;
    for (const auto& item : tanks["nonConsumables"])
        listed = listed || (item["id"] == 1 && item["flightDistance"].get<float>() > 0);
    EXPECT_TRUE(listed) << "the shell's reach and the animal's aiming distance";
    // Both qualities are loaded by name, Shell_1_min and Shell_1_max, and each must satisfy the
    // whole set of demands by itself.
    for (const char* quality : {"min", "max"}) {
        engine::GameObject* shell = Copy("shells", std::string("Shell_1_") + quality);
        ASSERT_NE(shell, nullptr);
        const ShellBQ* own = shell->GetComponent<ShellBQ>();
        ASSERT_NE(own, nullptr) << quality;
        EXPECT_TRUE(VariablesCollectionData::Has(own->variablesCD.get(),
                                                 VariablesCollectionFloatEnum::ShellSphereCollisionRadius));
        EXPECT_TRUE(VariablesCollectionData::Has(own->variablesCD.get(),
                                                 VariablesCollectionVector3Enum::ShellSphereCollisionOffset));
        // Both effects are needed, because a shell can strike a vehicle or the scenery.
        ASSERT_TRUE(own->vehicleHitEffect && own->sceneryHitEffect);
    }
}

// Each consumable of the title's catalogue lays what its vehicles bundle holds; the aimed rocket carries its
// enemy (without one it would fly to wherever the arc last pointed) and flies the title's own missile.
TEST_F(BeastQuarrelsTemplatesContentTest, EveryConsumableFindsItsItemAndTheRocketIsTheTitlesMissile) {
    // Set by the first consumable with a flight distance. Without it, a catalogue that lost its
    // rocket would skip the missile checks and still pass.
    bool rocket = false;
    const nlohmann::json tanks = TanksData();
    for (const auto& consumable : tanks["consumables"]) {
        // An entry that names no prefab has nothing to load, so it is passed over and not counted
        // as a failure.
        if (!consumable.contains("prefabName"))
            continue;
        const std::string prefab = consumable["prefabName"].get<std::string>();
        SCOPED_TRACE(prefab);
        engine::GameObject* item = Copy("vehicles", prefab);
        ASSERT_NE(item, nullptr);
        EXPECT_NE(item->GetComponent<engine::rooms::NetworkView>(), nullptr);
        // A missing distance reads as 0, so an item that does not fly stops here with only its
        // network view checked. A distance of 50 goes on to the missile checks.
        if (consumable["item"].value("flightDistance", 0.0F) <= 0)
            continue;
        rocket = true;
        EXPECT_EQ(consumable["target"], "Enemy") << "the auto-aim's enemy goes with the rocket";
        const ATGWMissileBQ* missile = item->GetComponent<ATGWMissileBQ>();
        ASSERT_NE(missile, nullptr);
        EXPECT_TRUE(PrefabsCollectionData::Has(missile->prefabsCD.get(), PrefabsCollectionEnum::Explosion));
        // The next line reads through this collection.
        ASSERT_TRUE(missile->soundsCD);
        EXPECT_TRUE(missile->soundsCD->Kit(SoundsCollectionEnum::Explosion).IsNotEmpty());
    }
    EXPECT_TRUE(rocket) << "the consumable the aiming arc throws";
    // A missing baseRocketDamage reads as 0 and fails just as a written 0 does.
    for (const auto& animal : tanks["tanks"])
        EXPECT_GT(animal.value("baseRocketDamage", 0.0F), 0) << animal["tankName"] << ": its rocket strikes";
}

TEST_F(BeastQuarrelsTemplatesContentTest, TheBotsTunablesHoldEveryPersonalitysCollection) {
    engine::GameObject* settings = Copy("vehicles", "BotSettings");
    ASSERT_NE(settings, nullptr);
    // BotSettings is read from the template itself here, not through its Instance() as BotAI reads
    // it.
    const BotSettings* tunables = settings->GetComponent<BotSettings>();
    ASSERT_NE(tunables, nullptr);
    for (const auto* collection :
         {tunables->allBotVCD.get(), tunables->tutorialBotVCD.get(), tunables->targetBotVCD.get(),
          tunables->fighterBotVCD.get(), tunables->agressorBotVCD.get()})
        EXPECT_NE(collection, nullptr);
    // The common collection is left out of this loop: these four keys are asked of each
    // personality, while the keys of allBotVCD are checked after it.
    for (const auto* personality : {tunables->tutorialBotVCD.get(), tunables->targetBotVCD.get(),
                                    tunables->fighterBotVCD.get(), tunables->agressorBotVCD.get()}) {
        EXPECT_TRUE(
            VariablesCollectionData::Has(personality, VariablesCollectionFloatEnum::BotMoveToTargetChance));
        EXPECT_TRUE(VariablesCollectionData::Has(
            personality, VariablesCollectionFloatEnum::BotRatioPlayerTargetPreference));
        EXPECT_TRUE(VariablesCollectionData::Has(personality,
                                                 VariablesCollectionBoolEnum::BotFindWeakestEnemyVehicle));
        EXPECT_TRUE(VariablesCollectionData::Has(personality, VariablesCollectionBoolEnum::BotTakingBonus));
    }
    EXPECT_TRUE(VariablesCollectionData::Has(
        tunables->allBotVCD.get(), VariablesCollectionRangeEnum::BotStopSqrDistanceToOtherVehicles));
    EXPECT_TRUE(VariablesCollectionData::Has(tunables->allBotVCD.get(),
                                             VariablesCollectionFloatEnum::BotDistanceForBeginPath));

    // From here on the test looks at the Android bundle list, which must name both of the title's
    // bundles. Further bundles may stand beside them.
    const auto manifest = nlohmann::json::parse(
        Read(Content() / "bundles" / "Android" / "Android" / "AssetBundleManifest.json"));
    std::set<std::string> listed;
    for (const auto& bundle : manifest["bundles"])
        listed.insert(bundle["name"].get<std::string>());
    EXPECT_TRUE(listed.contains("beastquarrels/vehicles"));
    EXPECT_TRUE(listed.contains("beastquarrels/shells"));
}

}  // namespace
