/*
 * Keeps a player's keyboard assignments in the mapping player's own maps, which serve as the
 * working copy that edits, row lists and saves go through. Loading puts the stored XML texts into
 * that player, falls back to the defaults where nothing usable is stored, and compares action ids
 * from before and after to decide whether the stored keys must be carried over. Remapping changes
 * the live map and refreshes the list; the preferences change only when the maps are saved. Maps
 * are replaced as a whole by a load or a reset, so map pointers are looked up again afterwards.
 */
#include "game/controls/settings/UserRemapKeyboard.h"

#include <algorithm>
#include <any>
#include <exception>
#include <map>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "game/controls/input/Input.h"
#include "game/core/collections/ParamDict.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/TransformExtensions.h"
#include "game/data/GameData.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"
#include "game/ui/NamedButtons.h"

ENGINE_REGISTER_COMPONENT(UserRemapKeyboard, "UserRemapKeyboard");

namespace {

using engine::ActionElementMap;
using engine::AxisContribution;
using engine::ControllerMap;
using engine::ControllerType;
using engine::InputMapping;
using engine::PlayerPrefs;

using ElementMapsByPole = std::map<std::pair<int, AxisContribution>, std::vector<ActionElementMap>>;

// Elements are copied, so the groups stay valid when the map they came from is changed or
// replaced. Within a group the map's order is kept: position 0 is the first key of that action and
// pole, position 1 the next, and Migrate pairs keys by that position.
ElementMapsByPole ByActionAndPole(const ControllerMap& map) {
    ElementMapsByPole grouped;
    for (const ActionElementMap& elementMap : map.elementMaps)
        grouped[{elementMap.actionId, elementMap.axisContribution}].push_back(elementMap);
    return grouped;
}

// Gives each id once, in order of first appearance: elements for actions 5, 3, 5 give 5, 3. Rows
// takes its order and its Index values from this.
std::vector<int> ActionIds(const ControllerMap& map) {
    std::vector<int> ids;
    for (const ActionElementMap& elementMap : map.elementMaps) {
        if (std::find(ids.begin(), ids.end(), elementMap.actionId) == ids.end())
            ids.push_back(elementMap.actionId);
    }
    return ids;
}

// Compares as sets, so order does not count: {1, 12} and {12, 1} are equal, {1, 12} and {1, 99}
// differ. A null list differs from anything, even from another null.
bool Differ(const std::vector<int>* current, const std::vector<int>* stored) {
    if (!current || !stored || current->size() != stored->size())
        return true;
    const auto missing = [](const std::vector<int>& from, const std::vector<int>& in) {
        return std::any_of(from.begin(), from.end(),
                           [&](int id) { return std::find(in.begin(), in.end(), id) == in.end(); });
    };
    return missing(*current, *stored) || missing(*stored, *current);
}

// {1, 12} becomes "[1,12]" and an empty list "[]".
std::string JsonArray(const std::vector<int>& ids) {
    std::string text = "[";
    for (size_t i = 0; i < ids.size(); ++i)
        text += (i ? "," : "") + std::to_string(ids[i]);
    return text + "]";
}

std::string WithoutSpaces(std::string text) {
    std::erase(text, ' ');
    return text;
}

// Acts in one title only and on joystick 0's map of category 0. A player without such a map is
// left as it is.
void DisableNavalGamepadMap(engine::InputPlayer& player) {
    if (!GameData::IsGame(Game::DeepReign))
        return;
    if (ControllerMap* gamepad = player.GetFirstMapInCategory(ControllerType::Joystick, 0, 0))
        gamepad->enabled = false;
}

// The interface name leads the key, so titles sharing one store keep separate settings. Changing
// this text makes everything stored under the old one unreachable.
std::string BaseKey(const engine::InputPlayer& player) {
    return engine::EnumName(GameData::CurInterface()) + "|playerName=" + player.name();
}

}  // namespace

void UserRemapKeyboard::Fields(engine::FieldVisitor& f) {
    f("category", category);
    f("factory", factory);
}

