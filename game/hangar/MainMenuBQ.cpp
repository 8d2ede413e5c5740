#include "game/hangar/MainMenuBQ.h"

#include <string>

#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/hangar/ActionBoxModule.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpServer.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(TopPanelPlayerInfoBQ, "TopPanelPlayerInfoBQ");
ENGINE_REGISTER_COMPONENT(WorkshopPageBQ, "WorkshopPageBQ");
ENGINE_REGISTER_COMPONENT(StatPageBQ, "StatPageBQ");
ENGINE_REGISTER_COMPONENT(WorkshopPageDispatcher, "WorkshopPageDispatcher");
ENGINE_REGISTER_COMPONENT(ShopButtonBQ, "ShopButtonBQ");

void TopPanelPlayerInfoBQ::Awake() {
    Dispatcher::Subscribe<EventId::ProfileInfoLoadedFromServer, &TopPanelPlayerInfoBQ::OnProfileLoaded>(this);
    Dispatcher::Subscribe<EventId::OnLanguageChange, &TopPanelPlayerInfoBQ::OnLanguageChange>(this);
    Refresh();
}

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
    if (!label)
        return;
    const std::string id = ProfileInfo::profileId >= 1 ? core::Format("{0} ", ProfileInfo::profileId) : "";
    const std::string region = engine::EnumName(Http::Manager::Region());
    const std::string serverKey = core::Format("lblServerName_{0}", region);
    const std::string server = Localizer::ContainsKey(serverKey) ? Localizer::GetText(serverKey) : region;
    label->SetText(Localizer::GetText("lblPlayerIdLabel") + " #" + id + server + " v" +
                   GameData::GetBundleVersion());
}

void WorkshopPageBQ::Fields(engine::FieldVisitor& f) {
    f("wrapper", wrapper);
    f("toggle", toggle);
}

void WorkshopPageBQ::Awake() {
    if (engine::ui::ToggleButton* button = toggle.get())
        button->changed().Add(engine::MakeDelegate(this, &WorkshopPageBQ::OnToggle));
    OnToggle(toggle.get());
}

void WorkshopPageBQ::OnDestroy() {
    if (engine::ui::ToggleButton* button = toggle.get())
        button->changed().Remove(engine::MakeDelegate(this, &WorkshopPageBQ::OnToggle));
}

void WorkshopPageBQ::OnToggle(engine::ui::ToggleButton*) {
    if (engine::GameObject* shown = wrapper.get())
        shown->SetActive(toggle && toggle->isOn());
}

void StatPageBQ::Fields(engine::FieldVisitor& f) {
    WorkshopPageBQ::Fields(f);
    f("actionBoxModuleBQ", actionBoxModuleBQ);
}

void StatPageBQ::OnToggle(engine::ui::ToggleButton* button) {
    WorkshopPageBQ::OnToggle(button);
    if (ActionBoxModuleBQ* box = actionBoxModuleBQ.get())
        box->SetActiveWrapper(toggle && toggle->isOn());
}

void StatPageBQ::OnEnable() {
    OnToggle(toggle.get());
}

void StatPageBQ::OnDisable() {
    if (ActionBoxModuleBQ* box = actionBoxModuleBQ.get())
        box->SetActiveWrapper(false);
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
            sticker->SetActive(true);
            return;
        }
}
