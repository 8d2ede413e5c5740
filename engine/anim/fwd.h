#pragma once

namespace engine {

struct Keyframe;
struct AnimationCurve;
struct AnimationClip;
class Animation;

}  // namespace engine
