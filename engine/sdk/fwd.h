#pragma once

namespace engine::sdk {

class AndroidBridge;
class SocialSdk;

}  // namespace engine::sdk
