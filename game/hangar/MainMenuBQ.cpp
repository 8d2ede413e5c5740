/*
 * Drives the main menu's player panels, workshop tab pages and shop button from the global
 * profile, catalogue and localization state. The two player blocks fill their labels in Refresh,
 * which runs once in Awake and again when the dispatcher reports a loaded profile or a language
 * change. The tab pages follow a toggle: WorkshopPageBQ listens to it and switches its wrapper,
 * and StatPageBQ extends the same handler to other hangar windows. What Awake subscribes,
 * OnDestroy removes. References may be unset, so they are tested before use.
 */
#include "game/hangar/MainMenuBQ.h"

#include <algorithm>
#include <string>

#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/ClippedSprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TiledSprite.h"
#include "engine/ui/Toggle.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/hangar/ActionBoxModule.h"
#include "game/hangar/CrewShop.h"
#include "game/hangar/HangarModuleWindow.h"
#include "game/hangar/VehicleShop.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpServer.h"
#include "game/ui/Localizer.h"
#include "game/ui/ProgressBar.h"

ENGINE_REGISTER_COMPONENT(TopPanelPlayerInfoBQ, "TopPanelPlayerInfoBQ");
ENGINE_REGISTER_COMPONENT(PlayerInfoUpdaterBQ, "PlayerInfoUpdaterBQ");
ENGINE_REGISTER_COMPONENT(WorkshopPageBQ, "WorkshopPageBQ");
// StatPageCrewBQ adds nothing to WorkshopPageBQ but still needs an entry of its own to be found
// under its own name.
ENGINE_REGISTER_COMPONENT(StatPageBQ, "StatPageBQ");
ENGINE_REGISTER_COMPONENT(StatPageCrewBQ, "StatPageCrewBQ");
ENGINE_REGISTER_COMPONENT(WorkshopPageDispatcher, "WorkshopPageDispatcher");
ENGINE_REGISTER_COMPONENT(ShopButtonBQ, "ShopButtonBQ");

void TopPanelPlayerInfoBQ::Awake() {
    Dispatcher::Subscribe<EventId::ProfileInfoLoadedFromServer, &TopPanelPlayerInfoBQ::OnProfileLoaded>(this);
    Dispatcher::Subscribe<EventId::OnLanguageChange, &TopPanelPlayerInfoBQ::OnLanguageChange>(this);
    Refresh();
}

// Mirrors Awake: the subscriptions were made with this object's pointer, so both have to go before
// the object does.
void TopPanelPlayerInfoBQ::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::ProfileInfoLoadedFromServer, &TopPanelPlayerInfoBQ::OnProfileLoaded>(
        this);
    Dispatcher::Unsubscribe<EventId::OnLanguageChange, &TopPanelPlayerInfoBQ::OnLanguageChange>(this);
}

void TopPanelPlayerInfoBQ::OnProfileLoaded(EventInfo_SimpleEvent&) {
    Refresh();
}

void TopPanelPlayerInfoBQ::OnLanguageChange(EventInfo_SimpleEvent&) {
    Refresh();
}

void TopPanelPlayerInfoBQ::Refresh() {
    engine::ui::Label* label = GetComponent<engine::ui::Label>();
    // Without a label on the same object there is nothing to fill.
    if (!label)
        return;
    // The id brings its own trailing space, so a profile without an id leaves no gap: id 4711
    // gives "#4711 Asian server", no id gives "#Europe".
    const std::string id = ProfileInfo::profileId >= 1 ? core::Format("{0} ", ProfileInfo::profileId) : "";
    const std::string region = engine::EnumName(Http::Manager::Region());
    const std::string serverKey = core::Format("lblServerName_{0}", region);
    // A region without a localized name is shown by its enum name.
    const std::string server = Localizer::ContainsKey(serverKey) ? Localizer::GetText(serverKey) : region;
    label->SetText(Localizer::GetText("lblPlayerIdLabel") + " #" + id + server + " v" +
                   GameData::GetBundleVersion());
}

// The strings are the names under which the visitor meets the fields; they are separate from the
// member names, so renaming a member does not rename its field.
void PlayerInfoUpdaterBQ::Fields(engine::FieldVisitor& f) {
    f("lblUserLevel", lblUserLevel);
    f("lblUserName", lblUserName);
    f("lblVehicleName", lblVehicleName);
    f("experienceLabel", experienceLabel);
    f("userLevelBar", userLevelBar);
    f("vipIcons", vipIcons);
}

void PlayerInfoUpdaterBQ::Awake() {
    Dispatcher::Subscribe<EventId::ProfileInfoLoadedFromServer, &PlayerInfoUpdaterBQ::OnProfileLoaded>(this);
    Dispatcher::Subscribe<EventId::OnLanguageChange, &PlayerInfoUpdaterBQ::OnLanguageChange>(this);
    Refresh();
}

void PlayerInfoUpdaterBQ::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::ProfileInfoLoadedFromServer, &PlayerInfoUpdaterBQ::OnProfileLoaded>(
        this);
    Dispatcher::Unsubscribe<EventId::OnLanguageChange, &PlayerInfoUpdaterBQ::OnLanguageChange>(this);
}

void PlayerInfoUpdaterBQ::OnProfileLoaded(EventInfo_SimpleEvent&) {
    Refresh();
}

void PlayerInfoUpdaterBQ::OnLanguageChange(EventInfo_SimpleEvent&) {
    Refresh();
}

