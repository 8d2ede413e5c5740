#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads the lists of drawn items that a run with --screenshots leaves beside its pictures, as a person
// would look at the pages: the buttons a page must show are there, with their texts, inside the screen,
// no two labels cover each other, no two buttons on the screen do unless one lies within the other, no
// label sits on the edge of a box of its group that could hold it, and a tutorial's character and message
// (items under an object whose name ends in "Tutorial" or "TutorialBQ") cover nothing of the page but a
// backdrop across the whole screen, and the attack direction's arrows and numbers (items under
// "AttackDirections"), turned about the screen's middle to any direction, lie over no control, label or bar.
namespace deepreign::pictures {

// The pictures whose caption is `caption`, and the buttons (or toggles) each of them must show: path
// patterns that match the end of an item's path at a name's start, "*" standing for any run of
// characters, "MainMenu/btnArmory" or "Cells/btnModule_*". A pattern may match many items (the cells of
// a list, of which some lie outside a scrolled view): at least one of them lies inside the screen, and
// each that does shows a text. A pattern "label:PATH" asks for a label of that path inside the screen with a
// text, "label:PATH~TEXT" for one whose text matches TEXT ("*" again any run), "sprite:PATH" for a sprite or
// frame of that path inside the screen, "column:HEADER|CELL" for labels CELL inside the screen, each under a
// label HEADER whose width spans the cell's middle, "scene:hidden" for no mesh of the scene drawn,
// "mesh:PATH" for a mesh of that path drawn on the screen, "colour:PATH~RRGGBB" for such a mesh whose
// box shows the colour (in some shade of it) on a hundredth of its pixels at least: a painted hull's colours;
// "beside:ARROW|CONTROL" for sprites ARROW inside the screen, each level with a control CONTROL, left or right
// of it and near it (above or below it, within its width, for an arrow taller than wide), over no other
// control or label: a tutorial's arrow pointing at its button; "apart:LABEL|MESH" for labels LABEL inside
// the screen, none over the box of a mesh MESH: a text clear of the scene's models.
// With `some`, one picture of the caption passing is enough: a ship in battle is not in every view.
struct PageRule {
    std::string caption;
    std::vector<std::string> buttons;
    bool some = false;
};

bool PathMatches(std::string_view path, std::string_view pattern);

// A picture's pixels as 0xRRGGBB, row by row from the top.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;
};

// The pixels of a PNG file; none when it cannot be read.
std::optional<Pixels> ReadPng(const std::string& path);

// Whether `pixel` is `colour` darkened by the picture's shading (by no more than nine tenths), give or take
// the rounding of its channels; a pixel too dark to tell a hue is no shade of anything.
bool IsShadeOf(std::uint32_t pixel, std::uint32_t colour);

// The faults of one list (its JSON text) against the buttons; none when the picture passes. The colour rules
// read the picture itself, `pixels`.
std::vector<std::string> CheckPicture(const std::string& items, const std::vector<std::string>& buttons,
                                      const Pixels* pixels = nullptr);

// Every list in `folder` ("*.items.json"): each rule's caption has at least one picture, and every picture
// of it passes, its PNG beside it where a colour is asked for. The faults name the list they were found in.
std::vector<std::string> CheckFolder(const std::string& folder, const std::vector<PageRule>& rules);

// "Caption=pattern,pattern" (the caption may hold spaces, the patterns no comma), "some:Caption=..." for a
// rule that one picture passes; false when malformed.
bool ParseRule(std::string_view text, PageRule& rule);

}  // namespace deepreign::pictures
