#pragma once

#include "game/data/fwd.h"

namespace engine {
class GameObject;
class Template;
}  // namespace engine

// The steps of one tutorial, each on its own copy of the step template under the tutorial's group, in the
// order they show; nothing for a tutorial whose steps are not in this build.
void MakeHangarTutorialSteps(Tutorials tutorial, const engine::Template& holder, engine::GameObject& group);
// The same for a given title: the animal title has steps of its own.
void MakeHangarTutorialStepsOf(Game title, Tutorials tutorial, const engine::Template& holder,
                               engine::GameObject& group);
