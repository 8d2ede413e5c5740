/*
 * Applies the graphics quality level and swaps renderers' materials for the variants whose names
 * end in the matching suffix. SetQualityLevel changes the engine's level and sends an event, while
 * material swaps are requested separately and go through MaterialsSetting, which prefers an
 * object's active switchers and otherwise swaps its renderers directly for certain titles. The
 * swaps are routines spread over frames, and the requested ones report through a shared task that
 * ends as Completed, Cancelled or Faulted. The hangar and battle forms can chain a second routine,
 * which waits for that task before it refreshes the camo or sends its event.
 */
#include "game/effects/QualityManager.h"

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tasks/CoroutineHelper.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/effects/MaterialSwitcher.h"
#include "game/net/bundles/AssetBundleManager.h"

ENGINE_REGISTER_COMPONENT(QualityManager, "QualityManager");

namespace {

// Used by QualitySuffix: levels 0 and 1 give the minimum suffix, 2 and up the maximum. The plain
// swap has its own threshold, FIRST_MAX_VARIANT_LEVEL, so at level 2 it still picks the default
// variant.
constexpr int32_t FIRST_RICH_LEVEL = 2;

// Every occurrence, left to right, as a plain replacement does: what the removals join is not searched again.
void RemoveAll(std::string& text, std::string_view part) {
    // Taking "ab" out of "aabb" keeps the "a" before the match and the "b" after it, so "ab" is
    // left. `part` must not be empty, or the search would find it at the same place for ever.
    std::string kept;
    std::string::size_type from = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, from)) {
        kept.append(text, from, at - from);
        from = at + part.size();
    }
    kept.append(text, from);
    text = std::move(kept);
}

// The size test has to come first: with a longer `end` the subtraction would wrap round and substr
// would throw.
bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

using Task = QualityManager::MaterialsTask;
using Cancel = std::shared_ptr<QualityManager::CancellationSource>;

constexpr const char* MATERIALS_BUNDLE = "materials";
constexpr int32_t FIRST_MAX_VARIANT_LEVEL = 3;
// The titles whose scenery and vehicles without switchers take the plain renderer swap.
constexpr Game PLAIN_SWAP_TITLES = Game::Velmora | Game::GrimHammer | Game::SkyLancer | Game::HoverLance |
                                   Game::OrbitLynx | Game::CloudDuelist | Game::RotorQuarrel;
// Stops the build when the title list or the enum's values change, so this number has to be
// changed together with them.
static_assert(static_cast<int32_t>(PLAIN_SWAP_TITLES) == 0x110120E);

GraphicsLevel StoredLevel() {
    return static_cast<GraphicsLevel>(Settings::GraphicsLevel());
}

// A null source is allowed and means that the swap cannot be cancelled.
bool Cancelled(const Cancel& cts) {
    return cts && cts->cancelled;
}

// A swap's routine that ends early (its host went) leaves its task failed rather than running for ever.
struct TaskEnd {
    std::shared_ptr<Task> task;
    // A routine must call this before each of its own exits, or the destructor reports the exit as
    // a failure.
    void Finish(Task::Status status) const { task->status = status; }
    ~TaskEnd() {
        if (!task->Done()) {
            task->status = Task::Status::Faulted;
            task->error = "the material swap stopped before its end";
        }
    }
};

// The manager hosts the swaps, since it outlives scenes; the shared helper stands in for it where a scene
// has none. Without either nothing runs them: the swap fails at once rather than never ending.
bool Host(engine::Routine routine) {
    // An inactive or disabled manager is passed over in favour of the helper.
    if (QualityManager* manager = QualityManager::Instance(); manager && manager->isActiveAndEnabled()) {
        manager->StartCoroutine(std::move(routine));
        return true;
    }
    return static_cast<bool>(CoroutineHelper::Play(std::move(routine)));
}

// `routine` must have been built with this same `task`. A refused routine may not have reached its
// TaskEnd, so the failure is set here, while a result already in the task is kept.
std::shared_ptr<Task> Started(engine::Routine routine, std::shared_ptr<Task> task) {
    if (!Host(std::move(routine)) && !task->Done()) {
        task->status = Task::Status::Faulted;
        task->error = "no host runs the material swaps";
    }
    return task;
}

// Holds references and not raw pointers, because switchers can be destroyed during the frames that
// the swap takes.
std::vector<engine::Ref<MaterialSwitcher>> ActiveSwitchers(engine::GameObject& object) {
    std::vector<engine::Ref<MaterialSwitcher>> found;
    for (MaterialSwitcher* switcher : object.GetComponentsInChildren<MaterialSwitcher>(false))
        found.emplace_back(switcher);
    return found;
}

