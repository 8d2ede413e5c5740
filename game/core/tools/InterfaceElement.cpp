/*
 * Adapts sprites, labels and bare transforms to one interface. The base class handles position,
 * rotation and scale through the game object, while the sprite and label classes add colour and
 * text through a second reference to their component. Each call tests its reference first, so an
 * element whose object is gone reads as the defaults and ignores writes. Size is the special case:
 * only sliced sprites support it, and other sprites log an error.
 */
#include "game/core/tools/InterfaceElement.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "game/core/text/StringFormat.h"

namespace {

// The kind's own name, without its namespaces ("Sprite").
std::string TypeName(const engine::ui::Sprite& sprite) {
    // Taken through a reference, typeid names the sprite's actual class. If demangling fails, the
    // raw name is used instead.
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free, not
    // delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(sprite).name(), nullptr, nullptr, &status), std::free);
    std::string name =
        status == 0 && demangled ? std::string(demangled.get()) : std::string(typeid(sprite).name());
    // "engine::ui::Sprite" is cut after its last "::" to leave "Sprite".
    const std::size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

}  // namespace

engine::GameObject* InterfaceElementBase::GetGameObject() const {
    return go.get();
}

engine::Vector3 InterfaceElementBase::GetLocalPosition() const {
    return go ? go->transform()->localPosition() : engine::Vector3::zero();
}
void InterfaceElementBase::SetLocalPosition(engine::Vector3 position) {
    if (go)
        go->transform()->SetLocalPosition(position);
}
engine::Quaternion InterfaceElementBase::GetLocalRotation() const {
    return go ? go->transform()->localRotation() : engine::Quaternion::identity();
}
void InterfaceElementBase::SetLocalRotation(engine::Vector3 eulerAngles) {
    if (go)
        go->transform()->SetLocalEulerAngles(eulerAngles);
}
engine::Vector3 InterfaceElementBase::GetLocalScale() const {
    return go ? go->transform()->localScale() : engine::Vector3::one();
}
void InterfaceElementBase::SetLocalScale(engine::Vector3 scale) {
    if (go)
        go->transform()->SetLocalScale(scale);
}

// The base gets the sprite's own game object, so moving the element moves the sprite. A null
// sprite leaves both references empty.
ActivationScriptSprite::ActivationScriptSprite(engine::ui::Sprite* sprite)
    : InterfaceElementBase(sprite ? sprite->gameObject() : nullptr), sprite(sprite) {}

engine::Color ActivationScriptSprite::GetColor() const {
    return sprite ? sprite->color() : engine::Color::white();
}
void ActivationScriptSprite::SetColor(engine::Color color) {
    if (sprite)
        sprite->SetColor(color);
}
std::string ActivationScriptSprite::GetText() const {
    // Having no current picture counts the same as having no sprite: the name is empty.
    const engine::ui::SpriteDefinition* definition = sprite ? sprite->CurrentSprite() : nullptr;
    return definition ? definition->name : std::string();
}
void ActivationScriptSprite::SetText(const std::string& text) {
    // An empty name is ignored and the picture stays, so writing back an empty GetText changes
    // nothing.
    if (sprite && !text.empty())
        sprite->SetSprite(text);
}
engine::Vector3 ActivationScriptSprite::GetSize() const {
    if (!sprite)
        return engine::Vector3::one();
    if (const auto* sliced = dynamic_cast<const engine::ui::SlicedSprite*>(sprite.get())) {
        const engine::Vector2 dimensions = sliced->dimensions();
        // Dimensions are flat; z is filled with 1 to match the default size, and SetSize ignores
        // it.
        return {dimensions.x, dimensions.y, 1.0F};
    }
    engine::Debug::LogError(
        core::Format("Unsupported Sprite Type! You must assign needed action to {0}.", TypeName(*sprite)));
    return engine::Vector3::one();
}
void ActivationScriptSprite::SetSize(engine::Vector3 size) {
    // A sprite that is gone is passed over silently; only a live one of the wrong kind logs the
    // error.
    if (!sprite)
        return;
    if (auto* sliced = dynamic_cast<engine::ui::SlicedSprite*>(sprite.get())) {
        sliced->SetDimensions({size.x, size.y});
        return;
    }
    engine::Debug::LogError(
        core::Format("Unsupported Sprite Type! You must assign needed action to {0}.", TypeName(*sprite)));
}

ActivationScriptTextLabel::ActivationScriptTextLabel(engine::ui::Label* textMesh)
    : InterfaceElementBase(textMesh ? textMesh->gameObject() : nullptr), textMesh(textMesh) {}

engine::Color ActivationScriptTextLabel::GetColor() const {
    return textMesh ? textMesh->color() : engine::Color::white();
}
void ActivationScriptTextLabel::SetColor(engine::Color color) {
    if (textMesh)
        textMesh->SetColor(color);
}
std::string ActivationScriptTextLabel::GetText() const {
    return textMesh ? textMesh->text() : std::string();
}
// Unlike the sprite version, an empty text is passed on and clears the label.
void ActivationScriptTextLabel::SetText(const std::string& text) {
    if (textMesh)
        textMesh->SetText(text);
}
