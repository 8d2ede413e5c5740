#pragma once

#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/json/JsonFwd.h"
#include "game/social/SocialPromo.h"
#include "game/ui/HangarPage.h"

class Factory;
class UniAlignerBase;

// The hangar page "SocialNetworkPage": the game's pages on other sites as link panels, an invitation to
// follow them that names the game, and a way to the maker's web site for players of the level the server
// names.
class SocialNetworkPage : public HangarPage {
public:
    static constexpr const char* PAGE_NAME = "SocialNetworkPage";

    engine::Ref<engine::ui::Label> description;
    engine::Ref<Factory> factory;
    engine::Ref<UniAlignerBase> aligner;
    engine::Color labelColor = engine::Color::white();
    engine::Color gameNameColor = engine::Color::white();
    std::vector<SocialPromo> socials;
    // Where the panels and the site button lead: the title's own addresses, set with the page.
    std::string steamUrl;
    std::string vkUrl;
    std::string facebookUrl;
    std::string okUrl;
    std::string siteUrl;

    static void OpenSocialNetworksPage();
    // The page's buttons: "btnSite" opens the maker's site.
    void OnClick(engine::GameObject* control);
    // The built-in table of the four panels, under "promos".
    core::JsonNode Promos() const;

    void Create() override;
    void Show() override;
    void Fields(engine::FieldVisitor& f) override;
};
