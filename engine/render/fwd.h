#pragma once

namespace engine {

class Material;
class MeshRenderer;
class QualitySettings;

}  // namespace engine
