#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/di/Container.h"
#include "engine/di/SceneLoader.h"
#include "engine/di/fwd.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "engine/ui/fwd.h"
#include "game/core/tools/Hook.h"
#include "game/ui/MessageBox.h"

namespace engine {
class Template;
}
namespace AssetBundles {
class AssetBundleManager;
}
class DownloadNewerVersion;

// The driver of the loading scene, through which the client starts and every scene change passes: it brings
// up what the whole run needs (splash, message box, bundles, atlases, music, advices, analytics objects), on
// the first pass waits for the server's options and fills the appearance catalogues, saves the profile and
// counts the launch, asks for the licence agreement while it is not accepted and then loads the requested
// scene, the hangar when none was requested. An error on the way ends start-up with a critical message.
class Loading : public engine::Script, public engine::di::Injectable {
public:
    // This client's share of the statics below.
    struct State;
    using ExtraBindings = engine::di::SceneLoader::ExtraBindings;

    static constexpr const char* LOADING_SCENE = "LoadingScene";
    static constexpr const char* LOADING_SCENE_SL = "LoadingSceneSL";
    static constexpr const char* EULA_PAGE_PATH = "Common/EULAInfoPage";
    static constexpr const char* EULA_PAGE_PATH_BQ = "Common/EULAInfoPageBQ";
    static constexpr const char* DEVTODEV_PATH = "Common/[devtodev]";
    static constexpr const char* SAVE_FAILED_TEXT = "Server data error";

    // Whether the hangar scene of this process has not been left yet; the hangar controller knows.
    static inline core::Hook<bool()> hangarFirstEnter{"Loading::hangarFirstEnter"};

    engine::Ref<engine::Template> musicBoxPrefab;
    engine::Ref<engine::Template> appsFlyerPrefab;
    bool isUserAgreeToDownload = false;

    static Loading* Instance();
    // The interface camera on the driver's object serves as both of the scene's interface cameras.
    engine::ui::UICamera* GuiCamera() const;
    engine::ui::UICamera* Tk2dGuiCamera() const;

    static bool IsBundlesLoaded();
    // The battle map played last, for the hangar after the battle; empty before the first battle.
    static const std::string& PreviousScene();
    // The scene the next pass of the loading scene loads; empty for the hangar.
    static const std::string& SceneToLoad();

    // Changes to `scene` through the loading scene; the bindings go to the new scene's container.
    static void LoadScene(const std::string& scene, ExtraBindings extraBindings);
    // Goes to the loading scene, unless it is the active one.
    static void GotoLoadingScene();

    static std::string GetBundlesDownloadAgreementText(const std::string& megaBytes);
    void ShowDownloadSplashMessageBox(MessageBox::Answer answer);
    void InitializeSourceURL();

    // The steps of a pass; the start routine runs them, tests may too.
    engine::Routine StartAndLoading();
    engine::Routine Load();
    engine::Routine LoadSceneAssetBundle(std::string sceneName);
    static engine::Routine LoadPatternEntitiesFromBundles();
    static engine::Routine LoadDecorationEntitiesFromBundles();
    static engine::Routine LoadDecorationCDFromBundles();
    // Builds the sorted decoration list from the loaded collections (and entities) and reports the ids that
    // the bundles and the server options do not agree on.
    static void BuildDecorationCatalogue();

    void Inject(engine::di::Container& container) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Routine StartRoutine();
    engine::Routine SaveProfile();
    engine::Routine ShowEula();
    void Fail(const std::string& what);
    static engine::Routine Guarded(engine::Ref<Loading> self, engine::Routine body);

    engine::Ref<engine::ui::UICamera> guiCamera;
    engine::Ref<engine::ui::UICamera> tk2dGuiCamera;
    // The scene context's container, which lives as long as this scene.
    engine::di::Container* instantiator = nullptr;
    engine::Ref<AssetBundles::AssetBundleManager> assetBundleManager;
    engine::Ref<DownloadNewerVersion> downloadNewerVersion;
};
