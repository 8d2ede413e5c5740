#pragma once

namespace engine {

class Asset;
class TextAsset;
class Template;
class Content;
class Resources;

}  // namespace engine