void UserRemapKeyboard::Awake() {
    BindButtons(true);
}

// The list is drawn from the live map each time the panel is enabled; stored maps are not read
// here.
void UserRemapKeyboard::OnEnable() {
    Initialize(false);
}

void UserRemapKeyboard::OnDestroy() {
    BindButtons(false);
}

// One table serves binding and unbinding, so both name the same buttons and the same handler. The
// names must match those that OnClick tests.
void UserRemapKeyboard::BindButtons(bool bind) {
    const NamedButton<UserRemapKeyboard> buttons[] = {{"btnCancel", &UserRemapKeyboard::OnClick},
                                                      {"btnReset", &UserRemapKeyboard::OnClick},
                                                      {"btnSave", &UserRemapKeyboard::OnClick},
                                                      {"btnOk", &UserRemapKeyboard::OnClick}};
    BindNamedButtons(*transform(), this, buttons, bind);
}

void UserRemapKeyboard::OnClick(engine::GameObject* item) {
    if (!item)
        return;
    const std::string& name = item->name();
    if (name == "btnCancel") {
        // The stored maps replace the edited ones in the player before the page is left, or the
        // edits would stay in force without being saved.
        LoadAllMaps();
        GUIPager::Back();
    } else if (name == "btnReset") {
        // The answer arrives through a callback, by which time the panel may be gone. The Ref is
        // therefore resolved again inside it, and a null ends the matter.
        engine::Ref<UserRemapKeyboard> self(this);
        MessageBox::Show(MessageBox::Type::Question, Localizer::GetText("SettingsResetConfirmation"),
                         [self](MessageBox::Answer answer) {
                             UserRemapKeyboard* panel = self.get();
                             if (!panel || answer != MessageBox::Answer::Yes)
                                 return;
                             panel->ResetOnDefault();
                             // ResetOnDefault changes the maps but not the list, so the rows are
                             // refreshed here.
                             panel->Initialize(false);
                         });
    } else if (name == "btnOk" || name == "btnSave") {
        SaveAllMaps();
        GUIPager::Back();
    }
}

engine::InputPlayer* UserRemapKeyboard::Player() {
    // The facade configures the mapping on first use.
    Halvo::Input::InputPlayer();
    // With the system player included, the game's player stands at index 1. A shorter list gives
    // null, which the panel's methods check before they use it.
    const std::vector<engine::InputPlayer*> players = InputMapping::GetPlayers(true);
    return players.size() > 1 ? players[1] : nullptr;
}

// Every look-up and every added map uses the one keyboard's id, so a loaded map is found again.
engine::ControllerMap* UserRemapKeyboard::controllerMap() const {
    // The pointer leads into the player's own maps, so edits through it take effect directly and
    // it should not be kept across a load or a reset.
    engine::InputPlayer* player = Player();
    return player ? player->GetFirstMapInCategory(ControllerType::Keyboard, InputMapping::keyboardId,
                                                  static_cast<int>(category))
                  : nullptr;
}

// An example is "DeepReign|playerName=Player0|dataType=InputBehavior|id=0".
std::string UserRemapKeyboard::BehaviorKey(const engine::InputPlayer& player, int behaviorId) {
    return BaseKey(player) + "|dataType=InputBehavior|id=" + std::to_string(behaviorId);
}

// Saving and loading both build their keys here and must go on doing so, or a saved map is not
// found again. Category 6 with layout 0 ends in
// "|categoryId=6|layoutId=0|hardwareIdentifier=Keyboard".
std::string UserRemapKeyboard::ControllerMapKey(const engine::InputPlayer& player, ControllerType type,
                                                int categoryId, int layoutId,
                                                std::string_view hardwareIdentifier) {
    return BaseKey(player) + "|dataType=ControllerMap|controllerMapType=" + InputMapping::MapTypeName(type) +
           "|categoryId=" + std::to_string(categoryId) + "|layoutId=" + std::to_string(layoutId) +
           "|hardwareIdentifier=" + std::string(hardwareIdentifier);
}

