/*
 * Runs each pass of the loading scene as a chain of coroutines and keeps between passes what was
 * requested. LoadScene stores a scene name and its bindings in a shared State and switches to the
 * loading scene, whose Loading object reads them later, so the request must live outside the
 * object. Start hands StartRoutine to Guarded, which steps it and the routines it yields on one
 * stack: StartAndLoading, then Load, then LoadSceneAssetBundle. The bundle manager has to be
 * initialised before a bundle is read, and the decoration loaders have to finish before
 * BuildDecorationCatalogue. The finished catalogues are left in GameData's containers.
 */
#include "game/services/Loading.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>
#include <variant>

#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/assets/Resources.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/di/Container.h"
#include "engine/di/PrefabInstantiation.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UICamera.h"
#include "game/audio/MusicBox.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/HelpTools.h"
#include "game/data/BodykitData.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/net/BattleServer.h"
#include "game/net/HttpManager.h"
#include "game/net/bundles/AssetBundleManager.h"
#include "game/net/bundles/AtlasesManager.h"
#include "game/net/loading/AdviceManager.h"
#include "game/net/loading/HalvoSplashScreen.h"
#include "game/net/loading/ScreenplaysSwitcher.h"
#include "game/services/AnalyticsObjects.h"
#include "game/services/DownloadNewerVersion.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(Loading, "Loading");

using AssetBundles::AssetBundleManager;

// Survives the driver object: a request written here from one scene is read by the driver of the
// next loading pass.
struct Loading::State {
    // Set together with IsBundlesLoaded once the manifest has been read; later passes then skip
    // the bundle set-up. A pass that fails before that point leaves both false.
    bool m_isAssetsManagerLoaded = false;
    bool IsBundlesLoaded = false;
    // Emptied when Load takes the name, so a request serves one pass.
    std::string m_loadScene;
    ExtraBindings m_extraBindings;
    std::string PreviousScene;
};

namespace {

// Filled in Awake and given back in OnDestroy, so it follows the driver of the current loading
// scene.
constexpr core::InstanceSlot<Loading> instance{};

Loading::State& S() {
    return engine::Live<Loading::State>();
}

// The test is case-sensitive and looks at the start of the name only. LoadScene relies on it to
// tell hangars from battle maps.
bool IsHangarSceneName(const std::string& scene) {
    return scene.starts_with("scnh_");
}

// Works on its own copy, so the caller's string is unchanged. The cast to unsigned char matters
// because toupper and tolower are undefined for negative values, which a plain char can hold for
// bytes outside ASCII.
std::string Cased(std::string text, bool upper) {
    for (char& c : text)
        c = upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                  : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The name of the build's Interface value, the title's resources folder ("DeepReign").
std::string InterfaceName() {
    return std::string(engine::EnumName(GameData::CurInterface()));
}

// Gives an empty string when no scene is active. That equals neither loading scene name, so
// GotoLoadingScene goes ahead in that case.
std::string ActiveSceneName() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string();
}

// Captures the shared pointer by value, so the operation stays alive for as long as the wait does.
// The pointer must not be null, since the condition dereferences it.
template <class Operation>
engine::WaitUntil Done(const std::shared_ptr<Operation>& operation) {
    return engine::WaitUntil([operation] { return operation->IsDone(); });
}

// The texts of the bundles' documents; empty when the bundle failed, which the manager has reported.
std::vector<std::pair<std::string, std::string>> Documents(
    AssetBundles::AssetBundleLoadAllAssetsOperation& all) {
    std::vector<std::pair<std::string, std::string>> documents;
    for (const engine::TextAsset* asset : all.GetAssets<engine::TextAsset>())
        documents.emplace_back(asset->name(), asset->text());
    return documents;
}

// The prefix already ends with a break and an indent, so only entries after the first bring their
// own: the entries 4 and 9 become two indented lines below the prefix. Callers check that the list
// is not empty, or the report would be a bare heading.
std::string Report(const std::string& prefix, const std::vector<std::string>& entries) {
    std::string text = prefix + "\n    ";
    for (std::size_t i = 0; i < entries.size(); ++i)
        text += (i ? "\n    " : "") + entries[i];
    return text + "\n";
}

}  // namespace

Loading* Loading::Instance() {
    return instance;
}

engine::ui::UICamera* Loading::GuiCamera() const {
    return guiCamera.get();
}

