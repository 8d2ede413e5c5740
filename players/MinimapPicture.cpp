/*
 * Turns the running battle into a flat plan seen from above, writes it as a picture and logs the
 * ships it shows. Build measures the map by its two corner objects, then adds the sea's colour,
 * the island boxes, the available ships and the shells and torpedoes in flight. Take draws that
 * plan and words its log line from the same marks, so the picture and the log tell of the same
 * moment. World x and z become the plan's x and y throughout.
 */
#include "players/MinimapPicture.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Debug.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/assets/Texture2D.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteFromTexture.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/Shell.h"
#include "game/battle/vehicles/weapons/TorpedoDR.h"
#include "game/core/text/StringFormat.h"
#include "game/hud/panels/Minimap.h"

namespace deepreign {
namespace {

constexpr const char* ISLANDS = "Islands";
// Given to each ship's mark whatever its hull; shells pass 0 in the same place.
constexpr float SHIP_LENGTH = 40;
constexpr float RAD_TO_DEG = 57.29578F;
const engine::Color ISLAND_COLOR{0.55F, 0.5F, 0.35F, 1};
const engine::Color SHELL_COLOR{1, 0.9F, 0.3F, 1};
// Indexed by TeamOf, which returns only 0 or 1; a third team needs a colour here first.
const engine::Color TEAM_COLORS[] = {{0.35F, 0.65F, 1, 1}, {1, 0.5F, 0.2F, 1}};
// In a deathmatch every ship is of team 0: the own ship takes its colour and every other one the other's.
int TeamOf(const VehicleController& ship) {
    const BattleController* battle = BattleController::Instance();
    if (battle != nullptr && !battle->IsTeamMode())
        return ship.IsMain() ? 0 : 1;
    // A ship without data, or with a team id other than 1, counts as team 0.
    return ship.data && ship.data->teamId == 1 ? 1 : 0;
}

// Drops the height: the world's z becomes the plan's y.
engine::Vector2 Flat(engine::Vector3 point) {
    return {point.x, point.z};
}

// Degrees from the world's +z axis towards +x, since x goes first into atan2: a forward of (0, 0,
// 1) gives 0, (1, 0, 0) gives 90 and (-1, 0, 0) gives -90.
float Heading(const engine::Transform& transform) {
    const engine::Vector3 forward = transform.forward();
    return std::atan2(forward.x, forward.z) * RAD_TO_DEG;
}

// Takes any component, so that Shell and TorpedoDR share it. Take counts the marks of this kind as
// shells in flight.
void AddShell(engine::draw::Plan& plan, const engine::Component& shell) {
    const engine::Transform* at = shell.transform();
    plan.marks.push_back({"shell", shell.gameObject()->name(), "", Flat(at->position()), Heading(*at), 0,
                          SHELL_COLOR, false});
}

}  // namespace

std::optional<engine::draw::Plan> MinimapPicture::Build(const std::string& caption) {
    const engine::Transform* bl = Minimap::RealMapCornerBL();
    const engine::Transform* tr = Minimap::RealMapCornerTR();
    if (bl == nullptr || tr == nullptr) {
        // When either corner is missing both are looked up by name, so one pair never mixes the
        // two sources.
        const engine::GameObject* foundBL = engine::GameObject::Find(Minimap::CORNER_BL);
        const engine::GameObject* foundTR = engine::GameObject::Find(Minimap::CORNER_TR);
        bl = foundBL ? foundBL->transform() : nullptr;
        tr = foundTR ? foundTR->transform() : nullptr;
    }
    if (bl == nullptr || tr == nullptr)
        return std::nullopt;
    engine::draw::Plan plan;
    plan.caption = caption;
    const engine::Vector2 a = Flat(bl->position());
    const engine::Vector2 b = Flat(tr->position());
    // The corners are sorted on each axis, so they may lie either way round: (500, -300) and
    // (-500, 300) give the minimum (-500, -300) and the maximum (500, 300).
    plan.worldMin = {std::min(a.x, b.x), std::min(a.y, b.y)};
    plan.worldMax = {std::max(a.x, b.x), std::max(a.y, b.y)};
    if (const Minimap* minimap = Minimap::Instance())
        if (const engine::ui::SlicedSprite* map = minimap->sprMap.get(); map && map->gameObject()->activeSelf()) {
            // The sea's colour, at the map picture's corner.
            const auto* picture = map->GetComponent<engine::ui::SpriteFromTexture>();
            const engine::Texture2D* texture = picture ? picture->builtTexture() : nullptr;
            // The sprite's colour tints the texture's pixel; without a texture the tint stands
            // alone, and without an active map sprite the plan keeps its own default.
            plan.mapColor = texture ? texture->GetPixel(0, 0) * map->color() : map->color();
        }
    if (const engine::GameObject* islands = engine::GameObject::Find(ISLANDS)) {
        for (const engine::MeshRenderer* renderer : islands->GetComponentsInChildren<engine::MeshRenderer>()) {
            // The box's lowest and highest corners, flattened, give the rectangle the mesh covers
            // from above.
            const engine::Bounds bounds = renderer->WorldBounds();
            plan.areas.push_back({"island", renderer->transform()->Path(), Flat(bounds.min()), Flat(bounds.max()),
                                  ISLAND_COLOR});
        }
    }
    if (const BattleController::VehicleRegistry* vehicles = BattleController::AllVehicles()) {
        for (const auto& [id, reference] : *vehicles) {
            const VehicleController* ship = reference.get();
            // The registry can hold references whose ship is gone, so the null test comes before
            // the ship is asked anything.
            if (ship == nullptr || !ship->IsAvailable())
                continue;
            const std::string name = ship->data ? ship->data->playerName : std::string();
            const engine::Transform* at = ship->transform();
            plan.marks.push_back({"ship", ship->gameObject()->name(),
                                  name.empty() ? ship->gameObject()->name()
                                               : ship->gameObject()->name() + " (" + name + ")",
                                  Flat(at->position()), Heading(*at), SHIP_LENGTH,
                                  TEAM_COLORS[TeamOf(*ship)], ship->IsMain()});
        }
    }
    for (const Shell* shell : engine::FindObjectsOfType<Shell>())
        AddShell(plan, *shell);
    for (const TorpedoDR* torpedo : engine::FindObjectsOfType<TorpedoDR>())
        AddShell(plan, *torpedo);
    return plan;
}

bool MinimapPicture::Take(const std::string& filename, const std::string& caption) {
    const std::optional<engine::draw::Plan> plan = Build(caption);
    // Without a plan the test stops here and no file is written.
    if (!plan || !engine::draw::PlanPicture::Write(filename, *plan))
        return false;
    std::string line = "[Minimap] " + filename + " shows";
    int ships = 0;
    int shells = 0;
    for (const engine::draw::PlanMark& mark : plan->marks) {
        // Build makes marks of two kinds only, so whatever is not a ship is a shell; a new kind of
        // mark would be counted here too.
        if (mark.kind != "ship") {
            ++shells;
            continue;
        }
        // The first ship follows " shows" with a space, each later one with a comma: " shows A at
        // (10, 20) heading 90, B at (30, 40) heading 0".
        line += core::Format("{0} {1} at ({2:F0}, {3:F0}) heading {4:F0}", ships == 0 ? "" : ",", mark.path,
                             mark.position.x, mark.position.y, mark.heading);
        ++ships;
    }
    if (ships == 0)
        line += " no ship";
    engine::Debug::Log(line + core::Format("; shells in flight {0}.", shells));
    return true;
}

}  // namespace deepreign
