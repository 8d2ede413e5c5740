#pragma once

#include <functional>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "game/core/time/DelayRange.h"

namespace engine {
class FieldVisitor;
}

class VariablesCollectionData;

// The bot tunables, an asset of the vehicles bundle read by the bot brains and personalities.
class BotSettings : public engine::Script {
public:
    float clearWaypointSqrDistance = 1;
    DelayRange stopSqrDistanceToOtherVehicles;
    float stuckAngle = 0;
    DelayRange timesToStuck;
    DelayRange timesToMoveBack;
    DelayRange moveBackSpeeds;
    DelayRange pathUpdateDelays;
    DelayRange revengeDelays;
    DelayRange revengeTimes;
    DelayRange findingPosDelaysTarget;
    DelayRange findingPosDelaysFighter;
    DelayRange findingPosDelaysAgressor;
    DelayRange findingPosDelaysTutorial;
    DelayRange findingTargetDelaysTarget;
    DelayRange findingTargetDelaysFighter;
    DelayRange findingTargetDelaysAgressor;
    DelayRange seekingBonusDelays;
    float stuckVelocitySqrMagnitude = 2;
    float stuckMinSqrDistanceToOtherVehicle = 5;
    float bonusSeekingRadius = 20;
    float targetBotRevengeChance = 85;
    float oneShotTargetCheckDistance = 20;
    float broForgivenessTimeout = 40;
    float setTargetPreferenceDelay = 15;
    engine::Ref<VariablesCollectionData> allBotVCD;
    engine::Ref<VariablesCollectionData> tutorialBotVCD;
    engine::Ref<VariablesCollectionData> targetBotVCD;
    engine::Ref<VariablesCollectionData> fighterBotVCD;
    engine::Ref<VariablesCollectionData> agressorBotVCD;

    // Null until an asset is loaded or a component is created in a scene.
    static BotSettings* Instance();
    template <class T>
    static T* GetInstanceOfType() {
        return dynamic_cast<T*>(Instance());
    }
    // Loads the asset "BotSettings" of the vehicles bundle and makes it the instance; `done` is called once
    // the load has ended, whether or not it succeeded. A failure keeps the instance as it was.
    static void AssetLoading(std::function<void()> done = {});

    static const VariablesCollectionData* AllBotVCD();
    static const VariablesCollectionData* TutorialBotVCD();
    static const VariablesCollectionData* TargetBotVCD();
    static const VariablesCollectionData* FighterBotVCD();
    static const VariablesCollectionData* AgressorBotVCD();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;
};