// Handles one switcher a frame. The parameters are taken by value because the routine goes on
// after its caller has returned.
engine::Routine Switching(std::vector<engine::Ref<MaterialSwitcher>> switchers, Cancel cts,
                          std::shared_ptr<Task> task) {
    TaskEnd end{task};
    for (const auto& held : switchers) {
        // The level is read anew for each switcher, so a setting changed midway applies to those
        // still to come.
        if (MaterialSwitcher* switcher = held.get())
            switcher->Switch(StoredLevel());
        // Checked after the switch, so a swap cancelled before it starts still handles its first
        // switcher.
        if (Cancelled(cts)) {
            end.Finish(Task::Status::Cancelled);
            co_return;
        }
        co_yield nullptr;
    }
    end.Finish(Task::Status::Completed);
}

engine::Routine PlainSwap(std::vector<engine::Ref<engine::MeshRenderer>> renderers,
                          MaterialQualityLevel variant, Cancel cts, int32_t perFrame,
                          std::shared_ptr<Task> task) {
    TaskEnd end{task};
    for (size_t i = 0; i < renderers.size(); ++i) {
        if (Cancelled(cts)) {
            end.Finish(Task::Status::Cancelled);
            co_return;
        }
        // With 2 per frame and five renderers, it pauses before numbers 0, 2 and 4. Zero adds no
        // pauses, and testing for it first keeps the remainder from dividing by zero.
        if (perFrame > 0 && i % static_cast<size_t>(perFrame) == 0)
            co_yield nullptr;
        // Waits for the renderer's own routine, loads included, before going on to the next
        // renderer.
        co_yield std::make_unique<engine::Routine>(QualityManager::ChangeMaterials(renderers[i], variant));
    }
    end.Finish(Task::Status::Completed);
}

engine::Routine AnnounceAfterAFrame(engine::Ref<engine::GameObject> vehicle, int playerId,
                                    std::shared_ptr<Task> swap, std::shared_ptr<Task> task) {
    TaskEnd end{task};
    // A swap done already (nothing to switch) is announced a frame later, not two: a wait always yields.
    if (!swap->Done()) {
        auto swapped = [swap] { return swap->Done(); };
        co_yield engine::WaitUntil(swapped);
    }
    // A failed swap passes its error on and sends no event. A cancelled one is still announced,
    // and its status is handed on at the end.
    if (swap->status == Task::Status::Faulted) {
        task->error = swap->error;
        end.Finish(Task::Status::Faulted);
        co_return;
    }
    co_yield nullptr;
    // The vehicle may have been destroyed during the wait; the event is then left out, but the
    // task still ends.
    if (vehicle) {
        EventInfo_I changed(playerId);
        Dispatcher::Send<EventId::BattleVehicleMaterialsChanged>(changed);
    }
    end.Finish(swap->status);
}

engine::Routine RefreshCamoAfter(engine::Ref<engine::GameObject> object, std::shared_ptr<Task> swap,
                                 std::shared_ptr<Task> task) {
    TaskEnd end{task};
    auto swapped = [swap] { return swap->Done(); };
    co_yield engine::WaitUntil(swapped);
    if (swap->status == Task::Status::Faulted) {
        task->error = swap->error;
        end.Finish(Task::Status::Faulted);
        co_return;
    }
    // The object may be gone by now, in which case RefreshCamo gets null and returns.
    QualityManager::RefreshCamo(object.get());
    end.Finish(swap->status);
}

engine::Routine InScene(std::vector<engine::Ref<engine::MeshRenderer>> renderers,
                        MaterialQualityLevel variant) {
    for (const auto& renderer : renderers)
        co_yield std::make_unique<engine::Routine>(QualityManager::ChangeMaterials(renderer, variant));
}

}  // namespace

void QualityManager::Awake() {
    // A second instance must leave here, before it is made to outlive its scene.
    if (!instance.Take(this, core::SecondInstance::DestroysItself))
        return;
    // Starts from the engine's own level, so asking for the level already in force does nothing.
    currentQualityLevel = engine::QualitySettings::GetQualityLevel();
    DontDestroyOnLoad(gameObject());
}

void QualityManager::OnDestroy() {
    instance.Release(this);
}

std::string_view QualityManager::QualitySuffix() {
    return currentQualityLevel < FIRST_RICH_LEVEL ? MIN_QUALITY_SUFFIX : MAX_QUALITY_SUFFIX;
}

void QualityManager::SetQualityLevel(int32_t newLevel) {
    if (newLevel == currentQualityLevel)
        return;
    // The engine's level and the field are both set before the event goes out, because handlers
    // such as the quality cutters read the level from the engine and not from the event.
    engine::QualitySettings::SetQualityLevel(newLevel, true);
    currentQualityLevel = newLevel;
    engine::Debug::Log(
        core::Format("[QualityManager] Graphics quality level {0} ({1})", newLevel,
                     engine::QualitySettings::names[engine::QualitySettings::GetQualityLevel()]));
    EventInfo_I info(newLevel);
    Dispatcher::Send<EventId::QualityLevelChanged>(info);
}

