/*
 * Passes game code's questions about named actions to one player of the input mapping. Each query
 * goes through InputPlayer(), whose first call for an engine installs the configuration if needed
 * and then switches on the current title's maps. With no player, buttons read false and axes zero,
 * so callers need no check of their own.
 */
#include "game/controls/input/Input.h"

#include <algorithm>

#include "engine/base/Debug.h"
#include "engine/input/InputMapping.h"
#include "engine/loop/Engine.h"
#include "game/controls/input/InputConfiguration.h"
#include "game/data/GameData.h"

namespace Halvo {
namespace {

// Whether the current engine's facade is set up; it goes with its engine, as the mapping's players do.
class FacadeState final : public engine::Engine::System {
public:
    explicit FacadeState(engine::Engine&) {}
    bool setUp = false;
};

// Searches the categories of the installed configuration, so it gives -1 for an unknown name and
// also while nothing is configured.
int CategoryId(std::string_view name) {
    for (const engine::InputMapCategory& category : engine::InputMapping::mapCategories()) {
        if (category.name == name)
            return category.id;
    }
    return -1;
}

}  // namespace

engine::InputPlayer* Input::InputPlayer() {
    FacadeState& state = engine::Engine::Current().GetSystem<FacadeState>();
    if (!state.setUp) {
        // Set before the work, so a question asked during the setup doesn't start it again.
        state.setUp = true;
        if (!engine::InputMapping::IsReady())
            InputConfiguration::Install();
        // Has to follow the installation: it needs the player and the category names that the
        // configuration brings.
        UpdateMapsStatus();
    }
    return engine::InputMapping::GetPlayer(inputPlayerId);
}

engine::CustomController* Input::TouchController() {
    engine::InputPlayer* player = InputPlayer();
    return player ? player->FindCustomControllerWithTag("touchController") : nullptr;
}

std::optional<std::string_view> Input::MapCategoryOf(Interface title) {
    switch (title) {
        case Interface::CinderVale:
        case Interface::NovaRidge:
        case Interface::JollyGrove:
        case Interface::Velmora:
        // The car steers and drives with the tanks' axes; without a category of its own neither its keys
        // nor its on-screen stick would reach them.
        case Interface::RumbleDash:
            return "Tank";
        case Interface::OrbitLynx:
            return "Space Ship";
        case Interface::CloudDuelist:
        case Interface::SkyLancer:
            return "Aircraft";
        case Interface::RotorQuarrel:
        case Interface::HoverLance:
            return "Helicopter";
        case Interface::GrimHammer:
            return "GrimHammer";
        case Interface::DeepReign:
            return "Ship";
        case Interface::BeastQuarrels:
            return "TankTopDown";
    }
    // Reached by a title that no case names; UpdateMapsStatus then logs an error and switches
    // nothing on.
    return std::nullopt;
}

void Input::UpdateMapsStatus() {
    UpdateMapsStatus(GameData::CurInterface());
}

void Input::UpdateMapsStatus(Interface title) {
    // Asks the mapping itself and not InputPlayer(), which calls this function as part of its
    // setup.
    engine::InputPlayer* player = engine::InputMapping::GetPlayer(inputPlayerId);
    if (!player)
        return;
    const std::optional<std::string_view> category = MapCategoryOf(title);
    if (category)
        player->SetMapsEnabled(true, CategoryId(*category));
    else
        engine::Debug::LogError("Set required input category for new game!");
    const char* mouseCategory = title == Interface::BeastQuarrels ? "TankTopDown"
                                : title == Interface::DeepReign   ? "Ship"
                                                                  : nullptr;
    if (!mouseCategory)
        return;
    // Has to come after the category was switched on, since that enables its mouse map too. The
    // map binds a mouse button to "Fire Primary", so in these two titles a click on the screen
    // would otherwise fire.
    if (engine::ControllerMap* mouse = player->GetFirstMapInCategory(
            engine::ControllerType::Mouse, engine::InputMapping::mouseId, CategoryId(mouseCategory)))
        mouse->enabled = false;
}

bool Input::GetButton(std::string_view actionName) {
    const engine::InputPlayer* player = InputPlayer();
    return player && player->GetButton(actionName);
}

bool Input::GetButtonDown(std::string_view actionName) {
    const engine::InputPlayer* player = InputPlayer();
    return player && player->GetButtonDown(actionName);
}

bool Input::GetButtonUp(std::string_view actionName) {
    const engine::InputPlayer* player = InputPlayer();
    return player && player->GetButtonUp(actionName);
}

bool Input::GetAnyButtonUp(std::span<const std::string_view> actionNames) {
    return std::any_of(actionNames.begin(), actionNames.end(),
                       [](std::string_view name) { return GetButtonUp(name); });
}

float Input::GetAxis(std::string_view actionName) {
    // InputPlayer() is called for its setup as much as for the player, so any query may safely be
    // the first one.
    const engine::InputPlayer* player = InputPlayer();
    return player ? player->GetAxis(actionName) : 0.0F;
}

engine::Vector2 Input::GetAxis(std::string_view actionNameX, std::string_view actionNameY) {
    return engine::Vector2(GetAxis(actionNameX), GetAxis(actionNameY));
}

}  // namespace Halvo
