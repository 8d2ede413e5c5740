#include "game/core/time/DelayRange.h"

#include "engine/scene/Fields.h"

void DelayRange::Fields(engine::FieldVisitor& f) {
    f("min", min);
    f("max", max);
}
