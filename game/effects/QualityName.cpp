/*
 * Registers the asset type and hands its single string to a field visitor.
 */
#include "game/effects/QualityName.h"

#include "engine/scene/Fields.h"

ENGINE_REGISTER_DATA_ASSET(QualityName, "QualityName");

void QualityName::Fields(engine::FieldVisitor& f) {
    f("qualityName", qualityName);
}
