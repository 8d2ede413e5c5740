/*
 * Builds a page key in one reserved string, returning before the period is read for the friends
 * area.
 */
#include "game/scores/IScoresController.h"

namespace scores {

std::string PageKey(std::string_view period, std::string_view area) {
    if (area == friendsPageKey)
        return std::string(friendsPageKey);
    std::string key;
    key.reserve(period.size() + 1 + area.size());
    key.append(period).append("_").append(area);
    return key;
}

}  // namespace scores
