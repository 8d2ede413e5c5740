#pragma once

#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"

// The sprites under one object treated as one. Built over an object without sprites it stays inactive
// and ignores every change.
class SpriteGroup {
public:
    // Throws std::invalid_argument for a null parent.
    explicit SpriteGroup(engine::Transform* parentTransform);

    engine::GameObject* GO() const { return go.get(); }
    bool active() const { return isActive; }
    bool multiSprite() const { return isMultiSprite; }
    const std::vector<engine::Ref<engine::ui::Sprite>>& sprites() const { return spriteList; }

    // The first sprite's scale (zero without one); setting scales every sprite.
    engine::Vector3 SpriteScale() const;
    void SetSpriteScale(engine::Vector3 scale) { SetScale(scale); }
    void SetScale(engine::Vector3 scale);
    // The first sprite's colour only.
    engine::Color SpriteColor() const;
    void SetSpriteColor(engine::Color color);
    // Only for a group of one sprite.
    void SetSprite(const std::string& spriteName);
    // "" for a group of several sprites.
    std::string CurrentSpriteName() const;

private:
    std::vector<engine::Ref<engine::ui::Sprite>> spriteList;
    bool isActive = false;
    bool isMultiSprite = false;
    engine::Ref<engine::GameObject> go;
};

// Sprites that show the frame their main sprite shows.
class ConnectedSprite : public engine::Script {
public:
    engine::Ref<engine::ui::Sprite> mainSprite;
    std::vector<engine::Ref<engine::ui::Sprite>> conectedSprites;

    void SpriteChanged(engine::ui::Sprite* sprite);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;
};

// A label that knows the height of one of its text lines in the current language.
class BonusStatsLabel : public engine::Script {
public:
    engine::Ref<engine::ui::Label> lblBonusStats;
    float textLineInterval = 0;

    void DefineTextLineInterval();
    void OnEnabled();
    float GetStringHeight() const { return textLineInterval; }
    void SetText(const std::string& text);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnLanguageChange(EventInfo_SimpleEvent& info);
};

// Moves its objects down on 5:4 screens.
class SpriteHelper : public engine::Script {
public:
    std::vector<engine::Ref<engine::GameObject>> ladies;

    void Start() override;
    void Fields(engine::FieldVisitor& f) override;
};

class BaseSpriteExtensions {
public:
    BaseSpriteExtensions() = delete;
    // Replaces the alpha, keeping red, green and blue; a null widget is skipped.
    static void SetAlpha(engine::ui::Widget* widget, float alpha);
};
