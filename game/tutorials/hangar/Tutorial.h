#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Object.h"
#include "engine/di/Container.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "game/core/bus/fwd.h"
#include "game/data/Titles.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Anchor;
}
class MainMenuButtons;
class SpriteFromRes;

// The step template's holder: the root of everything a step shows and the screen anchors its parts hang on.
class TutorialHolder : public engine::Script {
public:
    enum class CamAnchors : int32_t { lowerLeft = 0, middleLeft = 1, upperLeft = 2 };
    friend constexpr auto EnumNameTable(CamAnchors) {
        using enum CamAnchors;
        return std::to_array<engine::EnumEntry<CamAnchors>>({
            {lowerLeft, "lowerLeft"},
            {middleLeft, "middleLeft"},
            {upperLeft, "upperLeft"},
        });
    }

    engine::GameObject* Wrapper() const { return wrapper.get(); }
    const std::vector<engine::Ref<engine::ui::Anchor>>& Anchors() const { return anchors; }

    void Fields(engine::FieldVisitor& f) override;

    engine::Ref<engine::GameObject> wrapper;
    std::vector<engine::Ref<engine::ui::Anchor>> anchors;
};

// The pages a step shows on; a step's `page` is the member's name, compared with the active page's.
enum class TutorialPages : int32_t {
    EnterName = 0,
    MainMenu = 1,
    Armory = 2,
    PatternShop = 3,
    VehicleShopWindow = 4,
    SuperWeaponsPage = 5,
    CrewShopPage = 6,
    AmmunitionPage = 7,
};

constexpr auto EnumNameTable(TutorialPages) {
    using enum TutorialPages;
    return std::to_array<engine::EnumEntry<TutorialPages>>({
        {EnterName, "EnterName"},
        {MainMenu, "MainMenu"},
        {Armory, "Armory"},
        {PatternShop, "PatternShop"},
        {VehicleShopWindow, "VehicleShopWindow"},
        {SuperWeaponsPage, "SuperWeaponsPage"},
        {CrewShopPage, "CrewShopPage"},
        {AmmunitionPage, "AmmunitionPage"},
    });
}

// The base of every hangar tutorial step: a component on its own copy of the step template. It makes its
// parts (the character, a message, arrows) on the holder's anchors, shows them exactly while its tutorial
// is the current one and its page is open, and closes itself by marking its tutorial done.
class Tutorial : public engine::Script, public engine::di::Injectable {
public:
    // The part templates of the "tutorials" bundle, by asset name.
    enum class TutorPrefab : int32_t {
        ArrowPointer = 0,
        CharacterFromRes = 1,
        TutorialMessage = 2,
        TutorialEnterNameMessage = 3,
        TutorialHolder = 4,
        WrapperSuperWeapon = 5,
    };
    friend constexpr auto EnumNameTable(TutorPrefab) {
        using enum TutorPrefab;
        return std::to_array<engine::EnumEntry<TutorPrefab>>({
            {ArrowPointer, "ArrowPointer"},
            {CharacterFromRes, "CharacterFromRes"},
            {TutorialMessage, "TutorialMessage"},
            {TutorialEnterNameMessage, "TutorialEnterNameMessage"},
            {TutorialHolder, "TutorialHolder"},
            {WrapperSuperWeapon, "WrapperSuperWeapon"},
        });
    }

    static constexpr const char* BUNDLE_NAME = "tutorials";
    static constexpr int REFRESH_PRIORITY = 4;

    // The step made last; none once any step is destroyed.
    static Tutorial* Instance();

    // Where a part is made and how it is placed.
    struct PartPlacement {
        TutorPrefab kind = TutorPrefab::ArrowPointer;
        TutorialHolder::CamAnchors anchor = TutorialHolder::CamAnchors::lowerLeft;
        engine::Vector3 position;
        float yPos = 0;
        engine::Vector3 eulerAngles;
        std::string partName;
        bool isLocalizationNeded = false;
        engine::Transform* parent = nullptr;
        // `position.x` in the parent's own space rather than the world's: the animal title's message offsets
        // were made for its own, larger interface, and reach this one's screen through their anchor's scale.
        bool xInParent = false;
    };
    using PartMade = std::function<void(engine::GameObject*)>;

