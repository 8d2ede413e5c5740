#pragma once

namespace engine::sdk {

class AndroidBridge;
class FacebookSdk;
class OkSdk;
class PageScript;
class PushClient;
class SocialHosts;
class SocialSdk;
class VkAndroid;

}  // namespace engine::sdk
