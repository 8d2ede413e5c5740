#pragma once

#include <string>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"

namespace engine::ui {
class Label;
class Sprite;
}  // namespace engine::ui

// One face over a label, a sprite or a bare transform, for code that recolours or resizes mixed groups.
class InterfaceElement {
public:
    virtual ~InterfaceElement() = default;
    virtual engine::GameObject* GetGameObject() const = 0;
    virtual engine::Color GetColor() const = 0;
    virtual void SetColor(engine::Color color) = 0;
    virtual std::string GetText() const = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual engine::Vector3 GetSize() const = 0;
    virtual void SetSize(engine::Vector3 size) = 0;
    virtual engine::Vector3 GetLocalPosition() const = 0;
    virtual void SetLocalPosition(engine::Vector3 position) = 0;
    virtual engine::Quaternion GetLocalRotation() const = 0;
    // Euler angles in degrees.
    virtual void SetLocalRotation(engine::Vector3 eulerAngles) = 0;
    virtual engine::Vector3 GetLocalScale() const = 0;
    virtual void SetLocalScale(engine::Vector3 scale) = 0;
};

// The bare transform: white, no text, unit size; only the transform changes. Every operation on an
// object that is gone does nothing and answers the defaults.
class InterfaceElementBase : public InterfaceElement {
public:
    explicit InterfaceElementBase(engine::GameObject* go) : go(go) {}

    engine::GameObject* GetGameObject() const final;
    engine::Color GetColor() const override { return engine::Color::white(); }
    void SetColor(engine::Color) override {}
    std::string GetText() const override { return {}; }
    void SetText(const std::string&) override {}
    engine::Vector3 GetSize() const override { return engine::Vector3::one(); }
    void SetSize(engine::Vector3) override {}
    engine::Vector3 GetLocalPosition() const final;
    void SetLocalPosition(engine::Vector3 position) final;
    engine::Quaternion GetLocalRotation() const final;
    void SetLocalRotation(engine::Vector3 eulerAngles) final;
    engine::Vector3 GetLocalScale() const final;
    void SetLocalScale(engine::Vector3 scale) final;

protected:
    engine::Ref<engine::GameObject> go;
};

class ActivationScriptTransform final : public InterfaceElementBase {
public:
    using InterfaceElementBase::InterfaceElementBase;
};

class ActivationScriptSprite final : public InterfaceElementBase {
public:
    explicit ActivationScriptSprite(engine::ui::Sprite* sprite);

    engine::Color GetColor() const override;
    void SetColor(engine::Color color) override;
    // The current sprite's name; setting a non-empty name switches the picture.
    std::string GetText() const override;
    void SetText(const std::string& text) override;
    // Only a sliced sprite has a size to give and take; other kinds log an error.
    engine::Vector3 GetSize() const override;
    void SetSize(engine::Vector3 size) override;

private:
    engine::Ref<engine::ui::Sprite> sprite;
};

class ActivationScriptTextLabel final : public InterfaceElementBase {
public:
    explicit ActivationScriptTextLabel(engine::ui::Label* textMesh);

    engine::Color GetColor() const override;
    void SetColor(engine::Color color) override;
    std::string GetText() const override;
    void SetText(const std::string& text) override;

private:
    engine::Ref<engine::ui::Label> textMesh;
};
