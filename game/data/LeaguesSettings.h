#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Fields.h"

namespace HV::Models::Leagues {

// How the leagues are shown, set in the project template.
struct Settings {
    // One per league, from the lowest.
    std::vector<engine::Color> colors;

    void Fields(engine::FieldVisitor& f) { f("colors", colors); }
};

}  // namespace HV::Models::Leagues
