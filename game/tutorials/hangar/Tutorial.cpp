/*
 * Carries one hangar tutorial step from waking to closing. Awake subscribes the step to the bus,
 * and Start runs Init at once or leaves it to the hangar's own event. Init starts the making of
 * the parts, each of which a coroutine loads from the bundle, copies through the scene's
 * container, places under an anchor or a given parent and hands to a callback. Bus events then
 * lead through Refresh to a routine that switches the holder's wrapper by IsActive. The static
 * tables in the lower half supply the offsets and anchors for each title.
 */
#include "game/tutorials/hangar/Tutorial.h"

#include <cxxabi.h>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <typeinfo>

#include "engine/assets/Asset.h"
#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/di/PrefabInstantiation.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/rooms/Value.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Sprite.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/HelpTools.h"
#include "game/core/tools/ScreenExtensions.h"
#include "game/core/tools/TransformExtensions.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarController.h"
#include "game/hangar/MainMenuButtons.h"
#include "game/net/bundles/AssetBundleLoadOperation.h"
#include "game/net/bundles/AssetBundleManager.h"
#include "game/net/bundles/SpriteFromRes.h"
#include "game/tutorials/hangar/TutorialsController.h"
#include "game/ui/ChangeElementStateRequestInfo.h"
#include "game/ui/GUIPager.h"
#include "game/ui/LabelLocalizationAgent.h"

ENGINE_REGISTER_COMPONENT(TutorialHolder, "TutorialHolder");

namespace {

// The step that woke last; a step that leaves clears it only while it is the one held.
constexpr core::InstanceSlot<Tutorial> instance{};

using Untyped = Dispatcher::EventSubscribeHandler;

// After each of these the current tutorial or the active page may differ, so IsActive has to be
// asked again. Subscribe walks the same list to add and to remove, so an event added here is also
// unsubscribed.
constexpr EventId REFRESH_EVENTS[] = {EventId::AfterHangarInit, EventId::TutorialCompleted,
                                      EventId::PageChanged, EventId::ProfileInfoLoadedFromServer,
                                      EventId::TutorialsInitialized};
// MakePart gives this local z to every part it places, so the z of a placement's position is not
// the part's depth.
constexpr float PART_LOCAL_Z = 5;

bool Is(Game title, Game mask) {
    return GameData::IsGame(title, mask);
}

// Lets a table pass several titles as one mask: G(2 | 4) is the single value 6.
constexpr Game G(int32_t value) {
    return static_cast<Game>(value);
}

}  // namespace

void TutorialHolder::Fields(engine::FieldVisitor& f) {
    f("wrapper", wrapper);
    f("anchors", anchors);
}

MainMenuButtons* Tutorial::MenuButtons() const {
    return mainMenuButtons.get();
}

SpriteFromRes* Tutorial::MainCharacterTexture() const {
    return mainCharacterTexture.get();
}

Tutorial* Tutorial::Instance() {
    return instance;
}

// The menu is optional for a step: InstantiateCharacter checks the reference and works from a zero
// position when there is none.
void Tutorial::Inject(engine::di::Container& injected) {
    mainMenuButtons = injected.TryResolve<MainMenuButtons>();
}

void Tutorial::Awake() {
    // Held weakly, so the step does not keep the scene's container alive; MakePart has to lock it
    // for each part.
    container = TutorialsController::SceneDiContainer();
    holder = GetComponent<TutorialHolder>();
    instance.Take(this);
    // Comes after the holder is found, because a refresh reads the holder. Refresh events can
    // arrive from here on, even before Init has run.
    Subscribe(true);
}

// A hangar that is already initialised may have sent AfterHangarInit before this step existed, so
// waiting for the event alone could leave the step without Init.
void Tutorial::Start() {
    const HangarController* hangar = HangarController::Instance();
    if (hangar && hangar->IsInitialized()) {
        // There is no event on this path, so an override of Init must not read `info` without
        // checking it for null.
        Init(EventId{}, nullptr);
        return;
    }
    waitsForHangar = true;
    Dispatcher::Subscribe(EventId::AfterHangarInit, Untyped::Bind(this, &Tutorial::InitOnHangar),
                          TutorialsController::SUBSCRIBE_PRIORITY);
}

