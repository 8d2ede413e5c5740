/*
 * Loads the bots' tuning values from a template in the vehicles bundle and keeps the resulting
 * component as the one current instance. AssetLoading starts the load and reports its end through
 * a callback. Until it has succeeded Instance() gives null, and so do the accessors of the
 * variable tables, which go through it. The instance gives up its slot when it is destroyed.
 */
#include "game/battle/bots/BotSettings.h"

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/data/VariablesCollectionData.h"
#include "game/net/bundles/AssetBundleManager.h"

ENGINE_REGISTER_COMPONENT(BotSettings, "BotSettings");

namespace {

constexpr core::InstanceSlot<BotSettings> instance{};

// Takes a pointer to the member so that the five accessors share one null check. The result is
// null without settings and also when the settings' reference to that table is empty.
const VariablesCollectionData* Table(engine::Ref<VariablesCollectionData> BotSettings::*table) {
    const BotSettings* settings = BotSettings::Instance();
    return settings ? (settings->*table).get() : nullptr;
}

}  // namespace

BotSettings* BotSettings::Instance() {
    return instance.get();
}

// The callback runs after a failed load as well, so a caller that waits for it is not left hanging
// but must check Instance() before relying on the settings.
void BotSettings::AssetLoading(std::function<void()> done) {
    AssetBundles::AssetBundleManager::LoadGameAssetAsync<engine::Template>(
        "vehicles", "BotSettings", nullptr, [done = std::move(done)](engine::Template* asset) {
            engine::GameObject* object = asset ? engine::Instantiate(asset) : nullptr;
            BotSettings* settings = object ? object->GetComponent<BotSettings>() : nullptr;
            if (settings == nullptr) {
                engine::Debug::LogError("BotSettings wasn't loaded!");
                // The template was instantiated but lacks the component, so the useless object is
                // removed rather than left in the scene.
                if (object != nullptr)
                    engine::Object::Destroy(object);
            } else {
                object->SetName("BotSettings");
                // Awake takes the slot too. Taking it here makes sure that it is filled before the
                // callback runs, even if Awake has not run yet.
                instance.Take(settings);
            }
            if (done)
                done();
        });
}

const VariablesCollectionData* BotSettings::AllBotVCD() {
    return Table(&BotSettings::allBotVCD);
}

const VariablesCollectionData* BotSettings::TutorialBotVCD() {
    return Table(&BotSettings::tutorialBotVCD);
}

const VariablesCollectionData* BotSettings::TargetBotVCD() {
    return Table(&BotSettings::targetBotVCD);
}

const VariablesCollectionData* BotSettings::FighterBotVCD() {
    return Table(&BotSettings::fighterBotVCD);
}

const VariablesCollectionData* BotSettings::AgressorBotVCD() {
    return Table(&BotSettings::agressorBotVCD);
}

void BotSettings::Awake() {
    instance.Take(this);
}

// Clears the slot only if it still holds this object. When a second instance has taken it over,
// the later destruction of the first must not wipe out the second.
void BotSettings::OnDestroy() {
    if (instance.get() == this)
        instance.Reset();
}

// The visitor knows a field by its string and not by the member's name, so a member that is
// renamed must keep its string for existing data to find it. A new field takes part only once it
// is listed here.
void BotSettings::Fields(engine::FieldVisitor& f) {
    f("clearWaypointSqrDistance", clearWaypointSqrDistance);
    f("stopSqrDistanceToOtherVehicles", stopSqrDistanceToOtherVehicles);
    f("stuckAngle", stuckAngle);
    f("timesToStuck", timesToStuck);
    f("timesToMoveBack", timesToMoveBack);
    f("moveBackSpeeds", moveBackSpeeds);
    f("pathUpdateDelays", pathUpdateDelays);
    f("revengeDelays", revengeDelays);
    f("revengeTimes", revengeTimes);
    f("findingPosDelaysTarget", findingPosDelaysTarget);
    f("findingPosDelaysFighter", findingPosDelaysFighter);
    f("findingPosDelaysAgressor", findingPosDelaysAgressor);
    f("findingPosDelaysTutorial", findingPosDelaysTutorial);
    f("findingTargetDelaysTarget", findingTargetDelaysTarget);
    f("findingTargetDelaysFighter", findingTargetDelaysFighter);
    f("findingTargetDelaysAgressor", findingTargetDelaysAgressor);
    f("seekingBonusDelays", seekingBonusDelays);
    f("stuckVelocitySqrMagnitude", stuckVelocitySqrMagnitude);
    f("stuckMinSqrDistanceToOtherVehicle", stuckMinSqrDistanceToOtherVehicle);
    f("bonusSeekingRadius", bonusSeekingRadius);
    f("targetBotRevengeChance", targetBotRevengeChance);
    f("oneShotTargetCheckDistance", oneShotTargetCheckDistance);
    f("broForgivenessTimeout", broForgivenessTimeout);
    f("setTargetPreferenceDelay", setTargetPreferenceDelay);
    f("allBotVCD", allBotVCD);
    f("tutorialBotVCD", tutorialBotVCD);
    f("targetBotVCD", targetBotVCD);
    f("fighterBotVCD", fighterBotVCD);
    f("agressorBotVCD", agressorBotVCD);
}
