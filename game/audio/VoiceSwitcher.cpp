/*
 * Swaps the voice pack in the scene whenever the switcher wakes or the settings or language
 * change. Each trigger starts a coroutine that removes the old packs, waits, asks whether the
 * language has packs, then loads the one named by PackName and instantiates it. A generation
 * number shared by the coroutines lets the newest reload win. The list of languages is static
 * state, filled once by reading the names of the packs in the bundle.
 */
#include "game/audio/VoiceSwitcher.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <utility>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetBundle.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/VoiceManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/data/MapId.h"
#include "game/data/ProfileInfo.h"
#include "game/net/bundles/AssetBundleLoadOperation.h"
#include "game/net/bundles/AssetBundleManager.h"

ENGINE_REGISTER_COMPONENT(VoiceSwitcher, "VoiceSwitcher");

namespace {

using AssetBundles::AssetBundleManager;
using Language = Localizer::LocalizationLanguage;

constexpr int EVENT_PRIORITY = 3;
constexpr float RELOAD_DELAY_SECONDS = 1.0F;

// No active scene, or one whose name is not a MapId, counts as the loading scene, so no pack is
// loaded there.
bool InLoadingScene() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    const MapId map =
        engine::EnumParse<MapId>(scene ? scene->name() : std::string()).value_or(MapId::LoadingScene);
    return map == MapId::LoadingScene || map == MapId::LoadingSceneSL;
}

// Drops the packs read from the voice bundle that nothing holds any more; the engine's own unloading of
// every unused asset would also take assets that live components name without holding them.
void ReleaseUnusedPacks() {
    std::string title = engine::EnumName(GameData::CurInterface());
    // Bundle names are lower case, as in "deepreign/voices". The parameter is an unsigned char
    // because tolower is undefined for negative values.
    std::ranges::transform(title, title.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string error;
    const AssetBundles::LoadedAssetBundle* loaded =
        AssetBundleManager::GetLoadedAssetBundle(title + "/" + VoiceSwitcher::BUNDLE_NAME, error);
    // A bundle that is not loaded gives null and there is nothing to release; the error text is
    // not used.
    if (engine::AssetBundle* bundle = loaded ? loaded->m_AssetBundle.get() : nullptr)
        bundle->UnloadUnusedAssets();
}

}  // namespace

// Takes what follows the last underscore: "VoiceManagerBattleDR_English" gives "English", while a
// name without an underscore gives none.
std::optional<Language> VoiceSwitcher::PackLanguage(const std::string& packName) {
    const size_t underscore = packName.rfind('_');
    if (underscore == std::string::npos)
        return std::nullopt;
    return engine::EnumParse<Language>(std::string_view(packName).substr(underscore + 1));
}

std::string VoiceSwitcher::PackName() {
    // The hangar wins over the tutorial: the tutorial part is added only outside it.
    const bool hangar = GameData::IsHangarScene();
    return core::Format("VoiceManager{0}{1}{2}_{3}", std::string(hangar ? "Hangar" : "Battle"),
                        std::string(!hangar && ProfileInfo::IsBattleTutorial() ? "Tutorial" : ""),
                        GameData::InterfaceShortName(), engine::EnumName(Localizer::Language()));
}

// False until a listing has filled the list.
bool VoiceSwitcher::IsCurrentLanguageAvailable() {
    return std::ranges::find(availableLanguages.live(), Localizer::Language()) != availableLanguages->end();
}

// The answer may come before this returns or some frames later, so a caller must handle both.
// Without a bundle manager it answers from the list as it stands and leaves the cache flag unset,
// so a later call can still do the listing.
void VoiceSwitcher::AvailabilityChecking(std::function<void(bool available)> answer) {
    if (isAvailabilityCached || !AssetBundleManager::Instance()) {
        answer(IsCurrentLanguageAvailable());
        return;
    }
    isAvailabilityCached = true;
    availableLanguages->clear();
    AssetBundleManager::LoadAllGameAssetsAsync<engine::Template>(
        BUNDLE_NAME, nullptr, [answer = std::move(answer)](std::vector<engine::Template*> packs) {
            for (const engine::Template* pack : packs) {
                const std::optional<Language> language = pack ? PackLanguage(pack->name()) : std::nullopt;
                // One null pack, or one whose name ends in no language, ends the listing with a
                // logged error and the answer false.
                if (!language) {
                    engine::Debug::LogError(
                        core::Format("[VoiceSwitcher] The voice pack '{0}' names no language",
                                     pack ? pack->name() : std::string()));
                    answer(false);
                    return;
                }
                // A language appears once per pack, so it can repeat; only membership is asked.
                availableLanguages->push_back(*language);
            }
            // The packs were read just for their names, so they can go before the answer is given.
            ReleaseUnusedPacks();
            answer(IsCurrentLanguageAvailable());
        });
}

