#pragma once

#include "game/battle/bots/BotSettings.h"

// The bot tunables of the title whose tanks roll on wheel colliders: how hard its brain drives towards a
// path corner, by how far off the corner lies and how steep the ground is.
class BotSettingsGH : public BotSettings {
public:
    float groundAngleMax = 5;
    float yAxisControlWaypointBack = 0.75F;
    float yAxisControlWaypointFarX = 0;
    float yAxisControlWaypointCloseX = 0.75F;
    float yAxisControlObstacle = 0;
    float dotProdRightFar = 0.4F;
    float dotProdRightClose = 0.05F;
    float xAxisControlMultiplier = 1.65F;

    void Fields(engine::FieldVisitor& f) override;
};