// The bus holds handlers bound to this object, so they have to go before it does. The handler for
// the hangar is removed only if Start added it, which is what waitsForHangar records.
void Tutorial::OnDestroy() {
    Subscribe(false);
    if (waitsForHangar)
        Dispatcher::Unsubscribe(EventId::AfterHangarInit, Untyped::Bind(this, &Tutorial::InitOnHangar));
    waitsForHangar = false;
    instance.Release(this);
}

// The flag makes repeated calls harmless: a second Subscribe(true) adds nothing, and
// Subscribe(false) without an earlier true removes nothing.
void Tutorial::Subscribe(bool on) {
    if (on == subscribed)
        return;
    subscribed = on;
    // Both directions bind the same object and method, so that what is unsubscribed matches what
    // was subscribed.
    const Untyped refresh = Untyped::Bind(this, &Tutorial::Refresh);
    const Untyped language = Untyped::Bind(this, &Tutorial::OnLanguageChange);
    for (EventId id : REFRESH_EVENTS) {
        if (on)
            Dispatcher::Subscribe(id, refresh, REFRESH_PRIORITY);
        else
            Dispatcher::Unsubscribe(id, refresh);
    }
    if (on)
        Dispatcher::Subscribe(EventId::OnLanguageChange, language, TutorialsController::SUBSCRIBE_PRIORITY);
    else
        Dispatcher::Unsubscribe(EventId::OnLanguageChange, language);
}

// The hangar's start calls the step's own Init through this, so an override runs.
void Tutorial::InitOnHangar(EventId id, EventInfo* info) {
    Init(id, info);
}

std::string Tutorial::StepName() const {
    // typeid on a polymorphic object gives the type of the derived step, not of this base.
    const char* mangled = typeid(*this).name();
    int status = 0;
    // Given no buffer, __cxa_demangle allocates one with malloc, so it must be released with free
    // once the string has copied it. On failure the result is null, the mangled name is used
    // instead and free does nothing. For a result "a::b::Step" the last "::" is at 4, so the first
    // 6 characters go and "Step" remains.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // The class's own name, without its namespaces.
    if (const std::size_t colons = name.rfind("::"); colons != std::string::npos)
        name.erase(0, colons + 2);
    return name;
}

bool Tutorial::IsActive() const {
    return ProfileInfo::TutorialIndex() == index && GUIPager::ActivePageName() == page;
}

// The handler added in Start stays until OnDestroy, so a later AfterHangarInit calls this again;
// the guard keeps the parts from being made twice. An override runs its own code each time unless
// it checks as well.
void Tutorial::Init(EventId, EventInfo*) {
    if (isInitialized)
        return;
    gameObject()->SetName(StepName());
    InstantiateTutorialParts();
    if (TutorialHolder* own = holder.get()) {
        engine::ui::UICamera* camera = GameData::CurSceneGuiCamera();
        // An empty entry is skipped, not removed, because MakePart finds an anchor by its place in
        // this list.
        for (const engine::Ref<engine::ui::Anchor>& anchor : own->Anchors())
            if (anchor)
                anchor->SetCamera(camera);
    }
    // Set last, so IsInitialized is still false while InstantiateTutorialParts runs. Once true it
    // says that the making of parts has been started, not that they have arrived.
    isInitialized = true;
}

// An event that comes while the object is inactive is dropped, not kept for later.
// RefreshingRoutine is virtual, so a step's own version runs from here.
void Tutorial::Refresh(EventId, EventInfo*) {
    if (gameObject()->activeInHierarchy())
        StartCoroutine(RefreshingRoutine());
}