// Tells only that an entry exists, not that its text can be read as a map.
bool UserRemapKeyboard::KeyboardMapCategoryDataContainsInRegistry(const engine::InputPlayer& player,
                                                                  int categoryId, int layoutId) {
    return PlayerPrefs::HasKey(ControllerMapKey(player, ControllerType::Keyboard, categoryId, layoutId,
                                                InputMapping::HardwareIdentifier(ControllerType::Keyboard)));
}

void UserRemapKeyboard::LoadAllMaps() {
    engine::InputPlayer* player = Player();
    if (!player)
        return;
    for (engine::InputBehavior& behavior : player->behaviors()) {
        // An empty text counts as nothing stored and leaves the behaviour alone.
        const std::string text = PlayerPrefs::GetString(BehaviorKey(*player, behavior.id));
        if (!text.empty() && !behavior.ImportXmlString(text))
            engine::Debug::LogWarning("UserRemapKeyboard: the stored input behaviour " +
                                      std::to_string(behavior.id) + " is unreadable and stays as it was");
    }
    // The texts are gathered before any map is cleared, so the player's maps are still whole if it
    // turns out that nothing is stored.
    std::vector<std::string> stored;
    const std::string keyboard = InputMapping::HardwareIdentifier(ControllerType::Keyboard);
    // Looks at every user-assignable category with every keyboard layout, not just the panel's
    // category, because the clearing below is not limited to that one.
    for (const engine::InputMapCategory& mapCategory : InputMapping::mapCategories()) {
        if (!mapCategory.userAssignable)
            continue;
        for (const engine::InputLayout* layout : InputMapping::GetLayouts(ControllerType::Keyboard)) {
            std::string text = PlayerPrefs::GetString(
                ControllerMapKey(*player, ControllerType::Keyboard, mapCategory.id, layout->id, keyboard));
            if (!text.empty())
                stored.push_back(std::move(text));
        }
    }
    // ResetOnDefault also saves, so the next load finds stored maps and does not come this way
    // again.
    if (stored.empty()) {
        ResetOnDefault();
        return;
    }
    // The ids are copied out before ClearMaps, since the live map stands for the game's present
    // action set and is about to be replaced. It stays empty if the player had no map of this
    // category.
    std::optional<std::vector<int>> current;
    if (const ControllerMap* map = controllerMap())
        current = ActionIds(*map);

    player->ClearMaps(ControllerType::Keyboard, true);
    for (const std::string& text : stored) {
        // One bad text costs only its own map; the others are still added.
        std::optional<ControllerMap> map = ControllerMap::FromXmlString(text);
        if (map && map->controllerType == ControllerType::Keyboard)
            player->AddMap(ControllerType::Keyboard, InputMapping::keyboardId, std::move(*map));
        else
            engine::Debug::LogWarning(
                "UserRemapKeyboard: a stored keyboard map is unreadable and is skipped");
    }
    // The panel's category may be absent although other maps were stored, for instance when its
    // text was unreadable. One interface can then build it from the stored tank keys; otherwise
    // the keyboard goes back to its defaults.
    if (!player->GetMap(ControllerType::Keyboard, InputMapping::keyboardId, static_cast<int>(category), 0)) {
        if (GameData::CurInterface() == Interface::GrimHammer &&
            player->GetMap(ControllerType::Keyboard, InputMapping::keyboardId,
                           static_cast<int>(Category::Tank), 0))
            CopyOneCategoryActionsToAnother(Category::Tank, category);
        else
            ResetOnDefault();
    }
    // ResetOnDefault takes these two steps itself, but the paths that only added stored maps or
    // copied a category have not, and their new maps need their status set.
    DisableNavalGamepadMap(*player);
    Halvo::Input::UpdateMapsStatus();

    // Looked up again because the maps were replaced since the first look-up.
    const ControllerMap* loaded = controllerMap();
    const std::optional<std::vector<int>> storedIds =
        loaded ? std::optional<std::vector<int>>(ActionIds(*loaded)) : std::nullopt;
    // If there was no live map before the load, the null counts as a difference and the stored
    // keys are carried over onto the defaults as well.
    if (!Differ(current ? &*current : nullptr, storedIds ? &*storedIds : nullptr))
        return;
    try {
        engine::Debug::LogWarning("UserRemapKeyboard: the stored actions differ from the game's:\n" +
                                  JsonArray(current.value_or(std::vector<int>{})) + "\n" +
                                  JsonArray(storedIds.value_or(std::vector<int>{})));
        // Migrate takes a reference and resets the maps before it is done, so it is handed a copy
        // that does not live in the player.
        if (loaded)
            Migrate(ControllerMap(*loaded));
        else
            ResetOnDefault();
    } catch (const std::exception& error) {
        engine::Debug::LogError(
            std::string("UserRemapKeyboard: the stored keys could not be carried over: ") + error.what());
        // A migration that broke off may have changed part of the keys, so the whole keyboard
        // starts again from the defaults.
        ResetOnDefault();
    }
}

