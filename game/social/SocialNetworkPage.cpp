/*
 * Builds the hangar page of link panels from a fixed table joined with the addresses set on the
 * page. Create hooks the site button, turns the table into promos and then calls Show, which hands
 * them to the factory and refreshes the text and the site links. The promos must therefore be read
 * before that first Show, while later showings reuse the panels and only renew the rest.
 */
#include "game/social/SocialNetworkPage.h"

#include <any>
#include <memory>

#include "engine/app/Application.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/tools/HelpTools.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/Aligners.h"
#include "game/ui/Factory.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(SocialNetworkPage, "SocialNetworkPage");

void SocialNetworkPage::Fields(engine::FieldVisitor& f) {
    HangarPage::Fields(f);
    f("description", description);
    f("factory", factory);
    f("aligner", aligner);
    f("labelColor", labelColor);
    f("gameNameColor", gameNameColor);
    f("steamUrl", steamUrl);
    f("vkUrl", vkUrl);
    f("facebookUrl", facebookUrl);
    f("okUrl", okUrl);
    f("siteUrl", siteUrl);
}

void SocialNetworkPage::OpenSocialNetworksPage() {
    GUIPager::SetActivePage(PAGE_NAME, false, -1);
}

core::JsonNode SocialNetworkPage::Promos() const {
    core::JsonNode list = core::JsonNode::array();
    const struct {
        const char* name;
        const char* id;
        const char* texture;
        // Refers to the page's own string, so the table must not outlive this call.
        const std::string& url;
    } table[] = {{"Steam", "Steam", "linkPanel_steam", steamUrl},
                 {"VK", "VK", "linkPanel_vkontakte", vkUrl},
                 {"Facebook", "Facebook", "linkPanel_facebook", facebookUrl},
                 {"OK", "Ok", "linkPanel_odnoklassniki", okUrl}};
    for (const auto& entry : table)
        list.push_back(
            {{"name", entry.name}, {"id", entry.id}, {"texture", entry.texture}, {"url", entry.url}});
    return core::JsonNode{{"promos", std::move(list)}};
}

void SocialNetworkPage::Create() {
    HangarPage::Create();
    // The search includes inactive children, so a button that is hidden at this moment is hooked
    // too.
    for (engine::ui::Button* button : GetComponentsInChildren<engine::ui::Button>(true))
        if (button->gameObject()->name() == "btnSite")
            button->clicked().Add(engine::MakeDelegate(this, &SocialNetworkPage::OnClick));
    // Shared, since each reader below points at one element inside this array and must keep the
    // whole array alive.
    const auto promos = std::make_shared<const core::JsonNode>(Promos()["promos"]);
    for (std::size_t i = 0; i < promos->size(); ++i) {
        const core::JsonNode& element = (*promos)[i];
        if (!element.is_object()) {
            // An element that is no object still gives an empty promo, so the list keeps one entry
            // per element.
            socials.push_back(SocialPromo::fromDictionary(nullptr));
            continue;
        }
        const JsonPrefs prefs(std::shared_ptr<const core::JsonNode>(promos, &element));
        socials.push_back(SocialPromo::fromDictionary(&prefs));
    }
    Show();
}

void SocialNetworkPage::Show() {
    HangarPage::Show();
    // Panels are built only into an empty factory; without this test every showing would add four
    // more.
    if (Factory* panels = factory.get(); panels && panels->Items().empty()) {
        std::vector<std::any> data(socials.begin(), socials.end());
        panels->CreateAll(data, nullptr, true, std::nullopt);
    }
    if (engine::ui::Label* text = description.get()) {
        const std::string label = HelpTools::To2DToolKitColorFormatString(labelColor, "^C");
        // The game's name switches to its own colour and then back to the label's, so the words
        // after it do not keep the name's colour.
        text->SetText(label + Localizer::GetText(
                                  "lblJoin", HelpTools::To2DToolKitColorFormatString(gameNameColor, "^C") +
                                                 engine::Application::productName() + label));
    }
    // The least level itself counts: with a minimum of 10, level 9 hides the aligner's object and
    // level 10 shows it. It is checked at each showing, so a level gained meanwhile takes effect
    // the next time.
    if (UniAlignerBase* shown = aligner.get())
        shown->gameObject()->SetActive(ProfileInfo::Level() >= GameDataOptions::accountManagementMinLevel);
}

void SocialNetworkPage::OnClick(engine::GameObject* control) {
    if (control != nullptr && control->name() == "btnSite")
        engine::Application::OpenURL(siteUrl);
}
