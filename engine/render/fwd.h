/*
 * Forward declarations that let headers name rendering types without their definitions.
 */
#pragma once

namespace engine {

class Camera;
class Material;
class MeshRenderer;
class ParticleSystem;
class ParticleRecord;
class QualitySettings;

}  // namespace engine
