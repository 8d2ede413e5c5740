#pragma once

#include <memory>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Bounds.h"
#include "engine/object/Renderer.h"
#include "engine/render/fwd.h"

namespace engine {

// Draws its object's mesh with one material per slot (the mesh's submeshes), which someone else owns (an
// asset cache or the script that made it); a material destroyed reads as none. A document may give the
// first slot a material of its own (fields "shader" and "color"), which lives as long as the renderer, or a
// shared material asset by its resources path (field "material"); the slots after the first name assets in
// "otherMaterials" ("" for an empty slot).
class MeshRenderer : public Renderer {
public:
    MeshRenderer();
    ~MeshRenderer() override;

    // What the first slot draws with: its own copy once one was made, else the shared material.
    Material* material() const;
    // The material the first slot was given, which other renderers may share; the source of its own copy.
    Material* sharedMaterial() const;
    // Gives the first slot a material, making that slot when the renderer has none.
    void SetMaterial(Material* material);
    // The first slot's own copy of its material, made on the first call and named after the shared one with
    // " (Instance)", so that changing it changes no other renderer; none without a material.
    Material* OwnMaterial() { return OwnMaterial(0); }
    // The same of a slot; none past the last.
    Material* OwnMaterial(size_t slot);

    // Every slot's given material, in slot order; an empty slot reads as none.
    std::vector<Material*> sharedMaterials() const;
    // What every slot draws with now (its own copy once one was made, else its given material), making no
    // copy.
    std::vector<Material*> drawnMaterials() const;
    // Every slot's drawing material as its own copy (made as `OwnMaterial` makes the first slot's); an
    // empty slot stays none.
    std::vector<Material*> materials();
    // As many slots as materials, each given its material. Copies made earlier stay alive with the
    // renderer, so that a list read from `materials()` can be given back.
    void SetSharedMaterials(const std::vector<Material*>& materials);

    // Whether the renderer's object throws engine shadows and shows those of others.
    bool castShadows() const { return castShadows_; }
    void SetCastShadows(bool cast) { castShadows_ = cast; }
    bool receiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool receive) { receiveShadows_ = receive; }

    // The mesh's box in the object's space; a mesh given none has no extent.
    const Bounds& meshBounds() const { return meshBounds_; }
    void SetMeshBounds(const Bounds& bounds) { meshBounds_ = bounds; }
    Bounds WorldBounds() const override;

    void Fields(FieldVisitor& f) override;

private:
    struct Slot {
        Ref<Material> drawn;
        Ref<Material> given;
    };

    // Drops no copy another slot still draws with or was given.
    void Retire(std::unique_ptr<Material> copy);

    std::vector<Slot> slots_;
    // The copy each slot made, by slot index; outlives a slot's removal.
    std::vector<std::unique_ptr<Material>> own_;
    std::vector<std::unique_ptr<Material>> retired_;
    Bounds meshBounds_;
    bool castShadows_ = true;
    bool receiveShadows_ = true;
};

}  // namespace engine
