/*
 * Forward declarations that let headers name these types without including their definitions.
 */
#pragma once

namespace core {
class HookBase;
template <class Signature>
class Hook;
}  // namespace core

class ScreenExtensions;