std::shared_ptr<QualityManager::MaterialsTask> QualityManager::ObjectMaterialsChanging(
    engine::GameObject* object, std::shared_ptr<CancellationSource> cts) {
    return MaterialsSetting(object, static_cast<GraphicsLevel>(Settings::GraphicsLevel()), std::move(cts),
                            RENDERER_CHANGES_PER_FRAME_LEVEL_OBJECT);
}

// Where there is nothing to swap, the caller gets a finished task and not null, so it can wait on
// the result either way.
std::shared_ptr<QualityManager::MaterialsTask> QualityManager::MaterialsSetting(
    engine::GameObject* object, GraphicsLevel level, std::shared_ptr<CancellationSource> cts,
    int32_t rendererChangesPerFrame) {
    if (!object)
        return MaterialsTask::Finished();
    // One active switcher anywhere under the object rules out the plain swap for all of it.
    // `level` is not passed on here, since switchers use the stored level.
    if (auto switchers = ActiveSwitchers(*object); !switchers.empty())
        return MaterialsSwitching(std::move(switchers), std::move(cts));
    if (!GameData::IsGame(PLAIN_SWAP_TITLES))
        return MaterialsTask::Finished();
    return PlainRendererSwap(*object, level, std::move(cts), rendererChangesPerFrame);
}

std::shared_ptr<QualityManager::MaterialsTask> QualityManager::PlainRendererSwap(
    engine::GameObject& object, GraphicsLevel level, std::shared_ptr<CancellationSource> cts,
    int32_t rendererChangesPerFrame) {
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;
    // Inactive renderers are included, so parts that are hidden now have the right materials when
    // they are shown.
    for (engine::MeshRenderer* renderer : object.GetComponentsInChildren<engine::MeshRenderer>(true))
        renderers.emplace_back(renderer);
    // Level 3 and up take the maximum variant, and levels 0 to 2 the default one.
    const MaterialQualityLevel variant = static_cast<int32_t>(level) >= FIRST_MAX_VARIANT_LEVEL
                                             ? MaterialQualityLevel::mobile_max
                                             : MaterialQualityLevel::mobile_default;
    auto task = std::make_shared<MaterialsTask>();
    return Started(PlainSwap(std::move(renderers), variant, std::move(cts), rendererChangesPerFrame, task),
                   task);
}

std::shared_ptr<QualityManager::MaterialsTask> QualityManager::MaterialsSwitching(
    std::vector<engine::Ref<MaterialSwitcher>> switchers, std::shared_ptr<CancellationSource> cts) {
    auto task = std::make_shared<MaterialsTask>();
    return Started(Switching(std::move(switchers), std::move(cts), task), task);
}

std::shared_ptr<QualityManager::MaterialsTask> QualityManager::HangarVehicleMaterialsChanging(
    engine::GameObject* object, GraphicsLevel level, std::shared_ptr<CancellationSource> cts,
    bool refreshCamo) {
    // Zero turns off the pauses between renderers, so only the loads themselves hold the swap up.
    std::shared_ptr<MaterialsTask> swap = MaterialsSetting(object, level, std::move(cts), 0);
    if (!refreshCamo)
        return swap;
    auto task = std::make_shared<MaterialsTask>();
    return Started(RefreshCamoAfter(engine::Ref<engine::GameObject>(object), swap, task), task);
}

std::shared_ptr<QualityManager::MaterialsTask> QualityManager::BattleVehicleMaterialsChanging(
    engine::GameObject* vehicle, int playerId, GraphicsLevel level, std::shared_ptr<CancellationSource> cts) {
    std::shared_ptr<MaterialsTask> swap =
        MaterialsSetting(vehicle, level, std::move(cts), RENDERER_CHANGES_PER_FRAME_VEHICLE_BATTLE);
    // The caller gets this second task, not the swap's, so its end means that the announcement
    // step is over too.
    auto task = std::make_shared<MaterialsTask>();
    return Started(AnnounceAfterAFrame(engine::Ref<engine::GameObject>(vehicle), playerId, swap, task), task);
}