// Starts from the defaults and lays the stored keys over them by action, pole and position.
// Actions without stored keys thus keep their defaults, and stored actions absent from the
// defaults are dropped.
void UserRemapKeyboard::Migrate(const ControllerMap& stored) {
    const ElementMapsByPole storedKeys = ByActionAndPole(stored);
    ResetOnDefault();
    ControllerMap* map = controllerMap();
    if (!map)
        return;
    // A snapshot, so replacing and creating elements in the map below does not disturb the loop.
    const ElementMapsByPole defaults = ByActionAndPole(*map);
    for (const auto& [actionAndPole, defaultList] : defaults) {
        auto found = storedKeys.find(actionAndPole);
        if (found == storedKeys.end())
            continue;
        const auto& [actionId, pole] = actionAndPole;
        // With default keys {Space} and stored keys {Space, Return}, position 0 is equal and
        // skipped, and position 1 lies past the defaults and is created. Default keys beyond the
        // stored count stay.
        for (size_t i = 0; i < found->second.size(); ++i) {
            const engine::KeyCode key = found->second[i].keyCode;
            if (i < defaultList.size()) {
                if (defaultList[i].keyCode == key)
                    continue;
                // The copy keeps the default element's id, action and pole; only its key changes.
                ActionElementMap replaced = defaultList[i];
                engine::Debug::LogWarning(core::Format(
                    "ReplaceElementMap actionId {0}, id = {1}, pole = {2}, btnIndex = {3}, new keyCode = {4}",
                    actionId, replaced.id, pole, static_cast<int>(i), key));
                replaced.keyCode = key;
                map->ReplaceElementMap(replaced);
            } else {
                engine::Debug::LogWarning(core::Format(
                    "CreateElementMap actionId {0}, pole = {1}, btnIndex = {2}, new keyCode = {3}", actionId,
                    pole, static_cast<int>(i), key));
                map->CreateElementMap(actionId, pole, key);
            }
        }
    }
    // The reset above has already stored the plain defaults, so the merged keys must be saved over
    // them.
    SaveAllMaps();
}

// Writes the maps of every controller in the save data, while LoadAllMaps reads back only the
// keyboard's.
void UserRemapKeyboard::SaveAllMaps() {
    engine::InputPlayer* player = Player();
    if (!player)
        return;
    const engine::PlayerSaveData save = player->GetSaveData(true);
    for (const engine::InputBehavior* behavior : save.behaviors)
        PlayerPrefs::SetString(BehaviorKey(*player, behavior->id), behavior->ToXmlString());
    for (const engine::ControllerSaveData& controller : save.controllers) {
        for (const ControllerMap* map : controller.maps)
            PlayerPrefs::SetString(ControllerMapKey(*player, controller.controllerType, map->categoryId,
                                                    map->layoutId, controller.hardwareIdentifier),
                                   map->ToXmlString());
    }
    PlayerPrefs::Save();
}

