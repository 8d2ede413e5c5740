#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/base/EnumNames.h"
#include "engine/math/Vector.h"
#include "engine/math/fwd.h"
#include "engine/object/Script.h"
#include "engine/physics/fwd.h"
#include "game/core/tools/Hook.h"

enum class TypeObjectValidate : int32_t { None = 0, Vehicle = 1, FallingObject = 2 };

constexpr auto EnumNameTable(TypeObjectValidate) {
    using enum TypeObjectValidate;
    return std::to_array<engine::EnumEntry<TypeObjectValidate>>(
        {{None, "None"}, {Vehicle, "Vehicle"}, {FallingObject, "FallingObject"}});
}

// Puts its object back at its last valid position when the position stops being a number, and tests
// bounds and rays for components that are not numbers.
class TransformValidate : public engine::Script {
public:
    // Where the title connects: whether spawned objects get their child structure checked.
    static inline core::Hook<bool()> isStructureCheckedTitle{"TransformValidate::isStructureCheckedTitle"};

    TypeObjectValidate typeObjectValidate = TypeObjectValidate::None;
    engine::Vector3 lastStablePos;

    // Repairs an invalid position; the warning and the analytics record come once per spell of checks that
    // find it invalid, not at every check of the spell.
    void CehckValidatePosition(const std::string& methodName);
    void LogFixed(const std::string& methodName, const std::string& text) const;
    // In the title that asks for it, checks the child structure 3 s later and destroys a malformed object.
    void GOStructureValidation();

    static bool IsNaNinBounds(const engine::GameObject* gameObject, const engine::Bounds& bounds);
    static bool IsNaNinRay(const engine::GameObject* gameObject, const engine::Ray& ray);
    static bool IsNaNinRigidbody(const engine::GameObject* gameObject, const engine::Rigidbody* rigidbody);

    void Update() override { CehckValidatePosition("Update"); }
    void LateUpdate() override { CehckValidatePosition("LateUpdate"); }
    void FixedUpdate() override { CehckValidatePosition("FixedUpdate"); }
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Routine StructureCheck();

    bool invalidSpell = false;
};
