/*
 * Feeds hand-written JSON lists of drawn items to the picture checker and compares the returned
 * faults with the expected texts, so wording, box format and order of the faults are all pinned.
 * Small helper functions splice items into one list for a 960 x 600 screen, and most tests run a
 * table of cases through CheckPicture with a fixed set of patterns. Folder tests write such lists,
 * and PNG files drawn with cairo, into a temporary folder and run CheckFolder on it, with rules
 * built directly or by ParseRule. Path matching, colour shades and rule parsing also have tables
 * of their own. A case with no expected faults must stay clear of every general check too, such as
 * overlapping labels or buttons.
 */
#include "apps/deepreign/PictureCheck.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/testing/TempFolder.h"

namespace {

using deepreign::pictures::CheckFolder;
using deepreign::pictures::CheckPicture;
using deepreign::pictures::IsShadeOf;
using deepreign::pictures::PageRule;
using deepreign::pictures::ParseRule;
using deepreign::pictures::PathMatches;
using deepreign::pictures::Pixels;
using deepreign::pictures::ReadPng;

// A list of a 960 x 600 screen with these items after a main menu's frame.
std::string List(const std::string& items, const std::string& caption = "Page: MainMenu") {
    // The backdrop covers the whole screen and stands first in every list, so every case also
    // shows that a screen-wide frame is no fault under labels, buttons or a tutorial's message.
    // The comma is added just when items follow, because a trailing one would make the JSON
    // invalid and turn each expectation into "not a list of drawn items".
    return R"({"caption": ")" + caption + R"(", "screen": [960, 600], "items": [
      {"kind": "frame", "path": "Hangar2D/MainMenu/bg", "box": [0, 0, 960, 600], "enabled": true})" +
           (items.empty() ? "" : ", " + items) + "]}";
}