// Switches the wrapper and not the step's own object: Refresh ignores events on an inactive
// object, so a step that switched itself off could not be shown again by them.
engine::Routine Tutorial::RefreshingRoutine() {
    if (TutorialHolder* own = holder.get())
        if (engine::GameObject* wrapper = own->Wrapper())
            wrapper->SetActive(IsActive());
    co_yield engine::WaitForEndOfFrame{};
}

// The group is the one of the step's own tutorial, and the mark goes to that tutorial, whatever the handlers
// of TutorialCompleted did to the progress meanwhile.
void Tutorial::CloseTutorial(EventId, EventInfo*) {
    if (ProfileInfo::TutorialIndex() != index)
        return;
    if (TutorialsController* controller = TutorialsController::Instance()) {
        // Looked up with find, so a tutorial without a group adds no empty entry. A missing group
        // does not stop the closing.
        const auto group = controller->tutorialGroups.find(index);
        if (group != controller->tutorialGroups.end() && group->second)
            Destroy(group->second.get());
    }
    Destroy(gameObject());
    EventInfo_I completed(index);
    // This is also one of REFRESH_EVENTS, so steps still subscribed work out their visibility
    // during this call, before the mark below is set.
    Dispatcher::Send<EventId::TutorialCompleted>(completed);
    ProfileInfo::accomplishedTutorials[static_cast<Tutorials>(index)] = true;
    // Has to follow the mark, or the saved profile would lack it.
    ProfileInfo::SaveToServer();
}

// Only stores the values that IsActive compares; the wrapper changes at the next refresh.
void Tutorial::SetParams(const std::string& newPage, int32_t newIndex) {
    page = newPage;
    index = newIndex;
}

// Does nothing until the character has been made. MakePart calls it after placing any part, and a
// change of language calls it again.
void Tutorial::SetupCharacterTexture() {
    if (SpriteFromRes* character = mainCharacterTexture.get())
        character->SetupCharacterTexture(false);
}

void Tutorial::OnLanguageChange(EventId, EventInfo*) {
    SetupCharacterTexture();
}

void Tutorial::InstantiateTutorialPart(const PartPlacement& placement, PartMade made) {
    StartCoroutine(MakePart(placement, std::move(made)));
}

// The arrow is first made under the lower left anchor and moved onto the cell when it is ready.
// Step and cell are held as Refs because either may be gone by the end of the load. Without the
// step, or without an arrow, `made` is not called at all; without the cell, the arrow stays under
// the anchor and `made` still gets it.
void Tutorial::PointArrowAtCell(engine::Transform& cell, PartMade made) {
    const engine::Ref<engine::Transform> target(&cell);
    const engine::Vector3 position = cell.position();
    engine::Ref<Tutorial> self(this);
    InstantiateTutorialPart({.kind = TutorPrefab::ArrowPointer,
                             .anchor = TutorialHolder::CamAnchors::lowerLeft,
                             .position = position,
                             .yPos = position.y + ArrowYOffset(),
                             .eulerAngles = {},
                             .partName = "ArrowPointerWrapper",
                             .isLocalizationNeded = false,
                             .parent = nullptr},
                            [self, target, made = std::move(made)](engine::GameObject* arrow) {
                                const Tutorial* step = self.get();
                                if (!step || !arrow)
                                    return;
                                if (engine::Transform* on = target.get()) {
                                    arrow->transform()->SetParent(on, true);
                                    // The height comes from where the cell is now, not from the
                                    // captured position, since the list may have scrolled during
                                    // the load.
                                    TransformExtensions::SetY(*arrow->transform(),
                                                              on->position().y + step->ArrowYOffset());
                                }
                                if (made)
                                    made(arrow);
                            });
}