// The defaults come with the title's category switched off; the facade switches it on again, or the
// keyboard would be dead until the next engine.
void UserRemapKeyboard::ResetOnDefault() {
    engine::InputPlayer* player = Player();
    if (!player)
        return;
    player->LoadDefaultMaps(ControllerType::Keyboard);
    DisableNavalGamepadMap(*player);
    Halvo::Input::UpdateMapsStatus();
    // Stored at once, without waiting for the save button, so a later cancel reloads the defaults
    // and not the keys from before the reset.
    SaveAllMaps();
}

void UserRemapKeyboard::CopyOneCategoryActionsToAnother(Category source, Category destination) {
    engine::InputPlayer* player = Player();
    const ControllerMap* from =
        player ? player->GetFirstMapInCategory(ControllerType::Keyboard, InputMapping::keyboardId,
                                               static_cast<int>(source))
               : nullptr;
    if (!from)
        return;
    // Copied so that nothing below depends on a pointer into the player's maps, which AddMap
    // changes.
    const ControllerMap copied = *from;
    ControllerMap map;
    map.categoryId = static_cast<int>(destination);
    // Only action, pole and key are carried over, in the grouping's sorted order: source actions
    // 12, 1 come out as 1, 12, and the key list follows that order.
    for (const auto& [actionAndPole, elementMaps] : ByActionAndPole(copied)) {
        for (const ActionElementMap& elementMap : elementMaps)
            map.CreateElementMap(actionAndPole.first, actionAndPole.second, elementMap.keyCode);
    }
    player->AddMap(ControllerType::Keyboard, InputMapping::keyboardId, std::move(map));
    SaveAllMaps();
}

std::vector<KeyRemapItem::Data> UserRemapKeyboard::Rows() const {
    const ControllerMap* map = controllerMap();
    return map ? Rows(*map, InputMapping::GetActionsInCategory(0)) : std::vector<KeyRemapItem::Data>{};
}

// Reads the title's configuration instead of the player, so no map has to be loaded. The names
// come from the same Rows as the live list and so follow the same naming and omissions.
std::vector<std::string> UserRemapKeyboard::DefaultRowNames(Category category) {
    const engine::InputConfiguration configuration = InputConfiguration::Title();
    // These pointers lead into the local configuration and are good only while it lives; the names
    // returned are copies.
    std::vector<const engine::InputAction*> actions;
    for (const engine::InputAction& action : configuration.actions)
        actions.push_back(&action);
    std::vector<std::string> names;
    for (const engine::InputPlayerSetup& player : configuration.players)
        for (const ControllerMap& map : player.defaultMaps)
            if (map.controllerType == ControllerType::Keyboard && map.categoryId == static_cast<int>(category))
                for (const KeyRemapItem::Data& row : Rows(map, actions))
                    names.push_back(row.Name);
    return names;
}

