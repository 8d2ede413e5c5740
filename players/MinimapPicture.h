#pragma once

#include <optional>
#include <string>

#include "engine/draw/PlanPicture.h"

namespace deepreign {

// The battle from above, as a person follows it: the map's picture, the islands, every ship by team with
// its heading and name, and the shells in flight.
class MinimapPicture {
public:
    MinimapPicture() = delete;

    // None outside a battle map (no corners to measure it by).
    static std::optional<engine::draw::Plan> Build(const std::string& caption);
    // Writes the plan and logs the ships where it shows them; false when there was nothing to draw or
    // the picture could not be written.
    static bool Take(const std::string& filename, const std::string& caption);
};

}  // namespace deepreign
