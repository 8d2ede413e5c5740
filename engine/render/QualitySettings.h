#pragma once

#include <array>
#include <string_view>

namespace engine {

// The device's graphics quality levels, by index, and the one in force. Nothing draws, so a level is only
// its index and name; the levels are the five the title configures, lowest first.
class QualitySettings {
public:
    QualitySettings() = delete;

    static constexpr std::array<std::string_view, 5> names{"Low", "Medium", "Normal", "High", "Ultra"};

    static int GetQualityLevel();
    // An index outside the configured levels is clamped to them. With applyExpensiveChanges the change
    // takes effect at once instead of at the next frame; headless both are the same.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);

    // How far from the camera shadows are cast, in world units; kept across level changes.
    static float shadowDistance();
    static void SetShadowDistance(float distance);
};

}  // namespace engine
