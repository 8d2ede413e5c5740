#pragma once

#include <string>

namespace engine {
class Texture2D;
}

namespace engine::draw {

// The screen as a PNG picture. When the scene has a main camera, the scene is drawn first as that camera
// sees it: each enabled mesh renderer of a layer it renders as the model its mesh filter names (see Meshes),
// fitted to the renderer's mesh box, or else as its mesh box, the faces turned to the camera cut at the near
// and far planes, far meshes first (by their farthest corner), shaded lighter the nearer they are. Then the
// interface, each widget as the enabled interface camera that renders its layer sees it: the widgets of the
// loaded scenes from back to front (sorting order, then depth, then their order in the tree); a sprite whose
// atlas gives it a picture (a PNG file, or a stand-in of a fill and a mark) as that picture tinted by its
// colour, a sprite built from a texture as the texture's pixels, other sprites as rectangles in their colour
// with their sprite name, sliced sprites as frames, labels as their text in their colour and size, buttons
// outlined with their state. Widgets of a layer that no enabled camera renders are not drawn; widgets that lie
// wholly behind an opaque picture are neither drawn nor listed, and one over the whole screen hides the scene.
class ScreenCapture {
public:
    ScreenCapture() = delete;

    // Where relative file names go; the client's own data folder when none is set.
    static const std::string& folder();
    static void SetFolder(std::string folder);

    // Writes the picture, `superSize` times the screen's size in each direction, into `filename`, with
    // `caption` (when not empty) in its upper left corner, and beside it (ItemsPathOf) what it shows:
    // {"caption", "screen": [width, height], "items": [{"kind", "path", "text", "box": [x0, y0, x1, y1],
    // "enabled"}]}, each item a mesh (with its "depth", the distance along the view to its farthest corner),
    // label, button, sprite or frame (with its "sprite" name when it has one) or other widget that was drawn,
    // in drawing order, its box in screen pixels from the upper left corner; "truncated" when the list was
    // cut short. Missing folders are made; a file that exists already is kept as it is. False, with an error
    // line, when nothing was written.
    static bool CaptureScreenshot(const std::string& filename, int superSize = 1,
                                  const std::string& caption = {});
    // "Shot.png" -> "Shot.items.json", in the same folder.
    static std::string ItemsPathOf(const std::string& picture);

    // The same picture, without a caption, into the texture from the screen's lower left corner: as much
    // of the screen as the texture holds, the rest of the texture as it was.
    static void ReadPixels(Texture2D& texture);
};

}  // namespace engine::draw