// Both parameters are taken by value because the coroutine outlives the call: references to the
// caller's temporaries would dangle after the first wait.
engine::Routine Tutorial::MakePart(PartPlacement placement, PartMade made) {
    const std::string kind = engine::EnumName(placement.kind);
    auto operation = AssetBundles::AssetBundleManager::LoadAssetAsync(
        HelpTools::GameBundle(BUNDLE_NAME), kind, engine::AssetType::Of<engine::Template>());
    if (!operation) {
        engine::Debug::LogWarning(
            core::Format("Error while InstantiateTutorialPart! {0}", "no load operation for " + kind));
        if (made)
            made(nullptr);
        co_return;
    }
    co_yield operation->Wait();
    // Stays null until every step below has succeeded, so a failure that throws reaches `made` as
    // null.
    engine::GameObject* part = nullptr;
    try {
        const engine::Template* prefab = operation->template GetAsset<engine::Template>();
        if (!prefab)
            throw std::runtime_error("the bundle holds no template " + kind);
        std::shared_ptr<engine::di::Container> scene = container.lock();
        if (!scene)
            throw std::runtime_error("the scene has no container");
        engine::GameObject* copy = engine::di::InstantiatePrefab(*scene, *prefab, nullptr);
        if (!copy)
            throw std::runtime_error("the template " + kind + " made no copy");
        // A given parent wins, and the placement's anchor is then ignored.
        engine::Transform* parent = placement.parent;
        if (!parent) {
            const TutorialHolder* own = holder.get();
            // The enum value is the index into the holder's list, so the list must be ordered as
            // CamAnchors is: middleLeft, 1, takes the second entry. A list that is too short gives
            // no anchor and ends in the error below.
            const auto at = static_cast<size_t>(placement.anchor);
            engine::ui::Anchor* anchor =
                own && at < own->Anchors().size() ? own->Anchors()[at].get() : nullptr;
            if (!anchor) {
                engine::Debug::LogError(core::Format("Can't set tutorial's parent: {0}", kind));
                // The copy already exists at this point, so it is hidden while the caller is told
                // that there is no part.
                copy->SetActive(false);
                if (made)
                    made(nullptr);
                co_return;
            }
            parent = anchor->transform();
        }
        // Comes before the rotation and position, which are local and so count from the new
        // parent.
        copy->transform()->SetParent(parent, true);
        // A world x is converted into the parent's space, while yPos is taken as local already.
        // With an unrotated parent at world x 100 and scale 2, a world x of 300 becomes (300 -
        // 100) / 2 = 100; with xInParent it stays 300.
        const float x =
            placement.xInParent ? placement.position.x : parent->InverseTransformPoint(placement.position).x;
        copy->transform()->SetLocalRotation(engine::Quaternion::Euler(placement.eulerAngles));
        copy->transform()->SetLocalPosition({x, placement.yPos, PART_LOCAL_Z});
        // Remembered before the call below, so that a new character gets its picture straight
        // away.
        if (placement.kind == TutorPrefab::CharacterFromRes)
            mainCharacterTexture = copy->GetComponentInChildren<SpriteFromRes>(true);
        SetupCharacterTexture();
        if (!placement.partName.empty())
            copy->SetName(placement.partName);
        // Added after the renaming, so the object already bears its localisation key as its name
        // when the agent arrives.
        if (placement.isLocalizationNeded)
            copy->AddComponent<LabelLocalizationAgent>();
        part = copy;
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(
            core::Format("Error while InstantiateTutorialPart! {0}", std::string(e.what())));
    }
    // Called outside the try block, so an exception from the callback is not logged as a failure
    // to make the part.
    if (made)
        made(part);
}

float Tutorial::GetYPosCorrection() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return 0;
    const float aspect = camera->aspect();
    // The tolerance takes in neighbouring shapes: 5:4 is 1.25, which is 0.083 away and counts as
    // 4:3. A 16:9 screen, 1.778, is 0.178 from 1.6, so it matches neither test and gets 0.
    if (std::fabs(aspect - 1.3333334f) < 0.1f)
        return GameData::IsGame(Game::BeastQuarrels) ? 340 : 180;
    if (std::fabs(aspect - 1.6f) < 0.1f)
        return 60;
    return 0;
}

