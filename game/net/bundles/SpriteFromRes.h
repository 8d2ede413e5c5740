#pragma once

#include <string>

#include "engine/assets/Texture2D.h"
#include "engine/object/Script.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteFromTexture.h"

// Shows one large picture of the resources on a sprite while enabled and drops it again when hidden.
class SpriteFromRes : public engine::Script {
public:
    struct State;

    void SetTexture(std::string _texName);
    void SetTexture(const std::string& _texName, float x, float y);
    // Only a sliced sprite takes dimensions.
    void SetTextureDimensions(float x, float y);
    void SetupCharacterTexture(bool isBattle);

    engine::ui::Sprite* Sprite() const { return sprite.get(); }
    void SetSprite(engine::ui::Sprite* value) { sprite = value; }
    const std::string& TexName() const { return texName; }
    engine::Texture2D* ResourcesTextureLink() const { return resourcesTextureLink.get(); }

    void Fields(engine::FieldVisitor& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Init();

    std::string texName;
    engine::Ref<engine::ui::Label> sprName;
    engine::Ref<engine::ui::SpriteFromTexture> sprFromTex;
    engine::Ref<engine::ui::Anchor> controlledAnchor;
    bool isCrossProjectTexture = false;
    bool useQualityDependentTextures = true;
    bool isInited = false;
    engine::Ref<engine::Texture2D> resourcesTextureLink;
    engine::Ref<engine::ui::Sprite> sprite;
};

// Helpers the sprite loaders share.
namespace SpriteLoaders {
// The anchor takes the scene's interface camera when it has none; the placeholder is loaded once.
void InitCommon(engine::ui::Anchor* controlledAnchor);
// The device's resolution folder, "1x" before one is chosen.
std::string ResolutionFolder();
// The placeholder a hidden picture shows; null until a loader has initialised.
engine::Texture2D* WhiteSquare();
}  // namespace SpriteLoaders
