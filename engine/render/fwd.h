#pragma once

namespace engine {

class Material;
class MeshRenderer;

}  // namespace engine
