#pragma once

#include <string>

#include "engine/loop/Time.h"
#include "engine/ui/Label.h"

// What the road's page readers share.
namespace deepreign::road {

// The road's waits run on the real clock: the game's own may be slowed or sped up.
inline double Now() {
    return engine::Time::realtimeSinceStartupAsDouble();
}

// What a label shows, without its mark-up; nothing for a label the page lacks.
inline std::string Text(const engine::Ref<engine::ui::Label>& label) {
    return label ? label->PlainText() : std::string();
}

}  // namespace deepreign::road
