/*
 * Keeps the quality level and shadow distance in the State that Live returns; setting one leaves
 * the other alone.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

#include "engine/base/ClientState.h"

namespace engine {
namespace {

struct State {
    int level = 0;
    float shadowDistance = 150.0F;
};

}  // namespace

int QualitySettings::GetQualityLevel() {
    return Live<State>().level;
}

void QualitySettings::SetQualityLevel(int index, bool) {
    // Level 9 becomes 4 and -2 becomes 0. The cast gives std::clamp three arguments of one type.
    Live<State>().level = std::clamp(index, 0, static_cast<int>(names.size()) - 1);
}

float QualitySettings::shadowDistance() {
    return Live<State>().shadowDistance;
}

void QualitySettings::SetShadowDistance(float distance) {
    Live<State>().shadowDistance = distance;
}

}  // namespace engine
