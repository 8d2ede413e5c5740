#pragma once

#include <string>

namespace engine {
class Texture2D;
}

namespace engine::draw {

// The screen as a PNG picture. Only the interface is drawn, as the enabled interface camera sees it: the
// widgets of the loaded scenes from back to front (sorting order, then depth, then their order in the
// tree); sprites as rectangles in their colour with their sprite name, sliced sprites as frames, labels as
// their text in their colour and size, buttons outlined with their state. With no interface camera on,
// the picture holds no interface.
class ScreenCapture {
public:
    ScreenCapture() = delete;

    // Where relative file names go; the client's own data folder when none is set.
    static const std::string& folder();
    static void SetFolder(std::string folder);

    // Writes the picture, `superSize` times the screen's size in each direction, into `filename`, with
    // `caption` (when not empty) in its upper left corner. Missing folders are made; a file that exists
    // already is kept as it is. False, with an error line, when nothing was written.
    static bool CaptureScreenshot(const std::string& filename, int superSize = 1,
                                  const std::string& caption = {});

    // The same picture, without a caption, into the texture from the screen's lower left corner: as much
    // of the screen as the texture holds, the rest of the texture as it was.
    static void ReadPixels(Texture2D& texture);
};

}  // namespace engine::draw