std::string Tutorial::GetHangarPrefabPath(TutorPrefab kind) {
    return core::Format("{0}/GUIPrefabs/Hangar/Tutorials/{1}", engine::EnumName(GameData::CurInterface()),
                        engine::EnumName(kind));
}

// This and the methods down to TutorialMessageAnchor feed the current title to the static tables.
// They are virtual and the tables take any title, so a step can replace one value or read another
// title's.
float Tutorial::CharacterXOffset() const {
    return CharacterXOffsetOf(GameData::CurrentGame());
}
float Tutorial::CharacterYOffset() const {
    return CharacterYOffsetOf(GameData::CurrentGame());
}
float Tutorial::MessageXOffset() const {
    return MessageXOffsetOf(GameData::CurrentGame(), static_cast<int>(ScreenExtensions::Aspect()));
}
float Tutorial::MessageYOffset() const {
    return MessageYOffsetOf(GameData::CurrentGame(), static_cast<int>(ScreenExtensions::Aspect()));
}
float Tutorial::ArrowYOffset() const {
    return ArrowYOffsetOf(GameData::CurrentGame());
}
float Tutorial::BackArrowXOffset() const {
    return BackArrowXOffsetOf(GameData::CurrentGame());
}
float Tutorial::BackArrowYOffset() const {
    return BackArrowYOffsetOf(GameData::CurrentGame());
}
float Tutorial::BuyBtnArrowXOffset() const {
    return BuyBtnArrowXOffsetOf(GameData::CurrentGame());
}
float Tutorial::BuyBtnArrowYOffset() const {
    return BuyBtnArrowYOffsetOf(GameData::CurrentGame());
}
float Tutorial::BuyBtnArmoryArrowYOffset() const {
    return BuyBtnArmoryArrowYOffsetOf(GameData::CurrentGame());
}
TutorialHolder::CamAnchors Tutorial::CharacterAnchor() const {
    return CharacterAnchorOf(GameData::CurrentGame());
}
TutorialHolder::CamAnchors Tutorial::TutorialMessageAnchor() const {
    return TutorialMessageAnchorOf(GameData::CurrentGame());
}

// In each table the first matching title wins. An aspect index is 0 for 16:9, 1 for 4:3 and 2 for 16:10.
float Tutorial::CharacterXOffsetOf(Game t) {
    if (Is(t, G(16)))
        return 147.8416f;
    if (Is(t, G(2 | 4)))
        return 0;
    if (Is(t, G(8)))
        return 8;
    return 0;
}

// Used as the character's local height as it stands, not added to the button's.
float Tutorial::CharacterYOffsetOf(Game t) {
    if (Is(t, G(16)))
        return -180;
    if (Is(t, G(2 | 4)))
        return -440;
    if (Is(t, G(1048576)))
        return -540;
    if (Is(t, G(8)) || Is(t, G(32)))
        return -440;
    return 0;
}

// Only title 1 depends on the aspect here: on 4:3, index 1, it gets 20. The remainder brings an
// index of 3 or more back into the array, but a negative one would stay negative, so `aspect` must
// be 0 or greater.
float Tutorial::MessageXOffsetOf(Game t, int aspect) {
    static constexpr float byAspect[] = {125, 20, 125};
    if (Is(t, G(1)))
        return byAspect[aspect % 3];
    if (Is(t, G(16)))
        return 138;
    if (Is(t, G(256)))
        return -27;
    if (Is(t, G(2 | 4)))
        return 126;
    if (Is(t, G(1048576)))
        return -90;
    if (Is(t, G(8)))
        return 0;
    if (Is(t, G(32)))
        return 126;
    if (Is(t, G(128)))
        return 1600;
    return 0;
}