engine::ui::UICamera* Loading::Tk2dGuiCamera() const {
    return tk2dGuiCamera.get();
}

// Turns true in the middle of the first successful pass, right after the manifest is read and
// before the atlases or catalogues are loaded.
bool Loading::IsBundlesLoaded() {
    return S().IsBundlesLoaded;
}

const std::string& Loading::PreviousScene() {
    return S().PreviousScene;
}

// Refers to the live state, so the text behind the reference changes with the next LoadScene and
// becomes empty when Load takes the name.
const std::string& Loading::SceneToLoad() {
    return S().m_loadScene;
}

// The request is stored before the scene change, because the new driver reads it from the state.
// For example, a request for "map1" followed by one for "scnh_a" leaves "scnh_a" to be loaded and
// "map1" as the previous scene. If a loading pass is already running, it picks up the new name as
// long as Load has not yet taken the old one.
void Loading::LoadScene(const std::string& scene, ExtraBindings extraBindings) {
    auto& s = S();
    s.m_loadScene = scene;
    s.m_extraBindings = std::move(extraBindings);
    // The hangar after a battle asks which map was played; a hangar request must not overwrite it.
    if (!IsHangarSceneName(scene))
        s.PreviousScene = scene;
    GotoLoadingScene();
}

// Both loading scene names are checked, whichever game is running. Returning early keeps a request
// made during a pass from restarting that pass.
void Loading::GotoLoadingScene() {
    const std::string active = ActiveSceneName();
    if (active == LOADING_SCENE || active == LOADING_SCENE_SL)
        return;
    engine::SceneManager::LoadSceneAsync(GameData::IsGame(Game::SkyLancer) ? LOADING_SCENE_SL : LOADING_SCENE,
                                         engine::LoadSceneMode::Single);
}

std::string Loading::GetBundlesDownloadAgreementText(const std::string& megaBytes) {
    using enum Localizer::LocalizationLanguage;
    // Built once, on the first call. Each sentence must contain the %% mark: without it find
    // returns npos and the replace below throws std::out_of_range.
    static const std::map<Localizer::LocalizationLanguage, const char*> sentences = {
        {Russian, "Для запуска игры необходимо скачать дополнительно %% МБ"},
        {English, "To start the game you need to download additional %% Mb"},
        {German, "Um das Spiel starten zu können, müssen zusätzlich %% MB heruntergeladen werden"},
        {French, "Pour démarrer le jeu, vous devez télécharger %% Mb supplémentaires"},
        {Chinese, "要下载游戏，您需要额外下载 %% Mb"},
        {Italian, "Per avviare il gioco è necessario scaricare altri %% Mb"},
        {Spanish, "Para comenzar el juego se debe descargar %% Mb adicionales"},
        {Korean, "게임을 시작하려면 추가로 %%Mb를 다운로드해야 합니다"},
        {Vietnamese, "Để bắt đầu game, bạn cần tải xuống thêm %% Mb"},
        {Japanese, "ゲームを開始するにはあと%% Mbダウンロードする必要があります"},
    };
    auto found = sentences.find(Localizer::Language());
    // A language without a sentence falls back to English, so the English entry must stay in the
    // table. The text is a copy, which leaves the table intact: with "25" the result reads
    // "additional 25 Mb".
    std::string text = found == sentences.end() ? sentences.at(English) : found->second;
    const std::size_t mark = text.find("%%");
    return text.replace(mark, 2, megaBytes);
}

// Any answer other than Yes quits the game.
void Loading::ShowDownloadSplashMessageBox(MessageBox::Answer answer) {
    if (answer == MessageBox::Answer::Yes)
        isUserAgreeToDownload = true;
    else
        GameData::QuitGame();
}

void Loading::InitializeSourceURL() {
    // A folder path, so that the bundles are read from their files rather than requested over the web.
    AssetBundleManager::SetSourceAssetBundleAbsoluteDirectory(engine::Application::streamingAssetsPath());
    engine::Debug::Log(core::Format("Assets Bundles URL: {0}", AssetBundleManager::BaseDownloadingURL()));
}

// What TryResolve returns is not checked here but where it is used: LoadSceneAssetBundle throws
// without a bundle manager, while StartAndLoading skips the update window without a
// DownloadNewerVersion. ShowEula throws if this method has not run.
void Loading::Inject(engine::di::Container& container) {
    instantiator = &container;
    assetBundleManager = container.TryResolve<AssetBundleManager>();
    downloadNewerVersion = container.TryResolve<DownloadNewerVersion>();
}

