/*
 * Loads a texture from the resources synchronously and shows it through a SpriteFromTexture; the
 * SpriteLoaders helpers here also serve the bundle loader. SetTexture is the centre: it may change
 * the requested name by title, language and label, builds a resource path, loads and assigns the
 * texture. OnEnable repeats it with the stored name, and OnDisable swaps in the white placeholder
 * and unloads the texture that resourcesTextureLink holds.
 */
#include "game/net/bundles/SpriteFromRes.h"

#include "engine/assets/Resources.h"
#include "engine/base/ClientState.h"
#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/debug/DT.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/data/Titles.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(SpriteFromRes, "SpriteFromRes");

struct SpriteFromRes::State {
    engine::Ref<engine::Texture2D> whiteSquare;
};

namespace {

constexpr auto whiteSquare = engine::LiveField{&SpriteFromRes::State::whiteSquare};

constexpr Game CharacterTitles = static_cast<Game>(41);

bool RussianInterface() {
    return Localizer::Language() == Localizer::LocalizationLanguage::Russian;
}

// Compares the whole name, so "tutorCharacterMan" is not touched by the rule for "Man".
void Rename(std::string& name, std::string_view from, std::string_view to) {
    if (name == from)
        name = to;
}

}  // namespace

void SpriteLoaders::InitCommon(engine::ui::Anchor* controlledAnchor) {
    // A camera that the anchor already has is never replaced.
    if (controlledAnchor && !controlledAnchor->camera()) {
        if (engine::ui::UICamera* camera = GameData::CurSceneGuiCamera())
            controlledAnchor->SetCamera(camera);
    }
    if (!whiteSquare)
        whiteSquare = engine::Resources::Load<engine::Texture2D>("Common/Textures/white");
}

std::string SpriteLoaders::ResolutionFolder() {
    const std::string& platform = GameData::SpriteResolution();
    return platform.empty() ? "1x" : platform;
}

engine::Texture2D* SpriteLoaders::WhiteSquare() {
    return whiteSquare.live().get();
}

void SpriteFromRes::Fields(engine::FieldVisitor& f) {
    f("texName", texName);
    f("sprName", sprName);
    f("sprFromTex", sprFromTex);
    f("controlledAnchor", controlledAnchor);
    f("isCrossProjectTexture", isCrossProjectTexture);
    f("useQualityDependentTextures", useQualityDependentTextures);
}

void SpriteFromRes::Init() {
    if (isInited)
        return;
    isInited = true;
    SpriteLoaders::InitCommon(controlledAnchor.get());
    if (!sprite && sprFromTex)
        sprite = sprFromTex->sprite();
}

void SpriteFromRes::SetTexture(std::string _texName) {
    if (_texName.empty())
        return;
    if (GameData::IsGame(CharacterTitles)) {
        // Outside the Russian interface a request for "Lady" becomes "Man"; in it, "Man" becomes
        // "Lady". Names that match no rule pass through.
        if (RussianInterface()) {
            Rename(_texName, "Man", "Lady");
            Rename(_texName, "tutorCharacterMan", "tutorCharacter");
        } else {
            Rename(_texName, "Lady", "Man");
            Rename(_texName, "tutorCharacter", "tutorCharacterMan");
        }
        // For these two names the label's text names the texture, unless there is no label or it
        // reads "info".
        if ((_texName == "VehicleOfferBG" || _texName == "VehicleKitDetails") && sprName &&
            sprName->text() != "info")
            _texName = sprName->text();
    }
    Init();
    // Stores the name after the changes above, and before the load, so TexName also reports a name
    // whose texture was not found.
    texName = _texName;
    const std::string folder = isCrossProjectTexture ? "Common" : engine::EnumName(GameData::CurInterface());
    // For example "DeepReign/Textures/1x/Man", or "Common/Textures/sky" for a cross-project
    // texture without the resolution folder.
    const std::string path =
        useQualityDependentTextures
            ? core::Format("{0}/Textures/{1}/{2}", folder, SpriteLoaders::ResolutionFolder(), texName)
            : core::Format("{0}/Textures/{1}", folder, texName);
    engine::Texture2D* texture = engine::Resources::Load<engine::Texture2D>(path);
    // Returning here leaves the previous texture and its link in place, so the old picture stays.
    if (!texture) {
        DT::LogError("SpriteFromRes. Cant find texture {0}", "Assets/Resources/" + path);
        return;
    }
    resourcesTextureLink = texture;
    if (sprFromTex) {
        sprFromTex->SetTexture(texture);
        // While the loader is inactive the texture is only assigned; OnEnable calls SetTexture
        // again and builds it then.
        if (gameObject()->activeInHierarchy())
            sprFromTex->ForceBuild();
    }
}

void SpriteFromRes::SetTexture(const std::string& _texName, float x, float y) {
    SetTexture(_texName);
    SetTextureDimensions(x, y);
}

void SpriteFromRes::SetTextureDimensions(float x, float y) {
    // The cast gives null for a missing sprite as well as for one of another kind, and both are
    // ignored.
    if (auto* sliced = dynamic_cast<engine::ui::SlicedSprite*>(sprite.get()))
        sliced->SetDimensions({x, y});
}

void SpriteFromRes::SetupCharacterTexture(bool isBattle) {
    // Picks the name by language itself, because the renaming in SetTexture does not match names
    // ending in "_battle". Outside the Russian interface a battle gives
    // "tutorCharacterMan_battle".
    SetTexture(std::string(RussianInterface() ? "tutorCharacter" : "tutorCharacterMan") +
               (isBattle ? "_battle" : ""));
}

void SpriteFromRes::OnEnable() {
    SetTexture(texName);
    if (sprFromTex)
        sprFromTex->gameObject()->SetActive(true);
}

void SpriteFromRes::OnDisable() {
    if (sprFromTex) {
        // The placeholder must be in place before the texture is unloaded below, or the sprite
        // would still refer to an unloaded one.
        sprFromTex->SetTexture(SpriteLoaders::WhiteSquare());
        sprFromTex->ForceBuild();
        sprFromTex->gameObject()->SetActive(false);
    }
    if (engine::Texture2D* texture = resourcesTextureLink.get())
        engine::Resources::UnloadAsset(texture);
    // Cleared so that a second disable without a load between has nothing to unload.
    resourcesTextureLink = nullptr;
}