void VoiceSwitcher::Awake() {
    UpdateVoiceManager();
    Dispatcher::Subscribe<EventId::SettingsSubmited, &VoiceSwitcher::OnSettingsSubmited>(this,
                                                                                         EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::BattleSettingsSubmited, &VoiceSwitcher::OnSettingsSubmited>(
        this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::OnLanguageChange, &VoiceSwitcher::OnSettingsSubmited>(this,
                                                                                         EVENT_PRIORITY);
}

// Mirrors the three subscriptions in Awake; an event added there needs its line here.
void VoiceSwitcher::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::SettingsSubmited, &VoiceSwitcher::OnSettingsSubmited>(this);
    Dispatcher::Unsubscribe<EventId::BattleSettingsSubmited, &VoiceSwitcher::OnSettingsSubmited>(this);
    Dispatcher::Unsubscribe<EventId::OnLanguageChange, &VoiceSwitcher::OnSettingsSubmited>(this);
}

void VoiceSwitcher::OnSettingsSubmited(EventInfo_SimpleEvent&) {
    UpdateVoiceManager();
}

void VoiceSwitcher::UpdateVoiceManager() {
    // Returns before the generation is raised, so a reload already running goes on.
    if (InLoadingScene() || ProfileInfo::languageIndex.live() < 1)
        return;
    // Raised before the start: a reload holding 1 finds 2 at its next check and stops.
    StartCoroutine(VoiceManagerLoading(++loadGeneration));
}

engine::Routine VoiceSwitcher::VoiceManagerLoading(uint64_t generation) {
    // The pack's name and the availability both depend on the localizer's language.
    while (!Localizer::Loaded()) {
        if (Cancelled(generation))
            co_return;
        co_yield nullptr;
    }
    // Inactive packs are included. This comes before the check for disabled voices, which is how
    // switching voices off silences the scene.
    for (VoiceManager* manager : engine::FindObjectsOfType<VoiceManager>(true))
        engine::Object::Destroy(manager->gameObject());
    // Gives the queued destruction a frame to finish, so the old pack no longer holds its assets
    // when they are released.
    co_yield nullptr;
    ReleaseUnusedPacks();
    if (Cancelled(generation))
        co_return;
    co_yield nullptr;
    if (Cancelled(generation))
        co_return;
    co_yield engine::WaitForSeconds(RELOAD_DELAY_SECONDS);

    // Shared with the callback, which may run after this coroutine is gone. The optional tells
    // "not answered yet" from the answer false.
    auto available = std::make_shared<std::optional<bool>>();
    AvailabilityChecking([available](bool answer) { *available = answer; });
    // Named, not a temporary of the yield: the compiler would destroy such a capture twice.
    const auto answered = [available] { return available->has_value(); };
    co_yield engine::WaitUntil(answered);
    // Read after the waits, so a switch made during the delay still counts.
    if (ProfileInfo::isVoiceDisabled.live() || !**available)
        co_return;

    const std::string name = PackName();
    // The outer optional says that the load has ended; a null pointer inside it says that it found
    // no pack.
    auto loaded = std::make_shared<std::optional<engine::Template*>>();
    AssetBundleManager::LoadGameAssetAsync<engine::Template>(
        BUNDLE_NAME, name, this, [loaded](engine::Template* pack) { *loaded = pack; });
    const auto arrived = [loaded] { return loaded->has_value(); };
    co_yield engine::WaitUntil(arrived);
    // No wait follows this check, so an outdated reload cannot add a second pack beside the newer
    // one's.
    if (Cancelled(generation))
        co_return;
    if (engine::Template* pack = **loaded)
        engine::Instantiate(pack);
    else
        engine::Debug::LogError("Can't instantiate VoiceManager prefab from bundle 'voices' with name '" +
                                name + "'!");
}
