/*
 * Declares the hangar's button switcher, a scene component reached through static methods that
 * forward to the one current instance. The serialized lists hold the references, and the private
 * tables index them by object name for the lookups.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/tools/Hook.h"
#include "game/ui/UpDownButtons.h"

// Enables, disables and unmasks the hangar's buttons and fields by name.
class PanelBtnsSwitcher : public engine::Script {
public:
    // Where the leaderboard connects: the press of its panel's arrow button switched with the others.
    static inline core::Hook<void(bool on)> setScoresArrowActive{"PanelBtnsSwitcher::setScoresArrowActive"};

    engine::Ref<engine::GameObject> mainMenuWrapper;
    engine::Ref<engine::ui::SlicedSprite> topPanelCover;
    std::vector<engine::Ref<UIButton>> hangarBtnsList;
    std::vector<engine::Ref<UIField>> hangarFieldsList;

    // Null while no instance holds the slot.
    static PanelBtnsSwitcher* Instance() { return instance; }

    static void SetActiveBtn(const std::string& name, bool on);
    static void SetFieldVisibleThruBlackLayer(const std::string& name, bool on);
    static void SetActiveAllBtns(bool on);
    // With on false it enables the others and disables this one, so the same name undoes an
    // earlier call with true.
    static void SetActiveJustThisBtn(const std::string& name, bool on);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    UIButton* FindButton(const std::string& name) const;
    UIField* FindField(const std::string& name) const;

    // Filled by Start from hangarBtnsList, leaving out null references. It is a vector of pairs
    // searched from the front, so it keeps list order and can hold duplicate names.
    std::vector<std::pair<std::string, engine::Ref<UIButton>>> hangarBtnsDict;
    std::vector<std::pair<std::string, engine::Ref<UIField>>> hangarFieldsDict;

    static constexpr core::InstanceSlot<PanelBtnsSwitcher> instance{};
};