// Each widget is optional and filled on its own, so a block that lacks some of them still shows
// the rest.
void PlayerInfoUpdaterBQ::Refresh() {
    if (engine::ui::Label* level = lblUserLevel.get())
        level->SetText(std::to_string(ProfileInfo::Level()));
    if (engine::ui::Label* vehicle = lblVehicleName.get()) {
        const VehicleInfo* installed = ProfileInfo::InstalledVehicleInfo();
        // With no vehicle installed the label is cleared, not left with the previous name.
        std::string name = installed ? installed->vehicleName : std::string();
        // Vehicle names use underscores for spaces: "Grey_Bear" is shown as "Grey Bear".
        std::replace(name.begin(), name.end(), '_', ' ');
        vehicle->SetText(name);
    }
    if (engine::ui::Label* name = lblUserName.get())
        name->SetText(ProfileInfo::PlayerName());
    if (ProgressBar* bar = userLevelBar.get()) {
        // Both figures count from the start of the current level: with 1000 as the previous
        // threshold, 3000 as the next and 1500 gained in total, the bar stands at 500 / 2000 =
        // 0.25.
        const auto gained = static_cast<float>(ProfileInfo::Experience() - ProfileInfo::PrevExperience());
        const auto span = static_cast<float>(ProfileInfo::NextExperience() - ProfileInfo::PrevExperience());
        // The last level has no next one to divide by.
        bar->SetPercentage(span > 0 ? gained / span : 1.0F);
    }
    if (engine::ui::Label* experience = experienceLabel.get())
        experience->SetText(MiscTools::GetCultureSpecificFormatOfNumber(ProfileInfo::Experience()));
    const float alpha = ProfileInfo::IsPlayerVIP() ? 1.0F : NOT_VIP_ALPHA;
    for (const engine::Ref<engine::ui::Sprite>& ref : vipIcons) {
        engine::ui::Sprite* icon = ref.get();
        // The first unset icon ends the loop, so icons after a gap keep their colour.
        if (!icon)
            break;
        // Only alpha changes; the icon's own red, green and blue are read back and kept.
        engine::Color color = icon->color();
        color.a = alpha;
        icon->SetColor(color);
    }
}

void WorkshopPageBQ::Fields(engine::FieldVisitor& f) {
    f("wrapper", wrapper);
    f("toggle", toggle);
}

void WorkshopPageBQ::Awake() {
    if (engine::ui::ToggleButton* button = toggle.get())
        button->changed().Add(engine::MakeDelegate(this, &WorkshopPageBQ::OnToggle));
    // Called directly once, so the wrapper matches the toggle from the start and not just after
    // its first change.
    OnToggle(toggle.get());
}

void WorkshopPageBQ::OnDestroy() {
    if (engine::ui::ToggleButton* button = toggle.get())
        button->changed().Remove(engine::MakeDelegate(this, &WorkshopPageBQ::OnToggle));
}

// Virtual, and the delegate made from this member pointer calls the override, so StatPageBQ needs
// no subscription of its own. The argument is ignored: the state is read from the toggle field,
// and an unset toggle counts as off.
void WorkshopPageBQ::OnToggle(engine::ui::ToggleButton*) {
    if (engine::GameObject* shown = wrapper.get())
        shown->SetActive(toggle && toggle->isOn());
}

void StatPageBQ::Fields(engine::FieldVisitor& f) {
    WorkshopPageBQ::Fields(f);
    f("actionBoxModuleBQ", actionBoxModuleBQ);
    f("hangarModuleWindowBQ", hangarModuleWindowBQ);
    f("vehicleShopBQ", vehicleShopBQ);
    f("crewShop", crewShop);
}

void StatPageBQ::ShowBoxes(bool shown) {
    if (ActionBoxModuleBQ* box = actionBoxModuleBQ.get())
        box->SetActiveWrapper(shown);
    if (HangarModuleWindowBQ* window = hangarModuleWindowBQ.get())
        if (engine::GameObject* root = window->Wrapper())
            root->SetActive(shown);
}

void StatPageBQ::OnToggle(engine::ui::ToggleButton* button) {
    WorkshopPageBQ::OnToggle(button);
    const bool on = toggle && toggle->isOn();
    ShowBoxes(on);
    // The shops set up the action box only after it has been shown, and not at all when the tab is
    // off.
    if (!on)
        return;
    if (VehicleShopBQ* shop = vehicleShopBQ.get())
        shop->ReSetupActionBox();
    if (CrewShop* shop = crewShop.get())
        shop->ReSetupActionBox();
}

// Brings back what OnDisable hid if the toggle stayed on meanwhile.
void StatPageBQ::OnEnable() {
    OnToggle(toggle.get());
}

// Hides the box and the window, which are separate references and do not vanish with this object;
// the toggle keeps its state.
void StatPageBQ::OnDisable() {
    ShowBoxes(false);
}

void WorkshopPageDispatcher::Fields(engine::FieldVisitor& f) {
    f("toggleGroup", toggleGroup);
}

void ShopButtonBQ::Fields(engine::FieldVisitor& f) {
    f("saleSticker", saleSticker);
    f("toggleButton", toggleButton);
}

void ShopButtonBQ::OnEnable() {
    engine::GameObject* sticker = saleSticker.get();
    if (!sticker)
        return;
    for (const auto& [id, vehicle] : GameData::vehicleInfos)
        if (vehicle.HasActiveDiscount()) {
            // One discounted vehicle is enough, so the search ends at the first.
            sticker->SetActive(true);
            return;
        }
}
