/*
 * Registers the wheel-collider tunables as a scene component and reads their eight fields from an
 * asset by name.
 */
#include "game/battle/bots/BotSettingsGH.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(BotSettingsGH, "BotSettingsGH");

void BotSettingsGH::Fields(engine::FieldVisitor& f) {
    // The common fields are visited first, so one component entry in an asset can fill both
    // classes.
    BotSettings::Fields(f);
    f("groundAngleMax", groundAngleMax);
    f("yAxisControlWaypointBack", yAxisControlWaypointBack);
    f("yAxisControlWaypointFarX", yAxisControlWaypointFarX);
    f("yAxisControlWaypointCloseX", yAxisControlWaypointCloseX);
    f("yAxisControlObstacle", yAxisControlObstacle);
    f("dotProdRightFar", dotProdRightFar);
    f("dotProdRightClose", dotProdRightClose);
    f("xAxisControlMultiplier", xAxisControlMultiplier);
}
