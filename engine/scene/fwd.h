#pragma once

namespace engine {

class ComponentRegistry;
class DocumentBuild;
class DocumentBuilder;
class FieldVisitor;
class SceneManager;
enum class LoadSceneMode;

}  // namespace engine