void Loading::Awake() {
    instance.Take(this);
    guiCamera = GetComponent<engine::ui::UICamera>();
    tk2dGuiCamera = guiCamera;
}

// StartRoutine is never started bare: its exceptions, and those of the routines it yields, are
// caught in Guarded.
void Loading::Start() {
    StartCoroutine(Guarded(this, StartRoutine()));
}

void Loading::OnDestroy() {
    instance.Release(this);
}

// Only the two prefabs are exposed to the visitor; the other references are found in Inject and
// Awake.
void Loading::Fields(engine::FieldVisitor& f) {
    f("musicBoxPrefab", musicBoxPrefab);
    f("appsFlyerPrefab", appsFlyerPrefab);
}

// Steps the pass itself, nested routines included, so that an error anywhere in it ends start-up with a
// message instead of leaving the splash up for good.
engine::Routine Loading::Guarded(engine::Ref<Loading> self, engine::Routine body) {
    // The innermost running routine is at the back. When StartRoutine yields StartAndLoading,
    // which yields Load, the stack holds three entries and only Load is stepped until it ends.
    std::vector<engine::Routine> stack;
    stack.push_back(std::move(body));
    while (!stack.empty()) {
        bool more = false;
        std::string error;
        try {
            // An exception cannot climb to the outer routines by itself, because they are
            // suspended on the stack and not callers of this one. It is therefore turned into text
            // here and ends the whole stack, so an outer routine gets no chance to catch a nested
            // one's error.
            more = stack.back().MoveNext();
        } catch (const std::exception& e) {
            error = e.what();
        } catch (...) {
            error = "an unknown error";
        }
        if (!error.empty()) {
            // The driver may be gone by the time a step fails, hence the check on the reference.
            if (Loading* loading = self.get())
                loading->Fail(error);
            co_return;
        }
        // A finished routine is removed and its parent resumes at once, within the same step, so
        // nesting costs no extra frame.
        if (!more) {
            stack.pop_back();
            continue;
        }
        engine::YieldInstruction instruction = stack.back().TakeCurrent();
        // A nested routine is moved onto the stack instead of being yielded to the engine, which
        // would run it outside the try block above. An empty one is passed over and the parent
        // goes on.
        if (auto* nested = std::get_if<std::unique_ptr<engine::Routine>>(&instruction)) {
            if (*nested && **nested)
                stack.push_back(std::move(**nested));
            continue;
        }
        // Plain waits, including the null that stands for no condition, go up to the engine; the
        // stack stays as it is until the engine resumes this routine.
        co_yield std::move(instruction);
    }
}

void Loading::Fail(const std::string& what) {
    engine::Debug::LogError("[Loading] The start-up stopped: " + what);
    GameData::CriticalError("The game could not start: " + what);
}

