#pragma once

namespace engine {

class PlayerPrefs;

}  // namespace engine
