/*
 * Names the scene types for headers that need no definitions.
 */
#pragma once

namespace engine {

class CloneMap;
class ComponentRegistry;
class DocumentBuild;
class DocumentBuilder;
class FieldVisitor;
class ObjectCloner;
class SceneManager;
enum class LoadSceneMode;

}  // namespace engine
