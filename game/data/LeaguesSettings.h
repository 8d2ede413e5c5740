#pragma once

#include <optional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Fields.h"
#include "game/data/League.h"

namespace HV::Models {

// The colour a league's cup is tinted with.
struct LeagueCupColor {
    League league = League::None;
    engine::Color color;

    void Fields(engine::FieldVisitor& f) {
        f("league", league);
        f("color", color);
    }
};

}  // namespace HV::Models

namespace HV::Models::Leagues {

// How the leagues are shown, set in the project template.
struct Settings {
    std::vector<LeagueCupColor> colors;

    // The first entry's colour for the league; none when there is no entry or it is fully transparent black.
    std::optional<engine::Color> CupColor(League league) const {
        for (const LeagueCupColor& entry : colors)
            if (entry.league == league) {
                const engine::Color& c = entry.color;
                if (c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0)
                    return std::nullopt;
                return c;
            }
        return std::nullopt;
    }

    void Fields(engine::FieldVisitor& f) { f("colors", colors); }
};

}  // namespace HV::Models::Leagues
