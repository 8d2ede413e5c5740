/*
 * Forward declarations of the animation types, enough for pointers and references.
 */
#pragma once

namespace engine {

struct Keyframe;
struct AnimationCurve;
struct AnimationClip;
class Animation;
struct AnimatorLayer;
class Animator;

}  // namespace engine