    // Whether the step shows now: its tutorial is the current one and its page is the active page.
    virtual bool IsActive() const;
    virtual float CharacterXOffset() const;
    virtual float CharacterYOffset() const;
    virtual float MessageXOffset() const;
    virtual float MessageYOffset() const;
    virtual float ArrowYOffset() const;
    virtual float BackArrowXOffset() const;
    virtual float BackArrowYOffset() const;
    virtual float BuyBtnArrowXOffset() const;
    virtual float BuyBtnArrowYOffset() const;
    virtual float BuyBtnArmoryArrowYOffset() const;
    virtual TutorialHolder::CamAnchors CharacterAnchor() const;
    virtual TutorialHolder::CamAnchors TutorialMessageAnchor() const;

    // The base initialisation, once: names the object after the step, starts making the parts and gives
    // the anchors the scene's interface camera. Steps call it, then set their tutorial and page.
    virtual void Init(EventId id, EventInfo* info);
    // Starts making the step's parts; the step does not wait for them.
    virtual void InstantiateTutorialParts() = 0;
    virtual engine::Routine RefreshingRoutine();
    // Closes the step when its tutorial is the current one: the group goes, TutorialCompleted is sent and
    // then the tutorial is marked done and the profile saved.
    virtual void CloseTutorial(EventId id, EventInfo* info);

    // Makes one part from the bundle; `made` gets the part, or none when it failed (logged).
    void InstantiateTutorialPart(const PartPlacement& placement, PartMade made);
    // An arrow pointer over a list cell that rides with the cell as the list scrolls; `made` gets it while
    // the step lives.
    void PointArrowAtCell(engine::Transform& cell, PartMade made);
    void Refresh(EventId id, EventInfo* info);
    void SetParams(const std::string& page, int32_t index);
    void SetupCharacterTexture();
    void OnLanguageChange(EventId id, EventInfo* info);

    // The message's lift for the main camera's aspect: 180 (340 in the animal title) near 4:3, 60 near 16:10.
    static float GetYPosCorrection();
    static std::string GetHangarPrefabPath(TutorPrefab kind);

    // The class's own name, which the step's object takes at Init.
    virtual std::string StepName() const;

    int32_t Index() const { return index; }
    const std::string& Page() const { return page; }
    TutorialHolder* Holder() const { return holder.get(); }
    MainMenuButtons* MenuButtons() const;
    SpriteFromRes* MainCharacterTexture() const;
    bool IsInitialized() const { return isInitialized; }

    void Inject(engine::di::Container& container) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

protected:
    // The parts most steps show. The character stands on the character anchor, over the main menu's vehicle
    // shop button; the message hangs under it, named after its localisation key; an arrow points at a main
    // menu button from below.
    void InstantiateCharacter(PartMade made);
    // Only when the character exists; `made` gets none otherwise. `extraX` moves it further right.
    void InstantiateMessage(engine::GameObject* character, const std::string& messageKey, PartMade made,
                            float extraX = 0);
    void InstantiateArrowToButton(engine::Transform* button, PartMade made);
    // The refresh of a step that hides panels while it shows: the wrapper, a ChangeElementStateRequest to
    // the recipients, and after the frame the voice prompt once (none for -1).
    engine::Routine RefreshWithPanelRequest(std::set<std::type_index> recipients, int32_t voice);

    // The title's per-title tables; the step's own values come from the build's title.
    static float CharacterXOffsetOf(Game title);
    static float CharacterYOffsetOf(Game title);
    static float MessageXOffsetOf(Game title, int aspect);
    static float MessageYOffsetOf(Game title, int aspect);
    static float ArrowYOffsetOf(Game title);
    static float BackArrowXOffsetOf(Game title);
    static float BackArrowYOffsetOf(Game title);
    static float BuyBtnArrowXOffsetOf(Game title);
    static float BuyBtnArrowYOffsetOf(Game title);
    static float BuyBtnArmoryArrowYOffsetOf(Game title);
    static TutorialHolder::CamAnchors CharacterAnchorOf(Game title);
    static TutorialHolder::CamAnchors TutorialMessageAnchorOf(Game title);

    engine::Ref<MainMenuButtons> mainMenuButtons;
    std::weak_ptr<engine::di::Container> container;
    bool isInitialized = false;
    bool didPlayVoice = false;
    int32_t index = 0;
    std::string page;
    engine::Ref<TutorialHolder> holder;
    engine::Ref<SpriteFromRes> mainCharacterTexture;

private:
    engine::Routine MakePart(PartPlacement placement, PartMade made);
    void InitOnHangar(EventId id, EventInfo* info);
    void Subscribe(bool on);

    bool subscribed = false;
    bool waitsForHangar = false;
};
