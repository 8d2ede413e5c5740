/*
 * Loads a texture from a game bundle asynchronously and shows it through a SpriteFromTexture.
 * OnEnable either shows what is already loaded or starts a load through SetTexture; the load's
 * callback sets isTextureLoaded and hands over to OnTextureLoaded, which builds and activates the
 * picture. With unloadOnDisable, OnDisable clears that flag, so the next enable loads again.
 */
#include "game/net/bundles/SpriteFromAssetBundle.h"

#include "engine/assets/Resources.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/net/bundles/AssetBundleManager.h"
#include "game/net/bundles/SpriteFromRes.h"

ENGINE_REGISTER_COMPONENT(SpriteFromAssetBundle, "SpriteFromAssetBundle");

void SpriteFromAssetBundle::Fields(engine::FieldVisitor& f) {
    f("assetBundleName", assetBundleName);
    f("texName", texName);
    f("sprFromTex", sprFromTex);
    f("controlledAnchor", controlledAnchor);
    f("useQualityDependentTextures", useQualityDependentTextures);
    f("unloadOnDisable", unloadOnDisable);
}

void SpriteFromAssetBundle::Init() {
    if (isInited)
        return;
    isInited = true;
    SpriteLoaders::InitCommon(controlledAnchor.get());
    // A sprite given through SetSprite beforehand is kept.
    if (!sprite && sprFromTex)
        sprite = sprFromTex->sprite();
}

void SpriteFromAssetBundle::SetTexture(const std::string& _texName, std::function<void()> done) {
    if (_texName.empty() || assetBundleName.empty()) {
        if (done)
            done();
        return;
    }
    Init();
    texName = _texName;
    // With the bundle name "offers" and the folder "1x" this gives "offers/1x".
    const std::string bundle = useQualityDependentTextures
                                   ? assetBundleName + "/" + SpriteLoaders::ResolutionFolder()
                                   : assetBundleName;
    AssetBundles::AssetBundleManager::LoadGameAssetAsync<engine::Texture2D>(
        bundle, texName, this, [this, done = std::move(done)](engine::Texture2D* texture) {
            if (texture) {
                if (sprFromTex)
                    sprFromTex->SetTexture(texture);
                // Stays false after a failed load, so the next enable tries the same name again.
                isTextureLoaded = true;
                OnTextureLoaded();
            }
            if (done)
                done();
        });
}

void SpriteFromAssetBundle::OnTextureLoaded() {
    // The load may end while the loader is hidden. The texture is then set but not built, and
    // OnEnable comes back here to finish.
    if (!gameObject() || !gameObject()->activeInHierarchy() || !sprFromTex)
        return;
    sprFromTex->ForceBuild();
    sprFromTex->gameObject()->SetActive(true);
}

void SpriteFromAssetBundle::OnEnable() {
    if (isTextureLoaded) {
        OnTextureLoaded();
        return;
    }
    SetTexture(texName);
}

void SpriteFromAssetBundle::OnDisable() {
    if (!unloadOnDisable)
        return;
    if (sprFromTex) {
        sprFromTex->gameObject()->SetActive(false);
        // The placeholder takes the picture's place before the unload below, so that this sprite
        // no longer holds the large texture as in use.
        sprFromTex->SetTexture(SpriteLoaders::WhiteSquare());
        sprFromTex->ForceBuild();
    }
    isTextureLoaded = false;
    engine::Resources::UnloadUnusedAssets();
}