engine::Routine Loading::StartRoutine() {
    auto& s = S();
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
    GameData::Init();
    const std::string folder = InterfaceName();
    const std::string suffix = Cased(GameData::InterfaceShortName(), true);
    // The splash can still be there from an earlier pass, so it is made only when absent. For the
    // folder "DeepReign" and a short name such as "ab", the path is
    // "DeepReign/GUIPrefabs/Common/SplashAB".
    if (!HalvoSplashScreen::Instance()) {
        if (engine::Template* splash = engine::Resources::LoadTemplate(
                core::Format("{0}/GUIPrefabs/Common/Splash{1}", folder, suffix)))
            engine::Instantiate(splash);
    }
    if (!MessageBox::Instance()) {
        const std::string path = core::Format("{0}/GUIPrefabs/Common/MessageBox{1}", folder, suffix);
        if (engine::Template* box = engine::Resources::LoadTemplate(path)) {
            // The splash has to be created before this point, since the box becomes its child and
            // lives as long as it does.
            engine::Transform* parent =
                HalvoSplashScreen::Instance() ? HalvoSplashScreen::Instance()->transform() : nullptr;
            engine::GameObject* made = engine::Instantiate(box, parent);
            made->transform()->SetLocalPosition(engine::Vector3());
            // Without a splash to carry it, the box must outlive this scene by itself.
            if (!parent)
                DontDestroyOnLoad(made);
        } else {
            engine::Debug::LogError("MessageBox not found at 'Resources/" + path + "'!");
        }
    }
    // Labels are left out on the first entry and shown on later passes.
    const bool showLabels = !hangarFirstEnter();
    if (GameData::IsGame(Game::SkyLancer)) {
        // SkyLancer shows the splash on the way to the hangar or on the first entry. On a later
        // pass that requests a battle map, splash is false and ScreenplaysOff is not called.
        const bool splash =
            s.m_loadScene.empty() || s.m_loadScene == GameData::HangarSceneName() || !showLabels;
        if (splash)
            ScreenplaysSwitcher::ScreenplaysOff();
        HalvoSplashScreen::SetActive(splash, showLabels);
    } else {
        HalvoSplashScreen::SetActive(true, showLabels);
    }
    HalvoSplashScreen::SetActiveWaitingIndicator(true);

    if (!s.m_isAssetsManagerLoaded) {
        // The source folder has to be set before Initialize.
        InitializeSourceURL();
        AssetBundleManager::SetLogMode(AssetBundles::LogMode::JustErrors);
        auto initialize = AssetBundleManager::Initialize();
        co_yield Done(initialize);
        // The operation being done does not mean that it succeeded, so the manifest itself is
        // checked before the flags below are set.
        if (!AssetBundleManager::AssetBundleManifestObject())
            throw std::runtime_error("the bundle manifest could not be read");
        engine::Screen::SetSleepTimeout(engine::SleepTimeout::SystemSetting);
        s.m_isAssetsManagerLoaded = true;
        s.IsBundlesLoaded = true;
    }
    // Atlases and advices are required: a missing template throws and ends start-up. The music and
    // analytics prefabs are optional and are skipped when unset, and a missing devtodev object is
    // only logged.
    if (!AtlasesManager::Instance()) {
        auto atlases = AssetBundleManager::LoadAssetAsync(HelpTools::GameBundle("other"), "AtlasesManager",
                                                          engine::AssetType::Of<engine::Template>());
        co_yield Done(atlases);
        engine::Template* atlasesTemplate = atlases->GetAsset<engine::Template>();
        if (!atlasesTemplate)
            throw std::runtime_error("the atlas manager is missing from the bundle 'other'");
        engine::Instantiate(atlasesTemplate);
    }
    if (!MusicBox::Instance() && musicBoxPrefab)
        engine::Instantiate(musicBoxPrefab.get());
    if (!AdviceManager::Instance()) {
        auto advices = AssetBundleManager::LoadAssetAsync(HelpTools::GameBundle("other"), "Advices",
                                                          engine::AssetType::Of<engine::Template>());
        co_yield Done(advices);
        engine::Template* advicesTemplate = advices->GetAsset<engine::Template>();
        if (!advicesTemplate)
            throw std::runtime_error("the advices are missing from the bundle 'other'");
        // Every later pass of the loading scene shows the same advices.
        DontDestroyOnLoad(engine::Instantiate(advicesTemplate));
    }
    if (!AppsFlyerImpl::Instance() && appsFlyerPrefab)
        engine::Instantiate(appsFlyerPrefab.get());
    if (DevToDevWrapper::InstanceIsNull()) {
        if (engine::Template* wrapper = engine::Resources::LoadTemplate(DEVTODEV_PATH))
            engine::Instantiate(wrapper)->transform()->SetLocalPosition(engine::Vector3());
        else
            engine::Debug::LogError(std::string("[devtodev] not found at 'Resources/") + DEVTODEV_PATH +
                                    "'!");
    }
    co_yield StartAndLoading();
}

