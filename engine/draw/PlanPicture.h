#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine::draw {

// A flat thing seen from above, as a box of world x and z.
struct PlanArea {
    std::string kind;
    std::string path;
    Vector2 min;
    Vector2 max;
    Color color;
};

// A thing at a world point (x, z) turned to a heading (degrees clockwise from +z), drawn as an arrow
// when `size` is given and as a dot otherwise, with its text beside it.
struct PlanMark {
    std::string kind;
    std::string path;
    std::string text;
    Vector2 position;
    float heading = 0;
    float size = 0;
    Color color;
    bool outlined = false;
};

// A map from above: north (+z) up, east (+x) right.
struct Plan {
    std::string caption;
    Vector2 worldMin;
    Vector2 worldMax;
    Color background{0.11F, 0.13F, 0.16F, 1};
    // The map's own picture over its area.
    Color mapColor{0.12F, 0.32F, 0.55F, 1};
    std::vector<PlanArea> areas;
    std::vector<PlanMark> marks;
};

class PlanPicture {
public:
    PlanPicture() = delete;

    // Writes the plan `side` pixels on its longer side into `filename` (relative names go where the screen
    // captures go), and beside it (ScreenCapture::ItemsPathOf) what it shows: {"caption", "world": [x0, z0,
    // x1, z1], "picture": [width, height], "items": [{"kind", "path", "text", "box": [x0, y0, x1, y1],
    // "world": [x, z], "heading"}]}, boxes in pixels from the upper left corner. An existing file is kept as
    // it is. False, with an error line, when nothing was written.
    static bool Write(const std::string& filename, const Plan& plan, int side = 800);
};

}  // namespace engine::draw