// Gathers the renderer's materials, loads the replacements one at a time and assigns the whole
// list at the end, so the renderer does not show a mixture of variants in between.
engine::Routine QualityManager::ChangeMaterials(engine::Ref<engine::MeshRenderer> renderer,
                                                MaterialQualityLevel variant) {
    if (!renderer || renderer->sharedMaterials().empty())
        co_return;
    std::vector<engine::Ref<engine::Material>> slots;
    for (engine::Material* material : renderer->sharedMaterials())
        slots.emplace_back(material);
    const std::string_view suffix = GetMaterialQualitySuffix(variant);
    for (auto& slot : slots) {
        const engine::Material* current = slot.get();
        // Empty slots and materials that need no replacement stay in the list, so each slot keeps
        // its index.
        if (!current || !CheckMaterialNeedsReplacement(current->name(), suffix))
            continue;
        struct Loaded {
            bool done = false;
            engine::Ref<engine::Material> material;
        };
        // Shared with the callback, which may answer after this routine has been dropped and would
        // otherwise write to freed memory.
        auto loaded = std::make_shared<Loaded>();
        MaterialLoading(current, GetMaterialClearName(current->name(), suffix),
                        [loaded](engine::Material* material) {
                            loaded->material = engine::Ref<engine::Material>(material);
                            loaded->done = true;
                        });
        auto arrived = [loaded] { return loaded->done; };
        // The answer can come before this wait begins, as it does without a bundle manager; the
        // flag is then already set.
        co_yield engine::WaitUntil(arrived);
        // A variant that cannot be loaded leaves the slot drawing what it drew.
        if (loaded->material)
            slot = loaded->material;
    }
    // Looked up again, because the renderer may have been destroyed while the materials loaded.
    if (engine::MeshRenderer* alive = renderer.get()) {
        std::vector<engine::Material*> given;
        for (const auto& slot : slots)
            given.push_back(slot.get());
        alive->SetSharedMaterials(given);
    }
}

void QualityManager::ChangeMaterialsInScene(MaterialQualityLevel variant) {
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;
    for (engine::MeshRenderer* renderer : engine::FindObjectsOfType<engine::MeshRenderer>())
        renderers.emplace_back(renderer);
    // No task is kept, so the caller can neither wait for this swap nor cancel it.
    Host(InScene(std::move(renderers), variant));
}

void QualityManager::MaterialLoading(const engine::Material* current, const std::string& materialName,
                                     std::function<void(engine::Material*)> done) {
    // Copied now, because the material may no longer exist when a failed load is reported.
    const std::string currentName = current ? current->name() : std::string();
    auto answer = [materialName, currentName, done = std::move(done)](engine::Material* material) {
        if (!material)
            engine::Debug::LogError("Material '" + materialName + "' doesn't loaded! Current material: '" +
                                    currentName + "'.");
        done(material);
    };
    // Without a manager the failure is answered at once, so `done` is still called and
    // ChangeMaterials does not wait for ever.
    if (!AssetBundles::AssetBundleManager::Instance()) {
        answer(nullptr);
        return;
    }
    AssetBundles::AssetBundleManager::LoadGameDataAssetAsync<engine::Material>(MATERIALS_BUNDLE, materialName,
                                                                               nullptr, answer);
}

void QualityManager::RefreshCamo(engine::GameObject* object) {
    if (!object || GameData::IsGame(Game::BeastQuarrels))
        return;
    refreshCamo(*object);
}

// Levels other than the two maximum ones fall to the minimum suffix.
std::string_view QualityManager::GetMaterialQualitySuffix(MaterialQualityLevel level) {
    switch (level) {
        case MaterialQualityLevel::mobile_max:
        case MaterialQualityLevel::pc_max:
            return MAX_QUALITY_SUFFIX;
        default:
            return MIN_QUALITY_SUFFIX;
    }
}

bool QualityManager::CheckMaterialNeedsReplacement(std::string_view materialName,
                                                   std::string_view targetQualitySuffix) {
    std::string name(materialName);
    // The instance marker has to go first, since at the end of the name it would hide the quality
    // suffix from the tests below.
    RemoveAll(name, INSTANCE_SUFFIX);
    if (EndsWith(name, targetQualitySuffix))
        return false;
    // A name with none of the known suffixes has no variants to choose from, so its material is
    // left alone.
    return EndsWith(name, MIN_QUALITY_SUFFIX) || EndsWith(name, MAX_QUALITY_SUFFIX) ||
           EndsWith(name, UMAX_QUALITY_SUFFIX);
}

// A base name followed by the minimum suffix and the instance marker becomes the base name with
// `qualitySuffix`. The parts are removed wherever they occur, so a base name must not contain one
// of them.
std::string QualityManager::GetMaterialClearName(std::string_view materialName,
                                                 std::string_view qualitySuffix) {
    std::string name(materialName);
    for (std::string_view part :
         {INSTANCE_SUFFIX, MIN_QUALITY_SUFFIX, MAX_QUALITY_SUFFIX, UMAX_QUALITY_SUFFIX})
        RemoveAll(name, part);
    return name + std::string(qualitySuffix);
}
