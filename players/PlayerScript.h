#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/loop/fwd.h"
#include "game/data/ModuleType.h"

namespace deepreign {

// What the headless player does on its road, in place of a person's choices.
struct PlayerScript {
    // Stands in for the player's choice of server region; the recommended one when empty.
    std::string region;
    // Whether the player accepts the licence agreement when it is shown.
    bool acceptEula = true;
    // The answer given to questions nobody is there to answer.
    bool answerYes = false;
    // The ship the player buys in the hangar's shop and installs; none when unset.
    std::optional<int32_t> buyVehicle;
    // The bank's pack the player buys through the device's store, by its product id; none when empty.
    std::string bankProduct;
    // The module of the installed ship whose next level the player buys; none when unset.
    std::optional<ModuleType> upgradeModule;
    // The camouflage and the decal the player rents for the installed ship in their shops and installs;
    // none when unset.
    std::optional<int32_t> camouflage;
    std::optional<int32_t> decal;
    // The permanent decoration the player buys for the installed ship in its workshop and installs; none
    // when unset.
    std::optional<int32_t> decoration;
    // The card ("vehicle:5", "pattern:3", ...) the player follows from the special offers page to the shop of
    // its item; none when empty.
    std::string specialOffer;
    // A keyboard key the player gives an action on the control settings page and stores, by the name the
    // key list shows for the action ("Upshift", "FirePrimary"); none when unset.
    struct KeyRemap {
        std::string action;
        engine::KeyCode key;
    };
    std::optional<KeyRemap> remapKey;
    // The settings page's graphics qualities, in the order of its buttons and levels.
    static constexpr std::array<std::string_view, 5> GRAPHICS_NAMES{"Low", "Medium", "Normal", "High",
                                                                    "Ultra"};
    // The graphics quality the player picks on the settings page (0 Low to 4 Ultra); none when unset.
    std::optional<int32_t> graphicsLevel;
    // Whether the player opens the bank's Kits tab and looks at the first kit it lists.
    bool showKits = false;
    // Whether the player opens the social network links from the settings and taps the first panel.
    bool followUs = false;
    // The social network ("vk", "ok" or "fb") the player is logged into on the device and links on the
    // account linking page; none when empty.
    std::string social;
    static constexpr std::array<std::string_view, 3> SOCIAL_NAMES{"vk", "ok", "fb"};
    // Back from a battle: the player of this name whom the player asks to be friends from its window; the
    // players whose friend requests the player accepts and declines; whether it reads the friends' board.
    // None when empty or unset.
    std::string addFriend;
    std::string acceptFriend;
    std::string declineFriend;
    bool readFriends = false;
    // The text the player sends to the chat's country room, reading the room's last messages; none when unset.
    std::optional<std::string> chat;
    // The message the player writes to support on the feedback form, after opening the support page from
    // its button; none when unset.
    std::optional<std::string> feedback;
    // Whether the player approves (true) or rejects the first request to join its clan on the chat's clan
    // page; none when unset.
    std::optional<bool> clanRequest;
    // Whether the player accepts (true) or declines the first friend request on the chat's friends page;
    // none when unset.
    std::optional<bool> friendRequest;
    // Whether the player, in its first battle after the training, taps the help button and takes the prolong
    // offer, so that its call for help goes to the other players.
    bool helpCall = false;
    // Whether the player spins the fortune wheel once and collects its prize.
    bool spinWheel = false;
    // Whether the player, back from a battle, presses the after-battle screen's double-reward button and
    // watches the rewarded video to its end (true) or closes it early (false); none when unset.
    std::optional<bool> watchVideo;
    // Whether the player, when the module it upgrades is on its way and the module window offers the delivery
    // for a rewarded video, watches the video to its end so that the module comes at once.
    bool deliverFree = false;
    // Whether the player reads the daily quests page at each arrival in the hangar and takes the rewards due.
    bool readQuests = false;
    // Whether the player reads the statistics page at each arrival in the hangar.
    bool readStatistics = false;
    // Whether the player reads the leaderboard's boards at each arrival in the hangar.
    bool leaderboard = false;
    // The consumable kit the player buys on its page; none when unset.
    std::optional<int32_t> consumableKit;
    // The consumables and super weapons the player buys one package of on the consumables page and puts in
    // the battle inventory's slots, so that its next battle carries them; none when empty.
    std::vector<int32_t> consumables;
    // The battle screen's control ("Fire", "Zoom", ...) the player moves and scales in the hangar's layout
    // editor and saves before its battle; none when empty.
    std::string editHudControl;
    // The name the player enters when the hangar asks for one; empty, a name of its own ("Captain" and the
    // player's id), which is free.
    std::string name;
    // The map card the player takes into battle from the hangar; empty, the card the selection offers.
    std::string map;
    // The map on which the player creates a platoon from the map selection, then going into its battle; none
    // when empty. Whether the player instead joins the first platoon card the map selection shows.
    std::string createPlatoon;
    bool joinPlatoon = false;
    // Whether the player waits on the map selection for another player's call for help and joins its battle
    // from the map card that shows it.
    bool answerHelpCall = false;
    // Whether the player fills the tank for gold when the refill window opens for the lack of fuel.
    bool refuel = false;
    // Seconds the player stays in battle before leaving for the hangar.
    double battleSeconds = 10;
    // The training battle ends itself after its lessons: only seconds asked for cut it short.
    bool battleSecondsAsked = false;
    // Presses of the upshift button the player makes each time the own ship comes into the battle.
    int upshifts = 3;
    // Whether the player goes from the hangar into battle when no map is named; the program does, a test
    // client only when it asks.
    bool goToBattle = false;
    // Whether the player's road only waits in the hangar, the profile saved, for a battle that its run
    // starts (battlesim): the road of a title whose hangar pages are not built.
    bool battleOnly = false;

    // The current client's script, as its root set it.
    static const PlayerScript& Current();
};

}  // namespace deepreign
