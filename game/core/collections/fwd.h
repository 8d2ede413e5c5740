/*
 * Declares four types by name for headers that need no definition.
 */
#pragma once

struct IntPair;
class ParamDict;

namespace core {
struct JsonListRef;
struct JsonDictRef;
}  // namespace core
