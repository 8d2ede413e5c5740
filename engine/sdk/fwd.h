#pragma once

namespace engine::sdk {

class AndroidBridge;

}  // namespace engine::sdk