engine::Routine Loading::StartAndLoading() {
    // Polls until the localizer reports that it has loaded; the agreement page and the scene load
    // come only after that.
    co_yield engine::WaitUntil([] { return Localizer::Loaded(); });
    co_yield nullptr;
    co_yield nullptr;
    // The work in this block happens on the first entry only; later passes go straight to the
    // agreement check and Load.
    if (hangarFirstEnter()) {
        // The loaders below drop ids that GameData's info tables do not hold, so the server's data
        // must have arrived first.
        co_yield engine::WaitUntil([] { return GameData::ServerDataReceived(); });
        co_yield nullptr;
        co_yield nullptr;
        // An important update ends the pass here: the splash makes way for the update window, and
        // no catalogue, save or scene load follows.
        if (ProfileInfo::ImportantUpdate() && downloadNewerVersion) {
            downloadNewerVersion->Show();
            HalvoSplashScreen::SetActive(false, false);
            HalvoSplashScreen::SetActiveWaitingIndicator(false);
            co_return;
        }
        co_yield LoadPatternEntitiesFromBundles();
        // DeepReign takes its decorations from the collections alone, while BeastQuarrels also
        // loads single entities. Both must be in place before the catalogue is built from them.
        if (GameData::IsGame(Game::DeepReign | Game::BeastQuarrels)) {
            if (GameData::IsGame(Game::BeastQuarrels))
                co_yield LoadDecorationEntitiesFromBundles();
            co_yield LoadDecorationCDFromBundles();
            BuildDecorationCatalogue();
        }
        // Shared with the callback, which may still come after this pass has gone.
        struct Save {
            bool done = false;
            bool succeeded = false;
        };
        auto save = std::make_shared<Save>();
        ProfileInfo::SaveToServer([save](const ProfileInfo::SaveAnswer&, bool isSuccess) {
            save->succeeded = isSuccess;
            save->done = true;
        });
        // Named: a closure with captures that is a temporary of the yield is destroyed twice by this
        // compiler.
        engine::WaitUntil answered([save] { return save->done; });
        co_yield std::move(answered);
        // Without a confirmed save the pass stops with a critical error, so the launch is not
        // counted and no scene is loaded.
        if (!save->succeeded) {
            GameData::CriticalError(SAVE_FAILED_TEXT);
            co_return;
        }
        ++ProfileInfo::launchesCount;
    }
    if (!ProfileInfo::EULA)
        co_yield ShowEula();
    co_yield Load();
}

engine::Routine Loading::ShowEula() {
    // The splash and its indicator are hidden while the page is up and come back after acceptance,
    // this time without labels.
    HalvoSplashScreen::SetActive(false, false);
    HalvoSplashScreen::SetActiveWaitingIndicator(false);
    const char* path = GameData::IsGame(Game::BeastQuarrels) ? EULA_PAGE_PATH_BQ : EULA_PAGE_PATH;
    engine::Template* page = engine::Resources::LoadTemplate(path);
    if (!page)
        throw std::runtime_error(std::string("the licence agreement page is missing at 'Resources/") + path +
                                 "'");
    if (!instantiator)
        throw std::runtime_error("the loading driver was not injected");
    // The page is created through the container rather than with engine::Instantiate, which is why
    // the driver must have been injected.
    engine::di::InstantiatePrefab(*instantiator, *page, nullptr);
    co_yield engine::WaitUntil([] { return ProfileInfo::EULA.live(); });
    HalvoSplashScreen::SetActive(true, false);
    HalvoSplashScreen::SetActiveWaitingIndicator(true);
}

engine::Routine Loading::Load() {
    engine::Resources::UnloadUnusedAssets();
    co_yield engine::WaitForSecondsRealtime(0.3f);
    // Holds the scene change back while the battle server still waits for a battle to end. With no
    // battle server there is nothing to wait for.
    co_yield engine::WaitWhile([] {
        const Http::BattleServer* battleServer = Http::Manager::BattleServer();
        return battleServer && battleServer->IsWaitingForBattleEnd();
    });
    auto& s = S();
    if (s.m_loadScene.empty()) {
        co_yield LoadSceneAssetBundle(GameData::HangarSceneName());
        co_return;
    }
    // Taken now: the loaded scene ends this routine with the driver, and a load that fails ends start-up.
    co_yield LoadSceneAssetBundle(std::exchange(s.m_loadScene, {}));
}

// The name is taken by value, so the routine owns its copy across the waits below, whatever
// happens to the caller's string.
engine::Routine Loading::LoadSceneAssetBundle(std::string sceneName) {
    AssetBundleManager* manager = assetBundleManager.get();
    if (!manager)
        throw std::runtime_error("there is no bundle manager to load the scene '" + sceneName + "'");
    // Only the folder is put in lower case: "DeepReign" with the scene "scnh_A" gives the bundle
    // "deepreign/scnh_A".
    const std::string bundle = Cased(InterfaceName(), false) + "/" + sceneName;
    // The bindings go with this load only; a later pass must not hand them to another scene.
    auto operation =
        manager->LoadLevelAsync(bundle, sceneName, false, std::exchange(S().m_extraBindings, {}));
    if (!operation)
        throw std::runtime_error("the scene '" + sceneName + "' could not be requested");
    co_yield Done(operation);
    // A scene that loaded has replaced this one, and with it this routine.
    co_yield nullptr;
    throw std::runtime_error("the scene '" + sceneName + "' did not load");
}

