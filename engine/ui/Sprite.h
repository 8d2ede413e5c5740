#pragma once

#include <string>

#include "engine/base/Event.h"
#include "engine/ui/Widget.h"
#include "engine/ui/fwd.h"

namespace engine::ui {

// A sprite of a named collection. A collection that is not registered when the sprite wakes is
// loaded from the resources path of that name.
class Sprite : public Widget {
public:
    const std::string& collectionName() const { return collection_; }
    // Null when the collection is not registered.
    const SpriteCollection* Collection() const;
    void SetCollection(const std::string& collectionName);

    const std::string& spriteName() const { return sprite_; }
    // -1 when the collection lacks the sprite.
    int spriteId() const;
    // Null when the collection or the sprite is missing.
    const SpriteDefinition* CurrentSprite() const;
    // Switches to a sprite of the collection; false, with an error line, and no change when the
    // collection lacks it.
    bool SetSprite(const std::string& spriteName);
    bool SetSprite(int spriteId);
    // Raised when the sprite shows another frame of its collection.
    Event<Sprite*>& spriteChanged() { return spriteChanged_; }

    // The sprite's texture size times the widget's scale.
    Vector2 Size() const override;

    void Awake() override;
    void Fields(FieldVisitor& f) override;

private:
    std::string collection_;
    std::string sprite_;
    Event<Sprite*> spriteChanged_;
    mutable const SpriteCollection* found_ = nullptr;
    // The sprite's id in the collection it was last looked up in, at that collection's revision: sizes are
    // asked every frame, and a look-up by name walks the collection.
    mutable const SpriteCollection* idIn_ = nullptr;
    mutable unsigned idRevision_ = 0;
    mutable int id_ = -1;
};

// A sprite stretched to its dimensions, with borders (in pixels of the texture) that keep their
// size.
class SlicedSprite : public Sprite {
public:
    Vector2 dimensions() const { return dimensions_; }
    void SetDimensions(Vector2 dimensions) { dimensions_ = dimensions; }

    float borderLeft() const { return borderLeft_; }
    float borderBottom() const { return borderBottom_; }
    float borderRight() const { return borderRight_; }
    float borderTop() const { return borderTop_; }
    void SetBorder(float left, float bottom, float right, float top);

    // The dimensions times the widget's scale.
    Vector2 Size() const override;

    void Fields(FieldVisitor& f) override;

private:
    Vector2 dimensions_{100.0F, 100.0F};
    float borderLeft_ = 0;
    float borderBottom_ = 0;
    float borderRight_ = 0;
    float borderTop_ = 0;
};

}  // namespace engine::ui