// Three entries vary with the aspect, and titles 16 and 4096 share one of them: at index 2 both
// get -84.
float Tutorial::MessageYOffsetOf(Game t, int aspect) {
    static constexpr float cinder[] = {-125, 130, -30};
    static constexpr float nova[] = {-204, 36, -84};
    static constexpr float cloud[] = {-70, 100, -30};
    if (Is(t, G(1)))
        return cinder[aspect % 3];
    if (Is(t, G(16 | 4096)))
        return nova[aspect % 3];
    if (Is(t, G(1048576)))
        return cloud[aspect % 3];
    if (Is(t, G(8)))
        return 120;
    if (Is(t, G(256)))
        return 75;
    if (Is(t, G(2 | 4)))
        return -20;
    if (Is(t, G(32)))
        return -180;
    if (Is(t, G(128)))
        return -350;
    return 0;
}

// Added to the target's y, so the sign matters: a button at 100 gives 350 for a title not listed,
// but -235 for title 8.
float Tutorial::ArrowYOffsetOf(Game t) {
    if (Is(t, G(256 | 4096)))
        return 380;
    if (Is(t, G(2 | 4)))
        return 320;
    if (Is(t, G(1048576)))
        return -170;
    if (Is(t, G(8)))
        return -335;
    if (Is(t, G(32)))
        return 180;
    if (Is(t, G(128)))
        return 150;
    return 250;
}

// A title not listed gets 220, whereas the character and message tables fall back to 0.
float Tutorial::BackArrowXOffsetOf(Game t) {
    if (Is(t, G(16)))
        return 146;
    if (Is(t, G(256)))
        return 160;
    if (Is(t, G(2 | 4)))
        return 100;
    if (Is(t, G(4096)))
        return 300;
    if (Is(t, G(1048576)))
        return 295;
    if (Is(t, G(8)))
        return 194;
    if (Is(t, G(32)))
        return 100;
    return 220;
}

// Title 128 has an entry here but none in the x table, so its pair is 220 and -100.
float Tutorial::BackArrowYOffsetOf(Game t) {
    if (Is(t, G(16)))
        return -141;
    if (Is(t, G(256 | 4096)))
        return -155;
    if (Is(t, G(2 | 4)))
        return -100;
    if (Is(t, G(1048576)))
        return -662;
    if (Is(t, G(8)))
        return -674;
    if (Is(t, G(32)) || Is(t, G(128)))
        return -100;
    return -215;
}

float Tutorial::BuyBtnArrowXOffsetOf(Game t) {
    if (Is(t, G(4096)))
        return 400;
    if (Is(t, G(1048576)))
        return 370;
    if (Is(t, G(8)))
        return 283;
    if (Is(t, G(128)))
        return 200;
    return 350;
}

float Tutorial::BuyBtnArrowYOffsetOf(Game t) {
    if (Is(t, G(1048576)))
        return -540;
    if (Is(t, G(8)))
        return -544;
    return 0;
}

// Differs from BuyBtnArrowYOffsetOf for title 1048576, which gets -540 there and 0 here.
float Tutorial::BuyBtnArmoryArrowYOffsetOf(Game t) {
    return Is(t, G(8)) ? -544 : 0;
}

// The anchor is the point the character's offsets count from, so it has to change together with
// them: the -440 of title 32 is measured from the upper left.
TutorialHolder::CamAnchors Tutorial::CharacterAnchorOf(Game t) {
    if (Is(t, G(2 | 4 | 32)) || Is(t, G(128)))
        return TutorialHolder::CamAnchors::upperLeft;
    return TutorialHolder::CamAnchors::lowerLeft;
}

TutorialHolder::CamAnchors Tutorial::TutorialMessageAnchorOf(Game t) {
    return Is(t, G(128)) ? TutorialHolder::CamAnchors::upperLeft : TutorialHolder::CamAnchors::middleLeft;
}