engine::Routine Loading::LoadPatternEntitiesFromBundles() {
    engine::Debug::Log("[PatternStorage] Load patterns from bundle");
    auto all = AssetBundleManager::LoadAllAssetsAsync(HelpTools::GameBundle("patterns"),
                                                      engine::AssetType::Of<engine::TextAsset>());
    co_yield Done(all);
    const auto documents = Documents(*all);
    // Cleared only after the wait, so the previous entries stay readable while the bundle loads. A
    // bundle that failed yields no documents and leaves the catalogue empty.
    GameData::patternEntities->clear();
    for (const auto& [name, text] : documents) {
        std::optional<PatternEntity> entity = PatternEntity::FromDocument(name, text);
        if (!entity)
            continue;
        const std::optional<int32_t> id = entity->ParsedId();
        if (!id) {
            engine::Debug::LogError("cant parse id of pattern from bundles: " + name);
            continue;
        }
        // This check also protects the sorting step below, which uses the result of find in
        // patternInfos without comparing it with end.
        if (!GameData::patternInfos->contains(*id)) {
            engine::Debug::LogError(
                core::Format("GameData.patternInfos doesnt contain pattern with id <{0}>. Skip it!", *id));
            continue;
        }
        // Ids are unique in the catalogue: a second entity of an id replaces nothing.
        if (GameData::patternEntities->contains(*id)) {
            engine::Debug::LogError(
                core::Format("[PatternStorage] pattern id {0} occurs twice; {1} is skipped", *id, name));
            continue;
        }
        entity->Id = *id;
        GameData::patternEntities->insert_or_assign(*id, std::move(*entity));
    }
    GameData::patternTextureParams->clear();
    // Holds pointers into patternInfos, not copies. The sorted list stays valid only while those
    // entries remain in place.
    std::vector<const PatternData*> sorted;
    for (const auto& [id, entity] : GameData::patternEntities) {
        GameData::patternTextureParams->insert_or_assign(id, PatternTextureParams(id));
        sorted.push_back(&GameData::patternInfos->find(id)->second);
    }
    // The stable sort keeps patterns of equal position in the order in which patternEntities
    // yields them: ids 5, 7, 9 at positions 2, 1, 2 come out as 7, 5, 9.
    std::stable_sort(sorted.begin(), sorted.end(), [](const PatternData* a, const PatternData* b) {
        return a->Position() < b->Position();
    });
    GameData::patternsSortedByPosition = std::move(sorted);
    engine::Debug::Log(
        core::Format("[PatternStorage] Loaded {0} patterns", GameData::patternEntities->size()));
}

engine::Routine Loading::LoadDecorationEntitiesFromBundles() {
    engine::Debug::Log("[DecorationStorage] Load decorations from bundle");
    auto all = AssetBundleManager::LoadAllAssetsAsync(HelpTools::GameBundle("decorations"),
                                                      engine::AssetType::Of<engine::TextAsset>());
    co_yield Done(all);
    const auto documents = Documents(*all);
    GameData::decorationEntities->clear();
    std::vector<std::string> duplicates;
    for (const auto& [name, text] : documents) {
        std::optional<DecorationEntity> entity = DecorationEntity::FromDocument(name, text);
        if (!entity)
            continue;
        const std::optional<int32_t> id = entity->ParsedId();
        if (!id) {
            engine::Debug::LogError("cant parse id of decoration from bundles: " + name);
            continue;
        }
        // Unlike the patterns, a decoration missing from the info table is skipped without a
        // message.
        if (!GameData::decorationInfos->contains(*id))
            continue;
        // The first entity of an id wins. Later ones are collected and logged as one report after
        // the loop.
        if (GameData::decorationEntities->contains(*id)) {
            duplicates.push_back(core::Format("{0} ({1})", *id, name));
            continue;
        }
        entity->Id = *id;
        GameData::decorationEntities->insert_or_assign(*id, std::move(*entity));
    }
    if (!duplicates.empty())
        engine::Debug::LogError(
            Report("<color=yellow>[Loading][LoadDecorationEntitiesFromBundles] ERROR! The "
                   "following indexes are already in 'GameData.decorationEntities':</color>",
                   duplicates));
    GameData::decorationTextureParams->clear();
    for (const auto& [id, entity] : GameData::decorationEntities)
        GameData::decorationTextureParams->insert_or_assign(id, DecorationsTextureParams(id));
    engine::Debug::Log(
        core::Format("[DecorationStorage] Loaded {0} decorations", GameData::decorationEntities->size()));
}

