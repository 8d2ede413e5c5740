#pragma once

#include <optional>
#include <string>

#include "game/data/Titles.h"

namespace Scripts::Common {

// Names the title's hangar root object, where the hangar vehicle finds its podium; only the first title has
// such an object.
class GameInfo {
public:
    GameInfo() = delete;
    static std::optional<std::string> GetHangarSceneGameObjectName(Game currentGame, bool isVip);
};

}  // namespace Scripts::Common
