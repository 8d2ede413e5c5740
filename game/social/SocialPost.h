#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/fwd.h"
#include "game/core/debug/AnalyticsEnums.h"

namespace SocialPost {

// Posts the text with a picture of the screen to the logged-in network and reports the post to both
// analytics; without a network it warns under `who` and posts nothing. The pictures stay in `kept`, since a
// network may read one after its post has returned.
void PostScreenshot(const std::string& text, AnalyticsEnums::SocialPostCategory category,
                    std::vector<std::unique_ptr<engine::Texture2D>>& kept, std::string_view who);

}  // namespace SocialPost
