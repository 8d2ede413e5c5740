/*
 * Finds the masked materials under a model, keeps the shared ones as its default look and carries
 * the paint of the main mesh over to its distance meshes. The functions hold no state: the caller
 * owns the map of defaults and passes in the shader names, which MaskedShaders can supply. Reading
 * goes through shared materials, while painting goes through each renderer's own copy, so other
 * models with the same material stay as they are.
 */
#include "game/appearance/drawing/MaskPaint.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace MaskPaint {

namespace {

// "Hull_LOD1" is a distance mesh, while "Hull_LOD0" and plain "Hull" count as the model itself.
bool IsLevelOfDetail(const std::string& name) {
    return name.find("_LOD") != std::string::npos && name.find("_LOD0") == std::string::npos;
}

}  // namespace

std::vector<engine::Material*> CollectPaintableMaterials(engine::GameObject& model, const std::string& shader,
                                                         bool ownCopies) {
    std::vector<engine::Material*> materials;
    for (engine::MeshRenderer* renderer : model.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        if (renderer->gameObject()->CompareTag(IGNORE_MATERIAL_TAG))
            continue;
        // The copy is requested before the shader is compared, so with ownCopies a renderer that
        // fails the test below has its own material afterwards too.
        engine::Material* material = ownCopies ? renderer->OwnMaterial() : renderer->sharedMaterial();
        if (material == nullptr || material->shaderName() != shader)
            continue;
        // Three meshes sharing one material give one entry. A linear search keeps the order of the
        // meshes, which a set would lose.
        if (std::find(materials.begin(), materials.end(), material) == materials.end())
            materials.push_back(material);
    }
    return materials;
}

std::vector<std::string> MaskedShaders(engine::GameObject& model) {
    std::vector<std::string> shaders;
    // The ignore tag is not looked at here, so a shader worn only by tagged meshes is listed
    // although CollectPaintableMaterials returns nothing for it.
    for (const engine::MeshRenderer* renderer : model.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        const engine::Material* material = renderer->sharedMaterial();
        if (material == nullptr || !material->HasProperty(MASK_PROPERTY))
            continue;
        if (std::find(shaders.begin(), shaders.end(), material->shaderName()) == shaders.end())
            shaders.push_back(material->shaderName());
    }
    return shaders;
}

void KeepDefaultMaterials(engine::GameObject& model, const std::vector<std::string>& shaders,
                          MaterialsByShader& defaults) {
    for (const std::string& shader : shaders) {
        // Adds to what the map already holds: a second run with the same map lists each material
        // twice unless the caller empties it first.
        std::vector<engine::Ref<engine::Material>>& kept = defaults[shader];
        for (engine::Material* material : CollectPaintableMaterials(model, shader, false))
            kept.emplace_back(material);
    }
    if (defaults.empty())
        engine::Debug::LogWarning(
            "Check BodykitController.patternShader and actual vehicle material shader for matching!");
}

void CopyToDistanceCopies(engine::GameObject& model, std::optional<engine::Vector2> maskScale) {
    const engine::Material* main = nullptr;
    // Gathered first and painted after the loop, because a distance mesh may come before the main
    // one.
    std::vector<engine::Material*> copies;
    for (engine::MeshRenderer* renderer : model.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        engine::Material* material = renderer->OwnMaterial();
        if (material == nullptr || !material->HasProperty(MASK_PROPERTY))
            continue;
        if (!IsLevelOfDetail(renderer->gameObject()->name())) {
            if (main == nullptr)
                main = material;
        } else {
            copies.push_back(material);
        }
    }
    // Without a main mesh there is no paint to take, and the copies keep their own.
    if (main == nullptr)
        return;
    for (engine::Material* copy : copies) {
        for (const char* color : PAINT_COLORS)
            copy->SetColor(color, main->GetColor(color));
        copy->SetTexture(MASK_PROPERTY, main->GetTexture(MASK_PROPERTY));
        // Without a scale the copy's present tiling stays, and the main material's tiling is never
        // carried over.
        if (maskScale)
            copy->SetTextureScale(MASK_PROPERTY, *maskScale);
    }
}

}  // namespace MaskPaint
