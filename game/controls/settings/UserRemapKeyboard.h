#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/input/InputMapping.h"
#include "engine/object/Script.h"
#include "game/controls/input/InputConfiguration.h"
#include "game/controls/settings/KeyRemapItem.h"

// The keyboard assignments of the game's actions: stored as the input mapping's own XML texts in the
// stored settings, loaded back (with the stored keys carried over to a changed action set), reset to the
// defaults, and changed key by key. The edits live in the mapping's player until they are saved.
class UserRemapKeyboard : public engine::Script {
public:
    using Category = InputCategory;
    using ButtonType = KeyRemapItem::Data::ButtonType;

    // The keyboard map category the panel edits.
    Category category = Category::Tank;
    // Builds the key list from the row template.
    engine::Ref<Factory> factory;

    // The game's player of the mapping: the one after the system player.
    static engine::InputPlayer* Player();
    // The player's keyboard map of `category`; none before any keyboard map was loaded.
    engine::ControllerMap* controllerMap() const;

    void LoadAllMaps();
    // Stores the player's behaviours and maps and writes the store to disk.
    void SaveAllMaps();
    void ResetOnDefault();
    // The rows of the key list, in the map's order of actions, the naval title's turret turns left out.
    std::vector<KeyRemapItem::Data> Rows() const;
    // The rows of that keyboard map over those actions.
    static std::vector<KeyRemapItem::Data> Rows(const engine::ControllerMap& map,
                                                const std::vector<const engine::InputAction*>& actions);
    // The names of the key list's rows on the game's own keyboard map of that category, before any player
    // changed it: the actions a player can give a key.
    static std::vector<std::string> DefaultRowNames(Category category);
    // Rebuilds the key list from the map.
    void Initialize(bool force);
    // Gives the row's key of that type; another action holding the key loses it. The list is rebuilt;
    // nothing is stored.
    void Remap(const KeyRemapItem::Data& row, ButtonType type, engine::KeyCode key);
    bool IsAnyItemRemapInProcess() const;
    // The panel's buttons, by name: "btnCancel" reloads the stored maps, "btnSave" (or "btnOk") stores the
    // edits, each then going back a page; "btnReset" asks first and then resets to the defaults.
    void OnClick(engine::GameObject* item);

    static bool KeyboardMapCategoryDataContainsInRegistry(const engine::InputPlayer& player, int categoryId,
                                                          int layoutId);
    static std::string BehaviorKey(const engine::InputPlayer& player, int behaviorId);
    static std::string ControllerMapKey(const engine::InputPlayer& player, engine::ControllerType type,
                                        int categoryId, int layoutId, std::string_view hardwareIdentifier);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    // The live rows of the list.
    std::vector<KeyRemapItem*> Items() const;
    void BindButtons(bool bind);
    // Carries the stored keys over to the defaults of a changed action set.
    void Migrate(const engine::ControllerMap& stored);
    void CopyOneCategoryActionsToAnother(Category source, Category destination);
};
