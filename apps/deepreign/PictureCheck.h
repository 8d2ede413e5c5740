#pragma once

#include <string>
#include <string_view>
#include <vector>

// Reads the lists of drawn items that a run with --screenshots leaves beside its pictures, as a person
// would look at the pages: the buttons a page must show are there, with their texts, inside the screen,
// no two labels cover each other, no two buttons on the screen do unless one lies within the other, no
// label sits on the edge of a box of its group that could hold it, and a tutorial's character and message
// (items under an object whose name ends in "Tutorial") cover nothing of the page but a backdrop across the
// whole screen.
namespace deepreign::pictures {

// The pictures whose caption is `caption`, and the buttons (or toggles) each of them must show: path
// patterns that match the end of an item's path at a name's start, "*" standing for any run of
// characters, "MainMenu/btnArmory" or "Cells/btnModule_*". A pattern may match many items (the cells of
// a list, of which some lie outside a scrolled view): at least one of them lies inside the screen, and
// each that does shows a text. A pattern "label:PATH" asks for a label of that path inside the screen with a
// text, "label:PATH~TEXT" for one whose text matches TEXT ("*" again any run), "sprite:PATH" for a sprite or
// frame of that path inside the screen, "column:HEADER|CELL" for labels CELL inside the screen, each under a
// label HEADER whose width spans the cell's middle, "scene:hidden" for no mesh of the scene drawn.
struct PageRule {
    std::string caption;
    std::vector<std::string> buttons;
};

bool PathMatches(std::string_view path, std::string_view pattern);

// The faults of one list (its JSON text) against the buttons; none when the picture passes.
std::vector<std::string> CheckPicture(const std::string& items, const std::vector<std::string>& buttons);

// Every list in `folder` ("*.items.json"): each rule's caption has at least one picture, and every picture
// of it passes. The faults name the list they were found in.
std::vector<std::string> CheckFolder(const std::string& folder, const std::vector<PageRule>& rules);

// "Caption=pattern,pattern" (the caption may hold spaces, the patterns no comma); false when malformed.
bool ParseRule(std::string_view text, PageRule& rule);

}  // namespace deepreign::pictures
