#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputMapping.h"
#include "engine/object/Script.h"
#include "game/controls/input/InputConfiguration.h"

// The keyboard assignments of the game's actions: stored as the input mapping's own XML texts in the
// stored settings, loaded back (with the stored keys carried over to a changed action set), reset to the
// defaults, and changed key by key. The edits live in the mapping's player until they are saved.
class UserRemapKeyboard : public engine::Script {
public:
    using Category = InputCategory;
    enum class ButtonType : int32_t { General = 0, Alternative = 1 };

    // One row of the key list: one action, or one pole of an axis action.
    struct Row {
        // Position of the action among the map's actions; both poles of an axis share it.
        int Index = 0;
        const engine::InputAction* InputAction = nullptr;
        engine::AxisContribution AxisContribution = engine::AxisContribution::Positive;
        // Entry 0 is the general key, entry 1 the alternative one.
        std::vector<engine::ActionElementMap> ActionElementMaps;
        std::string Name;
        std::string LocKey;

        std::optional<engine::ActionElementMap> GetButtonActionElementMap(ButtonType type) const;
    };

    // The keyboard map category the panel edits.
    Category category = Category::Tank;

    // The game's player of the mapping: the one after the system player.
    static engine::InputPlayer* Player();
    // The player's keyboard map of `category`; none before any keyboard map was loaded.
    engine::ControllerMap* controllerMap() const;

    void LoadAllMaps();
    // Stores the player's behaviours and maps and writes the store to disk.
    void SaveAllMaps();
    void ResetOnDefault();
    std::vector<Row> Rows() const;
    // Gives the row's key of that type; another action holding the key loses it. Nothing is stored.
    void Remap(const Row& row, ButtonType type, engine::KeyCode key);
    // The panel's buttons, by name: "btnCancel" reloads the stored maps, "btnSave" (or "btnOk") stores the
    // edits, each then going back a page; "btnReset" asks first and then resets to the defaults.
    void OnClick(engine::GameObject* item);

    static bool KeyboardMapCategoryDataContainsInRegistry(const engine::InputPlayer& player, int categoryId,
                                                          int layoutId);
    static std::string BehaviorKey(const engine::InputPlayer& player, int behaviorId);
    static std::string ControllerMapKey(const engine::InputPlayer& player, engine::ControllerType type,
                                        int categoryId, int layoutId, std::string_view hardwareIdentifier);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void BindButtons(bool bind);
    // Carries the stored keys over to the defaults of a changed action set.
    void Migrate(const engine::ControllerMap& stored);
    void CopyOneCategoryActionsToAnother(Category source, Category destination);
};
