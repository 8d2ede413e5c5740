#pragma once

#include <functional>
#include <string>

#include "engine/assets/Texture2D.h"
#include "engine/object/Script.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteFromTexture.h"

// Shows one large picture of a game bundle on a sprite; with unloadOnDisable it is dropped when hidden.
class SpriteFromAssetBundle : public engine::Script {
public:
    // `done` runs once the load has ended (at once for an empty name or bundle), whatever it found.
    void SetTexture(const std::string& _texName, std::function<void()> done = {});

    engine::ui::Sprite* Sprite() const { return sprite.get(); }
    void SetSprite(engine::ui::Sprite* value) { sprite = value; }
    const std::string& TexName() const { return texName; }
    bool IsTextureLoaded() const { return isTextureLoaded; }

    void Fields(engine::FieldVisitor& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Init();
    void OnTextureLoaded();

    std::string assetBundleName;
    std::string texName;
    engine::Ref<engine::ui::SpriteFromTexture> sprFromTex;
    engine::Ref<engine::ui::Anchor> controlledAnchor;
    bool useQualityDependentTextures = true;
    bool unloadOnDisable = false;
    bool isInited = false;
    bool isTextureLoaded = false;
    engine::Ref<engine::ui::Sprite> sprite;
};
