/*
 * Forward-declares asset classes so that headers can name them without including their
 * definitions.
 */
#pragma once

namespace engine {

class Asset;
class TextAsset;
class Template;
class Texture2D;
class Content;
class Resources;

}  // namespace engine
