/*
 * Drives two hangar panels, one for the installed camouflage and one for the installed decal,
 * which differ only in their events, catalogue, shop page and voice. Create attaches a panel to
 * its kit's selected and expired events and to its button, and Destroy must undo exactly that. The
 * events go to PanelBase::OnEventTrigger, while a press goes through OnPressed to OnClick, which
 * opens the shop.
 */
#include "game/hangar/BodykitPanels.h"

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/BodykitData.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/ui/GUIPager.h"

ENGINE_REGISTER_COMPONENT(PatternPanel, "PatternPanel");
ENGINE_REGISTER_COMPONENT(DecalPanel, "DecalPanel");

namespace {

constexpr int32_t PATTERN_SHOP_ENTER_VOICE = 41;
constexpr int32_t DECAL_SHOP_ENTER_VOICE = 45;

// Serves both directions with one body, so Create and Destroy must pass the same two events; an
// event given to only one of them would stay subscribed or be dropped for nothing.
template <class Panel>
void Listen(Panel* panel, EventId selected, EventId expired, bool on) {
    const auto refresh = engine::MakeDelegate(static_cast<PanelBase*>(panel), &PanelBase::OnEventTrigger);
    for (EventId id : {selected, expired}) {
        if (on)
            Dispatcher::Subscribe(id, refresh);
        else
            Dispatcher::Unsubscribe(id, refresh);
    }
    // The button is optional: a panel without one still refreshes on events but cannot be pressed.
    if (engine::ui::Button* button = panel->gameObject()->template GetComponent<engine::ui::Button>()) {
        const auto pressed = engine::MakeDelegate(panel, &Panel::OnPressed);
        if (on)
            button->clicked().Add(pressed);
        else
            button->clicked().Remove(pressed);
    }
}

template <class Catalogue>
std::string IconOf(const Catalogue& catalogue, int32_t id) {
    // An id the catalogue lacks gives an empty name; find also leaves the catalogue unchanged.
    const auto found = catalogue.find(id);
    return found == catalogue.end() ? std::string() : found->second.IdString();
}

void Open(const char* page, int32_t voice) {
    GUIPager::SetActivePage(page, true, -1);
    EventInfo_I request(voice);
    Dispatcher::Send<EventId::VoiceRequired>(request);
}

}  // namespace

void PatternPanel::Create() {
    Listen(this, EventId::PatternSelected, EventId::PatternExpired, true);
    PanelBase::Create();
}

void PatternPanel::Destroy() {
    Listen(this, EventId::PatternSelected, EventId::PatternExpired, false);
    PanelBase::Destroy();
}

int32_t PatternPanel::GetNewID() {
    // Without upgrades for an installed vehicle the id is 0.
    const VehicleUpgrades* upgrades = ProfileInfo::InstalledVehicleUpgrades();
    return upgrades ? upgrades->CamouflageId() : 0;
}

std::string PatternPanel::GetSprite(int32_t) {
    // The lookup goes by currentId, so that must already hold the new id when the icon is fetched.
    return IconOf(GameData::patternInfos.live(), currentId);
}

void PatternPanel::OnClick() {
    Open("PatternShop", PATTERN_SHOP_ENTER_VOICE);
}

void DecalPanel::Create() {
    Listen(this, EventId::DecalSelected, EventId::DecalExpired, true);
    PanelBase::Create();
}

void DecalPanel::Destroy() {
    Listen(this, EventId::DecalSelected, EventId::DecalExpired, false);
    PanelBase::Destroy();
}

int32_t DecalPanel::GetNewID() {
    const VehicleUpgrades* upgrades = ProfileInfo::InstalledVehicleUpgrades();
    return upgrades ? upgrades->DecalId() : 0;
}

std::string DecalPanel::GetSprite(int32_t) {
    return IconOf(GameData::decalInfos.live(), currentId);
}

void DecalPanel::OnClick() {
    Open("DecalShop", DECAL_SHOP_ENTER_VOICE);
}