engine::Routine Loading::LoadDecorationCDFromBundles() {
    engine::Debug::Log("[DecorationStorage] Load decorations collection data from bundle");
    auto all = AssetBundleManager::LoadAllAssetsAsync(HelpTools::GameBundle("decorations_cd"),
                                                      engine::AssetType::Of<engine::TextAsset>());
    co_yield Done(all);
    for (const auto& [name, text] : Documents(*all)) {
        // A later document for the same target replaces the earlier one. The map is not cleared
        // first, so targets that no document names keep their entries.
        if (std::optional<DecorationCollectionData> collection =
                DecorationCollectionData::FromDocument(name, text))
            GameData::decorationCollectionData->insert_or_assign(collection->decorationsTarget,
                                                                 std::move(*collection));
    }
    engine::Debug::Log(core::Format("[DecorationStorage] Loaded {0} decorations collection data",
                                    GameData::decorationCollectionData->size()));
}

// Example: with entity 1, collection ids 4, 4, 9 and server ids 1, 4, 7, the list becomes 1, 4, 9.
// Ids 1 and 4 enter the sorted catalogue, 4 is reported as occurring twice, 9 as unknown to the
// server and 7 as missing from the bundles.
void Loading::BuildDecorationCatalogue() {
    std::vector<int32_t> list;
    for (const auto& [id, entity] : GameData::decorationEntities)
        list.push_back(id);
    std::vector<int32_t> fromCollections;
    for (const auto& [target, collection] : GameData::decorationCollectionData) {
        const std::vector<int32_t> ids = collection.GetIds();
        fromCollections.insert(fromCollections.end(), ids.begin(), ids.end());
    }
    std::vector<int32_t> distinct;
    std::vector<std::string> repeated;
    for (int32_t id : fromCollections) {
        // Counting happens only when an id is first met, so an id that occurs three times is
        // reported once, with count=3.
        if (std::find(distinct.begin(), distinct.end(), id) != distinct.end())
            continue;
        distinct.push_back(id);
        const auto count = std::count(fromCollections.begin(), fromCollections.end(), id);
        if (count > 1)
            repeated.push_back(core::Format("id={0} count={1}", id, count));
    }
    list.insert(list.end(), distinct.begin(), distinct.end());

    std::vector<const DecorationsData*> sorted;
    std::vector<std::string> unknown;
    for (int32_t id : list) {
        // Only ids with server info can be shown, because the catalogue consists of pointers into
        // decorationInfos. Those entries must stay in place for as long as the catalogue is used.
        auto info = GameData::decorationInfos->find(id);
        if (info != GameData::decorationInfos->end())
            sorted.push_back(&info->second);
        else
            unknown.push_back(std::to_string(id));
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const DecorationsData* a, const DecorationsData* b) {
        return a->Position() < b->Position();
    });
    GameData::decorationSortedByPosition = std::move(sorted);

    // The reverse check: ids the server offers for which neither an entity nor a collection was
    // loaded. These mismatches are only logged, and start-up continues.
    std::vector<std::string> missing;
    for (const auto& [id, info] : GameData::decorationInfos)
        if (std::find(list.begin(), list.end(), id) == list.end())
            missing.push_back(std::to_string(id));
    if (!repeated.empty())
        engine::Debug::LogError(
            Report("<color=yellow>[Loading][StartAndLoading] ERROR! The following indexes FROM "
                   "'GameData.decorationCollectionData' occur several times:</color>",
                   repeated));
    if (!missing.empty())
        engine::Debug::LogError(
            Report("<color=yellow>[Loading][StartAndLoading] ERROR! The following indexes FROM "
                   "SERVER are not in 'GameData.decorationEntities' and "
                   "'GameData.decorationCollectionData':</color>",
                   missing));
    if (!unknown.empty())
        engine::Debug::LogError(
            Report("<color=yellow>[Loading][StartAndLoading] ERROR! The following indexes FROM "
                   "BUNDLES are not in 'GameData.decorationInfos':</color>",
                   unknown));
}