// An empty text leaves the "text" key out altogether, which is how the cases for a button without
// text are made. Nothing is escaped: a quote or backslash in an argument would break the JSON. The
// box is passed as JSON text, [left, top, right, bottom] in pixels from the top left, so that a
// case can also write numbers such as -9.7e4.
std::string Button(const std::string& path, const std::string& text, const std::string& box,
                   const char* kind = "button") {
    // The first literal is made a std::string because two character pointers cannot be added with
    // +.
    return std::string(R"({"kind": ")") + kind + R"(", "path": ")" + path + R"(", )" +
           (text.empty() ? "" : R"("text": ")" + text + R"(", )") + R"("box": )" + box +
           R"(, "enabled": true})";
}

// Unlike Button, this writes the "text" key even when the text is empty, so a label can be listed
// as drawn but blank.
std::string Label(const std::string& path, const std::string& text, const std::string& box) {
    return R"({"kind": "label", "path": ")" + path + R"(", "text": ")" + text + R"(", "box": )" + box +
           R"(, "enabled": true})";
}

// A sprite carries no text. It serves as an arrow, a bar, or the box whose edge a label may sit
// on.
std::string Sprite(const std::string& path, const std::string& box) {
    return R"({"kind": "sprite", "path": ")" + path + R"(", "box": )" + box + R"(, "enabled": true})";
}

// Each case alters one thing in a page that satisfies both patterns, so an expected fault comes
// from that change alone. The table covers the pattern checks and the general checks for overlaps
// and edges, which need no pattern.
TEST(PictureCheckTest, APagePassesOnlyWithItsButtonsShownWithTextsInsideTheScreenAndNoLabelOverAnother) {
    // The second pattern may match several cells. One inside the screen satisfies it, but each one
    // inside must show a text: the Tracks cell at x 1000 lies past the 960 edge and may be blank,
    // while the Armor cell at x 500 may not.
    const std::vector<std::string> buttons{"MainMenu/btnArmory", "Cells/btnModule_*"};
    const std::string armory = Button("Hangar2D/MainMenu/btnArmory", "Armory", "[20, 500, 200, 580]");
    const std::string cell =
        Button("Hangar2D/Armory/Cells/btnModule_Cannon", "1", "[300, 100, 400, 200]", "toggle");
    struct Case {
        const char* what;
        std::string list;
        std::vector<std::string> faults;
    };
    // Limits are tested a pixel apart. A button whose bottom is 601 on a screen 600 high counts as
    // outside, and labels that meet at x 60 pass while one reaching 61 overlaps its neighbour.
    // Overlap counts on the screen alone: labels "a" and "b" share x 970 to 1000, beyond the edge
    // at 960. In the marker case Helicopter 3's name crosses both labels of Helicopter 1, yet the
    // one fault expected is between Helicopter 1's own two labels.
    const Case cases[] = {
        {"a laid-out page",
         List(armory + ", " + cell + ", " + Label("Hangar2D/MainMenu/lblLevel", "7", "[10, 10, 60, 40]") +
              ", " + Label("Hangar2D/MainMenu/lblName", "Ann", "[60, 10, 160, 40]")),
         {}},
        {"a missing button", List(cell), {"no button MainMenu/btnArmory inside the screen"}},
        {"a button of another name",
         List(cell + ", " + Button("Hangar2D/MainMenu/xbtnArmory", "A", "[0, 0, 9, 9]")),
         {"no button MainMenu/btnArmory inside the screen"}},
        {"a button sticking out",
         List(cell + ", " + Button("Hangar2D/MainMenu/btnArmory", "Armory", "[20, 500, 200, 601]")),
         {"no button MainMenu/btnArmory inside the screen (Hangar2D/MainMenu/btnArmory at [20, 500, 200, "
          "601])"}},
        {"a button far off, 540 times too large",
         List(cell + ", " + Button("Hangar2D/MainMenu/btnArmory", "Armory", "[-9.7e4, -5e4, 1.1e5, 6e4]")),
         {"no button MainMenu/btnArmory inside the screen (Hangar2D/MainMenu/btnArmory at [-97000, -50000, "
          "110000, "
          "60000])"}},
        {"a button without text",
         List(cell + ", " + Button("Hangar2D/MainMenu/btnArmory", "", "[20, 500, 200, 580]")),
         {"button Hangar2D/MainMenu/btnArmory shows no text"}},
        {"a list scrolled past some cells",
         List(armory + ", " + cell + ", " +
              Button("Hangar2D/Armory/Cells/btnModule_Tracks", "", "[1000, 100, 1100, 200]")),
         {}},
        {"a shown cell without text",
         List(armory + ", " + cell + ", " +
              Button("Hangar2D/Armory/Cells/btnModule_Armor", "", "[500, 100, 600, 200]")),
         {"button Hangar2D/Armory/Cells/btnModule_Armor shows no text"}},
        {"overlapping labels",
         List(armory + ", " + cell + ", " + Label("Hangar2D/MainMenu/lblLevel", "7", "[10, 10, 61, 40]") +
              ", " + Label("Hangar2D/MainMenu/lblName", "Ann", "[60, 10, 160, 40]")),
         {"labels Hangar2D/MainMenu/lblLevel \"7\" [10, 10, 61, 40] and Hangar2D/MainMenu/lblName \"Ann\" "
          "[60, 10, "
          "160, 40] overlap"}},
        {"a page over another's buttons",
         List(armory + ", " + cell + ", " + Button("Hangar2D/Settings/btnOK", "OK", "[150, 520, 300, 590]")),
         {"buttons Hangar2D/MainMenu/btnArmory [20, 500, 200, 580] and Hangar2D/Settings/btnOK [150, 520, 300, "
          "590] overlap"}},
        {"buttons side by side, and a toggle round its label's button",
         List(armory + ", " + cell + ", " + Button("Hangar2D/MainMenu/btnShop", "Ships", "[200, 500, 300, 580]") +
              ", " + Button("Hangar2D/Eula/btnText", "I accept", "[320, 120, 390, 180]")),
         {}},
        {"labels that meet only off the screen",
         List(armory + ", " + cell + ", " + Label("a", "x", "[900, 10, 1100, 40]") + ", " +
              Label("b", "y", "[970, 10, 1000, 40]")),
         {}},
        {"a heading on its box's top edge",
         List(armory + ", " + cell + ", " + Sprite("Hangar2D/Income/Vip/bg", "[600, 100, 900, 400]") + ", " +
              Label("Hangar2D/Income/Vip/lblTitle", "As a VIP", "[650, 85, 850, 115]")),
         {"label Hangar2D/Income/Vip/lblTitle \"As a VIP\" [650, 85, 850, 115] sits on the edge of "
          "Hangar2D/Income/Vip/bg [600, 100, 900, 400]"}},
        {"a heading inside its box, a name beside its flag, a box of another group",
         List(armory + ", " + cell + ", " + Sprite("Hangar2D/Income/Vip/bg", "[600, 100, 900, 400]") + ", " +
              Label("Hangar2D/Income/Vip/lblTitle", "As a VIP", "[650, 105, 850, 135]") + ", " +
              Sprite("Hud/Marker/Flag", "[100, 300, 130, 330]") + ", " +
              Label("Hud/Marker/lblName", "Sailor", "[120, 298, 220, 332]") + ", " +
              Label("Hud/Count/lblCount", "1", "[590, 390, 610, 420]")),
         {}},
        {"two vehicles' markers in one line of sight, and one marker's own labels over each other",
         List(armory + ", " + cell + ", " +
              Label("BattleGUI/HudCamera/TankIndicators/Helicopter 3/Wrapper/Marker/lblName", "Helicopter 3",
                    "[400, 300, 560, 330]") +
              ", " +
              Label("BattleGUI/HudCamera/TankIndicators/Helicopter 1/Wrapper/Popup/lblPopupDamage", "30",
                    "[450, 290, 490, 330]") +
              ", " +
              Label("BattleGUI/HudCamera/TankIndicators/Helicopter 1/Wrapper/Marker/lblName", "Helicopter 1",
                    "[470, 310, 630, 340]")),
         {"labels BattleGUI/HudCamera/TankIndicators/Helicopter 1/Wrapper/Popup/lblPopupDamage \"30\" [450, 290, "
          "490, 330] and BattleGUI/HudCamera/TankIndicators/Helicopter 1/Wrapper/Marker/lblName \"Helicopter 1\" "
          "[470, 310, 630, 340] overlap"}},
        {"no list", "[1, 2]", {"not a list of drawn items"}},
        {"a list cut short, which could hide an overlap",
         R"({"caption": "Page: MainMenu", "screen": [960, 600], "truncated": true, "items": []})",
         {"not a list of drawn items"}},
        {"a box without its corners",
         List(R"({"kind": "label", "path": "a", "box": [1, 2]})"),
         {"not a list of drawn items"}},
    };
    // An unusable list must give that single fault and no missing-button faults after it. One bad
    // item is enough to reject a list, even when the backdrop before it is well formed.
    for (const Case& c : cases)
        EXPECT_EQ(CheckPicture(c.list, buttons), c.faults) << c.what;
}

// When an item of the right kind and path exists but fails, the fault adds it in brackets, with
// its text if the text was wrong or its box if it lay off the screen. An item of another kind is
// not mentioned, as the last case shows.
TEST(PictureCheckTest, LabelAndSpritePatternsAskForADrawnItemInsideTheScreenWithItsText) {
    const std::string clock = Label("HUD/TopPanel/lblTimer", "04:59", "[400, 10, 460, 40]");
    // The bar is a frame without an "enabled" key, and "sprite:" must still find it, so that
    // pattern takes both kinds and the key may be absent.
    const std::string bar = R"({"kind": "frame", "path": "HUD/Instruments/ArmorBar/bg", "box": [10, 10, 190, 24]})";
    struct Case {
        const char* what;
        std::string list;
        std::vector<std::string> patterns;
        std::vector<std::string> faults;
    };
    // The text pattern itself may hold colons: in "label:TopPanel/lblTimer~*:*" the first colon
    // ends the kind, "~" ends the path, and "*:*" then matches "04:59". Without "~" any text will
    // do, but an empty one will not.
    const Case cases[] = {
        {"a clock and a bar", List(clock + ", " + bar),
         {"label:TopPanel/lblTimer~*:*", "label:TopPanel/lblTimer", "sprite:Instruments/ArmorBar/bg"},
         {}},
        {"a clock of another text", List(clock), {"label:TopPanel/lblTimer~10:*"},
         {"no label TopPanel/lblTimer showing \"10:*\" inside the screen (HUD/TopPanel/lblTimer showing "
          "\"04:59\")"}},
        {"an empty label", List(Label("HUD/TopPanel/lblTimer", "", "[400, 10, 460, 40]")),
         {"label:TopPanel/lblTimer"},
         {"no label TopPanel/lblTimer inside the screen (HUD/TopPanel/lblTimer showing \"\")"}},
        {"a label off the screen", List(Label("HUD/TopPanel/lblTimer", "04:59", "[5000, 10, 5060, 40]")),
         {"label:TopPanel/lblTimer"},
         {"no label TopPanel/lblTimer inside the screen (HUD/TopPanel/lblTimer at [5000, 10, 5060, 40])"}},
        {"a label where a sprite is asked for", List(clock), {"sprite:TopPanel/lblTimer"},
         {"no sprite TopPanel/lblTimer inside the screen"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckPicture(c.list, c.patterns), c.faults) << c.what;
}

// The mesh [420, 250, 600, 380] and the card [400, 200, 520, 400] share an area, but the pattern
// concerns the mesh being drawn at all. The same list without the pattern must pass, since many
// pages are meant to show the scene and meshes do not take part in the button overlap check.
TEST(PictureCheckTest, ASceneHiddenPatternFailsAPageThatTheScenesMeshesShowThrough) {
    const std::string card =
        Button("Hangar2D/MapSelection/Area/Maps/random_map", "Random map", "[400, 200, 520, 400]");
    const std::string ship = R"({"kind": "mesh", "path": "Podium/Ship/Hull", "box": [420, 250, 600, 380]})";
    // A typed empty vector is needed because a bare {} cannot be passed as an argument of the
    // EXPECT_EQ macro.
    const std::vector<std::string> none;
    EXPECT_EQ(CheckPicture(List(card), {"scene:hidden"}), none);
    EXPECT_EQ(CheckPicture(List(ship + ", " + card), {"scene:hidden"}),
              std::vector<std::string>{
                  "the scene shows through the page: mesh Podium/Ship/Hull [420, 250, 600, 380]"});
    EXPECT_EQ(CheckPicture(List(ship + ", " + card), {}), none) << "only when asked for";
}

// A heading counts for a cell when it lies above it and its width spans the cell's middle. The
// left cell's middle is x 215, inside the heading's 190 to 240, and the right cell's is 695,
// inside 670 to 720. A single heading from 400 to 560 spans neither, so each cell gives its own
// fault.
TEST(PictureCheckTest, AColumnPatternAsksForAHeadingOverEveryCellOfItsColumn) {
    // Two columns of scores, as a team battle's table has them.
    const std::string left = Label("StatTable/Body/Row(Clone)/lblScore", "120", "[200, 100, 230, 120]");
    const std::string right = Label("StatTable/Body2/Row(Clone)/lblScore", "80", "[680, 100, 710, 120]");
    const std::string leftHeading = Label("StatTable/Body/Header/lblScore", "Score", "[190, 70, 240, 90]");
    const std::string rightHeading = Label("StatTable/Body2/Header2/lblScore", "Score", "[670, 70, 720, 90]");
    // The "*" lets one rule cover both Header and Header2. The part after "|" is matched as a
    // label path, and a list with no such cell is a fault, so an empty table cannot pass
    // unnoticed.
    const std::vector<std::string> rule = {"column:Header*/lblScore|Row(Clone)/lblScore"};
    struct Case {
        const char* what;
        std::string list;
        std::vector<std::string> faults;
    };
    const Case cases[] = {
        {"each column under its heading",
         List(left + ", " + right + ", " + leftHeading + ", " + rightHeading),
         {}},
        {"one heading line across the middle of both columns",
         List(left + ", " + right + ", " + Label("StatTable/Header/lblScore", "Score", "[400, 70, 560, 90]")),
         {"label StatTable/Body/Row(Clone)/lblScore \"120\" [200, 100, 230, 120] has no heading "
          "Header*/lblScore above it",
          "label StatTable/Body2/Row(Clone)/lblScore \"80\" [680, 100, 710, 120] has no heading "
          "Header*/lblScore above it"}},
        {"a heading below its cells",
         List(left + ", " + Label("StatTable/Body/Header/lblScore", "Score", "[190, 130, 240, 150]")),
         {"label StatTable/Body/Row(Clone)/lblScore \"120\" [200, 100, 230, 120] has no heading "
          "Header*/lblScore above it"}},
        {"no table", List(leftHeading), {"no label Row(Clone)/lblScore inside the screen"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckPicture(c.list, rule), c.faults) << c.what;
    // Without "|" there is no cell pattern to look for. The rule is reported as malformed, so a
    // typing error in a rule shows up as a fault.
    EXPECT_EQ(CheckPicture(List(left), {"column:lblScore"}),
              std::vector<std::string>{"malformed column rule column:lblScore"});
}

// The arrow's shape decides where it may stand. A wide one, 72 x 48 here, must be level with the
// control to its left or right; a tall one, 48 x 72, must be above or below it and within its
// width. An accepted place must also be near and lie over no other control.
TEST(PictureCheckTest, ABesidePatternAsksForAnArrowLevelWithItsButtonAndNearIt) {
    const std::string buy = Button("Armory/ModuleWindow/btnBuy", "Buy", "[300, 280, 480, 330]");
    // The path lies under an object whose name ends in "Tutorial", so the check that a tutorial
    // covers nothing of the page sees these items too. The case over the module cell expects just
    // the "arrow" fault, which shows that a tutorial's arrow is exempt from that other check.
    const auto arrow = [](const std::string& box) {
        return R"({"kind": "sprite", "path": "BuyTutorial/Wrapper/lowerLeft/ArrowPointer(Clone)/Arrow", "box": )" +
               box + R"(, "enabled": true})";
    };
    const std::vector<std::string> rule = {"beside:BuyTutorial/*Arrow|Armory/*btnBuy"};
    const std::string stray = "arrow BuyTutorial/Wrapper/lowerLeft/ArrowPointer(Clone)/Arrow ";
    struct Case {
        const char* what;
        std::string list;
        std::vector<std::string> faults;
    };
    // The button is [300, 280, 480, 330]. The first arrow ends at x 252, a gap of 48, and passes;
    // the far one ends at 70, a gap of 230, and fails. The upright arrow at y 340 starts 10 below
    // the button and passes, while one at x 500, level with the button, fails because of its
    // shape: a wide arrow starting at the same x passes.
    const Case cases[] = {
        {"left of the button, level with it", List(buy + ", " + arrow("[180, 280, 252, 328]")), {}},
        {"right of it", List(buy + ", " + arrow("[500, 290, 572, 338]")), {}},
        {"above its height", List(buy + ", " + arrow("[180, 220, 252, 268]")),
         {stray + "[180, 220, 252, 268] stands beside no Armory/*btnBuy"}},
        {"far to its left", List(buy + ", " + arrow("[10, 280, 70, 328]")),
         {stray + "[10, 280, 70, 328] stands beside no Armory/*btnBuy"}},
        {"over a module cell on its way",
         List(buy + ", " + arrow("[180, 280, 252, 328]") + ", " +
              Button("Armory/Cells/btnModule_Engine", "Engine", "[60, 260, 200, 320]", "toggle")),
         {stray + "[180, 280, 252, 328] lies over toggle Armory/Cells/btnModule_Engine [60, 260, 200, 320]"}},
        {"no arrow", List(buy), {"no arrow BuyTutorial/*Arrow inside the screen"}},
        {"an upright arrow under the button", List(buy + ", " + arrow("[360, 340, 408, 412]")), {}},
        {"an upright arrow level with it", List(buy + ", " + arrow("[500, 270, 548, 342]")),
         {stray + "[500, 270, 548, 342] stands beside no Armory/*btnBuy"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckPicture(c.list, rule), c.faults) << c.what;
    EXPECT_EQ(CheckPicture(List(buy), {"beside:Arrow"}), std::vector<std::string>{"malformed beside rule beside:Arrow"});
}

// This checks labels against the boxes of meshes, which the general checks leave alone. The text
// ends at x 400: a model from 410 is clear of it, and one from 395 covers its last 5 pixels.
// Finding no label is a fault as well, so a renamed text cannot make the rule pass.
TEST(PictureCheckTest, AnApartPatternAsksForALabelClearOfTheScenesModel) {
    const std::string text =
        Label("Armory/ModuleWindow/Wrapper/lblDescription", "Heavier rounds", "[190, 340, 400, 355]");
    const auto model = [](const std::string& box) {
        return R"({"kind": "mesh", "path": "Podium/01_RQ_hangar(Clone)/Body/Cabin", "box": )" + box + "}";
    };
    const std::vector<std::string> rule = {"apart:ModuleWindow/*lblDescription|Podium/*"};
    const std::string over =
        "label Armory/ModuleWindow/Wrapper/lblDescription [190, 340, 400, 355] lies over mesh "
        "Podium/01_RQ_hangar(Clone)/Body/Cabin ";
    struct Case {
        const char* what;
        std::string list;
        std::vector<std::string> faults;
    };
    const Case cases[] = {
        {"the model right of the text", List(text + ", " + model("[410, 280, 550, 400]")), {}},
        {"the model touching the text's end",
         List(text + ", " + model("[395, 280, 550, 400]")),
         {over + "[395, 280, 550, 400]"}},
        {"no text",
         List(model("[410, 280, 550, 400]")),
         {"no label ModuleWindow/*lblDescription inside the screen"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckPicture(c.list, rule), c.faults) << c.what;
    EXPECT_EQ(CheckPicture(List(text), {"apart:lblDescription"}),
              std::vector<std::string>{"malformed apart rule apart:lblDescription"});
}

// No pattern is passed in this test: the tutorial check runs on every list. Expected faults come
// in the list's order, first by tutorial item and then by the page item it covers, with the
// overlapping labels after them.
TEST(PictureCheckTest, ATutorialsCharacterAndMessageCoverNothingOfThePageButItsArrowsMayPoint) {
    const std::string step = "TutorialsController/EnterNameTutorial/Wrapper/upperLeft/Character";
    const auto frame = [](const std::string& path, const std::string& box, const char* kind = "frame") {
        return std::string(R"({"kind": ")") + kind + R"(", "path": ")" + path + R"(", "box": )" + box + "}";
    };
    // The page holds its own exemptions. The arrow [540, 380, 580, 430] lies over both the panel
    // and the button without a fault, and the podium's mesh reaches up to y 120, under a message
    // that ends at 150, without one either.
    const std::string page =
        frame("Hangar2D/EnterName/Wrapper/Panel", "[300, 200, 660, 500]") + ", " +
        Label("Hangar2D/EnterName/Wrapper/lblTitle", "Choose", "[400, 210, 560, 240]") + ", " +
        Button("Hangar2D/EnterName/Wrapper/btnSubmit", "OK", "[500, 420, 640, 480]") + ", " +
        frame("Hangar/Podium/Ship/Mesh_Body", "[350, 120, 600, 400]", "mesh") + ", " +
        frame(step, "[20, 150, 120, 280]") + ", " +
        frame("TutorialsController/EnterNameTutorial/Wrapper/lowerLeft/ArrowPointerWrapper/Arrow",
              "[540, 380, 580, 430]", "sprite");
    // A message is two items with one box, a background frame and its label, so covering one page
    // item gives two faults. When that item is a label, the general label check adds a third, as
    // for lblTitle below.
    const auto message = [&](const std::string& box) {
        return frame(step + "/tutorialMessage_0/Background", box) + ", " +
               Label(step + "/tutorialMessage_0", "Welcome", box);
    };
    struct Case {
        const char* what;
        std::string list;
        std::vector<std::string> faults;
    };
    // The ring and the cross have the same box and differ in path alone, so the exemption goes by
    // the LockRing name and not by the gun sight as a whole. In the panel case the message's
    // bottom at 220 reaches 10 pixels into the title that starts at 210. The button under the
    // character has no text and gives no fault for that, because texts of buttons are asked for by
    // patterns.
    const Case cases[] = {
        {"a message above the page over the podium's ship, an arrow at a button",
         List(page + ", " + message("[400, 40, 800, 150]")),
         {}},
        {"a message over the gun sight's ring round an aimed vehicle, which goes where the vehicle is",
         List(page + ", " + message("[400, 40, 800, 150]") + ", " +
              frame("BattleGUI/HudCamera/GunSight/Wrapper/Target/LockRing/Circle", "[700, 100, 760, 160]",
                    "sprite")),
         {}},
        {"a message over the gun sight itself",
         List(page + ", " + message("[400, 40, 800, 150]") + ", " +
              frame("BattleGUI/HudCamera/GunSight/Wrapper/Cross", "[700, 100, 760, 160]", "sprite")),
         {"tutorial's " + step +
              "/tutorialMessage_0/Background [400, 40, 800, 150] lies over sprite "
              "BattleGUI/HudCamera/GunSight/Wrapper/Cross [700, 100, 760, 160]",
          "tutorial's " + step +
              "/tutorialMessage_0 [400, 40, 800, 150] lies over sprite "
              "BattleGUI/HudCamera/GunSight/Wrapper/Cross [700, 100, 760, 160]"}},
        {"a message over the page's panel and its title",
         List(page + ", " + message("[450, 100, 850, 220]")),
         {"tutorial's " + step +
              "/tutorialMessage_0/Background [450, 100, 850, 220] lies over frame "
              "Hangar2D/EnterName/Wrapper/Panel [300, 200, 660, 500]",
          "tutorial's " + step +
              "/tutorialMessage_0/Background [450, 100, 850, 220] lies over label "
              "Hangar2D/EnterName/Wrapper/lblTitle [400, 210, 560, 240]",
          "tutorial's " + step +
              "/tutorialMessage_0 [450, 100, 850, 220] lies over frame "
              "Hangar2D/EnterName/Wrapper/Panel [300, 200, 660, 500]",
          "tutorial's " + step +
              "/tutorialMessage_0 [450, 100, 850, 220] lies over label "
              "Hangar2D/EnterName/Wrapper/lblTitle [400, 210, 560, 240]",
          "labels Hangar2D/EnterName/Wrapper/lblTitle \"Choose\" [400, 210, 560, 240] and " + step +
              "/tutorialMessage_0 \"Welcome\" [450, 100, 850, 220] overlap"}},
        {"a character over a button",
         List(page + ", " + frame("Hangar2D/MainMenu/btnShips", "[10, 260, 200, 320]", "button")),
         {"tutorial's " + step +
          " [20, 150, 120, 280] lies over button Hangar2D/MainMenu/btnShips [10, 260, "
          "200, 320]"}},
        {"the animal title's step's message over a button",
         List(page + ", " +
              frame("TutorialsController/EnterNameTutorialBQ/Wrapper/upperLeft/tutorialMessage_0",
                    "[480, 400, 700, 460]")),
         {"tutorial's TutorialsController/EnterNameTutorialBQ/Wrapper/upperLeft/tutorialMessage_0 "
          "[480, 400, 700, 460] lies over frame Hangar2D/EnterName/Wrapper/Panel [300, 200, 660, 500]",
          "tutorial's TutorialsController/EnterNameTutorialBQ/Wrapper/upperLeft/tutorialMessage_0 "
          "[480, 400, 700, 460] lies over button Hangar2D/EnterName/Wrapper/btnSubmit [500, 420, 640, 480]"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckPicture(c.list, {}), c.faults) << c.what;
}

// The arrow 100 pixels above the middle of the 960 x 600 screen, pointing ahead, and its number 130 above.
TEST(PictureCheckTest, TheAttackDirectionsRingTurnedAnyWayCoversNoControlLabelOrBar) {
    // Items under this path are tested at every direction and not just where the picture caught
    // them. Degrees run clockwise from straight up about the screen's middle (480, 300), and a
    // fault names the first whole degree at which the two meet, once for each pair of items.
    const std::string ring = "BattleGUI/HudCamera/Anchor (MiddleCenter)/AttackDirections/";
    const std::string arrow = ring + "Arrow0/Wrapper/sprArrow";
    const std::string number = ring + "Arrow0/Wrapper/lblDamage";
    // The arrow's middle is (480, 200), radius 100, and the number's is (480, 170), radius 130.
    // The number stays upright as it goes round: at 33 degrees its middle is at x 480 + 130 * sin
    // 33 = 550.8, and half its width of 20 brings it to 560.8, just over the notice that starts at
    // 560. At 32 degrees it would reach 558.9.
    const std::string shown =
        Sprite(arrow, "[475, 188, 485, 212]") + ", " + Label(number, "16", "[470, 160, 490, 180]");
    const std::string count =
        "BattleGUI/HudCamera/Anchor (LowerCenter)/ConsumableButtons/Consumable1/Count/lblCount";
    const std::string bar = "BattleGUI/HudCamera/Anchor (UpperLeft)/Instruments/ArmorBar/bg";
    // Each of these lies where the arrow or the number passes, or over the number as drawn, yet
    // none may give a fault. Vehicle_2's name, for example, spans x 330 to 370, and the number
    // turned to 270 degrees spans 340 to 360. The labels of Arrow1 and Vehicle_3 cover the drawn
    // number as well, so they also show that the general label check passes over such pairs.
    const std::string free =
        Label("BattleGUI/HudCamera/TankIndicators/Vehicle_2/Wrapper/lblName", "Ann", "[330, 290, 370, 310]") +
        ", " + Sprite("BattleGUI/HudCamera/GunSight/Wrapper/Cross", "[370, 295, 390, 305]") + ", " +
        Sprite("BattleGUI/HudCamera/Anchor (LowerLeft)/Controls/SwipeArea/OneAxis/Knob",
               "[570, 290, 590, 310]") +
        ", " +
        Sprite("BattleGUI/HudCamera/Anchor (MiddleCenter)/ZoomScreen/Wrapper/Ring", "[400, 220, 560, 380]") +
        ", " + Sprite("BattleGUI/BattleTutorial/Anchor (MiddleCenter)/Hints/StickRightTap", "[470, 400, 500, 430]") +
        ", " +
        Sprite("BattleGUI/HudCamera/Anchor (UpperCenter)/Notifier/Notice/Back", "[380, 100, 580, 165]") +
        ", " + Label(ring + "Arrow1/Wrapper/lblDamage", "9", "[480, 162, 500, 182]") + ", " +
        Label("BattleGUI/HudCamera/TankIndicators/Vehicle_3/Wrapper/Marker/lblName", "Bo",
              "[460, 170, 520, 190]");
    const std::string tutor = "BattleGUI/BattleTutorial/Anchor (LowerCenter)/TutorPanel";
    const std::string reload = "BattleGUI/HudCamera/GunSight/Wrapper/lblReload";
    const std::string outOfMap = "BattleGUI/HudCamera/Anchor (UpperCenter)/Notifier/lblOutOfMap";
    const std::string notice = "BattleGUI/HudCamera/Anchor (UpperCenter)/TopPanel/Notice/lblNotice";
    // The number's right edge reaches at most x 480 + 130 + 10 = 620, so texts that start at 630
    // are clear in any direction. The tutor's panel is clear too: it starts at y 540, and the
    // number's lowest edge is at 440.
    const std::string beside = Label(reload, "RELOADING", "[630, 310, 710, 330]") + ", " +
                               Label(outOfMap, "Turn back!", "[630, 270, 730, 290]") + ", " +
                               Label(notice, "Not reloaded yet", "[630, 340, 790, 360]") + ", " +
                               Sprite(tutor, "[300, 540, 660, 590]");
    struct Case {
        const char* what;
        std::string list;
        std::vector<std::string> faults;
    };
    // The arrow's degrees fit a reach of 13 pixels round its middle, half the diagonal of its 10 x
    // 24 box. For the bar that starts at y 290, at 77 degrees the arrow's middle is at y 300 - 100
    // * cos 77 = 277.5, and 13 more makes 290.5; at 76 degrees it is 288.8, still clear. Changing
    // that reach, the step of one degree or the starting direction changes the expected texts.
    const Case cases[] = {
        {"the sight's text, the out-of-map warning, the top panel's notice and the tutor beside the ring",
         List(shown + ", " + beside),
         {}},
        {"the sight's text under the middle, where the arrow passes",
         List(shown + ", " + Label(reload, "RELOADING", "[440, 364, 520, 384]")),
         {"attack direction's sprite " + arrow + " [475, 188, 485, 212], turned to 149 degrees, lies over label " +
          reload + " [440, 364, 520, 384]"}},
        {"the out-of-map warning above the middle, where both pass",
         List(shown + ", " + Label(outOfMap, "Turn back!", "[380, 190, 580, 210]")),
         {"attack direction's sprite " + arrow + " [475, 188, 485, 212], turned to 0 degrees, lies over label " +
              outOfMap + " [380, 190, 580, 210]",
          "attack direction's label " + number + " [470, 160, 490, 180], turned to 23 degrees, lies over label " +
              outOfMap + " [380, 190, 580, 210]"}},
        {"the top panel's notice where a hit from the right puts the number",
         List(shown + ", " + Label(notice, "Not reloaded yet", "[560, 170, 720, 190]")),
         {"attack direction's label " + number + " [470, 160, 490, 180], turned to 33 degrees, lies over label " +
          notice + " [560, 170, 720, 190]"}},
        {"the tutor's panel above the consumable row, where a hit from behind puts both",
         List(shown + ", " + Sprite(tutor, "[300, 400, 660, 460]")),
         {"attack direction's sprite " + arrow + " [475, 188, 485, 212], turned to 151 degrees, lies over sprite " +
              tutor + " [300, 400, 660, 460]",
          "attack direction's label " + number + " [470, 160, 490, 180], turned to 134 degrees, lies over sprite " +
              tutor + " [300, 400, 660, 460]"}},
        {"a count below the ring's reach",
         List(shown + ", " + Label(count, "2", "[350, 460, 370, 480]")),
         {}},
        {"a count where a hit from behind puts the number",
         List(shown + ", " + Label(count, "2", "[470, 420, 490, 440]")),
         {"attack direction's label " + number +
          " [470, 160, 490, 180], turned to 172 degrees, lies over label " + count +
          " [470, 420, 490, 440]"}},
        {"a bar that the arrow crosses on its way round",
         List(shown + ", " + Sprite(bar, "[560, 290, 590, 310]")),
         {"attack direction's sprite " + arrow +
          " [475, 188, 485, 212], turned to 77 degrees, lies over sprite " + bar + " [560, 290, 590, 310]"}},
        {"what marks the scene, a knob, the scope round the middle, a tutorial's hint, a kill notice, a second "
         "attacker's number beside the first and a marker over it",
         List(shown + ", " + free),
         {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckPicture(c.list, {}), c.faults) << c.what;
}

// A mesh is listed with a depth as well. Other tests write meshes without one, and those lists are
// accepted too.
std::string Mesh(const std::string& path, const std::string& box) {
    return R"({"kind": "mesh", "path": ")" + path + R"(", "box": )" + box +
           R"(, "depth": 40, "enabled": true})";
}

// A tenth of the list's screen, grey, with a block of `count` pixels of `colour` at the top left of the
// picture's part (40, 20)-(60, 30): the hull's box [400, 200, 600, 300] on the screen.
Pixels Painted(std::uint32_t colour, int count) {
    // The picture is 96 x 60 for a screen of 960 x 600, so boxes must be scaled to the picture
    // before pixels are counted. The hull's part of it is 20 x 10 = 200 pixels.
    Pixels pixels{96, 60, std::vector<std::uint32_t>(96 * 60, 0x9EA3A8U)};
    // Fills the hull's part row by row, 20 pixels to a row: pixel 25 goes to row 21, column 45. A
    // count above 200 would run on below the box, where those pixels would not belong to the hull.
    for (int i = 0; i < count; ++i)
        pixels.rgb[static_cast<size_t>(20 + i / 20) * 96 + 40 + i % 20] = colour;
    return pixels;
}

// A shade must darken all three channels by about the same factor.
TEST(PictureCheckTest, AShadeIsTheColourDarkenedWithinTheRoundingOfItsChannels) {
    // The channels are 26, 128 and 26 in decimal. Half of that is 13, 64, 13, and the pixel 15,
    // 63, 11 still passes as rounding. 51, 128, 25 fails, because an undimmed green leaves no room
    // for twice the red. 3, 13, 3 keeps just over a tenth of each channel and is refused all the
    // same.
    constexpr std::uint32_t green = 0x1A801AU;
    const struct {
        std::uint32_t pixel;
        bool shade;
        const char* what;
    } cases[] = {
        {green, true, "the colour itself"},
        {0x0D400DU, true, "half as bright"},
        {0x0F3F0BU, true, "half as bright, each channel two off"},
        {0x06200AU, false, "a quarter as bright with blue five off"},
        {0x338019U, false, "the green of another camouflage"},
        {0x2A5C2AU, false, "a greyer green"},
        {0x030D03U, false, "too dark to tell"},
        {0x22AA22U, false, "brighter than the colour"},
        {0xCCCCCCU, false, "the light grey of the same mask"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsShadeOf(c.pixel, green), c.shade) << c.what;
    // The two values are equal, so a plain comparison would accept them. Refusing black keeps
    // unlit parts of a picture from counting as paint.
    EXPECT_FALSE(IsShadeOf(0x000000U, 0x000000U)) << "black is no hue";
}

// Both patterns go into every case, and each case breaks at most one of them, so the other must
// stay silent. A mesh pattern needs the list alone, while a colour pattern also needs the pixels.
TEST(PictureCheckTest, MeshAndColourPatternsAskForADrawnMeshAndItsPaintInThePicture) {
    const std::string hull = Mesh("Podium/01_DR_hangar(Clone)/Body/Hull", "[400, 200, 600, 300]");
    const std::string flag =
        Mesh("Podium/01_DR_hangar(Clone)/Body/Flags/Flag_Ensign", "[500, 150, 510, 200]");
    const std::vector<std::string> patterns{"colour:Body/Hull~1A801A", "mesh:Body/Flags/Flag_Ensign"};
    // These stand on either side of the limit: a hundredth of the hull's 200 pixels is 2, so two
    // painted pixels pass and one fails. The paint is at half brightness, so the count must go by
    // shade and not by equality.
    const Pixels painted = Painted(0x0D400DU, 2), unpainted = Painted(0x0D400DU, 1);
    struct Case {
        const char* what;
        std::string list;
        const Pixels* pixels;
        std::vector<std::string> faults;
    };
    // With no pixels the colour rule is a fault and is not skipped, and the mesh rule still
    // passes. The last hull ends at x -10, left of the screen, so it is reported with its box and
    // no pixel count.
    const Case cases[] = {
        {"a hull in a shade of the colour, its flag up", List(hull + ", " + flag), &painted, {}},
        {"a hull with too little of the colour",
         List(hull + ", " + flag),
         &unpainted,
         {"no mesh Body/Hull showing #1a801a on the screen (Podium/01_DR_hangar(Clone)/Body/Hull "
          "[400, 200, 600, 300] with 1 such pixels of 200)"}},
        {"no picture to look at",
         List(hull + ", " + flag),
         nullptr,
         {"no picture beside the list to find #1a801a on Body/Hull"}},
        {"the flag down", List(hull), &painted, {"no mesh Body/Flags/Flag_Ensign on the screen"}},
        {"a hull behind the camera's edge",
         List(Mesh("Podium/01_DR_hangar(Clone)/Body/Hull", "[-300, 200, -10, 300]") + ", " + flag),
         &painted,
         {"no mesh Body/Hull showing #1a801a on the screen (Podium/01_DR_hangar(Clone)/Body/Hull at "
          "[-300, 200, -10, 300])"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckPicture(c.list, patterns, c.pixels), c.faults) << c.what;
    // A colour rule needs "~" and exactly six hexadecimal digits; the three texts lack the "~",
    // have five digits, and hold a letter beyond F.
    for (const char* bad : {"colour:Body/Hull", "colour:Body/Hull~1A801", "colour:Body/Hull~GG801A"})
        EXPECT_EQ(CheckPicture(List(hull), {bad}, &painted),
                  std::vector<std::string>{std::string("malformed colour rule ") + bad});
}

// A colour is looked for in the PNG beside each list; with "some:" one picture of the page showing it is
// enough.
TEST(PictureCheckTest, AColourIsReadFromThePictureBesideTheList) {
    // The lists and pictures are real files, so this covers the whole way from a rule's text
    // through ReadPng to the faults.
    engine::testing::TempFolder folder{"picture-check-colour-test"};
    // An RGB24 surface holds each pixel as a 32-bit word with red, green and blue in its lower 24
    // bits, the same layout as Pixels, so values are copied without conversion.
    const auto writePng = [&](const std::string& name, const Pixels& pixels) {
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixels.width, pixels.height);
        // Cairo asks for a flush before a surface's memory is touched directly, and for mark_dirty
        // after it, so that pending drawing and cached copies do not disagree with the bytes
        // written here.
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        // Rows are found by the stride, which is in bytes and may exceed width * 4. For that
        // reason the row's address is computed on the byte pointer before the cast to 32-bit
        // pixels.
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x)
                reinterpret_cast<std::uint32_t*>(data + y * cairo_image_surface_get_stride(surface))[x] =
                    pixels.rgb[static_cast<size_t>(y) * pixels.width + x];
        cairo_surface_mark_dirty(surface);
        EXPECT_EQ(cairo_surface_write_to_png(surface, (folder.path() / name).c_str()), CAIRO_STATUS_SUCCESS);
        // The surface belongs to this function and must be released here, after the PNG is
        // written.
        cairo_surface_destroy(surface);
    };
    const std::string battle = List(Mesh("Vehicle_7/Body/Mesh_Body", "[400, 200, 600, 300]"), "Page: Battle");
    // Both lists are the same, and the pictures alone differ: the first hull is painted all over,
    // the second not at all. A PNG belongs to the list with the same name before the ending.
    folder.Write("Shot_1.items.json", battle);
    writePng("Shot_1.png", Painted(0x1A801AU, 200));
    folder.Write("Shot_2.items.json", battle);
    writePng("Shot_2.png", Painted(0x1A801AU, 0));

    const std::optional<Pixels> read = ReadPng((folder.path() / "Shot_1.png").string());
    // An assertion that stops the test, since the next step reads through the optional.
    ASSERT_TRUE(read);
    // Whole words are compared, so ReadPng must return plain 0xRRGGBB with nothing in the top byte
    // and no padding between rows.
    EXPECT_EQ(read->rgb, Painted(0x1A801AU, 200).rgb);
    EXPECT_FALSE(ReadPng((folder.path() / "Shot_1.items.json").string())) << "no PNG";

    PageRule rule;
    ASSERT_TRUE(ParseRule("Page: Battle=colour:Vehicle_7/*/Mesh_Body~1A801A", rule));
    // Without "some:" every picture of the caption must pass, so the unpainted second one is a
    // fault although the first is fine. CheckFolder puts the list's name and caption before the
    // fault.
    EXPECT_EQ(
        CheckFolder(folder.path().string(), {rule}),
        std::vector<std::string>{"Shot_2.items.json (Page: Battle): no mesh Vehicle_7/*/Mesh_Body showing "
                                 "#1a801a on the screen (Vehicle_7/Body/Mesh_Body [400, 200, 600, 300] with "
                                 "0 such pixels of 200)"});
    // The prefix is taken off before the caption is read, and the caption's own colon stays. The
    // same rule object is parsed into again, so the earlier patterns must be replaced and not
    // added to.
    ASSERT_TRUE(ParseRule("some:Page: Battle=colour:Vehicle_7/*/Mesh_Body~1A801A", rule));
    EXPECT_TRUE(rule.some);
    EXPECT_EQ(rule.caption, "Page: Battle");
    EXPECT_EQ(CheckFolder(folder.path().string(), {rule}), std::vector<std::string>{});
    // Without its PNG the first list cannot show the colour, and the second never did. No picture
    // is left to satisfy "some:", so the faults come out again.
    std::filesystem::remove(folder.path() / "Shot_1.png");
    EXPECT_EQ(CheckFolder(folder.path().string(), {rule}).size(), 2U) << "no picture passes once one is gone";
}

TEST(PictureCheckTest, PatternsMatchTheEndOfAPathAtANamesStart) {
    struct Case {
        const char* path;
        const char* pattern;
        bool matches;
    };
    const Case cases[] = {
        {"HangarController/Hangar2D/MainMenu/btnArmory", "MainMenu/btnArmory", true},
        {"MainMenu/btnArmory", "MainMenu/btnArmory", true},
        {"HangarController/Hangar2D/OldMainMenu/btnArmory", "MainMenu/btnArmory", false},
        {"MainMenu/btnArmory/label", "MainMenu/btnArmory", false},
        {"Armory/Cells/btnModule_Cannon", "Armory/*btnModule_*", true},
        {"Armory/Cells/lblModule", "Armory/*btnModule_*", false},
        {"MapSelection/Area/Maps/scnb_dr_map_02", "MapSelection/*Maps/*", true},
        {"MainMenu/btnArmory", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathMatches(c.path, c.pattern), c.matches) << c.path << " ~ " << c.pattern;
}

// The folder is built up step by step, and each check relies on the files written before it.
TEST(PictureCheckTest, AFolderPassesWhenEveryPictureOfEachPageDoes) {
    engine::testing::TempFolder folder{"picture-check-test"};
    const std::string armory = Button("Hangar2D/MainMenu/btnArmory", "Armory", "[20, 500, 200, 580]");
    folder.Write("Shot_1.items.json", List(armory));
    // This is no PNG at all, and the folder still passes: a picture is opened just for rules that
    // ask for a colour.
    folder.Write("Shot_1.png", "not read");
    // A picture of another page. It lacks the armory button, but the menu's rule applies to lists
    // with its own caption, so no fault follows.
    folder.Write("Shot_2.items.json", List("", "Page: Armory"));
    const PageRule menu{"Page: MainMenu", {"MainMenu/btnArmory"}};
    EXPECT_EQ(CheckFolder(folder.path().string(), {menu}), std::vector<std::string>{});
    // A caption without any picture is a fault of the rule and not of a list, so its text names no
    // file. An empty set of patterns still asks that the page was pictured.
    EXPECT_EQ(CheckFolder(folder.path().string(), {menu, {"Page: MapSelection", {}}}),
              std::vector<std::string>{"no picture captioned \"Page: MapSelection\""});

    folder.Write("Shot_3.items.json", List(""));
    EXPECT_EQ(CheckFolder(folder.path().string(), {menu}),
              std::vector<std::string>{
                  "Shot_3.items.json (Page: MainMenu): no button MainMenu/btnArmory inside the screen"})
        << "the main menu after a battle counts as much as the first";
    // The text breaks off before its caption, so the list cannot be assigned to any rule. It is
    // reported all the same, by file name alone, even though Shot_1 already satisfies the menu's
    // rule.
    folder.Write("Shot_3.items.json", "{\"caption\": ");
    EXPECT_EQ(CheckFolder(folder.path().string(), {menu}),
              std::vector<std::string>{"Shot_3.items.json: not a list of drawn items"});
    // A folder that does not exist gives one fault and no exception. The text is left open here.
    EXPECT_EQ(CheckFolder((folder.path() / "none").string(), {menu}).size(), 1U);
}

// A list with "world" and "picture" in place of "screen" is judged by its own form. No rule names
// the Minimap caption, yet a damaged list is still a fault, and a whole one must not be mistaken
// for a faulty page.
TEST(PictureCheckTest, APictureFromAboveIsCheckedAsWholeButShowsNoPage) {
    engine::testing::TempFolder folder{"picture-check-plan-test"};
    // This page satisfies the menu's rule throughout, so any fault below comes from the picture
    // from above.
    folder.Write("Shot_1.items.json",
                 List(Button("Hangar2D/MainMenu/btnArmory", "Armory", "[20, 500, 200, 580]")));
    const PageRule menu{"Page: MainMenu", {"MainMenu/btnArmory"}};
    const std::string plan = R"({"caption": "Minimap", "world": [-550, -550, 550, 550], "picture": [800, 800],
      "items": [{"kind": "island", "path": "Islands/Island01", "box": [139, 679, 201, 741]},
                {"kind": "ship", "path": "Vehicle_1", "text": "Vehicle_1", "box": [10, 10, 20, 20],
                 "world": [-500, 500], "heading": 3}]})";
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> faults;
    };
    // Each broken case lacks one thing the form needs: the full list of items, the picture's size,
    // or an item's box.
    const std::vector<Case> cases = {
        {"whole", plan, {}},
        {"cut short", R"({"caption": "Minimap", "world": [-550, -550, 550, 550], "picture": [800, 800],
           "truncated": true, "items": []})",
         {"Minimap_1.items.json: not a whole picture from above"}},
        {"no size", R"({"caption": "Minimap", "world": [-550, -550, 550, 550], "items": []})",
         {"Minimap_1.items.json: not a whole picture from above"}},
        {"an item without a box", R"({"caption": "Minimap", "world": [-550, -550, 550, 550],
           "picture": [800, 800], "items": [{"kind": "ship", "path": "Vehicle_1"}]})",
         {"Minimap_1.items.json: not a whole picture from above"}},
    };
    for (const Case& c : cases) {
        // Every case overwrites the same file, so the folder never holds two of these lists and a
        // fault cannot carry over into the next case.
        folder.Write("Minimap_1.items.json", c.text);
        EXPECT_EQ(CheckFolder(folder.path().string(), {menu}), c.faults) << c.name;
    }
}

// The text splits at "=" into caption and patterns, and the patterns split at commas.
TEST(PictureCheckTest, ARuleIsACaptionAndItsPatterns) {
    PageRule rule;
    ASSERT_TRUE(ParseRule("Page: MainMenu=MainMenu/btnArmory,MainMenu/btnToBattle", rule));
    EXPECT_EQ(rule.caption, "Page: MainMenu");
    EXPECT_EQ(rule.buttons, (std::vector<std::string>{"MainMenu/btnArmory", "MainMenu/btnToBattle"}));
    // The object still holds two patterns from the parse before, so finding it empty shows that
    // parsing replaces them. A rule without patterns is valid and asks for a picture of that
    // caption.
    ASSERT_TRUE(ParseRule("Page: Settings=", rule));
    EXPECT_TRUE(rule.buttons.empty());
    EXPECT_FALSE(rule.some);
    // The caption and the "=" are both required, and an empty pattern between or after commas
    // makes the whole rule malformed.
    for (const char* bad : {"Page: MainMenu", "=btnA", "Page: A=btnA,", "Page: A=btnA,,btnB"})
        EXPECT_FALSE(ParseRule(bad, rule)) << bad;
}

}  // namespace
