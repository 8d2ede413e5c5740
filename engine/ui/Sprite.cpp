#include "engine/ui/Sprite.h"

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/SpriteCollection.h"

namespace engine::ui {

// A collection stays registered for the process once read (read again, it fills the same one), so the one
// found is kept while the name stays: the HUD asks every sprite's size at every frame.
const SpriteCollection* Sprite::Collection() const {
    // A registered collection stays at its place under its name, so the one found stands until the name
    // changes, which forgets it.
    if (found_ == nullptr)
        found_ = SpriteCollections::Find(collection_);
    return found_;
}

namespace {
// A sprite may be set before its own Awake has loaded its collection (by a parent's enable handling).
const SpriteCollection* LoadedCollection(const Sprite& sprite) {
    const SpriteCollection* collection = sprite.Collection();
    return collection || sprite.collectionName().empty() ? collection
                                                         : SpriteCollections::Load(sprite.collectionName());
}
}  // namespace

void Sprite::SetCollection(const std::string& collectionName) {
    collection_ = collectionName;
    found_ = nullptr;
    if (!collection_.empty() && !Collection())
        SpriteCollections::Load(collection_);
}

int Sprite::spriteId() const {
    const SpriteCollection* collection = Collection();
    if (!collection)
        return -1;
    if (idIn_ != collection || idRevision_ != collection->revision()) {
        id_ = collection->GetSpriteIdByName(sprite_);
        idIn_ = collection;
        idRevision_ = collection->revision();
    }
    return id_;
}

const SpriteDefinition* Sprite::CurrentSprite() const {
    const int id = spriteId();
    return id < 0 ? nullptr : found_->Definition(id);
}

bool Sprite::SetSprite(const std::string& spriteName) {
    const SpriteCollection* collection = LoadedCollection(*this);
    if (!collection || collection->GetSpriteIdByName(spriteName) < 0) {
        Debug::LogError("Sprite '" + spriteName + "' not found in collection '" + collection_ + "' (on '" +
                        gameObject()->name() + "').");
        return false;
    }
    if (spriteName != sprite_) {
        sprite_ = spriteName;
        idIn_ = nullptr;
        spriteChanged_.Invoke(this);
    }
    return true;
}

bool Sprite::SetSprite(int spriteId) {
    const SpriteCollection* collection = LoadedCollection(*this);
    const SpriteDefinition* definition = collection ? collection->Definition(spriteId) : nullptr;
    if (!definition) {
        Debug::LogError("Sprite id " + std::to_string(spriteId) + " not found in collection '" + collection_ +
                        "' (on '" + gameObject()->name() + "').");
        return false;
    }
    if (definition->name != sprite_) {
        sprite_ = definition->name;
        idIn_ = nullptr;
        spriteChanged_.Invoke(this);
    }
    return true;
}

Vector2 Sprite::Size() const {
    const SpriteDefinition* definition = CurrentSprite();
    if (!definition)
        return Vector2::zero();
    return {definition->size.x * scale().x, definition->size.y * scale().y};
}

void Sprite::Awake() {
    SetCollection(collection_);
}

void Sprite::Fields(FieldVisitor& f) {
    Widget::Fields(f);
    f("collection", collection_);
    found_ = nullptr;
    f("sprite", sprite_);
    idIn_ = nullptr;
}

void SlicedSprite::SetBorder(float left, float bottom, float right, float top) {
    borderLeft_ = left;
    borderBottom_ = bottom;
    borderRight_ = right;
    borderTop_ = top;
}

Vector2 SlicedSprite::Size() const {
    return {dimensions_.x * scale().x, dimensions_.y * scale().y};
}

void SlicedSprite::Fields(FieldVisitor& f) {
    Sprite::Fields(f);
    f("dimensions", dimensions_);
    f("borderLeft", borderLeft_);
    f("borderBottom", borderBottom_);
    f("borderRight", borderRight_);
    f("borderTop", borderTop_);
}

ENGINE_REGISTER_COMPONENT(Sprite, "Sprite");
ENGINE_REGISTER_COMPONENT(SlicedSprite, "SlicedSprite");

}  // namespace engine::ui
