#pragma once

namespace engine::sdk {

class AndroidBridge;
class PushClient;
class SocialSdk;

}  // namespace engine::sdk
