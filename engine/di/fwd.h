/*
 * Declares the container, context and installer classes for headers that only name them.
 */
#pragma once

namespace engine::di {

class Container;
class Injectable;
class Context;
class ProjectContext;
class SceneContext;
class Installer;

}  // namespace engine::di
