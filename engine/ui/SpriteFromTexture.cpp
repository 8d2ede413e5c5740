/*
 * Holds a retained texture and marks it as the built one on a build; destruction clears it, which
 * gives the retain back.
 */
#include "engine/ui/SpriteFromTexture.h"

#include "engine/assets/Texture2D.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

ENGINE_REGISTER_COMPONENT(SpriteFromTexture, "SpriteFromTexture");

void SpriteFromTexture::SetTexture(Texture2D* texture) {
    if (texture == texture_.get())
        return;
    // The equality check above keeps this release from dropping the very texture that is about to
    // be retained.
    if (Texture2D* previous = texture_.get())
        previous->Release();
    texture_ = texture;
    if (texture)
        texture->Retain();
}

void SpriteFromTexture::ForceBuild() {
    built_ = texture_;
}

Sprite* SpriteFromTexture::sprite() const {
    return gameObject() ? gameObject()->GetComponent<Sprite>() : nullptr;
}

void SpriteFromTexture::OnDestroy() {
    SetTexture(nullptr);
}

}  // namespace engine::ui
