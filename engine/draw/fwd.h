#pragma once

namespace engine::draw {

class ScreenCapture;

}  // namespace engine::draw