// Makes one row for each action and pole, holding all of its keys, so an action with two keys on
// one pole is still one row.
std::vector<KeyRemapItem::Data> UserRemapKeyboard::Rows(const ControllerMap& map,
                                                        const std::vector<const engine::InputAction*>& actions) {
    std::vector<KeyRemapItem::Data> rows;
    const ElementMapsByPole grouped = ByActionAndPole(map);
    const std::vector<int> ids = ActionIds(map);
    for (size_t p = 0; p < ids.size(); ++p) {
        const engine::InputAction* action = nullptr;
        for (const engine::InputAction* candidate : actions) {
            if (candidate->id == ids[p])
                action = candidate;
        }
        // A skipped action still uses up its position: ids {1, 99, 12} with 99 unknown give rows
        // with Index 0 and 2. Both poles of an action share one Index.
        if (!action)
            continue;
        for (AxisContribution pole : {AxisContribution::Positive, AxisContribution::Negative}) {
            auto found = grouped.find({ids[p], pole});
            if (found == grouped.end())
                continue;
            KeyRemapItem::Data row;
            row.Index = static_cast<int>(p);
            row.InputAction = action;
            row.AxisContribution = pole;
            row.ActionElementMaps = found->second;
            // An axis is named by the pole's own description, and a negative pole without one
            // falls back to the positive description.
            if (action->type == engine::InputActionType::Button)
                row.Name = action->name;
            else
                row.Name = pole == AxisContribution::Negative && !action->negativeDescriptiveName.empty()
                               ? action->negativeDescriptiveName
                               : action->positiveDescriptiveName;
            // "Fire Primary" becomes "FirePrimary" and its key "InputAction_FirePrimary". The
            // naval filter below compares names in this form, so it has to come after.
            row.Name = WithoutSpaces(row.Name);
            row.LocKey = "InputAction_" + row.Name;
            rows.push_back(std::move(row));
        }
    }
    if (GameData::IsGame(Game::DeepReign))
        std::erase_if(rows, [](const KeyRemapItem::Data& row) {
            return row.Name == "TurnTurretRight" || row.Name == "TurnTurretLeft" ||
                   row.Name == "TurnTurretUp" || row.Name == "TurnTurretDown";
        });
    return rows;
}

void UserRemapKeyboard::Remap(const KeyRemapItem::Data& row, ButtonType type, engine::KeyCode key) {
    ControllerMap* map = controllerMap();
    if (!map || !row.InputAction)
        return;
    // Empty when the row has no key of that type yet, such as a missing alternative.
    const std::optional<ActionElementMap> target = row.GetButtonActionElementMap(type);
    // The key is taken from every other element of this map, including the same row's other key.
    // Those elements stay with None instead of being removed, so their actions keep their rows and
    // their ids. The target is spared when it already holds the key, and maps of other categories
    // are not touched.
    for (ActionElementMap& elementMap : map->elementMaps) {
        if (elementMap.keyCode == key && (!target || elementMap.id != target->id))
            elementMap.keyCode = engine::KeyCode::None;
    }
    bool replaced = false;
    if (target) {
        ActionElementMap assigned = *target;
        assigned.actionId = row.InputAction->id;
        assigned.axisContribution = row.AxisContribution;
        assigned.keyCode = key;
        replaced = map->ReplaceElementMap(assigned);
    }
    // Reached when the row had no such element, or when the map did not replace the one it was
    // given; the key is then added as a new element.
    if (!replaced)
        map->CreateElementMap(row.InputAction->id, row.AxisContribution, key);
    Initialize(false);
}

// Items of another type are skipped, and a missing factory gives an empty list, for which no remap
// counts as in process.
std::vector<KeyRemapItem*> UserRemapKeyboard::Items() const {
    std::vector<KeyRemapItem*> rows;
    if (const Factory* list = factory.get())
        for (IItem* item : list->Items())
            if (auto* row = dynamic_cast<KeyRemapItem*>(item))
                rows.push_back(row);
    return rows;
}

bool UserRemapKeyboard::IsAnyItemRemapInProcess() const {
    const std::vector<KeyRemapItem*> rows = Items();
    return std::any_of(rows.begin(), rows.end(),
                       [](const KeyRemapItem* row) { return row->IsRemapInProcess(); });
}

// Rows are kept and given their new data, so the row that was tapped stays in its place; a list that has
// grown shorter is made anew, or its last rows would keep stale keys.
void UserRemapKeyboard::Initialize(bool) {
    Factory* list = factory.get();
    if (!list)
        return;
    const std::vector<KeyRemapItem::Data> rows = Rows();
    // The factory takes its row data as std::any, so each row is wrapped in order.
    const std::vector<std::any> data(rows.begin(), rows.end());
    ParamDict common;
    common.Add("parentPanel", this);
    // Ten live items for eight rows ask for a fresh list; eight items for ten rows do not.
    list->CreateAll(data, nullptr, list->Items().size() > rows.size(), common);
}