// Only the button's x is used; the height comes from CharacterYOffset alone. Without a button the
// x is just the offset.
void Tutorial::InstantiateCharacter(PartMade made) {
    const MainMenuButtons* buttons = mainMenuButtons.get();
    const engine::Transform* shop = buttons ? buttons->VehicleShopBtn() : nullptr;
    engine::Vector3 position = shop ? shop->localPosition() : engine::Vector3();
    position.x += CharacterXOffset();
    InstantiateTutorialPart({.kind = TutorPrefab::CharacterFromRes,
                             .anchor = CharacterAnchor(),
                             .position = position,
                             .yPos = CharacterYOffset(),
                             .eulerAngles = {},
                             .partName = "Character",
                             .isLocalizationNeded = false,
                             .parent = nullptr},
                            std::move(made));
}

// Needs a finished character, whose size and transform it uses, so it belongs in the callback of
// InstantiateCharacter. With a 300 by 400 picture, no extraX and the base offsets of title 1 on
// 4:3, position.x is 300 + 20 = 320 and yPos is 400 + 130 = 530.
void Tutorial::InstantiateMessage(engine::GameObject* character, const std::string& messageKey, PartMade made,
                                  float extraX) {
    if (!character) {
        if (made)
            made(nullptr);
        return;
    }
    const engine::ui::SlicedSprite* sliced = nullptr;
    // The picture's own sprite is preferred. If it is not a sliced one the cast gives null, and
    // the first sliced sprite under the character is measured instead; with none at all the size
    // counts as zero.
    if (const SpriteFromRes* picture = character->GetComponentInChildren<SpriteFromRes>(true))
        sliced = dynamic_cast<const engine::ui::SlicedSprite*>(picture->Sprite());
    if (!sliced)
        sliced = character->GetComponentInChildren<engine::ui::SlicedSprite>(true);
    const engine::Vector2 size = sliced ? sliced->dimensions() : engine::Vector2();
    InstantiateTutorialPart({.kind = TutorPrefab::TutorialMessage,
                             .anchor = TutorialMessageAnchor(),
                             .position = {size.x + extraX + MessageXOffset(), size.y, 0},
                             .yPos = size.y + MessageYOffset(),
                             .eulerAngles = {},
                             .partName = messageKey,
                             .isLocalizationNeded = true,
                             .parent = character->transform()},
                            std::move(made));
}

// A null button does not cancel the arrow: it is made with position.x 0 and ArrowYOffset as its
// height.
void Tutorial::InstantiateArrowToButton(engine::Transform* button, PartMade made) {
    const engine::Vector3 position = button ? button->localPosition() : engine::Vector3();
    InstantiateTutorialPart({.kind = TutorPrefab::ArrowPointer,
                             .anchor = TutorialHolder::CamAnchors::lowerLeft,
                             .position = position,
                             .yPos = position.y + ArrowYOffset(),
                             .eulerAngles = {},
                             .partName = "ArrowPointerWrapper",
                             .isLocalizationNeded = false,
                             .parent = nullptr},
                            std::move(made));
}

engine::Routine Tutorial::RefreshWithPanelRequest(std::set<std::type_index> recipients, int32_t voice) {
    // Read once, so that the wrapper and the request below agree.
    const bool active = IsActive();
    if (TutorialHolder* own = holder.get())
        if (engine::GameObject* wrapper = own->Wrapper())
            wrapper->SetActive(active);
    // Sent on every refresh, also when the step is not showing, because the flag is the opposite
    // of `active`: false asks for the panels to be hidden, true for them to come back.
    ChangeElementStateRequestInfo request(Id(), std::move(recipients), !active);
    EventInfo_U info(engine::rooms::Array{request.ToValue()});
    Dispatcher::Send<EventId::ChangeElementStateRequest>(info);
    co_yield engine::WaitForEndOfFrame{};
    // Asked again because the tutorial or the page may have changed while the frame ended.
    if (voice >= 0 && IsActive() && !didPlayVoice) {
        // Set before the event goes out, so a refresh that its handlers cause cannot ask for the
        // voice again. Of two refreshes begun in one frame, the second finds it set.
        didPlayVoice = true;
        EventInfo_I required(voice);
        Dispatcher::Send<EventId::VoiceRequired>(required);
    }
}
